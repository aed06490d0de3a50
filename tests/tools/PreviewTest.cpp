/*
 * Tests the print preview window against what printing produces. A member printer, reset to A4
 * without margins in init, is handed to the code under test through SetPrinterSource. The report
 * comes from a provider lambda that reads the active member, so a test can change or clear it
 * between paints. Recording paint devices capture the text that the preview widget and
 * RenderReport draw, so the two can be compared by line and position. Printed goes further: it
 * prints to a PDF and reads its text back with pdftotext, page by page.
 */
#include "tools/Preview.h"

#include "RecordingDialogs.h"
#include "RecordingPaintDevice.h"
#include "ReportSamples.h"

#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class PreviewTest : public QObject {
    Q_OBJECT

private:
    QPrinter printer; // A4 without margins unless a test says otherwise
    // The report the provider hands out; when it is empty, the preview is expected to show a blank
    // page.
    std::optional<ReportData> active;

    ReportProvider Provider() {
        // The lambda reads active at each call, so assignments made after the form is built are
        // seen at its next paint.
        return [this] { return active; };
    }

    // The report's text in the preview window, in pixels of the page shown.
    static QList<RecordedText> ReportText(TPreviewForm& form) {
        // Renders the page widget into a recording device of the same size at the window's
        // vertical resolution. Only text in the report's font family is kept, which excludes text
        // drawn in other fonts.
        RecordingPaintDevice device(form.PageView->size(), form.logicalDpiY());
        form.PageView->render(&device);
        QList<RecordedText> texts;
        for (const RecordedText& text : device.recording.texts)
            if (text.font.family() == "Times New Roman")
                texts.append(text);
        return texts;
    }

    static QStringList Lines(const QList<RecordedText>& texts) {
        QStringList lines;
        for (const RecordedText& text : texts)
            lines.append(text.text);
        return lines;
    }

    // The printer's page at the report's resolution.
    QSize PrinterPage() const {
        // Size of the printer's paintable area (margins excluded) in pixels at the report
        // resolution.
        return printer.pageLayout().paintRectPixels(ReportResolution).size();
    }

    // A page of the report as printed, in printer page pixels.
    Recording PrintedPage(const ReportData& report, int number = 0, int* pages = nullptr) const {
        RecordingPaintDevice device(PrinterPage(), ReportResolution);
        QPainter canvas(&device);
        // The returned count is passed back through pages, which lets PageNavigation learn how
        // many pages the report takes.
        const int count = RenderReport(canvas, report, device.height(), number);
        if (pages)
            *pages = count;
        return device.recording;
    }

    // The pages that printing the report makes, each as its lines (pdftotext, from Debian's
    // poppler-utils).
    QList<QStringList> Printed(const ReportData& report) {
        QTemporaryDir folder;
        RecordingDialogs dialogs;
        // Printing is directed to a PDF in the temporary folder, which is removed when Printed
        // returns.
        dialogs.printFile = folder.filePath("printed.pdf");
        FilePrintExecute(nullptr, [report] { return std::optional<ReportData>(report); });
        QProcess text;
        // With "-" as its output, pdftotext writes the text to standard output. waitForFinished
        // waits up to its default of 30 seconds.
        text.start(QStandardPaths::findExecutable("pdftotext"), {dialogs.printFile, "-"});
        text.waitForFinished();
        QList<QStringList> pages;
        // Pages are split at form feeds. Lines are trimmed and blank ones dropped, and pages left
        // empty, such as the piece after the last form feed, are skipped.
        for (const QString& page : QString::fromUtf8(text.readAllStandardOutput()).split('\f')) {
            QStringList lines;
            for (const QString& line : page.split('\n'))
                if (!line.trimmed().isEmpty())
                    lines.append(line.trimmed());
            if (!lines.isEmpty())
                pages.append(lines);
        }
        return pages;
    }

    // The zoom and page controls are labels, so they are pressed with a synthetic mouse click.
    static void Click(QLabel* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void init() {
        // Data-driven tests change the page layout, so each test starts again from A4 without
        // margins.
        printer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        SetPrinterSource([this] { return &printer; });
        active = ReportData{"Eye colour", {Parental(), WhiteEyeTable()}, {{"Jar 1", 0}}};
    }
    void cleanup() { SetPrinterSource({}); }

    // A window that can be resized, opening as large as the screen's free area allows around
    // a page that fills its width.
    void WindowFitsTheScreenAndThePageItsWidth() {
        TPreviewForm form(Provider());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QString("Experiment report"));
        QVERIFY(form.minimumSize().width() < form.maximumSize().width());
        QVERIFY(form.minimumSize().height() < form.maximumSize().height());
        const QRect free = form.screen()->availableGeometry();
        QVERIFY(free.contains(form.geometry()));
        // The window must be at least 600 pixels tall, or within 60 pixels of the free height on a
        // smaller screen.
        QVERIFY(form.height() >= 600 || form.height() >= free.height() - 60);
        // Centred horizontally on the free area to within one pixel.
        QVERIFY(qAbs(form.geometry().center().x() - free.center().x()) <= 1);
        QCOMPARE(form.Button1->text(), QString("Close"));
        QVERIFY(form.rect().contains(form.Button1->geometry()));
        QCOMPARE(form.PreviewScale, 5.32f);
        QCOMPARE(form.PageView->width(), form.PageArea->viewport()->width());
        const QSize page = PrinterPage();
        // The page keeps the printer page's proportions: its height equals width × page height /
        // page width, to within a pixel.
        QVERIFY(qAbs(form.PageView->height() -
                     form.PageView->width() * double(page.height()) / page.width()) <= 1);

        // Resized, the page follows the window's width.
        form.resize(form.width() - 100, form.height() - 100);
        // The page width is polled after the resize until it matches the viewport again.
        QTRY_COMPARE(form.PageView->width(), form.PageArea->viewport()->width());
    }

    // Every command opens another window owned by the main window; "Close" only hides one.
    void EachCommandOpensAnotherWindow() {
        RecordingDialogs dialogs;
        QWidget main;
        FilePreviewExecute(&main, Provider());
        FilePreviewExecute(&main, Provider());
        const QList<TPreviewForm*> forms = main.findChildren<TPreviewForm*>();
        QCOMPARE(forms.size(), 2);
        QVERIFY(forms[0]->isVisible() && forms[1]->isVisible());
        // A QPointer becomes null if the form is deleted, which lets the test tell hiding apart
        // from deleting.
        QPointer<TPreviewForm> closed = forms[0];

        closed->Button1->click();
        // Pending events, such as a deferred deletion, are processed before the pointer is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(!closed.isNull());
        QVERIFY(!closed->isVisible());
        QVERIFY(forms[1]->isVisible());
        QCOMPARE(dialogs.messages, QStringList());
    }

    void WithoutPrinterNoPreview() {
        SetPrinterSource([] { return nullptr; });
        RecordingDialogs dialogs;
        QWidget main;
        FilePreviewExecute(&main, Provider());
        // The missing printer is reported in this exact message, and no preview form is created.
        QCOMPARE(dialogs.messages, QStringList{"Fel: Kunde inte hitta någon skrivare."});
        QVERIFY(main.findChildren<TPreviewForm*>().isEmpty());
    }

    // The window shows the printed page across the width of its scrolling area.
    void ShowsThePrintedPageAcrossTheWidth_data() {
        QTest::addColumn<QPageLayout>("paper");
        QTest::newRow("A4 without margins")
            << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        QTest::newRow("Letter with margins") << QPageLayout(
            QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));
    }

    void ShowsThePrintedPageAcrossTheWidth() {
        QFETCH(QPageLayout, paper);
        printer.setPageLayout(paper);
        TPreviewForm form(Provider());
        const QSize page = PrinterPage();
        const Recording expected = PrintedPage(*active);

        const QList<RecordedText> shown = ReportText(form);

        // The shown lines must match both the rendered printer page and ReportLines for the same
        // report.
        QCOMPARE(Lines(shown), expected.Texts());
        QCOMPARE(Lines(shown), ReportLines(*active));
        // Scale from printer pixels to preview pixels across and down. The two must agree within
        // 0.01 for the page to keep its shape.
        const double across = double(form.PageView->width()) / page.width();
        const double down = double(form.PageView->height()) / page.height();
        QVERIFY(qAbs(across - down) < 0.01);
        for (int line = 0; line < shown.size(); ++line) {
            const QPointF place = expected.texts[line].topLeft;
            // x must match the scaled place within 0.01, while y may be off by less than one
            // printer pixel after scaling.
            QVERIFY2(qAbs(shown[line].topLeft.x() - place.x() * across) < 0.01 &&
                         qAbs(shown[line].topLeft.y() - place.y() * down) < down,
                     qPrintable(shown[line].text));
        }
        // The first line must start 400 printer pixels from the left edge of the paintable area,
        // scaled.
        QVERIFY(qAbs(shown.first().topLeft.x() - 400 * across) < 0.01);
        // A report that fits on one page shows no page number.
        QVERIFY(!form.PageNumber->isVisibleTo(&form));
    }

    // Three presses of plus multiply the scale by 1.331 and enlarge the page as much from its
    // top-left corner.
    void PlusThreeTimes() {
        TPreviewForm form(Provider());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<RecordedText> before = ReportText(form);

        for (int press = 0; press < 3; ++press)
            Click(form.Image1);

        // Each press multiplies the float scale by 1.1, so the exact float product is compared,
        // and it matches 5.32 × 1.331 only within fuzzy tolerance.
        QCOMPARE(form.PreviewScale, 5.32f * 1.1f * 1.1f * 1.1f);
        QVERIFY(qFuzzyCompare(form.PreviewScale, float(5.32 * 1.331)));
        const QList<RecordedText> after = ReportText(form);
        QCOMPARE(Lines(after), Lines(before));
        const double enlarged = form.PreviewScale / 5.32;
        QVERIFY(enlarged > 1.33 && enlarged < 1.34);
        // Scale from printer pixels to preview pixels at the starting zoom. After enlarging, it
        // serves as one pixel of tolerance.
        const double down = double(form.PageArea->viewport()->width()) / PrinterPage().width();
        for (int line = 0; line < after.size(); ++line)
            QVERIFY(qAbs(after[line].topLeft.y() - before[line].topLeft.y() * enlarged) <
                    down * enlarged);
        // The page grows from its top-left corner, so the first line's x scales with the zoom to
        // within a pixel.
        QVERIFY(qAbs(after.first().topLeft.x() - before.first().topLeft.x() * enlarged) < 1);
    }

    // However far the page is enlarged, the scroll bars reach every corner of it.
    void ZoomedPageScrollsToEveryCorner() {
        TPreviewForm form(Provider());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Eight presses multiply the scale by 1.1^8 ≈ 2.14, so the page becomes more than twice
        // the viewport's width.
        for (int press = 0; press < 8; ++press)
            Click(form.Image1);
        QWidget* viewport = form.PageArea->viewport();
        QVERIFY(form.PageView->width() > 2 * viewport->width());
        QScrollBar* across = form.PageArea->horizontalScrollBar();
        QScrollBar* down = form.PageArea->verticalScrollBar();
        // The scroll bars are polled until both are visible.
        QTRY_VERIFY(across->isVisible() && down->isVisible());
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        // At the maximum of both scroll bars, the page's bottom-right pixel must land on the
        // viewport's bottom-right pixel, so no part is cut off.
        QCOMPARE(form.PageView->mapTo(viewport, form.PageView->rect().bottomRight()),
                 QPoint(viewport->width() - 1, viewport->height() - 1));
        across->setValue(0);
        down->setValue(0);
        QCOMPARE(form.PageView->mapTo(viewport, QPoint()), QPoint());

        // Smaller than the window, the page stands whole in the middle.
        for (int press = 0; press < 16; ++press)
            Click(form.Image2);
        QVERIFY(form.PageView->width() < viewport->width());
        QVERIFY(viewport->rect().contains(form.PageView->geometry()));
    }

    // 0.9 is not the inverse of 1.1.
    void PlusThenMinusDoesNotRestore() {
        TPreviewForm form(Provider());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Click(form.Image1);
        Click(form.Image2);
        // 1.1 × 0.9 = 0.99, so the scale ends about 1 % below where it started.
        QCOMPARE(form.PreviewScale, 5.32f * 1.1f * 0.9f);
        QVERIFY(form.PreviewScale != 5.32f);
    }

    // Each paint shows the experiment active at that moment; none gives a blank page.
    void DrawnAfreshAtEveryPaint() {
        TPreviewForm form(Provider());
        // ReportText paints the form without showing it, so each call shows the report as it is at
        // that moment.
        QVERIFY(Lines(ReportText(form)).contains("Eye colour"));

        active = ReportData{"Wing shape", {Parental()}, {}};
        QCOMPARE(Lines(ReportText(form)), ReportLines(*active));

        active.reset();
        QCOMPARE(Lines(ReportText(form)), QStringList());

        // A printer that has gone leaves a blank page too.
        active = ReportData{"Wing shape", {Parental()}, {}};
        SetPrinterSource([] { return nullptr; });
        QCOMPARE(Lines(ReportText(form)), QStringList());
    }

    // A report longer than a page is shown one page at a time.
    void PageNavigation() {
        active = LongExperiment(60);
        TPreviewForm form(Provider());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        int pages = 0;
        // Only the page count is used here; the recording is discarded.
        PrintedPage(*active, 0, &pages);
        QVERIFY(pages >= 3);

        QCOMPARE(Lines(ReportText(form)), PrintedPage(*active, 0).Texts());
        QVERIFY(form.PageNumber->isVisibleTo(&form));
        QCOMPARE(form.PageNumber->text(), QString("Page 1 of %1").arg(pages));

        // On the first page, pressing previous leaves the page at 0.
        Click(form.PreviousPage);
        QCOMPARE(form.PreviewPage, 0);
        Click(form.NextPage);
        QCOMPARE(form.PreviewPage, 1);
        QCOMPARE(Lines(ReportText(form)), PrintedPage(*active, 1).Texts());
        QCOMPARE(form.PageNumber->text(), QString("Page 2 of %1").arg(pages));
        // Pressing next once per page overruns the end, and the page must stop at the last one.
        for (int press = 0; press < pages; ++press)
            Click(form.NextPage);
        QCOMPARE(form.PreviewPage, pages - 1);

        // The report shrinks: the last page left is shown and the navigation goes.
        active = ReportData{"Wing shape", {Parental()}, {}};
        // At its next paint the form fetches the one-page report, goes back to page 0 and hides
        // the navigation.
        QCOMPARE(Lines(ReportText(form)), ReportLines(*active));
        QCOMPARE(form.PreviewPage, 0);
        QVERIFY(!form.PageNumber->isVisibleTo(&form));
        QVERIFY(!form.NextPage->isVisibleTo(&form));
    }

    // The preview shows exactly the pages that print, also for reports that only just fit on
    // a page, on paper with margins and without.
    void ShowsThePagesThatPrint_data() {
        QTest::addColumn<int>("generations");
        QTest::addColumn<QPageLayout>("paper");
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                 QMarginsF(18, 18, 18, 18));
        // Generation counts on both papers, 16 rows, including reports that only just fit on a
        // page, per the comment above.
        for (int generations : {1, 5, 6, 7, 8, 9, 20, 40})
            for (const auto& [name, paper] : {std::pair("A4", a4), std::pair("Letter", letter)})
                QTest::newRow(
                    qPrintable(QString("%1 generations on %2").arg(generations).arg(name)))
                    << generations << paper;
    }

    void ShowsThePagesThatPrint() {
        QFETCH(int, generations);
        QFETCH(QPageLayout, paper);
        printer.setPageLayout(paper);
        active = LongExperiment(generations);
        active->jars = {{"Jar 1", 3}};
        // The reference pages come from real printing, done before the form is built.
        const QList<QStringList> printed = Printed(*active);
        QVERIFY(!printed.isEmpty());

        TPreviewForm form(Provider());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int page = 0; page < printed.size(); ++page) {
            QCOMPARE(Lines(ReportText(form)), printed[page]);
            QCOMPARE(form.PreviewPage, page);
            if (printed.size() > 1)
                QCOMPARE(form.PageNumber->text(),
                         QString("Page %1 of %2").arg(page + 1).arg(printed.size()));
            else
                QVERIFY(!form.PageNumber->isVisibleTo(&form));
            // Next is pressed after every page, including the last, so the final check also shows
            // that next stops at the last page.
            Click(form.NextPage);
        }
        QCOMPARE(form.PreviewPage, printed.size() - 1);
    }
};

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
