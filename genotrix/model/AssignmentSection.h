#pragma once

// The assignment part of the experiment file: the lines from "assignment 1" to
// "end-assignment", described field by field in docs/experiment-file.md. An experiment without
// an assignment has no such lines.

#include "model/ExperimentAssignment.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

inline constexpr int AssignmentSectionVersion = 1;
// More lines than any answer needs make the section corrupt.
inline constexpr std::size_t MaxAssignmentSectionLines = 64;
inline constexpr std::size_t MaxAssignmentTitle = 200;
inline constexpr std::size_t MaxStudentName = 200;
inline constexpr std::size_t MaxInstructions = 10'000;
inline constexpr std::size_t MaxReasoning = 20'000;
inline constexpr std::size_t MaxSealedProblem = 32'768;
inline constexpr int MaxMysteryFlies = 4;
inline constexpr int MaxAskedLoci = 3;
inline constexpr int MaxChecks = 100;
// An answered distance lies in 0..MaxDistance map units.
inline constexpr double MaxDistance = 100;

void WriteAssignmentSection(std::ostream& out, const ExperimentAssignment& assignment);

// The section from its lines (the first is "assignment ...", the last "end-assignment");
// `firstLine` is the file's line number of the first. Raises CGeneralError "Corrupt experiment
// file: line N: " and what is wrong.
std::unique_ptr<ExperimentAssignment>
ReadAssignmentSection(const std::vector<std::string_view>& lines, std::size_t firstLine);

// The answer lines ("answer-genotype ...", ...) with another prefix of the keywords: the
// assignment file keeps each student's answer key in the same form. WriteAnswerLines writes no
// reasoning. ReadAnswerLines reads from lines[start] on (lines[0] being the file's line
// `firstLine`), answers only about `loci`, and returns the index of the first line after them;
// it raises CGeneralError with `errorPrefix`, "line N: " and what is wrong.
void WriteAnswerLines(std::ostream& out, const StudentAnswer& answer, const std::string& prefix);
std::size_t ReadAnswerLines(const std::vector<std::string_view>& lines, std::size_t firstLine,
                            std::size_t start, const std::vector<std::string>& loci,
                            StudentAnswer& answer, const std::string& prefix,
                            std::string_view errorPrefix);

// The loci of the genome by symbol; false for an unknown symbol.
bool FindLocus(std::string_view symbol, int& pair, int& slot);
// Shortest text of a distance that reads back to the same number.
std::string DistanceText(double distance);
