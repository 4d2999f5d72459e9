// What scripts may open and run: the path rules, the guarded file functions, and the origin of
// the console lines a script started by a game server runs.
#include <string>
#include <vector>
#include "script/script_sandbox.h"
#include "script_fixture.h"

namespace {

// Tests the path rules first as plain functions and then from inside running scripts, followed by
// the origin passed along with each run_cmd line. The path rule looks at whole components: "..foo"
// passes while "a/.." does not. The login file's name is matched in any case and in any folder,
// but only as a complete name. For the origin, a recording console callback notes the lines in
// order, and the host's restricted state decides which origin they carry.
TEST(ScriptPaths, OnlyRelativePathsInsideTheProgramFolderAndNeverTheLoginFile)
{
    const struct {
        // Held as std::string so that the entry with a NUL keeps its full length of 3; as a C
        // string it would be just "a" and would be allowed.
        std::string path;
        int allowed;
    } cases[] = {
        {"data/ok.txt", 1},  {"ok.txt", 1},          {"./ok.txt", 1},           {"a/./b", 1},
        {"..foo", 1},        {"zk_login.dat.bak", 1}, {"data/zk_login.dat2", 1}, {"a//b", 1},
        {"..", 0},           {"../x", 0},            {"a/../b", 0},             {"a/..", 0},
        {"/etc/passwd", 0},  {"/", 0},               {"a\\b", 0},               {"..\\x", 0},
        {std::string("a\0b", 3), 0}, {"", 0},        {"zk_login.dat", 0},       {"./zk_login.dat", 0},
        {"sub/ZK_Login.DAT", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(script_path_allowed(c.path), c.allowed) << c.path;
}

TEST(ScriptPaths, ScriptNamesMayStartWithASlashButNeverStepOut)
{
    const struct {
        std::string name;
        int allowed;
    } cases[] = {
        {"a.lua", 1},       {"/tutorial/fight_uke_v01.lua", 1}, {"tutorial/tutorial1.lua", 1},
        {"../x.lua", 0},    {"a/../../x.lua", 0},               {"/../x.lua", 0},
        {"a\\b.lua", 0},    {std::string("a\0.lua", 6), 0},     {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(script_name_allowed(c.name), c.allowed) << c.name;
}

class ScriptSandbox : public ScriptFolderTest {};

TEST_F(ScriptSandbox, FileFunctionsRefuseEveryEscapeAndWorkInside)
{
    // These files exist, so a refusal seen by the script comes from the rules and not from a
    // failed open.
    write_file("data/ok.txt", "line one\nline two\n");
    write_file("zk_login.dat", "secret");
    write_file("data/bytecode.bin", std::string("\x1bLua\x51\x00", 6));
    ScriptHost host;
    ASSERT_EQ(host.run_script("sandbox_cases.lua"), 0);
    int cases = 0;
    for (const std::string& failure : case_failures(host, &cases)) ADD_FAILURE() << failure;
    // An empty failure list would also come from a script that recorded nothing, so a minimum
    // number of cases is required.
    EXPECT_GT(cases, 25);
    EXPECT_TRUE(file_exists("data/written.txt"));
    EXPECT_FALSE(file_exists("../outside.txt"));
}

struct ConsoleLine {
    std::string line;
    ScriptCmdOrigin origin;
};
std::vector<ConsoleLine> console_lines;
ScriptHost* console_host = nullptr;

int record_console(const char* line, ScriptCmdOrigin origin)
{
    // The line is noted before it is acted on, so a "load" line stands ahead of whatever the
    // script it starts sends.
    console_lines.push_back({line, origin});
    // A console line that names a script runs it, as /loadscript does.
    std::string text = line;
    // run_script is called without the restricted flag, so a nested script can be restricted only
    // because the host carries that state over from the script running the line. "load " is five
    // characters, so substr(5) leaves "cmd.lua nested".
    if (text.rfind("load ", 0) == 0) console_host->run_script(text.substr(5));
    return 0;
}

TEST_F(ScriptSandbox, AScriptFromAServerRunsItsConsoleLinesWithTheServerOrigin)
{
    console_lines.clear();
    ScriptHost host(record_console);
    console_host = &host;

    ASSERT_EQ(host.run_script("cmd.lua"), 0);
    EXPECT_FALSE(host.restricted());
    host.call_hook_key(32, 1);
    ASSERT_EQ(host.run_script("cmd.lua server", true), 0);
    EXPECT_TRUE(host.restricted());
    // The restricted script's hooks keep the server origin after its run.
    host.call_hook_key(33, 1);
    // A script the restricted one starts stays restricted.
    ASSERT_EQ(run_lua(host, "run_cmd('load cmd.lua nested')"), "");
    EXPECT_TRUE(host.restricted());
    // The next run the user starts is not restricted.
    ASSERT_EQ(host.run_script("cmd.lua user"), 0);
    EXPECT_FALSE(host.restricted());

    const std::vector<std::pair<std::string, ScriptCmdOrigin>> wanted = {
        {"echo from cmd.lua", ScriptCmdOrigin::script}, {"key 32", ScriptCmdOrigin::script},
        {"echo from server", ScriptCmdOrigin::server},  {"key 33", ScriptCmdOrigin::server},
        {"load cmd.lua nested", ScriptCmdOrigin::server}, {"echo from nested", ScriptCmdOrigin::server},
        {"echo from user", ScriptCmdOrigin::script},
    };
    // A fatal check, because the loop below indexes both lists by the same position.
    ASSERT_EQ(console_lines.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(console_lines[i].line, wanted[i].first);
        EXPECT_EQ(console_lines[i].origin, wanted[i].second) << console_lines[i].line;
    }
    console_host = nullptr;
}

TEST_F(ScriptSandbox, RunCmdWithoutAConsoleSaysSo)
{
    // No callback is given to the constructor, so run_cmd raises an error rather than dropping the
    // line.
    ScriptHost host;
    EXPECT_EQ(run_lua(host, "run_cmd('quit')"), "run_cmd: no console to run the line");
}

}  // namespace
