/*
 * Checks how a player name becomes a folder name and how folder and file names become a path below
 * custom. Both tests run over a table of inputs and expected results, starting each row with junk
 * in the output so that a result left unset is noticed. A refused name gives an empty string, and
 * for paths also the result 1 and a message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "particles/customs_folder.h"

namespace {

struct FolderCase {
    const char* player_name;
    const char* folder;
};
// The refusal is judged after the tag is gone: "[x].." becomes ".." and is refused. Long names are
// cut to 31 characters, as the 36-character row shows, leaving room for the terminator.
const FolderCase kFolders[] = {
    {"zelk", "zelk"},
    {"Zelk", "zelk"},
    {"[TAG]Zelk", "zelk"},
    {"Ze[TAG]lk", "zelk"},
    {"Zelk[TAG]", "zelk"},
    {"[a]b[c]d", "b[c]d"},        // only the first tag goes
    {"a]b[c]d", "a]bd"},          // the first ']' after the first '['
    {"a[bc", "a[bc"},             // no closing bracket: nothing is a tag
    {"[]x", "x"},
    {"[clan]", ""},
    {"BIG Bob", "big bob"},
    {"\xc4sa", "\xc4sa"},         // only A..Z change
    {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz01234"},
    {"../../x", ""},
    {"..", ""},
    {".hidden", ""},
    {"[x]..", ""},
    {"a/b", ""},
    {"a\\b", ""},
    {"c:x", ""},
    {" lead", ""},
    {"trail ", ""},
    {"dot.", ""},
    {"tab\tx", ""},
    {"bell\x07", ""},
    {"", ""},
    {nullptr, ""},
};

TEST(CustomsFolder, APlayersFolderIsItsNameWithoutTheClanTagInLowerCase)
{
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.player_name ? c.player_name : "(null)");
        char out[CUSTOMS_FOLDER_SIZE];
        // No terminator is left in the buffer, so the function must write its own for every row,
        // null included.
        std::fill(out, out + sizeof out, 'z');
        customs_folder_name(c.player_name, out);
        EXPECT_STREQ(out, c.folder);
    }
}

struct PathCase {
    const char* folder;
    const char* file;
    int result;
    const char* path;
};
const PathCase kPaths[] = {
    {"zelk", "item.dat", 0, "custom/zelk/item.dat"},
    {"Zelk", "Head.TGA", 0, "custom/zelk/head.tga"},   // paths are lower-cased before a file is opened
    {"big bob", "icon.tga", 0, "custom/big bob/icon.tga"},
    {"zelk", "../item.dat", 0, "custom/zelk/item.dat"},  // a fixed file name is made bare too
    {"zelk", "", 1, ""},
    {"../zelk", "item.dat", 1, ""},
    {"..", "item.dat", 1, ""},
    {"", "item.dat", 1, ""},
    {nullptr, "item.dat", 1, ""},
    {"a/b", "item.dat", 1, ""},
};

TEST(CustomsFolder, PathsAreBuiltOnlyFromBareLowerCaseParts)
{
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(std::string(c.folder ? c.folder : "(null)") + " " + c.file);
        std::string path = "junk";
        testing::internal::CaptureStderr();
        EXPECT_EQ(customs_file_path("test", c.folder, c.file, path), c.result);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(path, c.path);
        // A refusal must leave a message and a success must stay silent.
        EXPECT_EQ(err.empty(), c.result == 0) << err;
    }
    // This function changes case only: unlike customs_folder_name it keeps the clan tag.
    EXPECT_EQ(lower_case_path("custom/[ABC]Bob/Head.TGA"), "custom/[abc]bob/head.tga");
    EXPECT_EQ(lower_case_path(nullptr), "");
}

}  // namespace
