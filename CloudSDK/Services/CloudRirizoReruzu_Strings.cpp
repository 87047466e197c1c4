/*
 * Builds, edits, compares and cuts strings, mostly by passing the call on to RirizoReruzu. What is
 * decided here is chiefly the treatment of null: many functions turn whatever IsNull reports into
 * nullptr before forwarding, while Literal variants such as AppendStringLiteral_ hand the pointer
 * on as it came. C strings, char ranges and char16_t ranges all meet in StringWithBytes, which
 * picks the decoding. The only shared state is the empty string slot, filled by GetEmptyString and
 * cleared by ReleaseEmptyString under one lock. Edits of a variable travel through a temporary
 * CloudObjectRef, except AppendChar, which works on the variable's string directly.
 */
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"

#include <mutex>

#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

// The storage and WebDAV workers ask for the shared empty string concurrently; a once-flag
// cannot be rearmed after ReleaseEmptyString, so a lock guards the slot instead.
std::mutex& cloudEmptyStringLock() {
    // A function-local static is constructed once, on first use, even when several threads arrive
    // together, so the lock also works for callers that run during static initialization.
    static std::mutex lock;
    return lock;
}

Ref<String>& cloudEmptyStringSlot() {
    // The slot has no protection of its own: take cloudEmptyStringLock before calling this and
    // keep it for as long as the returned reference is used.
    static Ref<String> slot;
    return slot;
}

bool isCloudUTF16Encoding(StringEncoding encoding) {
    return encoding == Encoding::Unicode || encoding == Encoding::UTF16LittleEndian;
}

}  // namespace

// The engine's test decides what counts as null for the functions here that call it. GetLength_,
// GetAt_ and StringWithStringLiteral compare the pointer itself instead, so the two kinds of check
// are not interchangeable.
bool IsNull(const Object* object) { return RirizoReruzu::IsNull(object); }

// --- construction and access ------------------------------------------------------

Ref<MutableString> CopyAndMakeMutable(const String* string, bool create) {
    // Anything IsNull reports is reduced to a plain nullptr, so the engine has a single form of
    // null to handle; create is passed through unchanged.
    return RirizoReruzu::CopyAndMakeMutable(IsNull(string) ? nullptr : string, create);
}

Ref<MutableString> CopyAndMakeMutableLiteral(const String* string, bool create) {
    return RirizoReruzu::CopyAndMakeMutableLiteral(string, create);
}

// The parameter is held by value, so the reference handed in is dropped on return, after the
// mutable copy has been obtained.
Ref<MutableString> MakeMutableAndRelease(Ref<String> string) { return CopyAndMakeMutable(string, true); }

Ref<String> StringWithString(const String* string, bool create, int32_t) {
    // The create flag matters only for a null string: with create false the result is nullptr, but
    // an empty string still gives the shared empty string.
    if (IsNull(string)) return create ? GetEmptyString() : nullptr;
    if (string->empty()) return GetEmptyString();
    // Text that is not empty is built anew from the view, so the result is a separate object from
    // the argument. The unnamed last parameter has no effect.
    return String::create(string->view());
}

Ref<String> StringWithStringLiteral(const String* string, bool create, int32_t) {
    // Only the pointer is tested here, not IsNull as in StringWithString; the rest of the cases
    // are decided the same way.
    if (!string) return create ? GetEmptyString() : nullptr;
    if (string->empty()) return GetEmptyString();
    return String::create(string->view());
}

Ref<String> StringWithBytes(const void* bytes, uint32_t offset, uint32_t length, StringEncoding encoding) {
    // A single byte holds no whole UTF-16 unit: the empty text is this library's shared one.
    if (isCloudUTF16Encoding(encoding) && length == 1) return GetEmptyString();
    // The library's ASCII reads every byte as the character of the same value (file names and
    // headers from servers carry Latin-1 bytes); the engine's decoder would refuse them.
    if (encoding == Encoding::ASCII && length > 0) {
        // The offset counts bytes. Reading through uint8_t keeps high bytes positive when they
        // widen to char16_t: 0xE9 becomes U+00E9, where a signed char would be sign-extended to
        // U+FFE9.
        const auto* start = static_cast<const uint8_t*>(bytes) + offset;
        return String::create(std::u16string(start, start + length));
    }
    // This path serves the remaining encodings, UTF-16 with any length but 1, and ASCII of length
    // 0. No null check is made on the bytes before this point.
    return RirizoReruzu::newStringWithBytes(bytes, offset, length, encoding);
}

Ref<String> StringWithCString(const char* text) {
    // A null text becomes a zero-length ASCII request, so the caller receives an empty string
    // rather than nullptr. It comes from the engine's decoder, not from GetEmptyString.
    if (!text) return StringWithChars("", 0, 0);
    // The length is found by scanning for the terminator, so the text must be null-terminated and
    // an embedded zero ends it.
    return StringWithChars(text, 0, static_cast<uint32_t>(std::char_traits<char>::length(text)));
}

Ref<String> StringWithChars(const char* bytes, uint32_t start, uint32_t length) {
    return StringWithBytes(bytes, start, length, Encoding::ASCII);
}

Ref<String> StringWithTChars(const char16_t* units, uint32_t start, uint32_t count) {
    // StringWithBytes counts in bytes, so units are doubled: start 2 and count 3 become offset 4
    // and length 6. The doubling is done in 32 bits, which requires start and count below
    // 0x80000000.
    return StringWithBytes(units, 2 * start, 2 * count, Encoding::Unicode);
}

Ref<String> StringWithChar(char16_t character) { return RirizoReruzu::StringWithChar(character); }

Ref<MutableString> MutableStringWithChar(char16_t character) { return RirizoReruzu::MutableStringWithChar(character); }

Ref<String> GetEmptyString() {
    // The lock covers the test, the creation and the copy into the return value. Without it two
    // threads could both find the slot empty, or one could copy the Ref while ReleaseEmptyString
    // resets it.
    std::lock_guard<std::mutex> guard(cloudEmptyStringLock());
    Ref<String>& slot = cloudEmptyStringSlot();
    // The string is made on demand, so the first call after a release creates a new object. Code
    // must not rely on the shared string keeping the same address across ReleaseEmptyString.
    if (!slot) slot = String::create(std::u16string());
    return slot;
}

void ReleaseEmptyString() {
    std::lock_guard<std::mutex> guard(cloudEmptyStringLock());
    // Only the slot's own reference is dropped; callers still holding a Ref keep their string
    // alive.
    cloudEmptyStringSlot().reset();
}

Ref<MutableString> CreateEmptyMutableString() { return RirizoReruzu::CreateEmptyMutableString(); }

uint32_t GetLength_(const String* string) { return string ? string->length() : 0; }

uint32_t GetLengthSafe(const String* string) { return IsNull(string) ? 0 : string->length(); }

bool IsEmpty_(const String* string) { return GetLength_(string) == 0; }

bool IsEmptySafe(const String* string) { return GetLengthSafe(string) == 0; }

char16_t GetAtSafe(const String* string, uint32_t index) {
    // A null string has length 0, so no index passes the test and the pointer is not dereferenced.
    // The 0 returned for a bad index looks the same as a stored U+0000.
    return index < GetLengthSafe(string) ? string->u16()[index] : 0;
}

char16_t GetAt_(const String* string, uint32_t index) {
    // Null is answered before the assertion, so it is not counted as a failure; only an index
    // outside an existing string is.
    if (!string) return 0;
    // Assert's result is used as the guard, which keeps the read below from running when the index
    // is out of range. For length 3, index 2 is the last one accepted.
    if (!DebugHelper::Assert(index < string->length())) return 0;
    return string->u16()[index];
}

// --- editing a mutable string directly ----------------------------------------------

void DoEmptyString(MutableString* target) { RirizoReruzu::DoEmptyString(target); }

void SetStringLiteral(MutableString* target, const String* literal) {
    // A null literal stops here, whereas DoSetString passes null on to the engine.
    if (!DebugHelper::Assert(literal != nullptr)) return;
    RirizoReruzu::DoSetString(target, literal);
}

void DoSetString(MutableString* target, const String* source) {
    RirizoReruzu::DoSetString(target, IsNull(source) ? nullptr : source);
}

void SetString(MutableString* target, const String* source) { DoSetString(target, source); }

void DoAppendString(MutableString* target, const String* source) {
    RirizoReruzu::DoAppendString(target, IsNull(source) ? nullptr : source);
}

void DoAppendStringLiteral(MutableString* target, const String* literal) {
    RirizoReruzu::DoAppendStringLiteral(target, literal);
}

void DoPrependString(MutableString* target, const String* source) {
    // Prepending requires a source: null is asserted and the target is left alone. DoAppendString
    // has no such check and forwards null as nullptr.
    if (!DebugHelper::Assert(!IsNull(source))) return;
    RirizoReruzu::DoPrependString(target, source);
}

void DoAppendChar(MutableString* target, char16_t character) { RirizoReruzu::DoAppendChar(target, character); }

void DoPrependChar(MutableString* target, char16_t character) { RirizoReruzu::DoPrependChar(target, character); }

// --- editing through a holder ----------------------------------------------------------

void EmptyString_(CloudObjectRef* holder) { RirizoReruzu::EmptyString_(holder); }

void SetStringEx_(CloudObjectRef* holder, const String* source) {
    // Only the source is checked for null; the holder goes to the engine as given.
    RirizoReruzu::SetStringEx_(holder, IsNull(source) ? nullptr : source);
}

void SetStringExLiteral_(CloudObjectRef* holder, const String* literal) {
    RirizoReruzu::SetStringExLiteral_(holder, literal);
}

void AppendString_(CloudObjectRef* holder, const String* source) {
    RirizoReruzu::AppendString_(holder, IsNull(source) ? nullptr : source);
}

void AppendStringLiteral_(CloudObjectRef* holder, const String* literal) {
    RirizoReruzu::AppendStringLiteral_(holder, literal);
}

void PrependString_(CloudObjectRef* holder, const String* source) {
    RirizoReruzu::PrependString_(holder, IsNull(source) ? nullptr : source);
}

void PrependStringLiteral_(CloudObjectRef* holder, const String* literal) {
    RirizoReruzu::PrependStringLiteral_(holder, literal);
}

void AppendChar_(CloudObjectRef* holder, char16_t character) { RirizoReruzu::AppendChar_(holder, character); }

void PrependChar_(CloudObjectRef* holder, char16_t character) { RirizoReruzu::PrependChar_(holder, character); }

// --- editing a variable ------------------------------------------------------------------

namespace {

// Runs a holder edit on the variable's string and puts the (possibly new) string back.
template <class Edit>
void editCloudStringVariable(Ref<MutableString>& variable, Edit edit) {
    // The variable gives up its reference for the duration of the edit, so the edit must work on
    // the holder and not read the variable.
    CloudObjectRef holder(std::move(variable));
    edit(&holder);
    // The edit may have put a different string in the holder, for instance when the variable began
    // as null. Without this step the variable would stay empty and the result would be lost with
    // the holder.
    variable = holder.TakeMutableStr();
}

}  // namespace

void AppendString(Ref<MutableString>& variable, const String* source) {
    editCloudStringVariable(variable, [&](CloudObjectRef* holder) { AppendString_(holder, source); });
}

void PrependString(Ref<MutableString>& variable, const String* source) {
    editCloudStringVariable(variable, [&](CloudObjectRef* holder) { PrependString_(holder, source); });
}

void AppendChar(Ref<MutableString>& variable, char16_t character) {
    // The string must exist before DoAppendChar is given it. An existing string is edited in place
    // with no trip through a holder, so the variable keeps the same object.
    if (!variable) variable = CreateEmptyMutableString();
    DoAppendChar(variable, character);
}

void PrependChar(Ref<MutableString>& variable, char16_t character) {
    editCloudStringVariable(variable, [&](CloudObjectRef* holder) { PrependChar_(holder, character); });
}

// --- integers as text ----------------------------------------------------------------------

void FormatIntStringLiteral_(CloudObjectRef* holder, const String* format, int32_t value) {
    RirizoReruzu::FormatIntStringLiteral_(holder, format, value);
}

void IntToString_(CloudObjectRef* holder, int32_t value, int32_t digits) {
    RirizoReruzu::IntToString_(holder, value, digits);
}

Ref<MutableString> IntStringLiteral(const String* format, int32_t value) {
    return RirizoReruzu::IntStringLiteral(format, value);
}

Ref<MutableString> IntString(const String* format, int32_t value) { return RirizoReruzu::IntString(format, value); }

// A null result is possible, for digits other than 0, 1 and 2, so check it before use.
Ref<MutableString> IntToString(int32_t value, int32_t digits) { return RirizoReruzu::IntToString(value, digits); }

// --- matching and ordering ------------------------------------------------------------------

bool MatchString(const String* a, const String* b) { return RirizoReruzu::MatchString(a, b); }

// The matching and comparing functions forward both arguments as they are, without the IsNull
// conversion used by the substring functions.
bool MatchStringNoCase(const String* a, const String* b) { return RirizoReruzu::MatchStringNoCase(a, b); }

bool MatchStringLiteral(const String* string, const String* literal) {
    return RirizoReruzu::MatchStringLiteral(string, literal);
}

bool MatchStringLiteralNoCase(const String* string, const String* literal) {
    return RirizoReruzu::MatchStringLiteralNoCase(string, literal);
}

int32_t CompareStrings(const String* a, const String* b) { return RirizoReruzu::CompareStrings(a, b); }

int32_t CompareStringsNoCase(const String* a, const String* b) { return RirizoReruzu::CompareStringsNoCase(a, b); }

// --- substrings ---------------------------------------------------------------------------------

Ref<MutableString> SubStringFromIndex(const String* string, uint32_t index) {
    // Null is converted before the call, and likewise in SubStringToIndex and Mid. The Mutable
    // forms below pass their target on unchecked.
    return RirizoReruzu::SubStringFromIndex(IsNull(string) ? nullptr : string, index);
}

Ref<MutableString> SubStringToIndex(const String* string, uint32_t index) {
    return RirizoReruzu::SubStringToIndex(IsNull(string) ? nullptr : string, index);
}

Ref<MutableString> Mid(const String* string, uint32_t start, uint32_t count) {
    return RirizoReruzu::Mid(IsNull(string) ? nullptr : string, start, count);
}

void SubStringMutableFromIndex(MutableString* target, uint32_t index) {
    RirizoReruzu::SubStringMutableFromIndex(target, index);
}

void SubStringMutableToIndex(MutableString* target, uint32_t index) {
    RirizoReruzu::SubStringMutableToIndex(target, index);
}

void MidMutable(MutableString* target, uint32_t start, uint32_t count) {
    RirizoReruzu::MidMutable(target, start, count);
}

// --- trimming, quotes and replacing ------------------------------------------------------------

void TrimMutableString(MutableString* target) { RirizoReruzu::TrimMutableString(target); }

Ref<MutableString> TrimString(const String* string) {
    return RirizoReruzu::TrimString(IsNull(string) ? nullptr : string);
}

void StripQuotesEx(MutableString* target, char16_t quote) { RirizoReruzu::StripQuotesEx(target, quote); }

void StripQuotes(MutableString* target) { RirizoReruzu::StripQuotes(target); }

void StripSingleQuotes(MutableString* target) { RirizoReruzu::StripSingleQuotes(target); }

Ref<String> StripQuotesTakingOwnership(Ref<String> string) {
    // Moving hands the caller's reference to the engine without keeping another one here. A caller
    // that still needs the original string must hold its own Ref.
    return RirizoReruzu::StripQuotesTakingOwnership(std::move(string));
}

Ref<MutableString> BaseStripQuotes3(const String* string, char16_t quote, bool unescape) {
    return RirizoReruzu::BaseStripQuotes3(IsNull(string) ? nullptr : string, quote, unescape);
}

Ref<MutableString> BaseStripQuotes2(const String* string, char16_t quote) {
    return RirizoReruzu::BaseStripQuotes2(IsNull(string) ? nullptr : string, quote);
}

Ref<MutableString> BaseStripQuotes(const String* string) {
    return RirizoReruzu::BaseStripQuotes(IsNull(string) ? nullptr : string);
}

void ReplaceInMutable(MutableString* target, const String* find, const String* replacement, bool noCase) {
    // Only the replacement is converted from an IsNull object to nullptr; target and find are
    // forwarded as given.
    RirizoReruzu::ReplaceInMutable(target, find, IsNull(replacement) ? nullptr : replacement, noCase);
}

void ReplaceInMutableLiteral1(MutableString* target, const String* find, const String* replacement, bool noCase) {
    RirizoReruzu::ReplaceInMutableLiteral1(target, find, replacement, noCase);
}

void ReplaceInMutableLiteral2(MutableString* target, const String* find, const String* replacement, bool noCase) {
    RirizoReruzu::ReplaceInMutableLiteral2(target, find, replacement, noCase);
}

Ref<MutableString> Replace(const String* string, const String* find, const String* replacement, bool noCase) {
    // Here the searched string is the one converted, while find and replacement are forwarded as
    // given. ReplaceLiteral converts none of the three.
    return RirizoReruzu::Replace(IsNull(string) ? nullptr : string, find, replacement, noCase);
}

Ref<MutableString> ReplaceLiteral(const String* string, const String* find, const String* replacement, bool noCase) {
    return RirizoReruzu::ReplaceLiteral(string, find, replacement, noCase);
}

Ref<String> ReplaceTakingOwnership(Ref<String> string, const String* find, const String* replacement, bool noCase) {
    return RirizoReruzu::ReplaceTakingOwnership(std::move(string), find, replacement, noCase);
}

}  // namespace tsr::CloudRirizoReruzu
