/*
 * Checks the generated player textures on disk, then loads player and interface textures into GL
 * and looks at which image ended up in which slot. The disk check reads the TGA files directly and
 * works without graphics. The other tests skip without graphics, start a scene match first and
 * then read the global tables player_textures and static_textures, which the loaders fill. Two of
 * them write a folder of their own below custom/, relative to the working directory, and remove it
 * once the load has run.
 */
#include "render/customs_textures.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "match/world/body_defs.h"
#include "render/fighter_draw_looks.h"
#include "render/texture.h"
#include "render/tga.h"
#include "render/tga_write.h"
#include "scene_match_fixture.h"

namespace fs = std::filesystem;

namespace {

struct GeneratedFile {
    std::string folder;  // below the program folder
    std::string name;
    // Width and height alike, as these images are square.
    int edge;
    // Bytes per pixel: 3 must come back from the reader as a depth of 24 bits, 4 as 32.
    int components;
};

// What the build draws into the player folders, by the names the customisation loaders look for.
std::vector<GeneratedFile> expected_files()
{
    std::vector<GeneratedFile> files;
    // Both folders carry the same icon, dq, ground and trail images. The body parts below go only
    // into the default folder, and the flame only into the fallback folder.
    for (const char* folder : {CUSTOMS_DEFAULT_FOLDER, CUSTOMS_FLAME_FALLBACK_FOLDER}) {
        files.push_back({folder, customs_texture_name(CUSTOMS_SLOT_ICON, 0, nullptr), 64, 3});
        files.push_back({folder, customs_texture_name(CUSTOMS_SLOT_DQ, 0, nullptr), 128, 4});
        files.push_back({folder, customs_texture_name(CUSTOMS_SLOT_GROUND, 0, nullptr), 128, 4});
        for (int k = 0; k < CUSTOMS_TRAILS; ++k)
            files.push_back({folder, customs_texture_name(CUSTOMS_SLOT_TRAIL, k, nullptr), 64, 4});
    }
    // Each body part has two images, colour and bump, both named after its entry in
    // BUILTIN_BODIES.
    for (int b = 0; b < NUM_BODIES; ++b) {
        files.push_back({CUSTOMS_DEFAULT_FOLDER, customs_texture_name(CUSTOMS_SLOT_BODY, b, BUILTIN_BODIES[b].name), 128, 3});
        files.push_back({CUSTOMS_DEFAULT_FOLDER, customs_texture_name(CUSTOMS_SLOT_BODY_BUMP, b, BUILTIN_BODIES[b].name), 128, 3});
    }
    files.push_back({CUSTOMS_FLAME_FALLBACK_FOLDER, customs_texture_name(CUSTOMS_SLOT_FLAME, 0, nullptr), 64, 4});
    return files;
}

// Works in both directions: each expected file must open with the right size, and each file found
// in the folders must be an expected one. The paths are joined here just as the directory walk
// joins them, because the second half compares them as strings.
TEST(CustomsTexturesGenerated, EveryDefaultTheLoadersLookForIsThereWithItsSize)
{
    std::set<std::string> wanted;
    for (const GeneratedFile& f : expected_files()) {
        const std::string path = std::string(ZK_GAME_DIR) + "/" + f.folder + "/" + f.name + ".tga";
        SCOPED_TRACE(path);
        wanted.insert(path);
        long w = 0, h = 0;
        int depth = 0;
        std::unique_ptr<TgaImage> image(read_tga(path.c_str(), &w, &h, &depth));
        // Has to stop the test, as the lines below read through the pointer.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(w, f.edge);
        EXPECT_EQ(h, f.edge);
        EXPECT_EQ(image->components, f.components);
        EXPECT_EQ(depth, f.components * 8);
        // Drawn, not blank: more than one value among the pixels.
        const auto [lo, hi] = std::minmax_element(image->pixels.begin(), image->pixels.end());
        EXPECT_LT(*lo, *hi);
    }
    // Nothing else is shipped in the two folders, so no stray file stands in for a player's own.
    for (const char* folder : {CUSTOMS_DEFAULT_FOLDER, CUSTOMS_FLAME_FALLBACK_FOLDER})
        for (const fs::directory_entry& entry : fs::directory_iterator(std::string(ZK_GAME_DIR) + "/" + folder))
            EXPECT_EQ(wanted.count(entry.path().string()), 1u) << entry.path();
}

// Asks GL for the width of mipmap level 0, so it reports what was really uploaded and not a field
// of the Texture. It leaves no 2D texture bound.
GLint texture_width(const Texture* t)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, t->texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

TEST(CustomsTextures, PlayerZeroLoadsItsWholeFolderIntoItsSlots)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    CustomsRecord r{};
    // With a full folder the result equals the number of body parts.
    EXPECT_EQ(load_player_slot_textures(0, r, "zelk"), NUM_BODIES);
    EXPECT_EQ(r.icon_loaded, 1);
    const PlayerTextures& set = player_textures[0];
    for (int b = 0; b < NUM_BODIES; ++b) {
        SCOPED_TRACE(b);
        // An assertion that ends the test, because texture_width reads through this pointer
        // further down.
        ASSERT_TRUE(texture_loaded(set.body[b]));
        EXPECT_TRUE(texture_loaded(set.body_bump[b]));
        EXPECT_EQ(texture_width(set.body[b]), 128);
    }
    // The generated set has no joint images, so these slots must stay empty.
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_FALSE(texture_loaded(set.joint[j]));
    EXPECT_TRUE(texture_loaded(set.icon));
    EXPECT_TRUE(texture_loaded(set.dq));
    EXPECT_TRUE(texture_loaded(set.ground));
    EXPECT_EQ(texture_width(set.icon), 64);

    // What GL holds for the head is the generated image itself.
    long w = 0, h = 0;
    int depth = 0;
    std::unique_ptr<TgaImage> head(read_tga("custom/zelk/head.tga", &w, &h, &depth));
    ASSERT_NE(head, nullptr);
    // One byte for each of three channels, 128 * 128 * 3 = 49152, the size of the whole head
    // image.
    std::vector<unsigned char> held(128 * 128 * 3);
    glBindTexture(GL_TEXTURE_2D, set.body[0]->texture);
    // Alignment 1 means rows without padding, so the buffer can be compared byte for byte with the
    // pixels from the file.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, held.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_TRUE(held == head->pixels);
}

// Sets up three cases in one record: the head with nothing set for it, the chest with a default
// texture and a colour, and the stomach with a default texture that its gradient then replaces.
TEST(CustomsTextures, AMissingFolderGivesTheDefaultHeadAndAGradientWhereAColourIsSet)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    CustomsRecord r{};
    r.default_body_textures[3] = 1;  // the stomach from the default folder, then its gradient over it
    r.gradient_primary[3] = 2;
    r.gradient_secondary[3] = 4;
    r.default_body_textures[2] = 1;  // the chest, a torso part: no gradient
    r.gradient_primary[2] = 2;
    // The result is 1 although slots 0, 2 and 3 all end up filled, so it must not be read as the
    // number of filled slots.
    EXPECT_EQ(load_player_slot_textures(1, r, "nobody_has_this_folder"), 1);
    EXPECT_EQ(r.icon_loaded, 0);
    const PlayerTextures& set = player_textures[1];
    EXPECT_TRUE(texture_loaded(set.body[0]));
    // The head falls back to the default folder even though default_body_textures[0] is 0. The
    // stored path has no .tga ending.
    EXPECT_STREQ(set.body[0]->path, "custom/zelk/head");
    EXPECT_STREQ(set.body[2]->path, "custom/zelk/chest");
    EXPECT_TRUE(texture_loaded(set.body[3]));  // the gradient is a texture of its own
    // Part 4 has neither the default flag nor a gradient colour, so a missing folder leaves it
    // without a texture.
    EXPECT_FALSE(texture_loaded(set.body[4]));
    EXPECT_FALSE(texture_loaded(set.body_bump[4]));
    EXPECT_FALSE(texture_loaded(set.icon));
    // The gradient runs from red into blue.
    std::vector<unsigned char> pixels(128 * 128 * 4);
    glBindTexture(GL_TEXTURE_2D, set.body[3]->texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    int reddish = 0, bluish = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Each comparison adds 0 or 1, so these count nearly pure red and nearly pure blue pixels.
        // The blends in the middle of the gradient fall into neither count.
        reddish += pixels[i] > 200 && pixels[i + 2] < 60;
        bluish += pixels[i + 2] > 200 && pixels[i] < 60;
    }
    // 500 of the 16384 pixels is about 3 percent, a loose bound that still fails for a texture of
    // one colour.
    EXPECT_GT(reddish, 500);
    EXPECT_GT(bluish, 500);
}

TEST(CustomsTextures, APlayersItemFileChoosesItsTextures)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::string folder = "customs_item_" + std::to_string(getpid());
    fs::create_directories("custom/" + folder);
    {
        // The braces around this stream close it, and so write the text out, before the loader
        // opens the file.
        std::ofstream item("custom/" + folder + "/item.dat");
        // In the first three lines a part number is followed by a colour: "3 9" comes back as
        // body_colours[3] = 9, and part 6 gets gradient colours 2 and 4. The first number after
        // TEXBODY is the default flag of the head.
        item << "BODCOL 0;3 9\nGRADCOL1 0;6 2\nGRADCOL2 0;6 4\nTEXBODY 0; 1 0 0 0 0 0 0\nITEM 0;0 0 0 0 0 0 1 0 2 4\n";
    }
    CustomsRecord r{};
    EXPECT_EQ(load_player_customs_folder(1, r, folder.c_str()), 1);  // the head, from the default folder
    // The folder can go before the checks, since they look only at the record and at textures
    // already loaded.
    fs::remove_all("custom/" + folder);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.body_colours[3], 9);
    EXPECT_EQ(r.icon_offset, 1);
    EXPECT_EQ(r.default_body_textures[0], 1);
    const PlayerTextures& set = player_textures[1];
    EXPECT_STREQ(set.body[0]->path, "custom/zelk/head");
    EXPECT_TRUE(texture_loaded(set.body[6]));  // the gradient of the right biceps
    // Its neighbour has no gradient colour in the item file, so the gradient must not spill over
    // into slot 7.
    EXPECT_FALSE(texture_loaded(set.body[7]));
    EXPECT_TRUE(texture_loaded(set.emblem));   // both emblem colours were set
    // The folder holds nothing but item.dat, so there is no icon to load.
    EXPECT_EQ(r.icon_loaded, 0);
}

TEST(CustomsTextures, InterfaceTexturesComeFromTheUsersFolderWhereItHasThem)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    const std::string folder = "customs_test_" + std::to_string(getpid());
    fs::create_directories("custom/" + folder);
    // At 8 pixels the logo cannot be mistaken for the one in data/textures, which is 256 wide.
    std::vector<unsigned char> grey(8 * 8 * 3, 90);
    ASSERT_EQ(tga_write_file(("custom/" + folder + "/logo.tga").c_str(), 8, 8, 3, grey.data(), false), 0);
    EXPECT_EQ(load_custom_textures(folder.c_str()), 0);
    EXPECT_EQ(std::string(static_textures[TEX_LOGO].texture->path), "custom/" + folder + "/logo");
    EXPECT_EQ(static_textures[TEX_LOGO].texture->width, 8);
    // The folder has no header of its own, so that one texture falls back while the logo beside it
    // does not.
    EXPECT_STREQ(static_textures[TEX_HEADER].texture->path, "data/textures/header");
    fs::remove_all("custom/" + folder);
    // Without a folder every one comes from data/textures again.
    EXPECT_EQ(load_custom_textures(nullptr), 0);
    EXPECT_STREQ(static_textures[TEX_LOGO].texture->path, "data/textures/logo");
    EXPECT_EQ(static_textures[TEX_LOGO].texture->width, 256);
}

}  // namespace
