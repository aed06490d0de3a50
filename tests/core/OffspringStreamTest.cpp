// The offspring a fixed seed gives, pinned by a hash of every child's genotype and of the number
// of draws spent: any change to meiosis that alters a single outcome or draw shows here.

#include "FlyFixtures.h"
#include "genetics/Random.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// FNV-1a over bytes.
class Hash {
public:
    // Each byte is XORed into the value, which is then multiplied by the 64-bit FNV prime. Because
    // of this, the same bytes in another order give another hash.
    void Add(const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= static_cast<const unsigned char*>(data)[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    // Adds size()+1 bytes, so the terminating null goes in too. Each string's end is part of the
    // hash: "ab" then "c" hashes differently from "a" then "bc".
    void Add(const std::string& text) { Add(text.c_str(), text.size() + 1); }
    // Hashes the number's bytes as they sit in memory, so the pinned hashes depend on the
    // platform's byte order.
    void Add(std::uint64_t number) { Add(&number, sizeof number); }
    std::uint64_t value() const { return value_; }

private:
    // The FNV-1a 64-bit offset basis, the value a hash that has added nothing returns.
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// A female heterozygous at every locus, mutant alleles on homolog 0, so that every crossover
// between two loci shows in the children.
CDrosophila HeterozygousFemale() {
    // Only slots with a map position (GetMapPosition >= 0) get a mutant symbol. The other slots
    // keep the wild-type alleles on both homologs.
    CDrosophila fly = WildFemale();
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            if (GetMapPosition(pair, slot) >= 0)
                fly.GetPair(pair)->GetChr(0)->alleles[slot] = LocusSymbols[pair][slot];
    return fly;
}

// Sets both crossover globals, breeds `offspring` children from one seed, and hashes each child's
// type and alleles pair by pair, homolog 0 then 1. It then adds the number of draws spent and puts
// the globals back.
std::uint64_t OffspringHash(float resolution, float minDistance, std::uint64_t seed,
                            int offspring) {
    const float savedResolution = CrossOverResolution;
    const float savedMinDistance = CrossOverMinDistance;
    CrossOverResolution = resolution;
    CrossOverMinDistance = minDistance;
    const CDrosophila mother = HeterozygousFemale();
    CDrosophila father = WildMale();
    MakeMutant(father, {{Chr2, Locus_vg}, {Chr3, Locus_se}});
    // Seeded once the parents exist, so the stream starts at the first fertilization.
    RandomSeed(seed);
    // The draw count runs on across the whole process, so only the difference belongs to this run.
    const std::uint64_t drawsBefore = RandomDrawCount();
    Hash hash;
    for (int i = 0; i < offspring; ++i) {
        CDrosophila child;
        child.Fertilize(mother, father);
        for (int pair = 0; pair < PairCount; ++pair)
            for (int homolog = 0; homolog < 2; ++homolog) {
                const CChromosome& chromosome = *child.GetPair(pair)->GetChr(homolog);
                hash.Add(chromosome.type);
                for (const std::string& allele : chromosome.alleles)
                    hash.Add(allele);
            }
    }
    // Added last, so a change that spends a different number of draws changes the hash even when
    // every genotype stays the same.
    hash.Add(RandomDrawCount() - drawsBefore);
    CrossOverResolution = savedResolution;
    CrossOverMinDistance = savedMinDistance;
    return hash.value();
}

// Resolutions range from 150 down to ldexp(1, -19) = 2^-19, about 1.9e-6. The smallest ones breed
// only 3 children each.
TEST(OffspringStream, FixedSeedGivesTheSameOffspring) {
    const struct {
        float resolution, minDistance;
        std::uint64_t seed;
        int offspring;
        std::uint64_t hash;
    } cases[] = {
        {0.04f, 10.0f, 1, 4000, 3681231041390942602ULL},
        {0.04f, 0.0f, 2, 4000, 12404164525125024921ULL},
        {0.04f, 10.0f, 20261211, 4000, 13646223301465692517ULL},
        {0.1f, 2.5f, 3, 4000, 16534458298854232027ULL},
        {0.3f, 0.0f, 4, 4000, 7244296348603199007ULL},
        {1.7f, 0.25f, 5, 4000, 15642848666915697818ULL},
        {7.0f, 0.0f, 6, 4000, 7517517316033050204ULL},
        {150.0f, 0.0f, 7, 1000, 4272655959529721519ULL},
        {0.0005f, 10.0f, 8, 100, 14678542125397829852ULL},
        {0.0123f, 5.0f, 9, 500, 11637345749970709496ULL},
        {std::ldexp(1.0f, -18), 0.0f, 10, 3, 12097591758238930643ULL},
        {std::ldexp(1.0f, -19), 0.0f, 11, 3, 11607367640625394101ULL},
        {std::ldexp(3.0f, -19), 0.0f, 12, 3, 17240508386916970902ULL},
        {std::ldexp(1.0f, -18), 20.0f, 13, 3, 13517521980259049789ULL},
    };
    // EXPECT_EQ lets every case run after a mismatch, and each failure names its resolution and
    // minimum distance.
    for (const auto& c : cases)
        EXPECT_EQ(OffspringHash(c.resolution, c.minDistance, c.seed, c.offspring), c.hash)
            << "resolution " << c.resolution << ", minimum distance " << c.minDistance;
}

} // namespace
