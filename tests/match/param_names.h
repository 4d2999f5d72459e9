#pragma once
// Readable names for table rows in test listings: letters and digits kept, the rest "_", row index last.
#include <cctype>
#include <string>

inline std::string row_name(const std::string& text, size_t index) {
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (out.size() > 40) out.resize(40);
    return out + "_" + std::to_string(index);
}
