#pragma once

// "Map three genes...": the classes of a testcross generation, the order of three loci, the two
// map distances, coincidence and interference, worked out and drawn as a small genetic map.
// Takes plain counts, so it does not depend on the experiment window.

#include "tools/Statistics.h"
#include "tools/TestGeneration.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

// One generation of an experiment: its name and phenotype counts.
struct GenerationCounts {
    QString name;
    PhenotypeCounts classes;
};

// The three loci on a line, spaced by their distances, with the distances written above. Loci
// that the data cannot tell from unlinked ones are drawn on separate bars.
class TLocusMap : public QWidget {
    Q_OBJECT
public:
    explicit TLocusMap(QWidget* parent = nullptr);
    // Nothing to draw without a result or without an order.
    void SetCross(const std::optional<ThreePointCross>& cross);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the loci's ticks stand, left to right; empty when nothing is drawn.
    std::vector<int> TickPositions() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ThreePointCross> cross;
};

class TMapGenesForm : public QWidget {
    Q_OBJECT
public:
    enum Column { PhenotypeColumn, CountColumn, RoleColumn };

    // Shows generation `current` first; -1 is the last.
    TMapGenesForm(std::vector<GenerationCounts> generations, int current = -1,
                  QWidget* parent = nullptr);

    QComboBox* Generation;
    QLabel* SexesLabel;
    QComboBox* Sexes; // both sexes, females or males; shown where the sexes are counted apart
    std::array<QComboBox*, 3> Loci;
    QTableWidget* Classes; // by count, largest first, with each class's role
    QLabel* Result;        // order, distances, coincidence and interference; or why there are none
    QLabel* Warnings;
    TLocusMap* Map;
    QLabel* Explanation;
    QPushButton* CloseButton;

    // The last analysis, if the choice could be analysed.
    const std::optional<ThreePointCross>& Cross() const { return cross; }

    enum SexChoice { BothSexes, FemalesOnly, MalesOnly };

    // Offers the loci whose traits show in the generation, in map order, and maps the first three.
    void GenerationChange(int index);
    void Analyse();

private:
    // The classes of the generation shown, of the sex chosen.
    PhenotypeCounts ChosenClasses() const;

    QScrollArea* Area;
    std::vector<GenerationCounts> generations;
    std::optional<ThreePointCross> cross;
};

// The role of a class in words, e.g. "Single crossover between b and pr".
QString RoleText(const ThreePointCross& cross, CrossoverRole role);

// The "Map three genes..." command: a new window, shown without waiting and released when
// closed. With no generation to map it says so instead.
TMapGenesForm* ShowMapGenes(QWidget* parent, std::vector<GenerationCounts> generations,
                            int current = -1);
