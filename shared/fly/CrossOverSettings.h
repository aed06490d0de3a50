#pragma once

// Which crossing-over settings the laboratory takes. The walk decides each step with
// Chance(resolution), which succeeds for a whole number of the generator's 32768 values, so
// the chance a step really has is the nominal `resolution` percent rounded to 32768ths. Where
// that rounding is coarse the walk no longer gives the map's recombination (at 0.001 b and vg,
// 18.5 map units apart, would recombine in 38 % of eggs). A resolution is therefore taken only
// when its drawn chance lies no further, relatively, from its nominal chance than the default
// resolution's does. The settings dialog and the settings file reader both ask here, so they
// never disagree.

#include <optional>

inline constexpr float DefaultCrossOverResolution = 0.04f;
inline constexpr float DefaultCrossOverMinDistance = 10.0f;

// The chance per step that the walk draws at this resolution: the share of the generator's
// values for which Chance(resolution) succeeds.
double DrawnStepChance(float resolution);

// Whether the settings take this resolution: finite, greater than 0, and drawn at least as
// exactly as the default resolution.
bool CrossOverResolutionAccepted(float resolution);

// The smallest resolution the settings take. Not every larger one is taken: just above each
// value where the chance gains one more generator value, the rounding is coarse again.
float SmallestAcceptedResolution();

// The resolutions the settings take that lie nearest to a refused one, below and above it;
// either is missing where there is none: below the smallest, and above the largest (about 107,
// where the nominal chance lies as far above certainty as the default's lies from its own).
struct AcceptedNeighbours {
    std::optional<float> below;
    std::optional<float> above;
};
AcceptedNeighbours NearestAcceptedResolutions(float resolution);

// An accepted value close to `bound` (itself accepted), written with as few significant digits
// as possible but at least five, on the side of `bound` away from the refused values: at or
// above it when `roundUp`, otherwise at or below it. For messages that name a value to type.
double ReadableAcceptedResolution(float bound, bool roundUp);

// Whether the settings take this minimum distance: finite and not negative (a negative one
// makes the walk skip crossing-over altogether).
bool CrossOverMinDistanceAccepted(float minDistance);
