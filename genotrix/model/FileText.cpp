/*
 * Implements the shared one-line text conventions. Text is escaped on writing and unescaped on
 * reading, and lines are split into keywords and words. FieldReader turns words into flags and
 * checked numbers, handing every failure to the deriving reader's Corrupt.
 */
#include "model/FileText.h"

#include <charconv>
#include <cmath>

std::string EscapeText(const std::string& text) {
    std::string escaped;
    // The escaped text is at least as long as the input, so this reservation is a lower bound.
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::optional<std::string> UnescapeText(std::string_view value) {
    std::string plain;
    plain.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            plain += value[i];
            continue;
        }
        // A backslash at the very end reads as '\0', which no branch accepts, so a dangling escape
        // fails like an unknown one such as "\t".
        const char next = i + 1 < value.size() ? value[++i] : '\0';
        if (next == '\\')
            plain += '\\';
        else if (next == 'n')
            plain += '\n';
        else if (next == 'r')
            plain += '\r';
        else
            return std::nullopt;
    }
    return plain;
}

std::string FloatText(float value) {
    // 32 characters comfortably holds the shortest round-trip form of any float, sign and exponent
    // included.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view TakeWord(std::string_view& value) {
    // With no space, the whole value is the word and value becomes empty. Two spaces in a row
    // yield an empty word next.
    const std::size_t space = value.find(' ');
    const std::string_view word = value.substr(0, space);
    value = space == std::string_view::npos ? std::string_view() : value.substr(space + 1);
    return word;
}

std::optional<std::string_view> KeywordValue(std::string_view line, std::string_view keyword) {
    // The keyword must be followed by a space or the end, so keyword "name" rejects "names x" and
    // gives "Foo" for "name Foo".
    if (line.substr(0, keyword.size()) != keyword ||
        (line.size() > keyword.size() && line[keyword.size()] != ' '))
        return std::nullopt;
    return line.size() == keyword.size() ? std::string_view() : line.substr(keyword.size() + 1);
}

std::optional<float> FloatFromText(std::string_view value) {
    float number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars reads "inf" and "nan", so isfinite rejects them here; an out-of-range value gives
    // an error, and trailing text leaves end short. Either one fails.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool FieldReader::Flag(std::string_view value) const {
    // Only the exact texts "0" and "1" pass; Corrupt never returns, so the return sees a valid
    // flag.
    if (value != "0" && value != "1")
        Corrupt("0 or 1 expected");
    return value == "1";
}

int FieldReader::Number(std::string_view value, int least, int most) const {
    const std::optional<int> parsed = IntegerFromText<int>(value);
    if (!parsed)
        Corrupt("a number expected");
    if (*parsed < least || *parsed > most)
        Corrupt("a number out of range");
    return *parsed;
}

float FieldReader::Float(std::string_view value) const {
    const std::optional<float> parsed = FloatFromText(value);
    if (!parsed)
        Corrupt("a number expected");
    return *parsed;
}

float FieldReader::Parameter(std::string_view value) const {
    const float number = Float(value);
    // Bounds are inclusive: 0 and 1000 are accepted, and a negative value is refused.
    if (number < 0 || number > 1000)
        Corrupt("an absurd crossing-over parameter");
    return number;
}
