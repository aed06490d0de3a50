// A zygote, the child read in place from its parents, against the child Fertilize makes from
// the same draws.

#include "FlyFixtures.h"
#include "fly/Error.h"
#include "genetics/Random.h"
#include "phenotype/Drosphen.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// Heterozygous at every locus, so that every crossover shows.
CDrosophila HeterozygousFemale() {
    // Mutant symbols alternate between homologs by slot parity: even slots go on homolog 0 and odd
    // slots on homolog 1.
    CDrosophila fly = WildFemale();
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            if (GetMapPosition(pair, slot) >= 0)
                fly.GetPair(pair)->GetChr(slot % 2)->alleles[slot] = LocusSymbols[pair][slot];
    return fly;
}

TEST(Zygote, ReadsAsTheChildFertilizeMakes) {
    const CDrosophila mother = HeterozygousFemale();
    CDrosophila father = WildMale();
    MakeMutant(father, {{ChrX, Locus_B}, {Chr2, Locus_Cy}, {Chr3, Locus_se}});
    const float savedResolution = CrossOverResolution;
    CrossOverResolution = 0.5f; // many crossovers
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        RandomSeed(seed);
        std::array<GameteOrigin, PairCount> egg, sperm;
        // The egg is drawn before the sperm, the same order in which Fertilize spends its draws.
        mother.DrawGamete(egg);
        father.DrawGamete(sperm);
        // Taken before the zygote is built, so the check below compares only the two gametes'
        // draws with Fertilize's.
        const std::uint64_t after = random_detail::generator.state;
        const CZygote zygote(mother, egg, father, sperm);

        // Reseeding replays the same stream for Fertilize.
        RandomSeed(seed);
        CDrosophila child;
        child.Fertilize(mother, father);
        ASSERT_EQ(random_detail::generator.state, after) << "seed " << seed;

        for (int pair = 0; pair < PairCount; ++pair) {
            const CZygotePair zygotePair = zygote.GetPair(pair);
            for (int homolog = 0; homolog < 2; ++homolog)
                EXPECT_EQ(zygotePair.GetType(homolog), child.GetPair(pair)->GetChr(homolog)->type);
            // Each slot compares the ordered allele pair; then come sex, phenotype text and
            // phenotype key.
            for (int slot = 0; slot < LociPerChromosome; ++slot)
                EXPECT_EQ(zygotePair.GetOrderedAlleles(slot),
                          child.GetPair(pair)->GetOrderedAlleles(slot))
                    << "seed " << seed << ", pair " << pair << ", slot " << slot;
        }
        EXPECT_EQ(IsFemale(zygote), IsFemale(child));
        const CDrosPhenotype read(zygote), made(&child);
        EXPECT_EQ(read.GetText(true), made.GetText(true)) << "seed " << seed;
        EXPECT_EQ(read.Key(true), made.Key(true));
    }
    CrossOverResolution = savedResolution;
}

TEST(Zygote, ChecksItsBoundsLikeTheChild) {
    const CDrosophila mother = WildFemale();
    const CDrosophila father = WildMale();
    // Default-constructed origins are enough here, since only bounds are tested.
    std::array<GameteOrigin, PairCount> egg, sperm;
    const CZygote zygote(mother, egg, father, sperm);
    // -1 and LociPerChromosome lie just outside the slots. The message names
    // CChromosomePair::GetAllelePair, as the child's would.
    for (int slot : {-1, LociPerChromosome}) {
        try {
            zygote.GetPair(Chr2).GetOrderedAlleles(slot);
            FAIL() << slot;
        } catch (const CGeneralError& error) {
            EXPECT_EQ(error.message, "Invalid operation in function "
                                     "CChromosomePair::GetAllelePair(). Memory out of reach.");
        }
    }
    // PairCount is one past the last pair.
    EXPECT_THROW(zygote.GetPair(PairCount), CGeneralError);
}

} // namespace
