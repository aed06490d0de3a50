// Draws each teaching window into a PNG file, and the report of an experiment into PDF files,
// for looking at them:
//   teaching_gallery OUTPUT_FOLDER PROGRAM_FOLDER

#include "tools/Chisquare.h"
#include "tools/ChrMapForm.h"
#include "tools/MapGenes.h"
#include "tools/Preview.h"
#include "tools/StartupTips.h"
#include "tools/TestGeneration.h"
#include "tools/Welcome.h"
#include "tools/about.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

namespace {
// Shows the window and runs pending events before grabbing it, so the PNG captures the window
// after showing it has been handled. The file is NAME.png inside the folder given.
void Save(QWidget& window, const QDir& folder, const QString& name) {
    window.show();
    QApplication::processEvents();
    window.grab().save(folder.filePath(name + ".png"));
}

// A bar chart of an F2 as the experiment window shows one.
QChartView* PhenotypeChart() {
    // One unnamed bar set holds both counts, in the same order as the categories appended to the
    // bottom axis: 152 under "Wild" and 48 under "w".
    auto* bars = new QBarSet(QString());
    *bars << 152 << 48;
    bars->setColor(Qt::red);
    auto* series = new QBarSeries;
    series->append(bars);
    series->setLabelsVisible(true);
    series->setLabelsFormat("@value");
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle("F2 phenotypes");
    chart->legend()->hide();
    auto* phenotypes = new QBarCategoryAxis;
    phenotypes->append({"Wild", "w"});
    auto* counts = new QValueAxis;
    counts->setTitleText("# Individuals");
    counts->setLabelFormat("%d");
    // Both axes go into the chart before the series attaches to them, because attachAxis works
    // only with axes the chart already holds.
    chart->addAxis(phenotypes, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(phenotypes);
    series->attachAxis(counts);
    // The view owns the chart. The caller keeps the view, and its 410 by 280 size becomes the
    // chart size of the F2 generation in the report.
    auto* view = new QChartView(chart);
    view->resize(410, 280);
    return view;
}

// Fills only the fields every generation has. The caller sets the fields a kind needs, such as
// tableColumns for a table or chartSize and drawChart for a chart.
ReportGeneration Generation(const QString& name, const QString& mother, const QString& father,
                            int individuals, ReportKind kind) {
    ReportGeneration generation;
    generation.name = name;
    generation.motherLabel = mother;
    generation.fatherLabel = father;
    generation.individuals = individuals;
    generation.kind = kind;
    return generation;
}

ReportData WhiteEyeExperiment(QChartView* chart) {
    // The generations start empty and get P1, F1, F2 and F3 below, in that order. The name and
    // number pairs after them are passed on as they stand.
    ReportData report{"White eyes", {}, {{"White eyes", 12}, {"Red eyes", 31}, {"Jar 3", 0}}};
    report.generations.push_back(Generation("P1", "None", "None", 2, ReportKind::Icons));
    ReportGeneration f1 = Generation("F1", "P1 (2)", "P1 (1)", 120, ReportKind::Table);
    f1.tableColumns = {{"Total", 120}, {"Wild", 120}};
    report.generations.push_back(f1);
    ReportGeneration f2 = Generation("F2", "F1 female", "F1 male", 200, ReportKind::Chart);
    f2.chartSize = chart->size();
    // The lambda holds the raw chart pointer, so the chart view must outlive the report and every
    // preview or print that calls drawChart. It scales the chart into whatever rectangle the
    // caller passes.
    f2.drawChart = [chart](QPainter& painter, const QRect& area) {
        chart->render(&painter, QRectF(area));
    };
    report.generations.push_back(f2);
    report.generations.push_back(Generation("F3", "F2 (4)", "F2 (9)", 60, ReportKind::Icons));
    return report;
}

// Prints and saves into the files given.
class FileDialogs : public Dialogs {
public:
    QString printFile;
    QString saveFile;
    // Sends the print to the PDF at printFile and returns true without asking, so printing goes
    // ahead. printFile must be set before the print command runs.
    bool Print(QWidget*, QPrinter* printer) override {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printFile);
        return true;
    }
    // Gives saveFile whatever caption, folder or filter is asked for.
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return saveFile;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Both the output folder and the program folder are required. The QApplication is built first
    // because every window below needs it.
    if (argc < 3)
        return 1;
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString programFolder = QString::fromLocal8Bit(argv[2]);

    TChiSquareForm chiSquare;
    // Fills the first two columns of the first two rows of the calculator's frequency table, row
    // by row, then runs the calculation so the PNG shows a result.
    const char* counts[][2] = {{"752", "750"}, {"248", "250"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            chiSquare.FreqTable->item(row, column)->setText(counts[row][column]);
    chiSquare.Button1Click();
    Save(chiSquare, output, "chisquare");

    TTestGenerationForm test("F2",
                             {{"Wild (F)", 286}, {"w (M)", 97}, {"Wild (M)", 147}, {"w (F)", 3}});
    Save(test, output, "testgeneration-start");
    // CommonRatioChange is called after setting the index, as the tests of this window also do.
    test.CommonRatio->setCurrentIndex(5); // 1:1:1:1
    test.CommonRatioChange(5);
    Save(test, output, "testgeneration-ratio");
    TTestGenerationForm f2("F2", {{"Wild", 701},
                                  {"pr, b, vg", 200},
                                  {"b", 16},
                                  {"pr, b", 28},
                                  {"pr, vg", 27},
                                  {"vg", 26},
                                  {"b, vg", 2}});
    f2.CommonRatio->setCurrentIndex(2); // 3:1
    f2.CommonRatioChange(2);
    Save(f2, output, "testgeneration-f2");

    const PhenotypeCounts testcross = {{"Wild", 4114},  {"pr, b, vg", 4132}, {"b", 261},
                                       {"pr, vg", 280}, {"vg", 540},         {"pr, b", 640},
                                       {"pr", 19},      {"b, vg", 14}};
    TMapGenesForm mapping(
        {{"P1", {{"Wild (F)", 1}, {"pr, b, vg (M)", 1}}}, {"Testcross", testcross}});
    Save(mapping, output, "mapgenes");
    // The third locus box is set to "pr" and the analysis is run; the result is saved as the
    // refused state.
    mapping.Loci[2]->setCurrentText("pr");
    mapping.Analyse();
    Save(mapping, output, "mapgenes-refused");

    TChrMap map;
    Save(map, output, "chrmap-start");
    // Clicks the locus label reading "ci", then moves over the eleventh label before the second
    // capture.
    for (QLabel* label : map.LocusLabels)
        if (label->text() == "ci")
            map.Label6Click(label);
    map.Label6MouseMove(map.LocusLabels[10]);
    Save(map, output, "chrmap-clicked");

    // The tips are read from the program folder given on the command line.
    TTipForm tips(true, nullptr, programFolder);
    Save(tips, output, "tips");

    TWelcomeForm welcome;
    Save(welcome, output, "welcome");

    TAboutBox about;
    Save(about, output, "about");
    // The fly image needs no window: it is scaled to 240 by 264 and saved directly.
    DrawFly().scaled(240, 264).save(output.filePath("fly-x3.png"));

    // The chart view is shown, as each window is before its capture, before the report renders its
    // chart.
    QChartView* chart = PhenotypeChart();
    chart->show();
    ReportData experiment = WhiteEyeExperiment(chart);
    // The provider captures experiment by reference and returns a copy on each call. experiment
    // must therefore outlive the preview and the print below.
    const ReportProvider report = [&experiment] { return experiment; };
    TPreviewForm preview(report);
    Save(preview, output, "preview");
    preview.NextPageClick();
    Save(preview, output, "preview-page2");
    preview.PreviousPageClick();
    for (int press = 0; press < 3; ++press)
        preview.Image1Click();
    Save(preview, output, "preview-larger");

    ReportData longExperiment = experiment;
    // Adds F4 to F40, 37 generations whose parents are two individuals of the one before. This
    // gives a report long enough that the preview has a second page.
    for (int filial = 4; filial <= 40; ++filial)
        longExperiment.generations.push_back(
            Generation(QString("F%1").arg(filial), QString("F%1 (1)").arg(filial - 1),
                       QString("F%1 (2)").arg(filial - 1), 10, ReportKind::Icons));
    // Same lifetime rule as the first provider: longExperiment must outlive this preview and the
    // PDF export.
    TPreviewForm longPreview([&longExperiment] { return longExperiment; });
    Save(longPreview, output, "preview-long");
    longPreview.NextPageClick();
    Save(longPreview, output, "preview-long-page2");

    // Routes printing and saving to the files below. The dialogs are reset to nullptr before files
    // goes out of scope.
    FileDialogs files;
    SetDialogs(&files);
    files.printFile = output.filePath("printed.pdf");
    FilePrintExecute(nullptr, report);
    files.saveFile = output.filePath("exported");
    FileExportPdfExecute(nullptr, [&longExperiment] { return longExperiment; });
    SetDialogs(nullptr);
    return 0;
}
