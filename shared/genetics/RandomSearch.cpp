// RandomFirstBelow: the search for the generator's next value below a threshold. The value at
// each index is a pure function of the state and the index, so consecutive indexes are computed
// side by side in vector lanes and a mask comparison finds the first hit. Highway compiles the
// search once per instruction set (this file includes itself through foreach_target.h); the
// fastest set the processor runs is chosen at the first search, unless a test picks another.

#include <hwy/detect_compiler_arch.h>

#if !HWY_ARCH_X86_64
// Only x86-64 has the vector searches; other processors draw one value at a time.
#define HWY_COMPILE_ONLY_SCALAR
#endif
#ifndef HWY_COMPILE_ALL_ATTAINABLE
// Also the plain loop when the compiler's default target has vectors, so it can be chosen.
#define HWY_COMPILE_ALL_ATTAINABLE
#endif
#ifndef HWY_DISABLED_TARGETS
// 128-bit SSE lacks a 64-bit multiply; emulated it gains nothing over the plain loop.
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "genetics/RandomSearch.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include "genetics/Random.h"

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace random_detail {
namespace HWY_NAMESPACE {

// The index k (0 <= k < count) of the first state + (k + 1) * Weyl whose Mixed bits lie below
// `limit`, or `count` when there is none.
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
std::int64_t FirstBelow(std::uint64_t state, std::uint64_t limit, std::int64_t count) {
    std::int64_t i = 0;
    for (; i < count; ++i) {
        state += Weyl;
        if (Mixed(state) < limit)
            break;
    }
    return i;
}
#else
namespace hn = hwy::HWY_NAMESPACE;
using Tag = hn::ScalableTag<std::uint64_t>;
using Vector = hn::Vec<Tag>;

// The low 64 bits of a * b in every lane.
HWY_INLINE Vector MultiplyLow(Vector a, Vector b) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    return a * b;
#else
    // From 32-bit halves: low*low + ((high*low + low*high) << 32); high*high lies beyond 64 bits.
    const hn::Repartition<std::uint32_t, Tag> halves;
    const Vector low = hn::MulEven(hn::BitCast(halves, a), hn::BitCast(halves, b));
    const Vector cross =
        hn::Add(hn::MulEven(hn::BitCast(halves, hn::ShiftRight<32>(a)), hn::BitCast(halves, b)),
                hn::MulEven(hn::BitCast(halves, a), hn::BitCast(halves, hn::ShiftRight<32>(b))));
    return hn::Add(low, hn::ShiftLeft<32>(cross));
#endif
}

std::int64_t FirstBelow(std::uint64_t state, std::uint64_t limit, std::int64_t count) {
    const Tag tag;
    const auto lanes = static_cast<std::int64_t>(hn::Lanes(tag));
    const Vector firstMultiplier = hn::Set(tag, 0xbf58476d1ce4e5b9ULL);
    const Vector secondMultiplier = hn::Set(tag, 0x94d049bb133111ebULL);
    const Vector limits = hn::Set(tag, limit);
    const Vector step = hn::Set(tag, static_cast<std::uint64_t>(lanes) * Weyl);
    // Mixed(state) in every lane; a lane's value is below the threshold when this is below limit.
    const auto mixed = [&](Vector states) {
        Vector z = hn::Xor(states, hn::ShiftRight<30>(states));
        z = MultiplyLow(z, firstMultiplier);
        z = hn::Xor(z, hn::ShiftRight<27>(z));
        return MultiplyLow(z, secondMultiplier);
    };

    HWY_ALIGN std::uint64_t firstStates[HWY_MAX_BYTES / sizeof(std::uint64_t)];
    for (std::int64_t lane = 0; lane < lanes; ++lane)
        firstStates[lane] = state + static_cast<std::uint64_t>(lane + 1) * Weyl;
    Vector states = hn::Load(tag, firstStates);

    // Four vectors per round keep the multipliers busy while one result is awaited; hits are
    // rare, so the round is tested as a whole first.
    std::int64_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        const Vector states1 = hn::Add(states, step);
        const Vector states2 = hn::Add(states1, step);
        const Vector states3 = hn::Add(states2, step);
        const Vector round[4] = {mixed(states), mixed(states1), mixed(states2), mixed(states3)};
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
        // The minimum costs less than joining four masks, which would wait on the one port
        // the multiplies need.
        const auto anyHit = hn::Lt(
            hn::Min(hn::Min(round[0], round[1]), hn::Min(round[2], round[3])), limits);
#else
        // Here a 64-bit minimum is emulated; joining the masks is cheaper.
        const auto anyHit = hn::Or(hn::Or(hn::Lt(round[0], limits), hn::Lt(round[1], limits)),
                                   hn::Or(hn::Lt(round[2], limits), hn::Lt(round[3], limits)));
#endif
        if (!hn::AllFalse(tag, anyHit)) {
            for (const Vector& values : round) {
                const auto hits = hn::Lt(values, limits);
                if (!hn::AllFalse(tag, hits))
                    return i + hn::FindFirstTrue(tag, hits);
                i += lanes;
            }
        }
        states = hn::Add(states3, step);
    }
    for (; i < count; i += lanes) {
        const auto hits = hn::And(hn::Lt(mixed(states), limits),
                                  hn::FirstN(tag, static_cast<std::size_t>(count - i)));
        if (!hn::AllFalse(tag, hits))
            return i + hn::FindFirstTrue(tag, hits);
        states = hn::Add(states, step);
    }
    return count;
}
#endif

} // namespace HWY_NAMESPACE
} // namespace random_detail
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <algorithm>

namespace random_detail {
namespace {

using Search = std::int64_t (*)(std::uint64_t state, std::uint64_t limit, std::int64_t count);

struct SearchPath {
    const char* name;
    std::int64_t target; // the Highway target the processor must support
    Search search;
};

// Every path this build holds, fastest first.
constexpr SearchPath BuiltPaths[] = {
#if HWY_TARGETS & HWY_AVX3
    {"avx512", HWY_AVX3, &N_AVX3::FirstBelow},
#endif
#if HWY_TARGETS & HWY_AVX2
    {"avx2", HWY_AVX2, &N_AVX2::FirstBelow},
#endif
#if HWY_TARGETS & HWY_EMU128
    {"plain", HWY_EMU128, &N_EMU128::FirstBelow},
#elif HWY_TARGETS & HWY_SCALAR
    {"plain", HWY_SCALAR, &N_SCALAR::FirstBelow},
#endif
};

bool Runs(const SearchPath& path) {
    return (hwy::SupportedTargets() & path.target) != 0;
}

std::int64_t ChooseAndSearch(std::uint64_t state, std::uint64_t limit, std::int64_t count);

// The search in use; the first search chooses the fastest path the processor runs.
constinit Search search = &ChooseAndSearch;

const SearchPath& ActivePath() {
    if (search == &ChooseAndSearch)
        search = std::find_if(std::begin(BuiltPaths), std::end(BuiltPaths), Runs)->search;
    return *std::find_if(std::begin(BuiltPaths), std::end(BuiltPaths),
                         [](const SearchPath& path) { return path.search == search; });
}

std::int64_t ChooseAndSearch(std::uint64_t state, std::uint64_t limit, std::int64_t count) {
    return ActivePath().search(state, limit, count);
}

} // namespace
} // namespace random_detail

std::int64_t RandomFirstBelow(int threshold, std::int64_t count) {
    random_detail::Generator& g = random_detail::generator;
    std::int64_t i = 0;
    for (; i < count && g.script != g.scriptEnd; ++i)
        if (RandomNext() < threshold)
            return i;
    const std::int64_t left = count - i;
    if (left <= 0)
        return i;
    // A value is below 1..32767 exactly when its Mixed bits are below the threshold shifted to
    // the top 15 bits; none is below 0 and every one below 32768.
    std::int64_t found;
    if (threshold <= 0)
        found = left;
    else if (threshold > RandomMax)
        found = 0;
    else
        found = random_detail::search(g.state, static_cast<std::uint64_t>(threshold) << 49, left);
    const auto drawn = static_cast<std::uint64_t>(found < left ? found + 1 : left);
    g.state += drawn * random_detail::Weyl;
    g.draws += drawn;
    return i + found;
}

std::vector<std::string> RandomSearchPaths() {
    std::vector<std::string> names;
    for (const random_detail::SearchPath& path : random_detail::BuiltPaths)
        if (random_detail::Runs(path))
            names.emplace_back(path.name);
    return names;
}

std::string RandomSearchPath() {
    return random_detail::ActivePath().name;
}

bool UseRandomSearchPath(const std::string& name) {
    for (const random_detail::SearchPath& path : random_detail::BuiltPaths) {
        if (path.name == name && random_detail::Runs(path)) {
            random_detail::search = path.search;
            return true;
        }
    }
    return false;
}
#endif // HWY_ONCE
