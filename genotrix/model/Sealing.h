#pragma once

// Sealed genotypes: a fly's genotype stored so that a text editor, the chromosome editor and a
// curious student cannot read it, with libsodium's secret box (XSalsa20-Poly1305). The key
// travels in the same file, merely obfuscated: sealing keeps the genotype out of sight, it is
// no secret from someone who reads this source. Grading never relies on it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CDrosophila;

using SealKey = std::array<unsigned char, 32>;

// The genotype of a fly in 29 bytes: the sex, then two bits per allele place ("-", wild type,
// mutant) for every slot of every pair, homolog 0 first. Raises CGeneralError for a fly whose
// alleles are not all "-", a locus's wild type or its mutant, or "-" where there is no locus.
std::string PackGenotype(const CDrosophila& fly);
// Fills the fly from PackGenotype's bytes; false, the fly unchanged, when they are not such.
bool UnpackGenotype(std::string_view packed, CDrosophila& fly);

// `plain` sealed, as base64 text (no line breaks) of the nonce followed by the box. The nonce is
// derived from the key, `context` and `plain`, so the same text in the same place seals the
// same way (files are written the same way twice) while no two different texts share a nonce
// and two flies with one genotype in different places look different.
std::string Seal(std::string_view plain, const SealKey& key, std::string_view context);
// The sealed text opened; none when it is not base64, too short, or not sealed with this key.
// Texts longer than `maxPlain` are refused before anything is decoded.
std::optional<std::string> Open(std::string_view sealed, const SealKey& key, std::size_t maxPlain);

std::string SealGenotype(const CDrosophila& fly, const SealKey& key, std::string_view context);
// False, the fly unchanged, when the text does not open with the key into a genotype.
bool OpenGenotype(std::string_view sealed, const SealKey& key, CDrosophila& fly);

// A tag of the number of checks used, keyed by the key: a count changed with a text editor no
// longer matches its tag. Base64 of 16 bytes of keyed BLAKE2b over "checks", the assignment id
// and the count.
std::string CheckCountTag(const SealKey& key, std::string_view assignmentId, int checksUsed);

// The key as the student's file carries it: base64 of the key masked with a fixed pattern, so
// that it is not there to copy as it is. An obfuscation, not a protection.
std::string KeyText(const SealKey& key);
std::optional<SealKey> KeyFromText(std::string_view text);

// Base64 (standard alphabet, with padding) of bytes, and back; none for bad or too long text.
std::string Base64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text, std::size_t maxBytes);
