#pragma once

// What the crossing-over walk gives: the chance that a female's gamete is recombinant for two
// loci of one chromosome, computed from the walk's drawn chance per step (DrawnStepChance), its
// step and its skip after a crossover. Exact in the chances; the positions are taken as real
// numbers, where the walk adds 32-bit floats (which moves a step by far less than 0.01 map
// units over a chromosome).

#include <string>

// The recombination frequency (0 to 0.5) of two loci on chromosome pair `pair`, given by slot.
// Loci of different pairs give 0.5. Computed once per set of arguments.
double RecombinationFrequency(int pair, int slotA, int slotB, float resolution, float minDistance);
// The same for two loci by symbol; 0.5 when they lie on different chromosomes.
double RecombinationFrequency(const std::string& a, const std::string& b, float resolution,
                              float minDistance);
