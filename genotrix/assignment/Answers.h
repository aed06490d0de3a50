#pragma once

// The right answers of a problem, and which parts of a student's answer are right.

#include "assignment/Problem.h"
#include "model/ExperimentAssignment.h"

#include <optional>
#include <string>
#include <vector>

struct TraitKey {
    std::string Locus;
    bool Dominant = false;
    bool XLinked = false;
};

struct PairKey {
    std::string First;
    std::string Second;
    bool Linked = false;
    // Map units: the percentage of recombinant gametes the crossing-over walk gives at the
    // assignment's settings; and how far from it an answer may lie.
    double Distance = 50;
    double Tolerance = 0;
};

struct AnswerKey {
    AssignmentKind Kind = AssignmentKind::UnknownGenotypes;
    std::vector<std::string> Loci;
    // Unknown genotypes: [mystery fly][locus], as NormalGenotype writes them.
    std::vector<std::vector<std::string>> Genotypes;
    std::vector<TraitKey> Traits;
    // Mode of inheritance: every pair of asked loci; gene mapping: the two neighbours in order.
    std::vector<PairKey> Pairs;
    // Gene mapping: the loci in map order.
    std::vector<std::string> Order;
};

AnswerKey KeyFor(const Problem& problem);
// The key written as a student would answer it (full marks).
StudentAnswer KeyAsAnswer(const AnswerKey& key);

// How far a distance may lie from the key's: three standard errors of the recombination
// frequency measured on 1000 offspring, or 1 map unit, whichever is larger.
double DistanceTolerance(double distance);

// A genotype as typed ("w/w+", "+/w", "w / Y") written the one way the key has it: wild type
// first, "Y" last ("w+/w", "w/Y"); none when it is no genotype of that locus.
std::optional<std::string> NormalGenotype(std::string_view typed, const std::string& locus);

// The parts of an answer, named for a table; the same for every student of an assignment.
std::vector<std::string> PartNames(AssignmentKind kind, int loci, int mysteryFlies);
// For each part, whether the answer has it right.
std::vector<bool> CheckAnswer(const AnswerKey& key, const StudentAnswer& answer);

// "Check answer" in a student's experiment: which parts are right; counts the check. Raises
// CGeneralError when the assignment allows no more checks.
std::vector<bool> CheckStudentAnswer(ExperimentAssignment& assignment);
