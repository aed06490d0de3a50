/*
 * Analyses fly counts. It provides chi-square tail and critical values through Boost, phenotype
 * name parsing, and a three-point testcross analysis. AnalyseThreePointCross checks the loci, then
 * folds each phenotype class into one of eight masks, where bit i is set when loci[i]'s trait
 * shows. It pairs each mask with its complement, takes the largest pair as parental and the
 * smallest as the double crossovers, and derives the gene order from them. From that order it
 * computes recombination fractions, distances, coincidence and interference, and it collects
 * warnings. The Traits table drives both the order of class names and the check that one trait
 * hides another. InMapOrder sorts symbols by chromosome pair and map position.
 */
#include "tools/Statistics.h"

#include "fly/Drosophila.h"
#include "fly/Error.h"

#include <algorithm>
#include <bit>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

// A visible trait: its category and the trait it shows. Within a category the first trait that
// a fly carries is the one it shows, so a trait hides every later one of its category.
struct Trait {
    // The symbol as it appears in phenotype names and in the chosen loci.
    const char* symbol;
    // Traits share a category when the texts are equal; Hides compares them as strings, not as
    // pointers.
    const char* category;
    // Wording used only in messages.
    const char* shows;
};

// In the order of the phenotype names.
constexpr Trait Traits[] = {
    {"w", "eye colour", "white eyes"},
    {"rb", "eye colour", "ruby eyes"},
    {"pr", "eye colour", "purple eyes"},
    {"se", "eye colour", "sepia eyes"},
    {"B", "eye shape", "Bar eyes"},
    {"L", "eye shape", "Lobe eyes"},
    {"t", "body colour", "tan body"},
    {"b", "body colour", "black body"},
    {"sr", "thorax", "stripe body"},
    {"f", "bristles", "forked bristles"},
    {"jv", "bristles", "javelin bristles"},
    {"sv", "bristles", "shaven bristles"},
    {"vg", "wings", "vestigial wings"},
    {"cu", "wings", "curled wings"},
    {"Cy", "wings", "Curly wings"},
    {"c", "wings", "curved wings"},
    {"cv", "wing veins", "crossveinless wings"},
    {"ci", "wing veins", "cubitus interruptus veins"},
    {"al", "antenna", "aristaless antenna"},
    {"th", "antenna", "thread arista"},
};

// Searches the table in order and gives nullptr for a symbol that is not in it.
const Trait* FindTrait(const std::string& symbol) {
    for (const Trait& trait : Traits)
        if (symbol == trait.symbol)
            return &trait;
    return nullptr;
}

// Index in name order; unknown symbols go last.
std::ptrdiff_t NameRank(const std::string& symbol) {
    const Trait* trait = FindTrait(symbol);
    // Unknown symbols rank as the table size, 20, after every known one.
    return trait ? trait - Traits : std::ssize(Traits);
}

// True when a fly showing `first` could carry `second` unseen.
bool Hides(const std::string& first, const std::string& second) {
    const Trait* a = FindTrait(first);
    const Trait* b = FindTrait(second);
    // Example: Hides("w", "se") is true, Hides("se", "w") is false, and Hides("w", "B") is false
    // because the categories differ. Unknown symbols hide nothing and are hidden by nothing.
    return a && b && a != b && std::string(a->category) == b->category && a < b;
}

std::string HidesMessage(const std::string& first, const std::string& second) {
    // Both symbols must be in the table. Every caller calls this only after Hides returned true,
    // which ensures that.
    return "The trait of " + first + " (" + FindTrait(first)->shows + ") hides that of " + second +
           " (" + FindTrait(second)->shows + "): ";
}

std::vector<std::string> Symbols(const std::string& phenotype) {
    // Example: "w, B (M)" gives {"w", "B"}, while "Wild" and "Wild (F)" give no symbols.
    const std::string name = WithoutSex(phenotype);
    std::vector<std::string> symbols;
    if (name == "Wild")
        return symbols;
    std::size_t start = 0;
    // The loop also visits the piece after a trailing comma and ends once start passes the end. A
    // piece of only spaces is trimmed to nothing and dropped.
    while (start <= name.size()) {
        std::size_t end = name.find(',', start);
        if (end == std::string::npos)
            end = name.size();
        std::string symbol = name.substr(start, end - start);
        symbol.erase(0, symbol.find_first_not_of(' '));
        symbol.erase(symbol.find_last_not_of(' ') + 1);
        if (!symbol.empty())
            symbols.push_back(symbol);
        start = end + 1;
    }
    return symbols;
}

// A percentage with one decimal; the sign kept with its number when the text wraps.
std::string Percent(double fraction) {
    std::ostringstream text;
    text.precision(1);
    // Example: 0.1234 gives "12.3" followed by a no-break space and "%".
    text << std::fixed << 100.0 * fraction << "\u00a0%";
    return text.str();
}

// "p = 0.142", "p < 0.001": three significant digits.
std::string PText(double p) {
    // Without std::fixed the precision counts significant digits, so 0.05 prints as "p = 0.05".
    if (p < 0.001)
        return "p < 0.001";
    std::ostringstream text;
    text.precision(3);
    text << "p = " << p;
    return text.str();
}

// The pair of classes differing from the parental classes at one locus, and the class names.
int Flipped(unsigned mask) {
    // Callers pass a mask with exactly one bit set, and the result is that bit's locus index: 1
    // gives 0, 2 gives 1 and 4 gives 2.
    return mask & 1u ? 0 : mask & 2u ? 1 : 2;
}

} // namespace

double ChiSquareUpperTail(double chiSquare, int degreesOfFreedom) {
    if (degreesOfFreedom < 1)
        throw CGeneralError("A chi-square test needs at least one degree of freedom.");
    if (!std::isfinite(chiSquare) || chiSquare < 0.0)
        throw CGeneralError("A chi-square sum is a finite number of at least zero.");
    // A sum of zero returns 1 directly, since the whole distribution lies at or above it.
    if (chiSquare == 0.0)
        return 1.0;
    const boost::math::chi_squared distribution(degreesOfFreedom);
    // The complement form gives the upper tail directly rather than 1 − cdf, which keeps small
    // tails accurate. For example, 3.84 with one degree of freedom gives about 0.05.
    return boost::math::cdf(boost::math::complement(distribution, chiSquare));
}

double ChiSquareCritical95(int degreesOfFreedom) {
    if (degreesOfFreedom < 1)
        throw CGeneralError("A chi-square test needs at least one degree of freedom.");
    const boost::math::chi_squared distribution(degreesOfFreedom);
    // Returns the value that the upper 5 % of the distribution exceeds: about 3.84 for one degree
    // of freedom and 5.99 for two.
    return boost::math::quantile(boost::math::complement(distribution, 0.05));
}

std::string WithoutSex(const std::string& phenotype) {
    // Both suffixes are 4 characters long. Only one is removed, so "Wild (M)" gives "Wild".
    for (const char* suffix : {" (M)", " (F)"})
        if (phenotype.ends_with(suffix))
            return phenotype.substr(0, phenotype.size() - 4);
    return phenotype;
}

ThreePointCross AnalyseThreePointCross(const std::vector<std::pair<std::string, int>>& classCounts,
                                       const std::array<std::string, 3>& loci) {
    for (int i = 0; i < 3; ++i) {
        if (loci[i].empty())
            throw CGeneralError("Choose three loci to map.");
        for (int j = 0; j < i; ++j)
            if (loci[i] == loci[j])
                throw CGeneralError("Choose three different loci; " + loci[i] +
                                    " was chosen twice.");
    }
    // Every ordered pair is tried, so a hiding trait is caught whichever of the two loci comes
    // first. A locus paired with itself never counts as hidden.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (Hides(loci[i], loci[j]))
                throw CGeneralError(HidesMessage(loci[i], loci[j]) + "a fly with both shows only " +
                                    loci[i] + ", so the classes cannot be told apart.");

    // Flies are grouped by what they show at the three loci; other traits and sexes are merged.
    std::array<int, 8> counts{};
    std::array<bool, 3> seen{};
    long long total = 0;
    for (const auto& [phenotype, count] : classCounts) {
        if (count < 0)
            throw CGeneralError("A class of \"" + phenotype + "\" has a negative count.");
        const std::vector<std::string> symbols = Symbols(phenotype);
        unsigned mask = 0;
        for (const std::string& symbol : symbols) {
            for (int i = 0; i < 3; ++i) {
                if (symbol == loci[i]) {
                    mask |= 1u << i;
                    seen[i] = true;
                }
                // A class showing a trait that hides a chosen locus is refused when it has flies.
                // With "se" among the loci, for example, 3 flies of "w, vg" throw, since w hides
                // se.
                if (Hides(symbol, loci[i]) && count > 0)
                    throw CGeneralError(HidesMessage(symbol, loci[i]) + "flies showing " + symbol +
                                        " may carry " + loci[i] +
                                        " unseen, so the classes cannot be told apart.");
            }
        }
        // Classes with the same mask are added together, which merges sexes and other traits.
        counts[mask] += count;
        total += count;
    }
    for (int i = 0; i < 3; ++i)
        if (!seen[i])
            throw CGeneralError("The trait of " + loci[i] +
                                " shows in no class, so it cannot be mapped with these flies.");
    // total is summed as long long, so it cannot wrap before it is checked against the range of
    // int.
    if (total == 0)
        throw CGeneralError("There are no flies to count.");
    if (total > std::numeric_limits<int>::max())
        throw CGeneralError("There are too many flies to count.");

    // Reciprocal classes (each other's complement) arise from the same crossovers; a pair is
    // named by its member with the lower mask.
    std::array<int, 4> pairMasks{};
    std::array<long long, 4> pairCounts{};
    {
        int pair = 0;
        for (unsigned mask = 0; mask < 8; ++mask)
            if (mask < (mask ^ 7u)) {
                pairMasks[pair] = static_cast<int>(mask);
                pairCounts[pair] = counts[mask] + counts[mask ^ 7u];
                ++pair;
            }
    }
    std::array<int, 4> byCount = {0, 1, 2, 3};
    // Sorts the pairs largest first, with equal counts keeping the lower mask first. The first
    // pair is taken as parental and the last as the double crossovers.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](int a, int b) { return pairCounts[a] > pairCounts[b]; });
    const unsigned parental = static_cast<unsigned>(pairMasks[byCount[0]]);
    const unsigned doubles = static_cast<unsigned>(pairMasks[byCount[3]]);

    // Example: with the loci vg, b and pr, mask 7 is named "pr, b, vg", following the order of
    // Traits; mask 0 is "Wild".
    const auto className = [&](unsigned mask) {
        std::vector<std::string> symbols;
        for (int i = 0; i < 3; ++i)
            if ((mask >> i) & 1u)
                symbols.push_back(loci[i]);
        std::sort(symbols.begin(), symbols.end(), [](const std::string& a, const std::string& b) {
            return NameRank(a) < NameRank(b);
        });
        std::string name;
        for (const std::string& symbol : symbols)
            name += (name.empty() ? "" : ", ") + symbol;
        return name.empty() ? std::string("Wild") : name;
    };
    const auto pairName = [&](int pair) {
        const unsigned mask = static_cast<unsigned>(pairMasks[pair]);
        return className(mask) + " and " + className(mask ^ 7u);
    };

    ThreePointCross result;
    result.total = static_cast<int>(total);

    // In a testcross the two classes of a reciprocal pair arise equally often.
    for (int pair = 0; pair < 4; ++pair) {
        const long long a = counts[pairMasks[pair]];
        const long long b = counts[pairMasks[pair] ^ 7];
        if (a + b == 0)
            continue;
        // Each pair adds (a − b)²/(a + b) with one degree of freedom: 60 and 40 add 400/100 = 4.
        // Empty pairs add nothing, and because total is positive, at least one pair counts.
        result.reciprocalChiSquare += double(a - b) * double(a - b) / double(a + b);
        ++result.reciprocalFreedom;
    }
    if (result.reciprocalFreedom > 0)
        result.reciprocalP =
            ChiSquareUpperTail(result.reciprocalChiSquare, result.reciprocalFreedom);
    // notTestcross only adds a warning, and the analysis goes on.
    result.notTestcross = result.reciprocalP < 0.001;
    if (result.notTestcross) {
        std::ostringstream chiSquare;
        chiSquare.precision(1);
        chiSquare << std::fixed << result.reciprocalChiSquare;
        result.warnings.push_back(
            "These flies do not look like the offspring of a testcross: there the two classes of "
            "each pair (such as " +
            pairName(byCount[0]) +
            ") are about equally large, but here they differ by far more "
            "than chance allows (chi-square " +
            chiSquare.str() + " with " + std::to_string(result.reciprocalFreedom) + " d.f., " +
            PText(result.reciprocalP) +
            "). The order and the distances found are not a genetic map.");
    }

    const auto missingClasses = [&] {
        std::string missing;
        // Runs after the classes are sorted, so the empty classes are listed in sorted order,
        // after the full ones.
        for (const ThreePointClass& shown : result.classes)
            if (shown.count == 0)
                missing += (missing.empty() ? "" : "; ") + shown.name;
        if (!missing.empty())
            result.warnings.push_back("Classes without flies: " + missing +
                                      ". With more offspring the picture is clearer.");
    };
    const auto byCountLargestFirst = [&] {
        std::stable_sort(
            result.classes.begin(), result.classes.end(),
            [](const ThreePointClass& a, const ThreePointClass& b) { return a.count > b.count; });
    };

    // Ties leave the parental or the double-crossover pair, and so the order, undecided.
    const bool parentalClear = pairCounts[byCount[0]] > pairCounts[byCount[1]];
    // Both checks are strict: the parental pair must be strictly the largest and the double pair
    // strictly the smallest.
    const bool doublesClear = pairCounts[byCount[3]] < pairCounts[byCount[2]];
    if (!parentalClear || !doublesClear) {
        if (!parentalClear) {
            result.undetermined = "The order cannot be determined: the pairs of classes " +
                                  pairName(byCount[0]) + " and " + pairName(byCount[1]) +
                                  " are equally large (" + std::to_string(pairCounts[byCount[0]]) +
                                  " flies each), so neither can be called parental.";
        } else if (pairCounts[byCount[1]] == 0) {
            result.undetermined =
                "The order cannot be determined: only the parental classes, " +
                pairName(byCount[0]) +
                ", hold flies. Without crossovers between the loci nothing shows which of them "
                "lies in the middle. Breed more offspring, or map loci that lie farther apart.";
        } else {
            std::string tied;
            int tiedPairs = 0;
            // Lists every pair whose count equals the rarest, starting from the rarest. Counts of
            // 500, 40, 3 and 3, for example, give two tied pairs.
            for (int rank = 3; rank >= 1; --rank)
                if (pairCounts[byCount[rank]] == pairCounts[byCount[3]]) {
                    tied += std::string(tiedPairs == 0 ? "" : "; ") + pairName(byCount[rank]);
                    ++tiedPairs;
                }
            result.undetermined =
                "The order cannot be determined: the rarest pair of classes (the double "
                "crossovers) shows which locus lies in the middle, but " +
                std::to_string(tiedPairs) + " pairs are equally rare (" + tied + ": " +
                std::to_string(pairCounts[byCount[3]]) + " flies each). Breed more offspring.";
        }
        // Without an order, the loci stay as given, coincidence and interference are NaN, and only
        // a clear parental pair gets a role.
        for (int i = 0; i < 3; ++i)
            result.order[i] = loci[i];
        result.coincidence = std::numeric_limits<double>::quiet_NaN();
        result.interference = std::numeric_limits<double>::quiet_NaN();
        for (unsigned mask = 0; mask < 8; ++mask) {
            ThreePointClass shown;
            for (int i = 0; i < 3; ++i)
                shown.mutant[i] = (mask >> i) & 1u;
            shown.name = className(mask);
            shown.count = counts[mask];
            shown.role = parentalClear && (mask == parental || mask == (parental ^ 7u))
                             ? CrossoverRole::Parental
                             : CrossoverRole::Unknown;
            result.classes.push_back(shown);
        }
        byCountLargestFirst();
        missingClasses();
        return result;
    }

    // Relative to the parental classes, each other pair changes the traits on one side of a
    // crossover. A double crossover exchanges only the locus between the two crossovers.
    unsigned middleBit = parental ^ doubles;
    if (std::popcount(middleBit) == 2)
        middleBit ^= 7u;
    const int middle = Flipped(middleBit);
    std::array<int, 3> order{};
    {
        // The two other loci fill the ends in index order; with loci[2] in the middle, order is
        // {0, 2, 1}.
        int end = 0;
        for (int i = 0; i < 3; ++i)
            if (i != middle)
                order[end++ == 0 ? 0 : 2] = i;
        order[1] = middle;
    }
    for (int i = 0; i < 3; ++i)
        result.order[i] = loci[order[i]];

    // The single crossovers between order[0] and the middle exchange order[0] alone.
    std::array<long long, 2> singles{};
    for (unsigned mask = 0; mask < 8; ++mask) {
        ThreePointClass shown;
        for (int i = 0; i < 3; ++i)
            shown.mutant[i] = (mask >> order[i]) & 1u;
        shown.name = className(mask);
        shown.count = counts[mask];

        // Taking the class or its reciprocal partner, the change from the parental class is at
        // most one bit, and the locus it flips decides the role. With parental 1 and order {0, 2,
        // 1}, mask 0 flips locus 0, which is order[0], so it is a single crossover in the first
        // interval.
        unsigned change = mask ^ parental;
        if (std::popcount(change) >= 2)
            change ^= 7u;
        if (change == 0)
            shown.role = CrossoverRole::Parental;
        else if (Flipped(change) == middle)
            shown.role = CrossoverRole::DoubleCrossover;
        else if (Flipped(change) == order[0])
            shown.role = CrossoverRole::SingleFirst;
        else
            shown.role = CrossoverRole::SingleSecond;
        if (shown.role == CrossoverRole::SingleFirst)
            singles[0] += shown.count;
        if (shown.role == CrossoverRole::SingleSecond)
            singles[1] += shown.count;
        if (shown.role == CrossoverRole::DoubleCrossover)
            result.observedDoubles += shown.count;
        result.classes.push_back(shown);
    }
    byCountLargestFirst();

    std::array<long long, 2> recombinants{};
    for (int interval = 0; interval < 2; ++interval) {
        // Each interval's recombinants include the double crossovers, which recombine both
        // intervals. For example, 1000 flies with 100 and 50 singles and 5 doubles give 0.105 and
        // 0.055, that is 10.5 and 5.5 cM.
        recombinants[interval] = singles[interval] + result.observedDoubles;
        result.recombination[interval] = static_cast<double>(recombinants[interval]) / total;
        result.distanceCM[interval] = 100.0 * result.recombination[interval];
    }
    // Expected doubles assume independent intervals: 0.105 × 0.055 × 1000 = 5.775, so coincidence
    // is 5/5.775 ≈ 0.866 and interference ≈ 0.134.
    result.expectedDoubles = result.recombination[0] * result.recombination[1] * total;
    if (result.expectedDoubles > 0.0) {
        result.coincidence = result.observedDoubles / result.expectedDoubles;
        result.interference = 1.0 - result.coincidence;
    } else {
        result.coincidence = std::numeric_limits<double>::quiet_NaN();
        result.interference = std::numeric_limits<double>::quiet_NaN();
        result.warnings.push_back("No double crossovers are expected, as one interval shows no "
                                  "recombination; coincidence and interference cannot be "
                                  "worked out.");
    }
    // Warns when either count is below 5; the example's 5 observed and 5.775 expected give no
    // warning.
    if (result.expectedDoubles > 0.0 &&
        (result.observedDoubles < 5 || result.expectedDoubles < 5.0)) {
        std::ostringstream expected;
        expected.precision(1);
        expected << std::fixed << result.expectedDoubles;
        result.warnings.push_back(
            "Coincidence and interference rest on only " + std::to_string(result.observedDoubles) +
            " double crossover" + (result.observedDoubles == 1 ? "" : "s") + " (" + expected.str() +
            " expected): with so few, chance alone moves them a lot. Breed more offspring for "
            "a reliable value.");
    }

    missingClasses();

    // The smaller parental class should stand out from every other class by more than chance
    // (two standard deviations of the difference of two counts).
    const int smallerParental = std::min(counts[parental], counts[parental ^ 7u]);
    int largestOther = 0;
    for (unsigned mask = 0; mask < 8; ++mask)
        if (mask != parental && mask != (parental ^ 7u))
            largestOther = std::max(largestOther, counts[mask]);
    // Example: a smaller parental class of 100 against a largest other class of 80 differs by 20,
    // which is at most 2√180 ≈ 26.8, so the warning is given.
    if (smallerParental - largestOther <= 2.0 * std::sqrt(double(smallerParental + largestOther)))
        result.warnings.push_back(
            "The parental classes are not clearly the two largest, so the order found may be "
            "wrong. Is this a testcross of a fly heterozygous for all three loci?");
    // Likewise the double crossovers should be clearly the rarest pair.
    const long long rarest = pairCounts[byCount[3]];
    const long long nextRarest = pairCounts[byCount[2]];
    // Example: a rarest pair of 5 and a next pair of 12 differ by 7, which is at most 2√17 ≈ 8.2,
    // so the warning is given.
    if (nextRarest - rarest <= 2.0 * std::sqrt(double(rarest + nextRarest)))
        result.warnings.push_back("The double crossovers (" + pairName(byCount[3]) +
                                  ") are not clearly rarer than the next pair (" +
                                  pairName(byCount[2]) +
                                  "), so the order found may be wrong. Breed more offspring.");

    // Recombination that a fair coin could give as often is no evidence of linkage.
    for (int interval = 0; interval < 2; ++interval) {
        const boost::math::binomial_distribution<double> unlinked(static_cast<double>(total), 0.5);
        // The cdf is the chance of at most this many recombinants when half are expected. For
        // example, 45 of 100 gives about 0.18, which is at least 0.05, so that interval is
        // flagged.
        const double p = boost::math::cdf(unlinked, static_cast<double>(recombinants[interval]));
        result.unlinked[interval] = p >= 0.05;
        if (result.unlinked[interval])
            result.warnings.push_back(
                "Recombination between " + result.order[interval] + " and " +
                result.order[interval + 1] + " is " + Percent(result.recombination[interval]) +
                ", not significantly below 50\u00a0% (" + PText(p) +
                "): these loci may be unlinked, and the distance is not a map distance.");
    }
    return result;
}

char SexOf(const std::string& phenotype) {
    if (phenotype.ends_with(" (M)"))
        return 'M';
    if (phenotype.ends_with(" (F)"))
        return 'F';
    // Returns the character 0 when no sex suffix is present.
    return 0;
}

std::vector<std::string> InMapOrder(std::vector<std::string> symbols) {
    // Places a symbol by its chromosome pair and then its map position on that pair. Unknown
    // symbols get PairCount, which puts them after every pair.
    const auto place = [](const std::string& symbol) {
        for (int pair = 0; pair < PairCount; ++pair)
            for (int slot = 0; slot < LociPerChromosome; ++slot)
                if (symbol == LocusSymbols[pair][slot])
                    return std::pair(pair, MapPositions[pair][slot]);
        return std::pair(PairCount, 0.0f);
    };
    // Places compare by pair first and then by position. The stable sort keeps the given order
    // among equal places, such as unknown symbols.
    std::stable_sort(
        symbols.begin(), symbols.end(),
        [&](const std::string& a, const std::string& b) { return place(a) < place(b); });
    return symbols;
}
