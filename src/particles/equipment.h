#pragma once
// The equipment record carried by the game server's GHOST line, kept in "custom/<folder>/equipment.dat".
#include <cstddef>
#include <string>

struct EquipmentRecord {
    int values[3];
};

// One row of equipment_keywords: the keyword, its line writer and its argument parser.
struct EquipmentKeyword {
    const char* keyword;
    std::string (*write)(const EquipmentRecord& record);       // the whole line, "\n" included
    int (*parse)(const char* arguments, EquipmentRecord& record);  // 0, or 1 leaving the record alone
};

// "GHOST 0;%i %i %i\n" and its parser.
extern const EquipmentKeyword equipment_keywords[1];

// "%i %i %i": all three integers or nothing (1).
int parse_ghost(const char* arguments, EquipmentRecord& record);

// One equipment line: 0 on success or for a '#' comment, 1 on failure ("parse_equipment wrong start %s",
// "parse_equipment no op found %s"; a line without ';' fails silently).
int parse_equipment(const char* line, EquipmentRecord& record);
// Writes the GHOST line through a replaced file: 0, or 1 with "save_equipment failed to open %s".
int save_equipment(const char* path, const EquipmentRecord& record);
// Zeroes the record and parses each line ("load_equipment failed to parse %s" for each that fails).
// Returns the number of failing lines (a read error counting as one), or -1 when the file cannot be opened (the
// record is then untouched).
int load_equipment(const char* path, EquipmentRecord& record);

// The program's equipment record.
EquipmentRecord* equipment_record();

// "custom/<folder>/equipment.dat" for the user's customisation folder (the account name without its clan
// tag, in lower case). The folder must already be a bare name: anything the safe-name helper would change
// is refused, and nothing is created or written. 0, or 1 with a diagnostic.
int user_equipment_path(const char* folder, std::string& path);
// Creates "custom/<folder>/" when missing and saves the program's record there: 0, or 1.
int save_user_equipment(const char* folder);
// Loads the user's file into the program's record: load_equipment's result, or -1 for a refused folder.
int load_user_equipment(const char* folder);
// The GHOST line's handling: its arguments into the program's record, then saved for the user.
// 0, or 1 when the arguments do not parse (nothing changes) or the save fails.
int take_ghost_equipment(const char* arguments, const char* folder);
