#pragma once
// The item file: a customisation record as its keyword lines, "custom/<folder>/item.dat" for a player.
#include "particles/customs_record.h"

inline constexpr const char* CUSTOMS_ITEM_FILE = "item.dat";

// Writes the record's lines (player number 0) in table order through a replaced file: 0, or 1 with
// "save_customs failed to open %s".
int save_customs(const char* path, const CustomsRecord& record);
// Zeroes the record, then parses the file line by line ("load_customs failed to parse '%s' in file %s" for each
// line that fails, a line over 2,047 characters or holding a NUL byte failing too). Returns the number of failed
// lines (a read error counting as one), or -1 when the file cannot be opened (the record then stays zeroed: the
// default looks).
int load_customs(const char* path, CustomsRecord& record);

// The record into "custom/<folder>/item.dat", creating the folders when missing. A folder name the safe-name
// helper would change is refused: nothing is created or written. 0, or 1.
int save_customs_folder(const char* folder, const CustomsRecord& record);
// load_customs of "custom/<folder>/item.dat"; a refused folder name gives the zeroed record and -1.
int load_customs_folder(const char* folder, CustomsRecord& record);
