/*
 * Tests export of generation tallies as CSV and tab-separated text. Each CSV result is written to
 * a temporary file and parsed by Python's csv module in strict mode, so the expected tables are
 * checked against what a standard CSV reader actually recovers, not against the raw text. Tallied
 * builds a table-kind generation from name and count pairs. The tests cover merging "(F)"/"(M)"
 * suffixed names into sex columns, quoting of commas and quotes, the generation column of an
 * experiment export, the apostrophe put before formula-like cells, and tab text keeping one line
 * per class.
 */
#include "model/Export.h"

#include "ModelFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Table = std::vector<std::vector<std::string>>;

// The rows Python's csv module reads from the text, passed back with unit and record separators.
Table ReadWithPython(const std::string& csv) {
    // The file name is fixed, so two test runs sharing a temp directory would overwrite each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() / "genotrix-export-test.csv";
    // Binary mode writes the bytes unchanged, so line endings reach Python exactly as the exporter
    // produced them.
    std::ofstream(path, std::ios::binary) << csv;
    // newline='' lets the reader keep line breaks inside quoted fields. strict=True makes
    // malformed quoting raise, and the resulting non-zero exit status fails the pclose check
    // below. Fields are joined with chr(31) and rows with chr(30).
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "rows = csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), strict=True)\n"
        "sys.stdout.write(chr(30).join(chr(31).join(row) for row in rows))\" " +
        path.string();
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // fread returns 0 at end of output, which ends the loop.
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    EXPECT_EQ(pclose(pipe), 0);
    std::filesystem::remove(path);
    // Starts with one empty row: 0x1f closes a field and 0x1e closes both the field and the row.
    // For example, "a\x1fb\x1ec" gives {{"a","b"},{"c"}}.
    Table table(1);
    std::string field;
    for (const char c : output) {
        if (c == '\x1f' || c == '\x1e') {
            table.back().push_back(field);
            field.clear();
            if (c == '\x1e')
                table.emplace_back();
        } else {
            field += c;
        }
    }
    // The last field has no separator after it, so it is pushed here.
    table.back().push_back(field);
    return table;
}

// Individuals is increased by each count, so the generation's total equals the sum of the tally.
ExperimentGeneration Tallied(bool sexes, std::vector<std::pair<std::string, int>> tally) {
    ExperimentGeneration generation;
    generation.Kind = ExperimentKind::Table;
    generation.SexesSeparated = sexes;
    for (const auto& [name, count] : tally) {
        generation.Count(name, count);
        generation.Individuals += count;
    }
    return generation;
}

TEST(Export, GenerationCsvReadsBackWithCommasAndQuotes) {
    const ExperimentGeneration generation =
        Tallied(true, {{"b, vg (F)", 3}, {"Wild (M)", 5}, {"b, vg (M)", 2}, {"\"odd\" (F)", 1}});
    // "b, vg (F)" 3 and "b, vg (M)" 2 merge into one row, giving Males 2, Females 3 and Total 5. A
    // sex seen for no fly of that name reads 0.
    const Table bySex = ReadWithPython(GenerationCsv(generation, true));
    EXPECT_EQ(bySex, (Table{{"Phenotype", "Males", "Females", "Total"},
                            {"b, vg", "2", "3", "5"},
                            {"Wild", "5", "0", "5"},
                            {"\"odd\"", "0", "1", "1"}}));
    const Table together = ReadWithPython(GenerationCsv(generation, false));
    EXPECT_EQ(together,
              (Table{{"Phenotype", "Total"}, {"b, vg", "5"}, {"Wild", "5"}, {"\"odd\"", "1"}}));
}

// When sexes were not separated, asking for sex columns leaves them empty rather than writing 0.
TEST(Export, TableBredWithoutSexesLeavesSexColumnsEmpty) {
    const ExperimentGeneration generation = Tallied(false, {{"b, vg", 4}});
    EXPECT_EQ(ReadWithPython(GenerationCsv(generation, true)),
              (Table{{"Phenotype", "Males", "Females", "Total"}, {"b, vg", "", "", "4"}}));
}

// The fixture's F1 holds 12 flies that all show Wild. The expected male count is taken from the
// genotypes.
TEST(Export, IconGenerationsAreTalliedByPhenotypeAndSex) {
    const auto experiment = fixtures::SampleExperiment();
    const ExperimentGeneration& f1 = *experiment->Generations[0];
    int males = 0;
    for (const auto& fly : f1.Flies)
        males += IsFemale(*fly->Genotype) ? 0 : 1;
    const std::vector<PhenotypeCount> counts = CountPhenotypes(f1);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].Phenotype, "Wild");
    EXPECT_EQ(counts[0].Total, 12);
    EXPECT_EQ(counts[0].Males, males);
    EXPECT_EQ(counts[0].Females, 12 - males);
}

// Chart rows are summed because the chart may split into several phenotype rows. Their totals add
// up to the fixture's 200 offspring.
TEST(Export, ExperimentCsvHasAGenerationColumn) {
    const auto experiment = fixtures::SampleExperiment();
    const Table table = ReadWithPython(ExperimentCsv(*experiment, false));
    ASSERT_GE(table.size(), 4u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Generation", "Phenotype", "Total"}));
    int chartTotal = 0;
    for (const auto& row : table)
        if (row[0] == "F2, chart")
            chartTotal += std::stoi(row[2]);
    EXPECT_EQ(chartTotal, 200);
    EXPECT_EQ(table[1][0], "F1");
}

// A spreadsheet runs a cell beginning with one of these as a formula; names never do.
TEST(Export, NamesAreNeverFormulas) {
    // Cells starting with =, +, - or @ get a leading apostrophe. "w=1" stays as it is because = is
    // not its first character.
    ExperimentGeneration generation = Tallied(
        false, {{"=HYPERLINK(\"x\")", 1}, {"+1", 2}, {"-2", 3}, {"@SUM(A1)", 4}, {"w=1", 5}});
    generation.Name = "=1+1";
    EXPECT_EQ(ReadWithPython(GenerationCsv(generation, false)), (Table{{"Phenotype", "Total"},
                                                                       {"'=HYPERLINK(\"x\")", "1"},
                                                                       {"'+1", "2"},
                                                                       {"'-2", "3"},
                                                                       {"'@SUM(A1)", "4"},
                                                                       {"w=1", "5"}}));
    Experiment experiment;
    // The generation name goes through the same prefixing in the Generation column.
    experiment.AddGeneration("-F2", ExperimentKind::Table).Count("Wild", 7);
    experiment.Generations.back()->Individuals = 7;
    EXPECT_EQ(ReadWithPython(ExperimentCsv(experiment, false)),
              (Table{{"Generation", "Phenotype", "Total"}, {"'-F2", "Wild", "7"}}));
    // The tab-text export applies the same apostrophe prefix.
    EXPECT_TRUE(GenerationTabText(generation, false)
                    .starts_with("Phenotype\tTotal\n'=HYPERLINK(\"x\")\t1\n'+1\t2\n"));
}

TEST(Export, TabTextKeepsOneLinePerClass) {
    // A tab inside a name becomes a space, so it cannot split the class across columns.
    const ExperimentGeneration generation = Tallied(false, {{"w\tx", 1}, {"y", 2}});
    EXPECT_EQ(GenerationTabText(generation, false), "Phenotype\tTotal\nw x\t1\ny\t2\n");
}

} // namespace
