#pragma once

// The assignment file ("<title>.gta"), which only the teacher keeps: the assignment's secret,
// the options it was made with, the class list with each student's file name and answer key.
// UTF-8 text, one field a line, described field by field in docs/assignment-file.md.

#include "assignment/Problem.h"
#include "model/ExperimentAssignment.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int AssignmentFileVersion = 1;
inline constexpr std::size_t MaxAssignmentFileSize = 8 * 1024 * 1024;

struct ClassMember {
    std::string Name;
    // The name of the student's experiment file in the assignment's folder, "<name>.gtx"
    // made safe for every file system.
    std::string FileName;
    // The loci the student's problem asks about, and the right answer.
    std::vector<std::string> Loci;
    StudentAnswer Key;
};

struct TeacherAssignment {
    AssignmentSecret Secret{};
    AssignmentOptions Options;
    std::vector<ClassMember> Students;
};

// A new assignment for the class: a new secret, every student's file name and key. Raises
// CGeneralError for bad options or a bad class list (empty, longer than 1000, a name empty,
// longer than 200 bytes, not UTF-8, holding a line break, or given twice).
TeacherAssignment MakeAssignment(const AssignmentOptions& options,
                                 const std::vector<std::string>& names);
// The class member's entry (file name aside) as a secret and options give it.
ClassMember MakeClassMember(const AssignmentSecret& secret, const AssignmentOptions& options,
                            const std::string& name);

// A file name for a text: the characters no file system takes, and control characters,
// replaced by "-", leading dots and trailing dots and spaces replaced too; never empty.
std::string SafeFileName(const std::string& text);
// Whether the text is valid UTF-8.
bool IsUtf8(std::string_view text);

std::string WriteAssignmentFile(const TeacherAssignment& assignment);
// Raises CGeneralError "Not a Genotrix assignment file.", "This assignment was saved by a newer
// version of Genotrix." or "Corrupt assignment file: line N: " and what is wrong.
TeacherAssignment ReadAssignmentFile(std::string_view text);
