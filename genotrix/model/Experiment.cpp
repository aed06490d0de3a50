/*
 * Breeds the flies of an experiment and keeps the counts of its generations. Breed sets the
 * crossing-over parameters, makes a generation through AddGeneration and passes each offspring to
 * Add or AddCounted. Icon generations keep every fly, while table and chart generations only count
 * phenotype names through Count. A tally has two lookups, one by phenotype key and one by name,
 * and each is refilled lazily when it falls behind the Tally rows. Remove moves used parents to
 * KeptParents before it erases a generation, so the experiment's fly pointers stay valid.
 */
#include "model/Experiment.h"

#include "phenotype/Drosphen.h"

#include <algorithm>
#include <array>

// Names the fly with the same GetText that AddCounted uses, so with withSex equal to a
// generation's SexesSeparated the result matches that generation's tally rows.
std::string PhenotypeName(const CDrosophila& fly, bool withSex) {
    return CDrosPhenotype(&fly).GetText(withSex);
}

// A table or chart generation never holds the fly: only its phenotype is counted, and the fly is
// destroyed when this returns.
ExperimentFly* ExperimentGeneration::Add(std::unique_ptr<CDrosophila> fly) {
    if (Kind != ExperimentKind::Icons) {
        AddCounted(CDrosPhenotype(fly.get()));
        return nullptr;
    }
    ++Individuals;
    auto kept = std::make_unique<ExperimentFly>();
    kept->Genotype = std::move(fly);
    // Labels number flies from 1 in order of addition: the third fly of a generation named "F2" is
    // "F2 (3)".
    kept->Label = Name + " (" + std::to_string(Flies.size() + 1) + ")";
    Flies.push_back(std::move(kept));
    return Flies.back().get();
}

void ExperimentGeneration::AddCounted(const CDrosPhenotype& phenotype) {
    ++Individuals;
    // The key is looked up first so that a phenotype already seen skips GetText; a new key is
    // inserted with row 0 as a placeholder until its name is resolved below.
    const auto [row, isNew] = phenotypeRows.try_emplace(phenotype.Key(SexesSeparated));
    // A row index past the end of the tally is treated like a new key and looked up again by name.
    if (!isNew && row->second < Tally.size()) {
        ++Tally[row->second].second;
        return;
    }
    const std::string name = phenotype.GetText(SexesSeparated);
    // Count merges by name, so two keys with the same name land on the same row, and the key then
    // remembers that row.
    Count(name);
    row->second = tallyIndex.at(name);
}

void ExperimentGeneration::Count(const std::string& phenotype, int count) {
    // The file reader fills Tally without this index, so when the sizes disagree the index is
    // rebuilt from the rows first; without this, a name read from the file would get a second row.
    if (tallyIndex.size() != Tally.size()) {
        tallyIndex.clear();
        for (std::size_t i = 0; i < Tally.size(); ++i)
            tallyIndex.emplace(Tally[i].first, i);
    }
    // An unseen name takes the next row index: with two rows a new name gets index 2 and is
    // appended with `count`, while a known name only adds `count` to its row.
    const auto [entry, isNew] = tallyIndex.try_emplace(phenotype, Tally.size());
    if (isNew)
        Tally.emplace_back(phenotype, count);
    else
        Tally[entry->second].second += count;
}

// Stores the process-wide crossing-over parameters in force at the moment of the call.
ExperimentGeneration& Experiment::AddGeneration(const std::string& name, ExperimentKind kind) {
    auto generation = std::make_unique<ExperimentGeneration>();
    generation->Name = name;
    generation->Kind = kind;
    generation->Resolution = CrossOverResolution;
    generation->MinDistance = CrossOverMinDistance;
    Generations.push_back(std::move(generation));
    return *Generations.back();
}

namespace {

// Sets the process-wide crossing-over parameters for its lifetime and then puts them back.
class CrossOverParameters {
public:
    // The old values are copied in the member initializers before the body overwrites the globals.
    CrossOverParameters(float resolution, float minDistance)
        : resolution(CrossOverResolution), minDistance(CrossOverMinDistance) {
        CrossOverResolution = resolution;
        CrossOverMinDistance = minDistance;
    }
    ~CrossOverParameters() {
        CrossOverResolution = resolution;
        CrossOverMinDistance = minDistance;
    }
    // Not copyable, so the saved values are put back exactly once, when the one object is
    // destroyed.
    CrossOverParameters(const CrossOverParameters&) = delete;
    CrossOverParameters& operator=(const CrossOverParameters&) = delete;

private:
    float resolution;
    float minDistance;
};

} // namespace

ExperimentGeneration& Experiment::Breed(int count, const std::string& name, ExperimentKind kind,
                                        bool separateSexes,
                                        const std::function<void(int)>& progress) {
    // An assignment's problem is answered at its own crossing-over parameters, whatever this
    // computer's settings are.
    const CrossOverParameters parameters(Assignment ? Assignment->Resolution : CrossOverResolution,
                                         Assignment ? Assignment->MinDistance
                                                    : CrossOverMinDistance);
    // The parameters are set before AddGeneration, so the new generation records the assignment's
    // values; they are restored when Breed returns or throws. The parents are taken before the
    // next parents are cleared and are dereferenced without a check.
    ExperimentFly* const mother = NextMother;
    ExperimentFly* const father = NextFather;
    ExperimentGeneration& generation = AddGeneration(name, kind);
    generation.Mother = mother;
    generation.Father = father;
    generation.SexesSeparated = separateSexes;
    mother->UsedAsParent = true;
    father->UsedAsParent = true;
    NextMother = nullptr;
    NextFather = nullptr;
    for (int i = 0; i < count; ++i) {
        if (kind == ExperimentKind::Icons) {
            auto child = std::make_unique<CDrosophila>();
            // A kept child is sealed when either parent is, so sealing passes down through every
            // later generation.
            child->Fertilize(*mother->Genotype, *father->Genotype);
            if (ExperimentFly* kept = generation.Add(std::move(child)))
                kept->Sealed = mother->Sealed || father->Sealed;
        } else {
            // A table or chart generation keeps no fly: each child is only looked at, read
            // from its parents as Fertilize would make it.
            std::array<GameteOrigin, PairCount> egg, sperm;
            // Each parent gives one drawn gamete entry per chromosome pair, and CZygote combines
            // the two without making a CDrosophila.
            mother->Genotype->DrawGamete(egg);
            father->Genotype->DrawGamete(sperm);
            generation.AddCounted(CDrosPhenotype(CZygote(*mother->Genotype, egg,
                                                         *father->Genotype, sperm)));
        }
        // `progress` receives the zero-based index of the child just added.
        if (progress)
            progress(i);
    }
    return generation;
}

void Experiment::Remove(ExperimentGeneration* generation) {
    const auto removed =
        std::find_if(Generations.begin(), Generations.end(),
                     [generation](const auto& g) { return g.get() == generation; });
    // An unknown generation leaves the experiment unchanged.
    if (removed == Generations.end())
        return;
    // Pointers to each removed fly are cleared. Flies marked as parents are moved out first, so
    // the generations that name them keep valid pointers; the moved-from entries are destroyed
    // with the generation.
    for (auto& fly : generation->Flies) {
        for (ExperimentFly** slot : {&NextFather, &NextMother, &MicroscopeFly})
            if (*slot == fly.get())
                *slot = nullptr;
        if (fly->UsedAsParent)
            KeptParents.push_back(std::move(fly));
    }
    if (Selected == generation)
        Selected = nullptr;
    Generations.erase(removed);
}
