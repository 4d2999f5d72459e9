/*
 * Exercises saving and loading of customisation records through real files in a scratch folder.
 * full_record builds a record with known in-range values, a save writes it, a load reads it back,
 * and expect_same_record compares the two field by field. Other tests give the loader damaged
 * text, missing files and refused folder names, then check the result code, the error stream and
 * the record left behind. File names are relative, so a ScratchFolder has to be alive before a
 * test's first write; listing then shows which entries exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "customs_invariants.h"
#include "particles/customs_file.h"
#include "particles/customs_keywords.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A different value in every field an item-file line writes (decals and icon_loaded have no line).
CustomsRecord full_record()
{
    CustomsRecord r{};
    r.active = 1;
    for (int i = 0; i < CUSTOMS_PARTS; ++i) {
        // The modulus keeps each colour in 0..124, the range broken_customs_field accepts.
        // Different multipliers keep the lists apart: part 20 gets 141 % 125 = 16 here but 222 %
        // 125 = 97 in force_colours, so a value landing in the wrong list is noticed.
        r.body_colours[i] = (i * 7 + 1) % 125;
        r.force_colours[i] = (i * 11 + 2) % 125;
        r.relax_colours[i] = (i * 13 + 3) % 125;
        r.replay_colours[i] = (i * 17 + 4) % 125;
        r.gradient_primary[i] = (i * 19 + 5) % 125;
        // Counts down from 124, the highest colour allowed, so the upper edge of the range makes
        // the round trip too.
        r.gradient_secondary[i] = 124 - i;
        r.default_body_textures[i] = i % 2;
        r.default_body_bumps[i] = (i / 2) % 2;
    }
    for (int i = 0; i < CUSTOMS_JOINTS; ++i) {
        // Textures run 0 0 0 1 1 1 while bumps alternate 1 0 1 0, so swapping the two lists would
        // not compare equal.
        r.default_joint_textures[i] = (i / 3) % 2;
        r.default_joint_bumps[i] = 1 - i % 2;
    }
    for (int i = 0; i < CUSTOMS_TRAILS; ++i) {
        r.trail_colours[i] = 100 + i;
        r.default_trail_textures[i] = i == 2;
    }
    r.default_ground_texture = 1;
    r.blood_colour = 20;
    r.impact_colour = 21;
    // An offset and not a colour: the 0..124 rule does not apply, so a negative number must come
    // back as it is.
    r.icon_offset = -30;
    r.ghost_colour = 22;
    r.text_colour = 23;
    r.countdown_colour = 24;
    r.emote_text_colour = 25;
    r.marker_colour = 26;
    r.bruise_colour = 27;
    r.timer_colour = 28;
    r.emblem_colour_a = 29;
    r.emblem_colour_b = 30;
    r.win_reward = 1234567;
    // The two ends of int show that neither the writer nor the parser loses a digit or the sign.
    r.extra_value_a = INT_MIN;
    r.extra_value_b = INT_MAX;
    std::strcpy(r.text, "Zelk's 100% text, %s %n\t\x80\xff");  // Windows-1252 bytes and a tab stay as they are
    // The leading blank is part of the text and must survive; the parser may not skip blanks after
    // the semicolon of a BELTNAME line.
    std::strcpy(r.belt_text, " Brown & 50% Black");
    for (int slot = 0; slot < CUSTOMS_FLAMES; ++slot)
        for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
            // The remainder of 11 runs from 0 to 10, so the value moves from minimum to maximum in
            // tenths of the span. Slot 1, parameter 2 gives (10 + 3) % 11 = 2, two tenths of the
            // way up, before the fraction is cut off.
            const FlameParamDef& def = flame_params[i];
            const float span = def.maximum - def.minimum;
            // Whole numbers, as the file holds them, so the derived values come back exactly.
            set_flame_param(r.flames[slot], i,
                            std::trunc(def.minimum + span * static_cast<float>((i * 5 + slot * 3) % 11) / 10.0f));
        }
    return r;
}

template <class T, std::size_t N>
void expect_same(const T (&a)[N], const T (&b)[N], const char* field)
{
    // N is deduced from both arrays, so lists of different lengths do not compile. A mismatch
    // names the field but not the index.
    EXPECT_TRUE(std::equal(a, a + N, b)) << field;
}

void expect_same_record(const CustomsRecord& a, const CustomsRecord& b)
{
    // Comparing by field instead of by memory names the field that differs, and leaves out padding
    // and the bytes after a text's terminator.
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.blood_colour, b.blood_colour);
    expect_same(a.force_colours, b.force_colours, "force_colours");
    expect_same(a.relax_colours, b.relax_colours, "relax_colours");
    expect_same(a.replay_colours, b.replay_colours, "replay_colours");
    expect_same(a.body_colours, b.body_colours, "body_colours");
    EXPECT_EQ(a.impact_colour, b.impact_colour);
    EXPECT_EQ(a.icon_offset, b.icon_offset);
    EXPECT_EQ(a.ghost_colour, b.ghost_colour);
    EXPECT_EQ(a.text_colour, b.text_colour);
    EXPECT_EQ(a.countdown_colour, b.countdown_colour);
    EXPECT_EQ(a.emote_text_colour, b.emote_text_colour);
    EXPECT_EQ(a.marker_colour, b.marker_colour);
    EXPECT_EQ(a.bruise_colour, b.bruise_colour);
    // Decals have no line in the file; full_record leaves them zero, so after a round trip this
    // proves that the load cleared them.
    for (int i = 0; i < CUSTOMS_DECALS; ++i) EXPECT_STREQ(a.decal_names[i], b.decal_names[i]);
    expect_same(a.decal_values, b.decal_values, "decal_values");
    expect_same(a.gradient_primary, b.gradient_primary, "gradient_primary");
    expect_same(a.gradient_secondary, b.gradient_secondary, "gradient_secondary");
    EXPECT_EQ(a.timer_colour, b.timer_colour);
    EXPECT_EQ(a.emblem_colour_a, b.emblem_colour_a);
    EXPECT_EQ(a.emblem_colour_b, b.emblem_colour_b);
    EXPECT_EQ(a.win_reward, b.win_reward);
    EXPECT_STREQ(a.text, b.text);
    EXPECT_STREQ(a.belt_text, b.belt_text);
    EXPECT_EQ(a.extra_value_a, b.extra_value_a);
    expect_same(a.trail_colours, b.trail_colours, "trail_colours");
    expect_same(a.default_body_textures, b.default_body_textures, "default_body_textures");
    expect_same(a.default_body_bumps, b.default_body_bumps, "default_body_bumps");
    expect_same(a.default_joint_textures, b.default_joint_textures, "default_joint_textures");
    expect_same(a.default_joint_bumps, b.default_joint_bumps, "default_joint_bumps");
    expect_same(a.default_trail_textures, b.default_trail_textures, "default_trail_textures");
    EXPECT_EQ(a.default_ground_texture, b.default_ground_texture);
    EXPECT_EQ(a.icon_loaded, b.icon_loaded);
    EXPECT_EQ(a.extra_value_b, b.extra_value_b);
    for (int slot = 0; slot < CUSTOMS_FLAMES; ++slot)
        for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
            EXPECT_EQ(a.flames[slot].raw[i], b.flames[slot].raw[i]) << "flame " << slot << " parameter " << i;
            EXPECT_EQ(a.flames[slot].value[i], b.flames[slot].value[i]) << "flame " << slot << " parameter " << i;
        }
}

// Every entry below the folder, sorted, so a test can see that nothing else was written.
std::string listing(const fs::path& folder)
{
    std::vector<std::string> names;
    // The directory iterator throws on a folder that does not exist, so a missing folder gives an
    // empty listing instead.
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    // The iterator's order is unspecified; without the sort the exact string comparisons in the
    // tests would depend on the file system.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

TEST(CustomsFile, EveryWrittenFieldComesBack)
{
    ScratchFolder folder("customs-round-trip");
    const CustomsRecord saved = full_record();
    // A value out of range would be changed by the load and look like a round-trip error, so the
    // fixture itself is checked first.
    ASSERT_EQ(broken_customs_field(saved), nullptr);
    ASSERT_EQ(save_customs("item.dat", saved), 0);
    CustomsRecord loaded;
    std::memset(&loaded, 0x5a, sizeof loaded);  // anything not read must be zeroed by the load
    EXPECT_EQ(load_customs("item.dat", loaded), 0);
    expect_same_record(saved, loaded);
    // Writing the loaded record gives the same file, line for line in table order.
    const std::string text = ScratchFolder::read("item.dat");
    EXPECT_EQ(write_customs_lines(0, loaded), text);
    // One line for each row of the keyword table: a text that split into two lines, or a keyword
    // left out, would change the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), CUSTOMS_KEYWORD_COUNT);
    // An exact listing also catches a temporary file that a save left behind.
    EXPECT_EQ(listing("."), "./item.dat\n");
}

TEST(CustomsFile, DecalsAndTheIconFlagAreNotWritten)
{
    ScratchFolder folder("customs-unwritten");
    CustomsRecord r = full_record();
    std::strcpy(r.decal_names[4], "tiger");
    r.decal_values[4] = 9;
    r.icon_loaded = 1;
    ASSERT_EQ(save_customs("item.dat", r), 0);
    CustomsRecord back{};
    // The result 0 matters too: DECAL is no keyword of the file, so a decal line written by
    // mistake would be counted here as a failing line.
    EXPECT_EQ(load_customs("item.dat", back), 0);
    EXPECT_EQ(back.decal_names[4][0], '\0');
    EXPECT_EQ(back.decal_values[4], 0);
    EXPECT_EQ(back.icon_loaded, 0);
}

TEST(CustomsFile, ATextWithPercentSignsIsWrittenBackUnchanged)
{
    ScratchFolder folder("customs-percent");
    // If the text were ever used as a printf format, these conversions would read arguments that
    // were not passed, and %n would write through one.
    const std::string line = "TEXT 0;0 0 0 0 0 0 50% off %s%s%n %x\n";
    ScratchFolder::write("item.dat", line);
    CustomsRecord r{};
    EXPECT_EQ(load_customs("item.dat", r), 0);
    ASSERT_EQ(save_customs("again.dat", r), 0);
    const std::string again = ScratchFolder::read("again.dat");
    // Only the start is compared, because the save also writes a line for each other keyword; TEXT
    // comes first in the table.
    EXPECT_EQ(again.substr(0, line.size()), line);
}

// text is a std::string, not a char pointer, because one row holds a NUL byte and others are built
// at run time. The checks capture nothing, so they convert to plain function pointers.
struct HostileFile {
    const char* name;
    std::string text;
    int failed;  // load_customs's result
    bool (*check)(const CustomsRecord& r);
};

TEST(CustomsFile, HostileFilesCanOnlyGiveARecordInRange)
{
    // An out-of-range pair is skipped without failing its line: of the six BODCOL pairs in the
    // first row only "1 4" takes effect. An over-long line is dropped whole, not cut to a valid
    // start, and reading resumes at the next line. The six failures under unknown keywords include
    // the empty line, and DECAL, JFORCE and SIG, which parse_customs_arguments takes but a file
    // may not hold.
    const HostileFile files[] = {
        {"out-of-range indexes and colours", "BODCOL 0;-1 5 21 5 99999 5 0 125 0 -3 1 4\nTRAILCOL 0;4 9 -2 9 3 300\n", 0,
         [](const CustomsRecord& r) { return r.body_colours[0] == 0 && r.body_colours[1] == 4 && r.trail_colours[3] == 0; }},
        {"out-of-range ITEM colours", "ITEM 0;999 -1 200 125 130 140 5 150 160 170 180 190 200 210 220 230 1 2\n", 0,
         [](const CustomsRecord& r) { return r.blood_colour == 0 && r.icon_offset == 5 && r.bruise_colour == 0 && r.extra_value_b == 2; }},
        {"flags beyond 0 and 1", "TEXBODY 0; 2 -1 1 9\nTEXGROUND 0; 1000\n", 0,
         [](const CustomsRecord& r) { return r.default_body_textures[2] == 1 && r.default_body_textures[0] == 0 && r.default_ground_texture == 0; }},
        {"over-long texts", "TEXT 0;0 0 0 0 0 0 " + std::string(1000, 't') + "\nBELTNAME 0;" + std::string(2000, 'b') + "\n", 0,
         [](const CustomsRecord& r) { return std::strlen(r.text) == 32 && std::strlen(r.belt_text) == 32; }},
        {"an over-long line", "BODCOL 0;0 5" + std::string(3000, ' ') + "1 6\nBODCOL 0;2 7\n", 1,
         [](const CustomsRecord& r) { return r.body_colours[0] == 0 && r.body_colours[2] == 7; }},
        {"unknown keywords", "HACK 0;1 2 3\nDECAL 0;1 1 0 0 name\nJFORCE 0;0 5\nSIG 0;hello\n\nbodcol 0;0 5\n", 6,
         [](const CustomsRecord& r) { return r.active == 0 && r.text[0] == '\0' && r.force_colours[0] == 0; }},
        {"a NUL byte inside a line", "TEXT 0;0 0 0 0 0 0 a\0b\nBODCOL 0;0 9\n"s, 1,
         [](const CustomsRecord& r) { return r.text[0] == '\0' && r.body_colours[0] == 9; }},
        {"control characters and high bytes", "\x01\x02\x7f\nBELTNAME 0;\x1b[31m\x80\n", 1,
         [](const CustomsRecord& r) { return std::string(r.belt_text) == "\x1b[31m\x80"; }},
        {"carriage returns", "BODCOL 0;0 5\r\nBELTNAME 0;Black\r\n", 0,
         [](const CustomsRecord& r) { return r.body_colours[0] == 5 && std::string(r.belt_text) == "Black"; }},
        {"no final line feed", "BODCOL 0;0 5 1 6", 0, [](const CustomsRecord& r) { return r.body_colours[1] == 6; }},
        {"an empty file", "", 0, [](const CustomsRecord& r) { return r.active == 0; }},
    };
    ScratchFolder folder("customs-hostile");
    for (const HostileFile& f : files) {
        SCOPED_TRACE(f.name);
        ScratchFolder::write("item.dat", f.text);
        CustomsRecord r;
        // Fills the ints with 0x7f7f7f7f, far above 124, so a colour or flag the load forgot to
        // clear fails the range check below.
        std::memset(&r, 0x7f, sizeof r);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_customs("item.dat", r), f.failed);
        const std::string err = testing::internal::GetCapturedStderr();
        // At least, not exactly: an unknown keyword gives one message from parse_custom and a
        // second from load_customs.
        EXPECT_GE(std::count(err.begin(), err.end(), '\n'), f.failed) << err;
        EXPECT_TRUE(f.check(r));
        EXPECT_EQ(broken_customs_field(r), nullptr);
    }
}

TEST(CustomsFile, FailingLinesAreReportedAndCountedAndAMissingFileIsTold)
{
    ScratchFolder folder("customs-load");
    // Four lines, two failures: the note starting with # is skipped without being counted, and the
    // good line between the bad ones still takes effect.
    ScratchFolder::write("item.dat", "junk line\n# a note\nBODCOL 0;0 5\nBODCOL 0 no semicolon\n");
    CustomsRecord r{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_customs("item.dat", r), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("parse_custom no op found junk line\n"), std::string::npos) << err;
    EXPECT_NE(err.find("load_customs failed to parse 'junk line' in file item.dat\n"), std::string::npos) << err;
    // parse_custom returns 1 without a message when the semicolon is missing, so this report from
    // load_customs is the only trace of that line.
    EXPECT_NE(err.find("load_customs failed to parse 'BODCOL 0 no semicolon' in file item.dat\n"), std::string::npos);
    EXPECT_EQ(r.body_colours[0], 5);
    r = full_record();
    // -1 keeps a missing file apart from the count of failing lines, which is 0 or more. The
    // record is full beforehand to show that it is cleared even then.
    EXPECT_EQ(load_customs("missing.dat", r), -1);
    expect_same_record(CustomsRecord{}, r);  // a missing file is the default look
    // A file that opens but cannot be read is a failure, never a clean empty file.
    fs::create_directories("folder.dat");
    testing::internal::CaptureStderr();
    // The read error counts as one failure, although no line was parsed.
    EXPECT_EQ(load_customs("folder.dat", r), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "load_customs read error in file folder.dat\n");
}

TEST(CustomsFile, APlayersItemFileLivesInItsOwnFolder)
{
    ScratchFolder folder("customs-folder");
    const CustomsRecord saved = full_record();
    // Nothing has created custom/zelk yet, so the save must make both folders itself.
    ASSERT_EQ(save_customs_folder("zelk", saved), 0);
    EXPECT_EQ(ScratchFolder::read("custom/zelk/item.dat"), write_customs_lines(0, saved));
    CustomsRecord loaded{};
    EXPECT_EQ(load_customs_folder("zelk", loaded), 0);
    expect_same_record(saved, loaded);
    // Saving again replaces the file; nothing else appears.
    ASSERT_EQ(save_customs_folder("zelk", CustomsRecord{}), 0);
    EXPECT_EQ(listing("custom"), "custom/zelk\ncustom/zelk/item.dat\n");
}

TEST(CustomsFile, ARefusedFolderNameGetsTheDefaultLookAndNoWrite)
{
    const char* names[] = {"../x", "../../etc", "a/b", "..", ".", ".hidden", "", "x\n", "tab\there", " lead",
                           "trail ", "c:x", "back\\slash", "dot.", nullptr};
    ScratchFolder folder("customs-refused");
    ScratchFolder::write("item.dat", "BODCOL 0;0 5\n");  // what "." or ".." would reach
    fs::create_directories("custom");
    // A folder name of "." would lead to custom/./item.dat, which is this file, and ".." to
    // custom/../item.dat, the one written above. Both hold a colour, so reading either would show
    // up in the comparison with an empty record.
    ScratchFolder::write("custom/item.dat", "BODCOL 0;0 5\n");
    for (const char* name : names) {
        // Null is one of the names, and it must not reach the trace as a string.
        SCOPED_TRACE(name ? name : "(null)");
        testing::internal::CaptureStderr();
        EXPECT_EQ(save_customs_folder(name, full_record()), 1);
        CustomsRecord r = full_record();
        // The same result as for a missing file, so a caller handles both by showing the default
        // look.
        EXPECT_EQ(load_customs_folder(name, r), -1);
        // The messages do not quote the name, so the expected text is the same for null and for a
        // name with a line feed in it.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "save_customs_folder refused folder name\nload_customs_folder refused folder name\n");
        expect_same_record(CustomsRecord{}, r);
        EXPECT_EQ(listing(folder.path), (folder.path / "custom").string() + "\n" + (folder.path / "custom/item.dat").string() +
                                            "\n" + (folder.path / "item.dat").string() + "\n");
    }
    // listing sees only what is below folder.path, so the level above it needs a check of its own.
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "x"));
}

TEST(CustomsFile, SavingReplacesALinkAtTheTargetAndNeverWritesThroughIt)
{
    ScratchFolder folder("customs-link");
    fs::create_directories("custom/zelk");
    ScratchFolder::write("victim.txt", "keep me");
    // A relative link target resolves from the link's own folder, so two levels up from
    // custom/zelk is the scratch folder with victim.txt in it.
    fs::create_symlink("../../victim.txt", "custom/zelk/item.dat");
    ASSERT_EQ(save_customs_folder("zelk", full_record()), 0);
    EXPECT_EQ(ScratchFolder::read("victim.txt"), "keep me");
    // Renaming a finished file onto the path replaces the link itself; opening the path for
    // writing would have followed it.
    EXPECT_FALSE(fs::is_symlink("custom/zelk/item.dat"));
    EXPECT_EQ(ScratchFolder::read("custom/zelk/item.dat"), write_customs_lines(0, full_record()));
}

TEST(CustomsFile, AFailedSaveSaysSoAndLeavesTheOldFile)
{
    ScratchFolder folder("customs-fail");
    fs::create_directories("item.dat/inside");  // a folder where the file should go: the rename fails
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_customs("item.dat", full_record()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "save_customs failed to open item.dat\n");
    // The folder is still there with its content, and no half-written file is left beside it.
    EXPECT_EQ(listing("."), "./item.dat\n./item.dat/inside\n");
    // custom is now a plain file, so custom/zelk cannot be created and the save must stop before
    // writing.
    ScratchFolder::write("custom", "a file where the folder should be");
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_customs_folder("zelk", full_record()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("save_customs_folder cannot create custom/zelk"), std::string::npos);
}

}  // namespace
