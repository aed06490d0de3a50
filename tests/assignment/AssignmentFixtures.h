/*
 * Shared helpers for the assignment tests. They cover fixed class and kind lists, a self-removing
 * temporary folder, and running the command-line tool in-process with its output captured. There
 * is also a whole-file reader, a check for a symbol in a fly's phenotype, and a builder of an
 * all-wrong answer. WrongAnswer starts from the key's own answer through KeyAsAnswer and flips
 * every part, so tests can grade a right and a wrong answer from the same key.
 */
#pragma once

// Helpers of the assignment tests: a class of three (one name not ASCII), temporary folders,
// running the command-line program, and answers right and wrong.

#include "assignment/Answers.h"
#include "assignment/AssignmentFile.h"
#include "assignment/AssignmentTool.h"
#include "assignment/Files.h"
#include "assignment/Grading.h"
#include "fly/Error.h"
#include "model/ExperimentFile.h"
#include "phenotype/Drosphen.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace assignment_fixtures {

// The names at index 1 and 2 hold non-ASCII characters, so every loop over the class exercises
// multi-byte UTF-8 names.
inline const std::vector<std::string> ClassOfThree = {"Alice Smith", "Zoë Ångström-Núñez", "李雷"};

inline const std::vector<AssignmentKind> Kinds = {AssignmentKind::UnknownGenotypes,
                                                  AssignmentKind::ModeOfInheritance,
                                                  AssignmentKind::GeneMapping};

// A fresh empty folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("genotrix-assignment-test-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() {
        // The error_code overload of remove_all keeps the destructor from throwing.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

inline ToolRun RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    // Calls the tool's entry point directly with string streams, so no process is started and the
    // exit status is just the return value.
    run.status = RunAssignmentTool(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::string ReadWhole(const std::filesystem::path& path) {
    // Reads at most 64 MiB of the file.
    return ReadFileStart(path, 64 * 1024 * 1024);
}

// The phenotype name's symbols, "w, vg" giving w and vg.
inline bool ShowsSymbol(const CDrosophila& fly, const std::string& symbol) {
    // Appending ", " lets each symbol be matched together with its separator, so "w" does not
    // match inside a longer symbol. The first symbol is matched only at position 0.
    const std::string name = CDrosPhenotype(&fly).GetText(false) + ", ";
    return name.find(symbol + ", ") == 0 || name.find(", " + symbol + ", ") != std::string::npos;
}

// Every part of the answer wrong.
inline StudentAnswer WrongAnswer(const AnswerKey& key) {
    StudentAnswer answer = KeyAsAnswer(key);
    for (GenotypeAnswer& g : answer.Genotypes) {
        // The first candidate that NormalGenotype accepts for the locus and that differs from the
        // right genotype replaces it. When none qualifies, the genotype stays as it was.
        const std::string candidates[] = {g.Locus + "+/" + g.Locus + "+", g.Locus + "/" + g.Locus,
                                          g.Locus + "+/Y"};
        for (const std::string& candidate : candidates) {
            if (NormalGenotype(candidate, g.Locus) && candidate != g.Genotype) {
                g.Genotype = candidate;
                break;
            }
        }
    }
    for (TraitAnswer& t : answer.Traits) {
        // Requires Dominant and XLinked to be set, as they are in an answer made from the key.
        t.Dominant = !*t.Dominant;
        t.XLinked = !*t.XLinked;
    }
    for (PairAnswer& p : answer.Pairs) {
        if (key.Kind == AssignmentKind::GeneMapping) {
            // Mapping answers keep their linkage and only move the distance 20 map units away.
            // Other kinds flip linkage: a pair now called linked gets 25, and an unlinked pair
            // gets no distance.
            p.Distance = *p.Distance + 20;
        } else {
            p.Linked = !*p.Linked;
            p.Distance = p.Linked == true ? std::optional<double>(25) : std::nullopt;
        }
    }
    // Swapping the first two entries of a non-empty order needs at least two of them.
    if (!answer.Order.empty())
        std::swap(answer.Order[0], answer.Order[1]);
    return answer;
}

} // namespace assignment_fixtures
