#pragma once
// Small arrays of one-letter strings for the storage library's array and sorting tests.
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Foundation.h"

namespace tsr::testing {

// "a b c" -> an array of one-letter strings; "-" stands for a null marker.
inline Ref<MutableArray> CloudLetters(const std::string& text) {
    Ref<MutableArray> array = CloudRirizoReruzu::CreateArray();
    for (char c : text) {
        if (c == ' ') continue;
        CloudRirizoReruzu::AddObjectToArray(array, c == '-' ? nullptr : String::fromUTF8(std::string(1, c)).get(),
                                            true);
    }
    return array;
}

// The letters back, separated by spaces, "-" for a null marker.
inline std::string CloudSpelled(const Array* array) {
    std::string out;
    for (uint32_t i = 0; i < CloudRirizoReruzu::CountSafe(array); ++i) {
        if (!out.empty()) out += ' ';
        Object* o = CloudRirizoReruzu::GetObjectAt_(array, i);
        out += CloudRirizoReruzu::IsNull(o) ? "-" : cast<String>(o)->toUTF8();
    }
    return out;
}

}  // namespace tsr::testing
