/*
 * Builds the settings dialog, fills its controls from the shared settings object and, on "OK",
 * writes them back. The constructor lays out the two tabs, loads and shows the settings, and then
 * fits the number edits and fixes the window size. Those measurements need the edits to be inside
 * the dialog's layout, so they come last. On "OK" both crossing-over numbers are parsed in the
 * user's locale and checked against the crossing-over settings before any field changes; one
 * refused value keeps the dialog open with nothing taken over. The teacher controls appear only
 * after AskTeacherPassword succeeds on entering that tab, and they are hidden again when another
 * tab becomes current or the dialog hides.
 */
#include "tools/SettingsForm.h"

#include "fly/CrossOverSettings.h"
#include "fly/Drosophila.h"
#include "tools/NewPassForm.h"
#include "tools/PassCheckForm.h"
#include "tools/Settings.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The designed window size in pixels. The constructor keeps it as a lower bound and grows each
// side to the laid-out size hint: a hint of 290 by 460 gives 307 by 460.
constexpr int ClientWidth = 307;
constexpr int ClientHeight = 439;

// The user's own notation, without group separators: 0,04 where the decimal separator is a comma.
QLocale UserNotation() {
    // A default-constructed QLocale follows the application's default locale, which is the system
    // one unless the program sets another.
    QLocale locale;
    // Writing omits group separators, so 1234.5 shows as "1234,5" in a comma locale. Reading
    // refuses text that contains them instead of joining the digit groups.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// The box is created without a parent; adding it to the layout hands it to the layout's widget. An
// empty hint, as for the 3D charts box, leaves it without a tooltip.
QCheckBox* AddCheckBox(QLayout* layout, const QString& caption, const QString& hint) {
    auto* box = new QCheckBox(caption);
    box->setToolTip(hint);
    layout->addWidget(box);
    return box;
}

// Puts a label and an edit on one row, with the stretch between them pushing the edit to the right
// edge. The buddy lets the label's & shortcut move focus into the edit.
QLineEdit* AddNumberEdit(QGroupBox* group, QLayout* layout, const QString& caption) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, group);
    auto* edit = new QLineEdit(group);
    label->setBuddy(edit);
    row->addWidget(label);
    row->addStretch();
    row->addWidget(edit);
    // The cast needs `layout` to be a QVBoxLayout, which is what both callers pass.
    static_cast<QVBoxLayout*>(layout)->addLayout(row);
    return edit;
}

QString Translated(const char* text) {
    // Uses the same context that tr() uses inside TSettingsForm, so these free functions and the
    // class look up one set of translations.
    return QCoreApplication::translate("TSettingsForm", text);
}

// As wide as the designed 70 pixels, or as wide as a stored number with all the digits that keep
// it needs in the edit's font (the smallest accepted resolution shows as "0,0028571428").
void FitNumberEdit(QLineEdit* edit) {
    // The sample is written in the user's notation, so the separator is measured as it will
    // appear.
    const QString longest = UserNotation().toString(0.0028571428, 'f', 10);
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    // The style works out the frame's room from lineWidth, so the option carries the style's
    // default frame width.
    frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
    const QMargins margins = edit->textMargins();
    // The content width is the text's advance plus the text margins and the fixed 4 pixels. The
    // height plays no part in the result, which uses only the width.
    const QSize text(edit->fontMetrics().horizontalAdvance(longest) + margins.left() +
                         margins.right() + 4, // the line edit's own 2-pixel margins
                     edit->sizeHint().height());
    // The style adds its own frame and padding around the content, so the result differs from
    // style to style.
    const int needed =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, edit).width();
    // The edit is never narrower than 70 pixels; a wider font widens it rather than cutting off
    // digits.
    edit->setFixedWidth(std::max(70, needed));
}

// A stored number as its edit shows it: with five decimals where they read back as the same
// 32-bit value, otherwise with as many significant digits as that takes, so that "OK" on an
// untouched dialog keeps every value.
QString StoredNumberText(float value) {
    const QLocale notation = UserNotation();
    // Example: 0.04f is written "0,04000", which reads back as the same float, so it is returned
    // as it is.
    const QString fixed = notation.toString(value, 'f', 5);
    if (notation.toFloat(fixed) == value)
        return fixed;
    // Otherwise the shortest 'g' form that reads back equal is searched digit by digit.
    // max_digits10, which is 9 for float, always round-trips, so the loop ends there at the
    // latest.
    for (int digits = 1;; ++digits) {
        const QString text = notation.toString(value, 'g', digits);
        if (digits == std::numeric_limits<float>::max_digits10 || notation.toFloat(text) == value)
            return text;
    }
}

// An accepted resolution near `bound` as the user would type it.
QString ResolutionText(float bound, bool roundUp) {
    // FloatingPointShortest writes the fewest digits that read back as the value passed, so no
    // trailing noise from widening the float appears.
    return UserNotation().toString(ReadableAcceptedResolution(bound, roundUp), 'g',
                                   QLocale::FloatingPointShortest);
}

// Why the walk cannot use this resolution, naming accepted values to type instead.
QString ResolutionRefusal(const QString& typed, float resolution) {
    const QString field = Translated("Resolution for crossing-over");
    const QString smallest = Translated("The smallest accepted value is %1.")
                                 .arg(ResolutionText(SmallestAcceptedResolution(), true));
    // The negated comparison catches zero, negatives and NaN alike, since every comparison with
    // NaN is false.
    if (!(resolution > 0))
        return Translated("%1 must be greater than 0. %2").arg(field, smallest);

    const QLocale notation = UserNotation();
    // DrawnStepChance gives a fraction while the resolution is a percentage, hence the division by
    // 100. A drawn chance of 0.0008 at resolution 0.04 gives a ratio of 2, "2 times as often". A
    // ratio of 1.25 reads "25,0 % more often" and 0.8 reads "20,0 % less often".
    const double drawn = DrawnStepChance(resolution);
    const double ratio = drawn / (resolution / 100.0);
    QString often;
    if (ratio >= 2)
        often =
            Translated("%1 times as often as the map says").arg(notation.toString(ratio, 'g', 3));
    else if (ratio > 1)
        often = Translated("%1 % more often than the map says")
                    .arg(notation.toString((ratio - 1) * 100, 'f', 1));
    else
        often = Translated("%1 % less often than the map says")
                    .arg(notation.toString((1 - ratio) * 100, 'f', 1));
    // Each of %1 to %5 is replaced wherever it occurs, so the typed text appears twice. The chance
    // is shown as a rounded whole count out of 32768: a chance of 0.0004 gives 13.
    QString text = Translated("%1: at %2 a step of the crossing-over walk can only cross over with "
                              "a chance of %3 in 32768 (%4 %) instead of %2 %, so crossovers "
                              "would happen %5.")
                       .arg(field, typed, notation.toString(qRound(drawn * 32768)),
                            notation.toString(drawn * 100, 'g', 3), often);
    // An upper neighbour equal to the smallest accepted value is left out, since the closing
    // sentence already names it.
    const AcceptedNeighbours nearest = NearestAcceptedResolutions(resolution);
    QStringList near;
    if (nearest.below)
        near << ResolutionText(*nearest.below, false);
    if (nearest.above && *nearest.above != SmallestAcceptedResolution())
        near << ResolutionText(*nearest.above, true);
    // Two neighbours get a plural sentence, one gets a singular sentence, and none adds nothing.
    if (near.size() == 2)
        text += ' ' + Translated("The nearest values that are drawn as exactly as the default "
                                 "are %1 and %2.")
                          .arg(near[0], near[1]);
    else if (near.size() == 1)
        text += ' ' + Translated("The nearest value that is drawn as exactly as the default is "
                                 "%1.")
                          .arg(near[0]);
    return text + ' ' + smallest;
}

// The number in a crossing-over edit; nothing, after saying why, when the text is not a number
// or the settings do not take it (CrossOverSettings.h).
std::optional<float> ReadCrossOverSetting(QWidget* parent, QLineEdit* edit, bool isResolution) {
    bool ok = false;
    // ok turns false for empty text and for text that is not a number in the user's notation, such
    // as text with group separators.
    const float value = UserNotation().toFloat(edit->text(), &ok);
    const QString field = isResolution ? Translated("Resolution for crossing-over")
                                       : Translated("Minimum distance for crossing-over");
    QString problem;
    // Infinite or NaN results also count as not a number, so the acceptance checks see only finite
    // values. The checks run in this order, and the first problem found is the one reported.
    if (!ok || !std::isfinite(value))
        problem = Translated("%1: \"%2\" is not a number.").arg(field, edit->text());
    else if (isResolution && !CrossOverResolutionAccepted(value))
        problem = ResolutionRefusal(edit->text(), value);
    else if (!isResolution && !CrossOverMinDistanceAccepted(value))
        problem = Translated("%1 must not be negative.").arg(field);
    if (problem.isEmpty())
        return value;
    // After the message the edit takes focus with its text selected, so typing replaces the
    // refused value at once.
    ShowMessage(parent, Translated("Error"), problem, QMessageBox::Critical);
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

} // namespace

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Settings");
    // Asks for a fixed-size dialog with a title and a close button only, without minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget;
    PageControl1->setAccessibleName("Settings pages");

    // "General".
    GeneralPage = new QWidget;
    auto* general = new QVBoxLayout(GeneralPage);

    auto* microscope = new QGroupBox("Microscope");
    auto* microscopeLayout = new QVBoxLayout(microscope);
    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel("&Background color:");
    colourRow->addWidget(colourLabel);
    // The swatch is a plain framed square that its palette fills. It becomes clickable and usable
    // from the keyboard through the event filter installed below.
    Shape1 = new QFrame;
    colourLabel->setBuddy(Shape1);
    // Reached with Tab and opened with Space or Enter; a thicker frame shows the focus.
    Shape1->setFocusPolicy(Qt::StrongFocus);
    Shape1->setAccessibleName("Background color of the microscope");
    Shape1->setFixedSize(17, 17);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without autoFillBackground the frame would not paint its palette's Window colour, and the
    // swatch would show no colour.
    Shape1->setAutoFillBackground(true);
    Shape1->setCursor(Qt::PointingHandCursor);
    Shape1->setToolTip("Click to set background color of microscope");
    // Sends the swatch's mouse, key and focus events through this dialog's eventFilter.
    Shape1->installEventFilter(this);
    colourRow->addWidget(Shape1);
    colourRow->addStretch();
    microscopeLayout->addLayout(colourRow);
    CheckBox1 = AddCheckBox(microscopeLayout, "Enable &dragging of flies from microscope",
                            "Set this to be able to drag flies from the microscope");
    general->addWidget(microscope);

    auto* generations = new QGroupBox("Generations");
    auto* generationsLayout = new QVBoxLayout(generations);
    CheckBox2 =
        AddCheckBox(generationsLayout, "&Separate males from females in charts and tables",
                    "Check to create separate entries for males and females in charts and tables");
    CheckBox12 = AddCheckBox(generationsLayout, "3D &charts", QString());
    general->addWidget(generations);

    auto* misc = new QGroupBox("Misc");
    auto* miscLayout = new QVBoxLayout(misc);
    CheckBox4 = AddCheckBox(miscLayout, "Show &tips on startup",
                            "Check to display tip of the day on startup");
    general->addWidget(misc);

    auto* advanced = new QGroupBox("Advanced");
    auto* advancedLayout = new QVBoxLayout(advanced);
    ResEdit = AddNumberEdit(advanced, advancedLayout, "Resol&ution for crossing-over:");
    MinDistEdit = AddNumberEdit(advanced, advancedLayout, "Mi&nimum distance for crossing-over:");
    CrossOverFixedLabel =
        new QLabel(tr("The administrator of this computer has set these values."), advanced);
    CrossOverFixedLabel->setWordWrap(true);
    advancedLayout->addWidget(CrossOverFixedLabel);
    general->addWidget(advanced);
    general->addStretch();

    // "Teacher settings": its controls stay hidden until the password was given.
    TeacherPage = new QWidget;
    auto* teacherPageLayout = new QVBoxLayout(TeacherPage);
    // The wrapper page adds no margins of its own, so the teacher group boxes get one set of
    // margins, as on the General page.
    teacherPageLayout->setContentsMargins(0, 0, 0, 0);
    TeacherControls = new QWidget;
    teacherPageLayout->addWidget(TeacherControls);
    auto* teacher = new QVBoxLayout(TeacherControls);

    auto* password = new QGroupBox("Teacher password");
    auto* passwordLayout = new QVBoxLayout(password);
    CheckBox5 = AddCheckBox(passwordLayout, "&Enable teacher password",
                            "Check to enable password protection");
    Button3 = new QPushButton("Set/change teacher &password");
    Button3->setToolTip("Click to set or change the teacher password");
    passwordLayout->addWidget(Button3, 0, Qt::AlignLeft);
    teacher->addWidget(password);

    auto* protection = new QGroupBox("Password protection");
    auto* protectionLayout = new QVBoxLayout(protection);
    Label2 = new QLabel("Require password for the following actions:");
    protectionLayout->addWidget(Label2);
    CheckBox6 = AddCheckBox(protectionLayout, "Chromosome e&ditor",
                            "Demand password to open the chromosome editor");
    CheckBox7 = AddCheckBox(protectionLayout, "Chromosome chart and &Map three genes",
                            "Demand password to view the chromosome chart and to map three genes");
    CheckBox10 = AddCheckBox(protectionLayout, "Represent generation as &table",
                             "Demand password to create tables");
    CheckBox11 = AddCheckBox(protectionLayout, "Represent generation as c&hart",
                             "Demand password to create charts");
    teacher->addWidget(protection);
    teacher->addStretch();
    // Hidden, it still takes its room, so that the window is large enough for it.
    QSizePolicy keepRoom = TeacherControls->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    TeacherControls->setSizePolicy(keepRoom);
    TeacherControls->hide();

    PageControl1->addTab(GeneralPage, "&General");
    PageControl1->addTab(TeacherPage, "Teache&r settings");
    // Connected once both tabs exist, so only tab changes on the finished dialog reach the
    // handler. Changing the tab in code also emits currentChanged, and both the handler and
    // hideEvent rely on that.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TSettingsForm::PageControl1Changing);

    Button1 = new QPushButton("OK");
    Button1->setDefault(true);
    Button2 = new QPushButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {Button1, Button2}) {
        // Each button is at least 75 by 25 pixels, and larger where its caption needs more.
        button->setMinimumSize(QSize(75, 25).expandedTo(button->sizeHint()));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 8, 8, 8);
    window->addWidget(PageControl1);
    window->addLayout(buttons);
    // Loading comes first so that ShowSettings shows what LoadSettings read.
    settings().LoadSettings();
    ShowSettings();

    // The designed size, or larger where the desktop's font needs more room.
    // Measured in the dialog's own font, which the edits have only now.
    FitNumberEdit(ResEdit);
    FitNumberEdit(MinDistEdit);
    // The size hint includes the hidden teacher controls, because they keep their room when
    // hidden. For example, a hint of 320 by 420 gives a window of 320 by 439.
    const QSize needed = sizeHint();
    setFixedSize(std::max(ClientWidth, needed.width()), std::max(ClientHeight, needed.height()));
    connect(Button1, &QPushButton::clicked, this, &TSettingsForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSettingsForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TSettingsForm::Button3Click);

    // Centres the window on the primary screen's available area; with no primary screen the window
    // keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSettingsForm::ShowSettings() {
    const TSettings& current = settings();
    // Shows the stored colour on the swatch and keeps it as the value "OK" will take over.
    SetSwatchColor(current.MicroscopeColor);
    CheckBox1->setChecked(current.DragFromMicroscope);
    CheckBox2->setChecked(current.SeparateSexes);
    CheckBox12->setChecked(current.Charts3D);
    CheckBox4->setChecked(current.ShowTipsAtStartup);
    CheckBox5->setChecked(current.PasswordEnabled);
    CheckBox6->setChecked(current.ProtectEditor);
    CheckBox7->setChecked(current.ProtectChromosomeMap);
    CheckBox10->setChecked(current.ProtectTable);
    CheckBox11->setChecked(current.ProtectChart);
    // The defaults read 0,04 and 10,0 (with the user's decimal separator); values read from the
    // settings file show five decimals, or more digits where those would change them.
    const QLocale notation = UserNotation();
    ResEdit->setText(current.FirstRun ? notation.toString(CrossOverResolution, 'f', 2)
                                      : StoredNumberText(CrossOverResolution));
    MinDistEdit->setText(current.FirstRun ? notation.toString(CrossOverMinDistance, 'f', 1)
                                          : StoredNumberText(CrossOverMinDistance));
    // The administrator's values are shown but cannot be changed here.
    CrossOverFixedLabel->setVisible(current.CrossOverFixed);
    // A read-only edit still shows its text and lets it be selected. Its accessible description
    // repeats the label so that screen readers say why it cannot be changed.
    for (QLineEdit* edit : {ResEdit, MinDistEdit}) {
        edit->setReadOnly(current.CrossOverFixed);
        edit->setAccessibleDescription(current.CrossOverFixed ? CrossOverFixedLabel->text()
                                                              : QString());
    }
}

void TSettingsForm::SetSwatchColor(std::int32_t colorRef) {
    // The colour reference packs red in the low byte, green in the next and blue in the third, as
    // Shape1MouseDown builds it. ResolveColor turns it into the QColor that the swatch paints.
    swatchColor = colorRef;
    QPalette palette = Shape1->palette();
    palette.setColor(QPalette::Window, ResolveColor(colorRef));
    // A plain Box frame is drawn in the WindowText colour, so the outline stays black whatever the
    // fill.
    palette.setColor(QPalette::WindowText, Qt::black);
    Shape1->setPalette(palette);
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the swatch is handled here; every other watched object goes to QDialog unchanged.
    if (watched != Shape1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Shape1MouseDown();
        // Returning true consumes the press, so the frame itself never sees it.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Space, Return and Enter open the colour dialog as a click does. Other keys fall through,
        // so Tab still moves focus on.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Shape1MouseDown();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The frame is 3 pixels wide while focused and 1 otherwise. The event is not consumed, so
        // focus handling goes on as usual.
        Shape1->setLineWidth(Shape1->hasFocus() ? 3 : 1);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TSettingsForm::Shape1MouseDown() {
    // The colour dialog opens on the swatch's current colour; when it gives no colour, the swatch
    // stays as it was.
    const std::optional<QColor> chosen = dialogs().Colour(this, ResolveColor(swatchColor));
    if (chosen)
        SetSwatchColor(chosen->red() | chosen->green() << 8 | chosen->blue() << 16);
}

void TSettingsForm::Button1Click() {
    // Both numbers are checked before anything is taken over; the administrator's stay.
    const bool fixed = settings().CrossOverFixed;
    const std::optional<float> minDistance =
        fixed ? CrossOverMinDistance : ReadCrossOverSetting(this, MinDistEdit, false);
    // A refused number leaves the dialog open with nothing changed. The minimum distance is
    // checked first, so its error comes before the resolution's.
    if (!minDistance)
        return;
    const std::optional<float> resolution =
        fixed ? CrossOverResolution : ReadCrossOverSetting(this, ResEdit, true);
    if (!resolution)
        return;

    TSettings& current = settings();
    current.SetMicroscopeColor(swatchColor);
    current.DragFromMicroscope = CheckBox1->isChecked();
    current.SeparateSexes = CheckBox2->isChecked();
    current.Charts3D = CheckBox12->isChecked();
    current.ShowTipsAtStartup = CheckBox4->isChecked();
    current.PasswordEnabled = CheckBox5->isChecked();
    current.ProtectEditor = CheckBox6->isChecked();
    current.ProtectChromosomeMap = CheckBox7->isChecked();
    current.ProtectTable = CheckBox10->isChecked();
    current.ProtectChart = CheckBox11->isChecked();
    // The crossing-over values are assigned directly, not through the settings object.
    CrossOverMinDistance = *minDistance;
    CrossOverResolution = *resolution;
    // The signal goes out before saving, so listeners act on the new values whatever
    // SaveSettingsOrSay reports.
    emit SettingsTakenOver();
    SaveSettingsOrSay(this);
    // Hiding rather than destroying keeps this one dialog for later openings, and hideEvent resets
    // the tab.
    hide();
}

void TSettingsForm::Button2Click() {
    // Cancel only hides the dialog; the settings object and the crossing-over values keep what
    // they had.
    hide();
}

void TSettingsForm::Button3Click() {
    // TNewPass runs modally on top of this dialog.
    TNewPass dialog(this);
    // Saved at once, so the new password is kept even if these settings are cancelled.
    if (dialog.exec() == QDialog::Accepted)
        SaveSettingsOrSay(this);
}

void TSettingsForm::PageControl1Changing(int index) {
    // Every tab other than the teacher page hides the teacher controls, so leaving that tab drops
    // access until the password is given again.
    if (index != TeacherPageIndex) {
        TeacherControls->hide();
        return;
    }
    if (AskTeacherPassword(this))
        TeacherControls->show();
    else
        PageControl1->setCurrentIndex(GeneralPageIndex);
}

void TSettingsForm::hideEvent(QHideEvent* event) {
    // The next opening starts on "General" and asks again for the teacher page.
    PageControl1->setCurrentIndex(GeneralPageIndex);
    QDialog::hideEvent(event);
}
