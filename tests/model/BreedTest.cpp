// Table and chart generations count their children without keeping them: the tally must be the
// one that breeding, naming and counting each child gives.

#include "FlyFixtures.h"
#include "genetics/Random.h"
#include "model/Experiment.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace fixtures;

// A female heterozygous at every locus, so that crossovers and most phenotypes show.
CDrosophila HeterozygousFemale() {
    // Homolog 0 gets the mutant symbol at each slot with a map position of 0 or more. Slots with a
    // negative map position keep their wild alleles.
    CDrosophila fly = WildFemale();
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            if (GetMapPosition(pair, slot) >= 0)
                fly.GetPair(pair)->GetChr(0)->alleles[slot] = LocusSymbols[pair][slot];
    return fly;
}

// Counting children without keeping them must match breeding and naming each child one by one from
// the same seed. The tallies must be equal, and so must the number of random draws, so the
// counting path neither skips nor adds draws.
TEST(Breed, CountedGenerationsTallyAsNamingEveryChild) {
    const int offspring = 3000;
    for (const ExperimentKind kind : {ExperimentKind::Table, ExperimentKind::Chart}) {
        for (const bool separateSexes : {false, true}) {
            Experiment experiment;
            ExperimentGeneration& parents = experiment.AddGeneration("P1", ExperimentKind::Icons);
            ExperimentFly* const mother =
                parents.Add(std::make_unique<CDrosophila>(HeterozygousFemale()));
            CDrosophila male = WildMale();
            MakeMutant(male, {{ChrX, Locus_w}, {Chr2, Locus_b}, {Chr3, Locus_cu}});
            ExperimentFly* const father = parents.Add(std::make_unique<CDrosophila>(male));
            experiment.NextMother = mother;
            experiment.NextFather = father;
            RandomSeed(17);
            std::uint64_t before = RandomDrawCount();
            const ExperimentGeneration& generation =
                experiment.Breed(offspring, "F1", kind, separateSexes);
            const std::uint64_t draws = RandomDrawCount() - before;

            ExperimentGeneration expected;
            expected.Kind = ExperimentKind::Icons;
            // Reseeding with the same 17 makes the reference loop draw the same random numbers as
            // Breed did.
            RandomSeed(17);
            before = RandomDrawCount();
            for (int i = 0; i < offspring; ++i) {
                CDrosophila child;
                child.Fertilize(*mother->Genotype, *father->Genotype);
                expected.Count(PhenotypeName(child, separateSexes));
            }
            EXPECT_EQ(RandomDrawCount() - before, draws);
            EXPECT_EQ(generation.Tally, expected.Tally) << "sexes separated " << separateSexes;
            // More than 20 classes makes sure the equal tallies come from many different
            // phenotypes.
            EXPECT_GT(generation.Tally.size(), 20u);
            EXPECT_EQ(generation.Individuals, offspring);
            EXPECT_TRUE(generation.Flies.empty());
        }
    }
}

// Count adds a named row, or adds to an existing one. Add counts a fly into the row of its
// phenotype name, so three wild males join the preset row (4 + 3 = 7), and the new "w (M)" row is
// appended after the preset rows. Individuals counts only the four added flies.
TEST(Breed, CountedFliesJoinRowsCountedByName) {
    // Rows may come from a file before flies are counted into them.
    ExperimentGeneration generation;
    generation.Kind = ExperimentKind::Table;
    generation.SexesSeparated = true;
    generation.Count("Wild (M)", 4);
    generation.Count("w (F)", 2);
    CDrosophila male = WildMale();
    for (int i = 0; i < 3; ++i)
        generation.Add(std::make_unique<CDrosophila>(male));
    MakeMutant(male, {{ChrX, Locus_w}});
    generation.Add(std::make_unique<CDrosophila>(male));
    const std::vector<std::pair<std::string, int>> tally = {
        {"Wild (M)", 7}, {"w (F)", 2}, {"w (M)", 1}};
    EXPECT_EQ(generation.Tally, tally);
    EXPECT_EQ(generation.Individuals, 4);
}

} // namespace
