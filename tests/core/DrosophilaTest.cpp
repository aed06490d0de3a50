/*
 * Tests CDrosophila: the shape and missing sex of a blank fly, sex read from the types of the X
 * pair, the wild-type setup, and map positions. It also checks how gametes are made. RandomScript
 * feeds exact generator values and RandomDrawCount counts draws, so the tests can pin the order of
 * draws. A male's gamete takes one draw per pair and no crossover walk. A female's walks each pair
 * before its homolog draw. Sexless flies raise CGeneralError and leave a child untouched.
 */
#include "FlyFixtures.h"
#include "fly/Error.h"
#include "genetics/Random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// IsFemale's text has "error." with a full stop, while SetWildType's at 796 has "error!", so each
// test pins its own message exactly.
const char* const SexError = "Fatal error. Fruit fly is neither male nor female!";

// A default fly already has PairCount pairs of LociPerChromosome slots, but its X types make no
// sex, so IsFemale throws.
TEST(Drosophila, BlankFlyHasNoSex) {
    CDrosophila fly;
    EXPECT_EQ(fly.count(), PairCount);
    EXPECT_EQ(fly.loci(), LociPerChromosome);
    try {
        IsFemale(fly);
        FAIL();
    } catch (const CGeneralError& error) {
        EXPECT_EQ(error.message, SexError);
    }
}

// Types 1/1 and 2/2 read as female and 1/2 as male. A 0 on either homolog of the X throws.
TEST(Drosophila, SexFollowsTheTypesOfTheXPair) {
    const struct {
        std::uint8_t a, b;
        bool female;
    } cases[] = {{1, 1, true}, {1, 2, false}, {2, 2, true}};
    for (const auto& c : cases) {
        CDrosophila fly;
        fly.GetPair(ChrX)->GetChr(0)->type = c.a;
        fly.GetPair(ChrX)->GetChr(1)->type = c.b;
        EXPECT_EQ(IsFemale(fly), c.female);
    }
    for (auto [a, b] : {std::pair{0, 1}, {1, 0}}) {
        CDrosophila fly;
        fly.GetPair(ChrX)->GetChr(0)->type = a;
        fly.GetPair(ChrX)->GetChr(1)->type = b;
        EXPECT_THROW(IsFemale(fly), CGeneralError);
    }
}

// Slots whose map position is below 0 are skipped; every other slot must read symbol+ on both
// homologs. Unused slots hold "-", as slot 6 of the X and slots 5 and 6 of chromosome 3 show.
TEST(Drosophila, WildTypeFemaleCarriesEveryWildAllele) {
    const CDrosophila fly = WildFemale();
    EXPECT_TRUE(IsFemale(fly));
    const std::vector<std::string> x = {"w+", "rb+", "cv+", "t+", "f+", "B+", "-"};
    EXPECT_EQ(fly.GetPair(ChrX)->GetChr(0)->alleles, x);
    EXPECT_EQ(fly.GetPair(ChrX)->GetChr(1)->alleles, x);
    EXPECT_EQ(fly.GetPair(Chr3)->GetChr(1)->alleles[5], "-");
    EXPECT_EQ(fly.GetPair(Chr3)->GetChr(1)->alleles[6], "-");
    EXPECT_EQ(fly.GetPair(Chr4)->GetChr(0)->alleles,
              (std::vector<std::string>{"ci+", "sv+", "-", "-", "-", "-", "-"}));
    for (int pair = 0; pair < PairCount; ++pair) {
        EXPECT_EQ(fly.GetPair(pair)->GetChr(0)->type, pair == ChrX ? XChromosome : Autosome);
        for (int slot = 0; slot < LociPerChromosome; ++slot) {
            if (GetMapPosition(pair, slot) < 0)
                continue;
            const std::string wild = std::string(LocusSymbols[pair][slot]) + "+";
            EXPECT_EQ(fly.GetPair(pair)->GetAllelePair(slot), wild + "/" + wild);
        }
    }
}

// Sex 2 is refused before anything is written: the X keeps the Autosome type and the first slot of
// chromosome 2 still holds "-".
TEST(Drosophila, WildTypeRejectsAnUnknownSexUnchanged) {
    CDrosophila fly;
    try {
        SetWildType(fly, 2);
        FAIL();
    } catch (const CGeneralError& error) {
        EXPECT_EQ(error.message, "Fatal error! Fruit fly is neither male nor female!");
    }
    EXPECT_EQ(fly.GetPair(ChrX)->GetChr(0)->type, Autosome);
    EXPECT_EQ(fly.GetPair(Chr2)->GetChr(0)->alleles[0], "-");
}

// -1 marks a slot with no locus.
TEST(Drosophila, MapPositions) {
    EXPECT_EQ(GetMapPosition(ChrX, 6), -1.0f);
    EXPECT_EQ(GetMapPosition(Chr4, 1), 3.0f);
    EXPECT_EQ(GetMapPosition(Chr2, 0), 0.0f);
    EXPECT_EQ(GetMapPosition(ChrX, Locus_B), 57.0f);
    EXPECT_EQ(GetMapPosition(Chr3, Locus_sr), 62.0f);
}

// Each of the male's 200 gametes must match one of his homologs in alleles and type on every pair.
// Exactly one draw per pair shows no crossover walk is made for a male.
TEST(Drosophila, MaleGametesAreExactCopiesOfHisHomologs) {
    CDrosophila male = WildMale();
    MakeMutant(male, {{ChrX, Locus_w}});
    SetLocus(male, Chr2, Locus_vg, "vg", "vg+");
    SetLocus(male, Chr2, Locus_al, "al+", "al");
    const std::uint64_t before = RandomDrawCount();
    RandomSeed(5);
    for (int i = 0; i < 200; ++i) {
        const auto gamete = male.MakeGamete();
        for (int pair = 0; pair < PairCount; ++pair) {
            const CChromosome& chromosome = *gamete->GetChr(pair);
            const CChromosomePair& own = *male.GetPair(pair);
            const auto same = [&](int h) {
                return chromosome.alleles == own.GetChr(h)->alleles &&
                       chromosome.type == own.GetChr(h)->type;
            };
            EXPECT_TRUE(same(0) || same(1));
        }
    }
    EXPECT_EQ(RandomDrawCount() - before, 200u * PairCount); // one draw per pair
}

TEST(Drosophila, FemaleGametesRecombineAndDrawTheWalkFirst) {
    // Heterozygous at w and B (both on the X): a crossover in the first step exchanges both, so
    // the gamete's X reads w+ ... B, then the homolog draw picks homolog 0 of the exchanged copy.
    CDrosophila female = WildFemale();
    // Homolog 0 holds w and B+, homolog 1 holds w+ and B. A crossover at the first step exchanges
    // both, so homolog 0 reads w+ and B.
    SetLocus(female, ChrX, Locus_w, "w", "w+");
    SetLocus(female, ChrX, Locus_B, "B+", "B");
    // After the crossover at 1.5 the walk skips 10 map units and goes on quietly to B at 57.
    int stepsAfter = 0;
    for (float pos = 1.5f + 10.0f + 0.04f; pos < 57.0f; pos += 0.04f)
        ++stepsAfter;
    std::vector<int> values = {0};        // X: crossover at the first step
    values.resize(1 + stepsAfter, 20000); // the rest of the X walk
    values.push_back(0);                  // X: homolog 0
    // 1888, 1070 and 76 are the quiet step counts of chromosomes 2, 3 and 4.
    for (int steps : {1888, 1070, 76}) {
        values.resize(values.size() + steps, 20000); // quiet walk
        values.push_back(1);                         // homolog 1
    }
    RandomScript script(values);
    const auto gamete = female.MakeGamete();
    // All scripted values being used up confirms the order: each pair's walk, then its homolog
    // draw.
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(gamete->GetChr(ChrX)->alleles[Locus_w], "w+");
    EXPECT_EQ(gamete->GetChr(ChrX)->alleles[Locus_B], "B");
    EXPECT_EQ(gamete->GetChr(ChrX)->type, XChromosome);
    // The mother herself is unchanged.
    EXPECT_EQ(female.GetPair(ChrX)->GetChr(0)->alleles[Locus_w], "w");
}

// The female is homozygous wild, so every gamete pair equals her homolog 0. The test needs
// MakeGamete to return at both stalling resolutions. The global settings are saved first and
// restored at the end.
TEST(Drosophila, GametesAreMadeAtResolutionsThatStallTheWalk) {
    // Steps of half the float spacing stop moving at 32 or 64 map units.
    const float savedResolution = CrossOverResolution;
    const float savedMinDistance = CrossOverMinDistance;
    CrossOverMinDistance = 0.0f;
    const CDrosophila female = WildFemale();
    for (int exponent : {-18, -19}) {
        CrossOverResolution = std::ldexp(1.0f, exponent);
        const auto gamete = female.MakeGamete();
        for (int pair = 0; pair < PairCount; ++pair)
            EXPECT_EQ(gamete->GetChr(pair)->alleles, female.GetPair(pair)->GetChr(0)->alleles);
    }
    CrossOverResolution = savedResolution;
    CrossOverMinDistance = savedMinDistance;
}

TEST(Drosophila, GameteOfASexlessFlyRaises) {
    CDrosophila fly;
    EXPECT_THROW(fly.MakeGamete(), CGeneralError);
    CDrosophila child;
    // Fertilize with a sexless mother throws, and the child's X must keep the Autosome type.
    EXPECT_THROW(child.Fertilize(fly, WildMale()), CGeneralError);
    EXPECT_EQ(child.GetPair(ChrX)->GetChr(0)->type, Autosome); // untouched
}

} // namespace
