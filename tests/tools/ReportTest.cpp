/*
 * Tests the report renderer and the print and PDF-export commands built on it. Layout tests draw a
 * report with RenderReport onto a RecordingPaintDevice. They compare the recorded texts, fonts,
 * positions and rectangles with line heights that LineHeight measures on a device of the same size
 * and resolution. Printing and export tests run FilePrintExecute and FileExportPdfExecute with a
 * RecordingDialogs that supplies the file names and records dialogs and messages. They then read
 * the written PDF back with the pdftotext and pdfinfo tools and compare its lines with
 * ReportLines. Tests may replace the printer source, so cleanup resets it after every test.
 */
#include "RecordingDialogs.h"
#include "RecordingPaintDevice.h"
#include "ReportSamples.h"
#include "tools/Preview.h"

#include <QPageLayout>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// One line of the report's body, below "GENERATIONS": its text, how many report lines below the
// line before it, and whether it is bold.
struct BodyLine {
    QString text;
    int linesDown;
    bool bold;
};
using Body = QList<BodyLine>;
// Registering these types lets them serve as QTest data columns, which QFETCH then reads back in
// the data-driven tests.
Q_DECLARE_METATYPE(ReportData)
Q_DECLARE_METATYPE(std::optional<ReportData>)

// A line of text in a PDF page as pdftotext finds it: the words and the top of their boxes, in
// points.
struct PdfLine {
    QString text;
    double top;
};
using PdfPage = QList<PdfLine>;

class ReportTest : public QObject {
    Q_OBJECT

private:
    // A temporary folder shared by all test functions of the run, so each test writes a file under
    // its own name.
    QTemporaryDir folder;

    // A printer page at the report's resolution: A4 less the default margins.
    static constexpr QSize PageSize{2395, 3424};

    // The value is captured by copy, so every call of the provider returns the same report, or
    // nothing for an empty optional.
    static ReportProvider Provide(const std::optional<ReportData>& report) {
        return [report] { return report; };
    }

    // Draws one page of the report at the report's own page size and resolution. When pages is
    // given, it receives the page count that RenderReport returns. A page index equal to that
    // count draws nothing (see PaginationKeepsEveryLine).
    static Recording Render(const ReportData& report, int page = 0, int* pages = nullptr) {
        RecordingPaintDevice device(PageSize, ReportResolution);
        QPainter canvas(&device);
        const int count = RenderReport(canvas, report, device.height(), page);
        if (pages)
            *pages = count;
        return device.recording;
    }

    // An empty result means either that the tool is not on the path or that it printed nothing;
    // initTestCase checks that both tools exist so that the first case does not arise.
    static QString Run(const QString& tool, const QStringList& arguments) {
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            return {};
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The pages of a PDF file as lines of words (pdftotext, from Debian's poppler-utils).
    static QList<PdfPage> ReadPdf(const QString& file) {
        // With -bbox, pdftotext writes each word as an element carrying its box, and "-" sends the
        // result to standard output.
        const QString html = Run("pdftotext", {"-bbox", file, "-"});
        QList<PdfPage> pages;
        // One pattern matches both page starts and words, so the global matches arrive in document
        // order and each word can be appended to the page opened last. Only yMin is captured, as
        // the word's top.
        const QRegularExpression element(
            R"re(<page |<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="[-\d.]+">([^<]*)</word>)re");
        for (const QRegularExpressionMatch& match : element.globalMatch(html)) {
            if (match.captured(0) == "<page ") {
                pages.append(PdfPage());
                continue;
            }
            const double top = match.captured(1).toDouble();
            const QString word = match.captured(2).replace("&amp;", "&");
            // Words whose tops differ by less than half a point join the previous line: tops of
            // 100.2 and 100.6 form one line, while 100.2 and 101.0 start a new one.
            if (!pages.last().isEmpty() && qAbs(pages.last().last().top - top) < 0.5)
                pages.last().last().text += " " + word;
            else
                pages.last().append({word, top});
        }
        return pages;
    }

    // Flattens all pages into one list so that tests can compare it with ReportLines regardless of
    // where the page breaks fall.
    static QStringList Texts(const QList<PdfPage>& pages) {
        QStringList texts;
        for (const PdfPage& page : pages)
            for (const PdfLine& line : page)
                texts.append(line.text);
        return texts;
    }

    static QString PdfTitle(const QString& file) {
        // MultilineOption lets ^ and $ match at each line of pdfinfo's output, so the capture
        // holds the rest of the Title line.
        const QRegularExpression title("^Title:\\s*(.*)$", QRegularExpression::MultilineOption);
        return title.match(Run("pdfinfo", {file})).captured(1).trimmed();
    }

private slots:
    void initTestCase() {
        QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty());
        QVERIFY(!QStandardPaths::findExecutable("pdfinfo").isEmpty());
        // A metric twin of Times New Roman (Liberation Serif) must be installed.
        QCOMPARE(QFontMetrics(QFont("Times New Roman", 12)).horizontalAdvance("GENERATIONS"),
                 QFontMetrics(QFont("Liberation Serif", 12)).horizontalAdvance("GENERATIONS"));
    }
    // Resets the printer source after each test, so that a source set by one test, such as
    // ExportPdf's lambda that points at a local QPrinter, cannot reach the next test.
    void cleanup() { SetPrinterSource({}); }

    void HeaderFontsAndOrigin() {
        // The page's top-left margin corner: the first header line is expected exactly here, and
        // later tests use the same 400 and 200 as the left and top margins.
        const QPointF origin(400, 200);
        const Recording device = Render({"Eye colour", {Parental()}, {}});
        QVERIFY(device.texts.size() >= 4);

        RecordingPaintDevice metrics(PageSize, ReportResolution);
        // Line heights are measured at the report's resolution, so the expected tops are in the
        // same device pixels as the recording.
        const int small = LineHeight(10, false, &metrics);
        const int title = LineHeight(22, true, &metrics);
        struct {
            const char* text;
            int pointSize;
            bool bold;
            double top;
        } header[] = {{"Genotrix 1.0", 10, false, origin.y()},
                      {"Experiment report", 10, false, origin.y() + small},
                      {"Eye colour", 22, true, origin.y() + 3 * small},
                      {"GENERATIONS", 12, true, origin.y() + 3 * small + 2 * title}};
        for (int line = 0; line < 4; ++line) {
            const RecordedText& text = device.texts[line];
            QCOMPARE(text.text, QString(header[line].text));
            QCOMPARE(text.topLeft, QPointF(origin.x(), header[line].top));
            QCOMPARE(text.font.family(), QString("Times New Roman"));
            QCOMPARE(text.font.pointSize(), header[line].pointSize);
            QCOMPARE(text.font.bold(), header[line].bold);
        }
    }

    void BodyLines_data() {
        QTest::addColumn<ReportData>("report");
        QTest::addColumn<Body>("body");

        // linesDown counts 12-point lines from the previous line, so 2 means one blank line above
        // it. "P1" therefore sits two lines below "GENERATIONS".
        const Body parental = {{"P1", 2, true},
                               {"Mother: None", 1, false},
                               {"Father: None", 1, false},
                               {"Individuals: 2", 1, false}};
        QTest::newRow("parental only, nothing after")
            << ReportData{"Eye colour", {Parental()}, {}} << parental;

        Body table = parental;
        // After the table's "w: 30", "F2" is 2 lines down, which gives the single blank line that
        // the row's name describes.
        table << BodyLine{"F1", 2, true} << BodyLine{"Mother: P1 (2)", 1, false}
              << BodyLine{"Father: P1 (1)", 1, false} << BodyLine{"Individuals: 120", 1, false}
              << BodyLine{"Total: 120", 1, false} << BodyLine{"Wild: 90", 1, false}
              << BodyLine{"w: 30", 1, false} << BodyLine{"F2", 2, true}
              << BodyLine{"Mother: F1 (7)", 1, false} << BodyLine{"Father: F1 (3)", 1, false}
              << BodyLine{"Individuals: 40", 1, false};
        QTest::newRow("table then icons: one blank line after the table")
            << ReportData{"Eye colour",
                          {Parental(), WhiteEyeTable(), Generation("F2", "F1 (7)", "F1 (3)", 40)},
                          {}}
            << table;

        Body jars = parental;
        // After a table, "COUNTING JARS" is 3 lines down (two blank lines) and the first jar 2
        // lines down. The jars must keep the order in which ReportData lists them.
        jars << BodyLine{"F1", 2, true} << BodyLine{"Mother: P1 (2)", 1, false}
             << BodyLine{"Father: P1 (1)", 1, false} << BodyLine{"Individuals: 120", 1, false}
             << BodyLine{"Total: 120", 1, false} << BodyLine{"Wild: 90", 1, false}
             << BodyLine{"w: 30", 1, false} << BodyLine{"COUNTING JARS", 3, true}
             << BodyLine{"Jar 1: 0", 2, false} << BodyLine{"White eyes: 3", 1, false};
        QTest::newRow("jars in their order") << ReportData{"Eye colour",
                                                           {Parental(), WhiteEyeTable()},
                                                           {{"Jar 1", 0}, {"White eyes", 3}}}
                                             << jars;

        Body jarsAfterIcons = parental;
        // Without a table, the jars' heading is still 3 lines below the last generation line.
        jarsAfterIcons << BodyLine{"COUNTING JARS", 3, true} << BodyLine{"Jar 1: 0", 2, false};
        QTest::newRow("jars after icons")
            << ReportData{"Eye colour", {Parental()}, {{"Jar 1", 0}}} << jarsAfterIcons;
    }

    void BodyLines() {
        QFETCH(ReportData, report);
        QFETCH(Body, body);
        const Recording device = Render(report);
        RecordingPaintDevice metrics(PageSize, ReportResolution);
        const int line = LineHeight(12, true, &metrics);
        // Bold and regular 12-point lines have the same height, so a single line height serves for
        // every body line.
        QCOMPARE(LineHeight(12, false, &metrics), line);

        QStringList expected{"Genotrix 1.0", "Experiment report", report.name, "GENERATIONS"};
        for (const BodyLine& bodyLine : body)
            expected << bodyLine.text;
        QCOMPARE(device.Texts(), expected);

        // Positions accumulate from the "GENERATIONS" heading, so an error in one line's spacing
        // shows on that line and shifts every later line.
        QPointF place = device.texts[3].topLeft;
        for (int i = 0; i < body.size(); ++i) {
            const RecordedText& text = device.texts[4 + i];
            place.ry() += body[i].linesDown * line;
            QVERIFY2(text.topLeft == place, qPrintable(text.text));
            QCOMPARE(text.font.bold(), body[i].bold);
            QCOMPARE(text.font.pointSize(), 12);
        }
    }

    // The chart's picture, at its size, one line below "Individuals:" (which it would otherwise
    // cover); the next generation follows h + L below that line.
    void ChartPicture() {
        QList<QRect> drawn;
        ReportGeneration chart = Generation("F2", "F1 (7)", "F1 (3)", 200, ReportKind::Chart);
        chart.chartSize = QSize(410, 200);
        // The callback sets a different font on purpose: the later check that "F3" is still
        // 12-point Times New Roman shows that the chart's font does not carry over into the
        // report's text.
        chart.drawChart = [&drawn](QPainter& painter, const QRect& area) {
            drawn.append(area);
            painter.setFont(QFont("Liberation Sans", 30));
            painter.drawRect(area);
        };
        const Recording device =
            Render({"Wings", {Parental(), chart, Generation("F3", "F2 (1)", "F2 (2)", 5)}, {}});
        RecordingPaintDevice metrics(PageSize, ReportResolution);
        const int line = LineHeight(12, true, &metrics);

        // Header 4 + P1 4 + F2 4 + F3 4 = 16 texts, which puts "Individuals: 200" at index 11 and
        // "F3" at index 12.
        QCOMPARE(device.texts.size(), 16);
        const RecordedText individuals = device.texts[11];
        QCOMPARE(individuals.text, QString("Individuals: 200"));
        const QRect expected(individuals.topLeft.toPoint() + QPoint(0, line), QSize(410, 200));
        QCOMPARE(drawn, QList<QRect>{expected});
        // The only rectangle recorded is the one the callback drew, so the renderer itself draws
        // no frame or other rectangle.
        QCOMPARE(device.rectangles, QList<QRectF>{QRectF(expected)});

        const RecordedText next = device.texts[12];
        QCOMPARE(next.text, QString("F3"));
        // With a 200-pixel chart, "F3" lies 200 + line below "Individuals: 200": one line for the
        // gap above the chart, then the chart's height.
        QCOMPARE(next.topLeft.y(), individuals.topLeft.y() + 200 + line);
        QCOMPARE(next.font.family(), QString("Times New Roman"));
        QCOMPARE(next.font.pointSize(), 12);
    }

    // Whatever does not fit above the bottom margin continues on the next page at the top
    // margin: every line once, in order, none below the margin.
    void PaginationKeepsEveryLine() {
        ReportData report = LongExperiment(60);
        report.jars = {{"Jar 1", 4}, {"Jar 2", 9}};
        int pages = 0;
        Render(report, 0, &pages);
        QVERIFY(pages >= 3);

        const int top = 200;
        // Texts must end above 3424 - 200 = 3224, the page height less a bottom margin equal to
        // the top one.
        const int bottom = PageSize.height() - top;
        RecordingPaintDevice metrics(PageSize, ReportResolution);
        QStringList lines;
        for (int page = 0; page < pages; ++page) {
            const Recording device = Render(report, page);
            QVERIFY(!device.texts.isEmpty());
            // Each further page starts with a whole generation or the jars' heading.
            if (page > 0) {
                QCOMPARE(device.texts.first().topLeft.y(), double(top));
                QVERIFY(QRegularExpression("^F\\d+$|^COUNTING JARS$")
                            .match(device.texts.first().text)
                            .hasMatch());
            }
            for (const RecordedText& text : device.texts) {
                QVERIFY(text.topLeft.y() >= top);
                // The bottom of a text is its top plus the font height measured at the report's
                // resolution, so a line that only starts above the margin still fails.
                QVERIFY(text.topLeft.y() + QFontMetrics(text.font, &metrics).height() <= bottom);
            }
            lines << device.Texts();
        }
        // Concatenating the pages must give exactly the lines of the single-page list, so no line
        // is lost or repeated at a break.
        QCOMPARE(lines, ReportLines(report));
        QVERIFY(Render(report, pages).texts.isEmpty());
    }

    // On a canvas of another resolution scaled to the report's page (the preview window), the
    // same lines fall at the same places of the page at the same size, and break into the same
    // pages.
    void TheLayoutIsTheSameAtEveryResolution_data() {
        QTest::addColumn<int>("dotsPerInch");
        for (int dotsPerInch : {72, 96, 144, 600})
            QTest::newRow(qPrintable(QString("%1 dpi").arg(dotsPerInch))) << dotsPerInch;
    }

    void TheLayoutIsTheSameAtEveryResolution() {
        QFETCH(int, dotsPerInch);
        ReportData report = LongExperiment(30);
        report.jars = {{"Jar 1", 4}};
        int pages = 0;
        Render(report, 0, &pages);
        QVERIFY(pages >= 2);
        // For example, a canvas at twice ReportResolution gives a scale of 2: the page becomes
        // twice as large in device pixels, and the painter scales the report's coordinates back up
        // to it.
        const double scale = double(dotsPerInch) / ReportResolution;
        // The loop also covers page index equal to pages, which must stay empty at every
        // resolution.
        for (int page = 0; page <= pages; ++page) {
            const Recording expected = Render(report, page);
            RecordingPaintDevice device(PageSize * scale, dotsPerInch);
            QPainter canvas(&device);
            canvas.scale(scale, scale);
            // The page height passed in is the unscaled one because the painter's scale already
            // maps report pixels to the device. The page count must therefore match the one at the
            // report's resolution.
            QCOMPARE(RenderReport(canvas, report, PageSize.height(), page), pages);
            canvas.end();
            const QList<RecordedText>& shown = device.recording.texts;
            QCOMPARE(device.recording.Texts(), expected.Texts());
            for (int line = 0; line < shown.size(); ++line) {
                const RecordedText& text = shown[line];
                const QPointF place = expected.texts[line].topLeft * scale;
                // Horizontal places must match almost exactly, while vertical places may differ by
                // up to one device pixel.
                QVERIFY2(qAbs(text.topLeft.x() - place.x()) < 0.01 &&
                             qAbs(text.topLeft.y() - place.y()) < 1.0,
                         qPrintable(text.text));
                // A font keeps its size on the page when its point size times the resolution stays
                // constant: a 12-point line at ReportResolution must be recorded at 6 points on a
                // canvas at twice that resolution.
                QCOMPARE(text.font.pointSizeF() * dotsPerInch,
                         expected.texts[line].font.pointSizeF() * ReportResolution);
            }
        }
    }

    // A chart generation that does not fit below the text moves to the next page whole; a
    // chart taller than a page stands alone on its page and the report still ends.
    void ChartsOnFollowingPages_data() {
        QTest::addColumn<int>("chartHeight");
        QTest::addColumn<QStringList>("chartPageTexts");
        QTest::addColumn<int>("linesAboveChart");
        QTest::addColumn<int>("pages");
        QTest::newRow("with its generation on the next page")
            << 2500 << QStringList{"F2",
                                   "Mother: F1 (7)",
                                   "Father: F1 (3)",
                                   "Individuals: 200",
                                   "COUNTING JARS",
                                   "Jar 1: 1"}
            << 4 << 2;
        QTest::newRow("taller than a page, alone on a page") << 5000 << QStringList() << 0 << 3;
    }

    void ChartsOnFollowingPages() {
        QFETCH(int, chartHeight);
        QFETCH(QStringList, chartPageTexts);
        QFETCH(int, linesAboveChart);
        QFETCH(int, pages);
        QList<QRect> drawn;
        ReportGeneration chart = Generation("F2", "F1 (7)", "F1 (3)", 200, ReportKind::Chart);
        chart.chartSize = QSize(1000, chartHeight);
        // drawn collects across all Render calls, so it shows which rendered page first drew the
        // chart.
        chart.drawChart = [&drawn](QPainter&, const QRect& area) { drawn.append(area); };
        const ReportData report{"Tall chart", {Parental(), chart}, {{"Jar 1", 1}}};
        RecordingPaintDevice metrics(PageSize, ReportResolution);
        const int line = LineHeight(12, true, &metrics);

        int count = 0;
        Render(report, 0, &count);
        QCOMPARE(count, pages);
        // Rendering page 0 must not draw the chart, so the chart is not split across the break.
        QVERIFY(drawn.isEmpty());
        QCOMPARE(Render(report, 1).Texts(), chartPageTexts);
        QCOMPARE(drawn, QList<QRect>{QRect(400, 200 + linesAboveChart * line, 1000, chartHeight)});
        const QStringList last = Render(report, pages - 1).Texts();
        // The report still ends with the jars on its last page, which shows that pagination stops
        // after an oversized chart.
        QCOMPARE(last.mid(last.size() - 2), QStringList({"COUNTING JARS", "Jar 1: 1"}));
    }

    // Printing through the print dialog into a PDF file: the lines of the report, the job title,
    // and one blank line after a table.
    void PrintedPdf() {
        RecordingDialogs dialogs;
        dialogs.printFile = folder.filePath("printed.pdf");
        const ReportData report{
            "Eye colour",
            {Parental(), WhiteEyeTable(), Generation("F2", "F1 (7)", "F1 (3)", 40)},
            {{"Jar 1", 0}, {"White eyes", 3}}};

        // RecordingDialogs.printFile makes the print dialog print into this PDF instead of on a
        // printer.
        FilePrintExecute(nullptr, Provide(report));

        QCOMPARE(dialogs.printDialogs, 1);
        QCOMPARE(dialogs.messages, QStringList());
        const QList<PdfPage> pages = ReadPdf(dialogs.printFile);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(Texts(pages), ReportLines(report));
        QCOMPARE(PdfTitle(dialogs.printFile), QString("Genotrix: Eye colour"));

        // The lambda returns -1 for a missing line, which makes the spacing checks below fail
        // instead of comparing stale values.
        auto top = [&](const QString& text) {
            for (const PdfLine& line : pages[0])
                if (line.text == text)
                    return line.top;
            return -1.0;
        };
        // Consecutive table rows give one line height in points, which serves as the unit for the
        // gaps checked below.
        const double line = top("Wild: 90") - top("Total: 120");
        QVERIFY(line > 10 && line < 20); // 12-point lines
        QVERIFY(qAbs(top("w: 30") - top("Wild: 90") - line) < 0.1);
        // Three lines from "w: 30" to "Mother: F1 (7)": a blank line, "F2", then the mother line.
        QVERIFY(qAbs(top("Mother: F1 (7)") - top("w: 30") - 3 * line) < 0.1);
        // Two lines, because "Father: None" lies between them.
        QVERIFY(qAbs(top("Individuals: 2") - top("Mother: None") - 2 * line) < 0.1);
    }

    void LongReportPrintsOnSeveralPages() {
        RecordingDialogs dialogs;
        dialogs.printFile = folder.filePath("long.pdf");
        const ReportData report = LongExperiment(80);

        FilePrintExecute(nullptr, Provide(report));

        const QList<PdfPage> pages = ReadPdf(dialogs.printFile);
        // A long experiment must break across pages, and Texts joins the pages so that no line
        // goes missing at a break.
        QVERIFY(pages.size() >= 2);
        QCOMPARE(Texts(pages), ReportLines(report));
    }

    void PrintDoesNothing_data() {
        QTest::addColumn<std::optional<ReportData>>("report");
        QTest::addColumn<QString>("printFile");
        QTest::addColumn<int>("printDialogs");
        QTest::addColumn<QStringList>("messages");
        const ReportData report{"Eye colour", {Parental()}, {}};
        QTest::newRow("without an experiment")
            << std::optional<ReportData>() << "printed.pdf" << 0 << QStringList();
        QTest::newRow("when cancelled")
            << std::optional<ReportData>(report) << "" << 1 << QStringList();
        QTest::newRow("into an unwritable file")
            << std::optional<ReportData>(report) << "no such folder/printed.pdf" << 1
            << QStringList{"Error: Could not print the report."};
    }

    void PrintDoesNothing() {
        QFETCH(std::optional<ReportData>, report);
        QFETCH(QString, printFile);
        QFETCH(int, printDialogs);
        QFETCH(QStringList, messages);
        QTemporaryDir empty;
        RecordingDialogs dialogs;
        if (!printFile.isEmpty())
            dialogs.printFile = QDir(empty.path()).filePath(printFile);

        FilePrintExecute(nullptr, Provide(report));

        QCOMPARE(dialogs.printDialogs, printDialogs);
        QCOMPARE(dialogs.messages, messages);
        // In every row the temporary folder stays empty, so no partial PDF is left behind.
        QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void PrintWithoutPrinter() {
        // A source that returns no printer must stop printing before any dialog and report exactly
        // one message.
        SetPrinterSource([] { return nullptr; });
        RecordingDialogs dialogs;
        dialogs.printFile = folder.filePath("never.pdf");

        FilePrintExecute(nullptr, Provide(ReportData{"Eye colour", {Parental()}, {}}));

        QCOMPARE(dialogs.printDialogs, 0);
        QCOMPARE(dialogs.messages, QStringList{"Fel: Kunde inte hitta någon skrivare."});
        QVERIFY(!QFile::exists(dialogs.printFile));
    }

    void ExportPdf_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        // A name keeps its own extension only when that extension is ".pdf" in any case; otherwise
        // ".pdf" is appended, so "report.txt" becomes "report.txt.pdf".
        QTest::newRow("name without extension") << "handed in"
                                                << "handed in.pdf";
        QTest::newRow("name with extension") << "report.pdf"
                                             << "report.pdf";
        QTest::newRow("extension in capitals") << "REPORT.PDF"
                                               << "REPORT.PDF";
        QTest::newRow("other extension") << "report.txt"
                                         << "report.txt.pdf";
        // An empty answer leaves saveFile unset, which cancels the save dialog.
        QTest::newRow("cancelled") << ""
                                   << "";
    }

    // The same report as printed, in a file the user names, on the printer's paper.
    void ExportPdf() {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QTemporaryDir target;
        QPrinter letter;
        letter.setPageSize(QPageSize(QPageSize::Letter));
        // The lambda returns the local printer, whose Letter paper must appear in the exported
        // file. cleanup resets this source before the printer goes out of scope.
        SetPrinterSource([&letter] { return &letter; });
        RecordingDialogs dialogs;
        if (!answer.isEmpty())
            dialogs.saveFile = QDir(target.path()).filePath(answer);
        const ReportData report{"Eye colour: w/y", {Parental(), WhiteEyeTable()}, {{"Jar 1", 0}}};

        FileExportPdfExecute(nullptr, Provide(report));

        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Each save dialog is recorded as caption, suggested path and filter. The suggestion lies
        // in the Documents folder, with ':' and '/' of the report's name turned into '_': "Eye
        // colour: w/y" becomes "Eye colour_ w_y.pdf".
        QCOMPARE(dialogs.saveDialogs, QStringList{"Export report as PDF | " +
                                                  QDir(documents).filePath("Eye colour_ w_y.pdf") +
                                                  " | PDF files (*.pdf)"});
        QCOMPARE(dialogs.messages, QStringList());
        const QStringList files = QDir(target.path()).entryList(QDir::Files);
        if (written.isEmpty()) {
            QCOMPARE(files, QStringList());
            return;
        }
        QCOMPARE(files, QStringList{written});
        const QString file = QDir(target.path()).filePath(written);
        QCOMPARE(Texts(ReadPdf(file)), ReportLines(report));
        // The PDF title keeps the report's name unchanged, characters that were replaced in the
        // file name included.
        QCOMPARE(PdfTitle(file), QString("Genotrix: Eye colour: w/y"));
        // 612 x 792 points is Letter size, so the export takes the printer's paper and not a
        // default.
        QVERIFY(Run("pdfinfo", {file}).contains("612 x 792 pts (letter)"));
    }

    void ExportLongReportOnSeveralPages() {
        QTemporaryDir target;
        RecordingDialogs dialogs;
        dialogs.saveFile = QDir(target.path()).filePath("long.pdf");
        const ReportData report = LongExperiment(80);

        FileExportPdfExecute(nullptr, Provide(report));

        const QList<PdfPage> pages = ReadPdf(dialogs.saveFile);
        QVERIFY(pages.size() >= 2);
        QCOMPARE(Texts(pages), ReportLines(report));
    }

    void ExportDoesNothingWithoutExperiment() {
        RecordingDialogs dialogs;
        dialogs.saveFile = folder.filePath("never.pdf");
        FileExportPdfExecute(nullptr, Provide(std::nullopt));
        QCOMPARE(dialogs.saveDialogs, QStringList());
        QVERIFY(!QFile::exists(dialogs.saveFile));
    }

    void ExportIntoUnwritableFolder() {
        RecordingDialogs dialogs;
        dialogs.saveFile = folder.filePath("no such folder/report.pdf");
        FileExportPdfExecute(nullptr, Provide(ReportData{"Eye colour", {Parental()}, {}}));
        // The message names the file with native separators, so it matches what the user would see
        // on each platform.
        QCOMPARE(dialogs.messages, QStringList{"Error: Could not write " +
                                               QDir::toNativeSeparators(dialogs.saveFile) + "."});
    }
};

QTEST_MAIN(ReportTest)
#include "ReportTest.moc"
