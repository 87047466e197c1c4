#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/containers/XMLItem.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/ooxml/OpenXMLDrawingDigits.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLKeywords.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"

namespace tsr::OpenXMLHelper {

namespace {

bool isOoxmlBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The integer reading of the text: blanks, a sign, then digits up to the first non-digit. False
// when the number passes the 32-bit limits, *value then being the limit it passed.
// Nearly every number of a drawing is one to nine digits and nothing else, which cannot pass the
// limits: read without the checks. False (value untouched) for anything else.
inline bool readOoxmlPlainDigits(std::u16string_view text, int32_t* value) {
    if (text.empty() || text.size() > 9) return false;
    uint32_t plain = 0;
    bool digits = true;
    for (const char16_t c : text) {
        const uint32_t digit = static_cast<uint32_t>(c) - u'0';
        digits &= digit <= 9;
        plain = plain * 10 + digit;
    }
    if (digits) *value = static_cast<int32_t>(plain);
    return digits;
}

bool readOoxmlIntegerWithin(std::u16string_view text, int32_t* value) {
    if (readOoxmlPlainDigits(text, value)) return true;
    size_t i = 0;
    while (i < text.size() && isOoxmlBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t magnitude = 0;
    const int64_t limit =
        negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
    bool within = true;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > limit) {
            magnitude = limit;
            within = false;
            break;
        }
    }
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return within;
}

// Whether a unit of the text is '&'. A 64-bit word holds four units; a unit equal to '&' is zero
// after the exclusive or, and a zero unit is the only one that borrows into its own top bit when
// one is taken from each (a unit with its top bit already set is masked out by ~word). The last
// word overlaps the one before it rather than reading past the text.
inline bool drawingUnitsHaveAmpersand(const char16_t* units, size_t count) {
    if (count < 4) {
        bool found = false;
        for (size_t i = 0; i < count; ++i) found |= units[i] == u'&';
        return found;
    }
    constexpr uint64_t kAmpersands = 0x0026002600260026ull;
    constexpr uint64_t kOnes = 0x0001000100010001ull;
    constexpr uint64_t kTops = 0x8000800080008000ull;
    const auto zeroUnit = [](uint64_t word) { return (word - kOnes) & ~word & kTops; };
    const auto wordAt = [units](size_t at) {
        uint64_t word;
        std::memcpy(&word, units + at, sizeof word);
        return word ^ kAmpersands;
    };
    // Up to eight units (nearly every value) in the first and the last word.
    uint64_t found = zeroUnit(wordAt(0)) | zeroUnit(wordAt(count - 4));
    for (size_t at = 4; at + 4 < count; at += 4) found |= zeroUnit(wordAt(at));
    return found != 0;
}

// Text that is an optional minus and at most 15 digits, nothing else, read exactly: nearly every
// angle and percentage of a drawing is one, and the general number reader costs several times as
// much. "-0" is left to the general reader, which keeps its sign.
bool ooxmlPlainIntegerValue(std::u16string_view text, double* value) {
    const bool negative = !text.empty() && text.front() == u'-';
    const std::u16string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 15) return false;
    int64_t magnitude = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        magnitude = magnitude * 10 + (c - u'0');
    }
    if (negative && magnitude == 0) return false;
    *value = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    return true;
}

// The number of an angle or percentage: plain integers directly, anything else by the general
// reader.
double ooxmlNumberValue(std::u16string_view text) {
    double value = 0.0;
    return ooxmlPlainIntegerValue(text, &value) ? value : format::ParseDouble(text);
}

// Stopping at the 32-bit limits rather than wrapping.
int32_t readOoxmlInteger(std::u16string_view text) {
    int32_t value = 0;
    readOoxmlIntegerWithin(text, &value);
    return value;
}

// The stored form of percentages and angles is an unsigned 32-bit count: the fraction is cut off,
// a negative (or not-a-number) product is 0 and a product beyond 32 bits stops at the limit.
Ref<String> storedUnsignedOoxml(double product) {
    uint32_t stored = 0;
    if (product >= 4294967295.0) stored = UINT32_MAX;
    else if (product > 0.0) stored = static_cast<uint32_t>(product);
    return String::create(format::PrintfU16("%u", stored));
}

struct OoxmlNamedColor {
    std::u16string_view name;
    uint32_t color;
};

// In the order ColorStringFromColor tests them; "none" is read but never written.
// clang-format off
constexpr OoxmlNamedColor kOoxmlNamedColors[] = {
    {u"black", 0x000000FF},       {u"red", 0xFF0000FF},         {u"white", 0xFFFFFFFF},
    {u"yellow", 0xFFFF00FF},      {u"blue", 0x0000FFFF},        {u"green", 0x00FF00FF},
    {u"cyan", 0x00FFFFFF},        {u"magenta", 0xFF00FFFF},     {u"darkBlue", 0x000080FF},
    {u"darkCyan", 0x008080FF},    {u"darkGreen", 0x008000FF},   {u"darkMagenta", 0x800080FF},
    {u"darkRed", 0x800000FF},     {u"darkYellow", 0x808000FF},  {u"darkGray", 0x808080FF},
    {u"lightGray", 0xC4C4C4FF},   {u"none", 0xFFFFFF00},
};
// clang-format on

// Each unit below 128: its value as a hexadecimal digit, or 16 for none.
constexpr auto kHexDigitValues = [] {
    std::array<uint8_t, 128> values{};
    for (size_t c = 0; c < values.size(); ++c) {
        values[c] = c >= '0' && c <= '9'   ? static_cast<uint8_t>(c - '0')
                    : c >= 'a' && c <= 'f' ? static_cast<uint8_t>(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? static_cast<uint8_t>(c - 'A' + 10)
                                           : 16;
    }
    return values;
}();
inline uint32_t hexDigitValue(char16_t c) { return c < kHexDigitValues.size() ? kHexDigitValues[c] : 16; }

// The value of six hexadecimal digits in either case (0xRRGGBBFF), or false for any other text:
// nearly every colour a drawing writes, and no colour's name is such a text.
inline bool sixHexDigitsColor(std::u16string_view text, uint32_t* color) {
    if (text.size() != 6) return false;
    uint32_t value = 0;
    uint32_t beyond = 0;
    for (const char16_t c : text) {
        const uint32_t digit = hexDigitValue(c);
        beyond |= digit;
        value = value << 4 | digit;
    }
    // Only a unit that is no digit sets the bit of 16.
    if (beyond & 16) return false;
    *color = value << 8 | 0xFFu;
    return true;
}

// Where the zone of a time text begins ("Z", "+hh:mm" or "-hh:mm"), or npos.
size_t findOoxmlZone(std::u16string_view time) {
    for (size_t i = 0; i < time.size(); ++i) {
        const char16_t c = time[i];
        if (c == u'Z' || c == u'z' || ((c == u'+' || c == u'-') && i > 0)) return i;
    }
    return std::u16string_view::npos;
}

// The zone's offset east of UTC in seconds: "Z" is 0, "+02:00" and "+0200" are 7200.
int32_t ooxmlZoneOffsetSeconds(std::u16string_view zone) {
    if (zone.empty() || zone[0] == u'Z' || zone[0] == u'z') return 0;
    const int32_t sign = zone[0] == u'-' ? -1 : 1;
    std::u16string_view digits = zone.substr(1);
    int32_t hours = 0;
    int32_t minutes = 0;
    const size_t colon = digits.find(u':');
    if (colon != std::u16string_view::npos) {
        hours = readOoxmlInteger(digits.substr(0, colon));
        minutes = readOoxmlInteger(digits.substr(colon + 1));
    } else if (digits.size() > 2) {
        hours = readOoxmlInteger(digits.substr(0, 2));
        minutes = readOoxmlInteger(digits.substr(2));
    } else {
        hours = readOoxmlInteger(digits);
    }
    // Real zones lie within a day of UTC; more is a damaged text, not a reason to move the date by
    // years.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return 0;
    return sign * (hours * 3600 + minutes * 60);
}

// The integer values of the pieces of text between separators; missing pieces stay 0.
void readOoxmlPieces(std::u16string_view text, char16_t separator, int32_t* pieces, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (text.empty()) {
            pieces[i] = 0;
            continue;
        }
        const size_t at = text.find(separator);
        pieces[i] = readOoxmlInteger(text.substr(0, at));
        text = at == std::u16string_view::npos ? std::u16string_view() : text.substr(at + 1);
    }
}

}  // namespace

// --- booleans and numbers --------------------------------------------------------------------

bool BoolFromString(const String* text) { return text && boolFromText(text->view()); }

bool boolFromText(std::u16string_view v) {
    if (v == u"0") return false;
    for (std::u16string_view keyword : {u"no", u"false", u"f", u"off"}) {
        if (ooxml::MatchesKeywordNoCase(v, keyword)) return false;
    }
    return true;
}

Ref<String> StringFromBool(bool value) { return String::literal(value ? u"1" : u"0"); }

int32_t NumberFromString(const String* text) { return text ? readOoxmlInteger(text->view()) : 0; }

int32_t NumberFromText(std::u16string_view text) { return readOoxmlInteger(text); }

bool numberFromStringChecked(const String* text, int32_t* value) {
    int32_t read = 0;
    if (!text || !readOoxmlIntegerWithin(text->view(), &read)) return false;
    if (value) *value = read;
    return true;
}

bool drawingTextHasAmpersand(std::u16string_view text) { return drawingUnitsHaveAmpersand(text.data(), text.size()); }

namespace {

// Whether a quoted value of `length` units (two or more, the quotes included) holds an '&'. The
// quotes hold none, and they make the value long enough to be looked at in whole words: eight units
// at a time where the processor has the vectors for it.
inline bool drawingQuotedHasAmpersand(const char16_t* quoted, size_t length) {
#ifdef __SSE2__
    const __m128i ampersands = _mm_set1_epi16(u'&');
    if (length <= 8) {
        if (length < 4) return length == 3 && quoted[1] == u'&';
        const __m128i units =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(quoted)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(quoted + length - 4)));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(units, ampersands)) != 0;
    }
    __m128i found = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(quoted + length - 8)), ampersands);
    for (size_t at = 0; at + 8 < length; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quoted + at));
        found = _mm_or_si128(found, _mm_cmpeq_epi16(units, ampersands));
    }
    return _mm_movemask_epi8(found) != 0;
#else
    return drawingUnitsHaveAmpersand(quoted, length);
#endif
}

// The value of a parsed attribute with nothing set on it, in the parse's text, between matching
// quotes and holding no reference: nearly every value a drawing reader reads, taken without the
// general look at each end for a quote. The quotes are no '&', so the quoted units are looked at
// for one, which spares a short value the unit-at-a-time look. False for anything else.
inline bool drawingPlainParsedValue(const XMLAttribute* attribute, std::u16string_view* text) {
    if (!attribute->ValueIsParsedSlice()) return false;
    const uint32_t length = attribute->m_uiValueLength;
    if (length < 2) return false;
    const char16_t* quoted = attribute->ParsedText() + attribute->m_uiValueOffset;
    const char16_t quote = quoted[0];
    if ((quote != u'"' && quote != u'\'') || quoted[length - 1] != quote) return false;
    if (drawingQuotedHasAmpersand(quoted, length)) return false;
    *text = std::u16string_view(quoted + 1, length - 2);
    return true;
}

// The rest of attributeTextInPlace, out of the way of the common case.
[[gnu::noinline]] std::u16string_view drawingHeldAttributeText(const XMLAttribute* attribute, Ref<String>* decoded) {
    const std::u16string_view text = attribute->UnquotedValueView();
    if (!drawingTextHasAmpersand(text)) return text;
    *decoded = attribute->GetUnquotedValue(true);
    return (*decoded)->view();
}

// The rest of readIntegerAttributeOf, out of the way of the common case.
[[gnu::noinline]] bool readHeldIntegerAttribute(const XMLAttribute* attribute, int32_t* value) {
    // Plain digits hold no reference to decode: they are read as they lie, without the look for one.
    int32_t read = 0;
    if (readOoxmlPlainDigits(attribute->UnquotedValueView(), &read)) {
        if (value) *value = read;
        return true;
    }
    Ref<String> decoded;
    if (!readOoxmlIntegerWithin(attributeTextInPlace(attribute, &decoded), &read)) return false;
    if (value) *value = read;
    return true;
}

// drawingAttributeNamed's walk from `at` on, one attribute at a time by its name as it is held:
// for an attribute whose name the program set or that is no slice of the parse's text, and for an
// empty name, which a set name of any held length may equal.
[[gnu::noinline]] const XMLAttribute* drawingAttributeNamedFrom(XMLAttribute* const* at, XMLAttribute* const* end,
                                                                std::u16string_view wanted) {
    for (; at != end; ++at) {
        const XMLAttribute* attribute = *at;
        if (drawingNameLengthRulesOut(attribute, wanted.size())) continue;
        if (drawingTextEquals(attribute->NameView(), wanted)) return attribute;
    }
    return nullptr;
}

}  // namespace

std::u16string_view attributeTextInPlace(const XMLAttribute* attribute, Ref<String>* decoded) {
    if (!attribute) return {};
    std::u16string_view text;
    if (drawingPlainParsedValue(attribute, &text)) return text;
    return drawingHeldAttributeText(attribute, decoded);
}

namespace {

// FindAttribute, comparing each name as it is held with the wanted one's text rather than through
// MatchName: the drawing reader asks a score of attributes of every shape, and most names are told
// apart by their length alone. Parsed names are read where they lie in the parse's text, and
// compared inline: a call for the comparison cost more than the walk of one or two attributes.
[[gnu::always_inline]] inline const XMLAttribute* drawingAttributeWithName(const XMLTag* tag,
                                                                           std::u16string_view wanted) {
    XMLAttribute* const* at = tag->m_pAttributes.begin();
    XMLAttribute* const* const end = tag->m_pAttributes.end();
    for (; at != end; ++at) {
        const XMLAttribute* attribute = *at;
        if (!attribute->NameIsParsedSlice() || wanted.empty()) return drawingAttributeNamedFrom(at, end, wanted);
        if (attribute->m_uiNameLength != wanted.size()) continue;
        const std::u16string_view held(attribute->ParsedText() + attribute->m_uiNameOffset, wanted.size());
        if (drawingTextEquals(held, wanted)) return attribute;
    }
    return nullptr;
}

}  // namespace

[[gnu::flatten]] const XMLAttribute* drawingAttributeNamed(const XMLTag* tag, const String* name) {
    if (!tag) return nullptr;
    if (!name) return tag->FindAttribute(name, nullptr);
    return drawingAttributeWithName(tag, name->view());
}

[[gnu::flatten]] const XMLAttribute* drawingAttributeNamedText(const XMLTag* tag, std::u16string_view name) {
    return tag ? drawingAttributeWithName(tag, name) : nullptr;
}

AttributeText attributeTextOf(const XMLAttribute* attribute) {
    AttributeText result;
    if (!attribute) return result;
    result.present = true;
    result.text = attributeTextInPlace(attribute, &result.decoded);
    return result;
}

AttributeText attributeText(const XMLTag* tag, const String* name) {
    return attributeTextOf(drawingAttributeNamed(tag, name));
}

bool readIntegerAttributeOf(const XMLAttribute* attribute, int32_t* value) {
    if (!attribute) return false;
    int32_t plain = 0;
    if (!readDrawingParsedDigits(attribute, &plain)) return readHeldIntegerAttribute(attribute, value);
    if (value) *value = plain;
    return true;
}

bool readIntegerAttribute(const XMLTag* tag, const String* name, int32_t* value) {
    return readIntegerAttributeOf(drawingAttributeNamed(tag, name), value);
}

Ref<String> StringFromNumber(int32_t value) { return String::create(format::PrintfU16("%d", value)); }

double RealFromString(const String* text) { return text ? realFromText(text->view()) : 0.0; }

double realFromText(std::u16string_view text) { return format::ParseDouble(text); }

double PercentageFromString(const String* text) { return text ? percentageFromText(text->view()) : 0.0; }

double percentageFromText(std::u16string_view text) {
    if (text.empty()) return 0.0;
    const double value = ooxmlNumberValue(text);
    return text.back() == u'%' ? value / 100.0 : value / 100000.0;
}

double AngleFromString(const String* text) { return text ? angleFromText(text->view()) : 0.0; }

double angleAttributeOf(const XMLAttribute* attribute) {
    if (!attribute) return 0.0;
    // Plain digits are the angle's whole number of 60000ths, as the text reading takes them.
    if (int32_t plain = 0; readDrawingParsedDigits(attribute, &plain)) return plain / 60000.0;
    Ref<String> decoded;
    return angleFromText(attributeTextInPlace(attribute, &decoded));
}

double angleFromText(std::u16string_view text) {
    if (text.empty()) return 0.0;
    return ooxmlNumberValue(text) / 60000.0;
}

Ref<String> StringFromPercentage(double value) { return storedUnsignedOoxml(value * 100000.0); }

Ref<String> StringFromAngle(double value) { return storedUnsignedOoxml(value * 60000.0); }

// --- colours -------------------------------------------------------------------------------

uint32_t ColorFromColorString(const String* text, uint32_t defaultColor) {
    return text ? colorFromColorText(text->view(), defaultColor) : defaultColor;
}

uint32_t colorFromColorText(std::u16string_view v, uint32_t defaultColor) {
    if (uint32_t color = 0; sixHexDigitsColor(v, &color)) return color;
    if (v.empty()) return defaultColor;
    const char16_t first = v[0];
    if ((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')) {
        if (v == u"auto") return defaultColor;
        for (const OoxmlNamedColor& named : kOoxmlNamedColors) {
            if (v == named.name) return named.color;
        }
    }
    if (v[0] == u'#') v.remove_prefix(1);
    // Spreadsheet parts write AARRGGBB; their alpha is not honoured by the programs that write
    // them (a colour "00FF0000" shows red), so only the colour digits count.
    if (v.empty() || v.size() > 8) return defaultColor;
    uint32_t value = 0;
    for (char16_t c : v) {
        const uint32_t digit = hexDigitValue(c);
        if (digit > 15) return defaultColor;
        value = (value << 4) | digit;
    }
    return ((value & 0x00FFFFFFu) << 8) | 0xFFu;
}

Ref<String> ColorStringFromColor(uint32_t color, bool useNames, bool allowHex, bool withHash, bool withAlpha) {
    if ((color & 0xFFu) == 0) return nullptr;
    if (useNames) {
        for (const OoxmlNamedColor& named : kOoxmlNamedColors) {
            if (named.name != u"none" && named.color == color) return String::create(named.name);
        }
    }
    if (!allowHex) return nullptr;
    const uint32_t rgb = color >> 8;
    const char* pattern = withHash ? (withAlpha ? "#FF%06X" : "#%06X") : (withAlpha ? "FF%06X" : "%06X");
    return String::create(format::PrintfU16(pattern, rgb));
}

// --- dates -----------------------------------------------------------------------------------

Ref<Date> DateFromString(const String* text) {
    if (!text) return nullptr;
    const std::u16string_view v = text->view();
    const size_t t = v.find(u'T');
    std::u16string_view datePart = v.substr(0, t);
    std::u16string_view timePart = t == std::u16string_view::npos ? std::u16string_view() : v.substr(t + 1);

    // A zone ends the time part; a date without a time may still end in "Z".
    bool zoned = false;
    int32_t offset = 0;
    if (const size_t zone = findOoxmlZone(timePart); zone != std::u16string_view::npos) {
        zoned = true;
        offset = ooxmlZoneOffsetSeconds(timePart.substr(zone));
        timePart = timePart.substr(0, zone);
    } else if (timePart.empty() && (datePart.ends_with(u'Z') || datePart.ends_with(u'z'))) {
        zoned = true;
        datePart.remove_suffix(1);
    }

    int32_t ymd[3];
    int32_t hms[3];
    readOoxmlPieces(datePart, u'-', ymd, 3);
    readOoxmlPieces(timePart, u':', hms, 3);
    calendar::DateFields fields;
    fields.year = ymd[0];
    fields.month = ymd[1];
    fields.day = ymd[2];
    fields.hour = hms[0];
    fields.minute = hms[1];
    fields.second = hms[2];
    if (!zoned) return make<Date>(calendar::DateFromFields(fields, false));
    return make<Date>(calendar::DateFromFields(fields, true) - offset);
}

Ref<String> StringFromDate(const Date* date) {
    if (!date) return nullptr;
    int32_t year, month, day, hour, minute, second;
    RirizoReruzu::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    return String::create(format::PrintfU16("%d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute, second));
}

}  // namespace tsr::OpenXMLHelper
