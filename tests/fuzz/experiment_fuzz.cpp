// Feeds arbitrary bytes to the experiment-file reader: it may raise its own error and nothing
// else, whatever it accepts is within the program's limits, and it is written back and read
// again to the same experiment.

#include "fly/Error.h"
#include "model/ExperimentFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Experiment> experiment;
    try {
        experiment = ReadExperiment(text);
    } catch (const CGeneralError&) {
        return 0;
    }
    // What the reader accepts stays within what the program makes, and every generation is bred
    // from kept parents or from flies of generations above it.
    if (experiment->Generations.size() > MaxExperimentGenerations ||
        experiment->Jars.size() > MaxExperimentJars)
        std::abort();
    std::unordered_set<const ExperimentFly*> above;
    for (const auto& fly : experiment->KeptParents)
        above.insert(fly.get());
    for (const auto& generation : experiment->Generations) {
        for (const ExperimentFly* parent : {generation->Mother, generation->Father})
            if (parent && !above.contains(parent))
                std::abort();
        if (generation->Individuals > MaxGenerationIndividuals ||
            generation->Tally.size() > MaxPhenotypeClasses)
            std::abort();
        for (const auto& fly : generation->Flies)
            above.insert(fly.get());
    }
    const std::string written = WriteExperiment(*experiment);
    // Raises, and so fails the run, when the written file does not read back.
    const std::unique_ptr<Experiment> again = ReadExperiment(written);
    if (WriteExperiment(*again) != written)
        std::abort();
    return 0;
}
