/*
 * Tests how a TOrganism breeds. Access to a pair is bounds-checked, and a gamete takes one homolog
 * per pair, chosen by the parity of a draw. Fertilize spends the mother's draws before the
 * father's, and the father's homolog sets the child's second type. Marked labels every homolog
 * distinctly, so the parent and homolog behind each child allele can be read off. RandomScript
 * feeds exact draws, while RandomSeed fixes the stream for the counting tests.
 */
#include "fly/Error.h"
#include "genetics/Genetic.h"
#include "genetics/Random.h"

#include <gtest/gtest.h>

namespace {

// An organism whose homologs are marked: pair i homolog h holds "<tag><i><h>" in every slot.
TOrganism Marked(char tag, int pairs = 3, int loci = 2) {
    TOrganism organism(pairs, loci);
    // For example, Marked('m') puts "m21" in both slots of pair 2, homolog 1.
    for (int i = 0; i < pairs; ++i)
        for (int h = 0; h < 2; ++h)
            for (std::string& allele : organism.GetPair(i)->GetChr(h)->alleles)
                allele = std::string(1, tag) + std::to_string(i) + std::to_string(h);
    return organism;
}

TEST(Organism, GetPairChecksItsBounds) {
    TOrganism organism(4, 7);
    // -1 and 4 lie just outside pairs 0..3. Each must throw this exact message, and FAIL names an
    // index that did not throw.
    for (int i : {-1, 4}) {
        try {
            organism.GetPair(i);
            FAIL() << i;
        } catch (const CGeneralError& error) {
            EXPECT_EQ(error.message,
                      "Invalid operation in function TOrganism::GetPair(). Memory out of reach.");
        }
    }
    // Pair 3 is the last valid one, and a new organism holds "-" in all seven slots.
    EXPECT_EQ(organism.GetPair(3)->GetChr(1)->alleles, std::vector<std::string>(7, "-"));
}

TEST(Organism, GameteTakesTheHomologOfEachDraw) {
    const TOrganism organism = Marked('m');
    RandomScript script({1, 0, 3}); // odd values pick homolog 1
    const auto gamete = organism.MakeGamete();
    // Draws 1, 0, 3 pick homologs 1, 0, 1 for pairs 0, 1, 2, giving "m01", "m10", "m21".
    EXPECT_EQ(gamete->GetChr(0)->alleles[0], "m01");
    EXPECT_EQ(gamete->GetChr(1)->alleles[1], "m10");
    EXPECT_EQ(gamete->GetChr(2)->alleles[0], "m21");
}

TEST(Organism, EachHomologIsChosenAboutHalfTheTime) {
    const TOrganism organism = Marked('m', 1, 1);
    RandomSeed(11);
    int first = 0;
    const int gametes = 20000;
    for (int i = 0; i < gametes; ++i)
        first += organism.MakeGamete()->GetChr(0)->alleles[0] == "m00";
    // The standard deviation is sqrt(20000 × 0.25) ≈ 71, so the tolerance is 284.
    EXPECT_NEAR(first, gametes / 2, 4 * 71); // four standard deviations
}

TEST(Organism, FertilizeTakesTheMothersDrawsFirst) {
    const TOrganism mother = Marked('m');
    const TOrganism father = Marked('f');
    TOrganism child(3, 2);
    // The first three draws (0, 1, 0) pick the mother's homologs for pairs 0..2, and the last
    // three (1, 1, 0) pick the father's. The child's homolog 0 comes from the mother and homolog 1
    // from the father.
    RandomScript script({0, 1, 0, 1, 1, 0});
    child.Fertilize(mother, father);
    // Nothing left over means Fertilize spends exactly one draw per pair per parent.
    EXPECT_EQ(script.Remaining(), 0u);
    const char* expected[3][2] = {{"m00", "f01"}, {"m11", "f11"}, {"m20", "f20"}};
    for (int i = 0; i < 3; ++i)
        for (int h = 0; h < 2; ++h)
            EXPECT_EQ(child.GetPair(i)->GetChr(h)->alleles[1], expected[i][h]);
    // The parents are untouched.
    EXPECT_EQ(mother.GetPair(0)->GetChr(1)->alleles[0], "m01");
    EXPECT_EQ(father.GetPair(2)->GetChr(0)->alleles[0], "f20");
}

TEST(Organism, FathersSexChromosomeDecidesTheChildsType) {
    TOrganism mother(1, 1), father(1, 1);
    mother.GetPair(0)->GetChr(0)->type = mother.GetPair(0)->GetChr(1)->type = 1;
    father.GetPair(0)->GetChr(0)->type = 1;
    father.GetPair(0)->GetChr(1)->type = 2;
    RandomSeed(3);
    int sons = 0;
    const int children = 10000;
    TOrganism child(1, 1);
    for (int i = 0; i < children; ++i) {
        child.Fertilize(mother, father);
        // Both of the mother's homologs are type 1, so the child's homolog 0 is always type 1.
        // Homolog 1 is type 2 whenever the father passes his second homolog.
        EXPECT_EQ(child.GetPair(0)->GetChr(0)->type, 1);
        sons += child.GetPair(0)->GetChr(1)->type == 2;
    }
    // The standard deviation is sqrt(10000 / 4) = 50.
    EXPECT_NEAR(sons, children / 2, 4 * 50);
}

TEST(Organism, AParentFertilizingItselfIsReadAsItWas) {
    const TOrganism father = Marked('f');
    TOrganism mother = Marked('m');
    // The child starts equal to the mother. When the same draws are replayed, the mother
    // overwriting herself must read her old homologs, as the separate child did.
    TOrganism child = Marked('m');
    const std::vector<int> draws = {1, 0, 1, 0, 1, 1};
    {
        RandomScript script(draws);
        child.Fertilize(mother, father);
    }
    {
        RandomScript script(draws);
        mother.Fertilize(mother, father);
    }
    for (int i = 0; i < 3; ++i)
        for (int h = 0; h < 2; ++h)
            EXPECT_EQ(mother.GetPair(i)->GetChr(h)->alleles, child.GetPair(i)->GetChr(h)->alleles);
}

TEST(Organism, ParentsWithFewerPairsLeaveTheChildUntouched) {
    const TOrganism mother = Marked('m', 2);
    const TOrganism father = Marked('f');
    TOrganism child = Marked('c');
    RandomSeed(5);
    // The mother has 2 pairs and the father 3, so Fertilize throws. The child's first allele shows
    // it kept "c00".
    EXPECT_THROW(child.Fertilize(mother, father), CGeneralError);
    EXPECT_EQ(child.GetPair(0)->GetChr(0)->alleles[0], "c00");
}

} // namespace
