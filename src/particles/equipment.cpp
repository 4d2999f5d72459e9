/*
 * Keeps one equipment record in memory and moves it to and from a small text file in the user's
 * folder. Both directions go through the keyword table: saving calls each row's writer, and
 * loading finds the row by its word and calls its parser. The user-level functions work on the
 * shared record, while the path-level ones take whichever record they are given.
 */
#include "particles/equipment.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "shell/base/replacing_file.h"
#include "particles/customs_folder.h"
#include "particles/keyword_line.h"
#include "particles/line_reader.h"

namespace {

EquipmentRecord equipment{};

std::string write_ghost(const EquipmentRecord& r)
{
    // Three 32-bit integers of at most 11 characters each bring the line to 44 characters, well
    // within the buffer.
    char line[64];
    std::snprintf(line, sizeof line, "GHOST 0;%i %i %i\n", r.values[0], r.values[1], r.values[2]);
    return line;
}

}  // namespace

const EquipmentKeyword equipment_keywords[1] = {{"GHOST", write_ghost, parse_ghost}};

int parse_ghost(const char* arguments, EquipmentRecord& record)
{
    NumberScan scan(arguments);
    // The numbers gather in v first, so "1 2" fails without having changed the record.
    int v[3];
    for (int& x : v)
        if (!scan.next_int(x)) return 1;
    std::memcpy(record.values, v, sizeof v);
    return 0;
}

namespace {
int equipment_keyword_row(std::string_view word)
{
    for (int i = 0; i < static_cast<int>(std::size(equipment_keywords)); ++i)
        if (word == equipment_keywords[i].keyword) return i;
    return -1;
}
}  // namespace

int parse_equipment(const char* line, EquipmentRecord& record)
{
    if (line == nullptr) return 1;
    int row;
    const char* arguments;
    const KeywordLineHead head = read_keyword_head("parse_equipment", line, equipment_keyword_row, row, arguments);
    // A comment line counts as success but leaves the record alone.
    if (head != KEYWORD_HEAD_ARGUMENTS) return head == KEYWORD_HEAD_COMMENT ? 0 : 1;
    return equipment_keywords[row].parse(arguments, record);
}

int save_equipment(const char* path, const EquipmentRecord& record)
{
    std::string text;
    for (const EquipmentKeyword& row : equipment_keywords) text += row.write(record);
    if (write_file_atomic(path, text) != 0) {
        std::fprintf(stderr, "save_equipment failed to open %s\n", path ? path : "(null)");
        return 1;
    }
    return 0;
}

int load_equipment(const char* path, EquipmentRecord& record)
{
    // Parsing starts from zeros, not from the current record. Failing lines do not stop the load,
    // so a file that opens but has no good line zeroes the record, and a later GHOST line
    // overrides an earlier one.
    EquipmentRecord parsed{};
    const int failed = read_lines_of_file(path, "load_equipment", [&](const std::string& line, bool bad) {
        if (!bad && parse_equipment(line.c_str(), parsed) == 0) return 0;
        std::fprintf(stderr, "load_equipment failed to parse %s\n", line.c_str());
        return 1;
    });
    if (failed >= 0) record = parsed;  // a file that cannot be opened leaves the record as it was
    return failed;
}

EquipmentRecord* equipment_record() { return &equipment; }

int user_equipment_path(const char* folder, std::string& path)
{
    path.clear();
    return customs_file_path("user_equipment_path", folder, "equipment.dat", path);
}

int save_user_equipment(const char* folder)
{
    std::string path;
    if (prepare_customs_file("save_user_equipment", folder, "equipment.dat", path) != 0) return 1;
    return save_equipment(path.c_str(), equipment);
}

int load_user_equipment(const char* folder)
{
    std::string path;
    // A refused folder gives the same -1 as a file that cannot be opened, and the record in memory
    // stays as it was.
    if (user_equipment_path(folder, path) != 0) return -1;
    return load_equipment(path.c_str(), equipment);
}

int take_ghost_equipment(const char* arguments, const char* folder)
{
    // The shared record changes before the save, so a failed save returns 1 with the new values
    // already in memory.
    if (arguments == nullptr || parse_ghost(arguments, equipment) != 0) {
        std::fprintf(stderr, "take_ghost_equipment bad arguments\n");
        return 1;
    }
    return save_user_equipment(folder);
}
