#pragma once

// The experiment file (".gtx"): UTF-8 text, one field a line, described field by field in
// docs/experiment-file.md. Genotypes are written in fly-file notation.

#include "model/Experiment.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int ExperimentFileVersion = 1;
// No real experiment comes near: larger files are refused before they are read.
inline constexpr std::size_t MaxExperimentFileSize = 64 * 1024 * 1024;
// Larger counts of flies, of a jar or of a generation number are corrupt.
inline constexpr int MaxExperimentCount = 100'000'000;

// The file's text. Raises CGeneralError only for a fly of undefined sex.
std::string WriteExperiment(const Experiment& experiment);

// The experiment a file's text describes. Raises CGeneralError with "Not a Genotrix experiment
// file.", "This experiment was saved by a newer version of Genotrix." or "Corrupt experiment
// file: " and what is wrong; memory stays within a small multiple of the text's size.
std::unique_ptr<Experiment> ReadExperiment(std::string_view text);
