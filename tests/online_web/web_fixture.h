#pragma once
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

// Writes bytes to path, making its folders.
void write_file(const std::string& path, const std::string& bytes);
// The file's bytes, or "(missing)".
std::string read_file(const std::string& path);
// Whether anything (a link too) stands at path.
bool exists(const std::string& path);

// The loopback web stand-in, started for one test and stopped after it.
struct WebStandIn {
    WebStandIn() = default;
    ~WebStandIn() { stop(); }
    WebStandIn(const WebStandIn&) = delete;
    WebStandIn& operator=(const WebStandIn&) = delete;

    // Serves root and writes its transcript; 0 once it listens (port set), else 1.
    int start(const std::string& root, const std::string& transcript);
    void stop();

    pid_t pid = -1;
    int port = 0;
};

// Every test runs in a fresh folder of its own (the program folder), with the stand-in serving its
// "site" folder, the web hosts pointing at it and the login key kept in the folder's "config".
class WebTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "127.0.0.1:<port>" and "http://127.0.0.1:<port>".
    std::string host() const;
    std::string base() const;

    // The site's file (the stand-in serves "site/files/<name>" at "/files/<name>").
    void site_file(const std::string& path, const std::string& bytes) const { write_file("site/" + path, bytes); }

    // The transcript's lines, one JSON object per request; the requests whose "path" is path.
    std::vector<std::string> transcript() const;
    int requests_for(const std::string& path) const;

    // Polls up to ten seconds for the condition.
    static bool wait_until(const std::function<bool()>& condition);

    std::string folder;
    WebStandIn stand_in;

private:
    std::string previous_folder_;
};

// The log lines of "autoupdate.log" without their time stamps.
std::vector<std::string> update_log_lines();

// The MD5 of bytes in lower-case hexadecimal.
std::string md5_of(const std::string& bytes);
