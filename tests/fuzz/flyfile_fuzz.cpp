// Feeds arbitrary bytes to the fly-file reader, into a blank fly and into a wild-type female.
// The reader may raise its own error and nothing else; every token it lets into a place starts
// with the character of the allele that was there, unless either is "-"; and whatever it
// accepts saves and loads again, into a blank fly, as the same fly.

#include "fly/Drosophila.h"
#include "fly/Error.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ScratchPath(const char* name) {
    static const std::string folder = [] {
        const auto path =
            std::filesystem::temp_directory_path() /
            ("genotrix-fuzz-" +
             std::to_string(std::hash<std::string>{}(std::filesystem::current_path().string())));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder + "/" + name;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

bool SameFly(const CDrosophila& a, const CDrosophila& b) {
    for (int pair = 0; pair < PairCount; ++pair)
        for (int homolog = 0; homolog < 2; ++homolog) {
            const CChromosome& x = *a.GetPair(pair)->GetChr(homolog);
            const CChromosome& y = *b.GetPair(pair)->GetChr(homolog);
            if (x.alleles != y.alleles || x.type != y.type)
                return false;
        }
    return true;
}

// Every place holds its old allele or a token that the first-character rule lets in.
void CheckFirstCharacters(const CDrosophila& before, const CDrosophila& after) {
    for (int pair = 0; pair < PairCount; ++pair)
        for (int homolog = 0; homolog < 2; ++homolog)
            for (int slot = 0; slot < LociPerChromosome; ++slot) {
                const std::string& old = before.GetPair(pair)->GetChr(homolog)->alleles[slot];
                const std::string& now = after.GetPair(pair)->GetChr(homolog)->alleles[slot];
                Check(!now.empty());
                Check(now == old || now == "-" || old == "-" || now[0] == old[0]);
            }
}

void LoadAndResave(const CDrosophila& start, const std::string& input) {
    CDrosophila fly = start;
    try {
        LoadFromFile(fly, input);
    } catch (const CGeneralError&) {
        CheckFirstCharacters(start, fly);
        return;
    }
    CheckFirstCharacters(start, fly);
    try {
        SaveToFile(fly, ScratchPath("resaved.fly"));
    } catch (const CGeneralError&) {
        return; // a fly of undefined sex is not written
    }
    CDrosophila again;
    LoadFromFile(again, ScratchPath("resaved.fly"));
    Check(SameFly(fly, again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = ScratchPath("input.fly");
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LoadAndResave(CDrosophila(), input);
    CDrosophila wild;
    SetWildType(wild, 1);
    LoadAndResave(wild, input);
    return 0;
}
