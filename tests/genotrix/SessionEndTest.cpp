// Closing the main window ends the laboratory, whatever tool windows are open beside it, also
// after the main window got a new native window for its first microscope. Watched from outside:
// the session runs in a process of its own (session_child), under the window manager that
// under-window-manager starts, and this test sees whether that process ends.

#include <QProcess>
#include <QtTest>

class SessionEndTest : public QObject {
    Q_OBJECT
private slots:
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
};

void SessionEndTest::closingTheMainWindowEndsTheProgram_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("Settings") << "settings";
    QTest::newRow("Chi-square calculator") << "chisquare";
    QTest::newRow("Chromosome map") << "chromosomemap";
    QTest::newRow("Map three genes") << "mapgenes";
}

void SessionEndTest::closingTheMainWindowEndsTheProgram() {
    QFETCH(QString, tool);
    QProcess session;
    session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    session.start(SESSION_CHILD, {tool});
    QVERIFY(session.waitForStarted());
    QByteArray said;
    const bool ended = QTest::qWaitFor(
        [&] {
            said += session.readAllStandardOutput();
            return session.state() == QProcess::NotRunning;
        },
        60000);
    said += session.readAllStandardOutput();
    if (!ended) {
        session.kill();
        session.waitForFinished();
    }
    QVERIFY2(said.contains("main window closed"), said.constData());
    QVERIFY2(ended, "the process still runs after its main window closed: " + said);
    // It ended with the main window, before its tool window was put away.
    QVERIFY2(!said.contains("tool window hidden"), said.constData());
    QCOMPARE(session.exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.exitCode(), 0);
}

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
