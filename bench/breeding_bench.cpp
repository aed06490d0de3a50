// Breeding speed: a 50000-offspring table generation of the laboratory's experiment model against
// the bare cost of its random draws, made one at a time through the plain generator. The
// generation is bred once per search path of the random generator that this processor runs
// (only the path named by the environment variable GENOTRIX_SIMD when it is set), each from the
// same seed, and must give the same tally and draws on every path.
//
// Prints the medians of several runs: the wall-clock times (floor_wall_ms, breed_wall_ms_<path>),
// then the processor times draw_floor_ms and, per path, breed_50000_ms_<path> with its
// ratio_<path> to the floor, and last `ratio` for the path the program chooses by itself. On a
// machine shared with other work the wall clock mostly measures the others, the processor time
// what breeding itself costs.

#include "BenchFlies.h"
#include "BenchTiming.h"
#include "fly/Drosophila.h"
#include "genetics/Random.h"
#include "model/Experiment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Offspring = 50000;
constexpr int Runs = 7;
constexpr std::uint64_t Seed = 20261211;

// Wall-clock and processor milliseconds of each run of one piece of work.
struct Times {
    std::vector<double> wall;
    std::vector<double> processor;

    void Measure(const std::function<void()>& work) {
        const Clock::time_point wallStart = Clock::now();
        const std::clock_t processorStart = std::clock();
        work();
        processor.push_back((std::clock() - processorStart) * 1000.0 / CLOCKS_PER_SEC);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count());
    }
};

} // namespace

int main() {
    std::string chosen = RandomSearchPath();
    std::vector<std::string> paths = RandomSearchPaths();
    if (const char* forced = std::getenv("GENOTRIX_SIMD")) {
        if (!UseRandomSearchPath(forced)) {
            std::fprintf(stderr, "This processor cannot run the search path %s.\n", forced);
            return 1;
        }
        chosen = forced;
        paths = {chosen};
    }

    Experiment experiment;
    ExperimentGeneration& parents = experiment.AddGeneration("P", ExperimentKind::Icons);
    ExperimentFly* const mother = parents.Add(std::make_unique<CDrosophila>(HeterozygousMother()));
    auto wildMale = std::make_unique<CDrosophila>();
    SetWildType(*wildMale, 0);
    ExperimentFly* const father = parents.Add(std::move(wildMale));

    std::map<std::string, Times> breed;
    Times floor;
    volatile long sink = 0;
    for (int run = 0; run < Runs; ++run) {
        std::uint64_t draws = 0;
        std::vector<std::pair<std::string, int>> tally;
        for (const std::string& path : paths) {
            UseRandomSearchPath(path);
            RandomSeed(Seed + run);
            experiment.NextMother = mother;
            experiment.NextFather = father;
            const std::uint64_t drawsBefore = RandomDrawCount();
            ExperimentGeneration* generation = nullptr;
            breed[path].Measure([&] {
                generation = &experiment.Breed(Offspring, "F1", ExperimentKind::Table, true);
            });
            const std::uint64_t pathDraws = RandomDrawCount() - drawsBefore;
            if (path == paths.front()) {
                draws = pathDraws;
                tally = generation->Tally;
            } else if (pathDraws != draws || generation->Tally != tally) {
                std::fprintf(stderr, "The search path %s bred other offspring than %s.\n",
                             path.c_str(), paths.front().c_str());
                return 1;
            }
            experiment.Remove(generation);
        }

        const int threshold = ChanceThreshold(CrossOverResolution);
        // The count and threshold are copied so that the loop keeps them in registers.
        floor.Measure([draws, threshold, &sink] {
            long crossings = 0;
            for (std::uint64_t d = 0; d < draws; ++d)
                crossings += RandomNext() < threshold;
            sink = sink + crossings;
        });
    }

    const double floorProcessor = Median(floor.processor);
    std::printf("floor_wall_ms %.1f\n", Median(floor.wall));
    for (const std::string& path : paths)
        std::printf("breed_wall_ms_%s %.1f\n", path.c_str(), Median(breed[path].wall));
    std::printf("draw_floor_ms %.1f\n", floorProcessor);
    for (const std::string& path : paths) {
        const double breedProcessor = Median(breed[path].processor);
        std::printf("breed_50000_ms_%s %.1f\nratio_%s %.3f\n", path.c_str(), breedProcessor,
                    path.c_str(), breedProcessor / floorProcessor);
    }
    std::printf("ratio %.3f\n", Median(breed[chosen].processor) / floorProcessor);
    return 0;
}
