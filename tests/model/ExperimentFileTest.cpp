/*
 * Tests reading and writing experiment text. A read experiment must write back the same text, and
 * it must breed the same tallies as the original from the same seed. Lines ending in CR LF and
 * text with a leading byte order mark are also read. Two tables drive parametrised cases, each
 * built by editing the sample's written text: every bad file must be refused with its message, and
 * every limit must be accepted when the sample is grown to exactly the limit and refused one past
 * it. Message turns ReadExperiment's outcome into text, and the helpers edit lines found by their
 * starting words.
 */
#include "model/ExperimentFile.h"

#include "ModelFixtures.h"
#include "fly/Error.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using fixtures::SampleExperiment;

// Only CGeneralError is caught; any other exception leaves the test.
std::string Message(const std::string& text) {
    try {
        ReadExperiment(text);
    } catch (const CGeneralError& error) {
        return error.message;
    }
    return "accepted";
}

// The line of the text that begins with `prefix`, replaced by `line`.
std::string Replaced(std::string text, const std::string& prefix, const std::string& line) {
    // Searching with a leading newline matches only at the start of a later line. When no later
    // line starts with the prefix, npos + 1 wraps to 0, so the first line is the one replaced.
    const std::size_t at = text.find("\n" + prefix) + 1;
    // With no newline after the line, end is npos, and replace clamps the length to the rest of
    // the text.
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, line);
}

// Round trip: the read experiment writes byte-identical text. Links between objects (Mother,
// Father, Selected) must point into the read experiment itself.
TEST(ExperimentFile, RoundTripKeepsEverything) {
    const auto original = SampleExperiment();
    const std::string text = WriteExperiment(*original);
    const auto read = ReadExperiment(text);
    EXPECT_EQ(WriteExperiment(*read), text);

    EXPECT_EQ(read->Name, original->Name);
    EXPECT_EQ(read->MaleParentFile, original->MaleParentFile);
    EXPECT_EQ(read->NextFilialNumber, 3);
    ASSERT_EQ(read->Generations.size(), 3u);
    ASSERT_EQ(read->KeptParents.size(), 2u);
    const ExperimentGeneration& f1 = *read->Generations[0];
    EXPECT_EQ(f1.Mother, read->KeptParents[1].get());
    EXPECT_EQ(f1.Flies[0]->Label, "first\nline");
    EXPECT_TRUE(f1.Flies[5]->InJar);
    const ExperimentGeneration& table = *read->Generations[1];
    EXPECT_EQ(table.Kind, ExperimentKind::Table);
    EXPECT_TRUE(table.SexesSeparated);
    EXPECT_EQ(table.Tally, original->Generations[1]->Tally);
    EXPECT_EQ(read->Selected, &table);
    const ExperimentGeneration& chart = *read->Generations[2];
    EXPECT_TRUE(chart.Collapsed);
    EXPECT_EQ(chart.Resolution, 0.5f);
    EXPECT_EQ(chart.MinDistance, 3.25f);
    EXPECT_EQ(chart.Father, read->KeptParents[0].get());
    ASSERT_EQ(read->Jars.size(), 2u);
    EXPECT_EQ(read->Jars[0].Name, "w, vg");
    EXPECT_EQ(read->Jars[0].Count, 3);
    // The next parents and the microscope fly are separate objects in each experiment, so they are
    // matched by label.
    for (const auto& [model, copy] : {std::pair{original->NextMother, read->NextMother},
                                      std::pair{original->NextFather, read->NextFather},
                                      std::pair{original->MicroscopeFly, read->MicroscopeFly}}) {
        ASSERT_TRUE(model && copy);
        EXPECT_EQ(copy->Label, model->Label);
    }
}

// Equal tallies from the same seed show that the parents and breeding settings survive reading.
TEST(ExperimentFile, ReadBreedsOnAsTheOriginal) {
    const auto original = SampleExperiment();
    const auto read = ReadExperiment(WriteExperiment(*original));
    RandomSeed(5);
    const ExperimentGeneration& a = original->Breed(300, "F3", ExperimentKind::Table, true);
    RandomSeed(5);
    const ExperimentGeneration& b = read->Breed(300, "F3", ExperimentKind::Table, true);
    EXPECT_EQ(a.Tally, b.Tally);
}

TEST(ExperimentFile, ReadsLinesEndingInCrLf) {
    const std::string text = WriteExperiment(*SampleExperiment());
    std::string crlf;
    // Every newline becomes CR LF. Writing after reading must give the plain newline text again.
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(WriteExperiment(*ReadExperiment(crlf)), text);
}

// A refused file: what names the case and its test, make builds the bad text from the good sample,
// and message is the expected error text.
struct BadFile {
    const char* what;
    std::string (*make)(const std::string& good);
    const char* message;
};

const std::string Corrupt = "Corrupt experiment file: ";

const BadFile BadFiles[] = {
    {"empty", [](const std::string&) { return std::string(); }, "Not a Genotrix experiment file."},
    {"a fly file", [](const std::string&) { return std::string("[F]\nw+ w+\n"); },
     "Not a Genotrix experiment file."},
    {"newer version",
     [](const std::string& good) { return Replaced(good, "Genotrix", "Genotrix experiment 2"); },
     "This experiment was saved by a newer version of Genotrix."},
    {"far newer version",
     [](const std::string& good) {
         // The first line is replaced by a version of 23 digits, more than a 64-bit integer holds.
         // It must still be reported as newer, not as a failure to read.
         return "Genotrix experiment 99999999999999999999999" + good.substr(good.find('\n'));
     },
     "This experiment was saved by a newer version of Genotrix."},
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); },
     "Corrupt experiment file: line "},
    {"without its end", [](const std::string& good) { return good.substr(0, good.rfind("end")); },
     "Corrupt experiment file: line "},
    {"a parent that does not exist",
     [](const std::string& good) { return Replaced(good, "mother kept", "mother kept:9"); },
     "a reference to a fly that does not exist."},
    {"a next parent in another generation that does not exist",
     [](const std::string& good) { return Replaced(good, "next-mother", "next-mother 7:1"); },
     "a reference to a fly that does not exist."},
    {"a next mother that is male",
     [](const std::string& good) {
         // 13 is the length of "\nnext-father ", so father is the fly reference written after that
         // keyword. Giving the same reference to next-mother makes the mother a male.
         const std::size_t at = good.find("\nnext-father ") + 13;
         const std::string father = good.substr(at, good.find('\n', at) - at);
         return Replaced(good, "next-mother", "next-mother " + father);
     },
     "a next mother that is male."},
    {"negative jar count",
     [](const std::string& good) { return Replaced(good, "jar 3", "jar -3 w, vg"); },
     "a negative or zero count."},
    {"absurd jar count",
     [](const std::string& good) { return Replaced(good, "jar 3", "jar 99999999999 w, vg"); },
     "an absurdly large count."},
    {"counts not adding up",
     [](const std::string& good) { return Replaced(good, "individuals 200", "individuals 201"); },
     "the counts do not add up to the number of individuals."},
    {"a genotype breaking the fly-file rules",
     [](const std::string& good) { return Replaced(good, "genotype [F]", "genotype [F] w+ w+"); },
     "a genotype that breaks the fly-file rules."},
    {"a genotype without a sex",
     [](const std::string& good) { return Replaced(good, "genotype [F]", "genotype w+ w+"); },
     "a genotype without the sex \"[M]\" or \"[F]\"."},
    {"a broken escape",
     [](const std::string& good) { return Replaced(good, "name ", "name a\\tb"); },
     "a broken escape in a text."},
    {"text after the end", [](const std::string& good) { return good + "jar 1 late\n"; },
     "text after the end of the experiment."},
    {"a huge file",
     [](const std::string& good) { return good + std::string(MaxExperimentFileSize, '\n'); },
     "Corrupt experiment file: the file is far larger than any experiment."},
};

class BadExperimentFile : public testing::TestWithParam<BadFile> {};

// Messages about the whole file, those starting with the corrupt prefix, "Not" or "This", are
// matched as prefixes; "line " is followed by a line number the case does not know. Any other
// message must start with the corrupt prefix and "line ", and end with the case's text.
TEST_P(BadExperimentFile, IsRefusedWithItsMessage) {
    const std::string good = WriteExperiment(*SampleExperiment());
    // The untouched sample must be accepted, so a refusal can only come from the case's edit.
    ASSERT_EQ(Message(good), "accepted");
    const std::string message = Message(GetParam().make(good));
    const std::string expected = GetParam().message;
    if (expected.starts_with(Corrupt) || expected.starts_with("Not") ||
        expected.starts_with("This"))
        EXPECT_TRUE(message.starts_with(expected)) << message;
    else {
        EXPECT_TRUE(message.starts_with(Corrupt + "line ")) << message;
        EXPECT_TRUE(message.ends_with(expected)) << message;
    }
}

// Test names keep only the letters and digits of what, as gtest requires, so "a fly file" becomes
// "aflyfile".
INSTANTIATE_TEST_SUITE_P(Cases, BadExperimentFile, testing::ValuesIn(BadFiles),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace

namespace {

// The sample's text with `lines` inserted before its first line beginning with `prefix`.
std::string Inserted(std::string text, const std::string& prefix, const std::string& lines) {
    // Uses the same npos wrap as Replaced: with no matching later line, the lines go in at the
    // very start.
    return text.insert(text.find("\n" + prefix) + 1, lines);
}

std::string Repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

// Each is a table generation with no parents, no classes and no individuals, so its counts add up.
std::string EmptyTables(int count) {
    return Repeated("generation T\nkind table\ncollapsed 0\nmother none\nfather none\n"
                    "crossing-over 0.04 10\nindividuals 0\nsexes-separated 0\nend-generation\n",
                    count);
}

// A table generation of `classes` phenotype classes of one fly each, named `name` and a number.
std::string Table(int classes, const std::string& name = "c") {
    // Each class holds one fly, so individuals equals classes and the counts add up.
    std::string text = "generation T\nkind table\ncollapsed 0\nmother none\nfather none\n"
                       "crossing-over 0.04 10\nindividuals " +
                       std::to_string(classes) + "\nsexes-separated 0\n";
    for (int i = 0; i < classes; ++i)
        text += "phenotype 1 " + name + std::to_string(i) + "\n";
    return text + "end-generation\n";
}

// An icon generation of `flies` flies copied from the sample's first fly.
std::string Icons(const std::string& good, int flies) {
    // Finds the first fly line, then the genotype line after it. Each icon fly is a fixed fly line
    // followed by a copy of that genotype line with its newline.
    const std::size_t at = good.find("\nfly ") + 1;
    const std::size_t genotype = good.find("\ngenotype ", at) + 1;
    const std::string fly =
        "fly 0 0 x\n" + good.substr(genotype, good.find('\n', genotype) + 1 - genotype);
    return "generation I\nkind icons\ncollapsed 0\nmother none\nfather none\n"
           "crossing-over 0.04 10\nindividuals " +
           std::to_string(flies) + "\nsexes-separated 0\n" + Repeated(fly, flies) +
           "end-generation\n";
}

std::string Text(std::size_t units, const std::string& unit = "x") {
    return Repeated(unit, static_cast<int>(units));
}

// Each limit: the sample grown to it is read, one more is corrupt with the message given.
struct Limit {
    const char* what;
    std::string (*make)(const std::string& good, int extra);
    const char* message;
};

const Limit Limits[] = {
    {"generations",
     [](const std::string& good, int extra) {
         // The sample has three.
         return Inserted(good, "jar ", EmptyTables(MaxExperimentGenerations - 3 + extra));
     },
     "more generations than an experiment holds (100)."},
    {"jars",
     [](const std::string& good, int extra) {
         // The sample already has two jars.
         return Inserted(good, "next-father", Repeated("jar 1 J\n", MaxExperimentJars - 2 + extra));
     },
     "more jars than an experiment holds (100)."},
    {"jar name",
     [](const std::string& good, int extra) {
         // Ten characters beyond the basic plane are twenty code units.
         return Replaced(good, "jar 0",
                         "jar 0 " + Text(5, "\xF0\x9F\x8D\x8C") + "..." + Text(extra, "\xC3\xA4"));
     },
     "a jar name longer than the program makes (13 characters)."},
    {"experiment name",
     [](const std::string& good, int extra) {
         // The name is repeated two-byte sequences, so 100 of them fill 200 bytes and are still
         // accepted: the limit is not counted in bytes.
         return Replaced(good, "name ",
                         "name " + Text(MaxExperimentNameLength + extra, "\xC3\xA4"));
     },
     "an experiment name longer than the program makes (100 characters)."},
    {"generation name",
     [](const std::string& good, int extra) {
         return Replaced(good, "generation F1",
                         "generation " + Text(MaxGenerationNameLength + extra));
     },
     "a generation name longer than the program makes (100 characters)."},
    {"fly label",
     [](const std::string& good, int extra) {
         std::string text = good;
         // Replaces the six characters "F1 (3)" after the space with a label of the limit's
         // length.
         return text.replace(text.find(" F1 (3)\n") + 1, 6, Text(MaxFlyLabelLength + extra));
     },
     "a fly label longer than the program makes (32767 characters)."},
    {"phenotype name",
     [](const std::string& good, int extra) {
         // Table appends the index 0 to the name, so the name is limit - 1 + extra x's plus "0".
         // At extra 0 that is 63 x's and one digit, exactly 64.
         return Inserted(good, "jar ", Table(1, Text(MaxPhenotypeNameLength - 1 + extra)));
     },
     "a phenotype name longer than the program makes (64 characters)."},
    {"icons of a generation",
     [](const std::string& good, int extra) {
         return Inserted(good, "jar ", Icons(good, MaxIconsPerGeneration + extra));
     },
     "more individuals than a generation of its kind has (500)."},
    {"individuals of a generation",
     [](const std::string& good, int extra) {
         // The same number appears in individuals and in the single phenotype line, so only the
         // size breaks the rule.
         const std::string count = std::to_string(MaxGenerationIndividuals + extra);
         return Inserted(good, "jar ",
                         "generation T\nkind chart\ncollapsed 0\nmother none\nfather none\n"
                         "crossing-over 0.04 10\nindividuals " +
                             count + "\nsexes-separated 0\nphenotype " + count +
                             " Wild\nend-generation\n");
     },
     "more individuals than a generation of its kind has (50000)."},
    {"flies of an experiment",
     [](const std::string& good, int extra) {
         // The sample keeps 12 flies and 2 kept parents.
         std::string icons;
         // The remaining flies go into icon generations of at most the per-generation limit. At
         // extra 1 that is 6000 - 14 + 1 = 5987 flies: eleven generations of 500 and one of 487.
         int left = MaxExperimentFlies - 14 + extra;
         for (; left > 0; left -= MaxIconsPerGeneration)
             icons += Icons(good, std::min(left, MaxIconsPerGeneration));
         return Inserted(good, "jar ", icons);
     },
     "more flies than an experiment keeps (6000)."},
    {"classes of a generation",
     [](const std::string& good, int extra) {
         return Inserted(good, "jar ", Table(MaxPhenotypeClasses + extra));
     },
     "more phenotype classes than a generation has (5000)."},
    {"classes of an experiment",
     [](const std::string& good, int extra) {
         // The sample's tables have some classes of their own.
         const auto sample = ReadExperiment(good);
         // The budget starts at the limit plus extra, minus the classes the sample's generations
         // already hold; the rest is filled with full tables and one smaller last table.
         int left = MaxExperimentPhenotypeClasses + extra;
         for (const auto& generation : sample->Generations)
             left -= static_cast<int>(generation->Tally.size());
         std::string tables;
         for (; left > 0; left -= MaxPhenotypeClasses)
             tables += Table(std::min(left, MaxPhenotypeClasses));
         return Inserted(good, "jar ", tables);
     },
     "more phenotype classes than an experiment holds (50000)."},
};

class ExperimentFileLimit : public testing::TestWithParam<Limit> {};

// At the limit the file reads. One past it, the error must name a line and end with the limit's
// message.
TEST_P(ExperimentFileLimit, IsReadUpToItAndCorruptBeyond) {
    const std::string good = WriteExperiment(*SampleExperiment());
    EXPECT_EQ(Message(GetParam().make(good, 0)), "accepted");
    const std::string message = Message(GetParam().make(good, 1));
    EXPECT_TRUE(message.starts_with(Corrupt + "line ")) << message;
    EXPECT_TRUE(message.ends_with(GetParam().message)) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExperimentFileLimit, testing::ValuesIn(Limits),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// The leading three bytes are dropped, and writing gives the text without them.
TEST(ExperimentFile, ReadsTextBeginningWithAByteOrderMark) {
    const std::string good = WriteExperiment(*SampleExperiment());
    EXPECT_EQ(WriteExperiment(*ReadExperiment("\xEF\xBB\xBF" + good)), good);
}

// Versions are compared by their numeric parts, so "01.00" equals "1" and "1.0.3" is newer. A
// malformed version, such as "1.", "1.x", "-1" or one with a trailing space, makes the file not an
// experiment file at all.
TEST(ExperimentFile, VersionsAreComparedByTheirParts) {
    const std::string good = WriteExperiment(*SampleExperiment());
    const std::string newer = "This experiment was saved by a newer version of Genotrix.";
    const std::string notOne = "Not a Genotrix experiment file.";
    const std::pair<const char*, std::string> versions[] = {
        {"1", "accepted"}, {"1.0", "accepted"}, {"01.00", "accepted"}, {"2", newer},
        {"2.0", newer},    {"1.1", newer},      {"1.0.3", newer},      {"10", newer},
        {"0", notOne},     {"0.9", notOne},     {"1.", notOne},        {"1.x", notOne},
        {"", notOne},      {"-1", notOne},      {"1 ", notOne},
    };
    for (const auto& [version, expected] : versions)
        EXPECT_EQ(
            Message(Replaced(good, "Genotrix", std::string("Genotrix experiment ") + version)),
            expected)
            << version;
}

// The parents of every generation come from generations above it.
TEST(ExperimentFile, ImpossibleParentageIsCorrupt) {
    // The references name a generation and a fly within it. Each one names a generation that is
    // not above the first: the first generation itself or a later one.
    const std::string good = WriteExperiment(*SampleExperiment());
    const std::string bredFromLater = "a generation bred from itself or from a later generation.";
    // The first generation, bred from its own flies and from the third.
    for (const char* mother : {"mother 1:2", "mother 3:1", "mother 2:1"}) {
        const std::string message = Message(Replaced(good, "mother kept", mother));
        EXPECT_TRUE(message.ends_with(bredFromLater)) << mother << ": " << message;
    }

    // Two generations each bred from the other.
    RandomSeed(3);
    Experiment cycle;
    ExperimentGeneration& p1 = cycle.AddGeneration("P1", ExperimentKind::Icons);
    cycle.NextFather = p1.Add(std::make_unique<CDrosophila>(fixtures::WildMale()));
    cycle.NextMother = p1.Add(std::make_unique<CDrosophila>(fixtures::WildFemale()));
    // P1's mother and father become the last female and the last male of its own children, which
    // makes the two generations parents of each other. The assertion confirms that both sexes
    // appeared.
    ExperimentGeneration& f1 = cycle.Breed(20, "F1", ExperimentKind::Icons, false);
    for (const auto& fly : f1.Flies) {
        (IsFemale(*fly->Genotype) ? p1.Mother : p1.Father) = fly.get();
        fly->UsedAsParent = true;
    }
    ASSERT_TRUE(p1.Mother && p1.Father);
    // Writing accepts the cycle, but reading the written text must refuse it.
    const std::string message = Message(WriteExperiment(cycle));
    EXPECT_TRUE(message.ends_with(bredFromLater)) << message;
}

} // namespace
