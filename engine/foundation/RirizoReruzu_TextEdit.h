#pragma once
// RirizoReruzu: trimming, quote stripping, proper case, replacement and splitting.
//
// White space is U+0009..U+000D, U+0020, U+2002 and U+2003; letters are ASCII only.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {
class ObjectRef;
}

namespace tsr::RirizoReruzu {

// --- trimming, quotes and case ------------------------------------------------------
void TrimMutableString(MutableString* target);
// A trimmed mutable copy (empty for a null string).
Ref<MutableString> TrimString(const String* string);
// Removes a leading quote, then a trailing one; the two ends are treated independently.
void StripQuotesEx(MutableString* target, char16_t quote);
void StripQuotes(MutableString* target);  // double quote
void StripSingleQuotes(MutableString* target);  // apostrophe
// A copy without the double quotes when the text is wholly quoted; otherwise string itself.
Ref<String> StripQuotesTakingOwnership(Ref<String> string);
// A new mutable copy without a leading and a trailing quote. With unescape (and a leading quote)
// "\\" becomes "\" and then "\<quote>" becomes "<quote>".
Ref<MutableString> BaseStripQuotes3(const String* string, char16_t quote, bool unescape);
Ref<MutableString> BaseStripQuotes2(const String* string, char16_t quote);
// Double quotes first, then apostrophes.
Ref<MutableString> BaseStripQuotes(const String* string);
// A letter after a non-letter (or at the start) upper case, every other letter lower case.
void MakeProperCase(MutableString* target);

// --- replacement (every occurrence, left to right, without overlap) ----------------------
// A null replacement deletes; an empty sought text replaces nothing; a null sought text throws
// "NSInvalidArgumentException".
void ReplaceInMutable(MutableString* target, const String* sought, const String* replacement, bool ignoreCase);
void ReplaceInMutableLiteral1(MutableString* target, const String* sought, const String* replacement, bool ignoreCase);
void ReplaceInMutableLiteral2(MutableString* target, const String* sought, const String* replacement, bool ignoreCase);
// A new mutable copy with the replacements; null for a null string.
Ref<MutableString> Replace(const String* string, const String* sought, const String* replacement, bool ignoreCase);
// The application's names for Replace and TrimString (Classes/TsrAdaptors.cpp).
Ref<MutableString> stringWithTemplate(const String* string, const String* sought, const String* replacement,
                                      bool ignoreCase);
Ref<MutableString> trimString(const String* string);
Ref<MutableString> ReplaceLiteral(const String* string, const String* sought, const String* replacement,
                                  bool ignoreCase);
// string itself when sought does not occur, otherwise the replaced copy.
Ref<String> ReplaceTakingOwnership(Ref<String> string, const String* sought, const String* replacement,
                                   bool ignoreCase);

// --- splitting ------------------------------------------------------------------------
// At the first character: head gets what precedes it, tail what follows, true. Without one: head
// gets the whole string (empty for null), tail is emptied, false. Null targets receive nothing.
bool DoSplitString(const String* string, char16_t character, MutableString* head, MutableString* tail);
bool SplitString_(const String* string, char16_t character, ObjectRef* head, ObjectRef* tail);
// Appends one element per field (separators inside double quotes do not split; quotes stay in
// the fields). An empty field appends the null marker; the array is not emptied first.
void SplitStringIntoArray(const String* string, char16_t separator, MutableArray* array);

}  // namespace tsr::RirizoReruzu
