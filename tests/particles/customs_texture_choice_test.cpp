/*
 * Tests how a player's customs textures are chosen between the player's own folder and the default
 * one, what each slot's file is called, and which folder the interface textures come from. The
 * choice tests fill the set of files that exist, build a source with customs_texture_source, run a
 * load with kRecordingLoader, and compare the recorded call strings. No image is read there: the
 * loader only looks a key up in the fixture's log, which it reaches through the global recorder
 * pointer. The interface test needs real files and works in a scratch folder instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "particles/customs_texture_choice.h"
#include "particles/palette.h"
#include "scratch_folder.h"

namespace {

// A loader that records every call; a load succeeds when its "folder slot index" is among the files given.
struct Recorder {
    // Entries are written by key(), so a texture exists for one exact folder, slot and index. Left
    // empty, every load fails.
    std::set<std::string> files;
    std::vector<std::string> calls;
};
Recorder* recorder = nullptr;

std::string key(const char* folder, int slot, int index)
{
    // The same text is the lookup key and the middle of each recorded load call, so the expected
    // strings below spell slots as plain numbers: "0 2" is CUSTOMS_SLOT_BODY with index 2.
    return std::string(folder) + " " + std::to_string(slot) + " " + std::to_string(index);
}

// These lambdas capture nothing and reach the running test only through recorder, so the loader
// works only between SetUp and TearDown.
const CustomsTextureLoader kRecordingLoader = {
    [](int player, int slot, int index, const char* folder) {
        // 0 stands for a loaded texture and 1 for a failed one; the code under test relies on this
        // to fall back and to count.
        const int result = recorder->files.count(key(folder, slot, index)) ? 0 : 1;
        recorder->calls.push_back("load " + std::to_string(player) + " " + key(folder, slot, index) + " -> " +
                                  std::to_string(result));
        return result;
    },
    [](int player, int body, const float a[3], const float b[3]) {
        // One component of each colour is recorded, the first of a and the third of b, so an
        // expected string has to pick the same two.
        recorder->calls.push_back("gradient " + std::to_string(player) + " " + std::to_string(body) + " " +
                                  std::to_string(a[0]) + " " + std::to_string(b[2]));
    },
    [](int player, const float a[3], const float b[3]) {
        recorder->calls.push_back("emblem " + std::to_string(player) + " " + std::to_string(a[0]) + " " +
                                  std::to_string(b[2]));
    },
};

struct TextureChoice : testing::Test {
    Recorder log;
    // GoogleTest builds a new fixture for each test, so log starts empty and nothing recorded by
    // one test reaches the next.
    void SetUp() override { recorder = &log; }
    void TearDown() override { recorder = nullptr; }
    bool called(const std::string& call) const
    {
        for (const std::string& c : log.calls)
            if (c == call) return true;
        return false;
    }
    int count_starting(const std::string& start) const
    {
        int n = 0;
        // rfind with position 0 can match only at the very start, which makes this a prefix test;
        // the bool adds 1 for a match.
        for (const std::string& c : log.calls) n += c.rfind(start, 0) == 0;
        return n;
    }
};

std::string gradient_call(int player, int body, int first, int second)
{
    // The expected numbers come from colour_rgb itself, so these tests check which palette entries
    // were passed on and don't depend on the palette's values.
    float a[3], b[3];
    colour_rgb(first, a);
    colour_rgb(second, b);
    return "gradient " + std::to_string(player) + " " + std::to_string(body) + " " + std::to_string(a[0]) + " " +
           std::to_string(b[2]);
}

TEST_F(TextureChoice, APlayerWithoutAFolderGetsTheDefaultLookAndOnlyTheDefaultHead)
{
    log.files = {key(CUSTOMS_DEFAULT_FOLDER, CUSTOMS_SLOT_BODY, 0)};
    CustomsRecord r{};
    // Set beforehand to show that a load which finds no icon puts the flag back to 0.
    r.icon_loaded = 1;
    const CustomsTextureSource source = customs_texture_source("nobody", "uke");
    EXPECT_EQ(source.own_dir, "custom/nobody");
    EXPECT_EQ(load_customs_slot_textures(1, r, source, kRecordingLoader), 1);
    EXPECT_EQ(r.icon_loaded, 0);
    EXPECT_TRUE(called("load 1 custom/nobody 0 0 -> 1"));
    // The own head failed just before, so the head falls back to the default folder, the one file
    // that exists; that single load makes the result 1.
    EXPECT_TRUE(called("load 1 custom/zelk 0 0 -> 0"));
    EXPECT_EQ(count_starting("gradient"), 0);
    EXPECT_EQ(count_starting("emblem"), 0);
    // Every body part, bump map, joint, joint bump map, the icon, the dq and the ground were looked for.
    EXPECT_EQ(count_starting("load 1 custom/nobody"), 21 + 21 + 20 + 20 + 3);
}

TEST_F(TextureChoice, DefaultTexturesComeFromTheDefaultFolderAndTorsoPartsTakeNoGradient)
{
    log.files = {key(CUSTOMS_DEFAULT_FOLDER, CUSTOMS_SLOT_BODY, 0), key(CUSTOMS_DEFAULT_FOLDER, CUSTOMS_SLOT_BODY, 2),
                 key(CUSTOMS_DEFAULT_FOLDER, CUSTOMS_SLOT_BODY, 3)};
    CustomsRecord r{};
    r.default_body_textures[2] = r.default_body_textures[3] = 1;  // chest and stomach
    // Parts 2 and 3 get the same colour and the same default flag, so the difference checked below
    // can only come from the part itself.
    r.gradient_primary[2] = r.gradient_primary[3] = 9;
    r.default_body_bumps[3] = 1;
    const CustomsTextureSource source = customs_texture_source("bob", "zelk");
    // Three loads from the default folder succeed, but parts 2 and 3 don't add to the result. The
    // head has no flag set and arrives there by fallback.
    EXPECT_EQ(load_customs_body_textures(0, r, source, kRecordingLoader), 1);  // only the default head counts
    EXPECT_TRUE(called("load 0 custom/zelk 0 2 -> 0"));
    EXPECT_TRUE(called("load 0 custom/zelk 0 3 -> 0"));
    // A set default flag goes straight to the default folder. No file of bob's exists here, so a
    // try at his folder would have been recorded with "-> 1".
    EXPECT_FALSE(called("load 0 custom/bob 0 2 -> 1"));
    EXPECT_TRUE(called("load 0 custom/zelk 1 3 -> 1"));  // the stomach's bump map from the default folder
    EXPECT_TRUE(called("load 0 custom/bob 1 2 -> 1"));
    EXPECT_FALSE(called(gradient_call(0, 2, 9, 0)));
    // Part 3 is painted over its default texture while part 2, with the same colours, is not. The
    // secondary colour was left at 0, hence the last argument.
    EXPECT_TRUE(called(gradient_call(0, 3, 9, 0)));
    EXPECT_EQ(count_starting("gradient"), 1);
}

TEST_F(TextureChoice, AnOwnTextureIsCountedAndKeepsItsGradientColoursUnused)
{
    log.files = {key("custom/bob", CUSTOMS_SLOT_BODY, 6), key("custom/bob", CUSTOMS_SLOT_BODY, 0),
                 key("custom/bob", CUSTOMS_SLOT_JOINT, 4), key("custom/bob", CUSTOMS_SLOT_JOINT, 5),
                 key("custom/bob", CUSTOMS_SLOT_ICON, 0)};
    CustomsRecord r{};
    r.gradient_primary[6] = 4;
    // Body 7 has no texture of its own, so its gradient is applied, with the unset primary passed
    // as colour 0. Body 6 has a file, and its primary colour 4 goes unused.
    r.gradient_secondary[7] = 5;  // one gradient colour is enough
    r.default_joint_textures[5] = 1;
    r.default_joint_bumps[5] = 1;
    r.emblem_colour_a = 2;
    r.emblem_colour_b = 4;
    const CustomsTextureSource source = customs_texture_source("bob", "zelk");
    // The icon loads too but is not counted; it only sets icon_loaded. Joint 5 has a file in bob's
    // folder, yet its flag sends it to the default folder, where nothing exists.
    EXPECT_EQ(load_customs_slot_textures(0, r, source, kRecordingLoader), 3);  // head, body 6, joint 4
    EXPECT_FALSE(called(gradient_call(0, 6, 4, 0)));
    EXPECT_TRUE(called(gradient_call(0, 7, 0, 5)));
    EXPECT_FALSE(called("load 0 custom/zelk 0 0 -> 1"));  // the own head was there
    EXPECT_EQ(count_starting("load 0 custom/bob 2 5"), 0);  // joint 5 takes nothing of its own
    EXPECT_EQ(count_starting("load 0 custom/bob 3 5"), 0);
    EXPECT_EQ(r.icon_loaded, 1);
    float a[3], b[3];
    colour_rgb(2, a);
    colour_rgb(4, b);
    // Colour a goes first and colour b second; both are set here, which is what makes the emblem
    // call happen.
    EXPECT_TRUE(called("emblem 0 " + std::to_string(a[0]) + " " + std::to_string(b[2])));
    EXPECT_TRUE(called("load 0 custom/bob 6 0 -> 1"));  // the ground, its flag being 0
}

TEST_F(TextureChoice, OneEmblemColourIsNoEmblemAndTheGroundFlagSkipsTheGround)
{
    CustomsRecord r{};
    // emblem_colour_b stays 0, and 0 means no colour, so the pair is incomplete and no emblem is
    // made.
    r.emblem_colour_a = 3;
    r.default_ground_texture = 1;
    log.files = {key(CUSTOMS_DEFAULT_FOLDER, CUSTOMS_SLOT_BODY, 0)};
    load_customs_slot_textures(0, r, customs_texture_source("bob", "zelk"), kRecordingLoader);
    EXPECT_EQ(count_starting("emblem"), 0);
    EXPECT_EQ(count_starting("load 0 custom/bob 6"), 0);
    EXPECT_TRUE(called("load 0 custom/bob 5 0 -> 1"));  // the dq ring is always looked for
}

TEST_F(TextureChoice, ARefusedFolderReadsNothingButTheDefaults)
{
    // The names cover climbing out of the folder, an empty name and a path separator; each must
    // leave own_dir empty.
    for (const char* name : {"../../etc", "..", "", "a/b"}) {
        SCOPED_TRACE(name);
        // All names share one fixture, so calls of the previous round would otherwise be checked
        // again.
        log.calls.clear();
        CustomsRecord r{};
        testing::internal::CaptureStderr();
        const CustomsTextureSource source = customs_texture_source(name, "zelk");
        // An empty name is turned down silently; the others are reported. The message does not
        // repeat the name.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  name[0] != '\0' ? "customs_texture_source refused folder name\n" : "");
        EXPECT_EQ(source.own_dir, "");
        testing::internal::CaptureStderr();
        // log.files is empty, so even the default head fails: the result is 0 and the load reports
        // the default texture as corrupt.
        EXPECT_EQ(load_customs_slot_textures(0, r, source, kRecordingLoader), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "set_player_body - corrupt default zelk texture\n");
        // Without this the loop below would pass on an empty list. The prefix it checks also rules
        // out gradient and emblem calls.
        ASSERT_FALSE(log.calls.empty());
        for (const std::string& call : log.calls) EXPECT_EQ(call.rfind("load 0 custom/zelk ", 0), 0u) << call;
    }
}

struct NameCase {
    int slot;
    int index;
    const char* part;
    const char* name;
};
// Bump slots add "_bump" to the part and joint slots put "j_" before it. A body slot without a
// part, a trail index past 3 and an unknown slot all give an empty name.
const NameCase kNames[] = {
    {CUSTOMS_SLOT_BODY, 0, "head", "head"},
    {CUSTOMS_SLOT_BODY_BUMP, 5, "r_pecs", "r_pecs_bump"},
    {CUSTOMS_SLOT_JOINT, 0, "neck", "j_neck"},
    {CUSTOMS_SLOT_JOINT_BUMP, 19, "l_ankle", "j_l_ankle_bump"},
    {CUSTOMS_SLOT_BODY, 0, nullptr, ""},
    {CUSTOMS_SLOT_ICON, 0, nullptr, "icon"},
    {CUSTOMS_SLOT_DQ, 0, nullptr, "dq"},
    {CUSTOMS_SLOT_GROUND, 0, nullptr, "ground"},
    {CUSTOMS_SLOT_TRAIL, 0, nullptr, "trail_l_arm"},
    {CUSTOMS_SLOT_TRAIL, 3, nullptr, "trail_r_leg"},
    {CUSTOMS_SLOT_TRAIL, 4, nullptr, ""},
    {CUSTOMS_SLOT_FLAME, 0, nullptr, "flame"},
    {99, 0, "head", ""},
};

TEST(CustomsTextureNames, EachSlotLoadsItsOwnFile)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(customs_texture_name(c.slot, c.index, c.part), c.name);
    }
}

TEST(CustomsTextureNames, InterfaceTexturesComeFromTheUsersFolderOnlyWhereItHasThem)
{
    // Has to come before any relative path is used, as the lookups below go through custom/ and
    // data/ relative to the working directory.
    ScratchFolder folder("customs-interface");
    std::filesystem::create_directories("custom/bob/header.tga");  // a folder, not an image
    ScratchFolder::write("custom/bob/logo.tga", "any bytes: the loader decides");
    EXPECT_EQ(interface_texture_folder("bob", "logo"), "custom/bob");
    EXPECT_EQ(interface_texture_folder("bob", "header"), "data/textures");
    EXPECT_EQ(interface_texture_folder("bob", "splatt1"), "data/textures");
    // The folder name is lowered before the lookup, so "Bob" finds custom/bob.
    EXPECT_EQ(interface_texture_folder("Bob", "logo"), "custom/bob");
    testing::internal::CaptureStderr();
    EXPECT_EQ(interface_texture_folder("../custom/bob", "logo"), "data/textures");
    EXPECT_EQ(interface_texture_folder(nullptr, "logo"), "data/textures");
    EXPECT_EQ(interface_texture_folder("", "logo"), "data/textures");
    // Three names fell back to data/textures but only "../custom/bob" is reported: null and empty
    // count as no user.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "interface_texture_folder refused folder name\n");
}

}  // namespace
