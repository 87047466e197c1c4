#pragma once
// Class operations of the rich-text engine: the DOCX names of section break types, and the text
// that shows a list item's number in each list number format. Number texts are new strings the
// caller owns; break names are constant strings.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr::DocumentHelper {

// The list number format codes: 0 "none", 1 "bullet", then the DOCX number format names in
// alphabetical order. Only the codes with a rule of their own are named here.
inline constexpr int32_t kListNone = 0;
inline constexpr int32_t kListBullet = 1;
inline constexpr int32_t kListChicago = 8;
inline constexpr int32_t kListDecimal = 14;
inline constexpr int32_t kListDecimalEnclosedCircle = 15;
inline constexpr int32_t kListDecimalEnclosedCircleChinese = 16;
inline constexpr int32_t kListDecimalEnclosedFullstop = 17;
inline constexpr int32_t kListDecimalEnclosedParen = 18;
inline constexpr int32_t kListDecimalFullWidth = 19;
inline constexpr int32_t kListDecimalHalfWidth = 20;
inline constexpr int32_t kListDecimalZero = 21;
inline constexpr int32_t kListHex = 26;
inline constexpr int32_t kListLowerLetter = 46;
inline constexpr int32_t kListLowerRoman = 47;
inline constexpr int32_t kListNumberInDash = 48;
inline constexpr int32_t kListOrdinal = 49;
inline constexpr int32_t kListUpperLetter = 59;
inline constexpr int32_t kListUpperRoman = 60;

// The longest text a repeating rule (letters, Chicago symbols, roman thousands) builds; past it
// the number is written in decimal, as it is for 0, which those rules cannot show.
inline constexpr uint32_t kMaxListNumberTextLength = 64;

// 1 "nextColumn", 2 "nextPage", 3 "evenPage", 4 "oddPage"; anything else "continuous".
const String* SBTXMLFromSectionBreakType(int32_t type);
// The inverse; an unknown name is a new page (2).
int32_t SectionBreakTypeFromSBTXML(const String* name);

// The text of the rule the format code names; decimal for codes without a rule and wherever
// the rule gives no text.
Ref<String> GetNumberStringForListStyle(int32_t format, uint32_t number);
Ref<String> GetNumberStringForDecimal(uint32_t number);
// 1 to 20 are single characters; larger numbers are decimal.
Ref<String> GetNumberStringForDecimalEnclosedCircle(uint32_t number);
Ref<String> GetNumberStringForDecimalEnclosedFullStop(uint32_t number);
Ref<String> GetNumberStringForDecimalEnclosedParen(uint32_t number);
Ref<String> GetNumberStringForEmbellishedDecimal(uint32_t number, char16_t first);
// 0 gives an empty text.
Ref<String> GetNumberStringForDecimalFullWidth(uint32_t number);
Ref<String> GetNumberStringForDecimalHalfWidth(uint32_t number);
Ref<MutableString> GetNumberStringForDecimalWithWidth(uint32_t number, char16_t zero);
// None for 0 and past the longest text.
Ref<String> GetNumberStringForLowerLetter(uint32_t number);
Ref<String> GetNumberStringForUpperLetter(uint32_t number);
// 0 gives an empty text; none past the longest text.
Ref<String> GetNumberStringForLowerRoman(uint32_t number);
Ref<String> GetNumberStringForUpperRoman(uint32_t number);
// digits: seven letters standing for 1000, 500, 100, 50, 10, 5 and 1.
Ref<MutableString> GetNumberStringForRoman(uint32_t number, const char16_t* digits);
// Appends the roman digits of the unit's place (unit 100, 10 or 1; group: the index of the
// digit for ten units) and answers what is left of the number.
uint32_t AppendRomanNumerals(uint32_t number, uint32_t unit, const char16_t* digits, uint32_t group,
                             MutableString* text);
void AddAlphabetCharactersToArray(char16_t first, uint32_t count, char16_t* buffer, uint32_t start);
// Table entry (n - 1) mod length, written (n - 1) div length + 1 times; none for 0 and past the
// longest text.
Ref<MutableString> GetNumberStringForCharacterSet(uint32_t number, const char16_t* table, uint32_t length);
Ref<String> GetNumberStringForChicago(uint32_t number);
Ref<String> GetNumberStringForDecimalZero(uint32_t number);
// "1st", "2nd", "3rd", "4th" … "11th" … "21st"; 0 is "0", as other programs label a list
// counted from 0.
Ref<String> GetNumberStringForOrdinal(uint32_t number);
Ref<String> GetNumberStringForHex(uint32_t number);
Ref<String> GetNumberStringForNumberInDash(uint32_t number);

}  // namespace tsr::DocumentHelper
