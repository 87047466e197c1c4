#pragma once
// CloudRirizoReruzu: the storage library's string search, splitting, number grouping and UTF-16
// buffers.
//
// The searches and splits are the engine's, with these differences that callers rely on:
//  - a search started past the end or given a null sought text is reported through
//    DebugHelper::Assert and answers -1 instead of raising (the layer raises only for memory);
//  - FindUnquotedChar takes a signed start, a negative one finding nothing;
//  - AddThousandSeparators reads this library's separators, not the engine's;
//  - StringToBuffer never writes past its size: a buffer too small for the whole text and its
//    terminator receives nothing, and the answer still says how many bytes it needs.
#include <cstdint>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr::CloudRirizoReruzu {

// --- character search (-1 when nothing is found) --------------------------------------------
int32_t FindCharEx(const String* string, char16_t character, uint32_t start, bool backwards);
int32_t FindCharFrom(const String* string, char16_t character, uint32_t start);
int32_t FindChar(const String* string, char16_t character);
int32_t ReverseFindChar(const String* string, char16_t character);
int32_t FindOneOf(const String* string, const String* characters);

// --- substring search (an empty sought text is never found) ---------------------------------
int32_t FindString(const String* string, const String* sought);
int32_t FindStringNoCase(const String* string, const String* sought);
int32_t FindStringLiteralNoCase(const String* string, const String* sought);
int32_t FindStringFrom(const String* string, const String* sought, uint32_t start);
int32_t FindStringFromNoCase(const String* string, const String* sought, uint32_t start);
// A unit of the pattern matches the byte of the same value, so units above 0xFF never match.
int32_t FindStringInBinrayFrom(const uint8_t* bytes, uint32_t length, const String* pattern, uint32_t start);
int32_t FindCharInBinrayFrom(const uint8_t* bytes, uint32_t length, char16_t character, uint32_t start);

// --- outside double-quoted stretches (a backslash escapes inside them) --------------------
int32_t FindUnquotedChar(const String* string, char16_t character, int32_t start);
int32_t FindUnquotedClosingBracket(const String* string, char16_t open, char16_t close, uint32_t start);

// --- splitting ----------------------------------------------------------------------------
// Head and tail around the first separator; without one the head is the whole text and the
// answer false.
bool DoSplitString(const String* string, char16_t separator, MutableString* head, MutableString* tail);
bool SplitString_(const String* string, char16_t separator, CloudObjectRef* head, CloudObjectRef* tail);
// Appends a field per unquoted separator plus one; the quotes stay in the fields and an empty
// field is the null marker.
void SplitStringIntoArray(const String* string, char16_t separator, MutableArray* array);

// --- number text and buffers ----------------------------------------------------------------
void AddThousandSeparators(MutableString* target);
// 2 * length + 2 bytes from CloudSafeMalloc (little-endian units and a zero unit); the caller
// frees them.
uint8_t* GetBuffer(const String* string);
char16_t* GetTCharBuffer(const String* string);
// Answers 2 * length + 2 whether or not the buffer could take them.
uint32_t StringToBuffer(const String* string, uint8_t* buffer, uint32_t size);

}  // namespace tsr::CloudRirizoReruzu
