#include "tools/TestGeneration.h"

#include "tools/Chisquare.h"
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
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

constexpr int CalculatorRows = 9;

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

QTableWidgetItem* FixedItem(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

const QStringList& TTestGenerationForm::CommonRatios() {
    static const QStringList ratios = {"1:1",   "3:1", "1:2:1",  "9:3:3:1", "1:1:1:1",
                                       "9:3:4", "9:7", "12:3:1", "15:1"};
    return ratios;
}

TTestGenerationForm::TTestGenerationForm(const QString& generationName,
                                         const PhenotypeCounts& classes, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Test generation ") + generationName);

    Intro = new QLabel(
        QStringLiteral("Does %1 fit a ratio? Type the expected ratio part of each class "
                       "(e.g. 9, 3, 3 and 1, or 2.5), or pick a common ratio. A class left "
                       "empty stays out of the test.")
            .arg(generationName));
    Intro->setWordWrap(true);

    CommonRatio = new QComboBox;
    CommonRatio->addItem(QStringLiteral("(pick one)"));
    CommonRatio->addItems(CommonRatios());
    auto* ratioLabel = new QLabel(QStringLiteral("Common ratio:"));
    ratioLabel->setBuddy(CommonRatio);

    PhenotypeCounts sorted = classes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    Classes = new QTableWidget(static_cast<int>(sorted.size()), 5);
    Classes->setHorizontalHeaderLabels({QStringLiteral("Phenotype"), QStringLiteral("Observed"),
                                        QStringLiteral("Ratio"), QStringLiteral("Expected"),
                                        QStringLiteral("(O - E)\u00b2 / E")});
    Classes->verticalHeader()->hide();
    Classes->verticalHeader()->setDefaultSectionSize(22);
    Classes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Classes->horizontalHeader()->setSectionResizeMode(PhenotypeColumn,
                                                      QHeaderView::ResizeToContents);
    Classes->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Classes->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < std::ssize(sorted); ++row) {
        Classes->setItem(row, PhenotypeColumn,
                         FixedItem(QString::fromStdString(sorted[row].first), Qt::AlignLeft));
        Classes->setItem(row, ObservedColumn, FixedItem(QString::number(sorted[row].second)));
        auto* part = new QTableWidgetItem;
        part->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        part->setToolTip(QStringLiteral("This class's part of the ratio; empty leaves it out"));
        Classes->setItem(row, RatioColumn, part);
        Classes->setItem(row, ExpectedColumn, FixedItem(QString()));
        Classes->setItem(row, ContributionColumn, FixedItem(QString()));
    }
    Classes->setMinimumHeight(std::min(10, std::max(4, Classes->rowCount())) * 22 +
                              Classes->horizontalHeader()->height() + 4);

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
    Warning->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto* results = new QFormLayout;
    results->addRow(QStringLiteral("Chi-square sum:"), ChiSquare);
    results->addRow(QStringLiteral("Degrees of freedom:"), Freedom);
    results->addRow(QStringLiteral("Critical value for 95%:"), Crit);
    results->addRow(QStringLiteral("P-value:"), PValue);

    Explanation = new QLabel(QStringLiteral(
        "Expected = the total of the classes tested, shared out by the ratio. Each class adds "
        "(O - E)\u00b2 / E to the chi-square sum; the degrees of freedom are the classes tested "
        "minus one. The p-value is the chance of a deviation at least this large if the ratio "
        "is true: below 0.05 the deviation is called significant, and the ratio is rejected."));
    Explanation->setWordWrap(true);
    Explanation->setStyleSheet(QStringLiteral("color: palette(dark);"));

    ToCalculator = new QPushButton(QStringLiteral("Open in chi-square calculator"));
    ToCalculator->setToolTip(
        QStringLiteral("Copy the classes tested into a chi-square calculator"));
    CloseButton = new QPushButton(QStringLiteral("Close"));

    auto* ratioRow = new QHBoxLayout;
    ratioRow->addWidget(ratioLabel);
    ratioRow->addWidget(CommonRatio);
    ratioRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ToCalculator);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Intro);
    layout->addLayout(ratioRow);
    layout->addWidget(Classes, 1);
    layout->addLayout(results);
    layout->addWidget(Verdict);
    layout->addWidget(Warning);
    layout->addWidget(Explanation);
    layout->addLayout(buttons);

    connect(CommonRatio, &QComboBox::activated, this, &TTestGenerationForm::CommonRatioChange);
    connect(Classes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == RatioColumn)
            Calculate();
    });
    connect(ToCalculator, &QPushButton::clicked, this, &TTestGenerationForm::ToCalculatorClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    resize(520, 560);
    move(screen()->availableGeometry().center() - rect().center());
    Calculate();
}

void TTestGenerationForm::CommonRatioChange(int index) {
    if (index <= 0)
        return;
    QList<double> parts;
    for (const QString& part : CommonRatios()[index - 1].split(':'))
        parts << part.toDouble();
    std::sort(parts.begin(), parts.end(), std::greater<>());
    {
        const QSignalBlocker blocker(Classes);
        for (int row = 0; row < Classes->rowCount(); ++row)
            Classes->item(row, RatioColumn)
                ->setText(row < parts.size() ? Notation().toString(parts[row]) : QString());
    }
    Calculate();
    if (parts.size() > Classes->rowCount())
        Warning->setText(QStringLiteral("The ratio %1 has %2 classes, but this generation shows "
                                        "only %3. Breed more flies, or test a ratio that fits.")
                             .arg(CommonRatios()[index - 1])
                             .arg(parts.size())
                             .arg(Classes->rowCount()));
}

void TTestGenerationForm::ClearResults() {
    tested.clear();
    for (QLineEdit* field : {ChiSquare, Freedom, Crit, PValue})
        field->clear();
    Verdict->clear();
    ToCalculator->setEnabled(false);
    const QSignalBlocker blocker(Classes);
    for (int row = 0; row < Classes->rowCount(); ++row) {
        Classes->item(row, ExpectedColumn)->setText(QString());
        Classes->item(row, ContributionColumn)->setText(QString());
    }
}

void TTestGenerationForm::Calculate() {
    ClearResults();
    Warning->clear();

    std::vector<int> rows;
    std::vector<double> parts;
    long long total = 0;
    double partSum = 0.0;
    for (int row = 0; row < Classes->rowCount(); ++row) {
        const QString text = Classes->item(row, RatioColumn)->text().trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<double> part = ReadNumber(text);
        if (!part || !(*part > 0.0)) {
            Warning->setText(QStringLiteral("\"%1\" is not a ratio part. Type a number above 0, "
                                            "such as 9 or 2.5, or leave the class empty.")
                                 .arg(text));
            return;
        }
        rows.push_back(row);
        parts.push_back(*part);
        partSum += *part;
        total += Classes->item(row, ObservedColumn)->text().toLongLong();
    }
    if (rows.empty())
        return; // nothing typed yet
    if (rows.size() < 2) {
        Warning->setText(QStringLiteral("Give at least two classes a ratio part to test."));
        return;
    }
    if (total == 0) {
        Warning->setText(QStringLiteral("The classes tested hold no flies."));
        return;
    }

    double sum = 0.0;
    bool smallExpected = false;
    const QSignalBlocker blocker(Classes);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int observed = Classes->item(rows[i], ObservedColumn)->text().toInt();
        const double expected = total * parts[i] / partSum;
        const double deviation = observed - expected;
        const double contribution = deviation * deviation / expected;
        sum += contribution;
        smallExpected = smallExpected || expected < 5.0;
        tested.emplace_back(observed, expected);
        Classes->item(rows[i], ExpectedColumn)->setText(Notation().toString(expected, 'f', 2));
        Classes->item(rows[i], ContributionColumn)
            ->setText(Notation().toString(contribution, 'f', 3));
    }
    const int degreesOfFreedom = static_cast<int>(rows.size()) - 1;
    const double p = ChiSquareUpperTail(sum, degreesOfFreedom);
    ChiSquare->setText(Notation().toString(sum, 'f', 5));
    Freedom->setText(QString::number(degreesOfFreedom));
    Crit->setText(Notation().toString(ChiSquareCritical95(degreesOfFreedom), 'f', 5));
    PValue->setText(PValueText(p));
    Verdict->setText(VerdictText(p));
    ToCalculator->setEnabled(true);
    if (smallExpected)
        Warning->setText(QStringLiteral("An expected count is below 5: the chi-square test is "
                                        "unreliable there. Merge small classes or breed more "
                                        "flies."));
}

void TTestGenerationForm::ToCalculatorClick() {
    if (tested.empty())
        return;
    if (tested.size() > CalculatorRows) {
        ShowMessage(this, QStringLiteral("Warning"),
                    QStringLiteral("The chi-square calculator takes at most nine classes."));
        return;
    }
    TChiSquareForm* calculator = ShowChiSquareCalculator(parentWidget());
    calculator->SetRows(tested);
    calculator->Button1Click();
}

TTestGenerationForm* ShowTestGeneration(QWidget* parent, const QString& generationName,
                                        const PhenotypeCounts& classes) {
    auto* form = new TTestGenerationForm(generationName, classes, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}
