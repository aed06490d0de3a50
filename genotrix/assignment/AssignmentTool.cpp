/*
 * Runs a teacher's command line with three commands. make builds an assignment from options and a
 * class list, then writes the assignment file, every student file and an answer-key CSV into a
 * folder. remake reads an assignment file and writes student files again. grade reads an
 * assignment file and a folder of returned files and prints a grade CSV. RunAssignmentTool
 * dispatches on the first argument, each command parses the rest with Parse, and argument mistakes
 * and other failures end as exit codes 2 and 1.
 */
#include "assignment/AssignmentTool.h"

#include "assignment/AssignmentFile.h"
#include "assignment/Files.h"
#include "assignment/Grading.h"
#include "fly/Error.h"
#include "model/ExperimentFile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <ostream>

namespace {

const char* Usage =
    "Usage:\n"
    "  genotrix-assignment make --kind genotypes|inheritance|mapping --students NAMES.txt\n"
    "      --out FOLDER [--title TEXT] [--instructions TEXT] [--loci w,b,vg,...] [--count N]\n"
    "      [--flies N] [--checks N] [--map allowed|locked]\n"
    "  genotrix-assignment remake ASSIGNMENT.gta --out FOLDER [--student NAME]\n"
    "  genotrix-assignment grade ASSIGNMENT.gta FOLDER\n";

// The byte bound passed to ReadFileStart when reading a class list; a longer result is refused.
constexpr std::size_t MaxClassListSize = 1024 * 1024;

// Bad arguments: the message, then the usage.
struct UsageError {
    std::string message;
};

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

// Arguments before from are skipped, which is the command word at index 0. An argument starting
// with "--" must be in known and always takes the next argument as its value, even one starting
// with "--", so "--title --out" sets the title to "--out". Every other argument is positional.
Arguments Parse(const std::vector<std::string>& arguments, std::size_t from,
                const std::vector<std::string>& known) {
    Arguments parsed;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            parsed.positional.push_back(argument);
            continue;
        }
        if (std::find(known.begin(), known.end(), argument) == known.end())
            throw UsageError{"Unknown option " + argument + "."};
        if (i + 1 == arguments.size())
            throw UsageError{"The option " + argument + " needs a value."};
        if (!parsed.options.emplace(argument, arguments[++i]).second)
            throw UsageError{"The option " + argument + " is given twice."};
    }
    return parsed;
}

// The whole text must parse as an int: "12x", "+5", "" and values beyond int are refused here,
// while "-3" passes and is left to the later option checks.
int WholeNumber(const std::string& text, const std::string& option) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError{"The option " + option + " needs a whole number."};
    return number;
}

// Strips spaces, tabs and carriage returns at both ends, so CRLF class lists lose their '\r'; an
// all-blank text gives "".
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The class list: a file of one name a line, or a number of students.
std::vector<std::string> ClassList(const std::string& argument) {
    std::error_code error;
    const bool isNumber =
        !argument.empty() &&
        std::all_of(argument.begin(), argument.end(), [](char c) { return c >= '0' && c <= '9'; });
    // An all-digit argument is a student count only when no file of that name exists; "30" gives
    // "Student 1" to "Student 30" unless a file called "30" is present.
    if (isNumber && !std::filesystem::exists(Utf8Path(argument), error)) {
        // More than four digits counts as over the limit without calling std::stoi, which could
        // overflow on a long run of digits.
        const int count = argument.size() > 4 ? MaxClassSize + 1 : std::stoi(argument);
        if (count < 1 || count > MaxClassSize)
            throw CGeneralError("A class has 1 to 1000 students.");
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i)
            names.push_back("Student " + std::to_string(i));
        return names;
    }
    std::string text = ReadFileStart(Utf8Path(argument), MaxClassListSize);
    if (text.size() > MaxClassListSize)
        throw CGeneralError("The class list " + argument + " is far larger than any class.");
    // Drops a leading UTF-8 byte order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    if (!IsUtf8(text))
        throw CGeneralError("The class list " + argument + " is not UTF-8 text.");
    std::vector<std::string> names;
    std::size_t position = 0;
    // Using <= lets the last line count even without a final newline. Blank lines are skipped, so
    // an empty file yields no names, which MakeAssignment refuses.
    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos)
            end = text.size();
        std::string name = Trimmed(std::string_view(text).substr(position, end - position));
        if (!name.empty())
            names.push_back(std::move(name));
        position = end + 1;
    }
    return names;
}

std::vector<std::string> LociList(const std::string& text) {
    std::vector<std::string> loci;
    std::size_t position = 0;
    // Splits on commas the same way: "w, b,,vg" gives w, b and vg.
    while (position <= text.size()) {
        std::size_t end = text.find(',', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string locus = Trimmed(std::string_view(text).substr(position, end - position));
        if (!locus.empty())
            loci.push_back(locus);
        position = end + 1;
    }
    return loci;
}

// An empty only writes every student's file; otherwise just the file of the student whose name
// matches exactly. Each experiment is made from the secret, the options and the name, so remake
// needs nothing but the assignment file.
void WriteStudentFiles(const TeacherAssignment& assignment, const std::filesystem::path& folder,
                       const std::string& only) {
    for (const ClassMember& member : assignment.Students) {
        if (!only.empty() && member.Name != only)
            continue;
        const auto experiment =
            MakeStudentExperiment(assignment.Secret, assignment.Options, member.Name);
        WriteWholeFile(folder / Utf8Path(member.FileName), WriteExperiment(*experiment));
    }
}

// A failure of create_directories is ignored; the folder is accepted only if it is a directory
// afterwards, so an existing folder is reused.
std::filesystem::path OutputFolder(const std::string& text) {
    const std::filesystem::path folder = Utf8Path(text);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        throw CGeneralError("Could not make the folder " + text + ".");
    return folder;
}

int Make(const std::vector<std::string>& arguments, std::ostream& out) {
    const Arguments parsed = Parse(arguments, 1,
                                   {"--kind", "--students", "--out", "--title", "--instructions",
                                    "--loci", "--count", "--flies", "--checks", "--map"});
    if (!parsed.positional.empty())
        throw UsageError{"Unexpected argument " + parsed.positional.front() + "."};
    for (const char* required : {"--kind", "--students", "--out"})
        if (!parsed.options.count(required))
            throw UsageError{std::string("The option ") + required + " is missing."};
    const auto kind = AssignmentKindFromName(parsed.options.at("--kind"));
    if (!kind)
        throw UsageError{"The kind is genotypes, inheritance or mapping."};
    AssignmentOptions options = DefaultOptions(*kind);
    const auto option = [&](const char* name) -> const std::string* {
        const auto found = parsed.options.find(name);
        return found == parsed.options.end() ? nullptr : &found->second;
    };
    if (const auto* title = option("--title"))
        options.Title = *title;
    if (const auto* instructions = option("--instructions"))
        options.Instructions = *instructions;
    if (const auto* loci = option("--loci"))
        options.Pool = LociList(*loci);
    if (const auto* count = option("--count"))
        options.LociCount = WholeNumber(*count, "--count");
    // --flies sets the field size for mode-of-inheritance assignments and the number of mystery
    // flies for the other kinds.
    if (const auto* flies = option("--flies")) {
        const int number = WholeNumber(*flies, "--flies");
        (*kind == AssignmentKind::ModeOfInheritance ? options.FieldSize : options.MysteryFlies) =
            number;
    }
    if (const auto* checks = option("--checks"))
        options.ChecksAllowed = WholeNumber(*checks, "--checks");
    if (const auto* map = option("--map")) {
        if (*map != "allowed" && *map != "locked")
            throw UsageError{"The option --map is allowed or locked."};
        options.MapAllowed = *map == "allowed";
    }
    // Checked before the class list is read, so option errors are reported first.
    CheckOptions(options);
    const std::vector<std::string> names = ClassList(parsed.options.at("--students"));
    const TeacherAssignment assignment = MakeAssignment(options, names);
    const std::filesystem::path folder = OutputFolder(parsed.options.at("--out"));
    // The assignment file first: without it the student files can be neither graded nor made
    // again.
    const std::string assignmentFile = SafeFileName(options.Title) + ".gta";
    // The assignment file and the answer key are written owner-only, the student files with
    // default access. The assignment file is named after the title through SafeFileName.
    WriteWholeFile(folder / Utf8Path(assignmentFile), WriteAssignmentFile(assignment),
                   FileAccess::OwnerOnly);
    WriteStudentFiles(assignment, folder, "");
    WriteWholeFile(folder / "Answer key.csv", AnswerKeyCsv(assignment), FileAccess::OwnerOnly);
    out << "Made " << assignment.Students.size() << " student files, \"" << assignmentFile
        << "\" and \"Answer key.csv\" in " << PathText(folder) << ".\n";
    return 0;
}

TeacherAssignment ReadAssignment(const std::string& path) {
    const std::string text = ReadFileStart(Utf8Path(path), MaxAssignmentFileSize);
    return ReadAssignmentFile(text);
}

int Remake(const std::vector<std::string>& arguments, std::ostream& out) {
    const Arguments parsed = Parse(arguments, 1, {"--out", "--student"});
    if (parsed.positional.size() != 1 || !parsed.options.count("--out"))
        throw UsageError{"remake needs the assignment file and --out FOLDER."};
    const TeacherAssignment assignment = ReadAssignment(parsed.positional[0]);
    const std::string only =
        parsed.options.count("--student") ? parsed.options.at("--student") : std::string();
    // The name is checked against the class list before any folder is made.
    if (!only.empty() &&
        std::none_of(assignment.Students.begin(), assignment.Students.end(),
                     [&](const ClassMember& member) { return member.Name == only; }))
        throw CGeneralError("\"" + only + "\" is not on the assignment's class list.");
    const std::filesystem::path folder = OutputFolder(parsed.options.at("--out"));
    WriteStudentFiles(assignment, folder, only);
    out << "Made the student files again in " << PathText(folder) << ".\n";
    return 0;
}

int GradeCommand(const std::vector<std::string>& arguments, std::ostream& out) {
    // grade takes no options: the assignment file and the folder are its two positional arguments.
    const Arguments parsed = Parse(arguments, 1, {});
    if (parsed.positional.size() != 2)
        throw UsageError{"grade needs the assignment file and the folder of returned files."};
    const TeacherAssignment assignment = ReadAssignment(parsed.positional[0]);
    const GradeTable table = Grade(assignment, ReadReturnedFolder(parsed.positional[1]));
    out << GradeCsv(table);
    return 0;
}

} // namespace

// Returns 0 on success. After a usage error it writes the message and the usage to err and returns
// 2; after a CGeneralError it writes the message alone and returns 1. Other exceptions pass to the
// caller.
int RunAssignmentTool(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    try {
        if (arguments.empty())
            throw UsageError{"A command is missing."};
        if (arguments[0] == "make")
            return Make(arguments, out);
        if (arguments[0] == "remake")
            return Remake(arguments, out);
        if (arguments[0] == "grade")
            return GradeCommand(arguments, out);
        if (arguments[0] == "--help" || arguments[0] == "-h") {
            out << Usage;
            return 0;
        }
        throw UsageError{"Unknown command " + arguments[0] + "."};
    } catch (const UsageError& error) {
        err << "genotrix-assignment: " << error.message << '\n' << Usage;
        return 2;
    } catch (const CGeneralError& error) {
        err << "genotrix-assignment: " << error.message << '\n';
        return 1;
    }
}
