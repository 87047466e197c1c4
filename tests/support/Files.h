#pragma once
// Whole files read and written in one call, and the paths of the committed fixtures. A file that
// cannot be read reads as empty: the comparison that follows says what went wrong.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tsr::testing {

// A file under tests/fixtures, named from there: FixturePath("containers/python.zip").
inline std::string FixturePath(const std::string& relative) { return std::string(TSR_FIXTURES_DIR) + "/" + relative; }

// Read in blocks: unoptimised, a byte at a time through stream iterators, a page's raster of a
// million pixels took a tenth of a second.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(block),
                     reinterpret_cast<const uint8_t*>(block) + in.gcount());
    return bytes;
}

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content; text is written byte for byte, with no line-end translation.
inline void WriteFileBytes(const std::string& path, const uint8_t* bytes, size_t length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length));
}
inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(path, bytes.data(), bytes.size());
}
inline void WriteFileText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The names of everything in a folder, sorted: tests compare them to catch files left behind.
inline std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tsr::testing
