#include "particles/line_reader.h"

int LineReader::next(std::string& line, bool& bad)
{
    line.clear();
    bad = false;
    if (failed || file == nullptr) return 1;
    int c;
    bool any = false;
    bool over = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (c == '\0') bad = true;
        // One character past the budget is kept, so a carriage return at the limit is not taken for an overflow.
        if (line.size() <= TEXT_LINE_LIMIT)
            line.push_back(static_cast<char>(c));
        else
            over = true;
    }
    if (std::ferror(file)) {
        failed = true;
        return 1;
    }
    if (!any) return 1;
    if (!over && !line.empty() && line.back() == '\r') line.pop_back();
    if (over || line.size() > TEXT_LINE_LIMIT) {
        bad = true;
        line.resize(TEXT_LINE_LIMIT);
    }
    return 0;
}

int read_lines_of_file(const char* path, const char* function,
                       const std::function<int(const std::string& line, bool bad)>& take)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) return -1;
    LineReader reader(file);
    std::string line;
    bool bad = false;
    int failed = 0;
    while (reader.next(line, bad) == 0) failed += take(line, bad) != 0 ? 1 : 0;
    if (reader.failed) {  // what was not read is lost: a failure, not a clean file
        std::fprintf(stderr, "%s read error in file %s\n", function, path);
        ++failed;
    }
    std::fclose(file);
    return failed;
}
