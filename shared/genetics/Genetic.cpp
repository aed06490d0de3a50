#include "genetics/Genetic.h"

#include "fly/Error.h"
#include "genetics/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

void SwapAlleles(std::string& a, std::string& b) {
    std::swap(a, b);
}

CChromosome::CChromosome(int count, std::uint8_t type) : alleles(count, "-"), type(type) {}

void CChromosome::Assign(const CChromosome& source) {
    alleles = source.alleles;
    type = source.type;
}

CChromosomePair::CChromosomePair(int loci)
    : homologs_{CChromosome(loci, Autosome), CChromosome(loci, Autosome)}, loci_(loci) {}

CChromosome* CChromosomePair::GetChr(int i) {
    return const_cast<CChromosome*>(std::as_const(*this).GetChr(i));
}

const CChromosome* CChromosomePair::GetChr(int i) const {
    if (i != 0 && i != 1)
        throw CGeneralError(
            "Invalid operation in function CChromosomePair::GetChr(). Memory out of reach.");
    return &homologs_[i];
}

std::string CChromosomePair::GetAllelePair(int locus) const {
    const auto [first, second] = GetOrderedAlleles(locus);
    return first + "/" + second;
}

std::pair<const std::string&, const std::string&>
CChromosomePair::GetOrderedAlleles(int locus) const {
    if (locus < 0 || locus >= homologs_[0].count())
        throw CGeneralError(
            "Invalid operation in function CChromosomePair::GetAllelePair(). Memory out of reach.");
    const std::string& a0 = homologs_[0].alleles[locus];
    const std::string& a1 = homologs_[1].alleles[locus];
    if (IsWildType(a0))
        return {a0, a1};
    return {a1, a0};
}

namespace {

// The threshold of the last resolution used: every gamete walks with the same one.
int CrossOverThreshold(float resolution) {
    static float cachedResolution = 0.0f;
    static int cachedThreshold = 0;
    if (resolution != cachedResolution) {
        cachedThreshold = ChanceThreshold(resolution);
        cachedResolution = resolution;
    }
    return cachedThreshold;
}

// 2^exponent as a double, for exponents of 32-bit floats.
double PowerOfTwo(int exponent) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// Steps of the walk from `pos` whose positions are known without adding one by one: between two
// powers of two 32-bit floats are evenly spaced, so there every addition of `resolution` adds the
// same multiple of the spacing, unless the step lies exactly halfway between two multiples (then
// rounding to even alternates). Returns how many steps from `pos` on are such plain steps below
// `last`, and sets `increment` to what each adds; 0 where steps must be added one by one (at
// zero, across a power of two, at such a tie, or where a step does not move the position).
// Every value is exact in double precision: the spacing is a power of two and the steps span
// fewer than 53 bits.
std::int64_t PlainSteps(float pos, float last, float resolution, double& increment) {
    if (!(pos >= std::numeric_limits<float>::min()))
        return 0;
    // pos lies in [2^(e-1), 2^e), where floats are 2^(e-24) apart.
    const int e = static_cast<int>(std::bit_cast<std::uint32_t>(pos) >> 23) - 126;
    const double top = PowerOfTwo(e);
    const double spacing = PowerOfTwo(e - std::numeric_limits<float>::digits);
    if (resolution >= top)
        return 0;
    const double units = resolution / spacing; // below 2^24
    const double whole = static_cast<double>(static_cast<std::int64_t>(units));
    if (units - whole == 0.5)
        return 0;
    increment = (units - whole < 0.5 ? whole : whole + 1) * spacing;
    if (increment == 0)
        return 0;
    // A step at x is plain while x + resolution < top; the walk draws while x < last.
    const double limit = std::min<double>(last, top - resolution);
    if (!(pos < limit))
        return 0;
    auto count = static_cast<std::int64_t>((limit - pos) / increment);
    while (count > 0 && pos + static_cast<double>(count - 1) * increment >= limit)
        --count;
    while (pos + static_cast<double>(count) * increment < limit)
        ++count;
    return count;
}

// A stretch of the walk without crossover: `steps` steps, the k-th at pos + k * increment
// (exact in double precision, then rounded to float). A single step has increment 0.
struct Stretch {
    float pos;
    std::int64_t steps;
    double increment;
};

// The walk from a position on as long as no step crosses over: its stretches in order, the
// steps they hold together, and where the walk goes on when planning stopped before its end.
struct QuietWalk {
    std::vector<Stretch> stretches;
    std::int64_t steps = 0;
    bool complete = true;
    float next = 0.0f;
};

// A longer walk (only a step between two float spacings makes one) is planned piece by piece.
constexpr std::size_t MaxStretches = 1024;

// Plans the walk from `pos` exactly as it steps when every draw fails: plain runs where
// PlainSteps finds them, single float additions elsewhere.
void PlanQuietWalk(float pos, float last, float resolution, QuietWalk& walk) {
    walk.stretches.clear();
    walk.steps = 0;
    walk.complete = true;
    while (pos < last) {
        if (walk.stretches.size() == MaxStretches) {
            walk.complete = false;
            walk.next = pos;
            return;
        }
        double increment = 0;
        if (const std::int64_t run = PlainSteps(pos, last, resolution, increment); run > 0) {
            walk.stretches.push_back({pos, run, increment});
            walk.steps += run;
            pos = static_cast<float>(pos + static_cast<double>(run) * increment);
            continue;
        }
        walk.stretches.push_back({pos, 1, 0.0});
        ++walk.steps;
        const float step = pos;
        pos += resolution;
        if (pos == step)
            return; // the walk stalls here
    }
}

// The quiet walk from the first locus is the same for every gamete of a chromosome, so the
// plans of the last few maps and resolutions are kept. Not thread-safe, like the generator.
const QuietWalk& QuietWalkFromFirstLocus(float first, float last, float resolution) {
    struct Plan {
        std::uint32_t first, last, resolution; // bit patterns: -0.0 and 0.0 walk apart
        QuietWalk walk;
    };
    static std::array<Plan, 8> plans;
    static std::size_t planned = 0;
    const std::uint32_t key[3] = {std::bit_cast<std::uint32_t>(first),
                                  std::bit_cast<std::uint32_t>(last),
                                  std::bit_cast<std::uint32_t>(resolution)};
    const std::size_t used = std::min(planned, plans.size());
    for (std::size_t i = 0; i < used; ++i)
        if (plans[i].first == key[0] && plans[i].last == key[1] && plans[i].resolution == key[2])
            return plans[i].walk;
    Plan& plan = plans[planned++ % plans.size()];
    plan.first = key[0];
    plan.last = key[1];
    plan.resolution = key[2];
    PlanQuietWalk(first, last, resolution, plan.walk);
    return plan.walk;
}

} // namespace

void WalkCrossOvers(const float* positions, int loci, float resolution, float minDistance,
                    const std::function<void(float)>& onCrossover) {
    if (!(resolution > 0) || !(minDistance >= 0))
        return;
    float last = 0.0f;
    for (int slot = 0; slot < loci && positions[slot] >= 0; ++slot)
        last = positions[slot];

    // A step crosses over exactly when the drawn value is below this threshold (Chance). Every
    // step draws once, so the steps up to the next crossover draw consecutive values: one
    // search over all of them finds it.
    const int threshold = CrossOverThreshold(resolution);
    const QuietWalk* walk = &QuietWalkFromFirstLocus(positions[0], last, resolution);
    QuietWalk rest;
    for (;;) {
        std::int64_t quiet = RandomFirstBelow(threshold, walk->steps);
        float pos;
        if (quiet == walk->steps) {
            if (walk->complete)
                return;
            pos = walk->next;
        } else {
            const Stretch* stretch = walk->stretches.data();
            for (; quiet >= stretch->steps; ++stretch)
                quiet -= stretch->steps;
            const float step =
                static_cast<float>(stretch->pos + static_cast<double>(quiet) * stretch->increment);
            onCrossover(step);
            pos = step;
            pos += minDistance;
            pos += resolution;
            if (pos == step)
                return; // a 32-bit position this large swallows the step: the walk would stall
        }
        PlanQuietWalk(pos, last, resolution, rest);
        walk = &rest;
    }
}

void CChromosomePair::CrossOver(const float* positions, float resolution, float minDistance) {
    WalkCrossOvers(positions, loci_, resolution, minDistance, [&](float pos) {
        for (int slot = 0; slot < loci_; ++slot)
            if (positions[slot] >= pos)
                SwapAlleles(homologs_[0].alleles[slot], homologs_[1].alleles[slot]);
    });
}

// Built in place rather than copied from one blank chromosome: breeding makes two per child.
CGamete::CGamete(int count, int loci) {
    chromosomes_.reserve(count);
    for (int i = 0; i < count; ++i)
        chromosomes_.emplace_back(loci, Autosome);
}

CChromosome* CGamete::GetChr(int i) {
    if (i < 0 || i >= count())
        throw CGeneralError(
            "Invalid operation in function CGamete::GetChr(). Memory out of reach.");
    return &chromosomes_[i];
}

TOrganism::TOrganism(int count, int loci) : loci_(loci) {
    pairs_.reserve(count);
    for (int i = 0; i < count; ++i)
        pairs_.emplace_back(loci);
}

CChromosomePair* TOrganism::GetPair(int i) {
    return const_cast<CChromosomePair*>(std::as_const(*this).GetPair(i));
}

const CChromosomePair* TOrganism::GetPair(int i) const {
    if (i < 0 || i >= count())
        throw CGeneralError(
            "Invalid operation in function TOrganism::GetPair(). Memory out of reach.");
    return &pairs_[i];
}

namespace {

// Makes `target` the chromosome a gamete takes from `pair` by `origin`.
void Inherit(CChromosome& target, const CChromosomePair& pair, const GameteOrigin& origin) {
    const CChromosome& base = *pair.GetChr(origin.homolog);
    target.Assign(base);
    if (origin.exchanged == 0)
        return;
    const CChromosome& other = *pair.GetChr(1 - origin.homolog);
    const int slots = std::min({base.count(), other.count(), 64});
    for (int slot = 0; slot < slots; ++slot)
        if ((origin.exchanged >> slot) & 1)
            target.alleles[slot] = other.alleles[slot];
}

// Room for the origins of both gametes of small organisms without allocating.
class GameteOrigins {
public:
    GameteOrigins(int mother, int father) {
        const auto total = static_cast<std::size_t>(mother + father);
        std::span<GameteOrigin> all(local_);
        if (total > local_.size()) {
            heap_.resize(total);
            all = heap_;
        }
        egg = all.first(static_cast<std::size_t>(mother));
        sperm = all.subspan(static_cast<std::size_t>(mother), static_cast<std::size_t>(father));
    }

    std::span<GameteOrigin> egg;
    std::span<GameteOrigin> sperm;

private:
    std::array<GameteOrigin, 16> local_;
    std::vector<GameteOrigin> heap_;
};

} // namespace

std::unique_ptr<CGamete> TOrganism::MakeGamete() const {
    GameteOrigins origins(count(), 0);
    DrawGamete(origins.egg);
    auto gamete = std::make_unique<CGamete>(count(), loci_);
    for (int i = 0; i < count(); ++i)
        Inherit(*gamete->GetChr(i), pairs_[i], origins.egg[i]);
    return gamete;
}

void TOrganism::DrawGamete(std::span<GameteOrigin> origins) const {
    for (int i = 0; i < count(); ++i)
        origins[i] = {RandomInt(0, 1), 0};
}

void TOrganism::Fertilize(const TOrganism& mother, const TOrganism& father) {
    GameteOrigins origins(mother.count(), father.count());
    mother.DrawGamete(origins.egg);
    father.DrawGamete(origins.sperm);
    if (mother.count() < count() || father.count() < count())
        throw CGeneralError(
            "Invalid operation in function CGamete::GetChr(). Memory out of reach.");
    // A parent that is this organism itself is read from a copy taken before any pair changes.
    std::unique_ptr<const TOrganism> before;
    if (&mother == this || &father == this)
        before = std::make_unique<const TOrganism>(*this);
    const TOrganism& egg = &mother == this ? *before : mother;
    const TOrganism& sperm = &father == this ? *before : father;
    for (int i = 0; i < count(); ++i) {
        Inherit(*pairs_[i].GetChr(0), egg.pairs_[i], origins.egg[i]);
        Inherit(*pairs_[i].GetChr(1), sperm.pairs_[i], origins.sperm[i]);
    }
}

void CZygotePair::ThrowOutOfReach() {
    throw CGeneralError(
        "Invalid operation in function CChromosomePair::GetAllelePair(). Memory out of reach.");
}

CZygotePair CZygote::GetPair(int i) const {
    CZygotePair pair;
    for (int homolog = 0; homolog < 2; ++homolog) {
        const CChromosomePair& parentPair = *parents_[homolog]->GetPair(i);
        const GameteOrigin& origin = origins_[homolog][static_cast<std::size_t>(i)];
        pair.sources_[homolog][0] = parentPair.GetChr(origin.homolog);
        pair.sources_[homolog][1] = parentPair.GetChr(1 - origin.homolog);
        pair.exchanged_[homolog] = origin.exchanged;
    }
    return pair;
}
