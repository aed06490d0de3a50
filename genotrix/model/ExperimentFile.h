#pragma once

// The experiment file (".gtx"): UTF-8 text, one field a line, described field by field in
// docs/experiment-file.md. Genotypes are written in fly-file notation.

#include "model/Experiment.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int ExperimentFileVersion = 1;
// No real experiment comes near these: larger files are refused before they are read, and a
// file naming more flies (a hundred full icon generations) is corrupt. Together they bound the
// memory a file can make the reader take.
inline constexpr std::size_t MaxExperimentFileSize = 16 * 1024 * 1024;
inline constexpr int MaxExperimentFlies = 50'000;
// Larger counts of flies, of a jar or of a generation number are corrupt.
inline constexpr int MaxExperimentCount = 100'000'000;

// The file's text. Raises CGeneralError only for a fly of undefined sex.
std::string WriteExperiment(const Experiment& experiment);

// The experiment a file's text describes. Raises CGeneralError with "Not a Genotrix experiment
// file.", "This experiment was saved by a newer version of Genotrix." or "Corrupt experiment
// file: " and what is wrong.
std::unique_ptr<Experiment> ReadExperiment(std::string_view text);
