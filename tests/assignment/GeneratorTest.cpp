// The problem generator, the mapping key and the genotype notation.

#include "AssignmentFixtures.h"
#include "assignment/Recombination.h"
#include "fly/CrossOverSettings.h"
#include "genetics/Random.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace assignment_fixtures;

namespace {

// Every byte of the secret is the same seed, so tests can name distinct secrets by one number.
AssignmentSecret SecretOf(unsigned char seed) {
    AssignmentSecret secret{};
    secret.fill(seed);
    return secret;
}

// Lists every locus symbol in pair order, then slot order, skipping slots whose map position is
// negative.
std::vector<std::string> AllLoci() {
    std::vector<std::string> loci;
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            if (MapPositions[pair][slot] >= 0)
                loci.push_back(LocusSymbols[pair][slot]);
    return loci;
}

struct GeneratorCase {
    AssignmentKind kind;
    std::vector<std::string> pool;
    int loci;
};

std::vector<GeneratorCase> GeneratorCases() {
    std::vector<GeneratorCase> cases;
    for (const AssignmentKind kind : Kinds) {
        // Mapping cases start at 3 loci and step by 3, so they run once; the other kinds run 1, 2
        // and 3 loci. Each count is tried with the default pool and with every locus.
        const int most = kind == AssignmentKind::GeneMapping ? 3 : 1;
        for (int loci = kind == AssignmentKind::GeneMapping ? 3 : 1; loci <= 3; loci += most) {
            cases.push_back({kind, DefaultPool(), loci});
            cases.push_back({kind, AllLoci(), loci});
        }
    }
    // Loci that can hide each other in one pool, with an X-linked dominant among them.
    cases.push_back({AssignmentKind::UnknownGenotypes, {"w", "rb", "B", "L", "Cy"}, 3});
    cases.push_back({AssignmentKind::ModeOfInheritance, {"w", "rb", "B", "L", "Cy", "vg"}, 3});
    cases.push_back({AssignmentKind::GeneMapping, {"al", "Cy", "b", "pr", "vg", "c"}, 3});
    return cases;
}

} // namespace

// Over 25 names per case, each asked locus must show in at least one starting fly. Inheritance
// problems need both phenotypes in both sexes. Mapping problems need the third fly to show every
// asked locus.
TEST(Generator, EveryAskedTraitShowsInWhatTheStudentGets) {
    for (const GeneratorCase& c : GeneratorCases()) {
        AssignmentOptions options = DefaultOptions(c.kind);
        options.Pool = c.pool;
        options.LociCount = c.loci;
        // Loci counts 1, 2 and 3 give 2, 3 and 4 mystery flies, within the 1 to 4 that the options
        // allow.
        options.MysteryFlies = 1 + c.loci % 4;
        for (int student = 0; student < 25; ++student) {
            const Problem problem =
                MakeProblem(SecretOf(9), options, "Student " + std::to_string(student));
            ASSERT_EQ(problem.Loci.size(), static_cast<std::size_t>(c.loci));
            for (const std::string& locus : problem.Loci) {
                // Shown by sex: [female][shows].
                bool seen[2][2] = {};
                for (const StartingFly& fly : problem.Flies)
                    seen[IsFemale(fly.Genotype)][ShowsSymbol(fly.Genotype, locus)] = true;
                EXPECT_TRUE(seen[0][1] || seen[1][1]) << locus;
                if (c.kind == AssignmentKind::ModeOfInheritance) {
                    // Answerable from crosses: the trait and the wild type in both sexes, so
                    // that X-linkage and dominance show in reciprocal crosses.
                    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]) << locus;
                }
            }
            if (c.kind == AssignmentKind::GeneMapping) {
                // Index 2 is the fly that must carry every asked mutant trait.
                const StartingFly& mutant = problem.Flies[2];
                for (const std::string& locus : problem.Loci)
                    EXPECT_TRUE(ShowsSymbol(mutant.Genotype, locus)) << locus;
            }
        }
    }
}

// Generation is deterministic: the same secret and name give a byte-identical experiment file, and
// a different secret changes it. A name that is a prefix of another still gives a different
// problem.
TEST(Generator, TheSameSecretAndNameMakeTheSameProblemAndFile) {
    const AssignmentOptions options = DefaultOptions(AssignmentKind::ModeOfInheritance);
    const std::string first = WriteExperiment(*MakeStudentExperiment(SecretOf(1), options, "李雷"));
    EXPECT_EQ(WriteExperiment(*MakeStudentExperiment(SecretOf(1), options, "李雷")), first);
    EXPECT_NE(WriteExperiment(*MakeStudentExperiment(SecretOf(2), options, "李雷")), first);
    EXPECT_NE(ProblemFliesText(MakeProblem(SecretOf(1), options, "李雷")),
              ProblemFliesText(MakeProblem(SecretOf(1), options, "李")));
}

// With three mysteries there must be five flies: the three sealed mysteries first, then an open
// female and an open male as testers.
TEST(Generator, UnknownGenotypesGiveTestersInTheOpenAndSealTheMysteries) {
    AssignmentOptions options = DefaultOptions(AssignmentKind::UnknownGenotypes);
    options.MysteryFlies = 3;
    const Problem problem = MakeProblem(SecretOf(4), options, "Alice");
    ASSERT_EQ(problem.Flies.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(problem.Flies[i].Sealed);
    EXPECT_FALSE(problem.Flies[3].Sealed);
    EXPECT_FALSE(problem.Flies[4].Sealed);
    EXPECT_TRUE(IsFemale(problem.Flies[3].Genotype));
    EXPECT_FALSE(IsFemale(problem.Flies[4].Genotype));
}

// Each case changes one field of the default options, and CheckOptions must refuse it with a
// message containing the given part.
TEST(Generator, OptionsThatMakeNoProblemAreRefused) {
    const std::vector<std::pair<AssignmentOptions, std::string>> cases = [] {
        std::vector<std::pair<AssignmentOptions, std::string>> list;
        AssignmentOptions o = DefaultOptions(AssignmentKind::GeneMapping);
        // w, b and sr lie on X, 2 and 3 in the mapping cases below, so no three of these loci
        // share a chromosome.
        o.Pool = {"w", "b", "sr"};
        list.emplace_back(o, "no three loci on one chromosome");
        o = DefaultOptions(AssignmentKind::UnknownGenotypes);
        o.Pool = {"w", "rb", "pr"};
        list.emplace_back(o, "whose traits do not hide each other");
        o = DefaultOptions(AssignmentKind::UnknownGenotypes);
        o.Pool = {"w", "x"};
        list.emplace_back(o, "\"x\" is not a locus");
        o = DefaultOptions(AssignmentKind::ModeOfInheritance);
        // 41 lies just above the allowed field size of 10 to 40.
        o.FieldSize = 41;
        list.emplace_back(o, "10 to 40");
        o = DefaultOptions(AssignmentKind::UnknownGenotypes);
        o.MysteryFlies = 5;
        list.emplace_back(o, "1 to 4");
        o = DefaultOptions(AssignmentKind::UnknownGenotypes);
        o.Title.clear();
        list.emplace_back(o, "title");
        o = DefaultOptions(AssignmentKind::UnknownGenotypes);
        // A resolution of 0 must be refused with a message about crossing-over.
        o.Resolution = 0;
        list.emplace_back(o, "crossing-over");
        return list;
    }();
    for (const auto& [options, message] : cases) {
        try {
            CheckOptions(options);
            ADD_FAILURE() << message;
        } catch (const CGeneralError& error) {
            EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
        }
    }
}

TEST(Generator, MappingIsLockedByDefaultOnlyForMappingProblems) {
    EXPECT_FALSE(DefaultOptions(AssignmentKind::GeneMapping).MapAllowed);
    EXPECT_TRUE(DefaultOptions(AssignmentKind::UnknownGenotypes).MapAllowed);
    EXPECT_TRUE(DefaultOptions(AssignmentKind::ModeOfInheritance).MapAllowed);
}

// Every ordered pair is checked, so ShowTogether must hold both ways round.
TEST(Generator, TheDefaultPoolHidesNothing) {
    const auto pool = DefaultPool();
    for (const std::string& a : pool) {
        for (const std::string& b : pool) {
            if (a != b) {
                EXPECT_TRUE(ShowTogether(a, b)) << a << " " << b;
            }
        }
    }
}

namespace {

// The share of a triple heterozygous female's gametes recombinant between each two of the
// loci (slots of one pair), from `count` gametes made by the fly's own meiosis.
std::vector<double> SimulatedFrequencies(int pair, const std::vector<int>& slots, int count) {
    // Every mutant allele goes on the same homologue (index 1), so the female is heterozygous at
    // each slot with the mutants together. Any mixed pattern in a gamete then comes from
    // crossing-over.
    CDrosophila female;
    SetWildType(female, 1);
    for (const int slot : slots)
        female.GetPair(pair)->GetChr(1)->alleles[slot] = LocusSymbols[pair][slot];
    std::vector<int> recombinant(3, 0);
    for (int i = 0; i < count; ++i) {
        const auto gamete = female.MakeGamete();
        bool mutant[3];
        for (int k = 0; k < 3; ++k)
            mutant[k] = !IsWildType(gamete->GetChr(pair)->alleles[slots[k]]);
        // A gamete is recombinant between two loci when exactly one of them carries the mutant.
        // The three counts are in the order 0-1, 1-2, 0-2, matching the pairs array in the test
        // below.
        recombinant[0] += mutant[0] != mutant[1];
        recombinant[1] += mutant[1] != mutant[2];
        recombinant[2] += mutant[0] != mutant[2];
    }
    std::vector<double> shares;
    for (const int r : recombinant)
        shares.push_back(static_cast<double>(r) / count);
    return shares;
}

} // namespace

// The four cases vary the chromosome, the resolution and the minimum distance, including a minimum
// distance of zero. Each case compares 100000 simulated gametes with the computed key for all
// three locus pairs.
TEST(MappingKey, AgreesWithALargeSimulatedTestcrossAtTheSameSettings) {
    struct Case {
        int pair;
        std::vector<int> slots;
        float resolution;
        float minDistance;
    };
    const std::vector<Case> cases = {
        {ChrX, {Locus_w, Locus_cv, Locus_f}, 0.04f, 10.0f},
        {Chr2, {Locus_al, Locus_b, Locus_vg}, 0.04f, 10.0f},
        {Chr3, {Locus_jv, Locus_th, Locus_sr}, 0.5f, 3.25f},
        {ChrX, {Locus_w, Locus_t, Locus_B}, 1.0f, 0.0f},
    };
    constexpr int Gametes = 100'000;
    for (const Case& c : cases) {
        // The crossing-over settings are globals read during meiosis. They are set only for the
        // simulation and restored right after it, and the seed is fixed so the run repeats
        // exactly.
        const float savedResolution = CrossOverResolution;
        const float savedMinDistance = CrossOverMinDistance;
        CrossOverResolution = c.resolution;
        CrossOverMinDistance = c.minDistance;
        RandomSeed(20261213);
        const std::vector<double> simulated = SimulatedFrequencies(c.pair, c.slots, Gametes);
        CrossOverResolution = savedResolution;
        CrossOverMinDistance = savedMinDistance;
        const std::pair<int, int> pairs[3] = {{0, 1}, {1, 2}, {0, 2}};
        for (int k = 0; k < 3; ++k) {
            // The key receives the same resolution and minimum distance explicitly, so it does not
            // depend on the globals restored above.
            const double key =
                RecombinationFrequency(c.pair, c.slots[pairs[k].first], c.slots[pairs[k].second],
                                       c.resolution, c.minDistance);
            // Four standard errors of the simulated share, and 0.002 for the walk's 32-bit
            // positions that the key takes as real numbers.
            const double error = std::sqrt(key * (1 - key) / Gametes);
            // For a key of 0.2 with 100000 gametes, the standard error is sqrt(0.16 / 100000) ≈
            // 0.00126, so the allowed gap is about 0.0071.
            EXPECT_NEAR(simulated[k], key, 4 * error + 0.002)
                << "pair " << c.pair << " loci " << pairs[k].first << "," << pairs[k].second;
        }
    }
}

TEST(MappingKey, LociOnDifferentChromosomesAndWithoutCrossingOverAreAsExpected) {
    // Loci on different chromosomes assort independently, which must give exactly one half.
    EXPECT_EQ(RecombinationFrequency("w", "vg", 0.04f, 10.0f), 0.5);
    // Chromosome 4's two loci 3 map units apart: one step's chance in each of 75 steps.
    const double p = DrawnStepChance(0.04f);
    // 1 - (1 - p)^75 is the chance that at least one of the 75 steps crosses over.
    EXPECT_NEAR(RecombinationFrequency("ci", "sv", 0.04f, 10.0f), 1 - std::pow(1 - p, 75), 1e-3);
}

TEST(MappingKey, TheToleranceIsThreeStandardErrorsAtAThousandOrOneMapUnit) {
    // For 20 map units the tolerance is 300 * sqrt(0.2 * 0.8 / 1000) ≈ 3.79 units. At 0.1 units
    // the same formula gives about 0.30, so the floor of one map unit applies.
    EXPECT_NEAR(DistanceTolerance(20), 300 * std::sqrt(0.2 * 0.8 / 1000), 1e-12);
    EXPECT_EQ(DistanceTolerance(0.1), 1.0);
}

TEST(Genotypes, TypedGenotypesAreReadOneWay) {
    // Each typed text must normalise to one form: wild allele first, Y last, a bare "+" read as
    // the locus's wild allele, and a lower-case "y" accepted. The rejected cases are vg with Y, a
    // single allele, three alleles, another locus's symbol, "Y/Y" and empty text.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases = {
        {"w+/w", "w", "w+/w"},      {"w/w+", "w", "w+/w"},        {" w / w+ ", "w", "w+/w"},
        {"+/w", "w", "w+/w"},       {"w/Y", "w", "w/Y"},          {"Y/w", "w", "w/Y"},
        {"w+/y", "w", "w+/Y"},      {"vg/Y", "vg", std::nullopt}, {"B/B", "B", "B/B"},
        {"w", "w", std::nullopt},   {"w/w/w", "w", std::nullopt}, {"rb/w", "w", std::nullopt},
        {"Y/Y", "w", std::nullopt}, {"", "w", std::nullopt},
    };
    for (const auto& [typed, locus, expected] : cases)
        EXPECT_EQ(NormalGenotype(typed, locus), expected) << typed;
}
