/*
 * Builds each student's problem deterministically from the assignment secret and the student's
 * name. Derive hashes the secret with a purpose label and the name, and Draws turns that seed into
 * uniform integers that choose the loci and then the starting flies, redrawing until the kind's
 * quality test passes. The same secret, options and name always give the same problem, so grading
 * regenerates it and compares. The starting flies are written as text, sealed with a per-student
 * key and signed with a key derived from the secret, and ProblemFliesFromText strictly parses that
 * text back.
 */
#include "assignment/Problem.h"

#include "assignment/Recombination.h"
#include "fly/CrossOverSettings.h"
#include "fly/Error.h"
#include "model/AssignmentSection.h"
#include "model/FileText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sodium.h>
#include <sstream>
#include <stdexcept>

namespace {

// Every libsodium use in this file passes through here first; sodium_init may be called again
// after it has succeeded.
void InitSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// The phenotype's trait categories (see CDrosPhenotype::Determine): within one, a mutant trait
// can hide another.
int TraitCategory(const std::string& symbol) {
    // Returns the index of the group holding the symbol, or -1. Two symbols in no group both get
    // -1, so ShowTogether treats them as one group.
    static const std::vector<std::vector<std::string>> categories = {
        {"w", "rb", "pr", "se"}, {"B", "L"},   {"t", "b"},  {"sr"}, {"f", "jv", "sv"},
        {"vg", "cu", "Cy", "c"}, {"cv", "ci"}, {"al", "th"}};
    for (std::size_t i = 0; i < categories.size(); ++i)
        if (std::find(categories[i].begin(), categories[i].end(), symbol) != categories[i].end())
            return static_cast<int>(i);
    return -1;
}

bool IsDominant(const std::string& symbol) {
    // Only these three symbols are dominant; every other locus is handled as recessive throughout
    // this file.
    return symbol == "B" || symbol == "L" || symbol == "Cy";
}

struct Place {
    int Pair = 0;
    int Slot = 0;
};

Place PlaceOf(const std::string& symbol) {
    Place place;
    // Throws for a symbol FindLocus does not know, so callers can use the pair and slot without
    // testing them.
    if (!FindLocus(symbol, place.Pair, place.Slot))
        throw CGeneralError("Unknown locus \"" + symbol + "\".");
    return place;
}

float Position(const std::string& symbol) {
    const Place place = PlaceOf(symbol);
    return MapPositions[place.Pair][place.Slot];
}

// Same-chromosome loci of a mode-of-inheritance problem recombine at most this often, so that
// their linkage shows in a student's crosses.
constexpr double MaxLinkedFrequency = 0.35;
// Neighbouring loci of a mapping problem lie at least this far apart on the map.
constexpr float MinMappingGap = 5.0f;

// Chance drawn from the student's seed: BLAKE2b of the seed and a counter, 64 bits at a time.
class Draws {
public:
    explicit Draws(const std::array<unsigned char, 32>& seed) : seed(seed) {}

    // A whole number 0 <= n < bound, every one equally likely.
    int Below(int bound) {
        // Rejection sampling: values at or above the largest multiple of bound are drawn again, so
        // the modulo is unbiased; e.g. bound 2 gives limit UINT64_MAX - 1, so only UINT64_MAX is
        // redrawn. bound must be at least 1.
        const std::uint64_t range = static_cast<std::uint64_t>(bound);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        std::uint64_t value = 0;
        do
            value = Next();
        while (value >= limit);
        return static_cast<int>(value % range);
    }

private:
    std::uint64_t Next() {
        // A 64-byte BLAKE2b output over the 8-byte counter, keyed with the seed, gives eight
        // 64-bit words. used starts at 8, so the first call fills a block.
        if (used == block.size()) {
            // Little-endian throughout, so that every machine draws the same numbers.
            unsigned char index[8];
            for (int i = 0; i < 8; ++i)
                index[i] = static_cast<unsigned char>(counter >> (8 * i));
            ++counter;
            unsigned char bytes[64];
            crypto_generichash(bytes, sizeof bytes, index, sizeof index, seed.data(), seed.size());
            for (std::size_t k = 0; k < block.size(); ++k) {
                block[k] = 0;
                // Byte 8k + 7 is shifted in first and byte 8k last, so byte 8k ends up least
                // significant.
                for (int i = 7; i >= 0; --i)
                    block[k] = block[k] << 8 | bytes[8 * k + static_cast<std::size_t>(i)];
            }
            used = 0;
        }
        return block[used++];
    }

    std::array<unsigned char, 32> seed;
    std::array<std::uint64_t, 8> block{};
    // 8 means the block is used up and the next call hashes a new one.
    std::size_t used = 8;
    // Number of the next block to hash; each block takes a new counter value, so blocks of one
    // seed do not repeat.
    std::uint64_t counter = 0;
};

// Keyed BLAKE2b over the purpose, a zero byte and the student's name, with the secret as key. The
// zero byte keeps purpose "seal" with name "x" apart from purpose "sealx" with an empty name. Each
// purpose gives an unrelated 32-byte value from the same secret.
std::array<unsigned char, 32> Derive(const AssignmentSecret& secret, std::string_view purpose,
                                     const std::string& student) {
    InitSodium();
    std::string message(purpose);
    message += '\0';
    message += student;
    std::array<unsigned char, 32> derived{};
    crypto_generichash(derived.data(), derived.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret.data(), secret.size());
    return derived;
}

CDrosophila WildFly(bool female) {
    CDrosophila fly;
    SetWildType(fly, female ? 1 : 0);
    return fly;
}

// Sets the alleles of a locus: `mutants` of the fly's copies are mutant (0, 1 or 2; a male's
// X-linked locus has one copy), the mutant one on a random homolog.
void SetLocus(CDrosophila& fly, const std::string& symbol, int mutants, int homolog = 0) {
    // homolog picks which copy carries the single mutant of a heterozygote. For a hemizygous locus
    // only copy 0 is set and copy 1 is left as it was.
    const Place place = PlaceOf(symbol);
    CChromosomePair& pair = *fly.GetPair(place.Pair);
    const bool hemizygous = place.Pair == ChrX && !IsFemale(fly);
    for (int h = 0; h < (hemizygous ? 1 : 2); ++h) {
        // E.g. mutants 1 and homolog 1 on an autosome: copy 0 becomes symbol + "+", the wild
        // allele, and copy 1 the bare mutant symbol.
        const bool mutant = mutants == 2 || (mutants == 1 && (hemizygous || h == homolog));
        pair.GetChr(h)->alleles[place.Slot] = mutant ? symbol : symbol + "+";
    }
}

bool Hemizygous(const CDrosophila& fly, const std::string& symbol) {
    return PlaceOf(symbol).Pair == ChrX && !IsFemale(fly);
}

// Counts the copies whose allele is exactly the bare symbol; SetLocus writes wild alleles with a
// '+' suffix.
int MutantCopies(const CDrosophila& fly, const std::string& symbol) {
    const Place place = PlaceOf(symbol);
    int mutants = 0;
    for (int h = 0; h < 2; ++h)
        mutants += fly.GetPair(place.Pair)->GetChr(h)->alleles[place.Slot] == symbol;
    return mutants;
}

// Whether the fly shows the locus's mutant trait (the others being wild type).
bool ShowsMutant(const CDrosophila& fly, const std::string& symbol) {
    const int mutants = MutantCopies(fly, symbol);
    if (IsDominant(symbol))
        return mutants > 0;
    // A recessive trait shows with both copies mutant, or with the single copy of a hemizygous
    // male; e.g. a male with one w copy shows it, a female with one does not.
    return mutants == 2 || (mutants == 1 && Hemizygous(fly, symbol));
}

// Every choice of `count` loci of the pool (in pool order) that `fits`.
template <class Fits>
std::vector<std::vector<std::string>> Choices(const std::vector<std::string>& pool, int count,
                                              Fits fits) {
    // Depth-first enumeration of combinations in pool order. A candidate that ShowTogether rejects
    // against any locus already chosen is skipped at once, so every choice holds loci whose traits
    // can all be seen together. E.g. pool w, cv, f, B with count 2 gives six pairs, since no two
    // share a group.
    std::vector<std::vector<std::string>> choices;
    std::vector<std::string> chosen;
    auto choose = [&](auto&& self, std::size_t from) -> void {
        if (static_cast<int>(chosen.size()) == count) {
            if (fits(chosen))
                choices.push_back(chosen);
            return;
        }
        for (std::size_t i = from; i < pool.size(); ++i) {
            if (!std::all_of(chosen.begin(), chosen.end(),
                             [&](const std::string& c) { return ShowTogether(c, pool[i]); }))
                continue;
            chosen.push_back(pool[i]);
            self(self, i + 1);
            chosen.pop_back();
        }
    };
    choose(choose, 0);
    return choices;
}

std::vector<std::vector<std::string>> LociChoices(const AssignmentOptions& options) {
    switch (options.Kind) {
    case AssignmentKind::UnknownGenotypes:
        return Choices(options.Pool, options.LociCount,
                       [](const std::vector<std::string>&) { return true; });
    case AssignmentKind::ModeOfInheritance:
        // Loci on different pairs always fit; loci on the same pair fit only when their
        // recombination frequency under the chosen crossing-over settings stays within
        // MaxLinkedFrequency.
        return Choices(options.Pool, options.LociCount, [&](const std::vector<std::string>& loci) {
            for (std::size_t i = 0; i < loci.size(); ++i)
                for (std::size_t j = i + 1; j < loci.size(); ++j)
                    if (PlaceOf(loci[i]).Pair == PlaceOf(loci[j]).Pair &&
                        RecombinationFrequency(loci[i], loci[j], options.Resolution,
                                               options.MinDistance) > MaxLinkedFrequency)
                        return false;
            return true;
        });
    case AssignmentKind::GeneMapping:
        break;
    }
    // Mapping ignores LociCount and always takes three loci on one pair whose sorted positions are
    // MinMappingGap apart or more; e.g. positions 0, 13 and 31 fit, but 0, 3 and 31 do not.
    return Choices(options.Pool, 3, [](const std::vector<std::string>& loci) {
        if (PlaceOf(loci[0]).Pair != PlaceOf(loci[1]).Pair ||
            PlaceOf(loci[0]).Pair != PlaceOf(loci[2]).Pair)
            return false;
        std::vector<float> positions;
        for (const std::string& locus : loci)
            positions.push_back(Position(locus));
        std::sort(positions.begin(), positions.end());
        return positions[1] - positions[0] >= MinMappingGap &&
               positions[2] - positions[1] >= MinMappingGap;
    });
}

// Unknown genotypes: every trait shows in some fly the student gets, and at each locus some
// mystery fly's genotype does not follow from its looks wherever one can be so.
bool GoodGenotypesProblem(const Problem& problem) {
    for (const std::string& locus : problem.Loci) {
        bool shows = false;
        bool canHide = false;
        bool hides = false;
        for (int i = 0; i < static_cast<int>(problem.Flies.size()); ++i) {
            const CDrosophila& fly = problem.Flies[i].Genotype;
            shows = shows || ShowsMutant(fly, locus);
            // Only the first MysteryFlies flies, and only where not hemizygous, count for hiding;
            // the testers and hemizygous males can only help show the trait.
            if (i >= problem.MysteryFlies || Hemizygous(fly, locus))
                continue;
            canHide = true;
            // Two genotypes look alike: a wild-looking carrier of a recessive, or a dominant
            // mutant that may be homozygous.
            hides =
                hides || (IsDominant(locus) ? ShowsMutant(fly, locus) : !ShowsMutant(fly, locus));
        }
        // Fails when no fly shows the mutant trait, or when some mystery fly could hide its
        // genotype but none does. When every mystery fly is hemizygous at the locus, no hiding is
        // required.
        if (!shows || (canHide && !hides))
            return false;
    }
    return true;
}

// Mode of inheritance: both sexes twice at least, and each trait and its wild type in both.
bool GoodField(const Problem& problem) {
    int females = 0;
    for (const StartingFly& fly : problem.Flies)
        females += IsFemale(fly.Genotype);
    const int males = static_cast<int>(problem.Flies.size()) - females;
    if (females < 2 || males < 2)
        return false;
    for (const std::string& locus : problem.Loci) {
        bool seen[2][2] = {}; // [female][shows mutant]
        for (const StartingFly& fly : problem.Flies)
            seen[IsFemale(fly.Genotype)][ShowsMutant(fly.Genotype, locus)] = true;
        if (!(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]))
            return false;
    }
    return true;
}

// Each Make function gives up after drawing this many whole sets of flies.
constexpr int MaxAttempts = 10'000;

// Each mystery fly gets a random sex and, per locus, 0 to 2 mutant copies (0 or 1 when hemizygous)
// on a random homolog. Two testers follow, homozygous mutant at recessive loci and wild at
// dominant ones, as for a testcross.
void MakeMysteryFlies(Problem& problem, const AssignmentOptions& options, Draws& draws) {
    problem.MysteryFlies = options.MysteryFlies;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        problem.Flies.clear();
        for (int i = 0; i < options.MysteryFlies; ++i) {
            StartingFly fly{"Mystery fly " + std::to_string(i + 1), WildFly(draws.Below(2) == 0),
                            true};
            for (const std::string& locus : problem.Loci) {
                const bool hemizygous = Hemizygous(fly.Genotype, locus);
                SetLocus(fly.Genotype, locus, draws.Below(hemizygous ? 2 : 3), draws.Below(2));
            }
            problem.Flies.push_back(std::move(fly));
        }
        for (const bool female : {true, false}) {
            StartingFly tester{female ? "Tester female" : "Tester male", WildFly(female), false};
            for (const std::string& locus : problem.Loci)
                SetLocus(tester.Genotype, locus, IsDominant(locus) ? 0 : 2);
            problem.Flies.push_back(std::move(tester));
        }
        // On failure the whole set is redrawn from the continuing stream, so the attempt that
        // succeeds is still fixed by the seed.
        if (GoodGenotypesProblem(problem))
            return;
    }
    throw CGeneralError("No unknown-genotypes problem could be made from these loci.");
}

void MakeField(Problem& problem, const AssignmentOptions& options, Draws& draws) {
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        problem.Flies.clear();
        for (int i = 0; i < options.FieldSize; ++i) {
            StartingFly fly{"Field fly " + std::to_string(i + 1), WildFly(draws.Below(2) == 0),
                            true};
            for (const std::string& locus : problem.Loci) {
                // One independent coin flip per copy. The single mutant copy goes on homolog 0
                // when the first flip is mutant and on homolog 1 otherwise; e.g. first 0 and
                // second 1 gives one mutant on homolog 1. A hemizygous locus uses only the first
                // flip.
                const int first = draws.Below(2);
                const int second = Hemizygous(fly.Genotype, locus) ? 0 : draws.Below(2);
                SetLocus(fly.Genotype, locus, first + second, first ? 0 : 1);
            }
            problem.Flies.push_back(std::move(fly));
        }
        if (GoodField(problem))
            return;
    }
    throw CGeneralError("No mode-of-inheritance problem could be made from these loci.");
}

// Four sealed flies in fixed order: wild-type female, wild-type male, then a female and a male
// mutant at all three loci (SetLocus with 2, a single copy where hemizygous).
void MakeMappingFlies(Problem& problem) {
    for (const bool mutant : {false, true})
        for (const bool female : {true, false}) {
            StartingFly fly{std::string(mutant ? "Mutant" : "Wild-type") +
                                (female ? " female" : " male"),
                            WildFly(female), true};
            if (mutant)
                for (const std::string& locus : problem.Loci)
                    SetLocus(fly.Genotype, locus, 2);
            problem.Flies.push_back(std::move(fly));
        }
}

std::string FlyTokens(const CDrosophila& fly) {
    std::ostringstream out;
    WriteFly(out, fly, ' ');
    return out.str();
}

} // namespace

bool ShowTogether(const std::string& a, const std::string& b) {
    // Distinct loci from distinct trait groups; e.g. w and cv show together, but w and se do not,
    // since they share a group.
    return a != b && TraitCategory(a) != TraitCategory(b);
}

std::vector<std::string> DefaultPool() {
    return {"w", "cv", "f", "B", "al", "b", "vg", "sr"};
}

// Mapping turns MapAllowed off and asks three loci; every other field keeps the AssignmentOptions
// default.
AssignmentOptions DefaultOptions(AssignmentKind kind) {
    AssignmentOptions options;
    options.Kind = kind;
    options.Pool = DefaultPool();
    switch (kind) {
    case AssignmentKind::UnknownGenotypes:
        options.Title = "Unknown genotypes";
        options.LociCount = 2;
        break;
    case AssignmentKind::ModeOfInheritance:
        options.Title = "Mode of inheritance";
        options.LociCount = 2;
        break;
    case AssignmentKind::GeneMapping:
        options.Title = "Gene mapping";
        options.LociCount = 3;
        options.MapAllowed = false;
        break;
    }
    return options;
}

void CheckOptions(const AssignmentOptions& options) {
    if (options.Title.empty() || options.Title.size() > MaxAssignmentTitle)
        throw CGeneralError("The title must have 1 to " + std::to_string(MaxAssignmentTitle) +
                            " characters.");
    if (options.Instructions.size() > MaxInstructions)
        throw CGeneralError("The instructions are longer than " + std::to_string(MaxInstructions) +
                            " characters.");
    for (std::size_t i = 0; i < options.Pool.size(); ++i) {
        int pair = 0;
        int slot = 0;
        if (!FindLocus(options.Pool[i], pair, slot))
            throw CGeneralError("\"" + options.Pool[i] + "\" is not a locus of the fly.");
        // Only earlier entries are searched, so the second occurrence of a repeated locus is the
        // one reported.
        if (std::find(options.Pool.begin(), options.Pool.begin() + static_cast<long>(i),
                      options.Pool[i]) != options.Pool.begin() + static_cast<long>(i))
            throw CGeneralError("The locus \"" + options.Pool[i] + "\" is named twice.");
    }
    if (options.Kind == AssignmentKind::GeneMapping
            ? options.LociCount != 3
            : options.LociCount < 1 || options.LociCount > MaxAskedLoci)
        throw CGeneralError(options.Kind == AssignmentKind::GeneMapping
                                ? "A mapping problem asks about three loci."
                                : "A problem asks about 1 to 3 loci.");
    if (options.MysteryFlies < 1 || options.MysteryFlies > MaxMysteryFlies)
        throw CGeneralError("There are 1 to 4 mystery flies.");
    if (options.FieldSize < MinFieldSize || options.FieldSize > MaxFieldSize)
        throw CGeneralError("The field population has 10 to 40 flies.");
    if (options.ChecksAllowed < 0 || options.ChecksAllowed > MaxChecks)
        throw CGeneralError("Students may check their answer 0 to 100 times.");
    // Both crossing-over settings must pass the laboratory's acceptance checks and be at most
    // 1000.
    if (!CrossOverResolutionAccepted(options.Resolution) ||
        !CrossOverMinDistanceAccepted(options.MinDistance) || options.Resolution > 1000 ||
        options.MinDistance > 1000)
        throw CGeneralError("The crossing-over settings are not ones the laboratory takes.");
    // Runs the full enumeration, so a pool that can make no problem is rejected before any student
    // file exists. MakeProblem depends on this, because it indexes the list of choices.
    if (LociChoices(options).empty())
        throw CGeneralError(
            options.Kind == AssignmentKind::GeneMapping
                ? "The pool holds no three loci on one chromosome, at least 5 map units apart, "
                  "whose traits do not hide each other."
                : "The pool holds no " + std::to_string(options.LociCount) +
                      " loci whose traits do not hide each other" +
                      (options.Kind == AssignmentKind::ModeOfInheritance
                           ? " and whose linkage shows in crosses."
                           : "."));
}

AssignmentSecret NewSecret() {
    InitSodium();
    AssignmentSecret secret{};
    randombytes_buf(secret.data(), secret.size());
    return secret;
}

std::string AssignmentId(const AssignmentSecret& secret) {
    const auto derived = Derive(secret, "id", "");
    static const char* digits = "0123456789abcdef";
    std::string id;
    // The first 16 of the 32 derived bytes as 32 lowercase hex digits. It depends on the secret
    // alone, so every student file of one assignment carries the same id.
    for (int i = 0; i < 16; ++i) {
        id += digits[derived[i] >> 4];
        id += digits[derived[i] & 15];
    }
    return id;
}

SealKey StudentSealKey(const AssignmentSecret& secret, const std::string& student) {
    // Two students of one assignment get different keys, and one student always the same key.
    return Derive(secret, "seal", student);
}

Problem MakeProblem(const AssignmentSecret& secret, const AssignmentOptions& options,
                    const std::string& student) {
    // The order of the draws fixes the result: the loci come from the first draw, then the flies.
    // Changing the order of any draws changes every student's problem, and files made before would
    // then fail grading's regenerate-and-compare check.
    CheckOptions(options);
    Draws draws(Derive(secret, "problem", student));
    Problem problem;
    problem.Kind = options.Kind;
    problem.Resolution = options.Resolution;
    problem.MinDistance = options.MinDistance;
    const auto choices = LociChoices(options);
    problem.Loci = choices[static_cast<std::size_t>(draws.Below(static_cast<int>(choices.size())))];
    switch (options.Kind) {
    case AssignmentKind::UnknownGenotypes:
        MakeMysteryFlies(problem, options, draws);
        break;
    case AssignmentKind::ModeOfInheritance:
        MakeField(problem, options, draws);
        break;
    case AssignmentKind::GeneMapping:
        // Asked in map order, which is the answer: shuffled.
        for (int i = 2; i > 0; --i)
            std::swap(problem.Loci[static_cast<std::size_t>(i)],
                      problem.Loci[static_cast<std::size_t>(draws.Below(i + 1))]);
        MakeMappingFlies(problem);
        break;
    }
    return problem;
}

std::string ProblemFliesText(const Problem& problem) {
    // Two lines per fly: a sealed flag "1" or "0", a space and the escaped label, then the
    // genotype tokens; e.g. "0 Tester female" and then that tester's tokens. ProblemFliesFromText
    // reads exactly this layout.
    std::string text;
    for (const StartingFly& fly : problem.Flies)
        text += std::string(fly.Sealed ? "1 " : "0 ") + EscapeText(fly.Label) + '\n' +
                FlyTokens(fly.Genotype) + '\n';
    return text;
}

std::optional<std::vector<StartingFly>> ProblemFliesFromText(std::string_view text) {
    // Returns nullopt rather than throwing on anything off the layout: a last line with no
    // newline, a flag other than 0 or 1, an unknown escape, a genotype not starting with [M] or
    // [F], or text left after the fly. Empty text gives an empty list.
    std::vector<StartingFly> flies;
    std::size_t position = 0;
    auto line = [&]() -> std::optional<std::string_view> {
        const std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view current = text.substr(position, end - position);
        position = end + 1;
        return current;
    };
    while (position < text.size()) {
        // The limit is tested before each fly is read, so text holding more than MaxFieldSize + 4
        // flies returns nullopt.
        if (flies.size() == MaxFieldSize + 4)
            return std::nullopt;
        const auto header = line();
        const auto genotype = line();
        if (!header || !genotype || header->size() < 2 || (*header)[1] != ' ' ||
            ((*header)[0] != '0' && (*header)[0] != '1'))
            return std::nullopt;
        StartingFly fly;
        fly.Sealed = (*header)[0] == '1';
        for (std::size_t i = 2; i < header->size(); ++i) {
            const char c = (*header)[i];
            if (c != '\\') {
                fly.Label += c;
                continue;
            }
            // Only the escapes for backslash, n and r are known; a backslash at the very end of
            // the line reads as '\0' and fails.
            const char escaped = i + 1 < header->size() ? (*header)[++i] : '\0';
            if (escaped != '\\' && escaped != 'n' && escaped != 'r')
                return std::nullopt;
            fly.Label += escaped == '\\' ? '\\' : escaped == 'n' ? '\n' : '\r';
        }
        std::istringstream in{std::string(*genotype)};
        const std::string sex = genotype->substr(0, 3) == "[M]" || genotype->substr(0, 3) == "[F]"
                                    ? std::string(genotype->substr(0, 3))
                                    : std::string();
        if (sex.empty())
            return std::nullopt;
        try {
            ReadFly(in, fly.Genotype);
        } catch (const CGeneralError&) {
            return std::nullopt;
        }
        in >> std::ws;
        // Trailing whitespace is allowed, and any other leftover text fails.
        if (!in.eof())
            return std::nullopt;
        flies.push_back(std::move(fly));
    }
    return flies;
}

// A fixed line layout: a version line, the id, the escaped title, the kind's name, the escaped
// student, the escaped instructions, each locus followed by a space, the checks count and map
// flag, the two crossing-over settings in to_chars' shortest round-trip form, then the flies text.
// Any change to one of these fields changes the signature.
std::string SignedText(const ExperimentAssignment& a, std::string_view fliesText) {
    // Built without streams or printf, so that no locale changes a byte of it.
    std::string text = "Genotrix assignment problem 1\n" + a.Id + '\n' + EscapeText(a.Title) + '\n' +
                       AssignmentKindName(a.Kind) + '\n' + EscapeText(a.Student) + '\n' +
                       EscapeText(a.Instructions) + '\n';
    for (const std::string& locus : a.AskedLoci)
        text += locus + ' ';
    text += '\n' + std::to_string(a.ChecksAllowed) + ' ' + (a.MapAllowed ? "1" : "0") + '\n';
    for (const float parameter : {a.Resolution, a.MinDistance}) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, parameter);
        text.append(buffer, result.ptr);
        text += ' ';
    }
    text += '\n';
    text += fliesText;
    return text;
}

std::string Signature(const AssignmentSecret& secret, const ExperimentAssignment& assignment,
                      std::string_view fliesText) {
    // crypto_auth is HMAC-SHA-512-256; its key is derived from the secret under the purpose "sign"
    // with no student, so one key signs every student file of the assignment.
    const auto key = Derive(secret, "sign", "");
    const std::string text = SignedText(assignment, fliesText);
    unsigned char tag[crypto_auth_BYTES];
    crypto_auth(tag, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key.data());
    return Base64(std::string_view(reinterpret_cast<const char*>(tag), sizeof tag));
}

std::unique_ptr<Experiment> MakeStudentExperiment(const AssignmentSecret& secret,
                                                  const AssignmentOptions& options,
                                                  const std::string& student) {
    // The file carries its own seal key, so ProblemOf can open the problem from the file alone;
    // grading relies on the signature and on regenerating the problem. The P1 generation holds the
    // flies in problem order, which ProblemIntact compares index by index.
    const Problem problem = MakeProblem(secret, options, student);
    auto experiment = std::make_unique<Experiment>();
    experiment->Name = options.Title;
    auto assignment = std::make_unique<ExperimentAssignment>();
    assignment->Id = AssignmentId(secret);
    assignment->Title = options.Title;
    assignment->Kind = options.Kind;
    assignment->Student = student;
    assignment->Instructions = options.Instructions;
    assignment->AskedLoci = problem.Loci;
    assignment->ChecksAllowed = options.ChecksAllowed;
    assignment->MapAllowed = options.MapAllowed;
    assignment->Resolution = options.Resolution;
    assignment->MinDistance = options.MinDistance;
    assignment->Key = StudentSealKey(secret, student);
    const std::string flies = ProblemFliesText(problem);
    // Sealed with the student's key; ProblemOf and ProblemIntact open it again with that same key.
    assignment->SealedProblem = Seal(flies, assignment->Key, "problem");
    assignment->Signature = Signature(secret, *assignment, flies);
    experiment->Assignment = std::move(assignment);
    ExperimentGeneration& parents = experiment->AddGeneration("P1", ExperimentKind::Icons);
    parents.Resolution = options.Resolution;
    parents.MinDistance = options.MinDistance;
    for (const StartingFly& fly : problem.Flies) {
        ExperimentFly* added = parents.Add(std::make_unique<CDrosophila>(fly.Genotype));
        added->Label = fly.Label;
        added->Sealed = fly.Sealed;
    }
    experiment->Selected = &parents;
    return experiment;
}

Problem ProblemOf(const ExperimentAssignment& assignment) {
    const auto text = Open(assignment.SealedProblem, assignment.Key, MaxSealedProblem);
    auto flies = text ? ProblemFliesFromText(*text) : std::nullopt;
    if (!flies)
        throw CGeneralError("The problem of this assignment cannot be read.");
    Problem problem;
    problem.Kind = assignment.Kind;
    problem.Loci = assignment.AskedLoci;
    problem.Resolution = assignment.Resolution;
    problem.MinDistance = assignment.MinDistance;
    problem.Flies = std::move(*flies);
    // The mystery flies are the sealed ones, as MakeMysteryFlies makes them with the testers
    // unsealed; for the other kinds MysteryFlies keeps its default.
    if (assignment.Kind == AssignmentKind::UnknownGenotypes)
        problem.MysteryFlies =
            static_cast<int>(std::count_if(problem.Flies.begin(), problem.Flies.end(),
                                           [](const StartingFly& fly) { return fly.Sealed; }));
    return problem;
}
