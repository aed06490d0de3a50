#pragma once

// The genetics model: chromosomes of allele texts, homologous pairs, gametes and diploid
// organisms. Ownership is plain: an organism owns its pairs, a pair its two chromosomes, a
// chromosome its allele texts. Copies between chromosomes are deep and go through Assign.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Allele texts: "w+" is the wild type of locus w, "w" its mutant, "-" a slot without a locus.
// Any text holding a "+" counts as wild type.
inline bool IsWildType(const std::string& allele) {
    // A loop rather than find: allele texts are a few characters, and breeding asks this of
    // every locus of every child.
    for (char c : allele)
        if (c == '+')
            return true;
    return false;
}

void SwapAlleles(std::string& a, std::string& b);

enum ChromosomeType : std::uint8_t { Autosome = 0, XChromosome = 1, YChromosome = 2 };

class CChromosome {
public:
    CChromosome(int count, std::uint8_t type);

    // Makes this chromosome an exact copy of the source: slot count, texts and type.
    void Assign(const CChromosome& source);
    int count() const { return static_cast<int>(alleles.size()); }

    // Slots are not bounds-checked: callers loop over count() or the genome's fixed slot count.
    std::vector<std::string> alleles;
    std::uint8_t type;
};

class CChromosomePair {
public:
    explicit CChromosomePair(int loci);

    // Homolog 0 (from the mother) or 1 (from the father); the pair keeps ownership.
    CChromosome* GetChr(int i);
    const CChromosome* GetChr(int i) const;
    // The genotype at a slot, "a/b", with homolog 0's allele first when it is wild type and
    // homolog 1's otherwise, so a heterozygote always reads wild type first.
    std::string GetAllelePair(int locus) const;
    // The two alleles of GetAllelePair in its order, without joining them.
    std::pair<const std::string&, const std::string&> GetOrderedAlleles(int locus) const;

    // The crossing-over walk along the genetic map. positions holds one map position (cM) per
    // slot, ascending, -1 for an empty slot and every slot after it. Each step of `resolution`
    // map units crosses over with a chance of `resolution` percent and exchanges every slot at or
    // beyond the step; after a crossover `minDistance` map units are skipped. A resolution of 0
    // or less, or a negative minDistance, would never end: then nothing is exchanged. So would a
    // step too small to move the 32-bit position where it stands: the walk ends with that step
    // (its draw made, no crossover beyond it).
    void CrossOver(const float* positions, float resolution, float minDistance);

    int loci() const { return loci_; }

private:
    CChromosome homologs_[2];
    int loci_;
};

// The walk of CrossOver without the exchange: draws exactly as CrossOver does and calls
// onCrossover with the walk position of each crossover, in walk order. A slot has changed
// homolog after the walk when an odd number of these positions is at or below its own.
void WalkCrossOvers(const float* positions, int loci, float resolution, float minDistance,
                    const std::function<void(float)>& onCrossover);

// A haploid set: one chromosome per chromosome pair of the parent, in pair order.
class CGamete {
public:
    CGamete(int count, int loci);

    CChromosome* GetChr(int i);
    int count() const { return static_cast<int>(chromosomes_.size()); }

private:
    std::vector<CChromosome> chromosomes_;
};

// Where a gamete's chromosome comes from, in the parent's pair of the same index: the homolog
// it takes its type from and its alleles, except at the slots of `exchanged` (bit s for slot s,
// slots 0 to 63), whose alleles the crossing-over brought over from the other homolog.
struct GameteOrigin {
    int homolog = 0;
    std::uint64_t exchanged = 0;
};

// A diploid organism of `count` pairs of `loci` slots. In every pair homolog 0 came from the
// mother and homolog 1 from the father.
class TOrganism {
public:
    TOrganism(int count, int loci);
    virtual ~TOrganism() = default;

    CChromosomePair* GetPair(int i);
    const CChromosomePair* GetPair(int i) const;

    // Meiosis: one homolog of each pair, chosen at random; kinds of organism change it through
    // DrawGamete. Owned by the caller.
    std::unique_ptr<CGamete> MakeGamete() const;
    // Meiosis without building the gamete: makes exactly MakeGamete's draws and writes where
    // each of its chromosomes comes from, one origin per pair in pair order (count() of them).
    virtual void DrawGamete(std::span<GameteOrigin> origins) const;
    // Overwrites every pair with one gamete of each parent: the mother's chromosomes become
    // homolog 0, the father's homolog 1. Both gametes are drawn before anything is copied, and
    // the chromosomes are copied straight from the parents, so breeding makes no gamete objects.
    void Fertilize(const TOrganism& mother, const TOrganism& father);

    int count() const { return static_cast<int>(pairs_.size()); }
    int loci() const { return loci_; }

private:
    std::vector<CChromosomePair> pairs_;
    int loci_;
};

// One chromosome pair of a CZygote: for each homolog, the parent's chromosome it takes its type
// and its alleles from, and the one its exchanged slots take their alleles from.
class CZygotePair {
public:
    // The type of homolog 0 (from the mother) or 1 (from the father).
    std::uint8_t GetType(int homolog) const { return sources_[homolog][0]->type; }
    // GetOrderedAlleles of the child's pair, with the same bounds.
    std::pair<const std::string&, const std::string&> GetOrderedAlleles(int locus) const {
        if (locus < 0 || locus >= sources_[0][0]->count())
            ThrowOutOfReach();
        const std::string& a0 = Allele(0, locus);
        const std::string& a1 = Allele(1, locus);
        if (IsWildType(a0))
            return {a0, a1};
        return {a1, a0};
    }

private:
    friend class CZygote;
    CZygotePair() = default;
    const std::string& Allele(int homolog, int locus) const {
        const bool exchanged = locus < 64 && ((exchanged_[homolog] >> locus) & 1);
        return sources_[homolog][exchanged]->alleles[locus];
    }
    [[noreturn]] static void ThrowOutOfReach();

    const CChromosome* sources_[2][2];
    std::uint64_t exchanged_[2];
};

// A child as Fertilize would make it from the drawn origins of an egg and a sperm, read in place
// from its parents' chromosomes: breeding that only looks at a child and keeps none copies no
// alleles. The parents and the origins must outlive it, unchanged.
class CZygote {
public:
    CZygote(const TOrganism& mother, std::span<const GameteOrigin> egg, const TOrganism& father,
            std::span<const GameteOrigin> sperm)
        : parents_{&mother, &father}, origins_{egg, sperm} {}

    // Pair i of the child, bounds-checked like TOrganism::GetPair on the mother.
    CZygotePair GetPair(int i) const;

private:
    const TOrganism* parents_[2];
    std::span<const GameteOrigin> origins_[2];
};
