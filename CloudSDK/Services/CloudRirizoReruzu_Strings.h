#pragma once
// CloudRirizoReruzu: the storage library's string operations.
//
// The naming rules are the engine RirizoReruzu's (Safe, trailing underscore, Do, Literal,
// TakingOwnership, Mutable), with these differences that callers in the library rely on:
//  - the unchecked queries (GetLength_, IsEmpty_, GetAt_) treat a null string as empty instead
//    of raising;
//  - an index past the end, or a null argument where one is required, is counted through
//    DebugHelper::Assert and answered with the neutral value, never read or written;
//  - the shared empty string is the library's own and is safe to create from worker threads;
//  - the by-reference AppendString, PrependString, AppendChar and PrependChar edit a variable.
#include <cstdint>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"

namespace tsr::CloudRirizoReruzu {

bool IsNull(const Object* object);

// --- construction and access ------------------------------------------------------
Ref<MutableString> CopyAndMakeMutable(const String* string, bool create);
Ref<MutableString> CopyAndMakeMutableLiteral(const String* string, bool create);
Ref<MutableString> MakeMutableAndRelease(Ref<String> string);
// Empty text (or a null string with create) gives the shared empty string itself.
Ref<String> StringWithString(const String* string, bool create, int32_t reserved);
Ref<String> StringWithStringLiteral(const String* string, bool create, int32_t reserved);
// length 0 gives a new empty string; the UTF-16 encodings read length / 2 little-endian units;
// ASCII takes each byte as the character of the same value (the engine refuses bytes above 0x7F).
Ref<String> StringWithBytes(const void* bytes, uint32_t offset, uint32_t length, StringEncoding encoding);
Ref<String> StringWithCString(const char* text);
Ref<String> StringWithChars(const char* bytes, uint32_t start, uint32_t length);  // bytes as U+0000..U+00FF
Ref<String> StringWithTChars(const char16_t* units, uint32_t start, uint32_t count);
Ref<String> StringWithChar(char16_t character);
Ref<MutableString> MutableStringWithChar(char16_t character);
Ref<String> GetEmptyString();
void ReleaseEmptyString();
Ref<MutableString> CreateEmptyMutableString();

uint32_t GetLength_(const String* string);
uint32_t GetLengthSafe(const String* string);
bool IsEmpty_(const String* string);
bool IsEmptySafe(const String* string);
char16_t GetAtSafe(const String* string, uint32_t index);
char16_t GetAt_(const String* string, uint32_t index);

// --- editing a mutable string directly ----------------------------------------------
void DoEmptyString(MutableString* target);
void SetStringLiteral(MutableString* target, const String* literal);  // an absent literal changes nothing
void DoSetString(MutableString* target, const String* source);
void SetString(MutableString* target, const String* source);
void DoAppendString(MutableString* target, const String* source);
void DoAppendStringLiteral(MutableString* target, const String* literal);
void DoPrependString(MutableString* target, const String* source);  // a null source changes nothing
void DoAppendChar(MutableString* target, char16_t character);
void DoPrependChar(MutableString* target, char16_t character);

// --- editing through a holder (an empty holder first receives a new mutable string) ---
void EmptyString_(CloudObjectRef* holder);
void SetStringEx_(CloudObjectRef* holder, const String* source);
void SetStringExLiteral_(CloudObjectRef* holder, const String* literal);
void AppendString_(CloudObjectRef* holder, const String* source);
void AppendStringLiteral_(CloudObjectRef* holder, const String* literal);
void PrependString_(CloudObjectRef* holder, const String* source);
void PrependStringLiteral_(CloudObjectRef* holder, const String* literal);
void AppendChar_(CloudObjectRef* holder, char16_t character);
void PrependChar_(CloudObjectRef* holder, char16_t character);

// --- editing a variable (a null variable first receives a new mutable string) ----------
void AppendString(Ref<MutableString>& variable, const String* source);
void PrependString(Ref<MutableString>& variable, const String* source);
void AppendChar(Ref<MutableString>& variable, char16_t character);
void PrependChar(Ref<MutableString>& variable, char16_t character);

// --- integers as text ----------------------------------------------------------------------
void FormatIntStringLiteral_(CloudObjectRef* holder, const String* format, int32_t value);
// digits 0, 1 or 2 ("%d", "%01d", "%02d"); any other leaves the holder as it was.
void IntToString_(CloudObjectRef* holder, int32_t value, int32_t digits);
Ref<MutableString> IntStringLiteral(const String* format, int32_t value);
Ref<MutableString> IntString(const String* format, int32_t value);
Ref<MutableString> IntToString(int32_t value, int32_t digits);  // null for other digits

// --- matching and ordering (current locale's collation; empty sorts last) ----------------
bool MatchString(const String* a, const String* b);
bool MatchStringNoCase(const String* a, const String* b);
bool MatchStringLiteral(const String* string, const String* literal);
bool MatchStringLiteralNoCase(const String* string, const String* literal);
int32_t CompareStrings(const String* a, const String* b);
int32_t CompareStringsNoCase(const String* a, const String* b);

// --- substrings (indexes past the end are lowered to the length) --------------------------
Ref<MutableString> SubStringFromIndex(const String* string, uint32_t index);
Ref<MutableString> SubStringToIndex(const String* string, uint32_t index);
Ref<MutableString> Mid(const String* string, uint32_t start, uint32_t count);
void SubStringMutableFromIndex(MutableString* target, uint32_t index);
void SubStringMutableToIndex(MutableString* target, uint32_t index);
void MidMutable(MutableString* target, uint32_t start, uint32_t count);

// --- trimming, quotes and replacing ------------------------------------------------------
void TrimMutableString(MutableString* target);
Ref<MutableString> TrimString(const String* string);
void StripQuotesEx(MutableString* target, char16_t quote);
void StripQuotes(MutableString* target);
void StripSingleQuotes(MutableString* target);
Ref<String> StripQuotesTakingOwnership(Ref<String> string);
Ref<MutableString> BaseStripQuotes3(const String* string, char16_t quote, bool unescape);
Ref<MutableString> BaseStripQuotes2(const String* string, char16_t quote);
Ref<MutableString> BaseStripQuotes(const String* string);
void ReplaceInMutable(MutableString* target, const String* find, const String* replacement, bool noCase);
void ReplaceInMutableLiteral1(MutableString* target, const String* find, const String* replacement, bool noCase);
void ReplaceInMutableLiteral2(MutableString* target, const String* find, const String* replacement, bool noCase);
Ref<MutableString> Replace(const String* string, const String* find, const String* replacement, bool noCase);
Ref<MutableString> ReplaceLiteral(const String* string, const String* find, const String* replacement, bool noCase);
Ref<String> ReplaceTakingOwnership(Ref<String> string, const String* find, const String* replacement, bool noCase);

}  // namespace tsr::CloudRirizoReruzu
