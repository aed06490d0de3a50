/*
 * Shows a tip of the day. Tips are read from a text file in which marker lines separate them, the
 * dialog opens on a random one, and the user steps through them in a ring. ShowTipOfTheDay builds
 * the dialog, which loads the file in its constructor through FormCreate, and runs it modally only
 * when HasTips allows. While the dialog is open, each click on the startup check box is forwarded
 * to the caller's callback. The light bulb is painted in code into a pixmap the size of the image
 * label.
 */
#include "tools/StartupTips.h"

#include "genetics/Random.h"
#include "ui/Contrast.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The marker must fill the whole line exactly; with spaces around it, the line counts as tip text.
const QString NextTipLine = QStringLiteral("[NEXTTIP]");

// The designed size at the default font; a larger font makes the window larger.
constexpr QSize DesignedSize(489, 265);

// The tooltip and the accessible description share the hint. The button is at least 107 by 25
// pixels, and larger where its caption needs it.
QPushButton* HintedButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAccessibleDescription(hint);
    button->setMinimumSize(QSize(107, 25).expandedTo(button->sizeHint()));
    return button;
}
} // namespace

// Returns nothing when the file cannot be opened and an empty list when it holds no complete tip,
// so callers can tell the two cases apart.
std::optional<QList<QStringList>> ReadTips(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QList<QStringList> tips;
    QStringList tip;
    QTextStream stream(&file);
    QString line;
    // A tip counts once a marker line ends it, and lines after the last marker are not returned.
    // For example, the lines A, B, [NEXTTIP], [NEXTTIP], C, [NEXTTIP], D give the tips {A, B} and
    // {C}.
    while (stream.readLineInto(&line)) {
        if (line != NextTipLine) {
            tip.append(line);
            continue;
        }
        // Two [NEXTTIP] lines in a row hold no tip between them.
        if (!tip.isEmpty())
            tips.append(tip);
        tip.clear();
    }
    return tips;
}

TTipForm::TTipForm(bool showTipsAtStartup, QWidget* parent, const QString& programFolder)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tip of the day"));
    // Asks for a fixed-size window with a system menu, a minimize button and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Did you know..."), this);
    // Example: a 16-pixel dialog font gives a 32-pixel title, while a 10-pixel one gives 20, which
    // is raised to the minimum of 24.
    QFont titleFont = Label1->font();
    // The designed 24 pixels at the desktop's default 12-pixel text, larger in proportion with a
    // larger font.
    titleFont.setPixelSize(std::max(24, QFontInfo(font()).pixelSize() * 24 / 12));
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette titlePalette = Label1->palette();
    // The red goes through ReadableOn against the label's own background colour before it is used.
    titlePalette.setColor(QPalette::WindowText,
                          ReadableOn(Qt::red, titlePalette.color(QPalette::Window)));
    Label1->setPalette(titlePalette);

    TipMemo = new QPlainTextEdit(this);
    TipMemo->setReadOnly(true);
    TipMemo->setMinimumSize(297, 185);
    TipMemo->setAccessibleName(QStringLiteral("Tip"));
    // Read-only, the memo would keep Tab for itself; it passes it on like any other control.
    TipMemo->setTabChangesFocus(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(DrawLightBulb());
    // The label's size matches the 107 by 133 pixmap that DrawLightBulb paints.
    Image1->setFixedSize(107, 133);
    Image1->setToolTip(QStringLiteral("Ceci n'est pas une ampoule"));
    Image1->setAccessibleName(QStringLiteral("Light bulb"));

    ShowTips = new QCheckBox(QStringLiteral("&Show tips at startup"), this);
    ShowTips->setToolTip(
        QStringLiteral("Uncheck this box to stop this dialog from appearing at startup"));
    ShowTips->setAccessibleDescription(ShowTips->toolTip());

    Button1 =
        HintedButton(QStringLiteral("<< &Previous"), QStringLiteral("Show previous tip"), this);
    Button2 = HintedButton(QStringLiteral("&Next >>"), QStringLiteral("Show next tip"), this);
    Button3 = HintedButton(QStringLiteral("Close"), QStringLiteral("Close this dialog"), this);

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(TipMemo, 1);
    text->addWidget(ShowTips);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Image1, 0, Qt::AlignHCenter);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(24, 10, 22, 7);
    window->addLayout(text, 1);
    // The buttons' column keeps its designed distance from the memo.
    window->addSpacing(33);
    window->addLayout(buttons);
    // The memo's own size hint is larger than designed; the layout's minimum keeps every text.
    const QSize needed = window->totalMinimumSize();
    // Example: a layout minimum of 520 by 250 gives a window of 520 by 265.
    setFixedSize(std::max(DesignedSize.width(), needed.width()),
                 std::max(DesignedSize.height(), needed.height()));
    connect(Button1, &QPushButton::clicked, this, &TTipForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTipForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TTipForm::Button3Click);

    // A failed load only reports the error and the dialog is still built; ShowTipOfTheDay checks
    // HasTips before running it.
    if (!FormCreate(showTipsAtStartup, programFolder))
        ShowMessage(parent, QStringLiteral("Error"), QStringLiteral("Unable to show startup tips."),
                    QMessageBox::Critical);
    // Connected after the initial state, so that only the user's clicks report a change.
    connect(ShowTips, &QCheckBox::clicked, this, &TTipForm::ShowTipsClick);
}

bool TTipForm::FormCreate(bool showTipsAtStartup, const QString& programFolder) {
    // TipsFile is looked up in the given program folder.
    std::optional<QList<QStringList>> tips = ReadTips(QDir(programFolder).filePath(TipsFile));
    // A file without a single complete tip has nothing to show, just like a missing one.
    if (!tips || tips->isEmpty())
        return false;
    Tips = std::move(*tips);
    // The first tip shown is RandomNext modulo the count, so its index lies between 0 and count −
    // 1.
    CurrentTip = RandomNext() % Tips.size();
    ShowCurrentTip();
    ShowTips->setChecked(showTipsAtStartup);
    return true;
}

void TTipForm::ShowCurrentTip() {
    // The stored lines are joined with newlines, including empty lines inside a tip.
    TipMemo->setPlainText(Tips[CurrentTip].join(QLatin1Char('\n')));
}

void TTipForm::Button1Click() {
    // Steps back in a ring: with five tips, 0 goes to 4. Tips must hold at least one tip.
    CurrentTip = CurrentTip == 0 ? Tips.size() - 1 : CurrentTip - 1;
    ShowCurrentTip();
}

void TTipForm::Button2Click() {
    // Steps forward in a ring: with five tips, 4 goes to 0.
    CurrentTip = CurrentTip == Tips.size() - 1 ? 0 : CurrentTip + 1;
    ShowCurrentTip();
}

void TTipForm::Button3Click() {
    // On the modal dialog, close ends exec.
    close();
}

void TTipForm::ShowTipsClick() {
    // Reports the new state to the caller at once, not when the dialog closes.
    emit ShowTipsAtStartupChanged(ShowTips->isChecked());
}

void ShowTipOfTheDay(QWidget* parent, bool showTipsAtStartup,
                     const std::function<void(bool)>& showTipsChanged,
                     const QString& programFolder) {
    // The form lives on the stack for the one exec, and the connection ends with it.
    TTipForm form(showTipsAtStartup, parent, programFolder);
    if (!form.HasTips())
        return;
    QObject::connect(&form, &TTipForm::ShowTipsAtStartupChanged, showTipsChanged);
    form.exec();
}

QPixmap DrawLightBulb() {
    // The transparent background lets the label's own background show around the bulb.
    QPixmap picture(107, 133);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // Rays around the glass.
    painter.setPen(QPen(QColor(255, 196, 40), 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF glassCentre(53.5, 48);
    for (int ray = 0; ray < 7; ++ray) {
        painter.save();
        painter.translate(glassCentre);
        // The seven rays are 30 degrees apart and centred on straight up, running from −180
        // degrees (left) through −90 (up) to 0 (right). Each ray spans 40 to 50 pixels from the
        // glass centre.
        painter.rotate(-90 + (ray - 3) * 30);
        painter.drawLine(QPointF(40, 0), QPointF(50, 0));
        painter.restore();
    }

    // The glass: a round top narrowing into the neck.
    QPainterPath glass;
    glass.moveTo(40, 88);
    glass.cubicTo(40, 74, 22, 66, 22, 46);
    // The arc runs over the top of a circle of radius 31.5 centred at (53.5, 46.5), from its left
    // point to its right point. The curves then narrow into the neck at x 40 and 67.
    glass.arcTo(QRectF(22, 15, 63, 63), 180, -180);
    glass.cubicTo(85, 66, 67, 74, 67, 88);
    glass.closeSubpath();
    // The gradient's centre sits up and to the left of the glass centre, so the brightest spot
    // appears there.
    QRadialGradient light(QPointF(46, 38), 44);
    light.setColorAt(0.0, QColor(255, 255, 236));
    light.setColorAt(0.6, QColor(255, 236, 130));
    light.setColorAt(1.0, QColor(250, 200, 60));
    painter.setBrush(light);
    painter.setPen(QPen(QColor(170, 120, 20), 2));
    painter.drawPath(glass);

    // The filament.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(150, 80, 10), 1.5));
    QPainterPath filament;
    filament.moveTo(46, 86);
    filament.lineTo(46, 58);
    filament.cubicTo(48, 50, 50, 62, 53.5, 54);
    filament.cubicTo(57, 62, 59, 50, 61, 58);
    filament.lineTo(61, 86);
    painter.drawPath(filament);

    // The screw base.
    painter.setPen(QPen(QColor(90, 90, 96), 1));
    QLinearGradient metal(38, 0, 69, 0);
    metal.setColorAt(0.0, QColor(140, 140, 150));
    metal.setColorAt(0.45, QColor(235, 235, 240));
    metal.setColorAt(1.0, QColor(120, 120, 130));
    painter.setBrush(metal);
    // Four 7-pixel thread bands run from y 88 to 116, then a darker 7-pixel cap reaches 123,
    // inside the 133-pixel height.
    for (int thread = 0; thread < 4; ++thread)
        painter.drawRoundedRect(QRectF(39, 88 + thread * 7, 29, 7), 3, 3);
    painter.setBrush(QColor(60, 60, 66));
    painter.drawRoundedRect(QRectF(46, 116, 15, 7), 3, 3);
    return picture;
}
