// The teacher's assignment file.

#include "AssignmentFixtures.h"

#include <gtest/gtest.h>

using namespace assignment_fixtures;

namespace {

// Makes one assignment per kind, with a two-line instruction and a non-default checks count. Both
// must survive the round trip.
TeacherAssignment Sample(AssignmentKind kind) {
    AssignmentOptions options = DefaultOptions(kind);
    options.Instructions = "Cross them.\nThen think.";
    options.ChecksAllowed = 3;
    return MakeAssignment(options, ClassOfThree);
}

} // namespace

// For every kind, writing what was read must give the same text byte for byte. The secret and the
// class list must also come back unchanged.
TEST(AssignmentFile, ReadsBackAndWritesTheSameText) {
    for (const AssignmentKind kind : Kinds) {
        const TeacherAssignment assignment = Sample(kind);
        const std::string text = WriteAssignmentFile(assignment);
        const TeacherAssignment again = ReadAssignmentFile(text);
        EXPECT_EQ(WriteAssignmentFile(again), text);
        EXPECT_EQ(again.Secret, assignment.Secret);
        ASSERT_EQ(again.Students.size(), 3u);
        // Index 1 is a name with non-ASCII letters, so this checks that UTF-8 text survives
        // reading.
        EXPECT_EQ(again.Students[1].Name, ClassOfThree[1]);
        // Each student's key is the key of the problem the secret makes for the name.
        for (const ClassMember& member : again.Students) {
            const AnswerKey key = KeyFor(MakeProblem(again.Secret, again.Options, member.Name));
            const std::vector<bool> right = CheckAnswer(key, member.Key);
            // CheckAnswer gives one flag per part of the answer; the key written for a student
            // must score right on every part.
            EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](bool r) { return r; }));
        }
    }
}

// Each case spoils the good file in one place. ReadAssignmentFile must then throw a CGeneralError
// whose message contains the expected part; a file that is accepted counts as a failure.
TEST(AssignmentFile, BadFilesGetOneClearMessage) {
    const std::string good = WriteAssignmentFile(Sample(AssignmentKind::ModeOfInheritance));
    // The EXPECT_NE reports any "from" text that is missing from the good file, naming it.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The second student's line, which one case replaces with the first student's line to make a
    // duplicate name.
    const std::string zoe = "student " + ClassOfThree[1] + "\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Not a Genotrix assignment file."},
        {"Genotrix experiment 1\n", "Not a Genotrix assignment file."},
        {replaced("Genotrix assignment 1\n", "Genotrix assignment 2\n"),
         "This assignment was saved by a newer version of Genotrix."},
        {replaced("Genotrix assignment 1\n", "Genotrix assignment 99999999999999999999\n"),
         "This assignment was saved by a newer version of Genotrix."},
        {replaced("id ", "id 0"), "line 2: an id that does not belong to the secret"},
        {replaced("secret ", "secret @"), "line 3: a broken secret"},
        {replaced("kind inheritance", "kind guessing"), "line 5: an unknown kind"},
        {replaced("pool w", "pool w w"), "a locus named twice"},
        {replaced("field-size 20", "field-size 400"), "a number out of range"},
        {replaced("checks 3", "checks -1"), "a number out of range"},
        {replaced(zoe, "student " + ClassOfThree[0] + "\n"), "a student named twice"},
        {replaced("file Alice Smith.gtx", "file ../Alice Smith.gtx"),
         "a file name that is not a safe"},
        {replaced("file Alice Smith.gtx", "file Alice Smith.txt"), "a file name that is not"},
        {replaced("end-student\n", ""), "\"end-student\" expected"},
        {good.substr(0, good.find("student ")) + "end\n", "an assignment without students"},
        {good + "more\n", "text after the end of the assignment"},
        {replaced("title ", "title \\x"), "a broken escape in a text"},
        {replaced("title ", "title " + std::string(500, 'T')), "an overlong text"},
        {std::string(MaxAssignmentFileSize + 1, 'G'), "the file is far larger"},
    };
    // Only a substring of the message is checked, so the wording around it may change.
    for (const auto& [text, message] : cases) {
        try {
            ReadAssignmentFile(text);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const CGeneralError& error) {
            EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
        }
    }
}

// Each list breaks one rule of MakeAssignment, with the limit named in the expected message: 200
// bytes per name and 1000 names per class.
TEST(AssignmentFile, BadClassListsAreRefused) {
    const AssignmentOptions options = DefaultOptions(AssignmentKind::UnknownGenotypes);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "holds no names"},
        {{"Ann", ""}, "an empty name"},
        {{"Ann", "Ann"}, "names \"Ann\" twice"},
        {{std::string(201, 'a')}, "longer than 200 bytes"},
        {{"J\xF6rg"}, "not UTF-8"},
        {{"Two\nlines"}, "line break"},
        {std::vector<std::string>(1001, "x"), "more than 1000"},
    };
    for (const auto& [names, message] : cases) {
        try {
            MakeAssignment(options, names);
            ADD_FAILURE() << message;
        } catch (const CGeneralError& error) {
            EXPECT_NE(error.message.find(message), std::string::npos) << error.message;
        }
    }
}
