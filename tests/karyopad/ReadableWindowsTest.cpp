// The editor's windows on light and dark desktops and with larger fonts: texts fit and can be
// read, controls do not overlap and the windows fit a small laptop's screen.

#include "About.h"
#include "EditorFixture.h"
#include "support/LayoutChecks.h"

#include <QLabel>
#include <QTest>
#include <algorithm>

using namespace layout_checks;

namespace {

// The picture's colour under a text drawn on it: the median brightness of the pixels under the
// text, so that a thin band crossing a pale bar does not count as the bar.
std::optional<QColor> PictureUnder(const QLabel* picture, const QWidget* widget) {
    if (widget->parentWidget() != picture->parentWidget() ||
        !picture->geometry().intersects(widget->geometry()) || widget == picture)
        return std::nullopt;
    const QImage image = picture->pixmap().toImage();
    QList<QColor> colours;
    const QRect under = widget->geometry().translated(-picture->pos()) & image.rect();
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            colours << image.pixelColor(x, y);
    if (colours.isEmpty())
        return std::nullopt;
    std::sort(colours.begin(), colours.end(), [](const QColor& a, const QColor& b) {
        return RelativeLuminance(a) < RelativeLuminance(b);
    });
    return colours[colours.size() / 2];
}

} // namespace

class ReadableWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void windows_data() {
        QTest::addColumn<int>("desktop");
        for (int index = 0; index < int(std::size(Desktops)); ++index)
            QTest::newRow(Desktops[index].name) << index;
    }

    void editorWindow_data() { windows_data(); }
    void editorWindow() {
        QFETCH(int, desktop);
        const DesktopLook look(Desktops[desktop]);
        ScriptedDialogs dialogs;
        const std::unique_ptr<TForm1> form = OpenEditor(dialogs);
        const QStringList faults =
            AllFaults(form.get(), {form->Image1}, [&](const QWidget* widget) {
                // The radio buttons fill their own white background.
                return widget->autoFillBackground() ? std::nullopt
                                                    : PictureUnder(form->Image1, widget);
            });
        SaveShot(form.get(), QStringLiteral("editor ") + QTest::currentDataTag());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        SetDialogs(nullptr);
    }

    void aboutBox_data() { windows_data(); }
    void aboutBox() {
        QFETCH(int, desktop);
        const DesktopLook look(Desktops[desktop]);
        TAboutBox box(nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QStringList faults = AllFaults(&box);
        SaveShot(&box, QStringLiteral("editor about ") + QTest::currentDataTag());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(ReadableWindowsTest)
#include "ReadableWindowsTest.moc"
