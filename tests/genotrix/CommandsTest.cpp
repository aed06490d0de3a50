// The main window's commands reach their windows: the long-lived windows made at start-up, the
// tools, the password-guarded chromosome map, the help pages through the desktop, the tip of the
// day, welcome and about windows, and the report of the active experiment in the preview, the
// print dialog and a PDF file.

#include "Application.h"
#include "BarChart.h"
#include "LabTestSupport.h"
#include "tools/Chisquare.h"
#include "tools/ChrMapForm.h"
#include "tools/MapGenes.h"
#include "tools/Preview.h"
#include "tools/SettingsForm.h"
#include "tools/StartupTips.h"
#include "tools/TestGeneration.h"
#include "tools/about.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>

using namespace labtest;

namespace {

// Every address the desktop is asked to open, for the life of the object.
class OpenedUrls {
public:
    // The lambda captures this, so the object must stay alive and in place while any command that
    // opens an address runs; each request is appended to urls in the order it was made.
    OpenedUrls() {
        SetDesktopOpener([this](const QUrl& url) { urls << url; });
    }
    // Replaces the opener with an empty function, so the captured this is no longer held once the
    // object is destroyed.
    ~OpenedUrls() { SetDesktopOpener({}); }
    QList<QUrl> urls;
};

// Filters the given windows to those visible now, keeping their order; used below to check that
// both preview windows stay open at once.
QList<QWidget*> VisibleWindows(const QList<QWidget*>& windows) {
    QList<QWidget*> visible;
    for (QWidget* window : windows)
        if (window->isVisible())
            visible << window;
    return visible;
}

// Reads one column of the test-generation table from top to bottom; every row must hold an item in
// that column, as each is read without a check.
QStringList Column(const TTestGenerationForm& form, int column) {
    QStringList texts;
    for (int row = 0; row < form.Classes->rowCount(); ++row)
        texts << form.Classes->item(row, column)->text();
    return texts;
}

// Makes Data/Tips under the sandbox and writes one tip followed by the separator, so the tip
// window has text to show; both tip tests call it before triggering the command.
void WriteTips(const Sandbox& sandbox) {
    QDir(sandbox.Path("")).mkpath("Data/Tips");
    Sandbox::Overwrite(sandbox.Path("Data/Tips/startuptips.txt"), "A tip.\n[NEXTTIP]\n");
}

} // namespace

// Each slot builds its own Lab, so no window or setting carries from one test to the next; a slot
// ending in _data supplies the rows for the slot of the same name, which QtTest runs once per row.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void theLongLivedWindowsAreMadeAfterTheMainWindowInOrder();
    void theToolsOpenTheirWindowsWithoutWaiting();
    void theChromosomeMapIsBehindThePassword_data();
    void theChromosomeMapIsBehindThePassword();
    void theGeneMappingIsBehindTheChromosomeMapPassword_data();
    void theGeneMappingIsBehindTheChromosomeMapPassword();
    void testGenerationTakesTheSelectedGenerationsClasses();
    void theHelpCommandsAskTheDesktopForTheirPages();
    void theHelpWindowsOpenAndWait();
    void untickingShowTipsSavesAndReachesTheSettingsWindow();
    void theReportDescribesTheActiveExperiment();
    void previewPrintAndExportReachTheReport();
    void printedChartsAreVectorsWithReadableLabels_data();
    void printedChartsAreVectorsWithReadableLabels();
};

// Checks that the four long-lived windows sit among the main window's children in the listed order
// and start hidden as top-level windows.
void CommandsTest::theLongLivedWindowsAreMadeAfterTheMainWindowInOrder() {
    Lab lab;
    const QObjectList children = lab.main.children();
    const QList<QWidget*> windows = {lab.main.AboutBox, lab.main.SettingsForm, lab.main.WelcomeForm,
                                     lab.main.ChrMap};
    qsizetype previous = -1;
    for (QWidget* window : windows) {
        // indexOf gives -1 for a window that is not a child; since previous starts at -1 and -1 >
        // -1 is false, a missing window fails just as one out of order does.
        const qsizetype place = children.indexOf(window);
        QVERIFY2(place > previous, window->metaObject()->className());
        QVERIFY(window->isWindow() && !window->isVisible());
        previous = place;
    }
}

void CommandsTest::theToolsOpenTheirWindowsWithoutWaiting() {
    Lab lab;
    // Triggered twice on purpose: each trigger must make its own calculator, so two are found, not
    // one reused.
    lab.main.ToolsChiSquare->trigger();
    lab.main.ToolsChiSquare->trigger();
    const QList<TChiSquareForm*> calculators = lab.main.findChildren<TChiSquareForm*>();
    QCOMPARE(calculators.size(), 2);
    for (TChiSquareForm* calculator : calculators)
        QVERIFY(calculator->isVisible() && calculator->isWindow());

    lab.main.ToolsSettings->trigger();
    QVERIFY(lab.main.SettingsForm->isVisible());
    // The settings window is not modal and no modal widget is active, so the trigger returned
    // without waiting for the window to close.
    QVERIFY(!lab.main.SettingsForm->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    // Shown again, it is the same window.
    lab.main.SettingsForm->Button2->click();
    lab.main.ToolsSettings->trigger();
    QCOMPARE(lab.main.findChildren<TSettingsForm*>().size(), 1);
    // None of these tools asked for a password.
    QVERIFY(lab.sandbox.fake.passwordNotes.empty());
}

void CommandsTest::theChromosomeMapIsBehindThePassword_data() {
    QTest::addColumn<bool>("passwordEnabled");
    QTest::addColumn<bool>("protectMap");
    QTest::addColumn<QString>("answer"); // null: cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("shown");
    // Each row: with the password off or the map unprotected nothing is asked and the map shows;
    // otherwise one question is asked and only the right answer shows it, so "wrong password"
    // expects asked true and shown false.
    QTest::newRow("password off") << false << true << QString() << false << true;
    QTest::newRow("map unprotected") << true << false << QString() << false << true;
    QTest::newRow("right password") << true << true << QString("846") << true << true;
    QTest::newRow("wrong password") << true << true << QString("468") << true << false;
    QTest::newRow("cancelled") << true << true << QString() << true << false;
}

void CommandsTest::theChromosomeMapIsBehindThePassword() {
    QFETCH(bool, passwordEnabled);
    QFETCH(bool, protectMap);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, shown);
    Lab lab;
    // Both settings are set before the trigger, which is where the password check happens.
    settings().PasswordEnabled = passwordEnabled;
    settings().ProtectChromosomeMap = protectMap;
    // The fake's single queued answer; a null QString plays a cancelled password dialog, as the
    // data column's note says.
    lab.sandbox.fake.passwords = {answer};
    lab.main.ToolsChrMap->trigger();
    // Exactly one password request is recorded when the row expects a question, none otherwise.
    QCOMPARE(lab.sandbox.fake.passwordNotes.size(), std::size_t(asked ? 1 : 0));
    QCOMPARE(lab.main.ChrMap->isVisible(), shown);
    QVERIFY(!QApplication::activeModalWidget());
    // Shown or not, the one chromosome map made at start-up is the only one; the command never
    // makes a second.
    QCOMPARE(lab.main.findChildren<TChrMap*>().size(), 1);
}

// Mapping reveals distances, so it asks exactly when the chromosome map does.
void CommandsTest::theGeneMappingIsBehindTheChromosomeMapPassword_data() {
    // Reuses the same rows, so both commands are held to identical expectations.
    theChromosomeMapIsBehindThePassword_data();
}

void CommandsTest::theGeneMappingIsBehindTheChromosomeMapPassword() {
    QFETCH(bool, passwordEnabled);
    QFETCH(bool, protectMap);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, shown);
    Lab lab;
    // Mapping needs an open experiment; its parental generation P1 is then the one offered in the
    // Generation box.
    TExperimentForm* experiment = lab.Open();
    QVERIFY(experiment);
    settings().PasswordEnabled = passwordEnabled;
    settings().ProtectChromosomeMap = protectMap;
    lab.sandbox.fake.passwords = {answer};
    lab.main.ToolsMapGenes->trigger();
    QCOMPARE(lab.sandbox.fake.passwordNotes.size(), std::size_t(asked ? 1 : 0));
    const QList<TMapGenesForm*> windows = lab.main.findChildren<TMapGenesForm*>();
    // Unlike the chromosome map, the mapping window is made only when allowed, so a refusal leaves
    // none at all.
    QCOMPARE(windows.size(), shown ? 1 : 0);
    if (shown) {
        QVERIFY(windows.front()->isVisible());
        QCOMPARE(windows.front()->Generation->currentText(), QString("P1"));
    }
    QVERIFY(!QApplication::activeModalWidget());
}

// A table generation hands over its tally; an icon generation the flies it still shows.
void CommandsTest::testGenerationTakesTheSelectedGenerationsClasses() {
    Lab lab;
    // Separate sexes makes the phenotype names carry the sex, such as "Wild (M)" further down.
    settings().SeparateSexes = true;
    TExperimentForm* experiment = lab.Open();
    QVERIFY(experiment);
    QVERIFY(lab.main.TestGen->isEnabled());
    // Queues the answers for the next new-generation question: 300 flies, shown as a table, named
    // F1.
    AnswerNewGeneration(300, Table, "F1");
    lab.main.NewGen->trigger();
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    TGeneration& f1 = *experiment->Generations[1];
    // Selecting F1 makes it the generation the TestGen command hands to its window.
    experiment->GenerationClick(&f1);

    lab.main.TestGen->trigger();
    QList<TTestGenerationForm*> forms = lab.main.findChildren<TTestGenerationForm*>();
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.front()->windowTitle(), QString("Test generation F1"));
    QStringList tally;
    // Builds the expected "name count" strings from F1's table, skipping Total because the test
    // window lists only classes; both lists are sorted before comparing, so row order does not
    // matter.
    for (const auto& [heading, count] : f1.TableColumns())
        if (heading != "Total")
            tally << heading + " " + QString::number(count);
    QStringList listed;
    const QStringList names = Column(*forms.front(), TTestGenerationForm::PhenotypeColumn);
    const QStringList counts = Column(*forms.front(), TTestGenerationForm::ObservedColumn);
    for (int i = 0; i < names.size(); ++i)
        listed << names[i] + " " + counts[i];
    tally.sort();
    listed.sort();
    QCOMPARE(listed, tally);
    forms.front()->close();
    // Flushes deferred deletions, so a form removed on closing is gone before the next
    // findChildren count.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // P1 holds a wild-type male and a white-eyed female; a fly sorted into a jar still counts
    // in its generation, as the exports count it.
    TGeneration& parental = *experiment->Generations[0];
    // Hiding the first fly stands for sorting it into a jar; the expected counts stay 1 and 1,
    // showing it still counts.
    parental.Flies[0]->Hide();
    experiment->GenerationClick(&parental);
    lab.main.TestGen->trigger();
    forms = lab.main.findChildren<TTestGenerationForm*>();
    QCOMPARE(forms.size(), 1);
    QCOMPARE(Column(*forms.front(), TTestGenerationForm::PhenotypeColumn),
             (QStringList{"Wild (M)", "w (F)"}));
    QCOMPARE(Column(*forms.front(), TTestGenerationForm::ObservedColumn),
             (QStringList{"1", "1"}));
    forms.front()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Removing the selected generation leaves none selected: nothing to test.
    experiment->GenerationClick(&f1);
    // Answers Yes to the question asked before removing a generation.
    lab.sandbox.fake.answers = {QMessageBox::Yes};
    lab.main.RemoveGen->trigger();
    QCOMPARE(experiment->Generations.size(), std::size_t(1));
    // With no generation selected the command is disabled, and triggering it anyway must still
    // make no window; selecting P1 enables it again.
    QVERIFY(!lab.main.TestGen->isEnabled());
    lab.main.TestGen->trigger();
    QVERIFY(lab.main.findChildren<TTestGenerationForm*>().isEmpty());
    experiment->GenerationClick(&parental);
    QVERIFY(lab.main.TestGen->isEnabled());
}

void CommandsTest::theHelpCommandsAskTheDesktopForTheirPages() {
    Lab lab;
    OpenedUrls opened;
    // The web-page command takes its address from the URL= line of this shortcut file in the
    // sandbox.
    Sandbox::Overwrite(lab.sandbox.Path("Genotrix Website.url"),
                       "[InternetShortcut]\r\nURL=https://school.example.net/genotrix/\r\n");
    // The F1 key reaches the main window's shortcut only once that window is active, hence the
    // wait.
    lab.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&lab.main));
    QTest::keyClick(&lab.main, Qt::Key_F1);
    lab.main.HelpTutorial->trigger();
    lab.main.HelpTutorial2->trigger();
    lab.main.HelpTutorial3->trigger();
    lab.main.HelpWebpage->trigger();
    // Five opens, one per command in the order given: the general help page from F1, the three
    // tutorials, then the shortcut's address.
    QCOMPARE(opened.urls,
             (QList<QUrl>{QUrl::fromLocalFile(lab.sandbox.Path("Docs/GenotrixHelp.html")),
                          QUrl::fromLocalFile(lab.sandbox.Path("Docs/Tutorial1.html")),
                          QUrl::fromLocalFile(lab.sandbox.Path("Docs/Tutorial2.html")),
                          QUrl::fromLocalFile(lab.sandbox.Path("Docs/Tutorial3.html")),
                          QUrl("https://school.example.net/genotrix/")}));
}

void CommandsTest::theHelpWindowsOpenAndWait() {
    Lab lab;
    WriteTips(lab.sandbox);
    QStringList shown;
    // Records each modal dialog's title and rejects it, so the command that opened it can return.
    const auto record = [&shown](QDialog* dialog) {
        shown << dialog->windowTitle();
        dialog->reject();
    };
    // The handler is set before each trigger, as the command does not return until its dialog is
    // closed.
    WhenModal<TTipForm>(record);
    lab.main.TipOfTheDay->trigger();
    WhenModal<TWelcomeForm>(record);
    lab.main.ShowWelcome->trigger();
    WhenModal<TAboutBox>(record);
    lab.main.HelpAbout1->trigger();
    // The about window's title starts with a space and is compared as it stands.
    QCOMPARE(shown, (QStringList{"Tip of the day", "Welcome", " About Genotrix"}));
    // The welcome and about windows live on, hidden.
    QCOMPARE(lab.main.findChildren<TWelcomeForm*>().size(), 1);
    QCOMPARE(lab.main.findChildren<TAboutBox*>().size(), 1);
    // The tip window, unlike the other two, is not kept after it closes.
    QVERIFY(lab.main.findChildren<TTipForm*>().isEmpty());
}

void CommandsTest::untickingShowTipsSavesAndReachesTheSettingsWindow() {
    Lab lab;
    WriteTips(lab.sandbox);
    // The settings window's box starts ticked, matching tips shown at start-up.
    QVERIFY(lab.main.SettingsForm->CheckBox4->isChecked());
    WhenModal<TTipForm>([](TTipForm* tip) {
        // Unticks the tip window's own box, then closes it with Button3.
        tip->ShowTips->click();
        tip->Button3->click();
    });
    lab.main.TipOfTheDay->trigger();
    QVERIFY(!settings().ShowTipsAtStartup);
    QVERIFY(!lab.main.SettingsForm->CheckBox4->isChecked());
    QFile file(lab.sandbox.Path("settings"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The settings file on disk must equal this line byte for byte after the change.
    QCOMPARE(file.readAll(), QByteArray("-2147483618 1 0 0 0 0 1 1 0 0 0 0.04 10\n"));
}

void CommandsTest::theReportDescribesTheActiveExperiment() {
    Lab lab;
    // With no experiment open there is no report.
    QVERIFY(!lab.main.ActiveReport());
    TExperimentForm* experiment = lab.Open("Eye colour", {"Red", "White eyed flies"});
    QVERIFY(experiment);
    AnswerNewGeneration(40, Table, "F1 table");
    experiment->BreedNewGeneration();
    // Again from the same parents.
    for (const std::unique_ptr<DrosophilaIcon>& parent : experiment->Generations[0]->Flies) {
        experiment->CurrentFly = parent.get();
        experiment->Makeparent1Click();
    }
    AnswerNewGeneration(40, Chart, "F1 chart");
    experiment->BreedNewGeneration();
    QCOMPARE(experiment->Generations.size(), std::size_t(3));
    // Sets the second jar's count directly, to see that exact number reach the report.
    experiment->Jars[1].Count = 3;

    const std::optional<ReportData> report = lab.main.ActiveReport();
    QVERIFY(report);
    QCOMPARE(report->name, QString("Eye colour"));
    QCOMPARE(report->generations.size(), std::size_t(3));
    const ReportGeneration& parental = report->generations[0];
    QCOMPARE(parental.name, QString("P1"));
    // The parental generation has no parents, so both labels read "None".
    QCOMPARE(parental.motherLabel, QString("None"));
    QCOMPARE(parental.fatherLabel, QString("None"));
    QCOMPARE(parental.individuals, 2);
    QCOMPARE(parental.kind, ReportKind::Icons);

    const ReportGeneration& table = report->generations[1];
    QCOMPARE(table.name, QString("F1 table"));
    // Parent labels name the generation with a number in brackets, as given here for mother and
    // father.
    QCOMPARE(table.motherLabel, QString("P1 (2)"));
    QCOMPARE(table.fatherLabel, QString("P1 (1)"));
    QCOMPARE(table.individuals, 40);
    QCOMPARE(table.kind, ReportKind::Table);
    QCOMPARE(table.tableColumns, experiment->Generations[1]->TableColumns());
    // The Total column comes first and equals the 40 flies bred.
    QCOMPARE(table.tableColumns.front(), (std::pair<QString, int>{"Total", 40}));

    const ReportGeneration& chart = report->generations[2];
    QCOMPARE(chart.kind, ReportKind::Chart);
    QCOMPARE(chart.individuals, 40);
    QCOMPARE(chart.chartSize, ReportChartSize(experiment->Generations[2]->BarChart->size()));
    QVERIFY(chart.drawChart);
    // Draws the chart into a white picture of the report's size; the scan below stops at the first
    // strongly red pixel.
    QImage picture(chart.chartSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    chart.drawChart(painter, picture.rect());
    painter.end();
    // The chart's red bars reach the picture.
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red = pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
        }
    QVERIFY(red);

    QCOMPARE(report->jars.size(), std::size_t(2));
    QCOMPARE(report->jars[0].name, QString("Red"));
    QCOMPARE(report->jars[0].count, 0);
    // The report shortens the long jar name "White eyed flies" to "White eyed...".
    QCOMPARE(report->jars[1].name, QString("White eyed..."));
    QCOMPARE(report->jars[1].count, 3);

    // Always the experiment active at that moment.
    TExperimentForm* second = lab.Open("Second");
    QCOMPARE(lab.main.ActiveReport()->name, QString("Second"));
    // Making the first sub-window active switches the report back to its experiment.
    lab.main.MdiArea->setActiveSubWindow(lab.main.MdiArea->subWindowList().front());
    QCOMPARE(lab.main.ActiveReport()->name, QString("Eye colour"));
    QVERIFY(second);
}

void CommandsTest::previewPrintAndExportReachTheReport() {
    Lab lab;
    // Without an experiment nothing is printed or exported.
    lab.main.FilePrint->trigger();
    lab.main.FileExportPdf->trigger();
    QCOMPARE(lab.sandbox.fake.printDialogs, 0);

    QVERIFY(lab.Open("Eye colour"));
    lab.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&lab.main));
    // Ctrl+P reaches the print command only while the main window is active.
    QTest::keyClick(&lab.main, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(lab.sandbox.fake.printDialogs, 1);

    // The fake save dialog returns a name without an extension; the export adds ".pdf", as the
    // file opened next shows.
    lab.sandbox.fake.saveFiles = {lab.sandbox.Path("eye colour report")};
    lab.main.FileExportPdf->trigger();
    QFile pdf(lab.sandbox.Path("eye colour report.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with the bytes "%PDF-".
    QVERIFY(pdf.read(5) == "%PDF-");

    // Triggered twice: each preview is its own non-modal window, and both are visible together.
    lab.main.FilePreview->trigger();
    lab.main.FilePreview->trigger();
    const QList<TPreviewForm*> previews = lab.main.findChildren<TPreviewForm*>();
    QCOMPARE(previews.size(), 2);
    QCOMPARE(VisibleWindows({previews[0], previews[1]}).size(), 2);
    QVERIFY(!QApplication::activeModalWidget());
}

void CommandsTest::printedChartsAreVectorsWithReadableLabels_data() {
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<int>("windowWidth");
    // The 1500-wide row makes the chart wider than a page, so the report must scale it down to
    // fit.
    QTest::newRow("flat") << false << 900;
    QTest::newRow("3D") << true << 900;
    QTest::newRow("wider than the page") << false << 1500;
}

// The exported report's chart, read back from the PDF (pdftotext from Debian's poppler-utils):
// its title, axis labels and bar labels are text on the page, not pixels, and every one is at
// least 8 points high.
void CommandsTest::printedChartsAreVectorsWithReadableLabels() {
    QFETCH(bool, threeD);
    QFETCH(int, windowWidth);
    Lab lab;
    settings().Charts3D = threeD;
    TExperimentForm* experiment = lab.Open("Eye colour", {"Red", "White eyed flies"});
    QVERIFY(experiment);
    // Resizes the experiment's sub-window before breeding, so the new chart takes that width.
    experiment->parentWidget()->resize(windowWidth, 700);
    AnswerNewGeneration(40, Chart, "F1 chart");
    experiment->BreedNewGeneration();
    QCOMPARE(experiment->Generations.size(), std::size_t(2));
    QCOMPARE(experiment->Generations[1]->BarChart->IsThreeD(), threeD);

    lab.sandbox.fake.saveFiles = {lab.sandbox.Path("chart.pdf")};
    lab.main.FileExportPdf->trigger();
    QProcess text;
    // With -bbox and "-" as output, pdftotext writes each word with its box in points to standard
    // output.
    text.start(QStandardPaths::findExecutable("pdftotext"),
               {"-bbox", lab.sandbox.Path("chart.pdf"), "-"});
    QVERIFY(text.waitForFinished());
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>, in points.
    struct Word {
        QRectF box;
        QString text;
    };
    QList<Word> words;
    const QRegularExpression pattern(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto found = pattern.globalMatch(QString::fromUtf8(text.readAllStandardOutput()));
         found.hasNext();) {
        const QRegularExpressionMatch word = found.next();
        words.append({QRectF(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                             QPointF(word.captured(3).toDouble(), word.captured(4).toDouble())),
                      word.captured(5)});
    }
    // The chart lies between its generation's "Individuals: 40" and the jars' heading.
    qreal top = 0, bottom = 0;
    // top becomes the bottom of "40" after "Individuals:", bottom the top of "COUNTING"; if "40"
    // ends at 200 and "COUNTING" starts at 450, only words lying wholly within 200 to 450 count as
    // the chart's, and a missing word fails the check below.
    for (int i = 1; i < words.size(); ++i) {
        if (words[i - 1].text == "Individuals:" && words[i].text == "40")
            top = words[i].box.bottom();
        if (words[i].text == "COUNTING")
            bottom = words[i].box.top();
    }
    QVERIFY(top > 0 && bottom > top);
    QList<Word> chart;
    for (const Word& word : words)
        if (word.box.top() >= top && word.box.bottom() <= bottom)
            chart.append(word);
    // A word's text height lies across its line: the box's width for the value axis's title,
    // which runs upwards, as do the single characters on the same line.
    const auto upright = [&chart](const Word& word) {
        // A word is upright when a longer chart word, taller than wide, shares its left and right
        // edges within half a point; a single character only ever matches, never serves as the
        // reference.
        for (const Word& other : chart)
            if (other.text.size() > 1 && other.box.height() > other.box.width() &&
                qAbs(other.box.left() - word.box.left()) < 0.5 &&
                qAbs(other.box.right() - word.box.right()) < 0.5)
                return true;
        return false;
    };
    QStringList chartWords;
    qreal pageRight = 0;
    for (const Word& word : chart) {
        // For upright words the text height runs across the page, so the box's width is measured
        // instead.
        const qreal height = upright(word) ? word.box.width() : word.box.height();
        QVERIFY2(height >= TBarChart::MinimumPagePoints,
                 qPrintable(QString("%1 is %2 points high").arg(word.text).arg(height)));
        // pageRight keeps the rightmost edge of any chart word, checked against the page width at
        // the end.
        pageRight = std::max(pageRight, word.box.right());
        chartWords << word.text;
    }
    // The title, the value axis's title, a bar per phenotype with its count.
    QVERIFY2(chartWords.contains("chart") && chartWords.contains("Individuals"),
             qPrintable(chartWords.join(' ')));
    // Either bar label is accepted, as breeding may produce one phenotype or the other.
    QVERIFY2(chartWords.contains("Wild") || chartWords.contains("w"),
             qPrintable(chartWords.join(' ')));
    // Within the page, whose narrowest usual paper, A4, is 595 points wide.
    QVERIFY2(pageRight < 595, qPrintable(QString::number(pageRight)));
}

// The application object is made first, before any widget; qExec runs every slot and returns
// non-zero when any fails.
int main(int argc, char** argv) {
    TGenotrixApplication application(argc, argv);
    CommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CommandsTest.moc"
