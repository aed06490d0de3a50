// Which crossing-over resolutions the settings take, and what the walk gives at them: the
// recombination between b and vg, bred with fixed seeds, against the walk's own expectation.

#include "fly/CrossOverSettings.h"

#include "FlyFixtures.h"
#include "genetics/Random.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>

namespace {

using namespace fixtures;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

float Below(float value) {
    return std::nextafter(value, -Infinity);
}

TEST(CrossOverSettings, ResolutionsAreTakenWhenTheirChanceIsDrawnAsExactlyAsTheDefault) {
    const float smallest = SmallestAcceptedResolution();
    const struct {
        const char* name;
        float resolution;
        int drawnValues; // of 32768, for which a step crosses over
        bool accepted;
    } cases[] = {
        {"0.04 as typed", 0.04f, 14, true},
        {"the default", DefaultCrossOverResolution, 14, true},
        {"0.01, a quarter too often", 0.01f, 4, false},
        {"the smallest accepted", smallest, 1, true},
        {"just below the smallest", Below(smallest), 1, false},
        {"0.003, one value and near enough", 0.003f, 1, true},
        {"0.001, three times too often", 0.001f, 1, false},
        {"1e-7", 1e-7f, 1, false},
        {"1e-45, the generator's value 0 still succeeds", 1e-45f, 1, false},
        {"just above the default's group, 7 % too often", 0.04275f, 15, false},
        {"coarse steps", 0.5f, 164, true},
        {"every step but the top value", 100.0f, 32767, true},
        {"more than certain", 150.0f, 32768, false},
        {"zero", 0.0f, 0, false},
        {"negative", -0.04f, 0, false},
        {"not a number", NaN, 0, false},
        {"infinite", Infinity, 32768, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawnStepChance(c.resolution), c.drawnValues / 32768.0) << c.name;
        EXPECT_EQ(CrossOverResolutionAccepted(c.resolution), c.accepted) << c.name;
    }
    // One generator value is as near as the default's 14 from a nominal chance of 1/35000 on.
    EXPECT_NEAR(smallest, 100.0 / 35000, 1e-9);
    EXPECT_EQ(ReadableAcceptedResolution(smallest, true), 0.0028572);
}

TEST(CrossOverSettings, RefusedResolutionsHaveTheirNearestAcceptedNeighbours) {
    const float smallest = SmallestAcceptedResolution();
    const struct {
        float resolution;
        float below, above; // 0 where there is none
    } cases[] = {
        {0.01f, 3 * 100.0f / 32767, 4 * 100.0f / 35000},
        {0.04275f, 14 * 100.0f / 32767, 15 * 100.0f / 35000},
        {0.001f, 0, smallest},
        {Below(smallest), 0, smallest},
        {0.0f, 0, smallest},
        {-3.0f, 0, smallest},
        {150.0f, 100 / (1 - (14 / 32768.0 / 0.0004 - 1)), 0},
        {NaN, 0, 0},
    };
    for (const auto& c : cases) {
        const AcceptedNeighbours nearest = NearestAcceptedResolutions(c.resolution);
        for (const auto& [neighbour, expected] :
             {std::pair{nearest.below, c.below}, std::pair{nearest.above, c.above}}) {
            ASSERT_EQ(neighbour.has_value(), expected != 0) << c.resolution;
            if (!neighbour)
                continue;
            EXPECT_NEAR(*neighbour, expected, expected * 1e-6) << c.resolution;
            // Accepted, and the next float towards the refused value is not.
            EXPECT_TRUE(CrossOverResolutionAccepted(*neighbour)) << c.resolution;
            const float next = std::nextafter(*neighbour, c.resolution);
            if (next != c.resolution) {
                EXPECT_FALSE(CrossOverResolutionAccepted(next)) << c.resolution;
            }
        }
    }
}

TEST(CrossOverSettings, ReadableNeighboursAreAcceptedWhenTyped) {
    for (const float refused : {0.01f, 0.04275f, 0.02f, 0.0123f, 150.0f, 0.0f}) {
        const AcceptedNeighbours nearest = NearestAcceptedResolutions(refused);
        if (nearest.below) {
            const double readable = ReadableAcceptedResolution(*nearest.below, false);
            EXPECT_LE(readable, *nearest.below);
            EXPECT_TRUE(CrossOverResolutionAccepted(static_cast<float>(readable))) << readable;
        }
        if (nearest.above) {
            const double readable = ReadableAcceptedResolution(*nearest.above, true);
            EXPECT_GE(readable, *nearest.above);
            EXPECT_TRUE(CrossOverResolutionAccepted(static_cast<float>(readable))) << readable;
        }
    }
}

TEST(CrossOverSettings, MinimumDistancesAreTakenWhenFiniteAndNotNegative) {
    const struct {
        float minDistance;
        bool accepted;
    } cases[] = {{0.0f, true},   {10.0f, true}, {1e-5f, true},     {-0.0f, true},
                 {-1.0f, false}, {NaN, false},  {Infinity, false}, {-Infinity, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CrossOverMinDistanceAccepted(c.minDistance), c.accepted) << c.minDistance;
}

// The chance that the walk leaves the loci in `first` and `second` on different homologs: an
// odd number of its crossovers falls past the first and at or before the second. Follows every
// path of the walk by the number of steps and of crossovers so far, each step crossing over with
// the chance the generator can draw and each crossover skipping `minDistance`; positions are
// summed exactly, where the walk rounds each to a 32-bit float (a relative difference below
// 1e-3 in the length of a step).
double ExpectedRecombination(int pair, int first, int second, float resolution, float minDistance) {
    const float* positions = MapPositions[pair];
    double last = 0;
    for (int slot = 0; slot < LociPerChromosome && positions[slot] >= 0; ++slot)
        last = positions[slot];
    const double q = DrawnStepChance(resolution);
    const double start = positions[0];
    const int maxCrossovers = static_cast<int>((last - start) / (minDistance + resolution)) + 1;
    // chance[k][parity] of standing at the current step after k crossovers.
    std::vector<std::array<double, 2>> chance(maxCrossovers + 2, {0.0, 0.0});
    chance[0][0] = 1;
    std::array<double, 2> ended{0.0, 0.0};
    for (long step = 0;; ++step) {
        std::vector<std::array<double, 2>> next(chance.size(), {0.0, 0.0});
        bool walking = false;
        for (int k = 0; k <= maxCrossovers; ++k)
            for (int parity = 0; parity < 2; ++parity) {
                const double p = chance[k][parity];
                if (p == 0)
                    continue;
                const double pos = start + step * double(resolution) + k * double(minDistance);
                if (pos >= last) {
                    ended[parity] += p;
                    continue;
                }
                walking = true;
                const bool between = pos > positions[first] && pos <= positions[second];
                next[k][parity] += p * (1 - q);
                next[k + 1][parity ^ int(between)] += p * q;
            }
        if (!walking)
            break;
        chance = std::move(next);
    }
    return ended[1] / (ended[0] + ended[1]);
}

TEST(CrossOverSettings, BlackVestigialRecombinationIsWhatTheWalkGives) {
    // Coupling phase: b and vg on homolog 0, 18.5 map units apart on chromosome 2.
    CDrosophila female = WildFemale();
    SetLocus(female, Chr2, Locus_b, "b", "b+");
    SetLocus(female, Chr2, Locus_vg, "vg", "vg+");
    const struct {
        const char* name;
        float resolution;
        int gametes;
        std::uint64_t seed;
    } cases[] = {
        {"the default", DefaultCrossOverResolution, 50000, 1933},
        {"the smallest accepted", SmallestAcceptedResolution(), 30000, 1934},
        // Refused, but still walked: its step crosses over a quarter too often.
        {"0.01", 0.01f, 30000, 1935},
    };
    for (const auto& c : cases) {
        const double expected = ExpectedRecombination(Chr2, Locus_b, Locus_vg, c.resolution, 10);
        RandomSeed(c.seed);
        int recombinant = 0;
        for (int i = 0; i < c.gametes; ++i) {
            CChromosomePair chromosome2 = *female.GetPair(Chr2);
            chromosome2.CrossOver(MapPositions[Chr2], c.resolution, 10.0f);
            const auto& alleles = chromosome2.GetChr(0)->alleles;
            recombinant += IsWildType(alleles[Locus_b]) != IsWildType(alleles[Locus_vg]);
        }
        // Four binomial standard errors.
        const double tolerance = 4 * std::sqrt(expected * (1 - expected) / c.gametes);
        EXPECT_NEAR(double(recombinant) / c.gametes, expected, tolerance) << c.name;
    }
    // What the settings take stays with the default; what they refuse does not.
    const double atDefault =
        ExpectedRecombination(Chr2, Locus_b, Locus_vg, DefaultCrossOverResolution, 10);
    EXPECT_NEAR(atDefault, 0.1715, 0.0005);
    EXPECT_NEAR(ExpectedRecombination(Chr2, Locus_b, Locus_vg, SmallestAcceptedResolution(), 10),
                atDefault, 0.001);
    EXPECT_GT(ExpectedRecombination(Chr2, Locus_b, Locus_vg, 0.01f, 10), atDefault + 0.015);
    EXPECT_GT(ExpectedRecombination(Chr2, Locus_b, Locus_vg, 0.001f, 10), 0.38);
}

} // namespace
