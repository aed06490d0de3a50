// Feeds arbitrary bytes to the assignment-file reader: it may raise its own error and nothing
// else, and whatever it accepts is written back and read again to the same assignment.

#include "assignment/AssignmentFile.h"
#include "fly/Error.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TeacherAssignment assignment;
    try {
        assignment = ReadAssignmentFile(text);
    } catch (const CGeneralError&) {
        return 0;
    }
    const std::string written = WriteAssignmentFile(assignment);
    // Raises, and so fails the run, when the written file does not read back.
    const TeacherAssignment again = ReadAssignmentFile(written);
    if (WriteAssignmentFile(again) != written)
        std::abort();
    return 0;
}
