/*
 * Turns an Experiment into line-based text and back. Writer first names every fly by a reference,
 * "kept:N" for a kept parent or "G:F" for fly F of generation G, both counted from 1. It then
 * writes the header, the optional assignment part, the kept parents, the generations, the jars and
 * the chosen flies by reference. Reader walks the same lines in the same order, keeps one line
 * counter that every error quotes, and checks each size against a limit. Parent references wait in
 * `pending` until all generations are read; only then do they become pointers and get checked for
 * sex and order.
 */
#include "model/ExperimentFile.h"

#include "fly/Error.h"
#include "model/AssignmentSection.h"
#include "model/FileText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The first line is this text followed by the version; ReadVersion checks both.
const std::string Magic = "Genotrix experiment ";

// A value that matches none of the cases falls through and is written as "icons".
const char* KindName(ExperimentKind kind) {
    switch (kind) {
    case ExperimentKind::Table:
        return "table";
    case ExperimentKind::Chart:
        return "chart";
    case ExperimentKind::Icons:
        break;
    }
    return "icons";
}

class Writer {
public:
    // Kept parents are named before the generations. A fly missing from the map, a null pointer
    // included, is written as "none" by Ref.
    explicit Writer(const Experiment& experiment) : experiment(experiment) {
        for (std::size_t i = 0; i < experiment.KeptParents.size(); ++i)
            refs.emplace(experiment.KeptParents[i].get(), "kept:" + std::to_string(i + 1));
        for (std::size_t g = 0; g < experiment.Generations.size(); ++g) {
            const auto& flies = experiment.Generations[g]->Flies;
            for (std::size_t f = 0; f < flies.size(); ++f)
                refs.emplace(flies[f].get(), std::to_string(g + 1) + ":" + std::to_string(f + 1));
        }
    }

    std::string Text() {
        // The order of these lines is the order Reader::Read expects, so the two must change
        // together.
        out << Magic << ExperimentFileVersion << '\n';
        out << "name " << EscapeText(experiment.Name) << '\n';
        out << "male-parent-file " << EscapeText(experiment.MaleParentFile) << '\n';
        out << "female-parent-file " << EscapeText(experiment.FemaleParentFile) << '\n';
        out << "next-filial-number " << experiment.NextFilialNumber << '\n';
        if (experiment.Assignment)
            WriteAssignmentSection(out, *experiment.Assignment);
        for (const auto& fly : experiment.KeptParents)
            Fly("kept-parent", *fly);
        for (const auto& generation : experiment.Generations)
            Generation(*generation);
        for (const ExperimentJar& jar : experiment.Jars)
            out << "jar " << jar.Count << ' ' << EscapeText(jar.Name) << '\n';
        out << "next-father " << Ref(experiment.NextFather) << '\n';
        out << "next-mother " << Ref(experiment.NextMother) << '\n';
        out << "microscope " << Ref(experiment.MicroscopeFly) << '\n';
        out << "selected " << Selected() << '\n';
        out << "end\n";
        return out.str();
    }

private:
    std::string Ref(const ExperimentFly* fly) const {
        const auto found = refs.find(fly);
        return found == refs.end() ? "none" : found->second;
    }

    // Generations are numbered from 1; a Selected pointer that names no generation is written as
    // "none".
    std::string Selected() const {
        for (std::size_t g = 0; g < experiment.Generations.size(); ++g)
            if (experiment.Generations[g].get() == experiment.Selected)
                return std::to_string(g + 1);
        return "none";
    }

    // A fly takes two lines: its keyword line with both flags as 0 or 1 and the escaped label,
    // then either its genotype line or its sealed line.
    void Fly(const char* keyword, const ExperimentFly& fly) {
        out << keyword << ' ' << (fly.UsedAsParent ? 1 : 0) << ' ' << (fly.InJar ? 1 : 0) << ' '
            << EscapeText(fly.Label) << '\n';
        if (fly.Sealed) {
            Sealed(fly);
            return;
        }
        out << "genotype ";
        WriteFly(out, *fly.Genotype, ' ');
        out << '\n';
    }

    // A sealed fly's genotype, sealed in its place in the file.
    void Sealed(const ExperimentFly& fly) {
        if (!experiment.Assignment)
            throw CGeneralError("A sealed fly belongs to an assignment.");
        // Sealing needs the assignment's key, so without an assignment the whole write fails with
        // an error. SealGenotype is also given the fly's own reference.
        out << "sealed " << SealGenotype(*fly.Genotype, experiment.Assignment->Key, Ref(&fly))
            << '\n';
    }

    void Generation(const ExperimentGeneration& generation) {
        out << "generation " << EscapeText(generation.Name) << '\n';
        out << "kind " << KindName(generation.Kind) << '\n';
        out << "collapsed " << (generation.Collapsed ? 1 : 0) << '\n';
        out << "mother " << Ref(generation.Mother) << '\n';
        out << "father " << Ref(generation.Father) << '\n';
        // Both parameters go through FloatText and are read back by Parameter as two
        // space-separated words.
        out << "crossing-over " << FloatText(generation.Resolution) << ' '
            << FloatText(generation.MinDistance) << '\n';
        out << "individuals " << generation.Individuals << '\n';
        out << "sexes-separated " << (generation.SexesSeparated ? 1 : 0) << '\n';
        // The reader accepts fly lines only in an icon generation and phenotype lines only in the
        // other kinds.
        for (const auto& fly : generation.Flies)
            Fly("fly", *fly);
        for (const auto& [phenotype, count] : generation.Tally)
            out << "phenotype " << count << ' ' << EscapeText(phenotype) << '\n';
        out << "end-generation\n";
    }

    const Experiment& experiment;
    std::unordered_map<const ExperimentFly*, std::string> refs;
    std::ostringstream out;
};

// Raised for any fault on the first line, which carries no line number.
[[noreturn]] void NotAnExperiment() {
    throw CGeneralError("Not a Genotrix experiment file.");
}

[[noreturn]] void Newer() {
    throw CGeneralError("This experiment was saved by a newer version of Genotrix.");
}

// The length of a UTF-8 text in UTF-16 code units, as the program's text fields count it.
std::size_t Utf16Length(std::string_view text) {
    // Counts one unit for every byte that starts a character, meaning any byte not of the form
    // 10xxxxxx, and one more for each four-byte lead: the two bytes of "é" make 1 unit, and a
    // four-byte character makes 2.
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units;
        // A four-byte sequence is a character beyond the basic plane: a surrogate pair.
        if (byte >= 0xF0)
            ++units;
    }
    return units;
}

// Editors on some systems begin UTF-8 text with a byte-order mark.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Reads the text line by line; every fault names the line it is on.
class Reader : FieldReader {
public:
    // Only views the text, so the text must outlive the reader; the assignment lines handed on are
    // views into it too.
    explicit Reader(std::string_view text) : text(text) {}

    std::unique_ptr<Experiment> Read() {
        // The size is checked before anything else, so an oversized file is never parsed.
        if (text.size() > MaxExperimentFileSize)
            throw CGeneralError(
                "Corrupt experiment file: the file is far larger than any experiment.");
        if (text.starts_with(ByteOrderMark))
            position = ByteOrderMark.size();
        ReadVersion();
        auto experiment = std::make_unique<Experiment>();
        experiment->Name = Text("name", MaxExperimentNameLength, "an experiment name");
        experiment->MaleParentFile = Text("male-parent-file", MaxExperimentPathLength, "a path");
        experiment->FemaleParentFile =
            Text("female-parent-file", MaxExperimentPathLength, "a path");
        // The next filial number must be at least 1.
        experiment->NextFilialNumber = Number(Field("next-filial-number"), 1);
        // The assignment part, when present, comes before any fly. Its key is kept in `assignment`
        // so that the sealed flies read afterwards can be opened.
        if (Peek() == "assignment")
            experiment->Assignment = AssignmentSection();
        assignment = experiment->Assignment.get();
        while (Peek() == "kept-parent") {
            experiment->KeptParents.push_back(Fly("kept-parent"));
            // A kept parent exists only because some generation names it as a parent, so an
            // unmarked one is rejected.
            if (!experiment->KeptParents.back()->UsedAsParent)
                Corrupt("a kept parent that is no parent");
        }
        while (Peek() == "generation") {
            if (experiment->Generations.size() >= MaxExperimentGenerations) {
                // The counter is advanced by hand because the extra line has only been peeked, not
                // read, and the message must name that line.
                ++line;
                Corrupt("more generations than an experiment holds (" +
                        std::to_string(MaxExperimentGenerations) + ")");
            }
            experiment->Generations.push_back(Generation());
        }
        while (Peek() == "jar") {
            if (experiment->Jars.size() >= MaxExperimentJars) {
                ++line;
                Corrupt("more jars than an experiment holds (" + std::to_string(MaxExperimentJars) +
                        ")");
            }
            // A jar line holds a count of at least 0, a space and the escaped name; with no space,
            // the name is empty.
            ExperimentJar& jar = experiment->Jars.emplace_back();
            const std::string_view value = Field("jar");
            const std::size_t space = value.find(' ');
            jar.Count = Number(value.substr(0, space), 0);
            jar.Name =
                Bounded(Unescape(space == std::string_view::npos ? "" : value.substr(space + 1)),
                        MaxJarNameLength, "a jar name");
        }
        // This also reads the chosen-fly lines, so it must come after the jars and before "end".
        ResolveReferences(*experiment);
        if (Field("end") != "")
            Corrupt("unexpected text after \"end\"");
        // After "end" only empty lines may follow, such as those left by a trailing newline.
        while (!AtEnd())
            if (!NextLine().empty())
                Corrupt("text after the end of the experiment");
        return experiment;
    }

private:
    // `slot` points at a generation's Mother or Father member. Each generation is its own heap
    // object, so the pointer stays valid while the unique_ptr moves into the experiment.
    struct PendingRef {
        ExperimentFly** slot;
        std::string ref;
        std::size_t line;
        // The number of generations before the one this parent reference belongs to.
        int generation;
    };

    // Quotes `line`, the number of the last line read, counted from 1.
    [[noreturn]] void Corrupt(const std::string& what) const override {
        throw CGeneralError("Corrupt experiment file: line " + std::to_string(line) + ": " + what +
                            ".");
    }

    bool AtEnd() const { return position >= text.size(); }

    // Reading past the end is reported on the line after the last.
    std::string_view NextLine() {
        if (AtEnd()) {
            ++line;
            Corrupt("the file ends early");
        }
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view current = text.substr(position, end - position);
        // This may move one past the text's end when the last line has no newline, and AtEnd
        // counts that as the end.
        position = end + 1;
        ++line;
        // A trailing carriage return is dropped, so files with CRLF line ends read the same.
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        return current;
    }

    // The keyword of the next line, without reading it; empty at the end.
    std::string_view Peek() const {
        // Peeking moves neither the position nor the line count. A blank line peeks as empty,
        // which matches no keyword.
        if (AtEnd())
            return {};
        const std::size_t end = text.find_first_of(" \r\n", position);
        return text.substr(position,
                           (end == std::string_view::npos ? text.size() : end) - position);
    }

    static std::string Quoted(std::string_view keyword) {
        std::string quoted(1, '"');
        quoted.append(keyword);
        quoted += '"';
        return quoted;
    }

    // The value of the next line, which must begin with the keyword.
    std::string_view Field(std::string_view keyword) {
        // The line is consumed even when the keyword is wrong, so the error names that line.
        const std::optional<std::string_view> value = KeywordValue(NextLine(), keyword);
        if (!value)
            Corrupt(Quoted(keyword) + " expected");
        return *value;
    }

    // The text of a field, `what` at most `longest` UTF-16 code units long.
    std::string Text(std::string_view keyword, int longest, const std::string& what) {
        return Bounded(Unescape(Field(keyword)), longest, what);
    }

    std::string Bounded(std::string text, int longest, const std::string& what) const {
        // Limits count UTF-16 units rather than bytes: a 200-unit limit admits 200 "é" although
        // they take 400 bytes.
        if (Utf16Length(text) > static_cast<std::size_t>(longest))
            Corrupt(what + " longer than the program makes (" + std::to_string(longest) +
                    " characters)");
        return text;
    }

    std::string Unescape(std::string_view value) const {
        std::optional<std::string> plain = UnescapeText(value);
        if (!plain)
            Corrupt("a broken escape in a text");
        return std::move(*plain);
    }

    int Number(std::string_view value, int least) const {
        // The value is parsed as long long so that a number past the range of int is caught by the
        // limit below rather than narrowed. `least` is 0 for counts that may be empty and 1
        // elsewhere; both cases use the same message.
        const std::optional<long long> parsed = IntegerFromText<long long>(value);
        if (!parsed)
            Corrupt("a number expected");
        const long long number = *parsed;
        if (number < least)
            Corrupt("a negative or zero count");
        if (number > MaxExperimentCount)
            Corrupt("an absurdly large count");
        return static_cast<int>(number);
    }

    // Splits off the first space-separated word of `value`.
    std::unique_ptr<ExperimentFly> Fly(std::string_view keyword) {
        // `flies` counts kept parents and generation flies together across the whole file. The fly
        // line has only been peeked so far, so it is counted by hand.
        if (++flies > MaxExperimentFlies) {
            ++line;
            Corrupt("more flies than an experiment keeps (" + std::to_string(MaxExperimentFlies) +
                    ")");
        }
        auto fly = std::make_unique<ExperimentFly>();
        std::string_view value = Field(keyword);
        // The first two words are the UsedAsParent and InJar flags; everything after them, spaces
        // included, is the label.
        fly->UsedAsParent = Flag(TakeWord(value));
        fly->InJar = Flag(TakeWord(value));
        fly->Label = Bounded(Unescape(value), MaxFlyLabelLength, "a fly label");
        // A sealed fly has a "sealed" line in place of its "genotype" line and is opened with the
        // assignment's key into a new CDrosophila.
        if (Peek() == "sealed") {
            fly->Genotype = std::make_unique<CDrosophila>();
            fly->Sealed = true;
            if (!assignment)
                Corrupt("a sealed fly outside an assignment");
            if (!OpenGenotype(Field("sealed"), assignment->Key, *fly->Genotype))
                Corrupt("a sealed fly that does not open");
            return fly;
        }
        const std::string_view genotype = Field("genotype");
        // The first word must be the sex, so every stored genotype states it; ReadFly then parses
        // the whole line, sex included.
        const std::string_view sex = genotype.substr(0, genotype.find(' '));
        if (sex != "[M]" && sex != "[F]")
            Corrupt("a genotype without the sex \"[M]\" or \"[F]\"");
        fly->Genotype = std::make_unique<CDrosophila>();
        std::istringstream in{std::string(genotype)};
        try {
            ReadFly(in, *fly->Genotype);
        } catch (const CGeneralError&) {
            Corrupt("a genotype that breaks the fly-file rules");
        }
        in >> std::ws;
        if (!in.eof())
            Corrupt("a genotype that breaks the fly-file rules");
        return fly;
    }

    // The lines of the assignment part, read by its own reader.
    std::unique_ptr<ExperimentAssignment> AssignmentSection() {
        // `first` is the number of the "assignment" line, which is read next. Lines are collected
        // up to and including the first line that is exactly "end-assignment", at most
        // MaxAssignmentSectionLines of them. Without an end line, reading stops with an error at
        // the limit or at the end of the file.
        const std::size_t first = line + 1;
        std::vector<std::string_view> lines;
        do {
            if (lines.size() == MaxAssignmentSectionLines)
                Corrupt("an assignment longer than any");
            lines.push_back(NextLine());
        } while (lines.back() != "end-assignment");
        return ReadAssignmentSection(lines, first);
    }

    // Corrupt never returns, so no value is needed after the last check.
    ExperimentKind Kind(std::string_view value) const {
        if (value == "icons")
            return ExperimentKind::Icons;
        if (value == "table")
            return ExperimentKind::Table;
        if (value == "chart")
            return ExperimentKind::Chart;
        Corrupt("an unknown kind of generation");
    }

    std::unique_ptr<ExperimentGeneration> Generation() {
        auto generation = std::make_unique<ExperimentGeneration>();
        generation->Name = Text("generation", MaxGenerationNameLength, "a generation name");
        generation->Kind = Kind(Field("kind"));
        generation->Collapsed = Flag(Field("collapsed"));
        // `parentsOf` gets one entry per generation, so its size is the number of generations
        // already read: the third generation gets 2 and may take parents only from generations 1
        // and 2.
        const int earlier = static_cast<int>(parentsOf.size());
        // Braced initializers are evaluated left to right, so Field runs before `line` is copied,
        // and each entry carries the line of its own reference.
        pending.push_back({&generation->Mother, std::string(Field("mother")), line, earlier});
        pending.push_back({&generation->Father, std::string(Field("father")), line, earlier});
        // Only the mother's index is stored; ResolveReferences uses it for the line it reports.
        parentsOf.emplace_back(generation.get(), pending.size() - 2);
        std::string_view parameters = Field("crossing-over");
        generation->Resolution = Parameter(TakeWord(parameters));
        generation->MinDistance = Parameter(parameters);
        generation->Individuals = Number(Field("individuals"), 0);
        // The ceiling depends on the kind: icon generations keep every fly, while the others only
        // count.
        const int most = generation->Kind == ExperimentKind::Icons ? MaxIconsPerGeneration
                                                                   : MaxGenerationIndividuals;
        if (generation->Individuals > most)
            Corrupt("more individuals than a generation of its kind has (" + std::to_string(most) +
                    ")");
        generation->SexesSeparated = Flag(Field("sexes-separated"));
        while (Peek() == "fly") {
            if (generation->Kind != ExperimentKind::Icons)
                Corrupt("flies in a table or chart generation");
            generation->Flies.push_back(Fly("fly"));
        }
        // The counts are summed in long long, because many counts that each stay under the limit
        // can pass the range of int together.
        long long total = 0;
        std::unordered_set<std::string> names;
        while (Peek() == "phenotype") {
            if (generation->Kind == ExperimentKind::Icons)
                Corrupt("counts in an icon generation");
            std::string_view value = Field("phenotype");
            const int count = Number(TakeWord(value), 1);
            std::string name = Bounded(Unescape(value), MaxPhenotypeNameLength, "a phenotype name");
            // Names must be non-empty and distinct within a generation, because Count would merge
            // a repeated name into one row.
            if (name.empty() || !names.insert(name).second)
                Corrupt("an empty or repeated phenotype name");
            if (names.size() > MaxPhenotypeClasses)
                Corrupt("more phenotype classes than a generation has (" +
                        std::to_string(MaxPhenotypeClasses) + ")");
            // `classes` counts phenotype rows across every generation of the file.
            if (++classes > MaxExperimentPhenotypeClasses)
                Corrupt("more phenotype classes than an experiment holds (" +
                        std::to_string(MaxExperimentPhenotypeClasses) + ")");
            total += count;
            generation->Tally.emplace_back(std::move(name), count);
        }
        // Individuals must equal the number of flies in an icon generation and the sum of the
        // counts in the others: rows of 30 and 12 need "individuals 42".
        const long long kept = generation->Kind == ExperimentKind::Icons
                                   ? static_cast<long long>(generation->Flies.size())
                                   : total;
        if (kept != generation->Individuals)
            Corrupt("the counts do not add up to the number of individuals");
        if (Field("end-generation") != "")
            Corrupt("unexpected text after \"end-generation\"");
        return generation;
    }

    // A fly named by a reference; none for "none". `before`, where given, is the number of
    // generations the fly must come from: a generation is bred from flies that were there.
    ExperimentFly* Resolve(const Experiment& experiment, const std::string& ref, bool keptAllowed,
                           std::optional<int> before = std::nullopt) const {
        if (ref == "none")
            return nullptr;
        const std::string_view all(ref);
        const std::size_t colon = all.find(':');
        if (colon == std::string_view::npos)
            Corrupt("a broken reference to a fly");
        // A kept parent is written as "kept:N" with N counted from 1, and is accepted only where
        // keptAllowed is set.
        if (all.substr(0, colon) == "kept") {
            const int index = Number(all.substr(colon + 1), 1);
            if (!keptAllowed || index > static_cast<int>(experiment.KeptParents.size()))
                Corrupt("a reference to a fly that does not exist");
            return experiment.KeptParents[index - 1].get();
        }
        const int g = Number(all.substr(0, colon), 1);
        const int f = Number(all.substr(colon + 1), 1);
        // With `before` equal to 2, "3:1" is refused: a generation may only be bred from
        // generations read before it.
        if (before && g > *before)
            Corrupt("a generation bred from itself or from a later generation");
        // The generation number is checked before it indexes Generations, because || stops at the
        // first true test.
        if (g > static_cast<int>(experiment.Generations.size()) ||
            f > static_cast<int>(experiment.Generations[g - 1]->Flies.size()))
            Corrupt("a reference to a fly that does not exist");
        return experiment.Generations[g - 1]->Flies[f - 1].get();
    }

    void ResolveReferences(Experiment& experiment) {
        // Each pending reference is resolved with the counter set to its own line, so errors name
        // it; the counter is put back before the remaining fields are read.
        const std::size_t endLine = line;
        for (const PendingRef& ref : pending) {
            line = ref.line;
            *ref.slot = Resolve(experiment, ref.ref, true, ref.generation);
        }
        // A generation has both parents or neither. With parents, the mother must be female, the
        // father male, and both marked as used.
        for (const auto& [generation, first] : parentsOf) {
            line = pending[first].line;
            const bool mother = generation->Mother != nullptr;
            if (mother != (generation->Father != nullptr))
                Corrupt("a generation with only one parent");
            if (!mother)
                continue;
            if (!IsFemale(*generation->Mother->Genotype) || IsFemale(*generation->Father->Genotype))
                Corrupt("parents of the wrong sex");
            if (!generation->Mother->UsedAsParent || !generation->Father->UsedAsParent)
                Corrupt("a parent not marked as a parent");
        }
        line = endLine;
        // keptAllowed is false here, so a chosen fly can never be a kept parent.
        experiment.NextFather = Resolve(experiment, std::string(Field("next-father")), false);
        // A chosen parent counted into a jar stays chosen.
        if (experiment.NextFather && IsFemale(*experiment.NextFather->Genotype))
            Corrupt("a next father that is female");
        experiment.NextMother = Resolve(experiment, std::string(Field("next-mother")), false);
        if (experiment.NextMother && !IsFemale(*experiment.NextMother->Genotype))
            Corrupt("a next mother that is male");
        experiment.MicroscopeFly = Resolve(experiment, std::string(Field("microscope")), false);
        if (experiment.MicroscopeFly && experiment.MicroscopeFly->InJar)
            Corrupt("a fly in the microscope that is in a jar");
        // The value is either "none" or a generation number counted from 1.
        const std::string_view selected = Field("selected");
        if (selected != "none") {
            const int index = Number(selected, 1);
            if (index > static_cast<int>(experiment.Generations.size()))
                Corrupt("a selected generation that does not exist");
            experiment.Selected = experiment.Generations[index - 1].get();
        }
    }

    // The version is whole numbers separated by full stops ("1", "2.0", "1.1"): any version above
    // this program's is newer, and "1.0" is "1".
    void ReadVersion() {
        // An empty text is reported as not an experiment rather than as a file that ends early.
        const std::string_view first = AtEnd() ? std::string_view() : NextLine();
        if (first.substr(0, Magic.size()) != Magic)
            NotAnExperiment();
        std::vector<std::string_view> parts;
        std::string_view rest = first.substr(Magic.size());
        // Splits the version at each full stop; every part must be a non-empty run of digits, so
        // "1." and "1..2" are refused.
        for (std::size_t dot = 0; dot != std::string_view::npos;) {
            dot = rest.find('.');
            const std::string_view part = rest.substr(0, dot);
            if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos)
                NotAnExperiment();
            // Without leading zeros, so that longer is larger.
            parts.push_back(part.substr(std::min(part.find_first_not_of('0'), part.size())));
            rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        }
        const std::string current = std::to_string(ExperimentFileVersion);
        // A major part made only of zeros strips to empty.
        if (parts[0].empty())
            NotAnExperiment(); // there never was a version 0
        // The majors are compared as digit strings, first by length and then character by
        // character, which orders numbers of any length without overflow. With this program at
        // version 1, "10" is newer and "01" equals "1".
        const bool newerMajor = parts[0].size() != current.size() ? parts[0].size() > current.size()
                                                                  : parts[0] > current;
        // Any nonzero part after the major counts as a newer minor, but only when the majors are
        // equal: with version 2 current, "1.5" still reads while "2.1" does not.
        const bool newerMinor = std::any_of(parts.begin() + 1, parts.end(),
                                            [](std::string_view part) { return !part.empty(); });
        if (newerMajor || (parts[0] == current && newerMinor))
            Newer();
    }

    std::string_view text;
    std::size_t position = 0;
    std::size_t line = 0;
    // Limits that run over the whole file rather than over one generation.
    int flies = 0;
    int classes = 0;
    // Null until the header is read, and for the rest of the file when it has no assignment.
    const ExperimentAssignment* assignment = nullptr;
    std::vector<PendingRef> pending;
    // Each generation with the index in `pending` of its mother's reference.
    std::vector<std::pair<ExperimentGeneration*, std::size_t>> parentsOf;
};

} // namespace

// A Writer fills one string stream, so each call uses a fresh Writer.
std::string WriteExperiment(const Experiment& experiment) {
    return Writer(experiment).Text();
}

// A fresh Reader per call, since its line counter, pending references and limit counters belong to
// a single reading.
std::unique_ptr<Experiment> ReadExperiment(std::string_view text) {
    return Reader(text).Read();
}
