/*
 * Turns an assignment's problem into an answer key and grades a student's answer against it, part
 * by part. KeyFor derives the key for each of the three assignment kinds, and CheckAnswer returns
 * one right-or-wrong flag per part. For every kind, those flags come in the same order as the
 * labels from PartNames. KeyAsAnswer turns a key back into an answer that passes every part, and
 * CheckStudentAnswer grades an assignment's stored answer while counting the checks it uses.
 */
#include "assignment/Answers.h"

#include "assignment/Recombination.h"
#include "fly/Error.h"
#include "model/AssignmentSection.h"

#include <algorithm>
#include <cmath>

namespace {

bool XLinkedLocus(const std::string& symbol) {
    int pair = 0;
    int slot = 0;
    return FindLocus(symbol, pair, slot) && pair == ChrX;
}

int PairOf(const std::string& symbol) {
    int pair = 0;
    int slot = 0;
    FindLocus(symbol, pair, slot);
    return pair;
}

float PositionOf(const std::string& symbol) {
    int pair = 0;
    int slot = 0;
    FindLocus(symbol, pair, slot);
    return MapPositions[pair][slot];
}

// Two loci are linked when they sit on the same chromosome pair. Their key distance is in map
// units (100 times the recombination frequency), with the tolerance an answer may miss it by;
// unlinked pairs leave both at their defaults.
PairKey KeyOfPair(const std::string& a, const std::string& b, const Problem& problem) {
    PairKey key;
    key.First = a;
    key.Second = b;
    key.Linked = PairOf(a) == PairOf(b);
    if (key.Linked) {
        key.Distance = 100 * RecombinationFrequency(a, b, problem.Resolution, problem.MinDistance);
        key.Tolerance = DistanceTolerance(key.Distance);
    }
    return key;
}

// Drops every space and tab, not only those at the ends: " vg / + " becomes "vg/+".
std::string Trim(std::string_view text) {
    std::string trimmed;
    for (const char c : text)
        if (c != ' ' && c != '\t')
            trimmed += c;
    return trimmed;
}

// The pair may be given in either order.
const PairAnswer* FindPair(const StudentAnswer& answer, const std::string& a,
                           const std::string& b) {
    for (const PairAnswer& pair : answer.Pairs)
        if ((pair.First == a && pair.Second == b) || (pair.First == b && pair.Second == a))
            return &pair;
    return nullptr;
}

// For an unlinked key, only the linkage has to match; for a linked one, a distance must also be
// given and lie within the key's tolerance.
bool PairRight(const PairKey& key, const PairAnswer* answer) {
    if (!answer || answer->Linked != key.Linked)
        return false;
    if (!key.Linked)
        return true;
    return answer->Distance && std::abs(*answer->Distance - key.Distance) <= key.Tolerance;
}

} // namespace

// Three binomial standard errors of a frequency counted over 1000 flies, in map units, never less
// than 1. For a distance of 20: frequency 0.2, 0.2 × 0.8 / 1000 = 0.00016, whose square root
// 0.01265 times 300 gives about 3.79. Distances of 0 or 100 and above give 0, so the floor of 1
// applies.
double DistanceTolerance(double distance) {
    const double frequency = std::clamp(distance / 100, 0.0, 1.0);
    return std::max(1.0, 3 * 100 * std::sqrt(frequency * (1 - frequency) / 1000));
}

// Returns the genotype in one fixed spelling, or nothing when the text has no slash or more than
// one, names an allele of another locus, uses Y for a locus not on the X, or reads Y/Y. "+ / vg"
// for locus vg gives "vg+/vg", and "Y/w" for an X-linked w gives "w/Y".
std::optional<std::string> NormalGenotype(std::string_view typed, const std::string& locus) {
    const std::string text = Trim(typed);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
        return std::nullopt;
    // 0 mutant, 1 wild type, 2 Y.
    auto allele = [&](const std::string& part) -> std::optional<int> {
        if (part == locus)
            return 0;
        if (part == locus + "+" || part == "+")
            return 1;
        if ((part == "Y" || part == "y") && XLinkedLocus(locus))
            return 2;
        return std::nullopt;
    };
    auto first = allele(text.substr(0, slash));
    auto second = allele(text.substr(slash + 1));
    if (!first || !second || (*first == 2 && *second == 2))
        return std::nullopt;
    // Wild type first, then the mutant, the Y last.
    const int order[3] = {1, 0, 2};
    // Comparing where each code stands in the order array swaps the two whenever the first should
    // come later.
    if (std::find(order, order + 3, *first) > std::find(order, order + 3, *second))
        std::swap(first, second);
    auto name = [&](int code) { return code == 0 ? locus : code == 1 ? locus + "+" : "Y"; };
    return name(*first) + "/" + name(*second);
}

AnswerKey KeyFor(const Problem& problem) {
    AnswerKey key;
    key.Kind = problem.Kind;
    key.Loci = problem.Loci;
    switch (problem.Kind) {
    case AssignmentKind::UnknownGenotypes:
        // Only the first MysteryFlies entries of the problem's flies are keyed, one list of
        // genotypes per fly in the order of the problem's loci.
        for (int i = 0; i < problem.MysteryFlies; ++i) {
            const CDrosophila& fly = problem.Flies[static_cast<std::size_t>(i)].Genotype;
            std::vector<std::string>& genotypes = key.Genotypes.emplace_back();
            for (const std::string& locus : problem.Loci) {
                int pair = 0;
                int slot = 0;
                FindLocus(locus, pair, slot);
                std::string text = fly.GetPair(pair)->GetAllelePair(slot);
                // A male's Y carries "-" where his X has the locus.
                if (pair == ChrX && !IsFemale(fly))
                    text = fly.GetPair(pair)->GetChr(0)->alleles[slot] + "/Y";
                // When the text cannot be normalised, the key keeps it as it is.
                genotypes.push_back(NormalGenotype(text, locus).value_or(text));
            }
        }
        break;
    case AssignmentKind::ModeOfInheritance:
        for (const std::string& locus : problem.Loci)
            key.Traits.push_back(
                {locus, locus == "B" || locus == "L" || locus == "Cy", XLinkedLocus(locus)});
        // Each unordered pair of loci appears once, in the order of the problem's loci.
        for (std::size_t i = 0; i < problem.Loci.size(); ++i)
            for (std::size_t j = i + 1; j < problem.Loci.size(); ++j)
                key.Pairs.push_back(KeyOfPair(problem.Loci[i], problem.Loci[j], problem));
        break;
    case AssignmentKind::GeneMapping:
        // The loci are sorted by map position, and keys are made only for the two neighbouring
        // pairs. Indexing Order[0] to Order[2] means the problem needs at least three loci.
        key.Order = problem.Loci;
        std::sort(key.Order.begin(), key.Order.end(),
                  [](const std::string& a, const std::string& b) {
                      return PositionOf(a) < PositionOf(b);
                  });
        key.Pairs.push_back(KeyOfPair(key.Order[0], key.Order[1], problem));
        key.Pairs.push_back(KeyOfPair(key.Order[1], key.Order[2], problem));
        break;
    }
    return key;
}

// Builds the answer a student would give if every part were right; flies are numbered from 1, as
// CheckAnswer expects.
StudentAnswer KeyAsAnswer(const AnswerKey& key) {
    StudentAnswer answer;
    for (std::size_t fly = 0; fly < key.Genotypes.size(); ++fly)
        for (std::size_t locus = 0; locus < key.Loci.size(); ++locus)
            answer.Genotypes.push_back(
                {static_cast<int>(fly) + 1, key.Loci[locus], key.Genotypes[fly][locus]});
    for (const TraitKey& trait : key.Traits)
        answer.Traits.push_back({trait.Locus, trait.Dominant, trait.XLinked});
    for (const PairKey& pair : key.Pairs) {
        PairAnswer& given = answer.Pairs.emplace_back();
        given.First = pair.First;
        given.Second = pair.Second;
        given.Linked = pair.Linked;
        if (pair.Linked)
            given.Distance = std::round(pair.Distance * 100) / 100;
    }
    answer.Order = key.Order;
    return answer;
}

// The labels follow the order of CheckAnswer's flags: fly then locus for genotypes, dominance then
// X-linkage for each trait, and then each pair of loci.
std::vector<std::string> PartNames(AssignmentKind kind, int loci, int mysteryFlies) {
    std::vector<std::string> names;
    switch (kind) {
    case AssignmentKind::UnknownGenotypes:
        for (int fly = 1; fly <= mysteryFlies; ++fly)
            for (int locus = 1; locus <= loci; ++locus)
                names.push_back("Fly " + std::to_string(fly) + ", locus " + std::to_string(locus));
        break;
    case AssignmentKind::ModeOfInheritance:
        for (int locus = 1; locus <= loci; ++locus) {
            names.push_back("Trait " + std::to_string(locus) + " dominance");
            names.push_back("Trait " + std::to_string(locus) + " X-linkage");
        }
        for (int i = 1; i <= loci; ++i)
            for (int j = i + 1; j <= loci; ++j)
                names.push_back("Loci " + std::to_string(i) + " and " + std::to_string(j) +
                                " linkage");
        break;
    case AssignmentKind::GeneMapping:
        names = {"Order", "First distance", "Second distance"};
        break;
    }
    return names;
}

// Any part the student left unanswered counts as wrong.
std::vector<bool> CheckAnswer(const AnswerKey& key, const StudentAnswer& answer) {
    std::vector<bool> right;
    switch (key.Kind) {
    case AssignmentKind::UnknownGenotypes:
        for (std::size_t fly = 0; fly < key.Genotypes.size(); ++fly)
            for (std::size_t locus = 0; locus < key.Loci.size(); ++locus) {
                const auto given = std::find_if(
                    answer.Genotypes.begin(), answer.Genotypes.end(), [&](const GenotypeAnswer& g) {
                        return g.Fly == static_cast<int>(fly) + 1 && g.Locus == key.Loci[locus];
                    });
                // The student's text is normalised first, so spacing, the order of the alleles and
                // "+" for the wild type do not matter.
                right.push_back(given != answer.Genotypes.end() &&
                                NormalGenotype(given->Genotype, key.Loci[locus]) ==
                                    key.Genotypes[fly][locus]);
            }
        break;
    case AssignmentKind::ModeOfInheritance:
        for (const TraitKey& trait : key.Traits) {
            const auto given =
                std::find_if(answer.Traits.begin(), answer.Traits.end(),
                             [&](const TraitAnswer& t) { return t.Locus == trait.Locus; });
            right.push_back(given != answer.Traits.end() && given->Dominant == trait.Dominant);
            right.push_back(given != answer.Traits.end() && given->XLinked == trait.XLinked);
        }
        for (const PairKey& pair : key.Pairs)
            right.push_back(PairRight(pair, FindPair(answer, pair.First, pair.Second)));
        break;
    case AssignmentKind::GeneMapping: {
        std::vector<std::string> reversed(key.Order.rbegin(), key.Order.rend());
        // The order counts as right read in either direction along the chromosome.
        right.push_back(answer.Order == key.Order || answer.Order == reversed);
        // A distance counts for the pair of loci it is given for, wherever the order put them.
        for (const PairKey& pair : key.Pairs) {
            const PairAnswer* given = FindPair(answer, pair.First, pair.Second);
            right.push_back(given && PairRight(pair, given));
        }
        break;
    }
    }
    return right;
}

std::vector<bool> CheckStudentAnswer(ExperimentAssignment& assignment) {
    // Refuses before grading when no check is left, with a different message when the assignment
    // allows none at all.
    if (assignment.ChecksUsed >= assignment.ChecksAllowed)
        throw CGeneralError(assignment.ChecksAllowed == 0
                                ? "This assignment does not let you check your answer."
                                : "You have used every check this assignment allows.");
    const std::vector<bool> right = CheckAnswer(KeyFor(ProblemOf(assignment)), assignment.Answer);
    // A check is counted only after the grading has returned.
    ++assignment.ChecksUsed;
    return right;
}
