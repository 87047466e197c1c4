#include "engine/foundation/RirizoReruzu_Strings.h"

#include "platform/foundation/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/SafeMalloc.h"
#include "engine/foundation/UnitTestHelper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Null.h"

namespace tsr::RirizoReruzu {
namespace {

Ref<String>& emptyStringSlot() {
    static Ref<String> slot;
    return slot;
}

// The held object as a mutable string to edit: created when the holder is empty, and replaced
// by a mutable copy when it holds an immutable string.
MutableString* ensureMutable(ObjectRef* holder) {
    if (MutableString* held = holder->MutableStr()) return held;
    if (holder->RefIsNull()) {
        Ref<MutableString> created = CreateEmptyMutableString();
        MutableString* result = created.get();
        holder->SetRef(std::move(created));
        return result;
    }
    const String* immutable = holder->Str();
    if (!immutable) throw Exception("NSInvalidArgumentException", "The holder does not hold a string");
    Ref<MutableString> copy = CopyAndMakeMutable(immutable, true);
    MutableString* result = copy.get();
    holder->SetRef(std::move(copy));
    return result;
}

}  // namespace

bool IsNull(const Object* object) { return object == nullptr || object == Null::null(); }

// --- construction ---------------------------------------------------------

Ref<MutableString> CopyAndMakeMutable(const String* string, bool makeEmpty) {
    if (!string) return makeEmpty ? CreateEmptyMutableString() : nullptr;
    return MutableString::create(string->view());
}

Ref<MutableString> CopyAndMakeMutableLiteral(const String* string, bool makeEmpty) {
    return CopyAndMakeMutable(string, makeEmpty);
}

Ref<MutableString> MakeMutableAndRelease(Ref<String> string) { return CopyAndMakeMutable(string, true); }

Ref<String> newStringWithString(const String* string, bool makeEmpty, int32_t) {
    if (!string) return makeEmpty ? GetEmptyString() : nullptr;
    if (string->empty()) return GetEmptyString();
    return make<String>(string->u16());
}

Ref<String> newStringWithStringLiteral(const String* string, bool makeEmpty, int32_t reserved) {
    return newStringWithString(string, makeEmpty, reserved);
}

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

Ref<String> StringWithChar(char16_t character) { return make<String>(std::u16string(1, character)); }

Ref<MutableString> MutableStringWithChar(char16_t character) {
    return make<MutableString>(std::u16string(1, character));
}

Ref<String> GetEmptyString() {
    Ref<String>& slot = emptyStringSlot();
    if (!slot) slot = make<String>();
    return slot;
}

void ReleaseEmptyString() { emptyStringSlot().reset(); }

Ref<MutableString> CreateEmptyMutableString() {
    auto created = make<MutableString>();
    created->mutableU16().reserve(10);
    return created;
}

// --- length and character access -------------------------------------------

uint32_t GetLength_(const String* string) {
    if (!string) throw Exception("NSInvalidArgumentException", "Null string");
    return string->length();
}

uint32_t GetLengthSafe(const String* string) { return string ? string->length() : 0; }

bool IsEmpty_(const String* string) { return GetLength_(string) == 0; }

bool IsEmptySafe(const String* string) { return !string || string->empty(); }

bool IsUnicode(const String* string) {
    if (!string) return false;
    return std::any_of(string->u16().begin(), string->u16().end(), [](char16_t c) { return c >= 0x0100; });
}

char16_t GetAt_(const String* string, uint32_t index) {
    if (!string) throw Exception("NSInvalidArgumentException", "Null string");
    return string->characterAtIndex(index);
}

char16_t GetAtSafe(const String* string, uint32_t index) {
    if (!string || index >= string->length()) return 0;
    return string->u16()[index];
}

// --- editing a mutable string given directly ---------------------------------

void DoSetString(MutableString* target, const String* source) {
    if (!target) return;
    if (source) target->setString(source->view());
    else target->mutableU16().clear();
}

void SetString(MutableString* target, const String* source) { DoSetString(target, source); }

void SetStringLiteral(MutableString* target, const String* literal) { DoSetString(target, literal); }

void DoEmptyString(MutableString* target) {
    if (target) target->mutableU16().clear();
}

void DoAppendString(MutableString* target, const String* source) {
    if (target && source) target->append(source->view());
}

void DoAppendStringLiteral(MutableString* target, const String* literal) { DoAppendString(target, literal); }

void DoPrependString(MutableString* target, const String* source) {
    if (target && source) target->insertString(source->view(), 0);
}

void DoAppendChar(MutableString* target, char16_t character) {
    if (target) target->appendCharacter(character);
}

void DoPrependChar(MutableString* target, char16_t character) {
    if (target) target->mutableU16().insert(target->mutableU16().begin(), character);
}

// --- editing through a holder -------------------------------------------------

void SetStringEx_(ObjectRef* holder, const String* source) {
    if (!source) {
        EmptyString_(holder);
        return;
    }
    DoSetString(ensureMutable(holder), source);
}

void SetStringExLiteral_(ObjectRef* holder, const String* literal) { SetStringEx_(holder, literal); }

void EmptyString_(ObjectRef* holder) {
    if (holder->RefIsNull()) holder->SetRef(CreateEmptyMutableString());
    else DoEmptyString(ensureMutable(holder));
}

void AppendString_(ObjectRef* holder, const String* source) { DoAppendString(ensureMutable(holder), source); }

void AppendStringLiteral_(ObjectRef* holder, const String* literal) { AppendString_(holder, literal); }

void PrependString_(ObjectRef* holder, const String* source) { DoPrependString(ensureMutable(holder), source); }

void PrependStringLiteral_(ObjectRef* holder, const String* literal) { PrependString_(holder, literal); }

void AppendChar_(ObjectRef* holder, char16_t character) {
    if (holder->RefIsNull()) holder->SetRef(MutableStringWithChar(character));
    else DoAppendChar(ensureMutable(holder), character);
}

void PrependChar_(ObjectRef* holder, char16_t character) {
    if (holder->RefIsNull()) holder->SetRef(MutableStringWithChar(character));
    else DoPrependChar(ensureMutable(holder), character);
}

// --- substrings and ranges ---------------------------------------------------

Ref<MutableString> SubStringFromIndex(const String* string, uint32_t index) {
    if (!string) return nullptr;
    index = std::min(index, string->length());
    return MutableString::create(string->view().substr(index));
}

Ref<MutableString> SubStringToIndex(const String* string, uint32_t index) {
    if (!string) return nullptr;
    index = std::min(index, string->length());
    return MutableString::create(string->view().substr(0, index));
}

Ref<MutableString> Mid(const String* string, uint32_t start, uint32_t count) {
    if (!string) return nullptr;
    Ref<MutableString> tail = SubStringFromIndex(string, start);
    return SubStringToIndex(tail, count);
}

void SubStringMutableFromIndex(MutableString* target, uint32_t index) {
    if (!target) return;
    target->mutableU16().erase(0, std::min(index, target->length()));
}

void SubStringMutableToIndex(MutableString* target, uint32_t index) {
    if (!target) return;
    target->mutableU16().resize(std::min(index, target->length()));
}

void MidMutable(MutableString* target, uint32_t start, uint32_t count) {
    SubStringMutableFromIndex(target, start);
    SubStringMutableToIndex(target, count);
}

void DeleteCharactersInRange(MutableString* target, uint32_t start, uint32_t count) {
    if (target) target->deleteCharactersInRange(start, count);
}

void ReplaceCharactersInRange(MutableString* target, uint32_t start, uint32_t count, const String* replacement) {
    if (!target) return;
    const uint32_t length = target->length();
    if (start < length) {
        count = std::min(count, length - start);
        if (replacement) target->replaceCharactersInRange(start, count, replacement->view());
        else if (count > 0) target->deleteCharactersInRange(start, count);
    } else if (replacement) {
        target->append(replacement->view());
    }
}

// --- UTF-16 buffers ----------------------------------------------------------

uint8_t* GetBuffer(const String* string) { return reinterpret_cast<uint8_t*>(GetTCharBuffer(string)); }

char16_t* GetTCharBuffer(const String* string) {
    const size_t length = GetLengthSafe(string);
    auto* units = static_cast<char16_t*>(SafeMalloc(2 * length + 2));
    if (length) std::memcpy(units, string->data(), 2 * length);
    units[length] = 0;
    return units;
}

uint32_t StringToBuffer(const String* string, uint8_t* buffer, uint32_t capacity) {
    if (!buffer || capacity < 2) return 0;
    const uint32_t fits = capacity / 2 - 1;
    const uint32_t count = std::min(GetLengthSafe(string), fits);
    if (count) std::memcpy(buffer, string->data(), 2 * size_t(count));
    buffer[2 * size_t(count)] = 0;
    buffer[2 * size_t(count) + 1] = 0;
    return 2 * count + 2;
}

uint32_t StringToTCharBuffer(const String* string, char16_t* units, uint32_t capacity) {
    return StringToBuffer(string, reinterpret_cast<uint8_t*>(units), capacity);
}

// --- other ---------------------------------------------------------------------

Ref<String> LocalizeString(const String* key, int32_t) {
    if (!key) return GetEmptyString();
    if (const auto text = stringtable::Lookup(key->view())) return String::create(std::u16string(*text));
    return Ref<String>(const_cast<String*>(key))->copy();
}

Ref<MutableString> BinaryToString(const uint8_t* bytes, uint32_t length) {
    return BinaryToStringEx(bytes, length, 32, 32);
}

Ref<MutableString> BinaryToStringEx(const uint8_t* bytes, uint32_t length, uint32_t bytesPerLine, uint32_t maxLines) {
    auto dump = MutableString::create();
    // A zero line width has no lines to show (and must not divide).
    if (!bytes || bytesPerLine == 0) return dump;
    uint64_t lines = length / bytesPerLine + (length % bytesPerLine ? 1 : 0);
    lines = std::min<uint64_t>(lines, maxLines);
    static const char16_t kHex[] = u"0123456789abcdef";
    std::u16string& out = dump->mutableU16();
    for (uint64_t line = 0; line < lines; ++line) {
        const uint64_t first = line * bytesPerLine;
        const uint64_t end = std::min<uint64_t>(first + bytesPerLine, length);
        // "0x%04x ": at least four lower-case digits.
        char offset[24];
        std::snprintf(offset, sizeof offset, "0x%04llx ", static_cast<unsigned long long>(first));
        for (const char* p = offset; *p; ++p) out.push_back(static_cast<char16_t>(*p));
        for (uint64_t i = first; i < end; ++i) {
            out.push_back(kHex[bytes[i] >> 4]);
            out.push_back(kHex[bytes[i] & 0xF]);
            out.push_back(u' ');
        }
        for (uint64_t i = end - first; i < bytesPerLine; ++i) out.append(u"   ");
        for (uint64_t i = first; i < end; ++i) {
            const uint8_t b = bytes[i];
            // Bytes from 0x80 show as the Latin-1 character of the same value.
            out.push_back(b < 0x20 ? u'.' : static_cast<char16_t>(b));
        }
        out.append(u"\r\n");
    }
    return dump;
}

bool Verify(bool value, bool condition) { return condition ? value : false; }

void Verify_(bool condition, const char* message) {
    if (!condition) ReportError(message);
}

void ReportError(const char*) {}

void testTest() {
    auto helper = make<UnitTestHelper>();
    Test(helper);
}

void Test(UnitTestHelper*) {}
void TestFindUnquotedChar(UnitTestHelper*) {}
void TestReplace(UnitTestHelper*) {}
void TestTrimString(UnitTestHelper*) {}
void TestCompareDoublesWithDP(UnitTestHelper*) {}

}  // namespace tsr::RirizoReruzu
