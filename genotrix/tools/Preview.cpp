#include "tools/Preview.h"

#include "ui/Dialogs.h"
#include "ui/WholeFile.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace {

const QString ReportFont = QStringLiteral("Times New Roman");

// Where the report's fonts are measured: an image at the report's resolution.
const QPaintDevice* MeasuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(ReportResolution / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

// Walks down the report line by line, drawing only what falls on the wanted page. Whatever does
// not fit above the bottom margin starts the next page; the first thing on a page stays there
// even when it is taller than the page, so a huge chart cannot make the walk run forever.
// Lines are measured at the report's resolution, never the canvas's, so that the pages break
// alike on every canvas.
class ReportLayout {
public:
    ReportLayout(QPainter& canvas, int pageHeight, int wantedPage)
        : canvas(canvas), bottom(pageHeight - Top), wantedPage(wantedPage) {}

    void SetFont(int pointSize, bool bold) {
        font = QFont(ReportFont, pointSize);
        font.setBold(bold);
        // As large on the page at the canvas's resolution as at the report's.
        QFont drawn = font;
        drawn.setPointSizeF(pointSize * double(ReportResolution) / canvas.device()->logicalDpiY());
        canvas.setFont(drawn);
    }
    void SetBold(bool bold) { SetFont(font.pointSize(), bold); }
    int TextHeight() const { return QFontMetrics(font, MeasuringDevice()).height(); }

    // The text with its top-left corner at (x, y); y stays.
    void Text(const QString& text) {
        MakeRoom(TextHeight());
        if (page == wantedPage)
            canvas.drawText(QPoint(Left, y + QFontMetrics(font, MeasuringDevice()).ascent()), text);
    }

    // A picture of the given size with its top-left corner at (x, y); y moves below it.
    void Picture(QSize size, const std::function<void(QPainter&, const QRect&)>& draw) {
        MakeRoom(size.height());
        if (page == wantedPage && draw) {
            canvas.save();
            draw(canvas, QRect(QPoint(Left, y), size));
            canvas.restore();
        }
        y += size.height();
    }

    // Lines that belong together (a generation with its table or chart, a heading with what
    // follows) start on the next page rather than be parted, unless they need more than a page.
    void KeepTogether(int height) {
        if (height <= bottom - Top)
            MakeRoom(height);
    }

    void Down(int pixels) { y += pixels; }
    int Pages() const { return page + 1; }

private:
    static constexpr int Left = 400;
    static constexpr int Top = 200;

    QPainter& canvas;
    const int bottom;
    const int wantedPage;
    QFont font;
    int page = 0;
    int y = Top;

    void MakeRoom(int height) {
        if (y + height > bottom && y > Top) {
            ++page;
            y = Top;
        }
    }
};

// From a generation's name to the end of its "Individuals:" line, table or chart.
int GenerationHeight(const ReportGeneration& generation, int lineHeight) {
    switch (generation.kind) {
    case ReportKind::Table:
        return (4 + static_cast<int>(generation.tableColumns.size())) * lineHeight;
    case ReportKind::Chart:
        return 4 * lineHeight + generation.chartSize.height();
    case ReportKind::Icons:
        break;
    }
    return 4 * lineHeight;
}

PrinterSource& Source() {
    static PrinterSource source;
    return source;
}

QPrinter* PlatformPrinter() {
    static QPrinter* printer = nullptr;
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        // Released with the application, while the platform's printing support still exists.
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return printer->isValid() ? printer : nullptr;
}

QPrinter* ReportPrinter() {
    return Source() ? Source()() : PlatformPrinter();
}

// The printable part of the printer's page in report pixels: the canvas that printing gets.
QSize ReportPage(const QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(ReportResolution).size();
}

void ShowNoPrinter(QWidget* parent) {
    ShowMessage(parent, QStringLiteral("Fel"), QStringLiteral("Kunde inte hitta någon skrivare."),
                QMessageBox::Critical);
}

QString JobTitle(const ReportData& report) {
    return QStringLiteral("Genotrix: ") + report.name;
}

// Every page of the report on a printer or PDF writer set to ReportResolution; false when the
// device cannot be painted on (an unwritable file, a failing printer).
bool PrintReport(QPagedPaintDevice& device, const ReportData& report) {
    QPainter canvas;
    if (!canvas.begin(&device))
        return false;
    const int pages = RenderReport(canvas, report, device.height());
    for (int page = 1; page < pages; ++page) {
        device.newPage();
        RenderReport(canvas, report, device.height(), page);
    }
    return canvas.end();
}

// The PDF file proposed for an experiment: its name in the user's documents folder, without the
// characters that file systems refuse.
QString ProposedPdfFile(const QString& experimentName) {
    QString file = experimentName.trimmed();
    file.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|])")), QStringLiteral("_"));
    if (file.isEmpty())
        file = QStringLiteral("Experiment report");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(file + QStringLiteral(".pdf"));
}

enum class Sign { Plus, Minus, Previous, Next };

// A 17 x 17 picture button: a sign in a circle.
QPixmap CircledSign(Sign sign) {
    QPixmap picture(17, 17);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 56, 96);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(QColor(236, 242, 252));
    painter.drawEllipse(QRectF(1, 1, 15, 15));
    painter.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::FlatCap));
    switch (sign) {
    case Sign::Plus:
        painter.drawLine(QPointF(8.5, 4.5), QPointF(8.5, 12.5));
        [[fallthrough]];
    case Sign::Minus:
        painter.drawLine(QPointF(4.5, 8.5), QPointF(12.5, 8.5));
        break;
    case Sign::Previous:
    case Sign::Next: {
        const double tip = sign == Sign::Next ? 12.0 : 5.0;
        const double back = sign == Sign::Next ? 6.5 : 10.5;
        const QPointF arrow[] = {{tip, 8.5}, {back, 5.0}, {back, 12.0}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(arrow, 3);
        break;
    }
    }
    return picture;
}

QLabel* PictureButton(QWidget* parent, Sign sign, const QString& hint) {
    auto* button = new QLabel(parent);
    button->setPixmap(CircledSign(sign));
    button->setFixedSize(17, 17);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

int RenderReport(QPainter& canvas, const ReportData& report, int pageHeight, int page) {
    ReportLayout layout(canvas, pageHeight, page);
    canvas.setPen(Qt::black);

    layout.SetFont(10, false);
    int lineHeight = layout.TextHeight();
    layout.Text(QStringLiteral("Genotrix 1.0"));
    layout.Down(lineHeight);
    layout.Text(QStringLiteral("Experiment report"));
    layout.Down(2 * lineHeight);

    layout.SetFont(22, true);
    layout.Text(report.name);
    layout.Down(2 * layout.TextHeight());

    layout.SetFont(12, true);
    layout.Text(QStringLiteral("GENERATIONS"));
    lineHeight = layout.TextHeight();
    layout.Down(2 * lineHeight);

    for (const ReportGeneration& generation : report.generations) {
        layout.KeepTogether(GenerationHeight(generation, lineHeight));
        layout.SetBold(true);
        layout.Text(generation.name);
        layout.Down(lineHeight);
        layout.SetBold(false);
        layout.Text(QStringLiteral("Mother: ") + generation.motherLabel);
        layout.Down(lineHeight);
        layout.Text(QStringLiteral("Father: ") + generation.fatherLabel);
        layout.Down(lineHeight);
        layout.Text(QStringLiteral("Individuals: ") + QString::number(generation.individuals));
        switch (generation.kind) {
        case ReportKind::Table:
            layout.Down(lineHeight);
            for (const auto& [heading, count] : generation.tableColumns) {
                layout.Text(heading + QStringLiteral(": ") + QString::number(count));
                layout.Down(lineHeight);
            }
            layout.Down(lineHeight);
            break;
        case ReportKind::Chart:
            // One line below the "Individuals:" line, which the picture would otherwise cover.
            layout.Down(lineHeight);
            layout.Picture(generation.chartSize, generation.drawChart);
            break;
        case ReportKind::Icons:
            layout.Down(2 * lineHeight);
            break;
        }
    }
    layout.Down(lineHeight);

    if (report.jars.empty())
        return layout.Pages();
    layout.KeepTogether(3 * lineHeight);
    layout.SetBold(true);
    layout.Text(QStringLiteral("COUNTING JARS"));
    layout.Down(2 * lineHeight);
    layout.SetBold(false);
    for (const ReportJar& jar : report.jars) {
        layout.Text(jar.name + QStringLiteral(": ") + QString::number(jar.count));
        layout.Down(lineHeight);
    }
    return layout.Pages();
}

QSize ReportChartSize(QSize onScreen) {
    return QSize(std::min(qRound(onScreen.width() * ReportPixelsPerScreenPixel), ReportChartWidth),
                 qRound(onScreen.height() * ReportPixelsPerScreenPixel));
}

void SetPrinterSource(PrinterSource source) {
    Source() = std::move(source);
}

void FilePrintExecute(QWidget* parent, const ReportProvider& report) {
    const std::optional<ReportData> experiment = report();
    if (!experiment)
        return;
    QPrinter* printer = ReportPrinter();
    if (!printer) {
        ShowNoPrinter(parent);
        return;
    }
    if (!dialogs().Print(parent, printer))
        return;
    printer->setDocName(JobTitle(*experiment));
    printer->setResolution(ReportResolution);
    if (!PrintReport(*printer, *experiment))
        ShowMessage(parent, QStringLiteral("Error"), QStringLiteral("Could not print the report."),
                    QMessageBox::Critical);
}

void FileExportPdfExecute(QWidget* parent, const ReportProvider& report) {
    const std::optional<ReportData> experiment = report();
    if (!experiment)
        return;
    const QString file =
        AskSaveFileName(parent, QStringLiteral("Export report as PDF"),
                        ProposedPdfFile(experiment->name), QStringLiteral("PDF files (*.pdf)"),
                        QStringLiteral("pdf"), ExtensionRule::UnlessPresent);
    if (file.isEmpty())
        return;

    // Made in memory first, so that the file is replaced whole or not at all; the document is
    // complete once the report's painter has ended.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&document);
    if (const QPrinter* printer = ReportPrinter())
        pdf.setPageLayout(printer->pageLayout());
    pdf.setResolution(ReportResolution);
    pdf.setTitle(JobTitle(*experiment));
    pdf.setCreator(QStringLiteral("Genotrix 1.0"));
    if (!PrintReport(pdf, *experiment) || !WriteWholeFile(file, document.data()))
        ShowMessage(parent, QStringLiteral("Error"),
                    QStringLiteral("Could not write ") + QDir::toNativeSeparators(file) +
                        QStringLiteral("."),
                    QMessageBox::Critical);
}

void FilePreviewExecute(QWidget* mainWindow, ReportProvider report) {
    if (!ReportPrinter()) {
        ShowNoPrinter(mainWindow);
        return;
    }
    auto* preview = new TPreviewForm(std::move(report), mainWindow);
    preview->show();
}

TPreviewForm::TPreviewForm(ReportProvider report, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), Report(std::move(report)) {
    setWindowTitle(QStringLiteral("Experiment report"));

    Image1 = PictureButton(this, Sign::Plus, QStringLiteral("Larger"));
    Image2 = PictureButton(this, Sign::Minus, QStringLiteral("Smaller"));
    PreviousPage = PictureButton(this, Sign::Previous, QStringLiteral("Previous page"));
    NextPage = PictureButton(this, Sign::Next, QStringLiteral("Next page"));
    PageNumber = new QLabel(this);
    for (QLabel* button : {Image1, Image2, PreviousPage, NextPage})
        button->installEventFilter(this);

    PageArea = new QScrollArea(this);
    PageArea->setAccessibleName(tr("Report page"));
    PageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // the width stays the same
    PageArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PageArea->setBackgroundRole(QPalette::Dark);
    PageView = new QWidget;
    PageView->installEventFilter(this);
    PageArea->setWidget(PageView);
    PageArea->viewport()->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    connect(Button1, &QPushButton::clicked, this, &TPreviewForm::Button1Click);
    // The zoom by keyboard as well, as in other programs.
    auto* zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomIn, &QShortcut::activated, this, &TPreviewForm::Image1Click);
    auto* zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, this, &TPreviewForm::Image2Click);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    tools->addWidget(PreviousPage);
    tools->addWidget(NextPage);
    tools->addSpacing(6);
    tools->addWidget(PageNumber);
    tools->addStretch();
    tools->addWidget(Image1);
    tools->addWidget(Image2);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(PageArea, 1);
    layout->addLayout(closing);
    ShowPageNavigation();

    // As large as a page can usefully be shown, within the screen's free area less the window's
    // title bar and border.
    const QRect free = screen()->availableGeometry();
    const QSize decoration(16, 48);
    resize(QSize(760, 1060).boundedTo(free.size() - decoration));
    move(free.center() - rect().center());
    FitPage();
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageView && event->type() == QEvent::Paint) {
        QPainter page(PageView);
        FormPaint(page);
        return true;
    }
    if (watched == PageArea->viewport() && event->type() == QEvent::Resize)
        FitPage();
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1)
            Image1Click();
        else if (watched == Image2)
            Image2Click();
        else if (watched == PreviousPage)
            PreviousPageClick();
        else if (watched == NextPage)
            NextPageClick();
    }
    return QWidget::eventFilter(watched, event);
}

void TPreviewForm::FitPage() {
    const QPrinter* printer = ReportPrinter();
    const QSize page = printer ? ReportPage(*printer) : QSize();
    // A4's proportions while no printer tells the paper.
    const double tall = page.isEmpty() ? std::sqrt(2.0) : double(page.height()) / page.width();
    const int width = std::max(1, qRound(PageArea->viewport()->width() * PreviewScale / WholePage));
    const QSize size(width, std::max(1, qRound(width * tall)));
    if (PageView->size() != size)
        PageView->resize(size);
}

void TPreviewForm::Image1Click() {
    PreviewScale *= 1.1f;
    FitPage();
    PageView->update();
}

void TPreviewForm::Image2Click() {
    PreviewScale *= 0.9f;
    FitPage();
    PageView->update();
}

void TPreviewForm::Button1Click() {
    hide();
}

void TPreviewForm::PreviousPageClick() {
    if (PreviewPage > 0) {
        --PreviewPage;
        PageView->update();
    }
}

void TPreviewForm::NextPageClick() {
    if (PreviewPage + 1 < PageCount) {
        ++PreviewPage;
        PageView->update();
    }
}

void TPreviewForm::FormPaint(QPainter& window) {
    const QRect sheet = PageView->rect();
    window.fillRect(sheet, Qt::white);
    window.setPen(Qt::black);
    window.drawRect(sheet.adjusted(0, 0, -1, -1));

    // The printed page, drawn with a scaling rather than into an image so that its text stays
    // sharp.
    const QPrinter* printer = ReportPrinter();
    const std::optional<ReportData> report = Report();
    PageCount = 1;
    if (printer && report) {
        const QSize page = ReportPage(*printer);
        if (!page.isEmpty()) {
            window.scale(double(sheet.width()) / page.width(),
                         double(sheet.height()) / page.height());
            PageCount = RenderReport(window, *report, page.height(), PreviewPage);
            // The report may have shrunk since the user turned to this page.
            if (PreviewPage >= PageCount) {
                PreviewPage = PageCount - 1;
                RenderReport(window, *report, page.height(), PreviewPage);
            }
        }
    }
    ShowPageNavigation();
}

void TPreviewForm::ShowPageNavigation() {
    PreviewPage = std::min(PreviewPage, PageCount - 1);
    const QString number = QStringLiteral("Page %1 of %2").arg(PreviewPage + 1).arg(PageCount);
    if (PageNumber->text() != number)
        PageNumber->setText(number);
    const bool severalPages = PageCount > 1;
    for (QLabel* navigation : {PreviousPage, NextPage, PageNumber})
        if (navigation->isVisibleTo(this) != severalPages)
            navigation->setVisible(severalPages);
}
