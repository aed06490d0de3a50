/*
 * A window that tests one generation's phenotype counts against a ratio with the chi-square test,
 * the ratio typed per class or picked from a list of common ones. The constructor builds a table
 * of classes sorted by count, and every change to it runs Calculate again: typing a part, picking
 * a ratio, or adding an empty class. Calculate checks all the parts, works out the expected counts
 * and the chi-square sum, and writes the table and result fields only once the p-value is known.
 * The last successful test is kept in `tested`, as observed/expected pairs that can be sent to a
 * chi-square calculator. Signal blockers stop the form's own text changes from re-entering
 * Calculate through itemChanged.
 */
#include "tools/TestGeneration.h"

#include "fly/Error.h"
#include "tools/Chisquare.h"
#include "tools/FittedWindow.h"
#include "tools/Statistics.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The chi-square calculator takes this many rows, so ToCalculatorClick refuses larger tests.
constexpr int CalculatorRows = 9;
// Parts beyond these bounds are typing slips; within them every sum stays finite.
constexpr double LargestPart = 1e6;
// For example, parts 0.5 and 600000 are 1.2e6 apart, so Calculate rejects them.
constexpr double WidestSpread = 1e6; // largest part / smallest part
// The table grows to this many rows; any more scroll.
constexpr int TableRowsShown = 12;

// Numbers are shown in the user's locale but without group separators, so 1500 is written as one
// number.
QLocale Notation() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QLineEdit* ResultField() {
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    return edit;
}

// The flags leave out ItemIsEditable, so these cells stay fixed although the table allows every
// edit trigger.
QTableWidgetItem* FixedItem(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// Default flags keep the cell editable; this is where the student types the ratio part.
QTableWidgetItem* PartItem() {
    auto* part = new QTableWidgetItem;
    part->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    part->setToolTip(
        TTestGenerationForm::tr("This class's part of the ratio; empty leaves it out"));
    return part;
}

// The parts of a common ratio, largest first.
QList<double> RatioParts(const QString& ratio) {
    QList<double> parts;
    for (const QString& part : ratio.split(':'))
        parts << part.toDouble();
    // Sorted to match the table, whose rows go from most flies to fewest. So "9:3:4" gives 9, 4,
    // 3, and the second most common class gets 4.
    std::sort(parts.begin(), parts.end(), std::greater<>());
    return parts;
}

} // namespace

const QStringList& TTestGenerationForm::CommonRatios() {
    // The combo box lists these after "(pick one)", so combo index i is ratio i - 1.
    static const QStringList ratios = {"1:1",   "3:1", "1:2:1",  "9:3:3:1", "1:1:1:1",
                                       "9:3:4", "9:7", "12:3:1", "15:1"};
    return ratios;
}

TTestGenerationForm::TTestGenerationForm(const QString& generationName,
                                         const PhenotypeCounts& classes, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(tr("Test generation %1").arg(generationName));

    Intro = new QLabel(tr("Does %1 fit a ratio? Type the expected ratio part of each class "
                          "(e.g. 9, 3, 3 and 1, or 2.5), or pick a common ratio. A class left "
                          "empty stays out of the test. A ratio may predict a class that shows "
                          "no flies: add it with \"Add class\".")
                           .arg(generationName));
    Intro->setWordWrap(true);

    CommonRatio = new QComboBox;
    CommonRatio->addItem(tr("(pick one)"));
    CommonRatio->addItems(CommonRatios());
    CommonRatio->setAccessibleName(tr("Common ratio"));
    auto* ratioLabel = new QLabel(tr("Common ratio:"));
    ratioLabel->setBuddy(CommonRatio);
    AddClass = new QPushButton(tr("Add class"));
    AddClass->setToolTip(tr("Add a class that this generation does not show, with 0 flies"));

    // Largest count first, so that RatioParts' largest part lands on the largest class;
    // stable_sort keeps the given order among equal counts.
    PhenotypeCounts sorted = classes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    Classes = new QTableWidget(static_cast<int>(sorted.size()), 5);
    Classes->setAccessibleName(tr("Classes"));
    Classes->setHorizontalHeaderLabels({tr("Phenotype"), tr("Observed"), tr("Ratio"),
                                        tr("Expected"), QStringLiteral("(O - E)\u00b2 / E")});
    Classes->verticalHeader()->hide();
    Classes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Classes->horizontalHeader()->setSectionResizeMode(PhenotypeColumn,
                                                      QHeaderView::ResizeToContents);
    Classes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Classes->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Classes->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < std::ssize(sorted); ++row) {
        Classes->setItem(row, PhenotypeColumn,
                         FixedItem(QString::fromStdString(sorted[row].first), Qt::AlignLeft));
        Classes->setItem(row, ObservedColumn, FixedItem(QString::number(sorted[row].second)));
        Classes->setItem(row, RatioColumn, PartItem());
        Classes->setItem(row, ExpectedColumn, FixedItem(QString()));
        Classes->setItem(row, ContributionColumn, FixedItem(QString()));
    }

    ChiSquare = ResultField();
    Freedom = ResultField();
    Crit = ResultField();
    PValue = ResultField();
    Verdict = new QLabel;
    Verdict->setWordWrap(true);
    QFont bold = Verdict->font();
    bold.setBold(true);
    Verdict->setFont(bold);
    Warning = new QLabel;
    Warning->setWordWrap(true);
    Warning->setStyleSheet(QStringLiteral("color: %1;").arg(WarningColour(palette()).name()));

    auto* results = new QFormLayout;
    results->setRowWrapPolicy(QFormLayout::WrapLongRows);
    results->addRow(tr("Chi-square sum:"), ChiSquare);
    results->addRow(tr("Degrees of freedom:"), Freedom);
    results->addRow(tr("Critical value for 95%:"), Crit);
    results->addRow(tr("P-value:"), PValue);

    Explanation = new QLabel(
        tr("Expected = the total of the classes tested, shared out by the ratio. Each class adds "
           "(O - E)\u00b2 / E to the chi-square sum; the degrees of freedom are the classes tested "
           "minus one. The p-value is the chance of a deviation at least this large if the ratio "
           "is true: below 0.05 the deviation is called significant, and the ratio is rejected."));
    Explanation->setWordWrap(true);
    Explanation->setForegroundRole(QPalette::PlaceholderText);

    ToCalculator = new QPushButton(tr("Open in chi-square calculator"));
    ToCalculator->setToolTip(tr("Copy the classes tested into a chi-square calculator"));
    CloseButton = new QPushButton(tr("Close"));

    auto* ratioRow = new QHBoxLayout;
    ratioRow->addWidget(ratioLabel);
    ratioRow->addWidget(CommonRatio);
    ratioRow->addStretch();
    ratioRow->addWidget(AddClass);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Intro);
    column->addLayout(ratioRow);
    column->addWidget(Classes);
    column->addLayout(results);
    column->addWidget(Verdict);
    column->addWidget(Warning);
    column->addWidget(Explanation);
    column->addStretch();
    Area = ScrollingContent(content);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ToCalculator);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Area, 1);
    layout->addLayout(buttons);

    connect(CommonRatio, &QComboBox::activated, this, &TTestGenerationForm::CommonRatioChange);
    connect(AddClass, &QPushButton::clicked, this, &TTestGenerationForm::AddClassClick);
    // itemChanged also fires for names typed into added classes, so only the ratio column leads to
    // a new test.
    connect(Classes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == RatioColumn) {
            // Parts typed by hand are the student's own ratio.
            CommonRatio->setCurrentIndex(0);
            Calculate();
        }
    });
    connect(ToCalculator, &QPushButton::clicked, this, &TTestGenerationForm::ToCalculatorClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    FitTableHeight();
    Calculate();
    // Wide enough for the table's columns and about eighty characters of text.
    int tableWidth = 2 * Classes->frameWidth();
    Classes->resizeColumnsToContents();
    for (int i = 0; i < Classes->columnCount(); ++i)
        tableWidth +=
            std::max(Classes->columnWidth(i), Classes->horizontalHeader()->sectionSizeHint(i)) +
            fontMetrics().averageCharWidth();
    OpenFitted(this, Area, std::max(tableWidth, 80 * fontMetrics().averageCharWidth()));
}

void TTestGenerationForm::FitTableHeight() {
    // Row and header heights follow the font only once the style has polished the table.
    Classes->ensurePolished();
    Classes->horizontalHeader()->ensurePolished();
    // Between two and twelve rows are shown. For example, 20 classes give a twelve-row table with
    // a scroll bar, and one class still gets room for two rows.
    const int rows = std::clamp(Classes->rowCount(), 2, TableRowsShown);
    Classes->setFixedHeight(Classes->horizontalHeader()->sizeHint().height() +
                            rows * Classes->verticalHeader()->defaultSectionSize() +
                            2 * Classes->frameWidth());
    Classes->setVerticalScrollBarPolicy(
        Classes->rowCount() > TableRowsShown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TTestGenerationForm::CommonRatioChange(int index) {
    // "(pick one)" keeps the parts, now as the student's own.
    if (index <= 0) {
        Calculate();
        return;
    }
    // Parts go to the rows in order, and rows beyond them are emptied. For example, 1:2:1 on four
    // classes gives 2, 1, 1 and leaves the fourth out.
    const QList<double> parts = RatioParts(CommonRatios()[index - 1]);
    {
        // Without the blocker, each setText would reach the itemChanged handler, reset the combo
        // box to "(pick one)" and recalculate partway through.
        const QSignalBlocker blocker(Classes);
        for (int row = 0; row < Classes->rowCount(); ++row)
            Classes->item(row, RatioColumn)
                ->setText(row < parts.size() ? Notation().toString(parts[row]) : QString());
    }
    Calculate();
}

void TTestGenerationForm::AddClassClick() {
    // The new class goes last with 0 flies, and its name item has default flags, so the student
    // can type it.
    const int row = Classes->rowCount();
    {
        // The five items are set with signals blocked, so no handler sees the row half built.
        const QSignalBlocker blocker(Classes);
        Classes->insertRow(row);
        auto* name = new QTableWidgetItem(tr("Class %1").arg(row + 1));
        name->setToolTip(tr("Type the phenotype of this class"));
        Classes->setItem(row, PhenotypeColumn, name);
        Classes->setItem(row, ObservedColumn, FixedItem(QStringLiteral("0")));
        Classes->setItem(row, RatioColumn, PartItem());
        Classes->setItem(row, ExpectedColumn, FixedItem(QString()));
        Classes->setItem(row, ContributionColumn, FixedItem(QString()));
    }
    FitTableHeight();
    // A picked ratio is shared out again over the classes now shown.
    if (CommonRatio->currentIndex() > 0)
        CommonRatioChange(CommonRatio->currentIndex());
    Classes->scrollToItem(Classes->item(row, PhenotypeColumn));
    Classes->setCurrentCell(row, PhenotypeColumn);
    // The name cell opens for editing at once. Typing there changes no ratio part, so the test is
    // not redone.
    Classes->editItem(Classes->item(row, PhenotypeColumn));
}

// Returns a warning sentence when a picked ratio cannot be applied, or an empty string when it can
// or none is picked. There are two cases: more parts than classes, or classes beyond the parts
// that hold flies.
QString TTestGenerationForm::RatioMismatch() const {
    const int index = CommonRatio->currentIndex();
    if (index <= 0)
        return {};
    const QString ratio = CommonRatios()[index - 1];
    const qsizetype parts = RatioParts(ratio).size();
    if (parts > Classes->rowCount())
        return tr("The ratio %1 has %2 parts, but this generation shows only %3 classes. If the "
                  "ratio predicts a class that has no flies, add it with \"Add class\"; "
                  "otherwise test a ratio that fits.")
            .arg(ratio)
            .arg(parts)
            .arg(Classes->rowCount());
    // Quoted, as phenotype names hold commas themselves.
    QStringList left;
    // These are the rows that CommonRatioChange left empty. Rows added with 0 flies may stay out;
    // rows with flies may not. For example, 9:3:4 on four classes whose fourth holds 5 flies names
    // that class.
    for (int row = static_cast<int>(parts); row < Classes->rowCount(); ++row)
        if (Classes->item(row, ObservedColumn)->text().toInt() > 0)
            left << QStringLiteral("\"%1\"").arg(Classes->item(row, PhenotypeColumn)->text());
    if (!left.isEmpty())
        return tr("The ratio %1 has %2 parts, but %3 classes hold flies: %4 would be left out, "
                  "though the ratio predicts no such flies. Test a ratio that fits, or type the "
                  "parts yourself.")
            .arg(ratio)
            .arg(parts)
            .arg(parts + left.size())
            .arg(QLocale().createSeparatedList(left));
    return {};
}

void TTestGenerationForm::ShowWarnings(const QStringList& warnings) {
    Warning->setText(warnings.join('\n'));
    // The label takes no room when there is nothing to warn about.
    Warning->setVisible(!warnings.isEmpty());
}

void TTestGenerationForm::ClearResults() {
    // Emptied first so that a failed test can never send stale pairs to the calculator.
    tested.clear();
    for (QLineEdit* field : {ChiSquare, Freedom, Crit, PValue})
        field->clear();
    Verdict->clear();
    ToCalculator->setEnabled(false);
    // Blocked so that blanking the result cells emits no itemChanged.
    const QSignalBlocker blocker(Classes);
    for (int row = 0; row < Classes->rowCount(); ++row) {
        Classes->item(row, ExpectedColumn)->setText(QString());
        Classes->item(row, ContributionColumn)->setText(QString());
    }
}

void TTestGenerationForm::Calculate() {
    // Every call starts from a blank result, so each early return below leaves only the warnings
    // showing.
    ClearResults();
    QStringList warnings;
    bool testable = true;

    const QString mismatch = RatioMismatch();
    // A mismatch stops the test but not the checks below, so all problems are reported together.
    if (!mismatch.isEmpty()) {
        warnings << mismatch;
        testable = false;
    }

    std::vector<int> rows;
    std::vector<double> parts;
    long long total = 0;
    // A bad part makes the test fail but does not end the loop, so every bad part is named.
    for (int row = 0; row < Classes->rowCount(); ++row) {
        const QString text = Classes->item(row, RatioColumn)->text().trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<double> part = ReadNumber(text);
        // The negated comparison also rejects NaN, which fails every comparison.
        if (!part || !(*part > 0.0)) {
            warnings << tr("\"%1\" is not a ratio part. Type a number above 0, such as 9 or 2.5, "
                           "or leave the class empty.")
                            .arg(text);
            testable = false;
            continue;
        }
        if (*part > LargestPart) {
            warnings << tr("\"%1\" is too large for a ratio part: type parts up to %2.")
                            .arg(text, Notation().toString(LargestPart, 'f', 0));
            testable = false;
            continue;
        }
        rows.push_back(row);
        parts.push_back(*part);
        // Only classes with a part count toward the total that is shared out.
        total += Classes->item(row, ObservedColumn)->text().toLongLong();
    }
    if (!parts.empty()) {
        // The iterator offsets map back through `rows` to the table cells, so the warning quotes
        // the parts as typed.
        const auto [smallest, largest] = std::minmax_element(parts.begin(), parts.end());
        if (*largest / *smallest > WidestSpread) {
            warnings << tr("The parts %1 and %2 are too far apart: the largest part may be at "
                           "most a million times the smallest.")
                            .arg(
                                Classes->item(rows[largest - parts.begin()], RatioColumn)->text(),
                                Classes->item(rows[smallest - parts.begin()], RatioColumn)->text());
            testable = false;
        }
    }
    // One class would leave zero degrees of freedom, which ChiSquareUpperTail rejects.
    if (testable && rows.size() == 1) {
        warnings << tr("Give at least two classes a ratio part to test.");
        testable = false;
    }
    // With no flies every expected count would be 0, and each contribution would divide by zero.
    if (testable && rows.size() >= 2 && total == 0) {
        warnings << tr("The classes tested hold no flies.");
        testable = false;
    }
    // Also reached when no class has a part; then the form shows only the warnings, if any.
    if (!testable || rows.empty()) {
        ShowWarnings(warnings);
        return;
    }

    // Worked out whole before anything is shown, so that a failure leaves no half of it.
    double partSum = 0.0;
    for (double part : parts)
        partSum += part;
    struct Row {
        int observed;
        double expected;
        double contribution;
    };
    std::vector<Row> worked;
    double sum = 0.0;
    bool smallExpected = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int observed = Classes->item(rows[i], ObservedColumn)->text().toInt();
        // For example, a total of 160 and parts 9, 3, 3, 1 (sum 16) give 90, 30, 30, 10. An
        // observed 95 then adds 25 / 90 ≈ 0.278.
        const double expected = total * parts[i] / partSum;
        const double deviation = observed - expected;
        const double contribution = deviation * deviation / expected;
        sum += contribution;
        // Any class expected below five triggers the reliability warning after the results.
        smallExpected = smallExpected || expected < 5.0;
        worked.push_back({observed, expected, contribution});
    }
    // At least two classes were tested, so this is at least 1, as ChiSquareUpperTail and
    // ChiSquareCritical95 require.
    const int degreesOfFreedom = static_cast<int>(rows.size()) - 1;
    double p = 0.0;
    try {
        p = ChiSquareUpperTail(sum, degreesOfFreedom);
    } catch (const CGeneralError&) {
        warnings << tr("These parts give no chi-square sum that can be worked out. Type parts "
                       "closer to each other.");
        ShowWarnings(warnings);
        return;
    }

    // Blocked so that writing expected values and contributions does not re-enter Calculate.
    const QSignalBlocker blocker(Classes);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Pairs are kept in table order of the rows tested, the same order the calculator
        // receives.
        tested.emplace_back(worked[i].observed, worked[i].expected);
        Classes->item(rows[i], ExpectedColumn)
            ->setText(Notation().toString(worked[i].expected, 'f', 2));
        Classes->item(rows[i], ContributionColumn)
            ->setText(Notation().toString(worked[i].contribution, 'f', 3));
    }
    ChiSquare->setText(Notation().toString(sum, 'f', 5));
    Freedom->setText(QString::number(degreesOfFreedom));
    Crit->setText(Notation().toString(ChiSquareCritical95(degreesOfFreedom), 'f', 5));
    PValue->setText(PValueText(p));
    Verdict->setText(VerdictText(p));
    ToCalculator->setEnabled(true);
    // Warnings that came before the results, such as a mismatch, end the function earlier; this
    // one shows alongside them.
    if (smallExpected)
        warnings << tr("An expected count is below 5: the chi-square test is unreliable there. "
                       "Merge small classes or breed more flies.");
    ShowWarnings(warnings);
}

void TTestGenerationForm::ToCalculatorClick() {
    // Empty after any failed test; the button is then disabled too.
    if (tested.empty())
        return;
    if (tested.size() > CalculatorRows) {
        ShowMessage(this, tr("Warning"),
                    tr("The chi-square calculator takes at most nine classes."));
        return;
    }
    // The calculator is opened for this window's parent, not as a child of this form.
    TChiSquareForm* calculator = ShowChiSquareCalculator(parentWidget());
    calculator->SetRows(tested);
    calculator->Button1Click();
}

TTestGenerationForm* ShowTestGeneration(QWidget* parent, const QString& generationName,
                                        const PhenotypeCounts& classes) {
    auto* form = new TTestGenerationForm(generationName, classes, parent);
    // Closing deletes the form, so the returned pointer must not be used after the window is
    // closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}
