#pragma once

// Assignments: a problem for every student of a class, made from the assignment's secret and
// the student's name, so that a lost file can be made again identically. Plain C++ without Qt,
// shared by the laboratory's dialogs, the genotrix-assignment program and the tests.

#include "fly/Drosophila.h"
#include "model/Experiment.h"
#include "model/ExperimentAssignment.h"
#include "model/Sealing.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

using AssignmentSecret = std::array<unsigned char, 32>;

inline constexpr int MinFieldSize = 10;
inline constexpr int MaxFieldSize = 40;
inline constexpr int MaxClassSize = 1000;

// What the teacher chooses when making an assignment.
struct AssignmentOptions {
    AssignmentKind Kind = AssignmentKind::UnknownGenotypes;
    std::string Title;
    std::string Instructions;
    // The loci problems are drawn from, by symbol.
    std::vector<std::string> Pool;
    // How many loci each problem asks about: 1 to 3; a mapping problem always asks 3.
    int LociCount = 2;
    // Unknown genotypes: the mystery flies, 1 to 4.
    int MysteryFlies = 2;
    // Mode of inheritance: the flies of the field population, 10 to 40.
    int FieldSize = 20;
    // How often a student may check the answer; 0 when not at all.
    int ChecksAllowed = 0;
    // Whether the chromosome map and "Map three genes..." may be used.
    bool MapAllowed = true;
    float Resolution = 0.04f;
    float MinDistance = 10.0f;
};

// The loci whose traits are clearly visible and never hide each other: one for each of the
// phenotype's trait categories (eye colour, eye shape, body colour, thorax, bristles, wings,
// wing veins, antenna).
std::vector<std::string> DefaultPool();
// The options a new assignment of this kind starts from; the map is locked for mapping.
AssignmentOptions DefaultOptions(AssignmentKind kind);
// Raises CGeneralError with a sentence naming what is wrong with the options.
void CheckOptions(const AssignmentOptions& options);

// Whether two loci may show together: false when one's trait can hide the other's (both fall
// into the same category of the phenotype, as white eyes hide ruby ones).
bool ShowTogether(const std::string& a, const std::string& b);

struct StartingFly {
    std::string Label;
    CDrosophila Genotype;
    bool Sealed = true;
};

// One student's problem.
struct Problem {
    AssignmentKind Kind = AssignmentKind::UnknownGenotypes;
    std::vector<std::string> Loci;
    // Unknown genotypes: the mystery flies first, then the two testers (not sealed).
    std::vector<StartingFly> Flies;
    int MysteryFlies = 0;
    float Resolution = 0.04f;
    float MinDistance = 10.0f;
};

AssignmentSecret NewSecret();
// The public id of the assignment: 32 hexadecimal digits.
std::string AssignmentId(const AssignmentSecret& secret);
SealKey StudentSealKey(const AssignmentSecret& secret, const std::string& student);

// The student's problem; the same secret, options and name give the same problem.
Problem MakeProblem(const AssignmentSecret& secret, const AssignmentOptions& options,
                    const std::string& student);

// The starting flies as the sealed problem holds them, and back (none for a bad text).
std::string ProblemFliesText(const Problem& problem);
std::optional<std::vector<StartingFly>> ProblemFliesFromText(std::string_view text);

// What the signature covers: the public fields of the assignment part and the starting flies.
std::string SignedText(const ExperimentAssignment& assignment, std::string_view fliesText);
std::string Signature(const AssignmentSecret& secret, const ExperimentAssignment& assignment,
                      std::string_view fliesText);

// The student's experiment: the starting flies in the parental generation "P1", the assignment
// part with the sealed problem and its signature.
std::unique_ptr<Experiment> MakeStudentExperiment(const AssignmentSecret& secret,
                                                  const AssignmentOptions& options,
                                                  const std::string& student);

// The problem of a student's experiment, opened with the key its file carries; raises
// CGeneralError when it does not open.
Problem ProblemOf(const ExperimentAssignment& assignment);
