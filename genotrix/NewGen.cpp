/*
 * Runs the dialog for breeding a new generation: its name, proposed from a filial counter the
 * caller owns, the number of offspring, and how the result is shown. OK reads the typed count and
 * limits icon generations to MaxIcons. For a table or chart it asks for a password when the
 * settings protect them, and it accepts only when every check passes. Closing the dialog in any
 * way advances the counter when the name starts with F and a digit.
 */
#include "NewGen.h"

#include "model/ExperimentFile.h"
#include "tools/PassCheckForm.h"
#include "tools/Settings.h"
#include "ui/Dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>

// The dialog keeps a reference to the caller's counter, so the counter must outlive the dialog.
TNewGenDlg::TNewGenDlg(QWidget* parent, int& nextFilialNumber)
    : QDialog(parent), nextFilialNumber(nextFilialNumber) {
    setWindowTitle("New generation");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(313, 270);

    auto* nameCaption = new QLabel("Generation name:", this);
    nameCaption->setGeometry(12, 10, 289, 16);
    NameLabel = new QLineEdit(QString("F%1").arg(nextFilialNumber), this);
    NameLabel->setMaxLength(MaxGenerationNameLength);
    NameLabel->setGeometry(12, 28, 289, 22);
    nameCaption->setBuddy(NameLabel);

    auto* countCaption = new QLabel("Number of offspring:", this);
    countCaption->setGeometry(12, 62, 289, 16);
    OffspringCount = new QSpinBox(this);
    OffspringCount->setRange(1, MaxOffspring);
    OffspringCount->setValue(100);
    OffspringCount->setGeometry(12, 80, 120, 22);
    countCaption->setBuddy(OffspringCount);

    Type = new QGroupBox("Show result as...", this);
    Type->setGeometry(8, 114, 297, 110);
    TypeChoice = new QButtonGroup(this);
    const char* const kinds[] = {"Icons (max 500 individuals)", "Table (max 50000 individuals)",
                                 "Chart (max 50000 individuals)"};
    for (int i = 0; i < 3; ++i) {
        auto* choice = new QRadioButton(kinds[i], Type);
        choice->setGeometry(14, 24 + i * 26, 270, 22);
        // The button ids 0 to 2 follow GenerationKind's values, which lets Kind cast checkedId
        // directly.
        TypeChoice->addButton(choice, i);
    }
    // The group is exclusive and one button is checked from the start, so Kind never sees -1.
    TypeChoice->button(Icons)->setChecked(true);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setGeometry(142, 236, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setGeometry(228, 236, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &TNewGenDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    NameLabel->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TNewGenDlg::GenerationName() const {
    return NameLabel->text();
}

GenerationKind TNewGenDlg::Kind() const {
    return static_cast<GenerationKind>(TypeChoice->checkedId());
}

void TNewGenDlg::OKBtnClick() {
    bool whole = false;
    // Reads the text as typed, so an entry not yet confirmed still counts. Text that is not a
    // whole number gives 1, and a number outside the range is clamped, e.g. 0 becomes 1.
    const int typed = OffspringCount->cleanText().toInt(&whole);
    if (!whole)
        OffspringCount->setValue(1);
    offspring = whole ? std::clamp(typed, 1, MaxOffspring) : 1;

    switch (Kind()) {
    case Icons:
        // Checked against the clamped count. Returning leaves the dialog open so the count can be
        // changed.
        if (offspring > MaxIcons) {
            ShowMessage(this, "Warning", "The maximum number of offspring is 500.");
            return;
        }
        break;
    case Table:
        // A failed or cancelled password check leaves the dialog open.
        if (!CheckPassword(settings().ProtectTable, this))
            return;
        break;
    case Chart:
        if (!CheckPassword(settings().ProtectChart, this))
            return;
        break;
    }
    accept();
}

void TNewGenDlg::done(int result) {
    // done runs for OK, Cancel and the close button alike. A name such as "F2" or "F2b" advances
    // the counter whatever the result, while "P1" or "F" leaves it.
    const QString name = NameLabel->text();
    if (name.size() >= 2 && name[0] == 'F' && name[1].isDigit())
        ++nextFilialNumber;
    QDialog::done(result);
}
