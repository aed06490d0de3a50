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
    // pr-vg 45 %: as if unlinked, yet the parental classes stand out.
    const Counts farApart = {{"pr, b, vg", 2475}, {"Wild", 2475},  {"b", 275},  {"pr, vg", 275},
                             {"vg", 2025},        {"pr, b", 2025}, {"pr", 225}, {"b, vg", 225}};
    const Counts flat = {{"pr, b, vg", 130}, {"Wild", 125},  {"b", 124},  {"pr, vg", 126},
                         {"vg", 122},        {"pr, b", 127}, {"pr", 121}, {"b, vg", 125}};
    const struct {
        Counts counts;
        const char* warning;
    } cases[] = {
        {noDoubles, "Classes without flies: pr; b, vg."},
        {farApart, "Recombination between pr and vg is 45.0 %, near 50 %"},
        {flat, "not clearly the two largest"},
    };
    for (const auto& c : cases) {
        const ThreePointCross cross = AnalyseThreePointCross(c.counts, {"b", "pr", "vg"});
        bool found = false;
        for (const std::string& warning : cross.warnings)
            found = found || warning.find(c.warning) != std::string::npos;
        EXPECT_TRUE(found) << c.warning;
    }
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
