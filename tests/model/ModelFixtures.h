/*
 * Builds a reproducible sample experiment: the random seed is fixed, then a w male and a vg b
 * female in P1 breed an icon F1 of 12. Two F2 generations are bred from chosen F1 parents, the
 * chart one under coarser crossing-over settings that are then set to 0.04 and 10.0. P1 is removed
 * afterwards, so Generations[0] is F1 and Generations[1] is the F2 table. Jars, next parents, the
 * microscope fly and the selection are set last.
 */
#pragma once

// An experiment with every kind of generation, jars, a kept parent and chosen flies.

#include "FlyFixtures.h"
#include "genetics/Random.h"
#include "model/Experiment.h"

#include <memory>

namespace fixtures {

// tableOffspring sets the size of both F2 generations.
inline std::unique_ptr<Experiment> SampleExperiment(int tableOffspring = 200) {
    RandomSeed(11);
    auto experiment = std::make_unique<Experiment>();
    experiment->Name = "Eyes, wings \"and\" more\\";
    experiment->MaleParentFile = "/flies/w male.fly";
    experiment->FemaleParentFile = "/flies/vg female.fly";
    ExperimentGeneration& p1 = experiment->AddGeneration("P1", ExperimentKind::Icons);
    CDrosophila male = WildMale();
    MakeMutant(male, {{ChrX, Locus_w}});
    CDrosophila female = WildFemale();
    MakeMutant(female, {{Chr2, Locus_vg}, {Chr2, Locus_b}});
    experiment->NextFather = p1.Add(std::make_unique<CDrosophila>(male));
    experiment->NextMother = p1.Add(std::make_unique<CDrosophila>(female));
    ExperimentGeneration& f1 = experiment->Breed(12, "F1", ExperimentKind::Icons, false);
    f1.Flies[0]->Label = "first\nline";
    // Fills a next-parent slot only while it is empty, taking the first F1 female or male found.
    for (const auto& fly : f1.Flies) {
        if (IsFemale(*fly->Genotype) && !experiment->NextMother)
            experiment->NextMother = fly.get();
        else if (!IsFemale(*fly->Genotype) && !experiment->NextFather)
            experiment->NextFather = fly.get();
    }
    experiment->Breed(tableOffspring, "F2 table", ExperimentKind::Table, true);
    // The chart cross pairs an F1 female not yet used as a parent with the P1 male.
    experiment->NextMother = nullptr;
    for (const auto& fly : f1.Flies)
        if (IsFemale(*fly->Genotype) && !fly->UsedAsParent && !experiment->NextMother)
            experiment->NextMother = fly.get();
    experiment->NextFather = p1.Flies[0].get();
    CrossOverResolution = 0.5f;
    CrossOverMinDistance = 3.25f;
    experiment->Breed(tableOffspring, "F2, chart", ExperimentKind::Chart, false).Collapsed = true;
    CrossOverResolution = 0.04f;
    CrossOverMinDistance = 10.0f;
    // Removed only after all breeding, since the first two crosses used its flies.
    experiment->Remove(experiment->Generations[0].get());
    experiment->Jars.push_back({"w, vg", 3});
    experiment->Jars.push_back({"empty", 0});
    f1.Flies[5]->InJar = true;
    // Skips flies in a jar or already used as parents. The last remaining female and male become
    // the next parents.
    for (const auto& fly : f1.Flies) {
        if (fly->InJar || fly->UsedAsParent)
            continue;
        if (IsFemale(*fly->Genotype))
            experiment->NextMother = fly.get();
        else
            experiment->NextFather = fly.get();
    }
    experiment->MicroscopeFly = f1.Flies[1]->InJar ? nullptr : f1.Flies[1].get();
    experiment->Selected = experiment->Generations[1].get();
    experiment->NextFilialNumber = 3;
    return experiment;
}

} // namespace fixtures
