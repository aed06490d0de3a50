// The statistics of the teaching tools: p-values checked against closed forms, three-point
// testcross analyses with known answers, refusals and warnings, and the map distances that
// breeding the shipped sample flies gives.

#include "tools/Statistics.h"

#include "fly/Drosophila.h"
#include "fly/Error.h"
#include "genetics/Random.h"
#include "phenotype/Drosphen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>

namespace {

// P(X >= x) for chi-square with df degrees of freedom, from the closed forms: for even df a
// finite Poisson sum, for odd df the normal tail plus a finite sum.
double ClosedFormUpperTail(double x, int df) {
    const double half = x / 2.0;
    if (df % 2 == 0) {
        double term = 1.0;
        double sum = 1.0;
        for (int k = 1; k < df / 2; ++k) {
            term *= half / k;
            sum += term;
        }
        return std::exp(-half) * sum;
    }
    double sum = 0.0;
    double term = std::sqrt(x); // x^(k-1/2) / (1 * 3 * ... * (2k-1)) for k = 1
    for (int k = 1; k <= (df - 1) / 2; ++k) {
        sum += term;
        term *= x / (2 * k + 1);
    }
    return std::erfc(std::sqrt(half)) + std::sqrt(2.0 / std::numbers::pi) * std::exp(-half) * sum;
}

using Counts = std::vector<std::pair<std::string, int>>;

// A testcross of a b pr vg / + + + female: parental, single crossovers between b and pr, single
// crossovers between pr and vg, and double crossovers. pr lies in the middle, b in the names.
const Counts Textbook = {
    {"pr, b, vg", 4160}, {"Wild", 4238}, {"b", 270}, {"pr, vg", 280},
    {"vg", 520},         {"pr, b", 500}, {"pr", 15}, {"b, vg", 17},
};

Counts SexesSeparated(const Counts& counts) {
    Counts separated;
    for (const auto& [name, count] : counts) {
        separated.emplace_back(name + " (F)", count / 2);
        separated.emplace_back(name + " (M)", count - count / 2);
    }
    return separated;
}

std::map<std::string, CrossoverRole> Roles(const ThreePointCross& cross) {
    std::map<std::string, CrossoverRole> roles;
    for (const ThreePointClass& shown : cross.classes)
        roles[shown.name] = shown.role;
    return roles;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TEST(ChiSquareUpperTail, CriticalValuesGiveFivePercent) {
    for (int df = 1; df <= 10; ++df)
        EXPECT_NEAR(ChiSquareUpperTail(CriticalValues95[df], df), 0.05, 0.00005) << df << " d.f.";
}

TEST(ChiSquareUpperTail, CriticalValueIsTheFivePercentPoint) {
    for (int df = 1; df <= 10; ++df)
        EXPECT_NEAR(ChiSquareCritical95(df), CriticalValues95[df], 0.00001) << df << " d.f.";
}

TEST(ChiSquareUpperTail, MatchesClosedFormsAcrossStudentRange) {
    for (int df = 1; df <= 30; ++df)
        for (double x : {1e-6, 0.01, 0.5, 1.0, 2.5, 3.84146, 7.0, 12.0, 20.0, 35.0, 50.0, 80.0,
                         120.0, 160.0, 200.0}) {
            const double expected = ClosedFormUpperTail(x, df);
            const double p = ChiSquareUpperTail(x, df);
            EXPECT_NEAR(p / expected, 1.0, 1e-6) << "chi-square " << x << ", " << df << " d.f.";
        }
}

TEST(ChiSquareUpperTail, EdgesOfTheRange) {
    for (int df = 1; df <= 30; ++df)
        EXPECT_EQ(ChiSquareUpperTail(0.0, df), 1.0);
    const double tiny = ChiSquareUpperTail(200.0, 1);
    EXPECT_GT(tiny, 0.0);
    EXPECT_LT(tiny, 1e-40);
    EXPECT_FALSE(std::isnan(ChiSquareUpperTail(1e6, 30)));
}

TEST(ChiSquareUpperTail, RefusesInputOutsideItsRange) {
    const struct {
        double chiSquare;
        int df;
        const char* reason;
    } cases[] = {
        {1.0, 0, "degree of freedom"}, {1.0, -3, "degree of freedom"}, {-0.5, 1, "at least zero"},
        {std::nan(""), 1, "finite"},   {INFINITY, 2, "finite"},
    };
    for (const auto& c : cases) {
        try {
            ChiSquareUpperTail(c.chiSquare, c.df);
            ADD_FAILURE() << c.chiSquare << ", " << c.df << " d.f. was accepted";
        } catch (const CGeneralError& error) {
            EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ThreePointCross, TextbookSetFindsTheMiddleGene) {
    for (const Counts& counts : {Textbook, SexesSeparated(Textbook)}) {
        const ThreePointCross cross = AnalyseThreePointCross(counts, {"b", "pr", "vg"});
        EXPECT_EQ(cross.order, (std::array<std::string, 3>{"b", "pr", "vg"}));
        EXPECT_EQ(cross.total, 10000);
        EXPECT_NEAR(cross.distanceCM[0], 5.82, 1e-9);
        EXPECT_NEAR(cross.distanceCM[1], 10.52, 1e-9);
        EXPECT_NEAR(cross.recombination[0], 0.0582, 1e-12);
        EXPECT_EQ(cross.observedDoubles, 32);
        EXPECT_NEAR(cross.expectedDoubles, 61.2264, 1e-9);
        EXPECT_NEAR(cross.coincidence, 0.52265036, 1e-8);
        EXPECT_NEAR(cross.interference, 0.47734964, 1e-8);
        EXPECT_TRUE(cross.warnings.empty());

        ASSERT_EQ(cross.classes.size(), 8u);
        EXPECT_EQ(cross.classes.front().name, "Wild");
        EXPECT_EQ(cross.classes.front().count, 4238);
        EXPECT_EQ(cross.classes.back().name, "pr");
        const std::map<std::string, CrossoverRole> expected = {
            {"pr, b, vg", CrossoverRole::Parental}, {"Wild", CrossoverRole::Parental},
            {"b", CrossoverRole::SingleFirst},      {"pr, vg", CrossoverRole::SingleFirst},
            {"vg", CrossoverRole::SingleSecond},    {"pr, b", CrossoverRole::SingleSecond},
            {"pr", CrossoverRole::DoubleCrossover}, {"b, vg", CrossoverRole::DoubleCrossover},
        };
        EXPECT_EQ(Roles(cross), expected);
    }
}

// The two outer loci keep the order they were given in; the intervals follow it.
TEST(ThreePointCross, OuterLociKeepTheGivenOrder) {
    const ThreePointCross cross = AnalyseThreePointCross(Textbook, {"vg", "pr", "b"});
    EXPECT_EQ(cross.order, (std::array<std::string, 3>{"vg", "pr", "b"}));
    EXPECT_NEAR(cross.distanceCM[0], 10.52, 1e-9);
    EXPECT_NEAR(cross.distanceCM[1], 5.82, 1e-9);
    EXPECT_EQ(Roles(cross).at("b"), CrossoverRole::SingleSecond);
    const ThreePointClass& first = cross.classes.front();
    EXPECT_EQ(first.mutant, (std::array<bool, 3>{false, false, false}));
}

// Traits of other loci are merged into the classes of the three.
TEST(ThreePointCross, OtherTraitsAreMerged) {
    Counts counts;
    for (const auto& [name, count] : Textbook) {
        counts.emplace_back(name == "Wild" ? "se" : name + ", se", count / 2);
        counts.emplace_back(name, count - count / 2);
    }
    const ThreePointCross cross = AnalyseThreePointCross(counts, {"b", "pr", "vg"});
    EXPECT_EQ(cross.total, 10000);
    EXPECT_NEAR(cross.distanceCM[1], 10.52, 1e-9);
}

TEST(ThreePointCross, Refusals) {
    const struct {
        Counts counts;
        std::array<std::string, 3> loci;
        const char* reason;
    } cases[] = {
        {Textbook, {"b", "b", "vg"}, "twice"},
        {Textbook, {"b", "", "vg"}, "three loci"},
        {Textbook, {"b", "pr", "cv"}, "cv shows in no class"},
        {Textbook, {"b", "pr", "xyz"}, "xyz shows in no class"},
        {{{"w, pr", 10}, {"Wild", 10}, {"vg", 3}}, {"w", "pr", "vg"}, "hides that of pr"},
        {{{"w, b", 10}, {"pr, vg", 10}}, {"b", "pr", "vg"}, "flies showing w may carry pr"},
        {{{"vg, Cy", 1}, {"b", 2}}, {"b", "Cy", "vg"}, "hides that of Cy"},
        {{{"pr, b, vg", 0}, {"Wild", 0}}, {"b", "pr", "vg"}, "no flies"},
    };
    for (const auto& c : cases) {
        try {
            AnalyseThreePointCross(c.counts, c.loci);
            ADD_FAILURE() << c.reason << ": accepted";
        } catch (const CGeneralError& error) {
            EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        }
    }
}

TEST(ThreePointCross, Warnings) {
    Counts noDoubles = Textbook;
    noDoubles.resize(6);
    // pr-vg 44 % of 100 flies: a fair coin gives as few recombinants in 14 % of such samples.
    const Counts farApart = {{"pr, b, vg", 25}, {"Wild", 25},  {"b", 3},  {"pr, vg", 3},
                             {"vg", 20},        {"pr, b", 20}, {"pr", 2}, {"b, vg", 2}};
    const Counts flat = {{"pr, b, vg", 130}, {"Wild", 125},  {"b", 124},  {"pr, vg", 126},
                         {"vg", 122},        {"pr, b", 127}, {"pr", 121}, {"b, vg", 125}};
    // The textbook set at a tenth: three double crossovers.
    const Counts fewDoubles = {{"pr, b, vg", 416}, {"Wild", 424}, {"b", 27}, {"pr, vg", 28},
                               {"vg", 52},         {"pr, b", 50}, {"pr", 1}, {"b, vg", 2}};
    // The double crossovers barely rarer than the single crossovers between b and pr.
    const Counts closeRarest = {{"pr, b, vg", 400}, {"Wild", 400}, {"b", 6},  {"pr, vg", 6},
                                {"vg", 50},         {"pr, b", 50}, {"pr", 4}, {"b, vg", 5}};
    const struct {
        Counts counts;
        const char* warning;
    } cases[] = {
        {noDoubles, "Classes without flies: pr; b, vg."},
        {farApart, "Recombination between pr and vg is 44.0\u00a0%, not significantly below "
                   "50\u00a0% (p = 0.136)"},
        {flat, "not clearly the two largest"},
        {fewDoubles, "rest on only 3 double crossovers (6.1 expected)"},
        {closeRarest, "The double crossovers (pr and b, vg) are not clearly rarer than the next "
                      "pair (b and pr, vg)"},
    };
    for (const auto& c : cases) {
        const ThreePointCross cross = AnalyseThreePointCross(c.counts, {"b", "pr", "vg"});
        bool found = false;
        for (const std::string& warning : cross.warnings)
            found = found || warning.find(c.warning) != std::string::npos;
        EXPECT_TRUE(found) << c.warning;
    }
}

// 40.4 % recombination in 10000 flies lies 19 standard errors below 50 %: linked, no warning.
TEST(ThreePointCross, ClearlyLinkedAtFortyPercent) {
    const Counts counts = {{"pr, b, vg", 2880}, {"Wild", 2880},  {"b", 100}, {"pr, vg", 100},
                           {"vg", 1980},        {"pr, b", 1980}, {"pr", 40}, {"b, vg", 40}};
    const ThreePointCross cross = AnalyseThreePointCross(counts, {"b", "pr", "vg"});
    EXPECT_NEAR(cross.recombination[1], 0.404, 1e-12);
    EXPECT_EQ(cross.unlinked, (std::array<bool, 2>{false, false}));
    EXPECT_TRUE(cross.warnings.empty()) << cross.warnings.front();
}

// In a testcross the two classes of each reciprocal pair are about equally large. An F1 x F1
// cross (half the offspring get the father's wild-type chromosome) and an X-linked cross whose
// wild-type daughters are merged with the sons are no testcross.
TEST(ThreePointCross, ReciprocalClassesTellATestcross) {
    Counts f2;
    for (const auto& [name, count] : Textbook)
        f2.emplace_back(name, count / 2 + (name == "Wild" ? 5000 : 0));
    const Counts sons = {{"Wild (M)", 340},  {"t, f, cv (M)", 335}, {"f (M)", 105},
                         {"t, cv (M)", 102}, {"cv (M)", 50},        {"t, f (M)", 48},
                         {"t (M)", 10},      {"f, cv (M)", 10}};
    Counts withDaughters = sons;
    withDaughters.emplace_back("Wild (F)", 1000);
    const struct {
        const char* name;
        Counts counts;
        std::array<std::string, 3> loci;
        bool notTestcross;
    } cases[] = {
        {"textbook testcross", Textbook, {"b", "pr", "vg"}, false},
        {"F1 x F1", f2, {"b", "pr", "vg"}, true},
        {"X-linked, sons", sons, {"f", "t", "cv"}, false},
        {"X-linked, daughters merged", withDaughters, {"f", "t", "cv"}, true},
    };
    for (const auto& c : cases) {
        const ThreePointCross cross = AnalyseThreePointCross(c.counts, c.loci);
        EXPECT_EQ(cross.notTestcross, c.notTestcross) << c.name;
        EXPECT_EQ(cross.reciprocalFreedom, 4) << c.name;
        const bool warned = !cross.warnings.empty() &&
                            cross.warnings.front().starts_with(
                                "These flies do not look like the offspring of a testcross");
        EXPECT_EQ(warned, c.notTestcross) << c.name;
    }
    const ThreePointCross merged = AnalyseThreePointCross(withDaughters, {"f", "t", "cv"});
    EXPECT_NEAR(merged.distanceCM[0], 11.35, 1e-9); // half the true 22.7
    EXPECT_NEAR(AnalyseThreePointCross(sons, {"f", "t", "cv"}).distanceCM[0], 22.7, 1e-9);
}

// Ties between pairs of classes leave the order open; the classes are still listed.
TEST(ThreePointCross, OrderTheDataCannotDecide) {
    const struct {
        Counts counts;
        const char* reason;
        int parentalClasses; // classes with a known role
    } cases[] = {
        {{{"Wild", 50}, {"pr, b, vg", 48}}, "only the parental classes, Wild and pr, b, vg", 2},
        {{{"Wild", 100}, {"pr, b, vg", 100}, {"vg", 20}, {"pr, b", 20}},
         "2 pairs are equally rare (pr and b, vg; b and pr, vg: 0 flies each)",
         2},
        {{{"Wild", 50}, {"pr, b, vg", 50}, {"vg", 50}, {"pr, b", 50}, {"b", 5}, {"pr", 1}},
         "are equally large (100 flies each)",
         0},
    };
    for (const auto& c : cases) {
        const ThreePointCross cross = AnalyseThreePointCross(c.counts, {"b", "pr", "vg"});
        EXPECT_NE(cross.undetermined.find(c.reason), std::string::npos) << cross.undetermined;
        EXPECT_TRUE(cross.undetermined.starts_with("The order cannot be determined"));
        ASSERT_EQ(cross.classes.size(), 8u);
        int known = 0;
        for (const ThreePointClass& shown : cross.classes)
            known += shown.role == CrossoverRole::Parental;
        EXPECT_EQ(known, c.parentalClasses) << c.reason;
        EXPECT_TRUE(std::isnan(cross.coincidence));
    }
    EXPECT_TRUE(AnalyseThreePointCross(Textbook, {"b", "pr", "vg"}).undetermined.empty());
}

TEST(ThreePointCross, LociInMapOrder) {
    EXPECT_EQ(InMapOrder({"pr", "b", "vg"}), (std::vector<std::string>{"b", "pr", "vg"}));
    EXPECT_EQ(InMapOrder({"sv", "cv", "xyz", "vg", "w", "se"}),
              (std::vector<std::string>{"w", "cv", "vg", "se", "sv", "xyz"}));
}

// ---------------------------------------------------------------------------------------------

// The three-point testcross of the third tutorial, bred through the real meiosis at the default
// crossing-over settings (0.04 map units per step, 10 map units skipped after a crossover). The
// walk implies 5.790 cM between b and pr and 11.982 cM between pr and vg, and a coincidence of
// 0.472 (worked out exactly by following every path of the walk). The tolerance is four binomial
// standard errors for 50000 offspring.
TEST(TestcrossFidelity, DistancesMatchTheCrossingOverWalk) {
    const float resolution = CrossOverResolution;
    const float minDistance = CrossOverMinDistance;
    CrossOverResolution = 0.04f;
    CrossOverMinDistance = 10.0f;
    CDrosophila wildFemale, mutantMale;
    LoadFromFile(wildFemale, SAMPLE_FLIES_DIR "/wild type female.fly");
    LoadFromFile(mutantMale, SAMPLE_FLIES_DIR "/black purple vestigial male.fly");

    // As in the tutorial: an F1 daughter of a wild-type female and a triple-mutant male, crossed
    // back to the triple-mutant male.
    RandomSeed(1913);
    CDrosophila f1;
    do
        f1.Fertilize(wildFemale, mutantMale);
    while (!IsFemale(f1));
    EXPECT_EQ(CDrosPhenotype(&f1).GetText(false), "Wild");

    const int offspring = 50000;
    std::map<std::string, int> tally;
    CDrosophila child;
    for (int i = 0; i < offspring; ++i) {
        child.Fertilize(f1, mutantMale);
        ++tally[CDrosPhenotype(&child).GetText(true)];
    }
    CrossOverResolution = resolution;
    CrossOverMinDistance = minDistance;

    const ThreePointCross cross =
        AnalyseThreePointCross({tally.begin(), tally.end()}, {"b", "pr", "vg"});

    EXPECT_EQ(cross.order, (std::array<std::string, 3>{"b", "pr", "vg"}));
    EXPECT_TRUE(cross.warnings.empty());
    const auto tolerance = [&](double fraction) {
        return 100.0 * 4.0 * std::sqrt(fraction * (1.0 - fraction) / offspring);
    };
    EXPECT_NEAR(cross.distanceCM[0], 5.790, tolerance(0.0579));
    EXPECT_NEAR(cross.distanceCM[1], 11.982, tolerance(0.1198));
    // About 164 double crossovers: a Poisson count, so four standard errors are about 0.15.
    EXPECT_NEAR(cross.coincidence, 0.472, 0.15);
}
