// Finds the asset names a C++ source asks for: every string literal that ends in .png, .mp3,
// .plist or .ttf (adjacent literals joined, comments skipped), and matches printf-style patterns
// ("BV_Toy_%d.png") against a list of names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assetscan {

struct Literal {
    std::string text;  // the literal's value, escapes resolved
    int line = 0;      // where it starts
};

std::vector<Literal> scanSource(std::string_view source);

// True when the literal holds a printf conversion (%d, %02d, %s ...), i.e. stands for many names.
bool isPattern(const std::string& literal);
// Names among `names` that the literal stands for: itself, or every match of the pattern.
std::vector<std::string> namesFor(const std::string& literal, const std::vector<std::string>& names);

// Every .h and .cpp below `root`, sorted; none when the folder does not exist.
std::vector<std::filesystem::path> sourceFiles(const std::filesystem::path& root);

}  // namespace assetscan
