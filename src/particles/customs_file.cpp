/*
 * Saves and loads a customisation record as keyword lines, either at a given path or in a player's
 * folder. The folder versions first get a checked path from the folder helpers, then hand over to
 * the path versions.
 */
#include "particles/customs_file.h"

#include <cstdio>
#include <string>

#include "shell/base/replacing_file.h"
#include "particles/customs_folder.h"
#include "particles/customs_keywords.h"
#include "particles/line_reader.h"

int save_customs(const char* path, const CustomsRecord& record)
{
    if (write_file_atomic(path, write_customs_lines(0, record)) != 0) {
        std::fprintf(stderr, "save_customs failed to open %s\n", path != nullptr ? path : "(null)");
        return 1;
    }
    return 0;
}

int load_customs(const char* path, CustomsRecord& record)
{
    record = CustomsRecord{};
    return read_lines_of_file(path, "load_customs", [&](const std::string& line, bool bad) {
        // A bad line is reported without being parsed. Lines parsed before or after a failed one
        // still count, so the record may be partly filled.
        if (!bad && parse_custom(line.c_str(), record) == 0) return 0;
        std::fprintf(stderr, "load_customs failed to parse '%s' in file %s\n", line.c_str(), path);
        return 1;
    });
}

int save_customs_folder(const char* folder, const CustomsRecord& record)
{
    std::string path;
    if (prepare_customs_file("save_customs_folder", folder, CUSTOMS_ITEM_FILE, path) != 0) return 1;
    return save_customs(path.c_str(), record);
}

int load_customs_folder(const char* folder, CustomsRecord& record)
{
    // Needed here as well, because a refused name returns before load_customs does its own
    // zeroing.
    record = CustomsRecord{};
    std::string path;
    if (customs_file_path("load_customs_folder", folder, CUSTOMS_ITEM_FILE, path) != 0) return -1;
    return load_customs(path.c_str(), record);
}
