#pragma once
#include <filesystem>
#include <string>

// A path in single quotes, for a command line the shell reads (the tests' folders hold no quote).
// Built by appending: GCC 12 at -O3 warns, wrongly, of overlapping copies when a literal is put in
// front of a string ("'" + path.string()).
inline std::string Quoted(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}
