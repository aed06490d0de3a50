/*
 * Works out a fly's visible traits from its allele pairs, for either an existing organism or a
 * zygote that fertilization would make. One template reads both through the same two calls,
 * At(pair, locus) and Female(), so the rules are written once. Each category is filled from a
 * fixed order of loci, and the earlier locus wins where several show. GetText and Key then read
 * the finished codes, one as a name and one as a number for counting.
 */
#include "phenotype/Drosphen.h"

#include "fly/Drosophila.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

// A genotype as GetAllelePair spells it, "first/second", held as its two alleles so that a
// fly's phenotype is worked out without building a text per locus.
struct Genotype {
    // References, so a Genotype stays valid only while the alleles that GetOrderedAlleles returned
    // them from are alive.
    const std::string& first;
    const std::string& second;

    explicit Genotype(std::pair<const std::string&, const std::string&> alleles)
        : first(alleles.first), second(alleles.second) {}

    // No "+" in the text.
    bool Recessive() const { return !IsWildType(first) && !IsWildType(second); }
    // The text is one of `texts`.
    bool OneOf(std::initializer_list<std::string_view> texts) const {
        // Matches "first/second" without joining the two strings: the length must be first + 1 +
        // second, with the slash right after first. For first "B+" and second "B", "B+/B" has
        // length 4 = 2 + 1 + 1, starts with "B+", has '/' at index 2 and ends with "B".
        for (std::string_view text : texts)
            if (text.size() == first.size() + 1 + second.size() && text.starts_with(first) &&
                text[first.size()] == '/' && text.ends_with(second))
                return true;
        return false;
    }
};

// The genotype of a fly that exists, and of one that fertilization would make.
struct FlyGenotypes {
    const TOrganism& fly;
    Genotype At(int pair, int locus) const {
        return Genotype(fly.GetPair(pair)->GetOrderedAlleles(locus));
    }
    bool Female() const { return IsFemale(fly); }
};
struct ZygoteGenotypes {
    // At indexes pairs by the pair constant, so this order only works while ChrX, Chr2, Chr3 and
    // Chr4 are 0 to 3 in that order.
    explicit ZygoteGenotypes(const CZygote& fly)
        : fly(fly), pairs{fly.GetPair(ChrX), fly.GetPair(Chr2), fly.GetPair(Chr3),
                          fly.GetPair(Chr4)} {}
    Genotype At(int pair, int locus) const { return Genotype(pairs[pair].GetOrderedAlleles(locus)); }
    bool Female() const { return IsFemale(fly); }

    const CZygote& fly;
    const CZygotePair pairs[PairCount];
};

// The symbol of each trait code, as it appears in the phenotype name.
constexpr std::array<const char*, 23> TraitSymbols = {
    "",  "w",  "rb", "pr", "se", "B",  "L", "",   "",   "t",  "b",  "sr",
    "f", "jv", "sv", "vg", "cu", "Cy", "c", "cv", "ci", "al", "th",
};

// Determine, on either kind of fly.
template <class Genotypes>
void DeterminePhenotype(CDrosPhenotype& phenotype, const Genotypes& fly, EyeColourRule rule) {
    // The reset makes a reused object start as a wild-type female; later steps only set codes,
    // never clear them.
    phenotype = CDrosPhenotype();
    // The binding takes the members in declaration order, so it breaks if CDrosPhenotype's fields
    // are reordered.
    auto& [eyeColor, eyeShape, sex, bodyColor, thorax, bristles, wings, wingVeins, antenna] =
        phenotype;
    const Genotype w = fly.At(ChrX, Locus_w);
    const Genotype rb = fly.At(ChrX, Locus_rb);
    const Genotype cv = fly.At(ChrX, Locus_cv);
    const Genotype t = fly.At(ChrX, Locus_t);
    const Genotype f = fly.At(ChrX, Locus_f);
    const Genotype B = fly.At(ChrX, Locus_B);
    const Genotype al = fly.At(Chr2, Locus_al);
    const Genotype Cy = fly.At(Chr2, Locus_Cy);
    const Genotype b = fly.At(Chr2, Locus_b);
    const Genotype pr = fly.At(Chr2, Locus_pr);
    const Genotype vg = fly.At(Chr2, Locus_vg);
    const Genotype L = fly.At(Chr2, Locus_L);
    const Genotype c = fly.At(Chr2, Locus_c);
    const Genotype jv = fly.At(Chr3, Locus_jv);
    const Genotype se = fly.At(Chr3, Locus_se);
    const Genotype th = fly.At(Chr3, Locus_th);
    const Genotype cu = fly.At(Chr3, Locus_cu);
    const Genotype sr = fly.At(Chr3, Locus_sr);
    const Genotype ci = fly.At(Chr4, Locus_ci);
    const Genotype sv = fly.At(Chr4, Locus_sv);

    const std::pair<const Genotype*, TraitCode> eyeColours[] = {
        {&w, WhiteEyes}, {&rb, RubyEyes}, {&pr, PurpleEyes}, {&se, SepiaEyes}};
    // With white and sepia both recessive, FirstMatch stops at WhiteEyes while LastMatch runs on
    // and ends at SepiaEyes.
    for (const auto& [genotype, code] : eyeColours) {
        if (genotype->Recessive()) {
            eyeColor = code;
            if (rule == EyeColourRule::FirstMatch)
                break;
        }
    }

    // Bar counts with one B or two, and with a "-" on either side.
    if (B.OneOf({"B+/B", "B/B", "B/-", "-/B"}))
        eyeShape = BarEyes;
    else if (L.OneOf({"L+/L", "L/L"}))
        eyeShape = LobeEyes;

    // Female needs no step: the reset already left sex at Female.
    if (!fly.Female())
        sex = Male;

    if (t.Recessive())
        bodyColor = TanBody;
    else if (b.Recessive())
        bodyColor = BlackBody;

    if (sr.Recessive())
        thorax = StripeThorax;

    if (f.Recessive())
        bristles = ForkedBristles;
    else if (jv.Recessive())
        bristles = JavelinBristles;
    else if (sv.Recessive())
        bristles = ShavenBristles;

    // Unlike the other wing loci, Cy shows with only one copy.
    if (vg.Recessive())
        wings = VestigialWings;
    else if (cu.Recessive())
        wings = CurledWings;
    else if (Cy.OneOf({"Cy+/Cy", "Cy/Cy"}))
        wings = CurlyWings;
    else if (c.Recessive())
        wings = CurvedWings;

    if (cv.Recessive())
        wingVeins = CrossveinlessVeins;
    else if (ci.Recessive())
        wingVeins = CubitusInterruptusVeins;

    if (al.Recessive())
        antenna = AristalessAntenna;
    else if (th.Recessive())
        antenna = ThreadArista;
}

} // namespace

void CDrosPhenotype::Determine(const TOrganism* fly, EyeColourRule rule) {
    DeterminePhenotype(*this, FlyGenotypes{*fly}, rule);
}

void CDrosPhenotype::Determine(const CZygote& fly, EyeColourRule rule) {
    DeterminePhenotype(*this, ZygoteGenotypes(fly), rule);
}

std::string CDrosPhenotype::GetText(bool withSex) const {
    std::string text;
    // Sex is left out of this list, so the empty symbols at codes 7 and 8 are never read;
    // WildTrait is skipped.
    for (std::uint8_t code :
         {eyeColor, eyeShape, bodyColor, thorax, bristles, wings, wingVeins, antenna}) {
        if (code != WildTrait) {
            text += ", ";
            text += TraitSymbols[code];
        }
    }
    // Every symbol went in with a leading ", ", so the first two characters are dropped. For white
    // eyes and vestigial wings, ", w, vg" becomes "w, vg".
    if (text.empty())
        text = "Wild";
    else
        text.erase(0, 2);
    // The sex follows "Wild" as well, giving "Wild (F)".
    if (withSex)
        text += sex == Male ? " (M)" : " (F)";
    return text;
}

std::uint64_t CDrosPhenotype::Key(bool withSex) const {
    // Seven bits per trait code (every code is below 128); the sex only as GetText shows it.
    std::uint64_t key = withSex ? (sex == Male ? 1 : 2) : 0;
    for (std::uint8_t code :
         {eyeColor, eyeShape, bodyColor, thorax, bristles, wings, wingVeins, antenna})
        key = key << 7 | code;
    return key;
}
