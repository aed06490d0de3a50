#pragma once

// "Test generation...": the phenotype classes of one generation with their counts, tested with
// a chi-square test against a ratio that the student types or picks. Takes plain counts, so it
// does not depend on the experiment window.

#include <QString>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A phenotype name and the number of flies counted under it.
using PhenotypeCounts = std::vector<std::pair<std::string, int>>;

class TTestGenerationForm : public QWidget {
    Q_OBJECT
public:
    // Columns of the class table.
    enum Column {
        PhenotypeColumn,
        ObservedColumn,
        RatioColumn,
        ExpectedColumn,
        ContributionColumn
    };

    // The classes are listed by count, largest first.
    TTestGenerationForm(const QString& generationName, const PhenotypeCounts& classes,
                        QWidget* parent = nullptr);

    QLabel* Intro;
    QComboBox* CommonRatio; // item 0 asks to pick; the others are ratios such as "9:3:3:1"
    QTableWidget* Classes;
    QLineEdit* ChiSquare;
    QLineEdit* Freedom;
    QLineEdit* Crit;
    QLineEdit* PValue;
    QLabel* Verdict;
    QLabel* Warning; // red; why there is no result, or why it is unreliable
    QLabel* Explanation;
    QPushButton* ToCalculator;
    QPushButton* CloseButton;

    // The ratios offered besides typing one.
    static const QStringList& CommonRatios();

    // Gives the largest part of the picked ratio to the largest class, and so on; classes beyond
    // the ratio's parts are left out.
    void CommonRatioChange(int index);
    // Works the test out from the typed ratio parts; runs after every change of a part.
    void Calculate();
    // Opens a chi-square calculator filled with the classes tested and calculates there.
    void ToCalculatorClick();

private:
    void ClearResults();

    // The classes in the test: observed and expected counts.
    std::vector<std::pair<int, double>> tested;
};

// The "Test generation..." command: a new window for the generation, shown without waiting and
// released when closed.
TTestGenerationForm* ShowTestGeneration(QWidget* parent, const QString& generationName,
                                        const PhenotypeCounts& classes);
