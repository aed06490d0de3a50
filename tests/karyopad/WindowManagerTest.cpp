// Full screen under a real window manager, which decides for itself whether a window may be
// maximised and where a new native window goes. Run by under-window-manager, which starts one.

#include "EditorFixture.h"
#include "phenotype/MicroscopeView.h"

#include <QAction>
#include <QScreen>
#include <QTest>

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void fullScreenFillsTheScreenAndComesBackWhereItWas() {
        ScriptedDialogs dialogs;
        const auto form = OpenEditor(dialogs);
        // Left where the window manager put it, as a user starting the editor would.
        QTest::qWait(300);
        const QRect normal = form->geometry();
        const QRect screen = form->screen()->availableGeometry();

        form->Togglefullscreen1->trigger();
        // The frame and title bar take their share; the rest of the screen is the window's.
        QTRY_VERIFY(form->width() >= screen.width() - 10);
        QTRY_VERIFY(form->height() >= screen.height() - 60);
        QTRY_VERIFY(form->Panel->width() >= screen.width() - 10);

        form->Togglefullscreen1->trigger();
        QTRY_COMPARE(form->size(), normal.size());
        QTRY_COMPARE(form->geometry().topLeft(), normal.topLeft());
        SetDialogs(nullptr);
    }
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
