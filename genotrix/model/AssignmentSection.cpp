/*
 * Writes and reads the assignment section of an experiment file, and the answer lines that section
 * and other sections hold. Each line is a keyword with a value. WriteAssignmentSection emits the
 * lines in a fixed order ending with "end-assignment". The SectionReader in the anonymous
 * namespace walks the same order with its cursor `next`, and any failed check throws CGeneralError
 * naming the file line. ReadAnswerLines reuses the reader for answer lines found elsewhere,
 * starting at a given index and returning where they stop. Writer and reader must change together:
 * a field written but not read, or read in another order, makes the reader reject the file.
 */
#include "model/AssignmentSection.h"

#include "fly/Drosophila.h"
#include "fly/Error.h"
#include "model/FileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

// UnknownGenotypes, and any value outside the three enumerators, fall through to "genotypes".
// These names are what "kind" lines hold.
const char* AssignmentKindName(AssignmentKind kind) {
    switch (kind) {
    case AssignmentKind::ModeOfInheritance:
        return "inheritance";
    case AssignmentKind::GeneMapping:
        return "mapping";
    case AssignmentKind::UnknownGenotypes:
        break;
    }
    return "genotypes";
}

// Inverts AssignmentKindName by trying each kind in turn. Any other text, such as "Mapping" with a
// capital, gives nothing.
std::optional<AssignmentKind> AssignmentKindFromName(std::string_view name) {
    for (const AssignmentKind kind :
         {AssignmentKind::UnknownGenotypes, AssignmentKind::ModeOfInheritance,
          AssignmentKind::GeneMapping})
        if (name == AssignmentKindName(kind))
            return kind;
    return std::nullopt;
}

// Scans the pair-by-slot symbol table and reports the first match. An empty symbol never matches,
// even against an empty table entry. On failure `pair` and `slot` are left as the caller set them.
bool FindLocus(std::string_view symbol, int& pair, int& slot) {
    for (int p = 0; p < PairCount; ++p)
        for (int s = 0; s < LociPerChromosome; ++s)
            if (!symbol.empty() && symbol == LocusSymbols[p][s]) {
                pair = p;
                slot = s;
                return true;
            }
    return false;
}

// to_chars without a precision gives the shortest text that from_chars reads back to the same
// double, so Distance parses it exactly; 12.5 is written as "12.5".
std::string DistanceText(double distance) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, distance);
    return std::string(buffer, result.ptr);
}

namespace {

// Stands for an optional left empty, both when writing and when reading back as nullopt.
const char* Unanswered = "?";

std::string Choice(const std::optional<bool>& value, const char* yes, const char* no) {
    return value ? (*value ? yes : no) : Unanswered;
}

// `lines` is held by reference and its views point into text the caller owns, so both must outlive
// the reader. `firstLine` is the file line of lines[0] and is used only in error messages. Corrupt
// overrides the base's hook, so inherited helpers such as Number report through it too.
class SectionReader : FieldReader {
public:
    SectionReader(const std::vector<std::string_view>& lines, std::size_t firstLine,
                  std::string_view errorPrefix = "Corrupt experiment file: ")
        : lines(lines), firstLine(firstLine), errorPrefix(errorPrefix) {}

    // Each Field call consumes exactly one line in the order the writer uses. The only optional
    // lines are the answers and "reasoning", which are detected with Peek.
    std::unique_ptr<ExperimentAssignment> Read() {
        auto assignment = std::make_unique<ExperimentAssignment>();
        ExperimentAssignment& a = *assignment;
        // The version is compared as text, so a padded "02" is rejected just like an unknown
        // number.
        if (Field("assignment") != std::to_string(AssignmentSectionVersion))
            Corrupt("an assignment of an unknown version");
        a.Id = std::string(Field("assignment-id"));
        // Exactly 32 lowercase hexadecimal digits; uppercase is rejected.
        if (a.Id.size() != 32 || !std::all_of(a.Id.begin(), a.Id.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            Corrupt("an assignment id that is not 32 hexadecimal digits");
        a.Title = Text("title", MaxAssignmentTitle);
        const auto kind = AssignmentKindFromName(Field("kind"));
        if (!kind)
            Corrupt("an unknown kind of assignment");
        a.Kind = *kind;
        a.Student = Text("student", MaxStudentName);
        a.Instructions = Text("instructions", MaxInstructions);
        std::string_view loci = Field("asked-loci");
        while (!loci.empty()) {
            const std::string symbol(TakeWord(loci));
            int pair = 0;
            int slot = 0;
            if (!FindLocus(symbol, pair, slot))
                Corrupt("an unknown locus");
            if (std::find(a.AskedLoci.begin(), a.AskedLoci.end(), symbol) != a.AskedLoci.end())
                Corrupt("a locus asked twice");
            a.AskedLoci.push_back(symbol);
            // The size is checked after the push, so the error comes with the locus one past
            // MaxAskedLoci.
            if (a.AskedLoci.size() > static_cast<std::size_t>(MaxAskedLoci))
                Corrupt("more asked loci than an assignment has");
        }
        if (a.AskedLoci.empty())
            Corrupt("an assignment that asks about no locus");
        std::string_view checks = Field("checks");
        // "checks" holds the allowed count (0 to MaxChecks), then the used count (bounded by the
        // allowed count just read), then a tag. The tag is kept as the rest of the line and
        // checked only after the seal key, which it depends on, has been read.
        a.ChecksAllowed = Number(TakeWord(checks), 0, MaxChecks);
        a.ChecksUsed = Number(TakeWord(checks), 0, a.ChecksAllowed);
        const std::string checksTag(checks);
        a.MapAllowed = Flag(Field("map-allowed"));
        std::string_view parameters = Field("crossing-over");
        a.Resolution = Parameter(TakeWord(parameters));
        a.MinDistance = Parameter(parameters);
        const auto key = KeyFromText(Field("seal-key"));
        if (!key)
            Corrupt("a broken seal key");
        a.Key = *key;
        // A count changed by hand counts as every check used: nothing is gained by it, and
        // the student's work still opens.
        if (checksTag != CheckCountTag(a.Key, a.Id, a.ChecksUsed))
            a.ChecksUsed = a.ChecksAllowed;
        a.SealedProblem = std::string(Field("problem"));
        if (a.SealedProblem.empty() || a.SealedProblem.size() > MaxSealedProblem)
            Corrupt("a missing or overlong problem");
        a.Signature = std::string(Field("signature"));
        // Only the length is checked here; 32 bytes in base64 take 44 characters, including one
        // padding '='.
        if (a.Signature.size() != 44) // base64 of 32 bytes
            Corrupt("a broken signature");
        Answers(a.AskedLoci, a.Answer, "answer-");
        if (Peek() == "reasoning")
            a.Answer.Reasoning = Text("reasoning", MaxReasoning);
        // Field returns the text after the keyword, so "end-assignment" must stand alone on its
        // line.
        if (Field("end-assignment") != "")
            Corrupt("unexpected text after \"end-assignment\"");
        // The section has to be the last of the lines given.
        if (next != lines.size())
            Corrupt("text after the end of the assignment");
        return assignment;
    }

    // The answer lines whose keywords begin with `prefix`, from line `start` on; returns the
    // index of the first line after them.
    std::size_t Answers(std::size_t start, const std::vector<std::string>& loci,
                        StudentAnswer& answer, const std::string& prefix) {
        // Moves the cursor to `start` so that Corrupt reports lines relative to it.
        next = start;
        Answers(loci, answer, prefix);
        return next;
    }

private:
    [[noreturn]] void Corrupt(const std::string& what) const override {
        throw CGeneralError(errorPrefix + "line " +
                            std::to_string(firstLine + (next == 0 ? 0 : next - 1)) + ": " + what +
                            ".");
    }

    // Returns the keyword of the next line without consuming it. Past the end it returns an empty
    // view, which ends the answer loops.
    std::string_view Peek() const {
        if (next >= lines.size())
            return {};
        const std::string_view line = lines[next];
        return line.substr(0, line.find(' '));
    }

    // The line is consumed even when its keyword does not match, since `next` is advanced before
    // the check.
    std::string_view Field(std::string_view keyword) {
        if (next >= lines.size()) {
            ++next;
            Corrupt("the assignment ends early");
        }
        const std::optional<std::string_view> value = KeywordValue(lines[next++], keyword);
        if (!value)
            Corrupt("\"" + std::string(keyword) + "\" expected");
        return *value;
    }

    std::string Text(std::string_view keyword, std::size_t limit) {
        return Unescape(Field(keyword), limit);
    }

    // Raw text longer than twice the limit is rejected before decoding, and the decoded length is
    // then checked against the limit itself.
    std::string Unescape(std::string_view value, std::size_t limit) const {
        if (value.size() > 2 * limit)
            Corrupt("an overlong text");
        std::optional<std::string> plain = UnescapeText(value);
        if (!plain)
            Corrupt("a broken escape in a text");
        if (plain->size() > limit)
            Corrupt("an overlong text");
        return std::move(*plain);
    }

    // A three-valued read: yes, no, or "?" for unanswered. Any other word is corrupt.
    std::optional<bool> Choice(std::string_view value, std::string_view yes,
                               std::string_view no) const {
        if (value == yes)
            return true;
        if (value == no)
            return false;
        if (value != Unanswered)
            Corrupt("\"" + std::string(yes) + "\", \"" + std::string(no) + "\" or \"?\" expected");
        return std::nullopt;
    }

    std::string AskedLocus(const std::vector<std::string>& loci, std::string_view symbol) const {
        if (std::find(loci.begin(), loci.end(), symbol) == loci.end())
            Corrupt("an answer about a locus not asked");
        return std::string(symbol);
    }

    // The whole value must parse. "12.5cM" fails because parsing stops before "cM"; NaN,
    // infinities and values outside 0 to MaxDistance fail as well.
    double Distance(std::string_view value) const {
        double number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) ||
            number < 0 || number > MaxDistance)
            Corrupt("a distance from 0 to 100 expected");
        return number;
    }

    // The groups must come in this order: genotypes, traits, pairs, then at most one order line. A
    // genotype line after a trait is left unconsumed, and the caller's next Field fails on it. The
    // sets reject a second answer to the same question.
    void Answers(const std::vector<std::string>& loci, StudentAnswer& answer,
                 const std::string& prefix) {
        const std::string genotypeKey = prefix + "genotype";
        const std::string traitKey = prefix + "trait";
        const std::string pairKey = prefix + "pair";
        const std::string orderKey = prefix + "order";
        std::set<std::pair<int, std::string>> genotypes;
        std::set<std::string> traits;
        std::set<std::pair<std::string, std::string>> pairs;
        while (Peek() == genotypeKey) {
            std::string_view value = Field(genotypeKey);
            GenotypeAnswer& g = answer.Genotypes.emplace_back();
            // A fly number from 1 to MaxMysteryFlies, an asked locus, then a genotype of one word
            // of at most 20 characters.
            g.Fly = Number(TakeWord(value), 1, MaxMysteryFlies);
            g.Locus = AskedLocus(loci, TakeWord(value));
            if (value.empty() || value.size() > 20 || value.find(' ') != std::string_view::npos)
                Corrupt("a genotype of one short word expected");
            g.Genotype = std::string(value);
            if (!genotypes.emplace(g.Fly, g.Locus).second)
                Corrupt("a genotype answered twice");
        }
        while (Peek() == traitKey) {
            std::string_view value = Field(traitKey);
            TraitAnswer& t = answer.Traits.emplace_back();
            t.Locus = AskedLocus(loci, TakeWord(value));
            t.Dominant = Choice(TakeWord(value), "dominant", "recessive");
            t.XLinked = Choice(value, "x-linked", "autosomal");
            if (!traits.insert(t.Locus).second)
                Corrupt("a trait answered twice");
        }
        while (Peek() == pairKey) {
            std::string_view value = Field(pairKey);
            PairAnswer& p = answer.Pairs.emplace_back();
            p.First = AskedLocus(loci, TakeWord(value));
            p.Second = AskedLocus(loci, TakeWord(value));
            if (p.First == p.Second)
                Corrupt("a pair of one locus");
            p.Linked = Choice(TakeWord(value), "linked", "unlinked");
            // A distance may follow only "linked"; "?" or "unlinked" followed by a number is
            // corrupt.
            if (!value.empty()) {
                if (p.Linked != true)
                    Corrupt("a distance of loci not linked");
                p.Distance = Distance(value);
            }
            // The pair is keyed with its loci sorted, so "b a" after "a b" counts as the same
            // answer.
            if (!pairs.emplace(std::min(p.First, p.Second), std::max(p.First, p.Second)).second)
                Corrupt("a pair answered twice");
        }
        if (Peek() == orderKey) {
            std::string_view value = Field(orderKey);
            while (!value.empty()) {
                answer.Order.push_back(AskedLocus(loci, TakeWord(value)));
                if (answer.Order.size() > static_cast<std::size_t>(MaxAskedLoci))
                    Corrupt("an order of more loci than asked");
            }
            // Turning the order into a set shrinks it only if some locus appears twice.
            if (std::set<std::string>(answer.Order.begin(), answer.Order.end()).size() !=
                answer.Order.size())
                Corrupt("an order naming a locus twice");
        }
    }

    const std::vector<std::string_view>& lines;
    std::size_t firstLine;
    std::string errorPrefix;
    std::size_t next = 0;
};

} // namespace

// Texts are escaped; loci, the problem and the signature are written as they are, matching what
// the reader accepts.
void WriteAssignmentSection(std::ostream& out, const ExperimentAssignment& a) {
    out << "assignment " << AssignmentSectionVersion << '\n';
    out << "assignment-id " << a.Id << '\n';
    out << "title " << EscapeText(a.Title) << '\n';
    out << "kind " << AssignmentKindName(a.Kind) << '\n';
    out << "student " << EscapeText(a.Student) << '\n';
    out << "instructions " << EscapeText(a.Instructions) << '\n';
    out << "asked-loci";
    for (const std::string& locus : a.AskedLoci)
        out << ' ' << locus;
    out << '\n';
    // The tag is derived from the key, the id and the used count, so the reader can recognise a
    // count that was edited by hand.
    out << "checks " << a.ChecksAllowed << ' ' << a.ChecksUsed << ' '
        << CheckCountTag(a.Key, a.Id, a.ChecksUsed) << '\n';
    out << "map-allowed " << (a.MapAllowed ? 1 : 0) << '\n';
    out << "crossing-over " << FloatText(a.Resolution) << ' ' << FloatText(a.MinDistance) << '\n';
    out << "seal-key " << KeyText(a.Key) << '\n';
    out << "problem " << a.SealedProblem << '\n';
    out << "signature " << a.Signature << '\n';
    WriteAnswerLines(out, a.Answer, "answer-");
    if (!a.Answer.Reasoning.empty())
        out << "reasoning " << EscapeText(a.Answer.Reasoning) << '\n';
    out << "end-assignment\n";
}

// Mirror of SectionReader::Answers, in the same group order. A distance is written only with
// "linked", and an empty order writes no line.
void WriteAnswerLines(std::ostream& out, const StudentAnswer& answer, const std::string& prefix) {
    for (const GenotypeAnswer& g : answer.Genotypes)
        out << prefix << "genotype " << g.Fly << ' ' << g.Locus << ' ' << g.Genotype << '\n';
    for (const TraitAnswer& t : answer.Traits)
        out << prefix << "trait " << t.Locus << ' ' << Choice(t.Dominant, "dominant", "recessive")
            << ' ' << Choice(t.XLinked, "x-linked", "autosomal") << '\n';
    for (const PairAnswer& p : answer.Pairs) {
        out << prefix << "pair " << p.First << ' ' << p.Second << ' '
            << Choice(p.Linked, "linked", "unlinked");
        if (p.Linked == true && p.Distance)
            out << ' ' << DistanceText(*p.Distance);
        out << '\n';
    }
    if (!answer.Order.empty()) {
        out << prefix << "order";
        for (const std::string& locus : answer.Order)
            out << ' ' << locus;
        out << '\n';
    }
}

// Returns the assignment or throws CGeneralError; it never returns a partial section.
std::unique_ptr<ExperimentAssignment>
ReadAssignmentSection(const std::vector<std::string_view>& lines, std::size_t firstLine) {
    return SectionReader(lines, firstLine).Read();
}

// Lines before `start` are ignored. The returned index is that of the first line that is not an
// answer line, which equals `start` when there are none.
std::size_t ReadAnswerLines(const std::vector<std::string_view>& lines, std::size_t firstLine,
                            std::size_t start, const std::vector<std::string>& loci,
                            StudentAnswer& answer, const std::string& prefix,
                            std::string_view errorPrefix) {
    return SectionReader(lines, firstLine, errorPrefix).Answers(start, loci, answer, prefix);
}
