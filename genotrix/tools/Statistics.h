#pragma once

// The statistics of the teaching tools, without Qt: the p-value of a chi-square sum and the
// analysis of a three-point testcross from phenotype counts. Errors are CGeneralError with a
// message for the student.

#include <array>
#include <string>
#include <utility>
#include <vector>

// Upper 5% points of the chi-square distribution, indexed by degrees of freedom (1 to 10; a
// test always has at least one, so index 0 is never read).
inline constexpr float CriticalValues95[] = {0.0f,      3.84146f,  5.99146f,  7.81473f,
                                             9.48773f,  11.0705f,  12.59159f, 14.06714f,
                                             15.50731f, 16.91898f, 18.30704f};

// P(X >= chiSquare) for X chi-square distributed with `degreesOfFreedom`. Raises for fewer than
// one degree of freedom and for a negative or non-finite chi-square.
double ChiSquareUpperTail(double chiSquare, int degreesOfFreedom);

// The value that a chi-square sum with `degreesOfFreedom` exceeds with probability 0.05; raises
// for fewer than one degree of freedom.
double ChiSquareCritical95(int degreesOfFreedom);

// What a class of a three-point testcross tells about crossing-over.
enum class CrossoverRole {
    Parental,        // no crossover between the three loci
    SingleFirst,     // one crossover between order[0] and order[1]
    SingleSecond,    // one crossover between order[1] and order[2]
    DoubleCrossover, // one crossover in each interval
    Unknown,         // the data do not decide the order, so the class cannot be placed
};

// One of the eight combinations of the three traits, sexes and other traits merged.
struct ThreePointClass {
    std::string name; // "Wild" or the three loci's symbols shown, as Genotrix writes them
    std::array<bool, 3> mutant{}; // per locus of ThreePointCross::order
    int count = 0;
    CrossoverRole role = CrossoverRole::Parental;
};

struct ThreePointCross {
    std::array<std::string, 3> order;      // the middle locus second
    std::array<double, 2> recombination{}; // fractions, order[0]-order[1] and order[1]-order[2]
    std::array<double, 2> distanceCM{};    // the same in centimorgans
    int total = 0;
    int observedDoubles = 0;
    double expectedDoubles = 0.0;         // recombination[0] * recombination[1] * total
    double coincidence = 0.0;             // observed / expected doubles; NaN when none expected
    double interference = 0.0;            // 1 - coincidence
    std::vector<ThreePointClass> classes; // all eight, by count, largest first
    std::vector<std::string> warnings;    // complete sentences; empty when the data look sound
    // Why the data cannot decide the order, as a complete sentence; empty when they can. Then
    // `order` keeps the loci as given, the distances are not map distances, and only the
    // parental classes (if they stand out) have a role other than Unknown.
    std::string undetermined;
    // Per interval: the recombination does not differ significantly from 50 % (one-sided exact
    // binomial test at 5 %), so the two loci cannot be told from unlinked ones.
    std::array<bool, 2> unlinked{};
    // The test of each reciprocal pair of classes against equal sizes, as a testcross gives them:
    // the sum over the pairs holding flies of (a - b)^2 / (a + b), with one degree of freedom per
    // such pair. `reciprocalP` is 1 when no pair holds flies.
    double reciprocalChiSquare = 0.0;
    int reciprocalFreedom = 0;
    double reciprocalP = 1.0;
    // True when the reciprocal classes differ beyond chance (p < 0.001): not a testcross.
    bool notTestcross = false;
};

// Analyses the counts of a testcross's offspring, given as phenotype names ("Wild", "pr, b, vg",
// with or without " (M)"/" (F)") and counts, for three loci given by their symbols. The parental
// classes are the reciprocal pair with most flies, the double crossovers the pair with fewest;
// the locus in which those two pairs differ lies in the middle. Raises when the loci are not three
// distinct symbols, a locus shows in no name, a trait in the data hides a locus's trait, or the
// total is zero.
ThreePointCross AnalyseThreePointCross(const std::vector<std::pair<std::string, int>>& classCounts,
                                       const std::array<std::string, 3>& loci);

// Phenotype names as Genotrix writes them: " (M)" or " (F)" removed.
std::string WithoutSex(const std::string& phenotype);

// The sex a phenotype name ends with: 'M', 'F', or 0 when the sexes are merged.
char SexOf(const std::string& phenotype);

// Locus symbols in the order of the genetic map: by chromosome (X, 2, 3, 4), then by position.
// Symbols that name no locus keep their order after the others.
std::vector<std::string> InMapOrder(std::vector<std::string> symbols);
