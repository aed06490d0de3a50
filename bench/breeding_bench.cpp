// Breeding speed: a 50000-offspring table generation against the bare cost of its random
// draws. Prints the medians of several runs: the wall-clock times (breed_wall_ms,
// floor_wall_ms), then the processor times breed_50000_ms and draw_floor_ms and last their
// ratio. On a machine shared with other work the wall clock mostly measures the others, the
// processor time what breeding itself costs.

#include "BenchFlies.h"
#include "fly/Drosophila.h"
#include "genetics/Random.h"
#include "phenotype/Drosphen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int Offspring = 50000;
constexpr int Runs = 7;

using Clock = std::chrono::steady_clock;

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    const CDrosophila mother = HeterozygousMother();
    CDrosophila father;
    SetWildType(father, 0);
    RandomSeed(20261211);

    Times breed, floor;
    volatile long sink = 0;
    for (int run = 0; run < Runs; ++run) {
        const std::uint64_t drawsBefore = RandomDrawCount();
        breed.Measure([&] {
            std::unordered_map<std::string, int> tally;
            for (int i = 0; i < Offspring; ++i) {
                auto child = std::make_unique<CDrosophila>();
                child->Fertilize(mother, father);
                ++tally[CDrosPhenotype(child.get()).GetText(true)];
            }
            sink = sink + static_cast<long>(tally.size());
        });
        const std::uint64_t draws = RandomDrawCount() - drawsBefore;

        const int threshold = ChanceThreshold(CrossOverResolution);
        // The count and threshold are copied so that the loop keeps them in registers.
        floor.Measure([draws, threshold, &sink] {
            long crossings = 0;
            for (std::uint64_t d = 0; d < draws; ++d)
                crossings += RandomNext() < threshold;
            sink = sink + crossings;
        });
    }
    const double breedProcessor = Median(breed.processor);
    const double floorProcessor = Median(floor.processor);
    std::printf("breed_wall_ms %.1f\nfloor_wall_ms %.1f\nbreed_50000_ms %.1f\ndraw_floor_ms %.1f\n"
                "ratio %.3f\n",
                Median(breed.wall), Median(floor.wall), breedProcessor, floorProcessor,
                breedProcessor / floorProcessor);
    return 0;
}
