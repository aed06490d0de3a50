#pragma once

// The experiment file (".gtx"): UTF-8 text, one field a line, described field by field in
// docs/experiment-file.md. Genotypes are written in fly-file notation.

#include "model/Experiment.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int ExperimentFileVersion = 1;

// What the program itself can make, and so what the reader accepts; a file beyond any of these
// is corrupt. They bound the memory and time that opening a file can take, in the reader and in
// the window built from what it read. docs/experiment-file.md gives the reasons for each.
//
// Whole files: no real experiment comes near; larger ones are refused before they are read.
inline constexpr std::size_t MaxExperimentFileSize = 16 * 1024 * 1024;
// Texts, in UTF-16 code units as the program's text fields count them: the experiment's and a
// generation's name (the length their dialogs take), a fly label (the length of an input box's
// line), a jar name (ten characters and "..."), a fly file's path, and a phenotype name (twice
// the longest the program makes).
inline constexpr int MaxExperimentNameLength = 100;
inline constexpr int MaxGenerationNameLength = 100;
inline constexpr int MaxFlyLabelLength = 32767;
inline constexpr int MaxJarNameLength = 13;
inline constexpr int MaxExperimentPathLength = 32767;
inline constexpr int MaxPhenotypeNameLength = 64;
// Generations and jars of one experiment; breeding and "Add counting jar" stop there.
inline constexpr int MaxExperimentGenerations = 100;
inline constexpr int MaxExperimentJars = 100;
// Offspring of one generation, and those an icon generation keeps (the new-generation dialog's
// limits).
inline constexpr int MaxGenerationIndividuals = 50'000;
inline constexpr int MaxIconsPerGeneration = 500;
// Flies an experiment keeps (kept parents and icon flies together): twelve full icon generations.
// Breeding icons stops there.
inline constexpr int MaxExperimentFlies = 6000;
// Phenotype classes of one table or chart generation: 50000 offspring of the most varied cross
// (a mother heterozygous at every locus and a father mutant at every locus) show about 2450.
inline constexpr int MaxPhenotypeClasses = 5000;
// Phenotype classes of all generations together.
inline constexpr int MaxExperimentPhenotypeClasses = 50'000;
// Larger counts of a jar or of a generation number are corrupt.
inline constexpr int MaxExperimentCount = 100'000'000;

// The file's text. Raises CGeneralError only for a fly of undefined sex.
std::string WriteExperiment(const Experiment& experiment);

// The experiment a file's text describes. Raises CGeneralError with "Not a Genotrix experiment
// file.", "This experiment was saved by a newer version of Genotrix." or "Corrupt experiment
// file: " and what is wrong.
std::unique_ptr<Experiment> ReadExperiment(std::string_view text);
