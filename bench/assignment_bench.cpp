// Assignments: making one for a class of 40 (every student's experiment file, the assignment
// file and the answer key, written into a folder, as genotrix-assignment make does) and grading
// 40 returned files (each answered and with a bred generation of 1000 offspring). Prints
// make_ms and grade_ms per kind (medians of several runs); the goal is under 2000 ms each.

#include "BenchTiming.h"
#include "assignment/Answers.h"
#include "assignment/AssignmentTool.h"
#include "assignment/Files.h"
#include "assignment/Grading.h"
#include "model/ExperimentFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Median takes values[Runs / 2] after sorting, so with 5 runs each reported time is the
// third-fastest of the five.
constexpr int Runs = 5;
// One line "Schüler <n>" per student is written to names.txt, which the make command reads through
// --students.
constexpr int Students = 40;

} // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "genotrix-assignment-bench";
    // Clearing the folder first keeps files left by an earlier run out of what make writes and
    // grade reads.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner braces close the stream before the tool reads names.txt, so all the names are
        // on disk by then.
        std::ofstream names(folder / "names.txt");
        for (int i = 1; i <= Students; ++i)
            names << "Schüler " << i << '\n';
    }
    for (const char* kind : {"genotypes", "inheritance", "mapping"}) {
        std::vector<double> make;
        std::vector<double> grade;
        for (int run = 0; run < Runs; ++run) {
            const std::filesystem::path out = folder / kind;
            // Each run starts make on an empty output folder, so no run writes over or grades the
            // previous run's files.
            std::filesystem::remove_all(out);
            // Both output and error text of the tool go into this one sink, which keeps growing
            // across runs; it is printed only when a command fails.
            std::ostringstream sink;
            const auto started = Clock::now();
            const int status = RunAssignmentTool({"make", "--kind", kind, "--students",
                                                  PathText(folder / "names.txt"), "--out",
                                                  PathText(out), "--title", "Bench"},
                                                 sink, sink);
            make.push_back(Milliseconds(Clock::now() - started));
            if (status != 0) {
                std::fprintf(stderr, "%s\n", sink.str().c_str());
                return 1;
            }
            // The students answer after breeding 1000 offspring in a table.
            const TeacherAssignment assignment =
                ReadAssignmentFile(ReadFileStart(out / "Bench.gta", MaxAssignmentFileSize));
            for (const ClassMember& member : assignment.Students) {
                const auto path = out / Utf8Path(member.FileName);
                auto experiment = ReadExperiment(ReadFileStart(path, MaxExperimentFileSize));
                // The checks on NextMother and NextFather keep the first female and the first male
                // of the first generation as the parents to breed.
                for (const auto& fly : experiment->Generations[0]->Flies) {
                    if (IsFemale(*fly->Genotype) && !experiment->NextMother)
                        experiment->NextMother = fly.get();
                    if (!IsFemale(*fly->Genotype) && !experiment->NextFather)
                        experiment->NextFather = fly.get();
                }
                experiment->Breed(1000, "F1", ExperimentKind::Table, false);
                // The answer is taken from the key for the file's own problem, so every returned
                // file carries the key's answers.
                experiment->Assignment->Answer =
                    KeyAsAnswer(KeyFor(ProblemOf(*experiment->Assignment)));
                // Each answered file is written back before grading starts, so this preparation
                // stays out of grade_ms.
                WriteWholeFile(path, WriteExperiment(*experiment));
            }
            // Only the grade command itself is timed, from here to the next clock reading.
            const auto gradeStarted = Clock::now();
            const int graded = RunAssignmentTool(
                {"grade", PathText(out / "Bench.gta"), PathText(out)}, sink, sink);
            grade.push_back(Milliseconds(Clock::now() - gradeStarted));
            if (graded != 0) {
                std::fprintf(stderr, "%s\n", sink.str().c_str());
                return 1;
            }
        }
        std::printf("%s: make_ms %.1f grade_ms %.1f (%d students)\n", kind, Median(make),
                    Median(grade), Students);
    }
    // Removes the names file and all three kinds' output folders.
    std::filesystem::remove_all(folder);
    return 0;
}
