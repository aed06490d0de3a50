#pragma once

// The chi-square calculator: up to nine rows of observed and expected counts, their chi-square
// sum and the 95% critical value for the degrees of freedom entered. Independent of experiments;
// the user types the numbers.

#include "tools/Statistics.h"

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QLabel;

class TChiSquareForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int DataRows = 9;

    explicit TChiSquareForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QTableWidget* FreqTable; // its header row is the fixed row; data rows 0 to 8
    QLineEdit* Result;
    QLineEdit* Crit;
    QLineEdit* PValue; // the upper-tail probability of the sum, after a complete calculation
    QLabel* Verdict;
    QPushButton* Button1;
    QPushButton* Button2;

    // Fills the data rows with observed and expected counts (at most nine) and empties the rest.
    void SetRows(const std::vector<std::pair<int, double>>& rows);

public slots:
    void Button1Click(); // "Calculate"
    void Button2Click(); // "Close"

    // An expected count as the hand-over shows it.
    static QString HandedOverText(double expected);

private:
    // Item data of an expected cell filled by SetRows: the exact count and the text shown.
    static constexpr int ExactValueRole = Qt::UserRole;
    static constexpr int ExactTextRole = Qt::UserRole + 1;

    QString CellText(int row, int column) const;
    // The expected count of a row: the exact one handed over while its cell is unchanged, else
    // the typed one; none when it is not a number above 0.
    std::optional<double> ExpectedValue(int row) const;
};

// The "Chi-square..." command: a new calculator each time, shown without waiting and released
// when closed.
TChiSquareForm* ShowChiSquareCalculator(QWidget* parent);

// A typed number, read as the user's locale reads it or, without group separators, with the
// other decimal mark ("1,5" on an English desktop). A text that reads as two different numbers
// ("3,750") is no number. `shown`, if given, receives the text in the user's notation.
std::optional<double> ReadNumber(const QString& text, QString* shown = nullptr);
// A p-value with three significant digits, or "< 0.001", in the user's notation.
QString PValueText(double p);
// Whether the deviation is significant at the 5 % level, as one sentence.
QString VerdictText(double p);
