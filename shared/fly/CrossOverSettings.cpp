#include "fly/CrossOverSettings.h"

#include "genetics/Random.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int GeneratorValues = RandomMax + 1;

// How far, relatively, the drawn chance of a step lies from its nominal `resolution` percent.
double StepChanceError(float resolution) {
    const double nominal = static_cast<double>(resolution) / 100;
    return std::abs(DrawnStepChance(resolution) / nominal - 1);
}

// The first float in [lo, hi] (both positive) for which `holds` is true, where it is false
// before some point and true from there on; hi when it holds nowhere before. Positive floats
// are ordered as their bit patterns.
template <class Predicate> float FirstWhere(float lo, float hi, Predicate holds) {
    std::uint32_t low = std::bit_cast<std::uint32_t>(lo);
    std::uint32_t high = std::bit_cast<std::uint32_t>(hi);
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (holds(std::bit_cast<float>(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return std::bit_cast<float>(low);
}

float Previous(float value) {
    return std::nextafter(value, 0.0f);
}

constexpr float Tiniest = std::numeric_limits<float>::denorm_min();
constexpr float Largest = std::numeric_limits<float>::max();

// The largest resolution at which a step succeeds for at most `values` generator values.
float LargestWithThreshold(int values) {
    return Previous(
        FirstWhere(Tiniest, Largest, [values](float r) { return ChanceThreshold(r) > values; }));
}

} // namespace

double DrawnStepChance(float resolution) {
    return static_cast<double>(ChanceThreshold(resolution)) / GeneratorValues;
}

bool CrossOverResolutionAccepted(float resolution) {
    static const double defaultError = StepChanceError(DefaultCrossOverResolution);
    return std::isfinite(resolution) && resolution > 0 &&
           StepChanceError(resolution) <= defaultError;
}

float SmallestAcceptedResolution() {
    // With one generator value the chance is coarsest; the drawn chance 1/32768 is then near
    // enough only close below the largest resolution that still has that one value.
    static const float smallest =
        FirstWhere(Tiniest, LargestWithThreshold(1), CrossOverResolutionAccepted);
    return smallest;
}

AcceptedNeighbours NearestAcceptedResolutions(float resolution) {
    AcceptedNeighbours nearest;
    if (!std::isfinite(resolution))
        return nearest;
    if (resolution < SmallestAcceptedResolution()) {
        nearest.above = SmallestAcceptedResolution();
        return nearest;
    }
    // Among the resolutions whose step succeeds for the same number of generator values, the
    // drawn chance is the same, so the accepted ones are those whose nominal chance lies close
    // enough to it: one unbroken run, which runs to the top of the group except in the last
    // group, where the chance is certain.
    const int values = ChanceThreshold(resolution);
    if (values < GeneratorValues) {
        const float top = LargestWithThreshold(values);
        if (resolution < top)
            nearest.above = FirstWhere(resolution, top, CrossOverResolutionAccepted);
        if (values > 1)
            nearest.below = LargestWithThreshold(values - 1);
    } else {
        nearest.below =
            Previous(FirstWhere(LargestWithThreshold(values - 1), resolution,
                                [](float r) { return !CrossOverResolutionAccepted(r); }));
    }
    return nearest;
}

double ReadableAcceptedResolution(float bound, bool roundUp) {
    // Rounded towards the accepted side at five significant digits, or more where the accepted
    // run is narrower than that.
    const int exponent = static_cast<int>(std::floor(std::log10(bound)));
    for (int digits = 5; digits < 10; ++digits) {
        const double scale = std::pow(10.0, digits - 1 - exponent);
        const double scaled = static_cast<double>(bound) * scale;
        const double value = (roundUp ? std::ceil(scaled) : std::floor(scaled)) / scale;
        if (CrossOverResolutionAccepted(static_cast<float>(value)))
            return value;
    }
    return bound;
}

bool CrossOverMinDistanceAccepted(float minDistance) {
    return std::isfinite(minDistance) && minDistance >= 0;
}
