#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "render/texture.h"
#include "render/tga.h"

namespace {

namespace fs = std::filesystem;

// The build draws these into the program folder; the game loads them by these names.
const char* const kGenerated[] = {"splatt1", "logo", "background", "header", "indicator", "av_shadow",
                                  "floor",   "dq",   "ground",     "head",   "icon"};

TEST(ShippedData, EveryGeneratedTextureDecodes)
{
    for (const char* name : kGenerated) {
        const std::string path = std::string(ZK_GAME_DIR) + "/data/textures/" + name + ".tga";
        long w = 0, h = 0;
        int depth = 0;
        std::unique_ptr<TgaImage> image(read_tga(path.c_str(), &w, &h, &depth));
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(w, h);
        EXPECT_TRUE(depth == 24 || depth == 32) << name;
    }
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i) {
        const std::string path = std::string(ZK_GAME_DIR) + "/data/textures/" + static_textures[i].name + ".tga";
        EXPECT_TRUE(fs::exists(path)) << path;
    }
}

// Texture paths are lower-cased before a file is opened, so a shipped name with a capital is never found.
TEST(ShippedData, EveryShippedFileHasALowerCaseName)
{
    for (const std::string& root : {std::string(ZK_GAME_DIR) + "/data", std::string(ZK_SOURCE_DIR) + "/data"}) {
        if (!fs::exists(root)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << entry.path();
        }
    }
}

}  // namespace
