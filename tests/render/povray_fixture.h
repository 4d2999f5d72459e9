#pragma once
// Scenes and readers shared by the POV-Ray export tests.
#include <memory>
#include <string>
#include <vector>

struct PovScene;

// One fighter with a joint and a body of each shape, an object of each shape and one impact ring.
std::unique_ptr<PovScene> small_pov_scene();

std::vector<std::string> text_lines(const std::string& text);
std::string read_text_file(const std::string& path);

// A scene line read as POV-Ray reads a macro call: the name, the numbers between the brackets and the
// comment after them. False when the line is no such call.
struct PovCall {
    std::string macro;
    std::vector<double> numbers;
    std::string comment;
};
bool parse_pov_call(const std::string& line, PovCall& out);
// The number of arguments each exported macro takes (-1 for an unknown name).
int pov_macro_arity(const std::string& macro);

// A fresh empty folder under the test output; the test works inside it and returns to the old folder.
struct WorkInFreshFolder {
    std::string folder;
    std::string previous;
    explicit WorkInFreshFolder(const std::string& name);
    ~WorkInFreshFolder();
};
