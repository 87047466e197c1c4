#include "CloudSDK/Services/CloudRirizoReruzu_Search.h"

#include <limits>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

// The engine raises for a null sought text or a start past the end; this layer raises only for
// memory, so those caller errors are counted and find nothing.
bool cloudSearchArgumentsUsable(const String* string, const String* sought, uint32_t start) {
    if (!string) return false;
    if (!DebugHelper::Assert(sought != nullptr)) return false;
    return DebugHelper::Assert(start <= string->length());
}

}  // namespace

// --- character search --------------------------------------------------------------------------

int32_t FindCharEx(const String* string, char16_t character, uint32_t start, bool backwards) {
    return RirizoReruzu::FindCharEx(IsNull(string) ? nullptr : string, character, start, backwards);
}

int32_t FindCharFrom(const String* string, char16_t character, uint32_t start) {
    return FindCharEx(string, character, start, false);
}

int32_t FindChar(const String* string, char16_t character) { return FindCharEx(string, character, 0, false); }

int32_t ReverseFindChar(const String* string, char16_t character) {
    return RirizoReruzu::ReverseFindChar(IsNull(string) ? nullptr : string, character);
}

int32_t FindOneOf(const String* string, const String* characters) {
    return RirizoReruzu::FindOneOf(IsNull(string) ? nullptr : string, IsNull(characters) ? nullptr : characters);
}

// --- substring search ---------------------------------------------------------------------------

int32_t FindString(const String* string, const String* sought) { return FindStringFrom(string, sought, 0); }

int32_t FindStringNoCase(const String* string, const String* sought) { return FindStringFromNoCase(string, sought, 0); }

int32_t FindStringLiteralNoCase(const String* string, const String* sought) {
    return FindStringFromNoCase(string, sought, 0);
}

int32_t FindStringFrom(const String* string, const String* sought, uint32_t start) {
    if (!cloudSearchArgumentsUsable(string, sought, start)) return -1;
    return RirizoReruzu::FindStringFrom(string, sought, start);
}

int32_t FindStringFromNoCase(const String* string, const String* sought, uint32_t start) {
    if (!cloudSearchArgumentsUsable(string, sought, start)) return -1;
    return RirizoReruzu::FindStringFromNoCase(string, sought, start);
}

int32_t FindStringInBinrayFrom(const uint8_t* bytes, uint32_t length, const String* pattern, uint32_t start) {
    return RirizoReruzu::FindStringInBinrayFrom(bytes, length, IsNull(pattern) ? nullptr : pattern, start);
}

int32_t FindCharInBinrayFrom(const uint8_t* bytes, uint32_t length, char16_t character, uint32_t start) {
    return RirizoReruzu::FindCharInBinrayFrom(bytes, length, character, start);
}

// --- outside double-quoted stretches -------------------------------------------------------------

int32_t FindUnquotedChar(const String* string, char16_t character, int32_t start) {
    // A negative start counts as one past every index.
    if (start < 0) return -1;
    return RirizoReruzu::FindUnquotedChar(IsNull(string) ? nullptr : string, character, static_cast<uint32_t>(start));
}

int32_t FindUnquotedClosingBracket(const String* string, char16_t open, char16_t close, uint32_t start) {
    return RirizoReruzu::FindUnquotedClosingBracket(IsNull(string) ? nullptr : string, open, close, start);
}

// --- splitting -----------------------------------------------------------------------------------

bool DoSplitString(const String* string, char16_t separator, MutableString* head, MutableString* tail) {
    return RirizoReruzu::DoSplitString(IsNull(string) ? nullptr : string, separator, head, tail);
}

bool SplitString_(const String* string, char16_t separator, CloudObjectRef* head, CloudObjectRef* tail) {
    return RirizoReruzu::SplitString_(IsNull(string) ? nullptr : string, separator, head, tail);
}

void SplitStringIntoArray(const String* string, char16_t separator, MutableArray* array) {
    RirizoReruzu::SplitStringIntoArray(IsNull(string) ? nullptr : string, separator, array);
}

// --- number text and buffers ---------------------------------------------------------------------

void AddThousandSeparators(MutableString* target) {
    if (!target) return;
    RirizoReruzu::AddThousandSeparatorsWith(target->mutableU16(), get_cDecimalSeparator(), get_cThousandSeparator());
}

uint8_t* GetBuffer(const String* string) { return reinterpret_cast<uint8_t*>(GetTCharBuffer(string)); }

char16_t* GetTCharBuffer(const String* string) {
    const uint64_t length = GetLengthSafe(string);
    auto* units = static_cast<char16_t*>(CloudSafeMalloc(static_cast<size_t>(2 * length + 2)));
    const char16_t* source = length ? string->data() : nullptr;
    for (uint64_t i = 0; i < length; ++i) units[i] = source[i];
    units[length] = 0;
    return units;
}

uint32_t StringToBuffer(const String* string, uint8_t* buffer, uint32_t size) {
    const uint64_t length = GetLengthSafe(string);
    const uint64_t needed = 2 * length + 2;
    // A string of more than 2^31 - 2 units cannot be told in the 32-bit answer; none fits a
    // 32-bit size either, so nothing is written.
    if (needed > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    if (!buffer || size < needed) return static_cast<uint32_t>(needed);
    const char16_t* source = length ? string->data() : nullptr;
    for (uint64_t i = 0; i < length; ++i) {
        buffer[2 * i] = static_cast<uint8_t>(source[i] & 0xFF);
        buffer[2 * i + 1] = static_cast<uint8_t>(source[i] >> 8);
    }
    buffer[2 * length] = 0;
    buffer[2 * length + 1] = 0;
    return static_cast<uint32_t>(needed);
}

}  // namespace tsr::CloudRirizoReruzu
