// Feeds arbitrary bytes to the experiment-file reader: it may raise its own error and nothing
// else, and whatever it accepts is written back and read again to the same experiment.

#include "fly/Error.h"
#include "model/ExperimentFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Experiment> experiment;
    try {
        experiment = ReadExperiment(text);
    } catch (const CGeneralError&) {
        return 0;
    }
    const std::string written = WriteExperiment(*experiment);
    // Raises, and so fails the run, when the written file does not read back.
    const std::unique_ptr<Experiment> again = ReadExperiment(written);
    if (WriteExperiment(*again) != written)
        std::abort();
    return 0;
}
