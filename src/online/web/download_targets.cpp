/*
 * Decides which local paths and user names a download may use, and splits request lines into
 * fields. A custom path is lower-cased before it is taken apart, so the text that passes the
 * checks is the text the caller receives. request_download_target tries the one fixed path first
 * and leaves everything else to custom_download_target.
 */
#include "online/web/download_targets.h"

#include <cstring>
#include <strings.h>
#include <string>

#include "online/web/list_lines.h"
#include "online/web/zk_curl.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr const char* kAllowedEndings[] = {".tga", ".dat"};

bool is_bare(const std::string& part) { return !part.empty() && safe_bare_name(part.c_str()) == part; }

bool has_allowed_ending(const std::string& file)
{
    for (const char* ending : kAllowedEndings) {
        const std::size_t n = std::strlen(ending);
        // The strict comparison demands something before the ending: "a.tga" passes, ".tga" alone
        // does not.
        if (file.size() > n && file.compare(file.size() - n, n, ending) == 0) return true;
    }
    return false;
}

}  // namespace

int custom_download_target(const char* path, char* out, std::size_t size)
{
    if (std::strlen(path) > kMaxTransferTarget || std::strlen(path) >= size) return 1;
    std::string lower = path;
    text_lower(lower.data());
    static constexpr const char kFolder[] = "custom/";
    if (lower.rfind(kFolder, 0) != 0) return 1;
    const std::size_t name_start = sizeof kFolder - 1;
    // For "custom/bob/item.dat" name_start is 7 and slash 10, giving "bob" and "item.dat". A
    // further slash would stay in file and be judged by is_bare.
    const std::size_t slash = lower.find('/', name_start);
    if (slash == std::string::npos) return 1;
    const std::string name = lower.substr(name_start, slash - name_start);
    const std::string file = lower.substr(slash + 1);
    if (!is_bare(name) || !is_bare(file) || !has_allowed_ending(file)) return 1;
    std::memcpy(out, lower.c_str(), lower.size() + 1);
    return 0;
}

int request_download_target(const char* path, char* out, std::size_t size)
{
    if (std::strcmp(path, kFlameCachePath) == 0 && std::strlen(path) < size) {
        std::strcpy(out, path);
        return 0;
    }
    return custom_download_target(path, out, size);
}

int parse_file_request(const char* text, FileRequest& request)
{
    char* const fields[] = {request.address, request.path, request.digest};
    static constexpr std::size_t kSizes[] = {sizeof request.address, sizeof request.path, sizeof request.digest};
    // Too few fields and an oversized field (-2) both become 1; request may then be partly filled.
    return split_list_fields(text, fields, kSizes, 3) == 3 ? 0 : 1;
}

int is_web_address(const char* address)
{
    return strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0 ? 1 : 0;
}

int names_web_address(const char* text)
{
    return std::strstr(text, "http://") != nullptr || std::strstr(text, "https://") != nullptr ? 1 : 0;
}

int is_safe_user_name(const char* name)
{
    // The 255 limit matches the 256-byte size from which callers compute their buffers for the
    // encoded name.
    return is_bare(name) && std::strlen(name) <= 255 ? 1 : 0;
}
