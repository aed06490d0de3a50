#pragma once

// Grading a folder of returned experiment files with the teacher's assignment file: one row
// per student, and the honesty checks. A flagged file is never scored as right.

#include "assignment/AssignmentFile.h"

#include <optional>
#include <string>
#include <vector>

struct ReturnedFile {
    std::string FileName; // UTF-8, without the folder
    std::string Contents;
};

struct GradeRow {
    std::string Student;
    std::string File; // empty when none was returned
    // Per part: right or wrong; none when the file was not graded.
    std::vector<std::optional<bool>> Parts;
    int Score = 0;
    int GenerationsBred = 0;
    long long OffspringBred = 0;
    int ChecksUsed = 0;
    // What is wrong with the file; a row with any is not scored.
    std::vector<std::string> Problems;
};

struct GradeTable {
    std::vector<std::string> PartNames;
    std::vector<GradeRow> Rows;
};

// Class members in class order, then the files that belong to nobody on the list.
GradeTable Grade(const TeacherAssignment& assignment, const std::vector<ReturnedFile>& files);

// The experiment files (".gtx") directly in a folder, by name. Raises CGeneralError when the
// folder cannot be read, holds more than 5000 of them or more than 512 MiB in them.
std::vector<ReturnedFile> ReadReturnedFolder(const std::string& folder);

// CSV (RFC 4180, UTF-8, CR LF): Student, File, one column per part, Score, Out of,
// Generations bred, Offspring bred, Checks used, Problems.
std::string GradeCsv(const GradeTable& table);
// CSV of every student's loci, hidden genotypes and right answers.
std::string AnswerKeyCsv(const TeacherAssignment& assignment);
