/*
 * Turns a generation's flies and tally into phenotype classes, then into spreadsheet text.
 * CountPhenotypes runs every fly and tally entry through Classes, which merges entries by name and
 * keeps per-sex counts; Rows turns each class into cells, passing names through NameCell.
 * AppendCsv quotes those cells and ends each line in CR LF, while GenerationTabText joins them
 * with tabs after flattening tabs and line breaks to spaces.
 */
#include "model/Export.h"

#include <string_view>
#include <unordered_map>

namespace {

// Only stripped from tally names when the generation has SexesSeparated; otherwise a name ending
// this way stays whole as its own class.
constexpr std::string_view MaleSuffix = " (M)";
constexpr std::string_view FemaleSuffix = " (F)";

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

class Classes {
public:
    // Merges counts into one row per name, in order of first appearance. A row splits by sex only
    // if its first entry had a known sex. Example: "white" male 3 then unsexed 2 gives Total 5,
    // Males 3, Females 0. If the unsexed entry came first, the sexes would stay none and later
    // sexed counts would reach only Total.
    void Add(const std::string& name, int count, std::optional<bool> female) {
        // try_emplace leaves the index alone for a name already seen, so entry points at the
        // existing row; for a new name it records the row the push_back below will create.
        const auto [entry, isNew] = index.try_emplace(name, rows.size());
        if (isNew) {
            rows.push_back({name, 0, std::nullopt, std::nullopt});
            if (female) {
                rows.back().Males = 0;
                rows.back().Females = 0;
            }
        }
        PhenotypeCount& row = rows[entry->second];
        row.Total += count;
        // Males and Females are set together, so testing Males tells whether this row tracks
        // sexes.
        if (female && row.Males)
            *(*female ? row.Females : row.Males) += count;
    }

    std::vector<PhenotypeCount> rows;

private:
    std::unordered_map<std::string, std::size_t> index;
};

using Row = std::vector<std::string>;

// A name as a cell: a spreadsheet runs a cell beginning with "=", "+", "-" or "@" (or a tab or
// carriage return before one) as a formula, so such a name gets an apostrophe in front, which
// spreadsheets read as "text follows" and do not show.
std::string NameCell(const std::string& name) {
    if (!name.empty() && std::string_view("=+-@\t\r").find(name.front()) != std::string_view::npos)
        return "'" + name;
    return name;
}

std::vector<Row> Rows(const ExperimentGeneration& generation, bool bySex) {
    std::vector<Row> rows;
    for (const PhenotypeCount& count : CountPhenotypes(generation)) {
        Row row{NameCell(count.Phenotype)};
        if (bySex) {
            // An unknown sex gives an empty cell rather than 0, which keeps it apart from a real
            // zero count.
            row.push_back(count.Males ? std::to_string(*count.Males) : "");
            row.push_back(count.Females ? std::to_string(*count.Females) : "");
        }
        row.push_back(std::to_string(count.Total));
        rows.push_back(std::move(row));
    }
    return rows;
}

Row Header(bool bySex) {
    return bySex ? Row{"Phenotype", "Males", "Females", "Total"} : Row{"Phenotype", "Total"};
}

std::string CsvField(const std::string& field) {
    // Only a field holding a comma, quote, CR or LF is quoted; inner quotes are doubled, so a"b,c
    // becomes "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void AppendCsv(std::string& text, const Row& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            text += ',';
        text += CsvField(row[i]);
    }
    text += "\r\n";
}

} // namespace

std::vector<PhenotypeCount> CountPhenotypes(const ExperimentGeneration& generation) {
    Classes classes;
    // Individual flies count one each, with their sex from the genotype; they come before the
    // tally, so their phenotypes lead the order.
    for (const auto& fly : generation.Flies)
        classes.Add(PhenotypeName(*fly->Genotype, false), 1, IsFemale(*fly->Genotype));
    for (const auto& [name, count] : generation.Tally) {
        // With sexes separated, "vestigial (F)" with count 12 adds 12 to the Females and Total of
        // "vestigial".
        if (generation.SexesSeparated && EndsWith(name, MaleSuffix))
            classes.Add(name.substr(0, name.size() - MaleSuffix.size()), count, false);
        else if (generation.SexesSeparated && EndsWith(name, FemaleSuffix))
            classes.Add(name.substr(0, name.size() - FemaleSuffix.size()), count, true);
        else
            classes.Add(name, count, std::nullopt);
    }
    return classes.rows;
}

std::string GenerationCsv(const ExperimentGeneration& generation, bool bySex) {
    std::string text;
    AppendCsv(text, Header(bySex));
    for (const Row& row : Rows(generation, bySex))
        AppendCsv(text, row);
    return text;
}

std::string ExperimentCsv(const Experiment& experiment, bool bySex) {
    std::string text;
    Row header = Header(bySex);
    header.insert(header.begin(), "Generation");
    AppendCsv(text, header);
    for (const auto& generation : experiment.Generations)
        for (Row row : Rows(*generation, bySex)) {
            row.insert(row.begin(), NameCell(generation->Name));
            AppendCsv(text, row);
        }
    return text;
}

std::string GenerationTabText(const ExperimentGeneration& generation, bool bySex) {
    std::string text;
    std::vector<Row> rows = Rows(generation, bySex);
    rows.insert(rows.begin(), Header(bySex));
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += '\t';
            for (const char c : row[i])
                text += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        }
        text += '\n';
    }
    return text;
}
