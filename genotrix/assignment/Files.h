#pragma once

// Files of the assignment tools, without Qt: UTF-8 paths, whole-or-nothing writing, bounded
// reading.

#include <cstddef>
#include <filesystem>
#include <string>

std::filesystem::path Utf8Path(const std::string& text);
std::string PathText(const std::filesystem::path& path);

// Who may read a file written: as the user's file-creation mask says, or only its owner (the
// assignment file, which holds the secret, and the answer key).
enum class FileAccess { Usual, OwnerOnly };

// Writes the file whole or not at all: into a new file beside it, flushed and checked, then
// renamed over it. Raises CGeneralError "Could not write to file: PATH." and leaves any earlier
// file of that name as it was.
void WriteWholeFile(const std::filesystem::path& path, const std::string& contents,
                    FileAccess access = FileAccess::Usual);

// The file's first `limit` + 1 bytes at most, so that a caller sees a file too large. Raises
// CGeneralError "Could not open file: PATH" when it cannot be read.
std::string ReadFileStart(const std::filesystem::path& path, std::size_t limit);
