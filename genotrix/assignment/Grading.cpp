/*
 * Grades returned experiment files against the teacher's assignment. Check parses each file and
 * tests that it belongs to this assignment and that its sealed problem, signature and starting
 * flies match what the secret and options regenerate for the named student. Grade then flags files
 * holding the same problem, gives each file to a class member by file name or else by problem
 * owner, and fills one row per member plus one per unmatched file; it scores only rows with no
 * problems, against an answer key regenerated from the secret. ReadReturnedFolder gathers the
 * files within count and size limits, and GradeCsv and AnswerKeyCsv turn the results into CSV.
 */
#include "assignment/Grading.h"

#include "assignment/Answers.h"
#include "assignment/Files.h"
#include "fly/Error.h"
#include "model/AssignmentSection.h"
#include "model/ExperimentFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sodium.h>
#include <sstream>

namespace {

// Tested before each new file is added, so exactly this many .gtx files are allowed and one more
// throws.
constexpr std::size_t MaxReturnedFiles = 5000;
// Together no class's files come near this; it bounds the memory grading takes.
constexpr std::size_t MaxReturnedBytes = 512 * 1024 * 1024;

// Lowercases byte by byte through unsigned char, so file names can be matched with ASCII letters
// compared case-blind.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The genotype written as space-separated tokens, so that two genotypes can be compared as text.
std::string FlyTokens(const CDrosophila& fly) {
    std::ostringstream out;
    WriteFly(out, fly, ' ');
    return out.str();
}

// One returned file as the checks found it.
struct Checked {
    // Points into the caller's vector of files, which must outlive the Checked value.
    const ReturnedFile* File = nullptr;
    // Null when the file could not be parsed.
    std::unique_ptr<Experiment> Opened;
    // The student whose problem the file holds, when it holds one of this assignment.
    std::optional<std::string> Owner;
    // Each reason the file is flagged; any entry keeps its row from being scored.
    std::vector<std::string> Problems;
};

// Whether the file's problem is the one the assignment gave its student, unaltered.
bool ProblemIntact(const TeacherAssignment& assignment, const Experiment& experiment) {
    // The assignment section is dereferenced without a test, so callers pass only experiments that
    // have one. The checks go from cheapest to dearest: the stored key must equal the one derived
    // from the secret and the student's name, the sealed text must open with it, and the signature
    // over the section and that text must match.
    const ExperimentAssignment& section = *experiment.Assignment;
    const SealKey key = StudentSealKey(assignment.Secret, section.Student);
    // Constant-time comparison; both values are SealKey, so their sizes agree.
    if (sodium_memcmp(key.data(), section.Key.data(), key.size()) != 0)
        return false;
    const auto flies = Open(section.SealedProblem, key, MaxSealedProblem);
    if (!flies)
        return false;
    const std::string signature = Signature(assignment.Secret, section, *flies);
    // Sizes are compared first because sodium_memcmp compares a fixed length.
    if (signature.size() != section.Signature.size() ||
        sodium_memcmp(signature.data(), section.Signature.data(), signature.size()) != 0)
        return false;
    // The signature holds; the problem must also be the one the options make for this name.
    const Problem problem = MakeProblem(assignment.Secret, assignment.Options, section.Student);
    if (ProblemFliesText(problem) != *flies || problem.Loci != section.AskedLoci ||
        section.Title != assignment.Options.Title)
        return false;
    // Where the parental generation is still there, it holds the starting flies.
    if (!experiment.Generations.empty() && !experiment.Generations[0]->Mother) {
        const auto& given = experiment.Generations[0]->Flies;
        if (given.size() != problem.Flies.size())
            return false;
        // Flies are compared index by index, so the given flies in another order fail the check.
        for (std::size_t i = 0; i < given.size(); ++i)
            if (given[i]->Sealed != problem.Flies[i].Sealed ||
                FlyTokens(*given[i]->Genotype) != FlyTokens(problem.Flies[i].Genotype))
                return false;
    }
    return true;
}

// Returns at the first fatal problem with Owner left empty. A student missing from the class list
// is recorded but checking goes on, so such a file can still get an Owner and be routed by it.
Checked Check(const TeacherAssignment& assignment, const ReturnedFile& file,
              const std::set<std::string>& names) {
    Checked checked;
    checked.File = &file;
    try {
        checked.Opened = ReadExperiment(file.Contents);
    } catch (const CGeneralError& error) {
        checked.Problems.push_back("the file cannot be read: " + error.message);
        return checked;
    }
    const ExperimentAssignment* section = checked.Opened->Assignment.get();
    if (!section) {
        checked.Problems.push_back("not an experiment of an assignment");
        return checked;
    }
    // The id depends only on the secret, so a file from another assignment is rejected here before
    // any key is derived.
    if (section->Id != AssignmentId(assignment.Secret)) {
        checked.Problems.push_back("a file of another assignment");
        return checked;
    }
    if (!names.count(section->Student))
        checked.Problems.push_back("the problem of \"" + section->Student +
                                   "\", who is not on the class list");
    if (!ProblemIntact(assignment, *checked.Opened)) {
        checked.Problems.push_back("the problem was altered");
        return checked;
    }
    checked.Owner = section->Student;
    return checked;
}

// Only generations that have a mother, the bred ones, are counted; e.g. parents plus an F1 of 120
// and an F2 of 300 give 2 generations and 420 offspring.
void Statistics(const Experiment& experiment, GradeRow& row) {
    for (const auto& generation : experiment.Generations)
        if (generation->Mother) {
            ++row.GenerationsBred;
            row.OffspringBred += generation->Individuals;
        }
    row.ChecksUsed = experiment.Assignment ? experiment.Assignment->ChecksUsed : 0;
}

// E.g. "=SUM(A1)" becomes "'=SUM(A1)"; a name with a comma such as "Doe, Jo" is wrapped in double
// quotes, and a quote inside the text is doubled.
std::string CsvCell(const std::string& text) {
    // A cell a spreadsheet would take for a formula is kept as text.
    std::string cell = !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos
                           ? "'" + text
                           : text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Cells are joined with commas and the row ends with CR LF.
std::string CsvRow(const std::vector<std::string>& cells) {
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i)
        row += (i ? "," : "") + CsvCell(cells[i]);
    return row + "\r\n";
}

// The separator goes only between parts; since the emptiness of the text decides, empty parts at
// the start leave no separator behind them.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// Fixed notation with one decimal; e.g. 12.345 gives "12.3" and 2 gives "2.0".
std::string Rounded(double value) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << value;
    return out.str();
}

} // namespace

GradeTable Grade(const TeacherAssignment& assignment, const std::vector<ReturnedFile>& files) {
    const AssignmentOptions& options = assignment.Options;
    GradeTable table;
    table.PartNames = PartNames(options.Kind, options.LociCount, options.MysteryFlies);
    std::set<std::string> names;
    std::map<std::string, std::size_t> memberOfFile;
    std::map<std::string, std::size_t> memberOfName;
    // Names go into a set for Check, and file names are keyed lowercased so that a returned file
    // matches its student whatever its ASCII case. emplace keeps the first member when two share a
    // key.
    for (std::size_t i = 0; i < assignment.Students.size(); ++i) {
        names.insert(assignment.Students[i].Name);
        memberOfFile.emplace(Lower(assignment.Students[i].FileName), i);
        memberOfName.emplace(assignment.Students[i].Name, i);
    }

    std::vector<Checked> checked;
    for (const ReturnedFile& file : files)
        checked.push_back(Check(assignment, file, names));
    // Two files with one problem: the same file returned twice, by two students or under two
    // names.
    std::map<std::string, std::vector<std::size_t>> filesOfOwner;
    // Files with an Owner are grouped. Each file in a group of n gets n - 1 problems naming the
    // others, so every copy is flagged and none is scored.
    for (std::size_t i = 0; i < checked.size(); ++i)
        if (checked[i].Owner)
            filesOfOwner[*checked[i].Owner].push_back(i);
    for (const auto& [owner, indexes] : filesOfOwner)
        if (indexes.size() > 1)
            for (const std::size_t i : indexes)
                for (const std::size_t j : indexes)
                    if (i != j)
                        checked[i].Problems.push_back("the same file as \"" +
                                                      checked[j].File->FileName + "\"");

    // Each file goes to the student whose file name it has, else to the student whose problem
    // it holds, else to a row of its own.
    std::vector<std::vector<std::size_t>> filesOfMember(assignment.Students.size());
    std::vector<std::size_t> strays;
    for (std::size_t i = 0; i < checked.size(); ++i) {
        Checked& file = checked[i];
        const auto byFile = memberOfFile.find(Lower(file.File->FileName));
        if (byFile != memberOfFile.end()) {
            const std::string& name = assignment.Students[byFile->second].Name;
            // A file matched by name but holding another student's problem stays with the named
            // student, flagged, so it is not scored.
            if (file.Owner && *file.Owner != name)
                file.Problems.push_back("another student's file renamed: it holds the problem "
                                        "of \"" +
                                        *file.Owner + "\"");
            filesOfMember[byFile->second].push_back(i);
        } else if (file.Owner && memberOfName.count(*file.Owner)) {
            filesOfMember[memberOfName.at(*file.Owner)].push_back(i);
        } else {
            strays.push_back(i);
        }
    }

    // Fills a row from its files: it lists every file name and each problem, prefixed with the
    // file name when there are several, takes the statistics from the first file only, and scores
    // only when that file has an Owner and the row has no problem at all.
    auto gradeRow = [&](GradeRow& row, const std::vector<std::size_t>& indexes) {
        if (indexes.empty()) {
            row.Problems.push_back("no file returned");
            return;
        }
        for (const std::size_t i : indexes) {
            const Checked& file = checked[i];
            row.File += (row.File.empty() ? "" : "; ") + file.File->FileName;
            for (const std::string& problem : file.Problems)
                row.Problems.push_back(indexes.size() > 1 ? file.File->FileName + ": " + problem
                                                          : problem);
        }
        const Checked& file = checked[indexes.front()];
        if (file.Opened)
            Statistics(*file.Opened, row);
        // Several files with no other problem still block scoring.
        if (indexes.size() > 1 && row.Problems.empty())
            row.Problems.push_back("more than one file returned");
        if (!file.Owner || !row.Problems.empty())
            return;
        // Opened and its Assignment are non-null past this point, because Check sets Owner only
        // after finding both.
        const StudentAnswer& answer = file.Opened->Assignment->Answer;
        if (answer.Empty()) {
            row.Problems.push_back("no answer");
            return;
        }
        // The answer is checked against a key regenerated from the secret for the owner, not
        // against anything in the file; each right part adds 1 to Score.
        const Problem problem = MakeProblem(assignment.Secret, options, *file.Owner);
        for (const bool right : CheckAnswer(KeyFor(problem), answer)) {
            row.Parts.emplace_back(right);
            row.Score += right;
        }
    };

    for (std::size_t m = 0; m < assignment.Students.size(); ++m) {
        GradeRow& row = table.Rows.emplace_back();
        row.Student = assignment.Students[m].Name;
        gradeRow(row, filesOfMember[m]);
    }
    // A stray row is named after the problem's owner when there is one, else left empty. It is
    // never scored: parts and score are cleared after grading, and a file with no other problem
    // still gets one.
    for (const std::size_t i : strays) {
        GradeRow& row = table.Rows.emplace_back();
        row.Student = checked[i].Owner.value_or("");
        gradeRow(row, {i});
        if (row.Problems.empty())
            row.Problems.push_back("a file of nobody on the class list");
        row.Parts.clear();
        row.Score = 0;
    }
    return table;
}

// Only direct entries of the folder are read, not subfolders. The extension is lowercased before
// the test, so ".GTX" counts too. A file over MaxExperimentFileSize is kept at limit + 1 bytes.
std::vector<ReturnedFile> ReadReturnedFolder(const std::string& folder) {
    std::vector<ReturnedFile> files;
    std::size_t bytes = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(Utf8Path(folder), error);
    if (error)
        throw CGeneralError("Could not read the folder: " + folder);
    for (const auto& entry : entries) {
        const std::filesystem::path& path = entry.path();
        // An entry whose type cannot be read makes is_regular_file return false and is skipped.
        if (Lower(PathText(path.extension())) != ".gtx" || !entry.is_regular_file(error))
            continue;
        if (files.size() == MaxReturnedFiles)
            throw CGeneralError("The folder holds more than 5000 experiment files.");
        files.push_back({PathText(path.filename()), ReadFileStart(path, MaxExperimentFileSize)});
        bytes += files.back().Contents.size();
        if (bytes > MaxReturnedBytes)
            throw CGeneralError("The experiment files in the folder are far larger than a "
                                "class's.");
    }
    // Sorted by byte-wise name, so files reach Grade in one order whatever order the directory
    // lists them in.
    std::sort(files.begin(), files.end(),
              [](const ReturnedFile& a, const ReturnedFile& b) { return a.FileName < b.FileName; });
    return files;
}

// Part cells are "right", "wrong", or empty when the row was not scored; "Out of" is the number of
// parts and the same on every row.
std::string GradeCsv(const GradeTable& table) {
    std::vector<std::string> header = {"Student", "File"};
    header.insert(header.end(), table.PartNames.begin(), table.PartNames.end());
    for (const char* column :
         {"Score", "Out of", "Generations bred", "Offspring bred", "Checks used", "Problems"})
        header.emplace_back(column);
    std::string csv = CsvRow(header);
    for (const GradeRow& row : table.Rows) {
        std::vector<std::string> cells = {row.Student, row.File};
        for (std::size_t i = 0; i < table.PartNames.size(); ++i)
            cells.push_back(
                i < row.Parts.size() && row.Parts[i] ? (*row.Parts[i] ? "right" : "wrong") : "");
        cells.push_back(std::to_string(row.Score));
        cells.push_back(std::to_string(table.PartNames.size()));
        cells.push_back(std::to_string(row.GenerationsBred));
        cells.push_back(std::to_string(row.OffspringBred));
        cells.push_back(std::to_string(row.ChecksUsed));
        cells.push_back(Joined(row.Problems, "; "));
        csv += CsvRow(cells);
    }
    return csv;
}

// Regenerates each student's problem and key from the secret; hidden genotypes are listed for the
// sealed flies only.
std::string AnswerKeyCsv(const TeacherAssignment& assignment) {
    std::string csv = CsvRow({"Student", "File", "Loci", "Hidden genotypes", "Answer"});
    for (const ClassMember& member : assignment.Students) {
        const Problem problem = MakeProblem(assignment.Secret, assignment.Options, member.Name);
        const AnswerKey key = KeyFor(problem);
        std::vector<std::string> hidden;
        for (const StartingFly& fly : problem.Flies) {
            if (!fly.Sealed)
                continue;
            std::vector<std::string> genotypes;
            for (const std::string& locus : problem.Loci) {
                int pair = 0;
                int slot = 0;
                FindLocus(locus, pair, slot);
                // A male's X-linked locus has one allele and is written with "/Y"; e.g. a
                // white-eyed male gives "w/Y". In every other case the pair's allele text is used.
                // NormalGenotype is tried on it, and the raw text is kept when it gives nothing.
                const std::string text =
                    pair == ChrX && !IsFemale(fly.Genotype)
                        ? fly.Genotype.GetPair(pair)->GetChr(0)->alleles[slot] + "/Y"
                        : fly.Genotype.GetPair(pair)->GetAllelePair(slot);
                genotypes.push_back(NormalGenotype(text, locus).value_or(text));
            }
            hidden.push_back(fly.Label + ": " + Joined(genotypes, ", "));
        }
        std::vector<std::string> answer;
        for (std::size_t f = 0; f < key.Genotypes.size(); ++f)
            answer.push_back("Mystery fly " + std::to_string(f + 1) + ": " +
                             Joined(key.Genotypes[f], ", "));
        for (const TraitKey& trait : key.Traits)
            answer.push_back(trait.Locus + ": " + (trait.Dominant ? "dominant" : "recessive") +
                             ", " + (trait.XLinked ? "X-linked" : "autosomal"));
        if (!key.Order.empty())
            answer.push_back("order " + Joined(key.Order, " "));
        // Linked pairs show distance and tolerance to one decimal; e.g. distance 12.34 and
        // tolerance 2 give "12.3 map units (right within 2.0)".
        for (const PairKey& pair : key.Pairs)
            answer.push_back(pair.First + "-" + pair.Second + ": " +
                             (pair.Linked ? "linked, " + Rounded(pair.Distance) + " map units (" +
                                                "right within " + Rounded(pair.Tolerance) + ")"
                                          : std::string("unlinked")));
        csv += CsvRow({member.Name, member.FileName, Joined(problem.Loci, " "),
                       Joined(hidden, "; "), Joined(answer, "; ")});
    }
    return csv;
}
