/*
 * Tests the help commands, the website command, the about box link, the welcome dialog and the
 * help pages themselves. Before each test, init installs an opener that records URLs in a list
 * instead of launching anything, and cleanup removes it after the test. The command test is
 * data-driven: each row pairs a command function with the page it should open under a given
 * program folder. The page test reads the pages from the program folder and follows every local
 * link and anchor they contain.
 */
#include "tools/Welcome.h"
#include "tools/about.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using HelpCommand = void (*)(const QString& programFolder);
// Registering the function pointer type lets a QTest data column carry the commands as row values.
Q_DECLARE_METATYPE(HelpCommand)

class HelpTest : public QObject {
    Q_OBJECT

private:
    // URLs the recording opener received during the current test, in the order they were opened.
    QList<QUrl> opened;

    // Returns an empty string when the file cannot be opened, so a missing page and an empty page
    // both fail the callers' non-empty checks.
    static QString ReadAll(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

private slots:
    void init() {
        opened.clear();
        // The lambda appends to this test's list, so every command under test reports its URL
        // here.
        SetDesktopOpener([this](const QUrl& url) { opened.append(url); });
    }
    void cleanup() { SetDesktopOpener({}); }

    void HelpCommandsOpenTheirPages_data() {
        QTest::addColumn<HelpCommand>("command");
        QTest::addColumn<QString>("page");
        QTest::newRow("Help contents")
            << HelpCommand(&HelpContentsExecute) << "Docs/GenotrixHelp.html";
        QTest::newRow("Tutorial 1") << HelpCommand(&HelpTutorialExecute) << "Docs/Tutorial1.html";
        QTest::newRow("Tutorial 2") << HelpCommand(&HelpTutorial2Execute) << "Docs/Tutorial2.html";
        QTest::newRow("Tutorial 3") << HelpCommand(&HelpTutorial3Execute) << "Docs/Tutorial3.html";
    }

    void HelpCommandsOpenTheirPages() {
        QFETCH(HelpCommand, command);
        QFETCH(QString, page);
        // The folder name holds a space, so the comparison also checks how the folder, a slash and
        // the page are joined into a local file URL, e.g. "/some/program
        // folder/Docs/Tutorial1.html".
        const QString folder = "/some/program folder";
        command(folder);
        // Exactly one URL must be opened: a second call or a different path both fail the list
        // comparison.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder + "/" + page)});
    }

    void WebsiteCommandOpensTheShortcutsAddress() {
        QTemporaryDir folder;
        QFile shortcut(QDir(folder.path()).filePath("Genotrix Website.url"));
        QVERIFY(shortcut.open(QIODevice::WriteOnly));
        // A shortcut file in INI form with CRLF line ends; the test expects the command to open
        // the address given after URL=.
        shortcut.write("[InternetShortcut]\r\nURL=https://school.example.net/genetics/\r\n");
        shortcut.close();

        HelpWebpageExecute(folder.path());

        QCOMPARE(opened, QList<QUrl>{QUrl("https://school.example.net/genetics/")});
    }

    void WebsiteCommandWithoutShortcutOpensNothing() {
        QTemporaryDir folder;
        // The temporary folder holds no shortcut, so nothing may be opened.
        HelpWebpageExecute(folder.path());
        QVERIFY(opened.isEmpty());
    }

    // The program folder's shortcut and the about box both give the one configured address.
    void ProgramFolderShortcutHoldsTheWebsite() {
        // The compiled-in address must equal the build's configured one before the shortcut in the
        // program folder is checked against it.
        QCOMPARE(QString(GenotrixWebsite), QString(GENOTRIX_WEBSITE));
        HelpWebpageExecute(GENOTRIX_PROGRAM_DIR);
        QCOMPARE(opened, QList<QUrl>{QUrl(GenotrixWebsite)});
    }

    void AboutBoxLinkOpensTheWebsite() {
        TAboutBox about;
        QCOMPARE(about.windowTitle(), QString(" About Genotrix"));
        QCOMPARE(about.URL->text(), QString(GenotrixWebsite));
        QCOMPARE(about.URL->toolTip(), QString("Genotrix website"));
        about.show();
        // The synthetic click is sent only after the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&about));

        QTest::mouseClick(about.URL, Qt::LeftButton);

        QCOMPARE(opened, QList<QUrl>{QUrl(GenotrixWebsite)});
    }

    void WelcomeOkCloses() {
        TWelcomeForm welcome;
        QCOMPARE(welcome.windowTitle(), QString("Welcome"));
        QCOMPARE(welcome.size(), QSize(429, 316));
        welcome.show();
        welcome.Button1->click();
        QVERIFY(!welcome.isVisible());
        QCOMPARE(welcome.result(), int(QDialog::Accepted));
    }

    // Every page the commands open is in the program folder, and every link in the pages leads
    // to a page and a place that exist.
    void PagesAndTheirLinksExist() {
        const QDir program(GENOTRIX_PROGRAM_DIR);
        // Group 1 is the file part up to any '#', and group 2 is the optional anchor. For example,
        // href="Tutorial2.html#start" gives "Tutorial2.html" and "start", while href="#top" gives
        // an empty file and "top".
        const QRegularExpression link("href=\"([^\"#]*)(?:#([^\"]*))?\"");
        for (const char* page : {HelpContentsFile, Tutorial1File, Tutorial2File, Tutorial3File}) {
            const QString text = ReadAll(program.filePath(page));
            QVERIFY2(!text.isEmpty(), page);
            for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
                const QString file = match.captured(1);
                if (file.startsWith("http"))
                    continue;
                // An empty file part is a link within the same page. Any other link is resolved
                // against the folder of the page that holds it.
                const QString target =
                    file.isEmpty()
                        ? text
                        : ReadAll(QFileInfo(program.filePath(page)).dir().filePath(file));
                QVERIFY2(!target.isEmpty(), qPrintable(QString(page) + " links to " + file));
                const QString anchor = match.captured(2);
                // An anchor counts as present only if the target holds the literal text
                // id="anchor" in double quotes.
                if (!anchor.isEmpty())
                    QVERIFY2(target.contains("id=\"" + anchor + "\""),
                             qPrintable(QString(page) + " links to " + file + "#" + anchor));
            }
        }
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
