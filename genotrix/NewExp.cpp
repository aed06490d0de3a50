/*
 * Runs the dialog that sets up a new experiment: its name, the parental generation's name, a male
 * and a female parent loaded from fly files, and a list of counting-jar names edited through a
 * context menu. Each parent file is checked by its first word against the sex marker before it is
 * taken. OK stays disabled until both parents are loaded. The caller reads the chosen values from
 * the dialog's fields and from JarNameList after the dialog is accepted.
 */
#include "NewExp.h"

#include "Image.h"
#include "Jar.h"
#include "Pictures.h"
#include "ProgramFolder.h"
#include "model/ExperimentFile.h"
#include "ui/Dialogs.h"
#include "ui/FlyFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {

// The first word of a file, or as much of it as tells whether it is a sex marker.
QByteArray FirstWord(QFile& file) {
    // Stopping after four bytes still tells a marker from a longer word: "[Male]" comes back as
    // "[Mal", which compares unequal to "[M]".
    constexpr int enough = 4; // one more than a marker such as "[M]"
    QByteArray word;
    char c = 0;
    while (file.getChar(&c)) {
        // Leading blanks are skipped and the first blank after the word ends it. An empty or
        // all-blank file gives an empty word, which matches neither marker.
        if (QChar::isSpace(static_cast<unsigned char>(c))) {
            if (!word.isEmpty())
                break;
            continue;
        }
        word += c;
        if (word.size() == enough)
            break;
    }
    return word;
}

} // namespace

TNewExpDlg::TNewExpDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Create new experiment");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(313, 486);

    auto* nameCaption = new QLabel("Experiment name:", this);
    nameCaption->setGeometry(12, 10, 289, 16);
    NameLabel = new QLineEdit("Untitled experiment", this);
    NameLabel->setMaxLength(MaxExperimentNameLength);
    NameLabel->setGeometry(12, 28, 289, 22);
    nameCaption->setBuddy(NameLabel);
    NameLabel->selectAll();
    connect(NameLabel, &QLineEdit::textChanged, this, &TNewExpDlg::NameLabelChange);
    // Set once here because textChanged does not fire for the text given at construction; after
    // that, NameLabelChange keeps it current.
    ExperimentName = NameLabel->text();

    auto* parents = new QGroupBox("Parental generation", this);
    parents->setGeometry(8, 62, 297, 178);
    auto* genCaption = new QLabel("Generation name:", parents);
    genCaption->setGeometry(12, 22, 200, 16);
    ParentGenName = new QLineEdit("P1", parents);
    ParentGenName->setMaxLength(MaxGenerationNameLength);
    ParentGenName->setGeometry(12, 40, 120, 22);
    genCaption->setBuddy(ParentGenName);

    // Each parent gets a clickable empty-fly icon and a caption beside it. The references receive
    // the new widgets, so the calls below must come before the connects that use MaleImage and
    // FemaleImage.
    const auto addParent = [parents](int top, const QString& caption, const QString& hint,
                                     TImage*& image, QLabel*& label) {
        image = new TImage(parents);
        image->SetPicture(pictures::EmptyFlyIcon());
        image->move(20, top);
        image->setToolTip(hint);
        image->setCursor(Qt::PointingHandCursor);
        label = new QLabel(caption, parents);
        label->setGeometry(52, top + 6, 235, 18);
    };
    addParent(74, "Male", "Click to load male fly", MaleImage, MaleLabel);
    addParent(110, "Female", "Click to load female fly", FemaleImage, FemaleLabel);
    connect(MaleImage, &TImage::Clicked, this, &TNewExpDlg::MaleImageClick);
    connect(FemaleImage, &TImage::Clicked, this, &TNewExpDlg::FemaleImageClick);
    auto* instruction = new QLabel("Click on the icons above to load parent flies", parents);
    instruction->setGeometry(12, 150, 275, 18);

    auto* jars = new QGroupBox("Counting jars", this);
    jars->setGeometry(8, 250, 297, 190);
    JarNames = new QListWidget(jars);
    JarNames->setGeometry(12, 22, 273, 136);
    JarNames->setSelectionMode(QAbstractItemView::SingleSelection);
    JarNames->setContextMenuPolicy(Qt::CustomContextMenu);
    JarNamesMenu = new QMenu(this);
    JarNamesMenu->addAction("Add jar...", this, &TNewExpDlg::Addjar1Click);
    JarNamesMenu->addAction("Remove jar", this, &TNewExpDlg::Removejar1Click);
    connect(JarNames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { JarNamesMenu->popup(JarNames->mapToGlobal(at)); });
    auto* jarHint = new QLabel("Right click above to add or remove jars", jars);
    jarHint->setGeometry(12, 164, 273, 18);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setGeometry(142, 450, 75, 25);
    OKBtn->setDefault(true);
    // Only LoadParent enables it, once both parent files are set.
    OKBtn->setEnabled(false);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setGeometry(228, 450, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Centred on the primary screen's available area. Without a screen the dialog keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TNewExpDlg::MaleImageClick() {
    LoadParent(true);
}

void TNewExpDlg::FemaleImageClick() {
    LoadParent(false);
}

void TNewExpDlg::LoadParent(bool male) {
    const QString sex = male ? "male" : "female";
    // Cancelling the file dialog gives an empty path and leaves the dialog as it was.
    const QString path = OpenFlyFile(this, "Select " + sex + " fly", ProgramFolder(),
                                     "Saved flies (*.fly);;All files (*)");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(this, "Error", "Couldn't open file.", QMessageBox::Critical);
    } else if (FirstWord(file) == (male ? "[M]" : "[F]")) {
        (male ? MaleParentFile : FemaleParentFile) = path;
        (male ? MaleImage : FemaleImage)->SetPicture(pictures::FlyIcon());
        (male ? MaleLabel : FemaleLabel)
            ->setText((male ? "Male: " : "Female: ") + QFileInfo(path).fileName());
        // OK is enabled once the other parent is also loaded. Picking a second file of the same
        // sex only replaces the first.
        if (!(male ? FemaleParentFile : MaleParentFile).isEmpty())
            OKBtn->setEnabled(true);
    } else {
        // A file whose first word is not this sex's marker leaves any parent loaded earlier in
        // place.
        ShowMessage(this, "Error", "You must select a " + sex + " fly.", QMessageBox::Critical);
    }
    // Runs after every outcome once a file was picked, errors included, so the current folder is
    // the program folder again.
    EnterProgramFolder();
}

void TNewExpDlg::NameLabelChange() {
    ExperimentName = NameLabel->text();
}

void TNewExpDlg::Addjar1Click() {
    // The limit is checked before asking for a name, so the input dialog does not open when the
    // list is full.
    if (JarNames->count() >= MaxExperimentJars) {
        ShowMessage(this, "Warning",
                    QString("An experiment has at most %1 counting jars.").arg(MaxExperimentJars));
        return;
    }
    // Proposes the next number, e.g. "Jar 3" when two jars are listed. Only a returned value is
    // added, cut by ShortenJarName to at most 10 characters.
    const std::optional<QString> name = dialogs().Input(
        this, "Add jar", "Enter jar label:", QString("Jar %1").arg(JarNames->count() + 1));
    if (name)
        JarNames->addItem(ShortenJarName(*name));
}

void TNewExpDlg::Removejar1Click() {
    const QList<QListWidgetItem*> selected = JarNames->selectedItems();
    // Deleting the item takes it out of the list widget. With single selection at most one item is
    // selected, and nothing happens when none is.
    if (!selected.isEmpty())
        delete selected.front();
}

QStringList TNewExpDlg::JarNameList() const {
    // In list order, with the names as they were shortened when added.
    QStringList names;
    for (int i = 0; i < JarNames->count(); ++i)
        names << JarNames->item(i)->text();
    return names;
}
