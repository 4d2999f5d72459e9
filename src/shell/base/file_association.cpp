/*
 * Registers replay files with the desktop by writing a MIME type for *.rpl and a desktop entry
 * that opens such files. Control runs from refresh_file_association through associate_from_cwd to
 * associate_replay_files, which walks a table of files and asks each row's function for its text.
 * The trigger file and the program path both come from the working folder, so that folder has to
 * be set first.
 */
#include "shell/base/file_association.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "shell/base/program_folder.h"

namespace {

constexpr const char* kTriggerFile = "zelkadon.exe";
constexpr const char* kTypeName = "Zelkadon Replay";
constexpr const char* kMimeType = "application/x-zelkadon-replay";

// One file of the association: where it goes below the data folder and what makes its text.
struct AssociationFile {
    const char* folder;
    const char* name;
    // An empty result means no usable text could be made, and the file is then skipped.
    std::string (*text)(const char* program_path);
};

std::string mime_text(const char*) { return replay_mime_type(); }

constexpr AssociationFile kAssociationFiles[] = {
    {"mime/packages", "zelkadon-replay.xml", mime_text},
    {"applications", "zelkadon-replay.desktop", replay_desktop_entry},
};

}  // namespace

std::string replay_desktop_entry(const char* program_path)
{
    // Exec is quoted as the desktop-entry format asks; a line break would end the entry early.
    std::string quoted = "\"";
    for (const char* p = program_path; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The empty text makes associate_replay_files report the path and leave the desktop entry
        // unwritten.
        if (c < 32 || c == 127) return {};
        // A dollar sign becomes two backslashes and the dollar: reading the entry's string value
        // turns the two into one, and that one then escapes the dollar inside the quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";
        // A single percent sign would start a field code like the %f added below.
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        quoted += static_cast<char>(c);
    }
    quoted += "\"";
    std::string icon = program_path;
    for (char& c : icon)
        if (c == '\\') c = '/';
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(kTypeName) + "\n"
           "Comment=" + std::string(kTypeName) + "\n"
           "Exec=" + quoted + " %f\n"
           "Icon=" + icon + "\n"
           "MimeType=" + std::string(kMimeType) + ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

std::string replay_mime_type()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(kMimeType) + "\">\n"
           "    <comment>" + std::string(kTypeName) + "</comment>\n"
           "    <glob pattern=\"*.rpl\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string xdg_data_folder()
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative value counts as unset, as with HOME below; HOME=/home/u gives
    // /home/u/.local/share.
    if (data_home != nullptr && data_home[0] == '/') return data_home;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share";
    return {};
}

int refresh_file_association()
{
    if (file_exists(kTriggerFile)) associate_from_cwd();
    return 0;
}

int associate_from_cwd()
{
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd)) == nullptr) {
        std::fputs("Unable to find current working directory\n", stderr);
        return 1;
    }
    const std::string path = std::string(cwd) + "/zelkadon";
    return associate_replay_files(path.c_str());
}

int associate_replay_files(const char* program_path)
{
    const std::string data = xdg_data_folder();
    if (data.empty()) {
        std::fputs("associate_replay_files : no XDG data folder\n", stderr);
        return 0;
    }
    for (const AssociationFile& file : kAssociationFiles) {
        const std::string text = file.text(program_path);
        if (text.empty()) {
            std::fprintf(stderr, "associate_replay_files : cannot quote %s\n", program_path);
            // The other file is still tried, because the MIME text does not depend on the path.
            continue;
        }
        const std::string path = data + "/" + file.folder + "/" + file.name;
        // Has to come before the write, whose temporary file is created in the same folder as the
        // target.
        ensure_parent_dirs(path.c_str());
        if (write_file_replacing(path.c_str(), text) != 0)
            std::fprintf(stderr, "associate_replay_files : failed to write %s\n", path.c_str());
    }
    return 0;
}
