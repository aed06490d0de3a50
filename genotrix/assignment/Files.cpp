/*
 * Converts between UTF-8 strings and filesystem paths, writes a file through a randomly named
 * temporary file beside it that is checked and then renamed over the target, and reads at most a
 * bounded prefix of a file. The temporary name comes from libsodium random bytes, so sodium must
 * initialise first. Every failure after the temporary exists removes it before throwing, so the
 * target is only ever replaced by a file whose size on disk matched the contents.
 */
#include "assignment/Files.h"

#include "fly/Error.h"

#include <fstream>
#include <sodium.h>
#include <system_error>

// The bytes are copied one for one into char8_t, so the path takes the text as UTF-8 whatever the
// platform's narrow encoding is.
std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& contents,
                    FileAccess access) {
    const std::string failure = "Could not write to file: " + PathText(path) + ".";
    if (sodium_init() < 0)
        throw CGeneralError(failure);
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    std::string suffix;
    // Eight random bytes become sixteen lowercase hex digits, high nibble first; e.g. byte 0xa7
    // appends "a" then "7".
    for (const unsigned char byte : random)
        suffix += "0123456789abcdef"[byte >> 4], suffix += "0123456789abcdef"[byte & 15];
    std::filesystem::path temporary = path;
    // A leading dot and a ".tmp" ending on the target's own name; e.g. target scores.csv gets
    // .scores.csv.<16 hex digits>.tmp in the same folder, so the final rename stays within that
    // folder.
    temporary.replace_filename(Utf8Path("." + PathText(path.filename()) + "." + suffix + ".tmp"));
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        std::error_code accessError;
        // Restricted before anything is written into it.
        if (out.is_open() && access == FileAccess::OwnerOnly)
            std::filesystem::permissions(
                temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                accessError);
        if (out.is_open() && !accessError) {
            out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
            out.flush();
            out.close();
            // fail() after close also catches an error raised while writing, flushing or closing;
            // only then does the file count as written.
            written = !out.fail();
        }
    }
    std::error_code sizeError;
    // The size on disk is compared as well, so a short file is never renamed over the target.
    if (!written || std::filesystem::file_size(temporary, sizeError) != contents.size() ||
        sizeError) {
        std::filesystem::remove(temporary, sizeError);
        throw CGeneralError(failure);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw CGeneralError(failure);
    }
}

std::string ReadFileStart(const std::filesystem::path& path, std::size_t limit) {
    std::error_code error;
    std::ifstream in;
    // A directory is never opened, so it fails with the open-error message below.
    if (!std::filesystem::is_directory(path, error))
        in.open(path, std::ios::binary);
    if (!in.is_open())
        throw CGeneralError("Could not open file: " + PathText(path));
    // One byte more than the limit is requested, so a result of limit + 1 bytes tells the caller
    // the file is too large; e.g. limit 10 on a 50-byte file returns 11 bytes.
    std::string contents(limit + 1, '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (in.bad())
        throw CGeneralError("Could not open file: " + PathText(path));
    contents.resize(static_cast<std::size_t>(in.gcount()));
    return contents;
}
