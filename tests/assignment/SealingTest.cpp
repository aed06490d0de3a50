// Sealed genotypes and the assignment part of the experiment file.

#include "AssignmentFixtures.h"
#include "model/AssignmentSection.h"

#include <gtest/gtest.h>

using namespace assignment_fixtures;

namespace {

// Starts from a wild-type fly, female for sex 1 and male for sex 0. It then writes the bare locus
// symbol into each listed (pair, slot). Both homologs get it, except the X of a male, where only
// homolog 0 does. For example, Fly(false, {{ChrX, Locus_w}}) changes homolog 0 of the X and leaves
// homolog 1 wild.
CDrosophila Fly(bool female, const std::vector<std::pair<int, int>>& mutant) {
    CDrosophila fly;
    SetWildType(fly, female ? 1 : 0);
    for (const auto& [pair, slot] : mutant)
        for (int h = 0; h < (pair == ChrX && !female ? 1 : 2); ++h)
            fly.GetPair(pair)->GetChr(h)->alleles[slot] = LocusSymbols[pair][slot];
    return fly;
}

// Gives the fly's alleles as one space-separated string, so two flies can be compared with a
// single EXPECT_EQ.
std::string Tokens(const CDrosophila& fly) {
    std::ostringstream out;
    WriteFly(out, fly, ' ');
    return out.str();
}

// Every byte of the key is set to seed, so two calls with the same seed give equal keys and
// different seeds give different keys.
SealKey KeyOf(unsigned char seed) {
    SealKey key{};
    key.fill(seed);
    return key;
}

} // namespace

// Covers a wild female, a wild male, a male mutant on the X and chromosome 2, and a female mutant
// on the X, 3 and 4. Each is sealed and opened with the same key and place, and must give back the
// same alleles and the same sex.
TEST(Sealing, GenotypesComeBackAsTheyWere) {
    for (const CDrosophila& fly :
         {Fly(true, {}), Fly(false, {}), Fly(false, {{ChrX, Locus_w}, {Chr2, Locus_vg}}),
          Fly(true, {{ChrX, Locus_B}, {Chr3, Locus_sr}, {Chr4, Locus_sv}})}) {
        CDrosophila opened;
        // ASSERT ends the test when opening fails, since comparing an unopened fly would only add
        // noise.
        ASSERT_TRUE(OpenGenotype(SealGenotype(fly, KeyOf(7), "1:1"), KeyOf(7), opened));
        EXPECT_EQ(Tokens(opened), Tokens(fly));
        EXPECT_EQ(IsFemale(opened), IsFemale(fly));
    }
}

// Four inputs must each make OpenGenotype return false: a different key, one changed character,
// text that is not Base64, and empty text.
TEST(Sealing, AWrongKeyOrAlteredTextOpensNothing) {
    const CDrosophila fly = Fly(true, {{ChrX, Locus_w}});
    const std::string sealed = SealGenotype(fly, KeyOf(1), "1:1");
    CDrosophila opened;
    EXPECT_FALSE(OpenGenotype(sealed, KeyOf(2), opened));
    std::string altered = sealed;
    // The character becomes 'B' if it was 'A' and 'A' otherwise, so it always changes whatever the
    // sealed text held there.
    altered[30] = altered[30] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(OpenGenotype(altered, KeyOf(1), opened));
    EXPECT_FALSE(OpenGenotype("not base64!", KeyOf(1), opened));
    EXPECT_FALSE(OpenGenotype("", KeyOf(1), opened));
}

// The third argument takes part in sealing: one fly under one key gives different text at "1:1"
// and "1:2". Repeating the same arguments gives identical text, so equal output is repeatable.
TEST(Sealing, OneGenotypeInTwoPlacesLooksDifferentButTheSamePlaceSealsTheSame) {
    const CDrosophila fly = Fly(false, {{ChrX, Locus_w}});
    EXPECT_NE(SealGenotype(fly, KeyOf(1), "1:1"), SealGenotype(fly, KeyOf(1), "1:2"));
    EXPECT_EQ(SealGenotype(fly, KeyOf(1), "1:1"), SealGenotype(fly, KeyOf(1), "1:1"));
}

// "wx" is not an allele of the w locus, so PackGenotype throws rather than pack it.
TEST(Sealing, AFlyWithAnAlleleNotOfTheGenomeIsNotSealed) {
    CDrosophila fly = Fly(true, {});
    fly.GetPair(ChrX)->GetChr(0)->alleles[Locus_w] = "wx";
    EXPECT_THROW(PackGenotype(fly), CGeneralError);
}

// Checks that the key text does not contain the plain Base64 of 32 'A' characters, and that the
// text converts back to an equal key. The four-character text "AAAA" gives no key.
TEST(Sealing, TheKeyTextHidesTheKeyAndGivesItBack) {
    const SealKey key = KeyOf(0x41);
    const std::string text = KeyText(key);
    EXPECT_EQ(text.find(Base64(std::string(32, 'A'))), std::string::npos);
    EXPECT_EQ(KeyFromText(text), key);
    EXPECT_FALSE(KeyFromText("AAAA"));
}

namespace {

// Builds an experiment of the unknown-genotypes kind with two checks allowed and a secret of all
// 3s. It has one genotype answer for fly 1 at the first asked locus. The instructions and
// reasoning hold a newline and a backslash, so writing and reading must escape them.
std::unique_ptr<Experiment> StudentExperiment() {
    AssignmentOptions options = DefaultOptions(AssignmentKind::UnknownGenotypes);
    options.ChecksAllowed = 2;
    options.Instructions = "Find the genotypes.\nUse the testers.";
    AssignmentSecret secret{};
    secret.fill(3);
    auto experiment = MakeStudentExperiment(secret, options, "Zoë");
    StudentAnswer& answer = experiment->Assignment->Answer;
    answer.Genotypes.push_back({1, experiment->Assignment->AskedLoci[0], "w+/w"});
    answer.Reasoning = "Half the sons\nwere white-eyed \\ so";
    return experiment;
}

} // namespace

// Write, read, write must give identical text. The first fly of generation 0 must come back sealed
// and open to the same alleles, while the last fly is not sealed.
TEST(AssignmentSection, ReadsBackAndWritesTheSameText) {
    const auto experiment = StudentExperiment();
    const std::string text = WriteExperiment(*experiment);
    const auto again = ReadExperiment(text);
    ASSERT_TRUE(again->Assignment);
    EXPECT_EQ(WriteExperiment(*again), text);
    EXPECT_EQ(again->Assignment->Student, "Zoë");
    EXPECT_EQ(again->Assignment->Answer.Reasoning, experiment->Assignment->Answer.Reasoning);
    EXPECT_TRUE(again->Generations[0]->Flies[0]->Sealed);
    EXPECT_FALSE(again->Generations[0]->Flies.back()->Sealed); // a tester
    EXPECT_EQ(Tokens(*again->Generations[0]->Flies[0]->Genotype),
              Tokens(*experiment->Generations[0]->Flies[0]->Genotype));
}

// Every answer kind is filled, with missing values among them. Writing must put an unknown trait
// value as "?", and must give an unlinked pair with no distance nothing after "unlinked". The
// written text must then survive a read and rewrite unchanged.
TEST(AssignmentSection, EveryAnswerKindReadsBack) {
    auto experiment = StudentExperiment();
    ExperimentAssignment& a = *experiment->Assignment;
    a.AskedLoci = {"w", "cv", "f"};
    a.Answer = {};
    a.Answer.Genotypes = {{2, "w", "w/Y"}, {1, "f", "f+/f"}};
    a.Answer.Traits = {{"w", false, true}, {"cv", std::nullopt, false}};
    a.Answer.Pairs = {{"w", "cv", true, 12.25},
                      {"cv", "f", false, std::nullopt},
                      {"w", "f", std::nullopt, std::nullopt}};
    a.Answer.Order = {"cv", "w", "f"};
    const std::string text = WriteExperiment(*experiment);
    EXPECT_NE(text.find("answer-genotype 2 w w/Y\n"), std::string::npos);
    EXPECT_NE(text.find("answer-trait cv ? autosomal\n"), std::string::npos);
    EXPECT_NE(text.find("answer-pair w cv linked 12.25\n"), std::string::npos);
    EXPECT_NE(text.find("answer-pair cv f unlinked\n"), std::string::npos);
    EXPECT_NE(text.find("answer-order cv w f\n"), std::string::npos);
    EXPECT_EQ(WriteExperiment(*ReadExperiment(text)), text);
}

// Each case corrupts the good text in exactly one place. The reader must throw CGeneralError whose
// message starts with the line prefix and contains the expected phrase; a read that succeeds is a
// failure.
TEST(AssignmentSection, BadSectionsGetOneClearMessage) {
    const std::string good = WriteExperiment(*StudentExperiment());
    // Replaces only the first occurrence; a marker missing from the good text is reported with
    // that marker.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The + 1 skips the newline before "checks". checksLine runs through its own newline, so the
    // whole line is swapped whatever follows the first two numbers.
    const std::size_t checksAt = good.find("\nchecks 2 0 ") + 1;
    const std::string checksLine = good.substr(checksAt, good.find('\n', checksAt) + 1 - checksAt);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {replaced("assignment 1\n", "assignment 2\n"), "an assignment of an unknown version"},
        {replaced("kind genotypes\n", "kind riddles\n"), "an unknown kind of assignment"},
        {replaced(checksLine, "checks 2 3 x\n"), "a number out of range"},
        {replaced(checksLine, "checks 101 0 x\n"), "a number out of range"},
        {replaced("map-allowed 1\n", "map-allowed 2\n"), "0 or 1 expected"},
        {replaced("seal-key ", "seal-key x"), "a broken seal key"},
        {replaced("answer-genotype 1 ", "answer-genotype 5 "), "a number out of range"},
        {replaced("answer-genotype 1 ", "answer-genotype 1 rb "),
         "an answer about a locus not asked"},
        {replaced("end-assignment\n", ""), "the file ends early"},
        {replaced("end-assignment\n", "end-assignment\njunk\n"), "\"next-father\" expected"},
        {replaced("reasoning ", "reasoning \\q"), "a broken escape in a text"},
        {replaced("sealed ", "sealed A"), "a sealed fly that does not open"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadExperiment(text);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const CGeneralError& error) {
            EXPECT_EQ(error.message.rfind("Corrupt experiment file: line ", 0), 0u)
                << error.message;
            EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
        }
    }
}

// With one check used the count reads back as 1. Rewriting it by hand to 0 makes the reader report
// 2, the number allowed, as if every check were used.
TEST(AssignmentSection, ACheckCountChangedByHandCountsAsEveryCheckUsed) {
    auto experiment = StudentExperiment();
    experiment->Assignment->ChecksUsed = 1;
    std::string text = WriteExperiment(*experiment);
    EXPECT_EQ(ReadExperiment(text)->Assignment->ChecksUsed, 1);
    text.replace(text.find("\nchecks 2 1 "), 12, "\nchecks 2 0 ");
    EXPECT_EQ(ReadExperiment(text)->Assignment->ChecksUsed, 2);
}

// Cuts out everything from the "assignment 1" line through "end-assignment", which leaves the
// sealed flies in the generations with no section to open them.
TEST(AssignmentSection, ASealedFlyOutsideAnAssignmentIsCorrupt) {
    const auto experiment = StudentExperiment();
    std::string text = WriteExperiment(*experiment);
    const std::size_t from = text.find("assignment 1\n");
    const std::size_t to = text.find("end-assignment\n") + std::string("end-assignment\n").size();
    text.erase(from, to - from);
    try {
        ReadExperiment(text);
        ADD_FAILURE();
    } catch (const CGeneralError& error) {
        EXPECT_NE(error.message.find("a sealed fly outside an assignment"), std::string::npos);
    }
}

// Inserts 100 extra answer-order lines before the end marker; the reader must refuse the section
// with the "longer than any" message.
TEST(AssignmentSection, AnOverlongSectionIsRefusedBeforeItIsRead) {
    std::string text = WriteExperiment(*StudentExperiment());
    std::string filler;
    for (int i = 0; i < 100; ++i)
        filler += "answer-order w\n";
    text.insert(text.find("end-assignment\n"), filler);
    try {
        ReadExperiment(text);
        ADD_FAILURE();
    } catch (const CGeneralError& error) {
        EXPECT_NE(error.message.find("an assignment longer than any"), std::string::npos);
    }
}
