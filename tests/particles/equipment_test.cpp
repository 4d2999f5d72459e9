/*
 * Tests the equipment record, three integers kept as a single GHOST line in a text file. The cases
 * go from parsing one line, through saving and loading a file by path, to the per-user functions
 * that build custom/<name>/equipment.dat and work on the shared record behind equipment_record().
 * That record outlives each test, so a test that uses it sets it first. File tests run in a
 * scratch folder and list its contents to show that nothing else was written.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "particles/equipment.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

EquipmentRecord record_of(int a, int b, int c) { return EquipmentRecord{{a, b, c}}; }

void expect_record(const EquipmentRecord& r, int a, int b, int c)
{
    EXPECT_EQ(r.values[0], a);
    EXPECT_EQ(r.values[1], b);
    EXPECT_EQ(r.values[2], c);
}

// Every entry below the folder, so a test can see that nothing else was written.
std::string listing(const fs::path& folder)
{
    std::string names;
    if (!fs::exists(folder)) return names;
    // Folders are listed as well as files. The iterator gives siblings in no fixed order, so exact
    // comparisons suit only an empty folder, a single entry, or a parent followed by its child.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names += entry.path().string() + "\n";
    return names;
}

struct LineCase {
    const char* line;
    int result;
    int a, b, c;  // the record afterwards; it starts as 7 8 9
};
// A result of 0 does not always mean the record changed: a comment line is accepted and leaves it
// alone. The number before the semicolon is ignored, the keyword must match in case, and 010 is
// octal, hence 8.
const LineCase kLines[] = {
    {"GHOST 0;1 2 3", 0, 1, 2, 3},
    {"GHOST 5;-1 0 2147483647\n", 0, -1, 0, 2147483647},
    {"GHOST 0;-2147483648 1 1", 0, INT_MIN, 1, 1},
    {"GHOST 0;010 0x1f +4", 0, 8, 31, 4},  // read as %i reads them
    {"# GHOST 0;1 2 3", 0, 7, 8, 9},
    {"GHOST 0;1 2", 1, 7, 8, 9},              // all three or nothing
    {"GHOST 0;1 x 3", 1, 7, 8, 9},
    {"GHOST 0;2147483648 1 1", 1, 7, 8, 9},   // beyond 32 bits
    {"GHOST 0;99999999999999999999 1 1", 1, 7, 8, 9},
    {"ghost 0;1 2 3", 1, 7, 8, 9},
    {"FLAME0 0;1 2 3", 1, 7, 8, 9},
    {"GHOST 1 2 3", 1, 7, 8, 9},
    {"", 1, 7, 8, 9},
};

TEST(Equipment, LinesParseIntoTheRecordOrLeaveItAlone)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        EquipmentRecord r = record_of(7, 8, 9);
        testing::internal::CaptureStderr();
        EXPECT_EQ(parse_equipment(c.line, r), c.result);
        // The text is dropped, but the capture must be ended here: GoogleTest allows only one
        // stderr capture at a time, and the next round starts another.
        testing::internal::GetCapturedStderr();
        expect_record(r, c.a, c.b, c.c);
    }
}

TEST(Equipment, SavedFileReadsBackAndHoldsTheGhostLine)
{
    ScratchFolder folder("equipment-round-trip");
    ASSERT_EQ(save_equipment("equipment.dat", record_of(1, -2, INT_MAX)), 0);
    EXPECT_EQ(ScratchFolder::read("equipment.dat"), "GHOST 0;1 -2 2147483647\n");
    EquipmentRecord r = record_of(0, 0, 0);
    EXPECT_EQ(load_equipment("equipment.dat", r), 0);
    expect_record(r, 1, -2, INT_MAX);
    EXPECT_EQ(listing("."), "./equipment.dat\n");  // no temporary file left behind
}

TEST(Equipment, LoadCountsFailingLinesAndMissingFilesAreTold)
{
    ScratchFolder folder("equipment-load");
    ScratchFolder::write("equipment.dat", "junk\nGHOST 0;1 2 3\nGHOST 0;4\n# note\n");
    EquipmentRecord r = record_of(7, 8, 9);
    testing::internal::CaptureStderr();
    // "junk" and the line with a single number fail, which makes 2; the comment is no failure. The
    // failing third line does not disturb the 1 2 3 read before it.
    EXPECT_EQ(load_equipment("equipment.dat", r), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("load_equipment failed to parse junk\n"), std::string::npos);
    EXPECT_NE(err.find("load_equipment failed to parse GHOST 0;4\n"), std::string::npos);
    expect_record(r, 1, 2, 3);
    ScratchFolder::write("equipment.dat", "");
    EXPECT_EQ(load_equipment("equipment.dat", r), 0);
    expect_record(r, 0, 0, 0);  // zeroed once the file opened
    r = record_of(7, 8, 9);
    // -1 tells a file that can't be opened from a count of bad lines, and the record keeps its old
    // values, unlike with the empty file above.
    EXPECT_EQ(load_equipment("missing.dat", r), -1);
    expect_record(r, 7, 8, 9);
}

TEST(Equipment, UserEquipmentGoesToTheUsersCustomFolder)
{
    ScratchFolder folder("equipment-user");
    *equipment_record() = record_of(3, 4, 5);
    // The test makes no custom/zelk, so the save has to create the folders itself.
    ASSERT_EQ(save_user_equipment("zelk"), 0);
    EXPECT_EQ(ScratchFolder::read("custom/zelk/equipment.dat"), "GHOST 0;3 4 5\n");
    *equipment_record() = record_of(0, 0, 0);
    EXPECT_EQ(load_user_equipment("zelk"), 0);
    expect_record(*equipment_record(), 3, 4, 5);
    std::string path;
    EXPECT_EQ(user_equipment_path("zelk", path), 0);
    EXPECT_EQ(path, "custom/zelk/equipment.dat");

    // Takes the three numbers without keyword, puts them in the shared record and saves at once.
    ASSERT_EQ(take_ghost_equipment("6 7 8", "zelk"), 0);
    EXPECT_EQ(ScratchFolder::read("custom/zelk/equipment.dat"), "GHOST 0;6 7 8\n");
    testing::internal::CaptureStderr();
    // Numbers that don't parse stop it before either the record or the file is touched, so both
    // still hold 6 7 8.
    EXPECT_EQ(take_ghost_equipment("6 seven", "zelk"), 1);
    testing::internal::GetCapturedStderr();
    expect_record(*equipment_record(), 6, 7, 8);
    EXPECT_EQ(ScratchFolder::read("custom/zelk/equipment.dat"), "GHOST 0;6 7 8\n");
}

TEST(Equipment, ARefusedFolderNameWritesNothing)
{
    const char* names[] = {"../x", "../../etc", "a/b", "..", ".hidden", "", "x\n", "tab\there", " lead", "trail ",
                           "c:x", "back\\slash", nullptr};
    ScratchFolder folder("equipment-refused");
    *equipment_record() = record_of(1, 2, 3);
    for (const char* name : names) {
        SCOPED_TRACE(name ? name : "(null)");
        testing::internal::CaptureStderr();
        EXPECT_EQ(save_user_equipment(name), 1);
        // The numbers are valid here, so the 1 can only come from the name.
        EXPECT_EQ(take_ghost_equipment("4 5 6", name), 1);
        EXPECT_EQ(load_user_equipment(name), -1);
        testing::internal::GetCapturedStderr();
        // Empty means that not even the custom folder was made for a refused name.
        EXPECT_EQ(listing(folder.path), "");
    }
    // The listing sees only what lies below the scratch folder, so this looks beside it as well.
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "x"));
}

TEST(Equipment, SavingReplacesTheFileItselfNeverWhatALinkPointsTo)
{
    ScratchFolder folder("equipment-link");
    fs::create_directories("custom/zelk");
    ScratchFolder::write("victim.txt", "keep me");
    // A relative link target is resolved from the link's own folder, so two steps up from
    // custom/zelk reach victim.txt.
    fs::create_symlink("../../victim.txt", "custom/zelk/equipment.dat");
    *equipment_record() = record_of(9, 9, 9);
    ASSERT_EQ(save_user_equipment("zelk"), 0);
    EXPECT_EQ(ScratchFolder::read("victim.txt"), "keep me");
    // The new file is renamed over the link, which replaces the link; opening the path for writing
    // would have followed it and overwritten victim.txt.
    EXPECT_FALSE(fs::is_symlink("custom/zelk/equipment.dat"));
    EXPECT_EQ(ScratchFolder::read("custom/zelk/equipment.dat"), "GHOST 0;9 9 9\n");
}

TEST(Equipment, AFailedSaveLeavesNoTemporaryAndSaysSo)
{
    ScratchFolder folder("equipment-fail");
    fs::create_directories("target.dat/inside");  // a folder where the file should go: the rename fails
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_equipment("target.dat", record_of(1, 2, 3)), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "save_equipment failed to open target.dat\n");
    // Only the folders made by the test remain, so the temporary file was removed after the failed
    // rename.
    EXPECT_EQ(listing("."), "./target.dat\n./target.dat/inside\n");
    testing::internal::CaptureStderr();
    // Saving by path does not create missing parent folders, whereas save_user_equipment makes the
    // user's folder.
    EXPECT_EQ(save_equipment("no/such/folder/equipment.dat", record_of(1, 2, 3)), 1);
    testing::internal::GetCapturedStderr();
}

}  // namespace
