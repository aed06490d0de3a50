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
    const std::string& first;
    const std::string& second;

    Genotype(const CChromosomePair& pair, int locus) : Genotype(pair.GetOrderedAlleles(locus)) {}

    // No "+" in the text.
    bool Recessive() const { return !IsWildType(first) && !IsWildType(second); }
    // The text is one of `texts`.
    bool OneOf(std::initializer_list<std::string_view> texts) const {
        for (std::string_view text : texts)
            if (text.size() == first.size() + 1 + second.size() && text.starts_with(first) &&
                text[first.size()] == '/' && text.ends_with(second))
                return true;
        return false;
    }

private:
    explicit Genotype(std::pair<const std::string&, const std::string&> alleles)
        : first(alleles.first), second(alleles.second) {}
};

// The symbol of each trait code, as it appears in the phenotype name.
constexpr std::array<const char*, 23> TraitSymbols = {
    "",  "w",  "rb", "pr", "se", "B",  "L", "",   "",   "t",  "b",  "sr",
    "f", "jv", "sv", "vg", "cu", "Cy", "c", "cv", "ci", "al", "th",
};

} // namespace

void CDrosPhenotype::Determine(const TOrganism* fly, EyeColourRule rule) {
    *this = CDrosPhenotype();
    const CChromosomePair& x = *fly->GetPair(ChrX);
    const CChromosomePair& two = *fly->GetPair(Chr2);
    const CChromosomePair& three = *fly->GetPair(Chr3);
    const CChromosomePair& four = *fly->GetPair(Chr4);

    const Genotype w(x, Locus_w);
    const Genotype rb(x, Locus_rb);
    const Genotype cv(x, Locus_cv);
    const Genotype t(x, Locus_t);
    const Genotype f(x, Locus_f);
    const Genotype B(x, Locus_B);
    const Genotype al(two, Locus_al);
    const Genotype Cy(two, Locus_Cy);
    const Genotype b(two, Locus_b);
    const Genotype pr(two, Locus_pr);
    const Genotype vg(two, Locus_vg);
    const Genotype L(two, Locus_L);
    const Genotype c(two, Locus_c);
    const Genotype jv(three, Locus_jv);
    const Genotype se(three, Locus_se);
    const Genotype th(three, Locus_th);
    const Genotype cu(three, Locus_cu);
    const Genotype sr(three, Locus_sr);
    const Genotype ci(four, Locus_ci);
    const Genotype sv(four, Locus_sv);

    const std::pair<const Genotype*, TraitCode> eyeColours[] = {
        {&w, WhiteEyes}, {&rb, RubyEyes}, {&pr, PurpleEyes}, {&se, SepiaEyes}};
    for (const auto& [genotype, code] : eyeColours) {
        if (genotype->Recessive()) {
            eyeColor = code;
            if (rule == EyeColourRule::FirstMatch)
                break;
        }
    }

    if (B.OneOf({"B+/B", "B/B", "B/-", "-/B"}))
        eyeShape = BarEyes;
    else if (L.OneOf({"L+/L", "L/L"}))
        eyeShape = LobeEyes;

    if (!IsFemale(*fly))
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

std::string CDrosPhenotype::GetText(bool withSex) const {
    std::string text;
    for (std::uint8_t code :
         {eyeColor, eyeShape, bodyColor, thorax, bristles, wings, wingVeins, antenna}) {
        if (code != WildTrait) {
            text += ", ";
            text += TraitSymbols[code];
        }
    }
    if (text.empty())
        text = "Wild";
    else
        text.erase(0, 2);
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
