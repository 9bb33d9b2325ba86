// Script files as text for the tests that play them: a file read whole, and a script with its
// screenshot lines left out (where there is no compositor, or where only the play is tested).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace headless {

// The whole file as text ("" when it cannot be read).
inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file of the source tree as text ("" when it cannot be read).
inline std::string sourceFile(const std::string& relative) {
    return fileText(std::filesystem::path(NURSERY_SOURCE_DIR) / relative);
}

// The script without its screenshot lines.
inline std::string withoutScreenshots(const std::string& script) {
    std::istringstream in(script);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    return out;
}

}  // namespace headless
