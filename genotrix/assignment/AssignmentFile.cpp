/*
 * Turns a teacher's assignment into a line-by-line text file and back, and builds new assignments
 * from options and a class list. MakeAssignment checks the options and every name, draws a new
 * secret, and derives each student's key and a file name that no other student shares.
 * WriteAssignmentFile prints the header fields, then one block per student, then "end".
 * ReadAssignmentFile runs Reader, which splits the text into lines and consumes fields in exactly
 * the order the writer prints them, so the two must change together. Every reading failure becomes
 * a CGeneralError naming the line where it was found.
 */
#include "assignment/AssignmentFile.h"

#include "assignment/Answers.h"
#include "fly/Error.h"
#include "model/AssignmentSection.h"
#include "model/FileText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <sstream>

namespace {

const std::string Magic = "Genotrix assignment ";

// Separates the words by single spaces, the form that Reader::Symbols splits again word by word.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Lowers the text one byte at a time through unsigned char, which keeps std::tolower defined for
// bytes above 0x7f. The lowered name is used so that file names differing only in letter case
// count as the same.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Checks a class list's name; raises with what is wrong.
void CheckName(const std::string& name) {
    if (name.empty())
        throw CGeneralError("The class list holds an empty name.");
    if (name.size() > MaxStudentName)
        throw CGeneralError("The name \"" + name.substr(0, 40) + "...\" is longer than " +
                            std::to_string(MaxStudentName) + " bytes.");
    if (!IsUtf8(name))
        throw CGeneralError("The class list is not UTF-8 text.");
    if (name.find_first_of("\r\n") != std::string::npos)
        throw CGeneralError("A name holds a line break.");
}

// After a field is read, next equals the 1-based number of the line just read, so Corrupt can
// report next directly as the line number.
class Reader : FieldReader {
public:
    // An oversized text is left unsplit, so Read can refuse it without scanning it. One trailing
    // '\r' is dropped, so CRLF files read the same. A final newline adds no empty line, because
    // position then equals the size and the loop stops.
    explicit Reader(std::string_view text) : text(text) {
        if (text.size() > MaxAssignmentFileSize)
            return;
        std::size_t position = 0;
        while (position < text.size()) {
            std::size_t end = text.find('\n', position);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(position, end - position);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines.push_back(line);
            position = end + 1;
        }
    }

    TeacherAssignment Read() {
        if (text.size() > MaxAssignmentFileSize) {
            next = 1;
            Corrupt("the file is far larger than any assignment");
        }
        ReadVersion();
        TeacherAssignment assignment;
        AssignmentOptions& o = assignment.Options;
        const std::string id(Field("id"));
        // Remembered because reading the secret moves next on, and the mismatch must be reported
        // at the id line, not the secret line.
        const std::size_t idLine = next;
        const auto secret = FromBase64(Field("secret"), assignment.Secret.size());
        // The decoded secret must fill the fixed-size AssignmentSecret exactly before memcpy
        // copies it.
        if (!secret || secret->size() != assignment.Secret.size())
            Corrupt("a broken secret");
        std::memcpy(assignment.Secret.data(), secret->data(), secret->size());
        // The id is recomputed from the secret, so a file whose id or secret was changed alone is
        // refused.
        if (id != AssignmentId(assignment.Secret)) {
            next = idLine;
            Corrupt("an id that does not belong to the secret");
        }
        o.Title = Text("title", MaxAssignmentTitle);
        const auto kind = AssignmentKindFromName(Field("kind"));
        if (!kind)
            Corrupt("an unknown kind of assignment");
        o.Kind = *kind;
        o.Instructions = Text("instructions", MaxInstructions);
        o.Pool = Symbols(Field("pool"), 20);
        o.LociCount = Number(Field("loci"), 1, MaxAskedLoci);
        o.MysteryFlies = Number(Field("mystery-flies"), 1, MaxMysteryFlies);
        o.FieldSize = Number(Field("field-size"), MinFieldSize, MaxFieldSize);
        o.ChecksAllowed = Number(Field("checks"), 0, MaxChecks);
        o.MapAllowed = Flag(Field("map-allowed"));
        // Both crossing-over numbers share one line: TakeWord removes the first (the resolution),
        // and the rest is the minimum distance.
        std::string_view parameters = Field("crossing-over");
        o.Resolution = Float(TakeWord(parameters));
        o.MinDistance = Float(parameters);
        // This is the same CheckOptions that MakeAssignment and Make apply, and its message is
        // wrapped into the corrupt-file error.
        try {
            CheckOptions(o);
        } catch (const CGeneralError& error) {
            Corrupt("options that make no assignment (" + error.message + ")");
        }
        std::set<std::string> names;
        std::set<std::string> files;
        // Peek looks at the keyword without consuming the line, so the loop stops at the first
        // line that does not start with "student".
        while (Peek() == "student") {
            // Checked before a member is added, so at most MaxClassSize students are read.
            if (assignment.Students.size() == MaxClassSize)
                Corrupt("more students than a class has");
            ClassMember& member = assignment.Students.emplace_back();
            member.Name = Text("student", MaxStudentName);
            try {
                CheckName(member.Name);
            } catch (const CGeneralError& error) {
                Corrupt("a bad student name (" + error.message + ")");
            }
            if (!names.insert(member.Name).second)
                Corrupt("a student named twice");
            member.FileName = Text("file", 255);
            // A stored file name must be unchanged by SafeFileName and end in ".gtx" with at least
            // one character before it; ".gtx" alone (4 bytes) is refused.
            if (member.FileName != SafeFileName(member.FileName) || member.FileName.size() < 5 ||
                member.FileName.substr(member.FileName.size() - 4) != ".gtx")
                Corrupt("a file name that is not a safe \".gtx\" name");
            // Compared lowercased, matching the case-insensitive collision check in
            // MakeAssignment.
            if (!files.insert(Lower(member.FileName)).second)
                Corrupt("a file name given twice");
            member.Loci = Symbols(Field("key-loci"), MaxAskedLoci);
            // ReadAssignmentFile's line vector and current index go in, and the returned index,
            // the one after the key lines, replaces next.
            next = ReadAnswerLines(lines, 1, next, member.Loci, member.Key, "key-",
                                   "Corrupt assignment file: ");
            if (Field("end-student") != "")
                Corrupt("unexpected text after \"end-student\"");
        }
        if (assignment.Students.empty())
            Corrupt("an assignment without students");
        if (Field("end") != "")
            Corrupt("unexpected text after \"end\"");
        // Only empty lines may follow "end"; because next++ runs before Corrupt, the message names
        // the offending line.
        while (next < lines.size())
            if (!lines[next++].empty())
                Corrupt("text after the end of the assignment");
        return assignment;
    }

private:
    [[noreturn]] void Corrupt(const std::string& what) const override {
        throw CGeneralError("Corrupt assignment file: line " + std::to_string(next) + ": " + what +
                            ".");
    }

    // Returns an empty view past the last line; that never equals "student", so the student loop
    // ends at the end of the file.
    std::string_view Peek() const {
        if (next >= lines.size())
            return {};
        return lines[next].substr(0, lines[next].find(' '));
    }

    // At the end of the file, next is raised by one, so the error names the missing line, one past
    // the last line.
    std::string_view Field(std::string_view keyword) {
        if (next >= lines.size()) {
            ++next;
            Corrupt("the file ends early");
        }
        const std::optional<std::string_view> value = KeywordValue(lines[next++], keyword);
        if (!value)
            Corrupt("\"" + std::string(keyword) + "\" expected");
        return *value;
    }

    // The raw value is first limited to twice the limit, which bounds the work on a huge line. The
    // unescaped text is then checked against the limit itself.
    std::string Text(std::string_view keyword, std::size_t limit) {
        const std::string_view value = Field(keyword);
        if (value.size() > 2 * limit)
            Corrupt("an overlong text");
        std::optional<std::string> plain = UnescapeText(value);
        if (!plain)
            Corrupt("a broken escape in a text");
        if (plain->size() > limit)
            Corrupt("an overlong text");
        return std::move(*plain);
    }

    // Each word must be a locus that FindLocus knows (its pair and slot are not used here) and
    // must appear only once. The count must stay at most `most`, and an empty value fails with "no
    // loci".
    std::vector<std::string> Symbols(std::string_view value, std::size_t most) {
        std::vector<std::string> symbols;
        while (!value.empty()) {
            symbols.emplace_back(TakeWord(value));
            int pair = 0;
            int slot = 0;
            if (!FindLocus(symbols.back(), pair, slot))
                Corrupt("an unknown locus");
            if (std::count(symbols.begin(), symbols.end(), symbols.back()) > 1)
                Corrupt("a locus named twice");
            if (symbols.size() > most)
                Corrupt("too many loci");
        }
        if (symbols.empty())
            Corrupt("no loci");
        return symbols;
    }

    // The first line must be Magic followed by a decimal version with nothing after it. A version
    // too large for long long, or above AssignmentFileVersion, counts as saved by a newer version.
    // "1x", "0" or a missing number counts as not an assignment file. With AssignmentFileVersion
    // 1, for example, "2" is newer and "01" parses as 1 and is accepted.
    void ReadVersion() {
        const std::string_view first = lines.empty() ? std::string_view() : lines[0];
        next = 1;
        if (first.substr(0, Magic.size()) != Magic)
            throw CGeneralError("Not a Genotrix assignment file.");
        const std::string_view version = first.substr(Magic.size());
        long long number = 0;
        const auto [end, error] =
            std::from_chars(version.data(), version.data() + version.size(), number);
        if (error == std::errc::result_out_of_range)
            throw CGeneralError("This assignment was saved by a newer version of Genotrix.");
        if (error != std::errc() || end != version.data() + version.size() || number < 1)
            throw CGeneralError("Not a Genotrix assignment file.");
        if (number > AssignmentFileVersion)
            throw CGeneralError("This assignment was saved by a newer version of Genotrix.");
    }

    // text and lines are views into the string given to the constructor, so that string must
    // outlive the Reader.
    std::string_view text;
    std::vector<std::string_view> lines;
    std::size_t next = 0;
};

} // namespace

// Reads each sequence's length from its lead byte: under 0x80 one byte, 110xxxxx two, 1110xxxx
// three, 11110xxx four, and anything else is invalid. Every following byte must be 10xxxxxx.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // 0x7f >> length keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for
        // three, 0x07 for four.
        std::uint32_t code = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto follow = static_cast<unsigned char>(text[i + k]);
            if ((follow >> 6) != 2)
                return false;
            code = code << 6 | (follow & 0x3f);
        }
        // Refuses overlong forms, values above U+10FFFF and surrogates; for example, C0 80 decodes
        // to 0, below the two-byte minimum of 0x80.
        const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Replaces characters one for one, so the length is kept and only an empty text grows, to "-".
// Example: "..Ann:B. " becomes "--Ann-B--".
std::string SafeFileName(const std::string& text) {
    std::string name;
    for (const char c : text)
        name += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
                        std::strchr("/\\:*?\"<>|", c) != nullptr
                    ? '-'
                    : c;
    for (std::size_t i = 0; i < name.size() && name[i] == '.'; ++i)
        name[i] = '-';
    for (std::size_t i = name.size(); i > 0 && (name[i - 1] == '.' || name[i - 1] == ' '); --i)
        name[i - 1] = '-';
    return name.empty() ? "-" : name;
}

// The file name is left empty, and MakeAssignment fills it in. The key is the problem's answer key
// written as a full-marks answer.
ClassMember MakeClassMember(const AssignmentSecret& secret, const AssignmentOptions& options,
                            const std::string& name) {
    ClassMember member;
    member.Name = name;
    const Problem problem = MakeProblem(secret, options, name);
    member.Loci = problem.Loci;
    member.Key = KeyAsAnswer(KeyFor(problem));
    return member;
}

TeacherAssignment MakeAssignment(const AssignmentOptions& options,
                                 const std::vector<std::string>& names) {
    // Every check runs before the secret is drawn, so a refused list builds no assignment at all.
    CheckOptions(options);
    if (names.empty())
        throw CGeneralError("The class list holds no names.");
    if (names.size() > MaxClassSize)
        throw CGeneralError("The class list holds more than 1000 names.");
    std::set<std::string> seen;
    for (const std::string& name : names) {
        CheckName(name);
        if (!seen.insert(name).second)
            throw CGeneralError("The class list names \"" + name + "\" twice.");
    }
    TeacherAssignment assignment;
    assignment.Secret = NewSecret();
    assignment.Options = options;
    std::set<std::string> files;
    for (const std::string& name : names) {
        ClassMember member = MakeClassMember(assignment.Secret, options, name);
        // Names that differ only in what a file name cannot hold, or in case, get a number.
        const std::string base = SafeFileName(name);
        member.FileName = base + ".gtx";
        // Example: "Ann/B" and "Ann:B" both give "Ann-B.gtx". The second is retried as "Ann-B
        // (2).gtx", then "(3)" and so on, until its lowercased name is new.
        for (int copy = 2; !files.insert(Lower(member.FileName)).second; ++copy)
            member.FileName = base + " (" + std::to_string(copy) + ").gtx";
        assignment.Students.push_back(std::move(member));
    }
    return assignment;
}

// The field order must match Reader::Read line for line; the texts that Reader's Text unescapes
// are written through EscapeText, and the secret through Base64.
std::string WriteAssignmentFile(const TeacherAssignment& assignment) {
    const AssignmentOptions& o = assignment.Options;
    std::ostringstream out;
    out << Magic << AssignmentFileVersion << '\n';
    out << "id " << AssignmentId(assignment.Secret) << '\n';
    out << "secret "
        << Base64(std::string_view(reinterpret_cast<const char*>(assignment.Secret.data()),
                                   assignment.Secret.size()))
        << '\n';
    out << "title " << EscapeText(o.Title) << '\n';
    out << "kind " << AssignmentKindName(o.Kind) << '\n';
    out << "instructions " << EscapeText(o.Instructions) << '\n';
    out << "pool " << Joined(o.Pool) << '\n';
    out << "loci " << o.LociCount << '\n';
    out << "mystery-flies " << o.MysteryFlies << '\n';
    out << "field-size " << o.FieldSize << '\n';
    out << "checks " << o.ChecksAllowed << '\n';
    out << "map-allowed " << (o.MapAllowed ? 1 : 0) << '\n';
    out << "crossing-over " << FloatText(o.Resolution) << ' ' << FloatText(o.MinDistance) << '\n';
    for (const ClassMember& member : assignment.Students) {
        out << "student " << EscapeText(member.Name) << '\n';
        out << "file " << EscapeText(member.FileName) << '\n';
        out << "key-loci " << Joined(member.Loci) << '\n';
        WriteAnswerLines(out, member.Key, "key-");
        out << "end-student\n";
    }
    out << "end\n";
    return out.str();
}

// The Reader lives only for this call, so its views into text never outlive the text.
TeacherAssignment ReadAssignmentFile(std::string_view text) {
    return Reader(text).Read();
}
