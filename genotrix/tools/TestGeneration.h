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
class QScrollArea;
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
    QPushButton* AddClass;  // a class the generation does not show, with 0 observed
    QTableWidget* Classes;
    QLineEdit* ChiSquare;
    QLineEdit* Freedom;
    QLineEdit* Crit;
    QLineEdit* PValue;
    QLabel* Verdict;
    QLabel*
        Warning; // red; every reason why there is no result or why it is unreliable, a line each
    QLabel* Explanation;
    QPushButton* ToCalculator;
    QPushButton* CloseButton;

    // The ratios offered besides typing one.
    static const QStringList& CommonRatios();

    // Gives the largest part of the picked ratio to the largest class, and so on. While the
    // ratio's parts and the classes holding flies differ in number, there is no result. Item 0,
    // "(pick one)", keeps the parts as the student's own.
    void CommonRatioChange(int index);
    // Adds a class that the generation does not show (0 observed), named by the student, so that
    // a ratio can predict flies where there are none.
    void AddClassClick();
    // Works the test out from the typed ratio parts; runs after every change of a part. Typing
    // over a part makes the ratio the student's own, and the common ratio box lets go of it.
    void Calculate();
    // Opens a chi-square calculator filled with the classes tested and calculates there.
    void ToCalculatorClick();

private:
    void ClearResults();
    // One line per warning; the line takes no room while there is none.
    void ShowWarnings(const QStringList& warnings);
    // Shows all rows up to a dozen, then scrolls; the rest of the window follows below.
    void FitTableHeight();
    // Why the picked common ratio does not fit the classes; empty when it does.
    QString RatioMismatch() const;

    QScrollArea* Area;

    // The classes in the test: observed and expected counts.
    std::vector<std::pair<int, double>> tested;
};

// The "Test generation..." command: a new window for the generation, shown without waiting and
// released when closed.
TTestGenerationForm* ShowTestGeneration(QWidget* parent, const QString& generationName,
                                        const PhenotypeCounts& classes);
