#pragma once
// RirizoReruzu: string equality, order and search.
//
// Equality and order use the current locale's collation (the NoCase forms its case-insensitive
// strength). A null or empty string is "empty": two empties match, an empty never matches a
// non-empty string, and empties sort after everything else. Searches answer a code-unit index
// or -1; the NoCase searches fold case one code unit at a time, so a match is always exactly as
// long as the sought text.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr::RirizoReruzu {

// --- equality and order ---------------------------------------------------------
bool MatchString(const String* a, const String* b);
bool MatchStringNoCase(const String* a, const String* b);
// An empty string matches only a null or empty literal; a null or empty literal matches nothing else.
bool MatchStringLiteral(const String* string, const String* literal);
bool MatchStringLiteralNoCase(const String* string, const String* literal);
bool MatchStringWithChar(const String* string, char16_t character);
// MatchStringNoCase; string is given up by the caller.
bool MatchStringWithRelease(Ref<String> string, const String* other);
bool MatchStringWithRelease_(Ref<String> string, const String* other);
// -1, 0 or 1.
int32_t CompareStrings(const String* a, const String* b);
int32_t CompareStringsNoCase(const String* a, const String* b);

// --- character search -------------------------------------------------------------
// -1 when the length is not above start. Backwards finds the last occurrence at or before start.
int32_t FindCharEx(const String* string, char16_t character, uint32_t start, bool backwards);
int32_t FindCharFrom(const String* string, char16_t character, uint32_t start);
int32_t FindChar(const String* string, char16_t character);
int32_t ReverseFindChar(const String* string, char16_t character);
// The first unit that is any unit of characters; -1 for a null string or an empty set.
int32_t FindOneOf(const String* string, const String* characters);

// --- substring search ---------------------------------------------------------------
// -1 for a null string and for an empty sought text (callers loop on the result). A null sought
// text throws "NSInvalidArgumentException"; a start past the length throws "NSRangeException".
int32_t FindString(const String* string, const String* sought);
int32_t FindStringNoCase(const String* string, const String* sought);
int32_t FindStringLiteralNoCase(const String* string, const String* sought);
int32_t FindStringFrom(const String* string, const String* sought, uint32_t start);
int32_t FindStringFromNoCase(const String* string, const String* sought, uint32_t start);
// Byte buffers: a pattern unit matches the byte of the same value (so only units up to 0xFF
// can match). An empty pattern finds nothing.
int32_t FindStringInBinrayFrom(const uint8_t* bytes, uint32_t length, const String* pattern, uint32_t start);
int32_t FindCharInBinrayFrom(const uint8_t* bytes, uint32_t length, uint16_t value, uint32_t start);

// --- quote-aware search ----------------------------------------------------------------
// Double quotes open and close quoted text; inside it a backslash escapes the next unit.
int32_t FindUnquotedChar(const String* string, char16_t character, uint32_t start);
// The close bracket that balances the brackets counted from start (normally the open bracket's
// position), ignoring brackets inside quoted text.
int32_t FindUnquotedClosingBracket(const String* string, char16_t open, char16_t close, uint32_t start);

}  // namespace tsr::RirizoReruzu
