/*
 * Reads an update list and keeps the entries whose local file is missing or differs and whose path
 * lies in one of the permitted folders. update_read_list checks each line step by step and stores
 * the survivors in a PtrList, which owns them. update_local_names can then give the entries other
 * local names. Reading ends early, still with result 0, when update_stop_flag is set.
 */
#include "online/web/update_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "online/web/file_digest.h"
#include "online/web/list_lines.h"
#include "online/web/update_log.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

std::atomic<int> update_stop_flag{0};

namespace {

// Written in lower case, so a path must be lowered before it is compared with them.
constexpr const char* kUpdateFolders[] = {"data/mod/", "data/shader/", "data/textures/", "data/sounds/", "data/fonts/"};
constexpr std::size_t kLineSize = 256;

bool in_update_folder(const std::string& path)
{
    // rfind with position 0 is a test for the prefix. The size test refuses the bare folder name.
    for (const char* folder : kUpdateFolders)
        if (path.rfind(folder, 0) == 0 && path.size() > std::strlen(folder)) return true;
    return false;
}

// Every step between "/" is a bare name: no "", ".", "..", hidden names or control characters.
bool all_steps_bare(const std::string& path)
{
    std::size_t start = 0;
    // The test is <= so that a path ending in "/" yields one last empty step and is refused:
    // "data/mod/" has length 9, and its third step starts at 9.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(start, end - start);
        if (step.empty() || safe_bare_name(step.c_str()) != step) return false;
        start = end + 1;
    }
    return true;
}

// The flags a line may carry: none (0), or both 0x04 and 0x10.
bool flags_accepted(int flags) { return flags == 0 || ((flags & 0x04) != 0 && (flags & 0x10) != 0); }

bool is_flags_number(const char* text)
{
    // One or two digits, so the value read by atoi is within 0 to 99. Of these, "20" (0x14) has
    // both bits that flags_accepted wants, while "4" has only one.
    return text[0] >= '0' && text[0] <= '9' && (text[1] == '\0' || (text[1] >= '0' && text[1] <= '9' && text[2] == '\0'));
}

void lower_without_tag(char* path)
{
    strip_clan_tag(path);
    text_lower(path);
}

}  // namespace

PtrList::PtrList()
{
    items = new (std::nothrow) UpdateEntry*[kGrowthStep];
    // Without memory the list starts with capacity 0, and the first append tries to grow it again.
    capacity = items != nullptr ? kGrowthStep : 0;
}

PtrList::~PtrList()
{
    free_items();
    delete[] items;
}

bool PtrList::grow()
{
    auto** bigger = new (std::nothrow) UpdateEntry*[capacity + kGrowthStep];
    // The old array is replaced only after the new one exists, so a failure loses no entries.
    if (bigger == nullptr) return false;
    for (int i = 0; i < count; ++i) bigger[i] = items[i];
    delete[] items;
    items = bigger;
    capacity += kGrowthStep;
    return true;
}

bool PtrList::append(UpdateEntry* entry)
{
    if (count == capacity && !grow()) {
        // The list takes over the entry even when it cannot store it, so the caller must not use
        // or delete it after a false result.
        delete entry;
        return false;
    }
    items[count++] = entry;
    return true;
}

void PtrList::free_items()
{
    for (int i = 0; i < count; ++i) delete items[i];
    // The array itself is kept for reuse. Setting count to 0 keeps the destructor from deleting
    // the entries a second time.
    count = 0;
}

int update_compare(const char* path, const char* digest) { return compare_file_digest(path, digest); }

bool update_path_allowed(const char* path)
{
    std::string lower = path;
    text_lower(lower.data());
    // The length test also refuses the empty path. "custom/" is refused anywhere in the path, not
    // just at its start.
    if (lower.size() < 5 || lower.find("custom/") != std::string::npos) return false;
    if (lower.find('\\') != std::string::npos || lower.find(':') != std::string::npos) return false;
    // The prefix alone is not enough: "data/mod/../x" starts with a permitted folder and fails on
    // its step "..".
    return in_update_folder(lower) && all_steps_bare(lower);
}

int update_read_list(const char* list_path, PtrList& entries)
{
    entries.free_items();
    std::FILE* list = std::fopen(list_path, "r");
    if (list == nullptr) {
        update_logf("Unable to open %s. Aborting.", list_path);
        return 1;
    }
    char line[kLineSize];
    int kind;
    while (update_stop_flag.load() == 0 && (kind = read_list_line(list, line, sizeof line)) != kListEnd) {
        if (kind == kListLineTooLong) {
            update_log("Line too long. Skipped.");
            continue;
        }
        // A web page sent in place of the list begins with "<", so the whole list is given up,
        // together with the entries read so far.
        if (line[0] == '<') {
            update_logf("%s content invalid - server might be busy. Aborting.", list_path);
            std::fclose(list);
            entries.free_items();
            return 1;
        }
        if (line[0] == '#') continue;
        char remote[kLineSize];
        char digest[kLineSize];
        char flags_text[kLineSize];
        char* const fields[] = {remote, digest, flags_text};
        // A line has at most 255 characters, so no field can outgrow its 256 bytes.
        static constexpr std::size_t kSizes[] = {kLineSize, kLineSize, kLineSize};
        const int count = split_list_fields(line, fields, kSizes, 3);
        if (count != 2 && count != 3) {
            // An empty line has 0 fields and is logged as -1.
            update_logf("Wrong number of parameters (%d). Skipped.", count == 0 ? -1 : count);
            continue;
        }
        int flags = 0;
        if (count == 3) {
            if (!is_flags_number(flags_text)) continue;
            flags = std::atoi(flags_text);
            if (!flags_accepted(flags)) continue;
        }
        const std::size_t digest_length = std::strlen(digest);
        // Either a full MD5 in hexadecimal or a single character such as "1", which apply_entry
        // treats as a match for any content.
        if (digest_length != 32 && digest_length != 1) {
            update_logf("Checksum wrong length (%i): \"%s\". Skipped.", static_cast<int>(digest_length), digest);
            continue;
        }
        char local[kLineSize];
        // remote keeps the list's spelling for the later address, while local is the cleaned
        // lower-case form used on disk.
        n_strncpyz(local, remote, sizeof local);
        lower_without_tag(local);
        // Checked before the file is even opened: a list could name a device that never ends.
        if (!update_path_allowed(local)) {
            update_logf("skipping %s", remote);
            continue;
        }
        // Only an up-to-date file is dropped here. One that cannot be read stays in the list, and
        // apply_entry deals with it.
        if (update_compare(local, digest) == kDigestUpToDate) continue;
        auto* entry = new (std::nothrow) UpdateEntry{};
        // Without memory this entry is left out and the rest of the list is still read.
        if (entry == nullptr) continue;
        entry->fields = count;
        n_strncpyz(entry->remote, remote, sizeof entry->remote);
        n_strncpyz(entry->local, local, sizeof entry->local);
        n_strncpyz(entry->digest, digest, sizeof entry->digest);
        entry->flags = flags;
        // The result can be ignored, because append deletes an entry it cannot store.
        entries.append(entry);
    }
    std::fclose(list);
    return 0;
}

void update_local_names(PtrList& entries, const char* ending)
{
    for (int i = 0; i < entries.count; ++i) {
        UpdateEntry* entry = entries.items[i];
        char local[sizeof entry->local];
        // Starts from the remote name and not from the local one: "data/mod/Foo.cfg" becomes
        // "data/mod/Foo" and then "data/mod/foo.upd".
        n_strncpyz(local, entry->remote, sizeof local);
        // Taking off four characters assumes a three-letter ending after the dot.
        if (std::strchr(local, '.') != nullptr) cut_tail(local, 4);
        // The ending must fit whole, else the name would lose it; such an entry keeps no local path.
        const std::size_t room = sizeof local - 1 - std::strlen(local);
        // The 1 stands for the dot: "upd" needs 4 free characters.
        if (std::strlen(ending) + 1 > room) {
            // An empty path is refused by update_path_allowed, so the entry is later skipped and
            // nothing is stored under a wrong name.
            entry->local[0] = '\0';
            continue;
        }
        std::strcat(local, ".");
        std::strcat(local, ending);
        lower_without_tag(local);
        n_strncpyz(entry->local, local, sizeof entry->local);
    }
}
