#pragma once
#include <string>

// The ".rpl" file type: on this platform a desktop entry and a MIME type in the user's XDG data
// folder, written only when the trigger file "zelkadon.exe" stands in the working folder.

// When "zelkadon.exe" exists in the working folder, associate_from_cwd; 0 in any case.
int refresh_file_association();
// The program path is the working folder's "zelkadon"; "Unable to find current working directory"
// and 1 without a working folder; else associate_replay_files.
int associate_from_cwd();
// Writes the desktop entry and the MIME type for program_path into the XDG data folder
// ($XDG_DATA_HOME, else $HOME/.local/share). 0; failures are only printed.
int associate_replay_files(const char* program_path);

// The two files' contents, for the writer and the tests. Empty when the path cannot be quoted safely.
std::string replay_desktop_entry(const char* program_path);
std::string replay_mime_type();
// The XDG data folder, or empty when neither variable is set.
std::string xdg_data_folder();
