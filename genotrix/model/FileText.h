#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text conventions shared by the experiment file and the assignment file: each record is one
// line of space-separated words, and free texts are escaped so that they stay on their line.

// Escapes backslash, line feed and carriage return so that the text keeps to one line.
std::string EscapeText(const std::string& text);

// Undoes EscapeText; nothing when the value holds an escape that EscapeText never writes.
std::optional<std::string> UnescapeText(std::string_view value);

// The shortest text that reads back as exactly `value`.
std::string FloatText(float value);

// Takes the first space-separated word off the front of `value`.
std::string_view TakeWord(std::string_view& value);
