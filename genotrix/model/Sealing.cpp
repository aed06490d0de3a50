/*
 * Packs a fly's genotype into bytes and seals them with a libsodium secretbox, giving base64 text.
 * Reading it back reverses the steps, checking size, authenticity and every allele code. Also
 * derives a keyed tag for a check count and stores a key as text masked with a fixed hash. Every
 * entry point that uses libsodium calls InitSodium first, through Base64 and FromBase64 where not
 * directly.
 */
#include "model/Sealing.h"

#include "fly/Drosophila.h"
#include "fly/Error.h"

#include <cstdint>
#include <sodium.h>
#include <stdexcept>

namespace {

// One leading sex byte, then two bits per allele (two homologs per locus), four alleles to a byte;
// the static_assert keeps the last byte full.
constexpr std::size_t PackedSize = 1 + PairCount * LociPerChromosome * 2 / 4;
static_assert(PairCount * LociPerChromosome * 2 % 4 == 0);

void InitSodium() {
    // A function-local static runs sodium_init once; if that failed, every later call throws
    // again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// The code of an allele text in a slot: 0 "-", 1 wild type, 2 mutant; none for anything else.
std::optional<int> AlleleCode(const std::string& allele, int pair, int slot) {
    // "-" is code 0 in any slot; a slot with no symbol accepts only that. For a symbol "w", "w+"
    // is 1 and "w" is 2.
    if (allele == "-")
        return 0;
    const std::string symbol = LocusSymbols[pair][slot];
    if (symbol.empty())
        return std::nullopt;
    if (allele == symbol + "+")
        return 1;
    if (allele == symbol)
        return 2;
    return std::nullopt;
}

} // namespace

std::string PackGenotype(const CDrosophila& fly) {
    std::string packed(PackedSize, '\0');
    packed[0] = IsFemale(fly) ? 1 : 2;
    int place = 0;
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            for (int homolog = 0; homolog < 2; ++homolog, ++place) {
                const auto code =
                    AlleleCode(fly.GetPair(pair)->GetChr(homolog)->alleles[slot], pair, slot);
                if (!code)
                    throw CGeneralError("This fly cannot be sealed: it carries an allele "
                                        "that is not one of the genome's.");
                // Allele number place goes to byte 1 + place/4 at bit place%4*2; place 5 lands in
                // byte 2, bits 2 and 3. Code 3 is never written.
                packed[1 + place / 4] = static_cast<char>(
                    static_cast<unsigned char>(packed[1 + place / 4]) | (*code << (place % 4 * 2)));
            }
    return packed;
}

bool UnpackGenotype(std::string_view packed, CDrosophila& fly) {
    if (packed.size() != PackedSize || (packed[0] != 1 && packed[0] != 2))
        return false;
    // Decoding goes into a fresh fly that replaces `fly` only at the end, so a rejected text
    // leaves the caller's fly unchanged.
    CDrosophila unpacked;
    CChromosomePair& sexPair = *unpacked.GetPair(ChrX);
    sexPair.GetChr(0)->type = XChromosome;
    // The sex byte picks the second sex chromosome: 1 gives X (female), 2 gives Y.
    sexPair.GetChr(1)->type = packed[0] == 1 ? XChromosome : YChromosome;
    int place = 0;
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            for (int homolog = 0; homolog < 2; ++homolog, ++place) {
                const int code =
                    (static_cast<unsigned char>(packed[1 + place / 4]) >> (place % 4 * 2)) & 3;
                const std::string symbol = LocusSymbols[pair][slot];
                // Code 3, or a non-empty allele in a slot without a symbol, is something
                // PackGenotype cannot produce, so the text is refused.
                if (code == 3 || (code != 0 && symbol.empty()))
                    return false;
                unpacked.GetPair(pair)->GetChr(homolog)->alleles[slot] = code == 0   ? "-"
                                                                         : code == 1 ? symbol + "+"
                                                                                     : symbol;
            }
    fly = std::move(unpacked);
    return true;
}

std::string Base64(std::string_view bytes) {
    InitSodium();
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // sodium_base64_ENCODED_LEN counts a terminating zero that sodium_bin2base64 writes; the
    // string drops it.
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

std::optional<std::string> FromBase64(std::string_view text, std::size_t maxBytes) {
    InitSodium();
    // Four base64 characters decode to at most three bytes; the allowance of 2 covers padding.
    // Longer texts are refused before any buffer is made. Example: maxBytes 32 lets 44 characters
    // through, since 33 ≤ 34.
    if (text.size() / 4 * 3 > maxBytes + 2)
        return std::nullopt;
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size() || length > maxBytes)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string Seal(std::string_view plain, const SealKey& key, std::string_view context) {
    InitSodium();
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                       '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    crypto_generichash_state state;
    // The nonce is a BLAKE2b hash keyed with the seal key over context length, context and plain
    // text. Sealing the same plain text in the same context thus gives the same text every time.
    crypto_generichash_init(&state, key.data(), key.size(), crypto_secretbox_NONCEBYTES);
    unsigned char contextSize[8];
    // The 8-byte little-endian length prefix keeps context and plain apart, so context "ab" with
    // plain "c" hashes differently from "a" with "bc".
    for (int i = 0; i < 8; ++i)
        contextSize[i] =
            static_cast<unsigned char>(static_cast<std::uint64_t>(context.size()) >> (8 * i));
    crypto_generichash_update(&state, contextSize, sizeof contextSize);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(context.data()),
                              context.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(plain.data()),
                              plain.size());
    crypto_generichash_final(&state, nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key.data());
    return Base64(sealed);
}

std::optional<std::string> Open(std::string_view sealed, const SealKey& key, std::size_t maxPlain) {
    const std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The sealed bytes are nonce, then MAC and cipher text; capping them at maxPlain plus that
    // overhead bounds the work before decryption.
    const auto bytes = FromBase64(sealed, maxPlain + overhead);
    if (!bytes || bytes->size() < overhead)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes->data());
    std::string plain(bytes->size() - overhead, '\0');
    // The MAC is checked before any plain text is trusted. The context is not needed here; it
    // shapes only the nonce, which travels with the seal.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            bytes->size() - crypto_secretbox_NONCEBYTES, nonce, key.data()) != 0)
        return std::nullopt;
    return plain;
}

std::string SealGenotype(const CDrosophila& fly, const SealKey& key, std::string_view context) {
    return Seal(PackGenotype(fly), key, context);
}

bool OpenGenotype(std::string_view sealed, const SealKey& key, CDrosophila& fly) {
    // Passing PackedSize as the limit refuses a longer payload at decoding; UnpackGenotype then
    // insists on the exact size.
    const auto packed = Open(sealed, key, PackedSize);
    return packed && UnpackGenotype(*packed, fly);
}

std::string CheckCountTag(const SealKey& key, std::string_view assignmentId, int checksUsed) {
    InitSodium();
    // The newlines keep the fields apart, so an identifier ending in a digit cannot merge with the
    // count.
    const std::string text =
        "checks\n" + std::string(assignmentId) + '\n' + std::to_string(checksUsed);
    // A 16-byte keyed hash; as base64 it is 24 characters.
    unsigned char tag[16];
    crypto_generichash(tag, sizeof tag, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), key.data(), key.size());
    return Base64(std::string_view(reinterpret_cast<const char*>(tag), sizeof tag));
}

namespace {

// The fixed mask of the key in the student's file.
SealKey KeyMask() {
    InitSodium();
    SealKey mask{};
    const std::string_view label = "Genotrix sealed flies";
    // An unkeyed hash of a fixed label, as long as a key, so every run derives the same mask.
    crypto_generichash(mask.data(), mask.size(),
                       reinterpret_cast<const unsigned char*>(label.data()), label.size(), nullptr,
                       0);
    return mask;
}

} // namespace

std::string KeyText(const SealKey& key) {
    const SealKey mask = KeyMask();
    std::string masked(key.size(), '\0');
    for (std::size_t i = 0; i < key.size(); ++i)
        masked[i] = static_cast<char>(key[i] ^ mask[i]);
    return Base64(masked);
}

std::optional<SealKey> KeyFromText(std::string_view text) {
    const auto masked = FromBase64(text, SealKey().size());
    // Anything but exactly one key's worth of bytes is refused.
    if (!masked || masked->size() != SealKey().size())
        return std::nullopt;
    const SealKey mask = KeyMask();
    SealKey key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<unsigned char>((*masked)[i]) ^ mask[i];
    return key;
}
