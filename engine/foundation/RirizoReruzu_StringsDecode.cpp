// String construction from bytes in a named encoding.
#include <cstring>

#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr::RirizoReruzu {

Ref<String> newStringWithBytes(const void* bytes, uint32_t offset, uint32_t length, StringEncoding encoding) {
    if (length == 0) return make<String>();
    const auto* start = static_cast<const uint8_t*>(bytes) + offset;
    if (encoding == Encoding::Unicode || encoding == Encoding::UTF16LittleEndian) {
        std::u16string units(length / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(start[2 * i] | (start[2 * i + 1] << 8));
        // An empty result is the shared empty string, as for any other copy of empty text.
        if (units.empty()) return GetEmptyString();
        return make<String>(std::move(units));
    }
    auto decoded = DecodeBytes(start, length, encoding);
    if (!decoded) return nullptr;
    return make<String>(std::move(*decoded));
}

Ref<String> StringWithChars(const char* bytes, uint32_t offset, uint32_t length) {
    return newStringWithBytes(bytes, offset, length, Encoding::ASCII);
}

Ref<String> StringWithTChars(const char16_t* units, uint32_t offset, uint32_t count) {
    return newStringWithBytes(units + offset, 0, 2 * count, Encoding::Unicode);
}

}  // namespace tsr::RirizoReruzu
