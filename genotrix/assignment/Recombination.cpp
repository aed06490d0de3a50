#include "assignment/Recombination.h"

#include "fly/CrossOverSettings.h"
#include "fly/Drosophila.h"
#include "model/AssignmentSection.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace {

// Probability mass below which a state of the walk is dropped: far below anything a key
// distance shows.
constexpr double NegligibleMass = 1e-16;

double Walk(int pair, float a, float b, float resolution, float minDistance) {
    if (!(resolution > 0) || !(minDistance >= 0))
        return 0;
    const float* positions = MapPositions[pair];
    float last = 0.0f;
    for (int slot = 0; slot < LociPerChromosome && positions[slot] >= 0; ++slot)
        last = positions[slot];
    const double first = positions[0];
    const double step = resolution;
    const double skip = minDistance;
    const double chance = DrawnStepChance(resolution);
    // States after n steps, by the number of crossovers j (which fixes the position,
    // first + n * step + j * skip): the chance of an even and of an odd number of crossovers
    // between the two loci so far. With no skip every j stands at the same place, so they
    // are one state.
    std::map<int, std::array<double, 2>> layer{{0, {1.0, 0.0}}};
    double recombinant = 0;
    for (long long n = 0; !layer.empty(); ++n) {
        std::map<int, std::array<double, 2>> next;
        for (const auto& [j, mass] : layer) {
            const double pos = first + static_cast<double>(n) * step + j * skip;
            if (!(pos < last)) {
                recombinant += mass[1];
                continue;
            }
            // A crossover at pos exchanges every locus at or beyond it: it separates the two
            // loci when it lies after the first and not after the second.
            const bool between = a < pos && pos <= b;
            const int crossed = skip > 0 ? j + 1 : 0;
            std::array<double, 2>& quiet = next[j];
            quiet[0] += mass[0] * (1 - chance);
            quiet[1] += mass[1] * (1 - chance);
            std::array<double, 2>& cross = next[crossed];
            cross[between ? 1 : 0] += mass[0] * chance;
            cross[between ? 0 : 1] += mass[1] * chance;
        }
        for (auto it = next.begin(); it != next.end();)
            it = it->second[0] + it->second[1] < NegligibleMass ? next.erase(it) : std::next(it);
        layer = std::move(next);
    }
    return recombinant;
}

} // namespace

double RecombinationFrequency(int pair, int slotA, int slotB, float resolution, float minDistance) {
    static std::map<std::tuple<int, int, int, std::uint32_t, std::uint32_t>, double> computed;
    float a = MapPositions[pair][slotA];
    float b = MapPositions[pair][slotB];
    if (a > b)
        std::swap(a, b);
    const auto key = std::make_tuple(pair, std::min(slotA, slotB), std::max(slotA, slotB),
                                     std::bit_cast<std::uint32_t>(resolution),
                                     std::bit_cast<std::uint32_t>(minDistance));
    const auto found = computed.find(key);
    if (found != computed.end())
        return found->second;
    const double frequency = a == b ? 0 : Walk(pair, a, b, resolution, minDistance);
    computed.emplace(key, frequency);
    return frequency;
}

double RecombinationFrequency(const std::string& a, const std::string& b, float resolution,
                              float minDistance) {
    int pairA = 0, slotA = 0, pairB = 0, slotB = 0;
    if (!FindLocus(a, pairA, slotA) || !FindLocus(b, pairB, slotB) || pairA != pairB)
        return 0.5;
    return RecombinationFrequency(pairA, slotA, slotB, resolution, minDistance);
}
