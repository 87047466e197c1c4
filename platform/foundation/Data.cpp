/*
 * Moves byte buffers between memory and files, compares and hashes them, prints them as hex and
 * splices one range into another. Reading and writing report failure through a null or false
 * result, while a bad splice range throws.
 */
#include "platform/foundation/Data.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace tsr {

Ref<Data> Data::createWithContentsOfFile(const char* path) {
    if (!path) return nullptr;
    FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    std::vector<uint8_t> bytes;
    // A file's size known beforehand makes one block of it: grown by doubling, a 10 MB file took
    // 16 MB and, while the last doubling copied, 25 MB. Read to its end all the same, as a file
    // may change while it is read.
    struct stat info {};
    if (::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(size_t(info.st_size));
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // A zero count from fread means either the end or an error, so the stream's error flag
    // decides, and it must be read before fclose. An empty file therefore gives empty data, not
    // null.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return nullptr;
    return make<Data>(std::move(bytes));
}

bool Data::writeToFile(const char* path, bool atomically) const {
    if (!path) return false;
    const std::string target(path);
    // The temporary file sits beside the target, so the rename stays within one directory and
    // readers see either the old content or the whole new one.
    const std::string written = atomically ? target + ".tmp-" + std::to_string(::getpid()) : target;
    FILE* f = std::fopen(written.c_str(), "wb");
    if (!f) return false;
    bool ok = m_bytes.empty() || std::fwrite(m_bytes.data(), 1, m_bytes.size(), f) == m_bytes.size();
    // Buffered bytes may fail only when flushed or closed, so both results count. The call stands
    // left of && so that the stream is closed even after an earlier failure.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(written.c_str());
        return false;
    }
    if (atomically && std::rename(written.c_str(), target.c_str()) != 0) {
        std::remove(written.c_str());
        return false;
    }
    return true;
}

bool Data::isEqual(const Object* other) const {
    if (other == this) return true;
    auto* d = dynamic_cast<const Data*>(other);
    return d && d->m_bytes == m_bytes;
}

// Only the first 80 bytes are hashed, which bounds the cost. Longer buffers that share them
// collide and are told apart by isEqual.
size_t Data::hash() const {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(m_bytes.data()), std::min<size_t>(m_bytes.size(), 80)));
}

Ref<String> Data::description() const {
    std::string text = "<";
    char hex[3];
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        // A space precedes every fourth byte except the first: 01 02 03 04 05 gives "<01020304
        // 05>".
        if (i && i % 4 == 0) text += ' ';
        std::snprintf(hex, sizeof hex, "%02x", m_bytes[i]);
        text += hex;
    }
    text += '>';
    return String::fromUTF8(text);
}

void MutableData::replaceBytesInRange(size_t location, size_t length, const void* bytes, size_t newLength) {
    // Testing location first keeps the unsigned subtraction from wrapping. A location equal to the
    // size with length 0 passes and appends.
    if (location > m_bytes.size() || length > m_bytes.size() - location)
        throw Exception("NSRangeException", "Range out of bounds");
    auto* p = static_cast<const uint8_t*>(bytes);
    // The new bytes are copied before the erase, so they may come from this same buffer. A null
    // pointer gives newLength zeros.
    std::vector<uint8_t> replacement(p, p + (p ? newLength : 0));
    replacement.resize(newLength, 0);
    m_bytes.erase(m_bytes.begin() + location, m_bytes.begin() + location + length);
    m_bytes.insert(m_bytes.begin() + location, replacement.begin(), replacement.end());
}

}  // namespace tsr
