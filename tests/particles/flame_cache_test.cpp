/*
 * Tests how flame lines become settings and how a file of them fills the flame cache. A line is a
 * keyword, ignored text up to a semicolon, then up to 52 numbers; each is kept as an integer in
 * raw and, through derive_flame_value, as a float in value. The tests build up from
 * parse_custom_flame on one line, to load_cache_flame on a caller's array, to cache_flames, which
 * fills a shared cache read through flame_cache_count and cached_flame. Every stage checks that
 * bad input is refused without harming the lines around it.
 */
#include <gtest/gtest.h>

#include <string>

#include "particles/flame_cache.h"
#include "scratch_folder.h"

namespace {

// A flame line with the numbers 0 .. count - 1 shifted by base.
std::string numbered_line(const char* keyword, int count, int base = 0)
{
    // Parameter i ends up as base + i, so a test can tell from one value which line filled a
    // record: with base 2, raw[51] is 53.
    std::string line = std::string(keyword) + " 0;";
    for (int i = 0; i < count; ++i) line += " " + std::to_string(base + i);
    return line;
}

TEST(FlameCache, AFlameLineSetsEveryParameterThroughItsFormula)
{
    FlameSettings s{};
    ASSERT_EQ(parse_custom_flame(numbered_line("FLAME2", 52).c_str(), s), 0);
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
        EXPECT_EQ(s.raw[i], i);
        EXPECT_EQ(s.value[i], derive_flame_value(i, static_cast<float>(i)));
    }
    // The customisation slot parsers hand over the arguments alone; what the text lacks becomes 0.
    parse_flame_numbers(" 4 5.5", s);
    // raw drops the fraction while value is derived from the full 5.5, so value can't be rebuilt
    // from raw.
    EXPECT_EQ(s.raw[1], 5);
    EXPECT_EQ(s.value[1], derive_flame_value(1, 5.5f));
    // This was 2 after the first line, so a short list resets the remaining parameters instead of
    // keeping them.
    EXPECT_EQ(s.raw[2], 0);
    // A raw 0 for this parameter means a scale of 1; a zeroed record and a parsed 0 therefore
    // differ.
    EXPECT_EQ(s.value[FLAME_EMIT_SCALE], 1.0f);
}

// One row per line shape: whether it parses, and a parameter to look at afterwards.
struct LineCase {
    const char* what;
    std::string line;
    int result;
    int param;
    int raw;
};

TEST(FlameCache, LinesParseOrFailAsTheirShapeSays)
{
    // Once keyword and semicolon are found the line succeeds, and the number list just ends at the
    // first thing it can't read. "0x10" gives 0 and stops at the x, and in "1e999 2" the 2 is
    // never reached, so parameter 1 is 0. Fractions are cut towards zero: -2.75e1 is -27.5 and
    // becomes -27.
    const LineCase cases[] = {
        {"any customs keyword", "BODCOL 1;5 6 7", 0, 1, 6},
        {"number after the keyword ignored", "FLAME0 anything here;3", 0, 0, 3},
        {"fractions", "TEXT 0;1.5 -2.75e1 .5", 0, 1, -27},
        {"missing numbers count as 0", "FLAME1 0;9", 0, 1, 0},
        {"numbers past the 52nd read and ignored", numbered_line("FLAME1", 300, 1), 0, 51, 52},
        {"carriage return and tabs", "FLAME0 0;\t4\t5\r", 0, 1, 5},
        {"reading stops at a word", "FLAME0 0;1 2 x 4", 0, 3, 0},
        {"no inf", "FLAME0 0;inf 2", 0, 1, 0},
        {"no nan", "FLAME0 0;nan", 0, 0, 0},
        {"no hex", "FLAME0 0;0x10", 0, 0, 0},
        {"an overflowing exponent stops the list", "FLAME0 0;1e999 2", 0, 1, 0},
        {"huge but finite is held to the int range", "FLAME0 0;3e38", 0, 0, 2147483647},
        {"keyword is case-sensitive", "flame0 0;1", 1, 0, 0},
        {"unknown keyword", "GHOST 0;1 2 3", 1, 0, 0},
        {"no semicolon", "FLAME0 0 1 2 3", 1, 0, 0},
        {"blank line", "   ", 1, 0, 0},
        {"empty line", "", 1, 0, 0},
        {"keyword longer than any buffer", std::string(5000, 'F') + " 0;1", 1, 0, 0},
        {"comment", "# FLAME0 0;7", 0, 0, -1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        FlameSettings s{};
        // Only the comment row expects -1: it returns 0 like a flame, yet must not write to the
        // settings.
        s.raw[0] = -1;  // untouched marker
        EXPECT_EQ(parse_custom_flame(c.line.c_str(), s), c.result);
        if (c.result == 0) {
            EXPECT_EQ(s.raw[c.param], c.raw);
        }
    }
}

TEST(FlameCache, DiagnosticsNameTheFailingLine)
{
    FlameSettings s{};
    testing::internal::CaptureStderr();
    parse_custom_flame("NOPE 0;1", s);
    parse_custom_flame("", s);
    parse_custom_flame("FLAME0 0 1", s);
    // Three calls fail but only two messages come out, in the order of the calls.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "parse_custom_flame no op found NOPE 0;1\nparse_custom_flame wrong start \n");
}

TEST(FlameCache, RecordsAreTheLinesThatParsedInOrder)
{
    ScratchFolder folder("cache-order");
    // Six lines: the comment and the three flames each take a record, the broken and the blank
    // line take none. The last line has no newline and still counts.
    ScratchFolder::write("flames.dat", "# sample\n" + numbered_line("FLAME0", 52, 1) + "\nbroken line\n" +
                                           numbered_line("BODCOL", 52, 2) + "\r\n\n" + numbered_line("FLAME3", 3, 9));
    FlameSettings records[8];
    // Lies beyond the four records that get filled, so only the clearing of the whole array can
    // remove the 99.
    records[5].raw[0] = 99;
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_cache_flame("flames.dat", records, 8), 4);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("load_cache_flame failed to parse 'broken line' in file flames.dat\n"), std::string::npos);
    EXPECT_EQ(records[0].raw[0], 0);  // the comment took a zeroed record
    // The formula would give 1 for a raw 0, so 0 shows that the comment's record was cleared and
    // never parsed.
    EXPECT_EQ(records[0].value[FLAME_EMIT_SCALE], 0.0f);
    EXPECT_EQ(records[1].raw[0], 1);
    EXPECT_EQ(records[2].raw[51], 53);
    EXPECT_EQ(records[3].raw[0], 9);
    // Only 9, 10 and 11 were given, so the fourth parameter falls back to 0.
    EXPECT_EQ(records[3].raw[3], 0);
    EXPECT_EQ(records[5].raw[0], 0);  // every record is zeroed first
}

TEST(FlameCache, AFullCacheStopsReading)
{
    ScratchFolder folder("cache-full");
    std::string text;
    for (int i = 0; i < 3000; ++i) text += numbered_line("FLAME0", 52, i) + "\n";
    ScratchFolder::write("flames.dat", text);
    // Static because 2,048 records of 52 integers and 52 floats each are too much to put on the
    // stack lightly.
    static FlameSettings records[FLAME_CACHE_SIZE];
    EXPECT_EQ(load_cache_flame("flames.dat", records, FLAME_CACHE_SIZE), 2048);
    EXPECT_EQ(records[2047].raw[0], 2047);
}

TEST(FlameCache, HostileFilesFailLineByLineWithoutSplittingLines)
{
    ScratchFolder folder("cache-hostile");
    // A line over 2,047 characters fails as a whole; its tail is not read as a line of its own.
    const std::string long_line = "FLAME0 0;" + std::string(3000, ' ') + "\nFLAME0 0;1 2";
    ScratchFolder::write("long.dat", long_line + "\n" + numbered_line("FLAME0", 52, 5));
    FlameSettings records[4];
    testing::internal::CaptureStderr();
    // The overlong line takes no record, so the short line after it becomes record 0 and the
    // numbered one record 1.
    EXPECT_EQ(load_cache_flame("long.dat", records, 4), 2);
    EXPECT_EQ(records[0].raw[0], 1);
    EXPECT_EQ(records[1].raw[0], 5);
    // A NUL byte inside a line fails that line.
    ScratchFolder::write("nul.dat", std::string("FLAME0 0;1\0 2\n", 14) + "FLAME0 0;4\n");
    EXPECT_EQ(load_cache_flame("nul.dat", records, 4), 1);
    EXPECT_EQ(records[0].raw[0], 4);
    // A line of exactly 2,047 characters still counts.
    std::string exact = "FLAME0 0;7";
    // Pads to the longest line accepted. The "\r\n" added when writing does not count towards the
    // limit.
    exact += std::string(2047 - exact.size(), ' ');
    ScratchFolder::write("exact.dat", exact + "\r\n");
    EXPECT_EQ(load_cache_flame("exact.dat", records, 4), 1);
    EXPECT_EQ(records[0].raw[0], 7);
    // Binary junk and an empty file give no records.
    ScratchFolder::write("junk.dat", std::string("\x01\xff\xfe;;;\n\n\n", 9));
    EXPECT_EQ(load_cache_flame("junk.dat", records, 4), 0);
    ScratchFolder::write("empty.dat", "");
    EXPECT_EQ(load_cache_flame("empty.dat", records, 4), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(load_cache_flame("flames.dat", records, 0), -1);  // missing
    // long.dat exists and loaded above, so here and in the next call the -1 comes from the bad
    // capacity or the null array, not from the file.
    EXPECT_EQ(load_cache_flame("long.dat", records, -1), -1);
    EXPECT_EQ(load_cache_flame("long.dat", nullptr, 4), -1);
}

// A missing cache file once counted as one flame read, and the console said "Flames cached".
TEST(FlameCache, TheConsoleResultNeverCallsAMissingOrEmptyFileCached)
{
    ScratchFolder folder("cache-console");
    std::string message;
    EXPECT_EQ(cache_flames(message), 1);
    EXPECT_EQ(message, "Unable to load data/flames.dat. Please try again later.");
    // The cache is shared by the whole program, and a failed load must leave it reporting no
    // flames.
    EXPECT_EQ(flame_cache_count(), 0);
    std::filesystem::create_directories("data");
    ScratchFolder::write("data/flames.dat", "not a flame\n");
    testing::internal::CaptureStderr();
    // The file opens this time but none of its lines parses; zero records are treated as a failure
    // with the same message as a missing file.
    EXPECT_EQ(cache_flames(message), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "Unable to load data/flames.dat. Please try again later.");
    ScratchFolder::write("data/flames.dat", numbered_line("FLAME0", 52, 3) + "\n");
    EXPECT_EQ(cache_flames(message), 0);
    EXPECT_EQ(message, "Flames cached");
    EXPECT_EQ(flame_cache_count(), 1);
    ASSERT_NE(cached_flame(0), nullptr);
    EXPECT_EQ(cached_flame(0)->raw[0], 3);
    // Valid ids run from 0 to the count less 1; the first id past the end and a negative one give
    // null, so callers can test the pointer.
    EXPECT_EQ(cached_flame(1), nullptr);
    EXPECT_EQ(cached_flame(-1), nullptr);
}

TEST(FlameCache, TheShippedSampleLoadsAndEveryFlameCanBeEmitted)
{
    std::string message;
    // ZK_SOURCE_DIR must be a string literal for the two to join. The path then starts from the
    // source tree and not from the working directory, which needs no scratch folder.
    ASSERT_EQ(cache_flames_from(ZK_SOURCE_DIR "/data/flames.dat", message), 0) << message;
    EXPECT_GE(flame_cache_count(), 10);
    EXPECT_EQ(cached_flame(0)->raw[FLAME_AGE_LIMIT], 0);  // record 0 is the empty flame
    // Starts at 1 because record 0 has an age limit of 0, which the checks below would reject.
    for (int id = 1; id < flame_cache_count(); ++id) {
        SCOPED_TRACE(id);
        const FlameSettings& f = *cached_flame(id);
        EXPECT_EQ(check_flame_for_emitter(f), 0);
        EXPECT_GT(f.raw[FLAME_AGE_LIMIT], 0);
        EXPECT_GT(f.raw[FLAME_EMIT_AMOUNT], 0);
        for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
            // The limits come from the flame_params table, so a sample edited past a parameter's
            // range fails here with that parameter's name.
            EXPECT_GE(f.raw[i], flame_params[i].minimum) << flame_params[i].name;
            EXPECT_LE(f.raw[i], flame_params[i].maximum) << flame_params[i].name;
        }
    }
}

}  // namespace
