#pragma once

#include <charconv>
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

// The value of a `keyword value` line: empty when the line is the keyword alone, nothing when the
// line begins with another word.
std::optional<std::string_view> KeywordValue(std::string_view line, std::string_view keyword);

// The whole value as an integer; nothing for any other text or a number the type cannot hold.
template <typename Integer> std::optional<Integer> IntegerFromText(std::string_view value) {
    Integer number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

// The whole value as a finite number.
std::optional<float> FloatFromText(std::string_view value);

// The checked reading of flags and numbers that every reader of these files shares. A reader
// derives from it and says through Corrupt where in its file a value is wrong.
class FieldReader {
protected:
    FieldReader() = default;
    FieldReader(const FieldReader&) = default;
    FieldReader& operator=(const FieldReader&) = default;
    virtual ~FieldReader() = default;

    // Raises the reader's error about the line it is on.
    [[noreturn]] virtual void Corrupt(const std::string& what) const = 0;

    // "0" or "1".
    bool Flag(std::string_view value) const;
    // A whole number from least to most.
    int Number(std::string_view value, int least, int most) const;
    // A finite number.
    float Float(std::string_view value) const;
    // A crossing-over parameter: a number no reader of the settings would take is refused.
    float Parameter(std::string_view value) const;
};
