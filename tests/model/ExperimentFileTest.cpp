#include "model/ExperimentFile.h"

#include "ModelFixtures.h"
#include "fly/Error.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using fixtures::SampleExperiment;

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
    const std::size_t at = text.find("\n" + prefix) + 1;
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, line);
}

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
    for (const auto& [model, copy] : {std::pair{original->NextMother, read->NextMother},
                                      std::pair{original->NextFather, read->NextFather},
                                      std::pair{original->MicroscopeFly, read->MicroscopeFly}}) {
        ASSERT_TRUE(model && copy);
        EXPECT_EQ(copy->Label, model->Label);
    }
}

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
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(WriteExperiment(*ReadExperiment(crlf)), text);
}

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
     "the file is far larger than any experiment."},
};

class BadExperimentFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadExperimentFile, IsRefusedWithItsMessage) {
    const std::string good = WriteExperiment(*SampleExperiment());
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

INSTANTIATE_TEST_SUITE_P(Cases, BadExperimentFile, testing::ValuesIn(BadFiles),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
