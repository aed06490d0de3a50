// The whole road without windows: making an assignment with genotrix-assignment, the students'
// files, breeding sealed flies, answering, and grading with its honesty checks.

#include "AssignmentFixtures.h"
#include "fly/CrossOverSettings.h"
#include "genetics/Random.h"
#include "model/Export.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

using namespace assignment_fixtures;

namespace {

// Writes the genotype through WriteFly with the given separator and returns the text, so that
// genotypes can be compared as strings and searched for in saved files.
std::string Tokens(const CDrosophila& fly, char separator) {
    std::ostringstream out;
    WriteFly(out, fly, separator);
    return out.str();
}

// Makes an assignment of the kind for the class of three into `folder` with the program.
TeacherAssignment MakeWithTool(AssignmentKind kind, const std::filesystem::path& folder,
                               const std::vector<std::string>& extra = {}) {
    // The names file is made awkward on purpose: it starts with a UTF-8 byte order mark, each name
    // has leading spaces and ends with a CRLF and a blank line. The tool must drop all of this to
    // give back exactly the three names in ClassOfThree.
    const std::filesystem::path names = folder / "names.txt";
    {
        std::ofstream out(names, std::ios::binary);
        out << "\xEF\xBB\xBF";
        for (const std::string& name : ClassOfThree)
            out << "  " << name << "\r\n\n";
    }
    // The title holds ':' and '?', and the assignment file is then read as "Flies- week 3-.gta".
    // So the tool turns each of those characters into '-' when it names the file, while the title
    // inside the files stays as given.
    std::vector<std::string> arguments = {"make",
                                          "--kind",
                                          AssignmentKindName(kind),
                                          "--students",
                                          PathText(names),
                                          "--out",
                                          PathText(folder / "out"),
                                          "--title",
                                          "Flies: week 3?",
                                          "--checks",
                                          "2"};
    // Extra arguments go after the fixed ones, so a caller can add options to the same make
    // command.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadAssignmentFile(ReadWhole(folder / "out" / "Flies- week 3-.gta"));
}

std::unique_ptr<Experiment> OpenStudent(const std::filesystem::path& path) {
    return ReadExperiment(ReadWhole(path));
}

void SaveStudent(const Experiment& experiment, const std::filesystem::path& path) {
    WriteWholeFile(path, WriteExperiment(experiment));
}

// A right answer is the key itself, and a wrong one comes from WrongAnswer on the same key. The
// reasoning is set after the answer is chosen, so both kinds carry the same reasoning text.
void Answer(Experiment& experiment, bool right) {
    ExperimentAssignment& section = *experiment.Assignment;
    const AnswerKey key = KeyFor(ProblemOf(section));
    section.Answer = right ? KeyAsAnswer(key) : WrongAnswer(key);
    section.Answer.Reasoning = "From the crosses.";
}

// Rows are found by student name, not by position, so the check does not depend on the order of
// rows in the table.
const GradeRow& RowOf(const GradeTable& table, const std::string& student) {
    const auto row = std::find_if(table.Rows.begin(), table.Rows.end(),
                                  [&](const GradeRow& r) { return r.Student == student; });
    EXPECT_NE(row, table.Rows.end()) << student;
    return *row;
}

} // namespace

// Runs the whole road once for each assignment kind, each in its own temporary folder, so files
// from one kind cannot reach the next.
TEST(Road, EachKindFromMakingToGrading) {
    for (const AssignmentKind kind : Kinds) {
        SCOPED_TRACE(AssignmentKindName(kind));
        TemporaryFolder folder(std::string("road-") + AssignmentKindName(kind));
        const TeacherAssignment assignment = MakeWithTool(kind, folder.path);
        const std::filesystem::path out = folder.path / "out";
        // The answer key and the assignment file must have mode 0600. Masking with perms::all
        // compares only the permission bits and leaves out type bits.
        ASSERT_EQ(assignment.Students.size(), 3u);
        // The secret and the answers are for the teacher's eyes only.
        for (const char* secret : {"Answer key.csv", "Flies- week 3-.gta"})
            EXPECT_EQ(std::filesystem::status(out / secret).permissions() &
                          std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << secret;
        // The files follow ClassOfThree in order, and each file is named after its student with
        // ".gtx" added.
        for (std::size_t i = 0; i < ClassOfThree.size(); ++i) {
            const ClassMember& member = assignment.Students[i];
            EXPECT_EQ(member.Name, ClassOfThree[i]);
            EXPECT_EQ(member.FileName, ClassOfThree[i] + ".gtx");
            const std::string text = ReadWhole(out / Utf8Path(member.FileName));
            const auto experiment = ReadExperiment(text);
            ASSERT_TRUE(experiment->Assignment);
            EXPECT_EQ(experiment->Assignment->Student, member.Name);
            EXPECT_EQ(experiment->Name, "Flies: week 3?");
            EXPECT_EQ(experiment->Assignment->ChecksAllowed, 2);
            // Only a gene-mapping assignment turns the map off, since the map would show what the
            // student must find.
            EXPECT_EQ(experiment->Assignment->MapAllowed, kind != AssignmentKind::GeneMapping);
            // No sealed starting fly's genotype is readable in the file or its CSV (unless a
            // tester in the open happens to have the same).
            const std::string csv = ExperimentCsv(*experiment, true);
            // Genotypes of open (unsealed) flies are gathered first. A sealed fly with the same
            // genotype as an open tester is then skipped, because its text is allowed to appear in
            // the file.
            std::set<std::string> open;
            for (const auto& fly : experiment->Generations[0]->Flies)
                if (!fly->Sealed)
                    open.insert(Tokens(*fly->Genotype, ' '));
            for (const auto& fly : experiment->Generations[0]->Flies) {
                if (!fly->Sealed || open.count(Tokens(*fly->Genotype, ' ')))
                    continue;
                // Each hidden genotype is looked for in four forms: space-separated,
                // newline-separated, packed, and Base64 of the packed bytes. It must be found in
                // neither the saved text nor the CSV export.
                for (const std::string& readable :
                     {Tokens(*fly->Genotype, ' '), Tokens(*fly->Genotype, '\n'),
                      PackGenotype(*fly->Genotype), Base64(PackGenotype(*fly->Genotype))}) {
                    EXPECT_EQ(text.find(readable), std::string::npos);
                    EXPECT_EQ(csv.find(readable), std::string::npos);
                }
            }
            const auto sealedCount = std::count_if(experiment->Generations[0]->Flies.begin(),
                                                   experiment->Generations[0]->Flies.end(),
                                                   [](const auto& fly) { return fly->Sealed; });
            // Only open flies get a "genotype" line. For example, with six starting flies of which
            // four are sealed, exactly two such lines must be found. The search restarts at at + 1
            // so that no match is counted twice.
            std::size_t genotypeLines = 0;
            for (std::size_t at = text.find("\ngenotype "); at != std::string::npos;
                 at = text.find("\ngenotype ", at + 1))
                ++genotypeLines;
            EXPECT_EQ(genotypeLines, experiment->Generations[0]->Flies.size() -
                                         static_cast<std::size_t>(sealedCount));
        }

        // Alice answers right, Zoë wrong, 李雷 right after breeding.
        for (std::size_t i = 0; i < 3; ++i) {
            const std::filesystem::path path = out / Utf8Path(assignment.Students[i].FileName);
            auto experiment = OpenStudent(path);
            // Only the third student breeds. The first female and the first male of the starting
            // generation become the parents, and 30 offspring are bred.
            if (i == 2) {
                for (const auto& fly : experiment->Generations[0]->Flies) {
                    if (IsFemale(*fly->Genotype) && !experiment->NextMother)
                        experiment->NextMother = fly.get();
                    if (!IsFemale(*fly->Genotype) && !experiment->NextFather)
                        experiment->NextFather = fly.get();
                }
                experiment->Breed(30, "F1", ExperimentKind::Icons, false);
            }
            // Index 1 (Zoë) gets the wrong answer, and the other two get the key.
            Answer(*experiment, i != 1);
            SaveStudent(*experiment, path);
        }
        // Grades the files as saved back into the output folder, the same folder the tool wrote
        // to.
        const GradeTable table = Grade(assignment, ReadReturnedFolder(PathText(out)));
        ASSERT_EQ(table.Rows.size(), 3u);
        const std::size_t parts = table.PartNames.size();
        for (std::size_t i = 0; i < 3; ++i) {
            const GradeRow& row = table.Rows[i];
            // The message after the check is only built when it fails, so front() is only reached
            // when Problems holds at least one entry.
            EXPECT_TRUE(row.Problems.empty()) << row.Problems.front();
            ASSERT_EQ(row.Parts.size(), parts);
            // Each part is worth one point. The right answers score the number of parts, and the
            // wrong one scores 0.
            EXPECT_EQ(row.Score, i == 1 ? 0 : static_cast<int>(parts));
        }
        // The breeding above shows up in the row: one generation and 30 offspring, the count
        // passed to Breed.
        EXPECT_EQ(table.Rows[2].GenerationsBred, 1);
        EXPECT_EQ(table.Rows[2].OffspringBred, 30);
        // The grade command must print exactly the CSV that GradeCsv makes from the same table,
        // with accented names kept as UTF-8.
        const ToolRun graded =
            RunTool({"grade", PathText(out / "Flies- week 3-.gta"), PathText(out)});
        EXPECT_EQ(graded.status, 0) << graded.err;
        EXPECT_EQ(graded.out, GradeCsv(table));
        EXPECT_NE(graded.out.find("Zoë Ångström-Núñez"), std::string::npos);
    }
}

// The same secret, options and name make the same starting flies twice. One copy is then turned
// into a plain experiment, so that breeding can be compared fly for fly.
TEST(Road, BreedingSealedFliesGivesWhatTheSameUnsealedFliesGive) {
    const AssignmentOptions options = DefaultOptions(AssignmentKind::UnknownGenotypes);
    AssignmentSecret secret{};
    secret.fill(5);
    auto sealed = MakeStudentExperiment(secret, options, "Zoë");
    auto plain = MakeStudentExperiment(secret, options, "Zoë");
    plain->Assignment.reset();
    for (auto& fly : plain->Generations[0]->Flies)
        fly->Sealed = false;
    // Through the file: the sealed flies are opened again when read.
    sealed = ReadExperiment(WriteExperiment(*sealed));
    for (Experiment* experiment : {sealed.get(), plain.get()}) {
        auto& flies = experiment->Generations[0]->Flies;
        // The last two flies are taken as the tester male and tester female. The loop then sets
        // the parents to the last female and the last male among the earlier flies, and a tester
        // parent stays only when no earlier fly of that sex exists.
        const std::size_t testerMale = flies.size() - 1;
        experiment->NextFather = flies[testerMale].get();
        experiment->NextMother = flies[flies.size() - 2].get();
        for (std::size_t i = 0; i + 2 < flies.size(); ++i)
            if (IsFemale(*flies[i]->Genotype))
                experiment->NextMother = flies[i].get();
            else
                experiment->NextFather = flies[i].get();
        // The same seed before each breeding gives both experiments the same random draws, so the
        // offspring can be compared one by one.
        RandomSeed(77);
        experiment->Breed(200, "F1", ExperimentKind::Icons, false);
    }
    const auto& sealedChildren = sealed->Generations[1]->Flies;
    const auto& plainChildren = plain->Generations[1]->Flies;
    ASSERT_EQ(sealedChildren.size(), plainChildren.size());
    for (std::size_t i = 0; i < sealedChildren.size(); ++i) {
        EXPECT_EQ(Tokens(*sealedChildren[i]->Genotype, ' '),
                  Tokens(*plainChildren[i]->Genotype, ' '));
        // Children of sealed parents are sealed too, even though their genotypes match the plain
        // ones.
        EXPECT_TRUE(sealedChildren[i]->Sealed);
    }
    // And they stay sealed through the file.
    const std::string text = WriteExperiment(*sealed);
    const auto again = ReadExperiment(text);
    EXPECT_TRUE(again->Generations[1]->Flies[0]->Sealed);
    // After a second save, the first child's genotype must still be missing from the text.
    EXPECT_EQ(text.find(Tokens(*sealedChildren[0]->Genotype, ' ')), std::string::npos);
}

// Settings are changed from their defaults, so that copying them into the bred generation can be
// seen.
TEST(Road, TestersBredTogetherAreNotSealedAndBreedingKeepsTheAssignmentSettings) {
    AssignmentOptions options = DefaultOptions(AssignmentKind::UnknownGenotypes);
    options.Resolution = 0.5f;
    options.MinDistance = 3.25f;
    AssignmentSecret secret{};
    auto experiment = MakeStudentExperiment(secret, options, "Alice");
    auto& flies = experiment->Generations[0]->Flies;
    // Both parents are testers, so their children may be shown openly.
    experiment->NextMother = flies[flies.size() - 2].get();
    experiment->NextFather = flies[flies.size() - 1].get();
    const ExperimentGeneration& children = experiment->Breed(5, "F1", ExperimentKind::Icons, false);
    EXPECT_FALSE(children.Flies[0]->Sealed);
    EXPECT_EQ(children.Resolution, 0.5f);
    EXPECT_EQ(children.MinDistance, 3.25f);
    // Breeding may change the global crossover resolution while it runs, but afterwards it must be
    // back at its default, or the next experiment would breed with this assignment's setting.
    EXPECT_EQ(CrossOverResolution, DefaultCrossOverResolution);
}

TEST(Road, CheckingSaysWhichPartsAreRightAndCountsTheChecks) {
    AssignmentOptions options = DefaultOptions(AssignmentKind::ModeOfInheritance);
    // Only one check is allowed, so the second call must be refused.
    options.ChecksAllowed = 1;
    AssignmentSecret secret{};
    auto experiment = MakeStudentExperiment(secret, options, "Alice");
    Answer(*experiment, true);
    // Each element tells whether one part of the answer is right. With the key given as the
    // answer, every element is true.
    const std::vector<bool> right = CheckStudentAnswer(*experiment->Assignment);
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](bool r) { return r; }));
    EXPECT_EQ(experiment->Assignment->ChecksUsed, 1);
    EXPECT_THROW(CheckStudentAnswer(*experiment->Assignment), CGeneralError);
    // The count of used checks is saved in the file, so a student cannot reset it by saving and
    // opening the file again.
    EXPECT_EQ(ReadExperiment(WriteExperiment(*experiment))->Assignment->ChecksUsed, 1);
}

namespace {

// An assignment for the class of three whose files are answered right and saved into `out`.
TeacherAssignment AnsweredClass(const std::filesystem::path& out, AssignmentKind kind) {
    // Each student gets a freshly made experiment from the assignment's own secret and options,
    // answered right and saved under the student's file name.
    std::filesystem::create_directories(out);
    const TeacherAssignment assignment = MakeAssignment(DefaultOptions(kind), ClassOfThree);
    for (const ClassMember& member : assignment.Students) {
        auto experiment = MakeStudentExperiment(assignment.Secret, assignment.Options, member.Name);
        Answer(*experiment, true);
        SaveStudent(*experiment, out / Utf8Path(member.FileName));
    }
    return assignment;
}

} // namespace

TEST(Grading, EachDishonestOrEmptyFileIsFlaggedAndNeverScored) {
    // Each student whose row must be flagged, with a part of the flag.
    using Flags = std::vector<std::pair<std::string, std::string>>;
    // Each case changes a correctly answered folder in one way. It then names the students whose
    // rows must be flagged, with a piece of text each flag must contain.
    struct Case {
        std::string name;
        // Changes the returned folder; returns the flags it must give.
        std::function<Flags(const std::filesystem::path&, const TeacherAssignment&)> change;
    };
    const std::string alice = ClassOfThree[0];
    const std::string zoe = ClassOfThree[1];
    const std::vector<Case> cases = {
        {"altered problem",
         [&](const std::filesystem::path& out, const TeacherAssignment&) {
             const auto path = out / Utf8Path(alice + ".gtx");
             std::string text = ReadWhole(path);
             // "\ninstructions " is 14 characters long, and all of it is replaced. The result is
             // that the instructions text gains an "Easy: " prefix while the line stays readable.
             const std::size_t at = text.find("\ninstructions ");
             text.replace(at, 14, "\ninstructions Easy: ");
             WriteWholeFile(path, text);
             return Flags{{alice, "the problem was altered"}};
         }},
        {"re-sealed starting fly",
         [&](const std::filesystem::path& out, const TeacherAssignment&) {
             const auto path = out / Utf8Path(alice + ".gtx");
             auto experiment = OpenStudent(path);
             // Flips the c locus on the first chromosome of the Chr2 pair of the first starting
             // fly. Saving through SaveStudent seals it again, so the grader must find that the
             // sealed flies no longer fit the problem.
             auto& fly = *experiment->Generations[0]->Flies[0]->Genotype;
             std::string& allele = fly.GetPair(Chr2)->GetChr(0)->alleles[Locus_c];
             allele = allele == "c" ? "c+" : "c";
             SaveStudent(*experiment, path);
             return Flags{{alice, "the problem was altered"}};
         }},
        {"another assignment",
         [&](const std::filesystem::path& out, const TeacherAssignment& assignment) {
             // A second MakeAssignment call with the same options gives a file of another
             // assignment, and the grader must tell it apart from this one.
             const TeacherAssignment other = MakeAssignment(assignment.Options, ClassOfThree);
             auto experiment = MakeStudentExperiment(other.Secret, other.Options, alice);
             Answer(*experiment, true);
             SaveStudent(*experiment, out / Utf8Path(alice + ".gtx"));
             return Flags{{alice, "a file of another assignment"}};
         }},
        {"another student's file renamed",
         [&](const std::filesystem::path& out, const TeacherAssignment&) {
             // Zoë's file is replaced by a copy of Alice's. Both rows are flagged: Zoë's as
             // renamed and Alice's as the same file as another.
             std::filesystem::remove(out / Utf8Path(zoe + ".gtx"));
             std::filesystem::copy_file(out / Utf8Path(alice + ".gtx"),
                                        out / Utf8Path(zoe + ".gtx"));
             return Flags{{zoe, "another student's file renamed"}, {alice, "the same file as"}};
         }},
        {"the same file twice",
         [&](const std::filesystem::path& out, const TeacherAssignment&) {
             // A copy under a name outside the class still flags Alice. Only the three class rows
             // are checked below.
             std::filesystem::copy_file(out / Utf8Path(alice + ".gtx"),
                                        out / Utf8Path("copy of mine.gtx"));
             return Flags{{alice, "the same file as"}};
         }},
        {"no answer",
         [&](const std::filesystem::path& out, const TeacherAssignment& assignment) {
             // A fresh file with only reasoning and no chosen answer.
             auto experiment = MakeStudentExperiment(assignment.Secret, assignment.Options, alice);
             experiment->Assignment->Answer.Reasoning = "I ran out of time.";
             SaveStudent(*experiment, out / Utf8Path(alice + ".gtx"));
             return Flags{{alice, "no answer"}};
         }},
        {"no file",
         [&](const std::filesystem::path& out, const TeacherAssignment&) {
             std::filesystem::remove(out / Utf8Path(alice + ".gtx"));
             return Flags{{alice, "no file returned"}};
         }},
        {"unreadable file",
         [&](const std::filesystem::path& out, const TeacherAssignment&) {
             // The first line is kept but the rest is cut short, so the file cannot be read.
             WriteWholeFile(out / Utf8Path(alice + ".gtx"), "Genotrix experiment 1\nname x\n");
             return Flags{{alice, "the file cannot be read"}};
         }},
    };
    // Every case is tried with every kind, each on a new folder and a new assignment.
    for (const AssignmentKind kind : Kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " in " + AssignmentKindName(kind));
            TemporaryFolder folder("grading");
            const TeacherAssignment assignment = AnsweredClass(folder.path, kind);
            const Flags flags = c.change(folder.path, assignment);
            const GradeTable table = Grade(assignment, ReadReturnedFolder(PathText(folder.path)));
            for (const std::string& student : ClassOfThree) {
                const GradeRow& row = RowOf(table, student);
                // If a student has no flag, the row must be clean and have the full score. If a
                // student is flagged, the row must have score 0, no parts, and the flag text
                // somewhere among its problems, which are joined with "; ".
                const auto flag = std::find_if(flags.begin(), flags.end(),
                                               [&](const auto& f) { return f.first == student; });
                if (flag == flags.end()) {
                    EXPECT_TRUE(row.Problems.empty()) << student;
                    EXPECT_EQ(row.Score, static_cast<int>(table.PartNames.size()));
                    continue;
                }
                EXPECT_EQ(row.Score, 0);
                EXPECT_TRUE(row.Parts.empty());
                ASSERT_FALSE(row.Problems.empty());
                std::string problems;
                for (const std::string& problem : row.Problems)
                    problems += problem + "; ";
                EXPECT_NE(problems.find(flag->second), std::string::npos) << problems;
            }
        }
    }
}

TEST(Grading, TheTableIsCsvWithFormulaCellsKeptAsText) {
    // A name starting with '=' would run as a formula in a spreadsheet. The CSV must keep it as
    // text with a leading apostrophe, and its inner quotes doubled inside a quoted cell.
    TeacherAssignment assignment =
        MakeAssignment(DefaultOptions(AssignmentKind::GeneMapping), {"=HYPERLINK(\"x\")", "Bo"});
    // With no returned files, each row is "no file returned" with score 0. The 3 in the expected
    // line is the out-of count for a gene-mapping assignment.
    const GradeTable table = Grade(assignment, {});
    const std::string csv = GradeCsv(table);
    // rfind from position 0 only matches at the start, so this checks that the CSV begins with the
    // header and its CRLF.
    EXPECT_EQ(csv.rfind("Student,File,Order,First distance,Second distance,Score,Out of,"
                        "Generations bred,Offspring bred,Checks used,Problems\r\n",
                        0),
              0u);
    EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"x\"\")\",,,,,0,3,0,0,0,no file returned\r\n"),
              std::string::npos)
        << csv;
}

TEST(Tool, BadInputExitsWithOneClearMessage) {
    TemporaryFolder folder("tool");
    const std::string out = PathText(folder.path / "out");
    const std::string names = PathText(folder.path / "names.txt");
    // Ann appears twice, which must be refused.
    WriteWholeFile(folder.path / "names.txt", "Ann\nBen\nAnn\n");
    WriteWholeFile(folder.path / "latin1.txt", "J\xF6rg\n");
    // Each case gives the arguments, the exit status, and text the error output must contain.
    // Status 2 is for wrong use of the command line, and status 1 is for input the tool cannot
    // accept. "--students" takes either a count or a names file.
    const std::vector<std::tuple<std::vector<std::string>, int, std::string>> cases = {
        {{}, 2, "A command is missing."},
        {{"make", "--kind", "riddles", "--students", "3", "--out", out},
         2,
         "genotypes, inheritance or mapping"},
        {{"make", "--kind", "mapping", "--students", "3"}, 2, "--out is missing"},
        {{"make", "--kind", "mapping", "--students", "3", "--out", out, "--loci", "w,b,sr"},
         1,
         "no three loci on one chromosome"},
        {{"make", "--kind", "genotypes", "--students", names, "--out", out},
         1,
         "names \"Ann\" twice"},
        {{"make", "--kind", "genotypes", "--students", PathText(folder.path / "latin1.txt"),
          "--out", out},
         1,
         "not UTF-8"},
        {{"make", "--kind", "genotypes", "--students", "nosuch.txt", "--out", out},
         1,
         "Could not open file: nosuch.txt"},
        {{"make", "--kind", "genotypes", "--students", "3", "--out", out, "--count", "x"},
         2,
         "whole number"},
        {{"make", "--kind", "genotypes", "--students", "0", "--out", out}, 1, "1 to 1000"},
        {{"grade", PathText(folder.path / "names.txt"), out}, 1, "Not a Genotrix assignment file."},
        {{"grade", "only-one"}, 2, "grade needs"},
    };
    for (const auto& [arguments, status, message] : cases) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, status) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
    // Since every make above failed, no answer key may have been written to the output folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out" / "Answer key.csv"));
}

// Makes a gene-mapping assignment, deletes one student's file, and remakes it from the assignment
// file. The new file must have the same bytes as the old one.
TEST(Tool, ALostFileIsMadeAgainIdentically) {
    TemporaryFolder folder("remake");
    const TeacherAssignment assignment = MakeWithTool(AssignmentKind::GeneMapping, folder.path);
    const std::filesystem::path lost = folder.path / "out" / Utf8Path(ClassOfThree[2] + ".gtx");
    const std::string before = ReadWhole(lost);
    std::filesystem::remove(lost);
    const ToolRun run =
        RunTool({"remake", PathText(folder.path / "out" / "Flies- week 3-.gta"), "--out",
                 PathText(folder.path / "out"), "--student", ClassOfThree[2]});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWhole(lost), before);
}

TEST(Tool, NamesThatMakeOneFileNameGetNumbers) {
    const TeacherAssignment assignment = MakeAssignment(
        DefaultOptions(AssignmentKind::UnknownGenotypes), {"A/B", "A:B", "a-b", "..hidden"});
    // '/' and ':' both become '-'. Names that give the same file name when case is ignored get "
    // (2)" and " (3)" in the order they are listed, and leading dots also become '-'.
    EXPECT_EQ(assignment.Students[0].FileName, "A-B.gtx");
    EXPECT_EQ(assignment.Students[1].FileName, "A-B (2).gtx");
    EXPECT_EQ(assignment.Students[2].FileName, "a-b (3).gtx");
    EXPECT_EQ(assignment.Students[3].FileName, "--hidden.gtx");
}

namespace {

// A small tmpfs, mounted for the test's lifetime where the test may mount (as root).
class FullFileSystem {
public:
    // Mounting needs the rights to mount. When it fails, mounted stays false and the test is
    // skipped instead of failing.
    FullFileSystem() : folder("tmpfs") {
        mounted = ::mount("tmpfs", PathText(folder.path).c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    // The folder is a member, so it is removed only after this body has unmounted the tmpfs.
    ~FullFileSystem() {
        if (mounted)
            ::umount(PathText(folder.path).c_str());
    }
    TemporaryFolder folder;
    bool mounted = false;
};

} // namespace

TEST(WholeFile, AFullFileSystemLeavesTheEarlierFileAndSaysSo) {
    FullFileSystem fs;
    if (!fs.mounted)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::filesystem::path path = fs.folder.path / "Alice.gtx";
    // This content must survive every failed write below.
    WriteWholeFile(path, "earlier\n");
    // Fill the rest of the file system.
    {
        // Writes 4096-byte blocks until the stream fails, which leaves the 64 KiB tmpfs full.
        std::ofstream filler(fs.folder.path / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    // A small write and a write larger than the whole file system must both fail with the write
    // error and leave the earlier content in place.
    for (const std::size_t size : {std::size_t{100}, std::size_t{1'000'000}}) {
        try {
            WriteWholeFile(path, std::string(size, 'y'));
            // Reached only if no error was thrown.
            ADD_FAILURE() << size;
        } catch (const CGeneralError& error) {
            EXPECT_NE(error.message.find("Could not write to file: "), std::string::npos);
        }
        EXPECT_EQ(ReadWhole(path), "earlier\n");
    }
    // Only Alice.gtx and the filler may remain, so a failed write must remove any temporary file
    // it made.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fs.folder.path))
        ++entries;
    EXPECT_EQ(entries, 2u); // no temporary file left behind
}
