/*
 * Builds the fruit fly on the generic genetics model. It draws gametes, with crossing-over in
 * females only, and tells the sex from the types of the X pair. It makes wild-type flies and reads
 * and writes the fly text format. DrawGamete turns each crossover position reported by
 * WalkCrossOvers into a mask of exchanged slots. LoadFromFile opens the file and hands the stream
 * to ReadFly, which pulls tokens through ReadToken. SaveToFile checks the sex before WriteFly
 * emits the same token order ReadFly expects.
 */
#include "fly/Drosophila.h"

#include "fly/CrossOverSettings.h"
#include "fly/Error.h"
#include "genetics/Random.h"

#include <cctype>
#include <filesystem>
#include <fstream>

// Process-wide values, read afresh by every female DrawGamete, so changing them affects all later
// meioses.
float CrossOverResolution = DefaultCrossOverResolution;
float CrossOverMinDistance = DefaultCrossOverMinDistance;

CDrosophila::CDrosophila() : TOrganism(PairCount, LociPerChromosome) {}

void CDrosophila::DrawGamete(std::span<GameteOrigin> origins) const {
    // Keeps every slot's bit inside the 64-bit exchanged mask.
    static_assert(LociPerChromosome <= 32);
    const bool female = IsFemale(*this);
    for (int i = 0; i < PairCount; ++i) {
        // The crossing-over of a copy of the pair, recorded as the slots it exchanged: the
        // gamete then takes each slot straight from the homolog the copy would hold there.
        const float* positions = MapPositions[i];
        // Each crossover toggles every slot at or beyond it, so a bit ends set after an odd count.
        // For example, crossovers at 10.0 and 50.0 on X set 13.7 and 27.5 but clear 56.7, toggled
        // twice; -1 slots never toggle.
        std::uint64_t exchanged = 0;
        // A male makes no crossover draws and keeps an empty mask; only the homolog is drawn.
        if (female)
            WalkCrossOvers(positions, LociPerChromosome, CrossOverResolution, CrossOverMinDistance,
                           [&](float pos) {
                               for (int slot = 0; slot < LociPerChromosome; ++slot)
                                   if (positions[slot] >= pos)
                                       exchanged ^= std::uint64_t{1} << slot;
                           });
        // The homolog draw follows the walk's draws, so reordering them changes which gamete a
        // given sequence of draws yields.
        origins[i] = {RandomInt(0, 1), exchanged};
    }
}

namespace {

// The sex carried by the types of the X pair's homologs.
bool IsFemale(std::uint8_t a, std::uint8_t b) {
    // Type 0 on either homolog means the sex was never set; any two differing set types count as
    // male.
    if (a == 0 || b == 0)
        throw CGeneralError("Fatal error. Fruit fly is neither male nor female!");
    return a == b;
}

} // namespace

bool IsFemale(const TOrganism& fly) {
    const CChromosomePair& sexPair = *fly.GetPair(ChrX);
    return IsFemale(sexPair.GetChr(0)->type, sexPair.GetChr(1)->type);
}

// Reads the types straight from the parents' chromosomes that the zygote points at, copying
// nothing.
bool IsFemale(const CZygote& fly) {
    const CZygotePair sexPair = fly.GetPair(ChrX);
    return IsFemale(sexPair.GetType(0), sexPair.GetType(1));
}

void SetWildType(CDrosophila& fly, std::uint8_t sex) {
    if (sex != 0 && sex != 1)
        throw CGeneralError("Fatal error! Fruit fly is neither male nor female!");
    const bool female = sex == 1;
    for (int pair = 0; pair < PairCount; ++pair) {
        CChromosomePair& chromosomes = *fly.GetPair(pair);
        for (int homolog = 0; homolog < 2; ++homolog) {
            CChromosome& chromosome = *chromosomes.GetChr(homolog);
            if (pair == ChrX)
                chromosome.type = homolog == 0 || female ? XChromosome : YChromosome;
            if (pair == ChrX && homolog == 1 && !female)
                continue; // the Y carries no loci
            // Slots with map position -1 hold no locus and keep whatever text they had.
            for (int slot = 0; slot < LociPerChromosome; ++slot)
                if (MapPositions[pair][slot] >= 0)
                    chromosome.alleles[slot] = std::string(LocusSymbols[pair][slot]) + "+";
        }
    }
}

float GetMapPosition(int pair, int slot) {
    return MapPositions[pair][slot];
}

namespace {

// No allele comes close; a longer token means the file is not a fly file.
constexpr std::size_t MaxTokenLength = 255;

[[noreturn]] void ThrowCorrupt() {
    throw CGeneralError("Corrupt file.");
}

// The next white-space separated token. A file that ends before it is corrupt.
std::string ReadToken(std::istream& in) {
    std::string token;
    int c = in.get();
    while (c != EOF && std::isspace(c))
        c = in.get();
    while (c != EOF && !std::isspace(c)) {
        // Stops any token longer than 255 characters before it can grow further.
        if (token.size() == MaxTokenLength)
            ThrowCorrupt();
        token.push_back(static_cast<char>(c));
        c = in.get();
    }
    // Empty only when the stream ended before any non-space character.
    if (token.empty())
        ThrowCorrupt();
    return token;
}

} // namespace

void ReadFly(std::istream& in, CDrosophila& fly) {
    const std::string sex = ReadToken(in);
    CChromosomePair& sexPair = *fly.GetPair(ChrX);
    // Any other sex token leaves homolog 1's type as it was; homolog 0 is set to X regardless.
    if (sex == "[M]")
        sexPair.GetChr(1)->type = YChromosome;
    else if (sex == "[F]")
        sexPair.GetChr(1)->type = XChromosome;
    sexPair.GetChr(0)->type = XChromosome;

    for (int pair = 0; pair < PairCount; ++pair) {
        CChromosomePair& chromosomes = *fly.GetPair(pair);
        // Tokens run slot by slot, both homologs of a slot together, matching WriteFly.
        for (int slot = 0; slot < LociPerChromosome; ++slot) {
            for (int homolog = 0; homolog < 2; ++homolog) {
                std::string token = ReadToken(in);
                std::string& place = chromosomes.GetChr(homolog)->alleles[slot];
                // For example, a place holding "w+" accepts "w" but rejects "rb"; earlier slots
                // stay written when this throws.
                if (token != "-" && place != "-" && token[0] != place[0])
                    ThrowCorrupt();
                place = std::move(token);
            }
        }
    }
}

bool LoadFromFile(CDrosophila& fly, const std::string& path, OpenFailure onOpenFailure) {
    std::error_code error;
    std::ifstream in;
    // The error_code overload keeps is_directory from throwing, so a directory or unreadable path
    // falls through as an open failure.
    if (!std::filesystem::is_directory(path, error))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        if (onOpenFailure == OpenFailure::ReturnFalse)
            return false;
        throw CGeneralError("Could not open file: " + path);
    }
    ReadFly(in, fly);
    return true;
}

void WriteFly(std::ostream& out, const CDrosophila& fly, char separator) {
    out << (IsFemale(fly) ? "[F]" : "[M]") << separator;
    for (int pair = 0; pair < fly.count(); ++pair) {
        const CChromosomePair& chromosomes = *fly.GetPair(pair);
        for (int slot = 0; slot < fly.loci(); ++slot) {
            // With a separator other than '\n', nothing follows the last slot.
            const bool last = pair == fly.count() - 1 && slot == fly.loci() - 1;
            out << chromosomes.GetChr(0)->alleles[slot] << ' '
                << chromosomes.GetChr(1)->alleles[slot];
            if (separator == '\n' || !last)
                out << separator;
        }
    }
}

void SaveToFile(const CDrosophila& fly, const std::string& path) {
    (void)IsFemale(fly); // an undefined sex raises before the file is touched
    std::ofstream out(path, std::ios::trunc);
    if (!out.is_open())
        throw CGeneralError("Could not write to file.");
    WriteFly(out, fly, '\n');
    // Closing flushes, so the fail check also catches errors during the final write.
    out.close();
    if (out.fail())
        throw CGeneralError("Could not write to file.");
}
