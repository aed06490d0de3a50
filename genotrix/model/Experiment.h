#pragma once

// An experiment of the laboratory as plain data, without Qt: what the experiment window shows,
// what the experiment file holds and what the exports count.
//
// Ownership: the experiment owns its generations, jars and kept parents; a generation owns its
// flies. Every other fly pointer (parents, next parents, the microscope fly) names a fly owned
// by some generation of the same experiment or by KeptParents, and never dangles: removing a
// generation moves those of its flies that are parents of other generations to KeptParents and
// clears the experiment's pointers to the others.

#include "fly/Drosophila.h"
#include "model/ExperimentAssignment.h"
#include "phenotype/Drosphen.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

enum class ExperimentKind { Icons, Table, Chart };

struct ExperimentFly {
    std::unique_ptr<CDrosophila> Genotype;
    std::string Label;
    // Set once the fly is the mother or father of a generation; never reset.
    bool UsedAsParent = false;
    // A fly counted into a jar has left its generation's display and the experiment's choices.
    bool InJar = false;
    // A fly of an assignment whose genotype the student may not see: a starting fly given
    // sealed, and every fly bred from a sealed parent. It is stored sealed and shown only as
    // its phenotype.
    bool Sealed = false;
};

struct ExperimentGeneration {
    std::string Name;
    ExperimentKind Kind = ExperimentKind::Icons;
    bool Collapsed = false;
    // None for the parental generation.
    ExperimentFly* Mother = nullptr;
    ExperimentFly* Father = nullptr;
    // Every fly ever added, also those only counted.
    int Individuals = 0;
    // An icon generation keeps its flies, in order of addition.
    std::vector<std::unique_ptr<ExperimentFly>> Flies;
    // A table or chart generation counts phenotype names in order of first appearance.
    std::vector<std::pair<std::string, int>> Tally;
    // Whether the tally's names carry the sex, " (M)" or " (F)".
    bool SexesSeparated = false;
    // The crossing-over parameters its parents' gametes were made with.
    float Resolution = 0;
    float MinDistance = 0;

    // Adds a fly: an icon generation keeps it and returns it, a table or chart generation counts
    // it under its phenotype name (with the sex when SexesSeparated) and returns none.
    ExperimentFly* Add(std::unique_ptr<CDrosophila> fly);
    // Adds a fly to a table or chart generation by its phenotype: counts it as Add does.
    void AddCounted(const CDrosPhenotype& phenotype);
    // Counts `count` more flies of a phenotype name.
    void Count(const std::string& phenotype, int count = 1);

private:
    std::unordered_map<std::string, std::size_t> tallyIndex;
    // The tally row of each phenotype key (CDrosPhenotype::Key) met so far, so that a phenotype
    // is named once rather than once per fly. Rows are only ever appended, so indexes stay.
    std::unordered_map<std::uint64_t, std::size_t> phenotypeRows;
};

struct ExperimentJar {
    std::string Name; // as shown under the jar
    int Count = 0;
};

struct Experiment {
    std::string Name;
    std::string MaleParentFile;
    std::string FemaleParentFile;
    std::vector<std::unique_ptr<ExperimentGeneration>> Generations;
    // A deque, so that references to jars stay valid as jars are added.
    std::deque<ExperimentJar> Jars;
    ExperimentFly* NextFather = nullptr;
    ExperimentFly* NextMother = nullptr;
    ExperimentFly* MicroscopeFly = nullptr;
    ExperimentGeneration* Selected = nullptr;
    int NextFilialNumber = 1;
    // Flies of removed generations kept because later generations name them as parents.
    std::vector<std::unique_ptr<ExperimentFly>> KeptParents;
    // A student's experiment of an assignment; none for an ordinary experiment.
    std::unique_ptr<ExperimentAssignment> Assignment;

    // A new empty generation below the others.
    ExperimentGeneration& AddGeneration(const std::string& name, ExperimentKind kind);
    // Breeds `count` offspring of the next parents into a new generation with the current
    // crossing-over parameters (an assignment's own ones in an assignment); offspring of a
    // sealed parent are sealed; marks the parents used and clears the next parents. The parents
    // must be set and of opposite sex. `progress` is called with the number bred so far.
    ExperimentGeneration& Breed(int count, const std::string& name, ExperimentKind kind,
                                bool separateSexes,
                                const std::function<void(int)>& progress = nullptr);
    // Removes a generation, keeping those of its flies that other generations name as parents.
    void Remove(ExperimentGeneration* generation);
};

// The phenotype name of a fly as the tallies count it.
std::string PhenotypeName(const CDrosophila& fly, bool withSex);
