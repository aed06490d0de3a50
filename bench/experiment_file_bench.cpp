// Experiment files: saving and opening an experiment of 20 generations (10 icon generations of
// 500 flies, 10 table generations of 50000 offspring each). Prints save_ms and open_ms (medians
// of several runs, writing and reading a real file) and the file size.

#include "BenchFlies.h"
#include "BenchTiming.h"
#include "fly/Error.h"
#include "genetics/Random.h"
#include "model/ExperimentFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Median takes values[Runs / 2] after sorting, so with 5 runs each reported time is the
// third-fastest of the five.
constexpr int Runs = 5;

Experiment Sample() {
    // A fixed seed makes every run of the program breed the same flies, so the file and its size
    // stay the same between runs.
    RandomSeed(20261211);
    Experiment experiment;
    experiment.Name = "Benchmark";
    ExperimentGeneration& p1 = experiment.AddGeneration("P1", ExperimentKind::Icons);
    CDrosophila father;
    SetWildType(father, 0);
    ExperimentFly* dad = p1.Add(std::make_unique<CDrosophila>(father));
    ExperimentFly* mum = p1.Add(std::make_unique<CDrosophila>(HeterozygousMother()));
    for (int i = 0; i < 10; ++i) {
        // Both parents are set again before every Breed call, so each of the 20 generations is
        // bred from the same two P1 flies.
        experiment.NextFather = dad;
        experiment.NextMother = mum;
        experiment.Breed(500, "Icons " + std::to_string(i + 1), ExperimentKind::Icons, false);
        experiment.NextFather = dad;
        experiment.NextMother = mum;
        // The last argument alternates with i, false for the 1st, 3rd, … table and true for the
        // others.
        experiment.Breed(50000, "Table " + std::to_string(i + 1), ExperimentKind::Table, i % 2);
    }
    // Dropping P1 leaves 10 icon and 10 table generations, the 20 that main checks after reading.
    experiment.Remove(experiment.Generations.front().get());
    return experiment;
}

} // namespace

int main() {
    const Experiment experiment = Sample();
    const auto path = std::filesystem::temp_directory_path() / "genotrix-bench.gtx";
    std::vector<double> saveTimes, openTimes;
    std::size_t size = 0;
    for (int run = 0; run < Runs; ++run) {
        // save_ms covers both turning the experiment into text and writing it; the braces close
        // the stream, so flushing falls inside the timing too.
        const Clock::time_point start = Clock::now();
        {
            const std::string text = WriteExperiment(experiment);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            size = text.size();
        }
        saveTimes.push_back(Milliseconds(Clock::now() - start));

        // open_ms covers reading the file's bytes and parsing them into a new experiment.
        const Clock::time_point opened = Clock::now();
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto read = ReadExperiment(text);
        openTimes.push_back(Milliseconds(Clock::now() - opened));
        // A read-back experiment without exactly 20 generations ends the program with status 1,
        // leaving the temporary file behind.
        if (read->Generations.size() != 20)
            return 1;
    }
    std::filesystem::remove(path);
    std::printf("save_ms %.1f\nopen_ms %.1f\nfile_bytes %zu\n", Median(saveTimes),
                Median(openTimes), size);
    return 0;
}
