#include "genetics/Genetic.h"

#include "fly/Error.h"
#include "genetics/Random.h"

#include <algorithm>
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
    if (locus < 0 || locus >= homologs_[0].count())
        throw CGeneralError(
            "Invalid operation in function CChromosomePair::GetAllelePair(). Memory out of reach.");
    const std::string& a0 = homologs_[0].alleles[locus];
    const std::string& a1 = homologs_[1].alleles[locus];
    return IsWildType(a0) ? a0 + "/" + a1 : a1 + "/" + a0;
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

} // namespace

void WalkCrossOvers(const float* positions, int loci, float resolution, float minDistance,
                    const std::function<void(float)>& onCrossover) {
    if (!(resolution > 0) || !(minDistance >= 0))
        return;
    float last = 0.0f;
    for (int slot = 0; slot < loci && positions[slot] >= 0; ++slot)
        last = positions[slot];

    // A step crosses over exactly when the drawn value is below this threshold (Chance).
    const int threshold = CrossOverThreshold(resolution);
    float pos = positions[0];
    while (pos < last) {
        // Each step draws once; a run of plain steps draws until its first crossover.
        bool crossover;
        double increment = 0;
        if (const std::int64_t run = PlainSteps(pos, last, resolution, increment); run > 0) {
            const std::int64_t quiet = RandomFirstBelow(threshold, run);
            pos = static_cast<float>(pos + static_cast<double>(quiet) * increment);
            if (quiet == run)
                continue;
            crossover = true;
        } else {
            crossover = RandomNext() < threshold;
        }
        const float step = pos;
        if (crossover) {
            onCrossover(pos);
            pos += minDistance;
        }
        pos += resolution;
        if (pos == step)
            return; // a 32-bit position this large swallows the step: the walk would stall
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

std::unique_ptr<CGamete> TOrganism::MakeGamete() const {
    auto gamete = std::make_unique<CGamete>(count(), loci_);
    for (int i = 0; i < count(); ++i)
        gamete->GetChr(i)->Assign(*pairs_[i].GetChr(RandomInt(0, 1)));
    return gamete;
}

void TOrganism::Fertilize(const TOrganism& mother, const TOrganism& father) {
    const std::unique_ptr<CGamete> egg = mother.MakeGamete();
    const std::unique_ptr<CGamete> sperm = father.MakeGamete();
    // The gametes end here, so their chromosomes are moved rather than copied.
    for (int i = 0; i < count(); ++i) {
        *pairs_[i].GetChr(0) = std::move(*egg->GetChr(i));
        *pairs_[i].GetChr(1) = std::move(*sperm->GetChr(i));
    }
}
