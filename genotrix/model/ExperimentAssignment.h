#pragma once

// The assignment part of a student's experiment, as plain data: which problem the student was
// given, the key that opens the sealed flies, the signature of the starting problem, the
// student's answer and the checks used. Made by the assignment model (genotrix/assignment);
// the experiment file keeps it (docs/experiment-file.md, section "The assignment part").

#include "model/Sealing.h"

#include <optional>
#include <string>
#include <vector>

enum class AssignmentKind { UnknownGenotypes, ModeOfInheritance, GeneMapping };

// The answer at one locus of one mystery fly, e.g. "w+/w", or "w/Y" in a male at an X-linked
// locus. `Fly` counts the mystery flies from 1.
struct GenotypeAnswer {
    int Fly = 1;
    std::string Locus;
    std::string Genotype;
};

// How one trait is inherited; a missing part was not answered.
struct TraitAnswer {
    std::string Locus;
    std::optional<bool> Dominant;
    std::optional<bool> XLinked;
};

// Whether two loci are linked and, when linked, their distance in map units (the percentage
// of recombinant offspring).
struct PairAnswer {
    std::string First;
    std::string Second;
    std::optional<bool> Linked;
    std::optional<double> Distance;
};

struct StudentAnswer {
    std::vector<GenotypeAnswer> Genotypes; // unknown genotypes
    std::vector<TraitAnswer> Traits;       // mode of inheritance
    std::vector<PairAnswer> Pairs;         // mode of inheritance, and the two neighbours of a map
    std::vector<std::string> Order;        // gene mapping: the three loci in map order
    std::string Reasoning;

    // Whether no part is answered (the reasoning alone is no answer).
    bool Empty() const {
        return Genotypes.empty() && Traits.empty() && Pairs.empty() && Order.empty();
    }
};

struct ExperimentAssignment {
    // The public id of the assignment, 32 hexadecimal digits; the same in every student's file.
    std::string Id;
    std::string Title;
    AssignmentKind Kind = AssignmentKind::UnknownGenotypes;
    std::string Student;
    std::string Instructions;
    // The loci asked about, by symbol, in the order the problem asks them.
    std::vector<std::string> AskedLoci;
    // How often "Check answer" may be used; 0 when it may not.
    int ChecksAllowed = 0;
    int ChecksUsed = 0;
    // Whether the chromosome map and the mapping arithmetic may be used.
    bool MapAllowed = true;
    // The crossing-over parameters every generation of the assignment is bred with.
    float Resolution = 0;
    float MinDistance = 0;
    // Opens the sealed flies and the starting problem.
    SealKey Key{};
    // The starting problem (its flies in fly-file notation, one a line, each after its label
    // line), sealed; and its signature, made with the assignment's secret.
    std::string SealedProblem;
    std::string Signature;
    StudentAnswer Answer;
};

// The texts the files use for the kinds: "genotypes", "inheritance", "mapping".
const char* AssignmentKindName(AssignmentKind kind);
std::optional<AssignmentKind> AssignmentKindFromName(std::string_view name);
