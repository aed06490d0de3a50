#include "Unit1.h"

#include "About.h"
#include "AlleleLabel.h"
#include "Karyotype.h"
#include "fly/Error.h"
#include "phenotype/MicroscopeView.h"
#include "phenotype/Resource.h"
#include "ui/Dialogs.h"
#include "ui/FlyFiles.h"
#include "ui/Places.h"
#include "ui/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr QSize NormalClientSize(762, 400);
constexpr int StatusBarHeight = 19;
const QRect Panel1Normal(513, 0, 249, 400);
const QRect PanelNormal(8, 40, 233, 233);
constexpr int ZoomBarNormalTop = 328;
// The colour dialog's first colour.
const QColor SkyBlue(166, 202, 240);
// The picture is drawn in fixed colours on white, whatever the desktop's palette, so the texts
// on it are too: black, and a red dark enough to read on the pale bars under the pointer.
const QColor TextOnPicture(Qt::black);
const QColor HoverOnPicture(192, 0, 0);

// Visits every allele place that has a label, in label order: pair by pair, slot by slot,
// homolog 0 before homolog 1.
template <typename Visit> void ForEachAllele(Visit visit) {
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            if (GetMapPosition(pair, slot) >= 0)
                for (const int homolog : {Homolog1, Homolog2})
                    visit(AllelePlace{pair, slot, homolog});
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QString Message(const CGeneralError& error) {
    return QString::fromStdString(error.message);
}

} // namespace

TForm1::TForm1(const QString& programFolder, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      ColorDialogColour(SkyBlue), programFolder_(programFolder), arguments_(arguments) {
    setWindowTitle("Chromosome Editor");
    setWindowIcon(Karyotype::ProgramIcon());
    // The small sans-serif of classic dialogs: the status hint fits its 260 pixel panel and
    // "Female" its 57 pixel button.
    setFont(QFont("Arial", 8));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);

    Image1 = new QLabel(client);
    Image1->setPixmap(Karyotype::Picture());
    Image1->setGeometry(0, 0, Karyotype::PictureWidth, Karyotype::PictureHeight);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    MaleBtn = new QRadioButton("&Male", client);
    FemaleBtn = new QRadioButton("&Female", client);
    // 57 x 17 pixels, one under the other, or larger where the style needs more for the text.
    const QSize buttonSize = QSize(57, 17).expandedTo(FemaleBtn->sizeHint());
    MaleBtn->setGeometry(QRect(QPoint(56, 360), buttonSize));
    FemaleBtn->setGeometry(
        QRect(QPoint(56, std::max(376, MaleBtn->geometry().bottom() + 1)), buttonSize));
    FemaleBtn->setChecked(true);
    for (QRadioButton* button : {MaleBtn, FemaleBtn}) {
        // On the picture's white, whatever the desktop's palette.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::Button, Qt::white);
        palette.setColor(QPalette::WindowText, TextOnPicture);
        button->setPalette(palette);
        button->setAutoFillBackground(true);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                MaleBtnClick();
        });
    }

    CreateAlleleLabels();

    Panel1 = new QFrame(client);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    // The label lies under the preview, which covers it in full screen.
    Label1 = new QLabel("&Zoom:", Panel1);
    Label1->move(24, 312);
    Panel = new MicroscopeView(MicroscopeView::Config::Editor(), Panel1);
    // Once, after the context is set up: PanelInit may show message boxes.
    connect(Panel, &MicroscopeView::glInitialised, this, &TForm1::PanelInit,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    ZoomBar = new QSlider(Qt::Horizontal, Panel1);
    ZoomBar->setRange(1, 16);
    ZoomBar->setValue(8);
    ZoomBar->setTickInterval(1);
    ZoomBar->setTickPosition(QSlider::TicksBelow);
    ZoomBar->setGeometry(16, ZoomBarNormalTop, 225, ZoomBar->sizeHint().height());
    ZoomBar->setAccessibleName(tr("Zoom"));
    Label1->setBuddy(ZoomBar);
    Panel->setAccessibleName(tr("Preview of the fly"));
    connect(ZoomBar, &QSlider::valueChanged, this,
            [this](int position) { Panel->ZoomBarChange(position, ZoomBar->maximum()); });

    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(StatusBarHeight);
    StatusHint = new QLabel("Click on alleles to switch between wild and mutated.");
    StatusHint->setFixedWidth(260);
    StatusFileName = new QLabel("Untitled.fly");
    // A long path is cut off at the window's edge rather than widening the window.
    StatusFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar->addWidget(StatusHint);
    StatusBar->addWidget(StatusFileName, 1);

    CreateMenus();
    ArrangeNormal();
    connect(&document_, &CFlyDocument::changed, this, [this](const FlyChange& change) {
        if (change.kind != FlyChange::Allele)
            ShowSex();
        PreviewFly();
    });
}

void TForm1::CreateMenus() {
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& shortcut,
                            void (TForm1::*handler)()) {
        QAction* action = menu->addAction(text);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu("&File");
    New1 = add(file, "&New", QKeySequence("Ctrl+N"), &TForm1::Newmakewildtype1Click);
    Load1 = add(file, "&Load...", QKeySequence("Ctrl+O"), &TForm1::Load1Click);
    Save1 = add(file, "&Save...", QKeySequence("Ctrl+S"), &TForm1::Save1Click);
    file->addSeparator();
    Exit1 = add(file, "E&xit", QKeySequence("Ctrl+Q"), &TForm1::Exit1Click);

    QMenu* model = menuBar()->addMenu("&3D model");
    Preview = add(model, "Show &model", {}, &TForm1::PreviewClick);
    Preview->setCheckable(true);
    Preview->setChecked(true);
    Backgroundcolor1 = add(model, "&Background color...", {}, &TForm1::Backgroundcolor1Click);
    Togglefullscreen1 =
        add(model, "Toggle &fullscreen", QKeySequence("Ctrl+F"), &TForm1::Togglefullscreen1Click);

    About1 = menuBar()->addAction("&About");
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
}

void TForm1::CreateAlleleLabels() {
    ForEachAllele([&](const AllelePlace& place) {
        auto* label = new TAlleleLabel(document_, place, centralWidget());
        // Created in label order, which is also the order Tab takes through them.
        label->move(Karyotype::LabelPosition(place.pair, place.homolog, place.slot) -
                    QPoint(TAlleleLabel::FrameRoom, TAlleleLabel::FrameRoom));
        SetTextColour(label, TextOnPicture);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        AlleleLabels.push_back(label);
    });
}

void TForm1::PreviewFly() {
    try {
        Panel->ShowFly(document_.Fly());
    } catch (const CGeneralError& error) {
        ShowMessage(this, "Error", Message(error), QMessageBox::Critical);
    }
    Panel->update();
}

void TForm1::ShowSex() {
    (document_.IsFemale() ? FemaleBtn : MaleBtn)->setChecked(true);
}

void TForm1::LoadFly(const QString& path) {
    try {
        if (!document_.Load(path))
            return;
        StatusFileName->setText(path);
        SaveDialogFileName = path;
    } catch (const CGeneralError& error) {
        ShowMessage(this, "Error.", Message(error), QMessageBox::Critical);
    }
}

void TForm1::MBtn1Click(TAlleleLabel* label) {
    document_.ToggleAllele(label->Place());
}

void TForm1::CheckBox1MouseMove(QLabel* label) {
    SetTextColour(label, HoverOnPicture);
}

void TForm1::Image1MouseMove() {
    for (QLabel* label : AlleleLabels)
        SetTextColour(label, TextOnPicture);
}

// Run when either button becomes checked, by the user or by ShowSex.
void TForm1::MaleBtnClick() {
    document_.SetFemale(FemaleBtn->isChecked());
}

void TForm1::Newmakewildtype1Click() {
    if (!AskYesNo(this, "Chromosome Editor", "Make wildtype?"))
        return;
    document_.MakeWildType();
}

void TForm1::Load1Click() {
    const QString path = OpenFlyFile(this, "Load file", LabFolder(), "Saved flies (*.fly)");
    if (!path.isEmpty())
        LoadFly(path);
}

void TForm1::Save1Click() {
    const QString path =
        SaveFlyFile(this, "Save file", LabFolder(), SaveDialogFileName, "Saved files (*.fly)");
    if (path.isEmpty())
        return;
    const CDrosophila& Organism = document_.Fly();
    try {
        WriteFlyFile(Organism, path);
    } catch (const CGeneralError& error) {
        ShowMessage(this, "Error", Message(error), QMessageBox::Critical);
        return;
    }
    SaveDialogFileName = path;
    StatusFileName->setText(path);
}

void TForm1::Exit1Click() {
    if (AskYesNo(this, "Chromosome Editor", "Exit Chromosome Editor?"))
        close();
}

void TForm1::PreviewClick() {
    const bool shown = Preview->isChecked();
    ZoomBar->setEnabled(shown);
    Label1->setEnabled(shown);
    Panel->SetShowModel(shown);
}

void TForm1::Backgroundcolor1Click() {
    if (const std::optional<QColor> colour = dialogs().Colour(this, ColorDialogColour)) {
        ColorDialogColour = *colour;
        Panel->SetBackgroundColour(
            {colour->red() / 255.0f, colour->green() / 255.0f, colour->blue() / 255.0f});
    }
}

void TForm1::Togglefullscreen1Click() {
    if (FullScreen || !Preview->isChecked()) {
        FullScreen = false;
        showNormal();
        ArrangeNormal();
        AllowMaximising(false);
    } else {
        FullScreen = true;
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        centralWidget()->setMinimumSize(0, 0);
        centralWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        MaleBtn->hide();
        FemaleBtn->hide();
        ArrangeFullScreen();
        AllowMaximising(true);
        showMaximized();
    }
}

// Window managers maximise only windows that say they can be maximised. The flag goes to the
// shown window as it is: setWindowFlag would hide and show it again, after which a window manager
// may place it afresh and drop a maximised state asked for in the meantime.
void TForm1::AllowMaximising(bool allowed) {
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowMaximizeButtonHint, allowed));
    if (QWindow* window = windowHandle())
        window->setFlags(windowFlags());
}

void TForm1::ArrangeNormal() {
    centralWidget()->setFixedSize(NormalClientSize);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Panel1->setGeometry(Panel1Normal);
    Panel->setGeometry(PanelNormal);
    MaleBtn->show();
    FemaleBtn->show();
    ZoomBar->move(ZoomBar->x(), ZoomBarNormalTop);
}

// The preview fills the client area and the zoom bar sits at its foot; run again whenever the
// maximised window changes size.
void TForm1::ArrangeFullScreen() {
    Panel1->setGeometry(centralWidget()->rect());
    Panel->setGeometry(Panel1->contentsRect());
    const int clientHeight = centralWidget()->height() + StatusBar->height();
    ZoomBar->move(ZoomBar->x(), clientHeight - ZoomBar->height() - 30);
}

void TForm1::About1Click() {
    TAboutBox box(this);
    box.exec();
}

void TForm1::PanelInit() {
    CRsrcMgr::Instance().LoadAll(DataFolder("Models"), DataFolder("Skins"));
    PreviewFly();
    const QString flyPath = arguments_.value(1);
    if (flyPath.isEmpty())
        return;
    LoadFly(flyPath);
    // The laboratory's hand-over file lies in a folder the user never looks into: the edited
    // fly is saved among the user's flies instead.
    if (QFileInfo(flyPath) == QFileInfo(HandOverFilePath(LabFolder())))
        SaveDialogFileName = "Untitled.fly";
}

QString TForm1::LabFolder() const {
    return QDir::cleanPath(programFolder_ + "/..");
}

QString TForm1::DataFolder(const QString& name) const {
    return QDir::cleanPath(programFolder_ + "/../Data/" + name);
}

// The label the arrow key leads to from `from`: the nearest in the key's direction, a label in
// the same row or column before one beside it; null at the edge.
TAlleleLabel* TForm1::NeighbourLabel(const TAlleleLabel* from, int key) const {
    const QPoint origin = from->pos();
    TAlleleLabel* nearest = nullptr;
    int nearestDistance = 0;
    for (TAlleleLabel* label : AlleleLabels) {
        const QPoint offset = label->pos() - origin;
        const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
        const int along = horizontal ? offset.x() : offset.y();
        const int across = std::abs(horizontal ? offset.y() : offset.x());
        const bool ahead = key == Qt::Key_Left || key == Qt::Key_Up ? along < 0 : along > 0;
        const int distance = std::abs(along) + 4 * across;
        if (ahead && (!nearest || distance < nearestDistance)) {
            nearest = label;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const auto label = std::find(AlleleLabels.begin(), AlleleLabels.end(), watched);
    const bool onLabel = label != AlleleLabels.end();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (onLabel)
            CheckBox1MouseMove(*label);
        else if (watched == Image1)
            Image1MouseMove();
        break;
    case QEvent::MouseButtonRelease: {
        // A click: the left button released over the label it was pressed on.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (onLabel && mouse->button() == Qt::LeftButton &&
            (*label)->rect().contains(mouse->position().toPoint()))
            MBtn1Click(*label);
        break;
    }
    case QEvent::KeyPress: {
        if (!onLabel)
            break;
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MBtn1Click(*label);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (TAlleleLabel* next = NeighbourLabel(*label, key))
                next->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::Resize:
        if (watched == centralWidget() && FullScreen)
            ArrangeFullScreen();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
