#pragma once

// The counts of generations for spreadsheets: standard CSV (RFC 4180, UTF-8, a header row, lines
// ending in CR LF) and tab-separated text for the clipboard. A name cell (generation, phenotype)
// that a spreadsheet would run as a formula begins with an apostrophe.

#include "model/Experiment.h"

#include <optional>
#include <string>
#include <vector>

// One phenotype class of a generation. The sexes are known for icon generations and for tables
// and charts bred with the sexes separated; otherwise they are none.
struct PhenotypeCount {
    std::string Phenotype; // without the sex
    int Total = 0;
    std::optional<int> Males;
    std::optional<int> Females;
};

// The classes in order of first appearance.
std::vector<PhenotypeCount> CountPhenotypes(const ExperimentGeneration& generation);

// With `bySex`, the columns Males and Females come before Total.
std::string GenerationCsv(const ExperimentGeneration& generation, bool bySex);
// Every generation, with the generation's name in the first column.
std::string ExperimentCsv(const Experiment& experiment, bool bySex);
// The generation's rows as GenerationCsv has them, tab-separated, lines ending in LF.
std::string GenerationTabText(const ExperimentGeneration& generation, bool bySex);
