/*
 * A chi-square goodness-of-fit calculator window and the number reading and formatting it shares.
 * Rows of observed counts and expected values are typed, or handed over by SetRows; Calculate
 * first rewrites cells typed with the other decimal mark, then sums (observed −
 * expected)²/expected over the leading rows up to the first one with an empty cell, and shows the
 * sum, the tabled critical value, the upper-tail p-value and a verdict. A handed-over expected
 * value keeps its exact double behind a rounded display for as long as the cell shows that
 * display.
 */
#include "tools/Chisquare.h"

#include "ui/Dialogs.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The user's own notation without group separators, as a calculator shows plain numbers.
QLocale UserNotation() {
    QLocale locale;
    // Rejecting group separators keeps the other-mark reading below strict, and omitting them
    // keeps output such as 3750.00000 plain.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

std::optional<double> ReadNumber(const QString& typed, QString* shown) {
    const QString text = typed.trimmed();
    const QLocale user;
    bool userOk = false;
    const double userValue = user.toDouble(text, &userOk);

    // The other decimal mark, with no group separators at all.
    const QLocale plain = UserNotation();
    const QString decimal = plain.decimalPoint();
    const QString other =
        decimal == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    QString otherText;
    bool otherOk = false;
    double otherValue = 0.0;
    // Only text with the other mark and none of the user's own is reread: for a user whose mark is
    // ",", "0.25" becomes "0,25".
    if (text.contains(other) && !text.contains(decimal)) {
        otherText = QString(text).replace(other, decimal);
        otherValue = plain.toDouble(otherText, &otherOk);
    }

    if (userOk && otherOk && userValue != otherValue)
        return std::nullopt; // "3,750": three thousand or three and three quarters?
    // The user's reading wins when it is the only one or both agree; shown then keeps the typed
    // text, whereas the other-mark reading hands back its converted text for the cell. Infinite
    // values give none.
    if (userOk && std::isfinite(userValue)) {
        if (shown)
            *shown = typed;
        return userValue;
    }
    if (otherOk && std::isfinite(otherValue)) {
        if (shown)
            *shown = otherText;
        return otherValue;
    }
    return std::nullopt;
}

namespace {

// Expected values divide their terms, so zero or negative ones give none.
std::optional<double> ReadExpected(const QString& text) {
    const std::optional<double> value = ReadNumber(text);
    if (!value || *value <= 0.0)
        return std::nullopt;
    return value;
}

// Observed counts must be whole and between 0 and the largest int: "12.0" passes as 12, while
// "12.5" and "-1" give none.
std::optional<int> ReadObserved(const QString& text) {
    const std::optional<double> value = ReadNumber(text);
    if (!value || *value < 0.0 || *value > std::numeric_limits<int>::max() ||
        *value != std::floor(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

QLineEdit* LabelledEdit(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top - 16);
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, 225, 21);
    edit->setReadOnly(true);
    label->setBuddy(edit);
    return edit;
}

} // namespace

TChiSquareForm::TChiSquareForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Chi-square calculator"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(297, 450);

    Label1 = new QLabel(QStringLiteral("Chi-square test: random variations vs non-random."), this);
    Label1->setWordWrap(true);
    Label1->setGeometry(32, 8, 176, 34);

    FreqTable = new QTableWidget(DataRows, 2, this);
    FreqTable->setGeometry(32, 48, 225, 177);
    FreqTable->setHorizontalHeaderLabels(
        {QStringLiteral("Observed:"), QStringLiteral("Expected:")});
    FreqTable->verticalHeader()->hide();
    FreqTable->verticalHeader()->setDefaultSectionSize(24);
    FreqTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FreqTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FreqTable->setColumnWidth(0, 100);
    FreqTable->setColumnWidth(1, 100);
    FreqTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FreqTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FreqTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Every cell gets an item, which CellText, SetRows and ExpectedValue rely on without checking
    // for null.
    for (int row = 0; row < DataRows; ++row)
        for (int column = 0; column < 2; ++column)
            FreqTable->setItem(row, column, new QTableWidgetItem);

    Result = LabelledEdit(this, QStringLiteral("Chi-square sum:"), 32, 256);
    Crit = LabelledEdit(this, QStringLiteral("Critical value for 95%:"), 32, 304);

    PValue = LabelledEdit(this, QStringLiteral("P-value:"), 32, 352);
    Verdict = new QLabel(this);
    Verdict->setWordWrap(true);
    Verdict->setGeometry(32, 377, 225, 34);
    Verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button1 = new QPushButton(QStringLiteral("Calculate"), this);
    Button1->setGeometry(96, 416, 75, 25);
    Button2 = new QPushButton(QStringLiteral("Close"), this);
    Button2->setGeometry(184, 416, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TChiSquareForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TChiSquareForm::Button2Click);

    move(screen()->availableGeometry().center() - rect().center());
}

QString TChiSquareForm::CellText(int row, int column) const {
    return FreqTable->item(row, column)->text();
}

void TChiSquareForm::Button1Click() {
    // A number typed with the other decimal mark is shown in the user's notation.
    for (int row = 0; row < DataRows; ++row)
        for (int column = 0; column < 2; ++column) {
            QString shown;
            if (ReadNumber(CellText(row, column), &shown))
                FreqTable->item(row, column)->setText(shown);
        }

    double sum = 0.0;
    int rows = 0;
    bool failed = false;
    for (int row = 0; row < DataRows; ++row) {
        const QString observedText = CellText(row, 0);
        const QString expectedText = CellText(row, 1);
        // The first row with an empty cell ends the data: later rows are never read, so a gap
        // leaves everything below it out of the test.
        if (observedText.isEmpty() || expectedText.isEmpty())
            break;
        const std::optional<double> expected = ExpectedValue(row);
        const std::optional<int> observed = ReadObserved(observedText);
        if (!expected || !observed) {
            failed = true;
            break;
        }
        // Example: observed 30 against expected 25 adds (30 − 25)² / 25 = 1.0.
        const double deviation = *observed - *expected;
        sum += deviation * deviation / *expected;
        ++rows;
    }

    PValue->clear();
    Verdict->clear();
    // A bad row discards the sum, but rows read before it still count below, so the critical value
    // can show while the p-value stays blank.
    if (failed) {
        Result->setText(QStringLiteral("0.0"));
        ShowMessage(this, QStringLiteral("Error"), QStringLiteral("Enter an integer value."),
                    QMessageBox::Critical);
    } else {
        Result->setText(UserNotation().toString(sum, 'f', 5));
    }

    // Degrees of freedom are rows − 1: three rows give 2 d.f. and the entry CriticalValues95[2].
    // Fewer than two rows gives an error, which may follow the integer error.
    if (rows >= 2) {
        const int degreesOfFreedom = rows - 1;
        Crit->setText(UserNotation().toString(CriticalValues95[degreesOfFreedom], 'f', 5) +
                      QStringLiteral("  (") + QString::number(degreesOfFreedom) +
                      QStringLiteral(" d.f.)"));
        if (!failed) {
            // A sum too large for a double has a p-value of nothing.
            const double p = std::isfinite(sum) ? ChiSquareUpperTail(sum, degreesOfFreedom) : 0.0;
            PValue->setText(PValueText(p));
            Verdict->setText(VerdictText(p));
        }
    } else {
        ShowMessage(this, QStringLiteral("Error"), QStringLiteral("Too few rows."),
                    QMessageBox::Critical);
    }
}

void TChiSquareForm::SetRows(const std::vector<std::pair<int, double>>& rows) {
    for (int row = 0; row < DataRows; ++row) {
        const bool filled = row < std::ssize(rows);
        // Table rows beyond the list are cleared along with their stored values; list entries
        // beyond the table are ignored.
        FreqTable->item(row, 0)->setText(filled ? QString::number(rows[row].first) : QString());
        QTableWidgetItem* expected = FreqTable->item(row, 1);
        // Shown to at most two decimals; worked with exactly while the
        // cell shows what was handed over.
        const QString shown = filled ? HandedOverText(rows[row].second) : QString();
        expected->setText(shown);
        expected->setData(ExactValueRole, filled ? QVariant(rows[row].second) : QVariant());
        expected->setData(ExactTextRole, filled ? QVariant(shown) : QVariant());
    }
}

// Rounding to hundredths before the shortest formatting is what caps the decimals; the cell's data
// keeps the exact value.
QString TChiSquareForm::HandedOverText(double expected) {
    // At most two decimals, without trailing zeros: "519.23", "562.5", "150".
    return UserNotation().toString(std::round(expected * 100.0) / 100.0, 'g',
                                   QLocale::FloatingPointShortest);
}

std::optional<double> TChiSquareForm::ExpectedValue(int row) const {
    const QTableWidgetItem* cell = FreqTable->item(row, 1);
    const QVariant exact = cell->data(ExactValueRole);
    // The exact value counts only while the cell still shows the handed-over text; after an edit
    // the typed text is read instead. A stored value of zero or less gives none, as a typed one
    // would.
    if (exact.isValid() && cell->text() == cell->data(ExactTextRole).toString())
        return exact.toDouble() > 0.0 ? std::optional(exact.toDouble()) : std::nullopt;
    return ReadExpected(cell->text());
}

void TChiSquareForm::Button2Click() {
    close();
}

// The form deletes itself on close, so the returned pointer is valid only until then.
TChiSquareForm* ShowChiSquareCalculator(QWidget* parent) {
    auto* form = new TChiSquareForm(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

QString PValueText(double p) {
    // Every p below 0.001, zero included, shows as "< 0.001", which also keeps zero away from the
    // logarithm below.
    if (p < 0.001)
        return QStringLiteral("< ") + UserNotation().toString(0.001, 'f', 3);
    // Three significant digits.
    int decimals = 2 - static_cast<int>(std::floor(std::log10(p)));
    // 0.09996 rounds to 0.100, a decade up, which needs one decimal less.
    if (std::round(p * std::pow(10.0, decimals)) >= 1000.0)
        --decimals;
    // Example: p = 0.0432 has floor(log10 p) = −2, so 4 decimals give "0.0432"; p = 1 gives 2
    // decimals, "1.00". The floor at zero matters only from p = 1000 up.
    decimals = std::max(0, decimals);
    return UserNotation().toString(p, 'f', decimals);
}

// A p of exactly 0.05 counts as not significant.
QString VerdictText(double p) {
    // A no-break space keeps "5" and "%" on one line.
    return p < 0.05 ? QStringLiteral("The deviation is significant at the 5\u00a0% level.")
                    : QStringLiteral("The deviation is not significant at the 5\u00a0% level.");
}
