#pragma once

// Checks that a window can be read and used on any desktop: its texts fit, its controls do not
// overlap, every text stands out from its background by the contrast low-vision users need, and
// the window fits a small laptop screen. Each check returns what it found wrong, one line per
// fault, so that a test reports every fault of a window at once. Header-only: every GUI test
// executable includes it as "support/LayoutChecks.h".

#include "ui/Contrast.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace layout_checks {

// The smallest screen the programs are used on: a 1366 x 768 laptop with 72 pixels of panels.
inline constexpr QSize AvailableScreen(1366, 768 - 72);
// Room for the title bar and the frame a window manager adds around a window.
inline constexpr QSize WindowFrame(8, 32);

// Fusion's own light palette.
inline QPalette LightPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// A dark palette as dark desktops give Fusion: light text on dark grey.
inline QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(36, 36, 36), text(240, 240, 240);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::BrightText, Qt::white);
        dark.setColor(group, QPalette::ToolTipBase, base);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::PlaceholderText, QColor(160, 160, 160));
        dark.setColor(group, QPalette::Link, QColor(90, 160, 255));
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::Light, QColor(75, 75, 75));
        dark.setColor(group, QPalette::Midlight, QColor(62, 62, 62));
        dark.setColor(group, QPalette::Mid, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Shadow, Qt::black);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        dark.setColor(QPalette::Disabled, role, window);
    dark.setColor(QPalette::Disabled, QPalette::Base, base);
    return dark;
}

// How a desktop looks: the palette and the font size (0 for the default font).
struct Desktop {
    const char* name;
    bool dark;
    int pointSize;
};

// Light and dark, each at the default font and at 12 and 14 points.
inline const Desktop Desktops[] = {
    {"light", false, 0}, {"light 12pt", false, 12}, {"light 14pt", false, 14},
    {"dark", true, 0},   {"dark 12pt", true, 12},   {"dark 14pt", true, 14},
};

// Makes the application look like `desktop` for the windows created from now on, and gives the
// earlier look back when it ends.
class DesktopLook {
public:
    explicit DesktopLook(const Desktop& desktop)
        : style_(QApplication::style()->name()), palette_(QApplication::palette()),
          font_(QApplication::font()) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(desktop.dark ? DarkPalette() : LightPalette());
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        if (desktop.pointSize > 0)
            font.setPointSize(desktop.pointSize);
        QApplication::setFont(font);
    }
    ~DesktopLook() {
        QApplication::setStyle(style_);
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }
    DesktopLook(const DesktopLook&) = delete;
    DesktopLook& operator=(const DesktopLook&) = delete;

private:
    QString style_;
    QPalette palette_;
    QFont font_;
};

// What a text-bearing widget is called in a fault: its class, name and text.
inline QString Describe(const QWidget* widget, const QString& text = {}) {
    QString description = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        description += QLatin1Char(' ') + widget->objectName();
    if (!text.isEmpty())
        description += QStringLiteral(" \"%1\"").arg(text.left(40));
    return description;
}

// Widgets whose children are the parts Qt composes them of: their parts are not checked apart.
inline bool IsComposite(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

// The visible widgets of `window` that the checks look at, parents before children.
inline QList<QWidget*> CheckedWidgets(QWidget* window) {
    QList<QWidget*> found;
    std::function<void(QWidget*)> visit = [&](QWidget* parent) {
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || !widget->isVisible() ||
                widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            found << widget;
            if (!IsComposite(widget))
                visit(widget);
        }
    };
    visit(window);
    return found;
}

// The text a widget shows, without the ampersand of its mnemonic; empty for one without text.
inline QString ShownText(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Two visible sibling controls that share pixels. `backdrops` are pictures other controls are
// meant to sit on.
inline QStringList Overlaps(QWidget* window, const QList<const QWidget*>& backdrops = {}) {
    QStringList faults;
    const QList<QWidget*> widgets = CheckedWidgets(window);
    for (qsizetype i = 0; i < widgets.size(); ++i)
        for (qsizetype j = i + 1; j < widgets.size(); ++j) {
            const QWidget* a = widgets[i];
            const QWidget* b = widgets[j];
            if (a->parentWidget() != b->parentWidget() || backdrops.contains(a) ||
                backdrops.contains(b))
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 overlaps %2")
                              .arg(Describe(a, ShownText(a)), Describe(b, ShownText(b)));
        }
    return faults;
}

// Texts cut off: a label or button smaller than its text needs, or a control reaching beyond
// its parent.
inline QStringList CutTexts(QWidget* window) {
    QStringList faults;
    for (QWidget* widget : CheckedWidgets(window)) {
        const QString text = ShownText(widget);
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            faults << QStringLiteral("%1 reaches beyond its parent").arg(Describe(widget, text));
        if (text.isEmpty())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const QRect room = label->contentsRect();
            const int margin = 2 * label->margin();
            const bool fits =
                label->wordWrap()
                    ? label->heightForWidth(label->width()) <= label->height()
                    : label->fontMetrics().size(Qt::TextShowMnemonic, label->text()).width() +
                                  margin <=
                              room.width() &&
                          label->fontMetrics().height() + margin <= room.height();
            if (!fits)
                faults << QStringLiteral("%1 is cut").arg(Describe(widget, text));
        } else if (qobject_cast<const QPushButton*>(widget)) {
            // The text and the style's margins; not the style's wider minimum for buttons.
            const QStyle* style = widget->style();
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
            const QSize caption = widget->fontMetrics().size(
                Qt::TextShowMnemonic, static_cast<const QPushButton*>(widget)->text());
            // As the common style sizes buttons: one margin and two frames around the text.
            const QSize needed = caption + QSize(margin + 2 * frame, margin + 2 * frame);
            if (widget->width() < needed.width() || widget->height() < needed.height())
                faults << QStringLiteral("%1 is cut: %2 x %3, needs %4 x %5")
                              .arg(Describe(widget, text))
                              .arg(widget->width())
                              .arg(widget->height())
                              .arg(needed.width())
                              .arg(needed.height());
        } else if (qobject_cast<const QAbstractButton*>(widget) ||
                   qobject_cast<const QGroupBox*>(widget)) {
            const QSize needed = widget->minimumSizeHint();
            if (widget->width() < needed.width() || widget->height() < needed.height())
                faults << QStringLiteral("%1 is cut").arg(Describe(widget, text));
        }
    }
    return faults;
}

// The colour a widget's text is drawn on: its own background where it fills it, otherwise that
// of the nearest ancestor that does (a window always does).
inline QColor BackgroundBehind(const QWidget* widget) {
    if (qobject_cast<const QPushButton*>(widget))
        return widget->palette().color(QPalette::Button);
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->autoFillBackground() || at->isWindow())
            return at->palette().color(at->backgroundRole());
    return widget->palette().color(QPalette::Window);
}

// Texts that stand out from their background by less than 4.5:1. `backgroundOf` gives the
// background of a text drawn on a picture; elsewhere the palette's roles tell.
inline QStringList
LowContrasts(QWidget* window,
             const std::function<std::optional<QColor>(const QWidget*)>& backgroundOf = {}) {
    QStringList faults;
    for (QWidget* widget : CheckedWidgets(window)) {
        const QString text = ShownText(widget);
        if (text.isEmpty() || !widget->isEnabled())
            continue;
        const QColor foreground = qobject_cast<const QPushButton*>(widget)
                                      ? widget->palette().color(QPalette::ButtonText)
                                      : widget->palette().color(widget->foregroundRole());
        std::optional<QColor> background = backgroundOf ? backgroundOf(widget) : std::nullopt;
        if (!background)
            background = BackgroundBehind(widget);
        const double contrast = ContrastRatio(foreground, *background);
        if (contrast < ReadableTextContrast)
            faults << QStringLiteral("%1: %2 on %3, contrast %4")
                          .arg(Describe(widget, text), foreground.name(), background->name())
                          .arg(contrast, 0, 'f', 2);
    }
    return faults;
}

// A window, with its frame, larger than the small laptop's free screen.
inline QStringList TooLarge(const QWidget* window) {
    const QSize framed = window->frameGeometry().size().expandedTo(window->size() + WindowFrame);
    if (framed.width() <= AvailableScreen.width() && framed.height() <= AvailableScreen.height())
        return {};
    return {QStringLiteral("%1 is %2 x %3 with its frame, more than %4 x %5")
                .arg(Describe(window))
                .arg(framed.width())
                .arg(framed.height())
                .arg(AvailableScreen.width())
                .arg(AvailableScreen.height())};
}

// Where GENOTRIX_LAYOUT_SHOTS names a folder, saves the window with its frame there as
// NAME.png, for looking at it; run the tests on a display with a window manager for the frames.
inline void SaveShot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("GENOTRIX_LAYOUT_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    const QRect frame = window->frameGeometry();
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    window->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

// Every check at once, for a shown window.
inline QStringList
AllFaults(QWidget* window, const QList<const QWidget*>& backdrops = {},
          const std::function<std::optional<QColor>(const QWidget*)>& backgroundOf = {}) {
    return Overlaps(window, backdrops) + CutTexts(window) + LowContrasts(window, backgroundOf) +
           TooLarge(window);
}

} // namespace layout_checks
