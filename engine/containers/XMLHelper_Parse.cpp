// The XML text parser: one pass over the document's UTF-16 text, reporting tag names,
// attributes, ends of tags and text runs to the tree builder as slices of that text.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/containers/XMLDocumentParser.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLParseRegion.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr::XMLHelper {
namespace {

// Classes of the ASCII units the tokenizer stops at: the C library's space class in the C
// locale, the units that end a tag name or an attribute name, and the ampersand, which the fast
// reading notes where it passes one (ParseUnits).
enum : uint8_t { kSpace = 1, kEndsTagName = 2, kQuestion = 4, kEndsAttributeName = 8, kBang = 16, kAmpersand = 32 };
struct UnitClassTable {
    uint8_t ascii[128] = {};
    constexpr UnitClassTable() {
        for (char c : {'\t', '\n', '\v', '\f', '\r', ' '}) ascii[static_cast<unsigned char>(c)] = kSpace;
        for (char c : {'/', '<', '>'}) ascii[static_cast<unsigned char>(c)] = kEndsTagName | kEndsAttributeName;
        ascii[static_cast<unsigned char>('?')] = kQuestion;
        ascii[static_cast<unsigned char>('=')] = kEndsAttributeName;
        ascii[static_cast<unsigned char>('!')] = kBang;
        ascii[static_cast<unsigned char>('&')] = kAmpersand;
    }
};
constexpr UnitClassTable kUnitClasses;

// Spaces are that class plus the en and em spaces.
inline bool IsSpace(char16_t c) { return c < 128 ? (kUnitClasses.ascii[c] & kSpace) : (c == 0x2002 || c == 0x2003); }

// The blanks a text run does not start with: that class only. En and em spaces are text, as
// XML has them: a word processor's empty form field shows as en spaces of their own, which
// skipped would vanish from the page.
inline bool IsTextSpace(char16_t c) { return c < 128 && (kUnitClasses.ascii[c] & kSpace); }

// Units that begin a tag's name straight after '<' or '</', as the states below would take it:
// anything but '!', '/', '?', '<', '>' and spaces. A name that begins with '&' is left to the
// states too, which note it.
inline bool IsPlainNameStart(char16_t c) {
    return c < 128 ? !(kUnitClasses.ascii[c] & (kSpace | kEndsTagName | kQuestion | kBang | kAmpersand))
                   : (c != 0x2002 && c != 0x2003);
}
// Units that begin an attribute's name inside a tag: anything but '/', '<', '?', '>' and spaces
// (and '&', as above).
inline bool IsPlainAttributeStart(char16_t c) {
    return c < 128 ? !(kUnitClasses.ascii[c] & (kSpace | kEndsTagName | kQuestion | kAmpersand))
                   : (c != 0x2002 && c != 0x2003);
}

// Whether the units at `text` are the literal's (without its terminator), compared as bytes of a
// length known when the program is built: a view's == is a call of the library's comparison, which
// every text element's xml:space attribute paid twice.
template <size_t N>
inline bool UnitsAre(const char16_t* text, const char16_t (&literal)[N]) {
    return std::memcmp(text, literal, (N - 1) * sizeof(char16_t)) == 0;
}

bool UnitsAt(const char16_t* s, uint32_t n, uint32_t p, std::u16string_view what) {
    if (p > n || n - p < what.size()) return false;
    return std::u16string_view(s + p, what.size()) == what;
}

// '<!' followed by DOCTYPE (any letter case): declarations and entity definitions are never
// read, so such a document is refused outright.
bool IsDocumentTypeDeclaration(const char16_t* s, uint32_t n, uint32_t bang) {
    static constexpr char16_t kWord[] = u"DOCTYPE";
    if (n - bang - 1 < 7) return false;
    for (uint32_t i = 0; i < 7; ++i) {
        char16_t c = s[bang + 1 + i];
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        if (c != kWord[i]) return false;
    }
    return true;
}

// '<?' opens the XML declaration only when the name that follows is exactly "xml".
bool IsXMLDeclarationName(const char16_t* s, uint32_t n, uint32_t p) {
    if (!UnitsAt(s, n, p, u"xml")) return false;
    return p + 3 == n || IsSpace(s[p + 3]) || s[p + 3] == u'?';
}

bool IsPreserveValue(const XMLAttribute* attribute) {
    // The value as documents write it is settled without making strings; any other spelling
    // takes the general road (decoding, the locale's case-insensitive match).
    std::u16string_view value = attribute->ValueView();
    if (value.size() == 10 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front() &&
        UnitsAre(value.data() + 1, u"preserve"))
        return true;
    return attribute->MatchValue(String::literal(u"preserve"));
}

// The first position from `from` on that holds `unit`, or n; sets `ampersand` when a unit
// before it is '&' (or, at times, one of the few after it, which only costs the later pass).
// The units are in registers here anyway: noting ampersands as they pass spares the parts that
// have none a second read of their whole text from memory. Inline in the parser's loop: the
// compiler had left it a call, whose setup every attribute value and text run paid.
__attribute__((always_inline)) inline uint32_t FindUnit(const char16_t* s, uint32_t from, uint32_t n, char16_t unit,
                                                        bool& ampersand) {
    uint32_t q = from;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    const __m128i amp = _mm_set1_epi16(u'&');
    __m128i seen = _mm_setzero_si128();
    while (n - q >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q));
        seen = _mm_or_si128(seen, _mm_cmpeq_epi16(units, amp));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (mask) {
            ampersand |= _mm_movemask_epi8(seen) != 0;
            return q + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(mask)) / 2);
        }
        q += 8;
    }
    ampersand |= _mm_movemask_epi8(seen) != 0;
#endif
    for (; q < n && s[q] != unit; ++q) ampersand |= s[q] == u'&';
    return q;
}

// Whether the units [from, to) hold a '&'.
bool HoldsAmpersand(const char16_t* s, uint32_t from, uint32_t to) {
    return std::u16string_view(s + from, to - from).find(u'&') != std::u16string_view::npos;
}

// The ASCII units that end a name all lie below 64: for each set of classes, a word with a bit
// for each such unit.
constexpr uint64_t NameStopBits(uint8_t stops) {
    uint64_t bits = 0;
    for (unsigned c = 0; c < 64; ++c)
        if (kUnitClasses.ascii[c] & stops) bits |= uint64_t(1) << c;
    return bits;
}

#ifdef __SSE2__
// A bit pair for each of eight units that may end a name: every unit that does (spaces, '/',
// '<', '>', '=', '?', the en and em spaces) and a few that seldom stand in a name, which end the
// block's reading early: the units below '&' and '&' itself (the states then note it), ',', '-'
// and '.', U+2000, U+2001 and U+2010 to U+2013, and every unit from U+8000 on. Classed by
// ranges, three compares in all: the reading of names was the largest single cost of reading a
// slide's shape tree, and each vector operation of a block nearly 1 % of its instructions.
__attribute__((always_inline)) inline int NameStopMask(__m128i units) {
    // Up to '&' and, as the compare is signed, from U+8000 on.
    const __m128i low = _mm_cmplt_epi16(units, _mm_set1_epi16(u'\''));
    // With the bits of 0x13 set, ',' to '/' and '<' to '?' give '?', and U+2000 to U+2003 and
    // U+2010 to U+2013 give U+2013.
    const __m128i masked = _mm_or_si128(units, _mm_set1_epi16(0x13));
    const __m128i marks =
        _mm_or_si128(_mm_cmpeq_epi16(masked, _mm_set1_epi16(u'?')), _mm_cmpeq_epi16(masked, _mm_set1_epi16(0x2013)));
    return _mm_movemask_epi8(_mm_or_si128(low, marks));
}
#endif

// The first position from `from` on whose unit ends a name, or n: spaces, '/', '<', '>', and
// `extra` ('=' for attribute names, '?' for the declaration's name; pass '<' for none), as
// kUnitClasses has them, and the en and em spaces. A '&' in the name past its first unit either
// sets `ampersand` or ends the reading there, where the states note it. A unit taken for an end
// too early would only cost time, as the states read on from it; one missed runs the name into
// what follows.
//
// The unit at `from` is looked at alone for the ends a short name mostly meets there (a sheet's
// names are mostly one unit long); from there eight units are classed at once: a slide's names
// are mostly three to twelve units long, and looking at them one by one cost a mispredicted
// branch at nearly every name's end. Only the text's last few units, where no eight are left to
// load, are read one by one, as is all of it in a build without SSE2.
__attribute__((always_inline)) inline uint32_t FindNameEnd(const char16_t* s, uint32_t from, uint32_t n, char16_t extra,
                                                           bool& ampersand) {
    static constexpr uint64_t kAttributeStops = NameStopBits(kSpace | kEndsAttributeName);
    static constexpr uint64_t kTagStops = NameStopBits(kSpace | kEndsTagName);
    static constexpr uint64_t kDeclarationStops = NameStopBits(kSpace | kEndsTagName | kQuestion);
    const uint64_t stopBits = extra == u'=' ? kAttributeStops : extra == u'?' ? kDeclarationStops : kTagStops;
    const auto endsName = [stopBits](char16_t c) {
        return c < 64 ? ((stopBits >> c) & 1) != 0 : static_cast<uint16_t>(c - 0x2002) < 2;
    };
    uint32_t q = from;
#ifdef __SSE2__
    if (q < n) {
        // An attribute's name ends there at its '=', an element's at a space or '>': one or two
        // compares, where the classing of every end cost each name of a slide's shape tree as much
        // and seldom ended one. Any other end there is found by the block read that follows, which
        // looks at that unit again.
        const char16_t c = s[q];
        if (extra == u'=' ? c == u'=' : extra == u'<' ? (c == u' ' || c == u'>') : endsName(c)) return q;
    }
    // A block's reading stops at any '&' (NameStopMask): none is passed over unnoted.
    while (n - q >= 8) {
        const int stops = NameStopMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q)));
        if (stops) return q + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(stops)) / 2);
        q += 8;
    }
#endif
    // One unit at a time, by a bit of a word for the units below 64.
    for (; q < n && !endsName(s[q]); ++q) ampersand |= s[q] == u'&';
    return q;
}

bool ParseUnits(XMLDocumentParser* builder, const XMLParserOptions* options);

}  // namespace

Ref<XMLDocument> ParseXML(const String* text, bool decodeUTF8Again, bool preserveSpaces) {
    return ParseXML(text, decodeUTF8Again, preserveSpaces, nullptr);
}

namespace {

// Why a parse failed, told after the fact so that the parser's loop stays as it is.
std::string DescribeParseFailure(const XMLDocumentParser& builder, const char16_t* s, uint32_t n) {
    if (builder.m_bTooDeep) return "is not well-formed XML (nesting deeper than 4,096)";
    for (uint32_t at = 0; at + 1 < n; ++at)
        if (s[at] == u'<' && s[at + 1] == u'!' && IsDocumentTypeDeclaration(s, n, at + 1))
            return "holds a document type declaration (DOCTYPE), which is never read";
    return "is not well-formed XML";
}

// A parsed text still fails on a reference to no XML character: the rules make such a document
// not well-formed, and decoding would otherwise make up a character for it.
bool RefuseReferenceToNoXMLCharacter(const XMLDocument* document, std::string* failure) {
    const std::u16string_view reference =
        FindReferenceToNoXMLCharacter(std::u16string_view(document->m_szXML, document->m_uiXMLLength));
    if (reference.empty()) return false;
    if (failure) {
        std::string shown;
        for (char16_t unit : reference.substr(0, 24)) shown.push_back(unit < 0x80 ? char(unit) : '?');
        if (reference.size() > 24) shown += "...";
        *failure = "is not well-formed XML (" + shown + " names no XML character)";
    }
    return true;
}

}  // namespace

std::u16string_view SkippedLeadingSpace(const XMLTag* tag) {
    // Only a tag whose name is still the slice of the text it was parsed from says where it began.
    const XMLTextBuffer* buffer = tag ? tag->GetTextBuffer() : nullptr;
    const char16_t* s = buffer ? buffer->m_szUnits : nullptr;
    if (!s || tag->NameBuffer() != s || tag->NameOverride()) return {};
    const uint32_t n = buffer->m_uiLength;
    // The start tag ends at the first '>' outside its attribute values.
    uint32_t pos = tag->m_uiNameOffset + static_cast<uint32_t>(tag->NameView().size());
    char16_t quote = 0;
    for (; pos < n; ++pos) {
        const char16_t c = s[pos];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            break;
        }
    }
    if (pos >= n || s[pos - 1] == u'/') return {};
    const uint32_t first = ++pos;
    while (pos < n && IsSpace(s[pos])) ++pos;
    if (pos == first || pos >= n) return {};
    const bool parsedText = tag->CTextBuffer() == s && !tag->CTextOverride() && tag->m_uiCTextLength > 0;
    // Either the kept text begins where the blanks end, or the element holds nothing else.
    const bool before = parsedText ? tag->m_uiCTextOffset == pos
                                   : tag->GetSubTagCount() == 0 && pos + 1 < n && s[pos] == u'<' && s[pos + 1] == u'/';
    return before ? std::u16string_view(s + first, pos - first) : std::u16string_view();
}

Ref<XMLDocument> ParseXML(const String* text, bool decodeUTF8Again, bool preserveSpaces, std::string* failure) {
    Ref<String> source(const_cast<String*>(text));
    if (decodeUTF8Again) {
        // Bytes that are not UTF-8 are a failed parse, not an empty document.
        source = RirizoReruzu::UTF8Decode(text);
        if (!source) {
            if (failure) *failure = "is not UTF-8 text";
            return nullptr;
        }
    }
    Ref<XMLDocument> document = XMLDocument::initWithText(source);
    XMLDocumentParser builder(document);
    XMLParserOptions options;
    options.m_bDefaultPreserveSpaces = preserveSpaces;
    if (!ParseXMLEx(&builder, &options)) {
        if (failure) *failure = DescribeParseFailure(builder, document->m_szXML, document->m_uiXMLLength);
        return nullptr;
    }
    if (builder.m_bMetAmpersand && RefuseReferenceToNoXMLCharacter(document.get(), failure)) return nullptr;
    return document;
}

Ref<XMLDocument> ParseXML(char16_t* units, uint32_t length, bool adoptBuffer, bool /*unused*/) {
    char16_t* buffer = units;
    if (!adoptBuffer) {
        buffer = static_cast<char16_t*>(SafeMalloc(static_cast<size_t>(length) * sizeof(char16_t)));
        if (length) std::memcpy(buffer, units, static_cast<size_t>(length) * sizeof(char16_t));
    }
    Ref<XMLDocument> document = make<XMLDocument>(buffer, length);
    XMLDocumentParser builder(document);
    XMLParserOptions options;
    if (!ParseXMLEx(&builder, &options) ||
        (builder.m_bMetAmpersand && RefuseReferenceToNoXMLCharacter(document.get(), nullptr)))
        return nullptr;
    return document;
}

bool HandleCData(XMLDocumentParser* builder, uint32_t* position, uint32_t* textOffset, uint32_t* textLength) {
    const char16_t* s = builder->m_pXMLDocument->m_szXML;
    const uint32_t n = builder->m_pXMLDocument->m_uiXMLLength;
    const uint32_t p = *position;
    if (n < 10 || p > n - 10 || !UnitsAt(s, n, p + 1, u"[CDATA[")) return false;
    const std::u16string_view rest(s + p + 8, n - p - 8);
    const size_t end = rest.find(u"]]>");
    if (end == std::u16string_view::npos) return false;
    *position = p + 8 + static_cast<uint32_t>(end) + 2;
    if (textOffset) *textOffset = p + 8;
    if (textLength) *textLength = static_cast<uint32_t>(end);
    return true;
}

bool HandleComment(XMLDocumentParser* builder, uint32_t* position) {
    const char16_t* s = builder->m_pXMLDocument->m_szXML;
    const uint32_t n = builder->m_pXMLDocument->m_uiXMLLength;
    const uint32_t p = *position;
    if (n < 5 || p > n - 5 || !UnitsAt(s, n, p + 1, u"--")) return false;
    const std::u16string_view rest(s + p + 3, n - p - 3);
    const size_t end = rest.find(u"-->");
    if (end == std::u16string_view::npos) return false;
    *position = p + 3 + static_cast<uint32_t>(end) + 2;
    return true;
}

bool ParseXMLEx(XMLDocumentParser* builder, const XMLParserOptions* options) {
    XMLNodePool::ParseScope nodes(builder->m_pXMLDocument->m_uiXMLLength);
    XMLTextBuffer* textBuffer = builder->m_pXMLDocument->m_pXMLBuffer.get();
    builder->UseStorage(textBuffer && XMLNodePool::KeepForParse(textBuffer), XMLNodePool::CurrentParseArena());
    const bool parsed = ParseUnits(builder, options);
    builder->m_bTooDeep = !parsed && builder->m_pTagStack.size() >= XMLDocumentParser::kMaxDepth;
    // Whether or not the text parsed, the tree gets the lists gathered so far, cut from the
    // region while it is still the running one.
    builder->FinishLists();
    return parsed;
}

namespace {

bool ParseUnits(XMLDocumentParser* builder, const XMLParserOptions* options) {
    const char16_t* s = builder->m_pXMLDocument->m_szXML;
    const uint32_t n = builder->m_pXMLDocument->m_uiXMLLength;
    // Whether any unit read so far is '&': every unit is either looked at by a search that notes
    // it, by a state below that notes it, or is one of the markup's own units, which are not.
    bool ampersand = false;
    if (n < 2) {
        // Too short for a reference.
        builder->m_bMetAmpersand = false;
        return true;
    }

    uint32_t pos = (s[0] == 0xFEFF || s[0] == 0xFFFE) ? 1 : 0;
    int state = 0;
    bool endTag = false;
    bool headerTag = false;
    uint32_t nameOffset = 0, nameLength = 0;
    uint32_t attrOffset = 0, attrLength = 0;
    uint32_t valueOffset = 0, valueLength = 0;
    char16_t quote = 0;
    uint32_t textOffset = 0, textLength = 0;
    const bool defaultPreserve = options->m_bDefaultPreserveSpaces;
    bool preserve = defaultPreserve;
    // Only a '<?xml' before anything else is the declaration; other processing instructions
    // are skipped whole.
    bool declarationAllowed = true;

    // The calls out of the loop are handed copies of its variables, never their addresses: a
    // variable whose address had left the loop was stored before each call the loop makes (the
    // hand-overs of an element's lists among them) and read again after it.
    auto reportTag = [&]() {
        declarationAllowed = false;
        uint32_t offset = nameOffset, length = nameLength;
        const bool reported = builder->RegisterTag(&offset, &length, endTag, headerTag);
        nameOffset = offset;
        nameLength = length;
        return reported;
    };
    auto reportEndOfTag = [&]() {
        bool end = endTag, header = headerTag;
        builder->RegisterEndOfTag(&end, &header);
        endTag = end;
        headerTag = header;
    };
    // The value whose opening quote is at pos, for the attribute name just read: false when
    // the text ends before its closing quote; otherwise pos is left on that quote.
    auto readValue = [&]() __attribute__((always_inline)) {
        quote = s[pos];
        valueOffset = pos;
        // The value runs to the next occurrence of its own quote.
        const uint32_t q = FindUnit(s, pos + 1, n, quote, ampersand);
        if (q == n) return false;
        valueLength = q - pos + 1;
        pos = q;
        // Whether it is xml:space is settled from the name's units, without a string.
        const bool spaceAttribute = attrLength == 9 && UnitsAre(s + attrOffset, u"xml:space");
        XMLAttribute* attribute = builder->AddAttribute(attrOffset, attrLength, valueOffset, valueLength);
        if (attribute && spaceAttribute && IsPreserveValue(attribute)) preserve = true;
        return true;
    };
    // The fast reading starts here (readAttributes and readMarkup) and the unit-by-unit states
    // of the loop below are the general one. They must give the same reports for the same
    // text, so a change to one is a change to the other and to the tree builder's matching
    // roads (XMLDocumentParser.h). XMLParserTest's tables
    // AttributeRunsReadInOneGoMatchTheUnitByUnitReading and TagsReadWholeMatchTheUnitByUnitReading
    // guard this: each case leaves the fast reading at one point.
    //
    // Start tags of drawings and sheets are mostly runs of name="value" parted by one space:
    // those are read here in one go, from the first name's unit at pos. Anything else after a
    // name is left to the states below, at the unit where the run stopped being plain.
    auto readAttributes = [&]() __attribute__((always_inline)) {
        for (;;) {
            attrOffset = pos;
            const uint32_t q = FindNameEnd(s, pos + 1, n, u'=', ampersand);
            attrLength = q - pos;
            if (n - q < 2 || s[q] != u'=' || (s[q + 1] != u'"' && s[q + 1] != u'\'')) {
                pos = q - 1;
                state = 4;
                break;
            }
            pos = q + 1;
            if (!readValue()) {
                pos = n;
                break;
            }
            // The tag ends straight after the value: '>' or '/>'.
            if (n - pos >= 2 && s[pos + 1] == u'>') {
                ++pos;
                if (headerTag) reportEndOfTag();
                else builder->CloseStartTag(false);
                state = 0;
                break;
            }
            if (n - pos >= 3 && s[pos + 1] == u'/' && s[pos + 2] == u'>') {
                pos += 2;
                if (headerTag) {
                    endTag = true;
                    reportEndOfTag();
                } else {
                    builder->CloseStartTag(true);
                }
                state = 0;
                break;
            }
            // Another name after a single space: the units that begin one in this state.
            if (n - pos < 3 || s[pos + 1] != u' ' || !IsPlainAttributeStart(s[pos + 2])) break;
            pos += 2;
        }
    };
    // pos is on a '<' met between tags. Plain start and end tags are read here whole; for
    // anything else the states take over from the unit after the '<' (state 1), or from the
    // unit after a name (state 2), exactly as if they had read it all. False fails the parse.
    auto readMarkup = [&]() __attribute__((always_inline)) {
        state = 1;
        if (n - pos < 4 || endTag) return true;
        const char16_t first = s[pos + 1];
        if (first == u'/') {
            if (!IsPlainNameStart(s[pos + 2])) return true;
            const uint32_t q = FindNameEnd(s, pos + 3, n, u'<', ampersand);
            if (q < n && s[q] == u'>') {
                declarationAllowed = false;
                if (!builder->EndTag()) return false;
                pos = q;
                state = 0;
                return true;
            }
            endTag = true;
            nameOffset = pos + 2;
            nameLength = q - nameOffset;
            pos = q - 1;
            state = 2;
            return true;
        }
        if (!IsPlainNameStart(first)) return true;
        const uint32_t q = FindNameEnd(s, pos + 2, n, u'<', ampersand);
        nameOffset = pos + 1;
        nameLength = q - nameOffset;
        if (n - q >= 3) {
            const char16_t after = s[q];
            if (after == u' ' && IsPlainAttributeStart(s[q + 1])) {
                declarationAllowed = false;
                if (!builder->StartTag(nameOffset, nameLength)) return false;
                pos = q + 1;
                state = 3;
                readAttributes();
                return true;
            }
            if (after == u'>' || (after == u'/' && s[q + 1] == u'>')) {
                declarationAllowed = false;
                if (!builder->StartTag(nameOffset, nameLength)) return false;
                const bool empty = after == u'/';
                builder->CloseStartTag(empty);
                pos = q + (empty ? 1 : 0);
                state = 0;
                return true;
            }
        }
        pos = q - 1;
        state = 2;
        return true;
    };

    for (; pos < n; ++pos) {
        const char16_t c = s[pos];
        switch (state) {
            case 0:  // between tags
                if (c == u'<') {
                    if (!readMarkup()) return false;
                } else if (!preserve && IsTextSpace(c)) {
                } else {
                    textOffset = pos;
                    ampersand |= c == u'&';
                    // Fast-forward to the '<' that ends the run.
                    const uint32_t q = FindUnit(s, pos + 1, n, u'<', ampersand);
                    textLength = q - pos;
                    pos = q;
                    if (q == n) {
                        // Text at the very end is no element's: the states let it go.
                        state = 8;
                        break;
                    }
                    declarationAllowed = false;
                    builder->AddCText(textOffset, textLength);
                    preserve = defaultPreserve;
                    if (!readMarkup()) return false;
                }
                break;
            case 1:  // after '<'
                if (c == u'!') {
                    uint32_t offset = 0, length = 0;
                    const uint32_t bang = pos;
                    uint32_t at = pos;
                    if (HandleCData(builder, &at, &offset, &length)) {
                        pos = at;
                        ampersand |= HoldsAmpersand(s, bang, pos);
                        declarationAllowed = false;
                        builder->m_bCDataText = true;
                        builder->RegisterCText(&offset, &length);
                        builder->m_bCDataText = false;
                        state = 0;
                    } else if (HandleComment(builder, &at)) {
                        pos = at;
                        ampersand |= HoldsAmpersand(s, bang, pos);
                        state = 0;
                    } else if (IsDocumentTypeDeclaration(s, n, pos)) {
                        return false;
                    }
                } else if (c == u'/') {
                    if (endTag) return false;
                    endTag = true;
                } else if (c == u'?') {
                    if (declarationAllowed && !endTag && IsXMLDeclarationName(s, n, pos + 1)) {
                        headerTag = true;
                        declarationAllowed = false;
                    } else {
                        // A processing instruction: skipped up to its '?>' like a comment.
                        const std::u16string_view rest(s + pos + 1, n - pos - 1);
                        const size_t end = rest.find(u"?>");
                        const uint32_t question = pos;
                        pos = end == std::u16string_view::npos ? n : pos + 1 + static_cast<uint32_t>(end) + 1;
                        ampersand |= HoldsAmpersand(s, question, pos == n ? n : pos + 1);
                        endTag = false;
                        state = 0;
                    }
                } else if (c == u'<' || c == u'>') {
                    return false;
                } else if (!IsSpace(c)) {
                    // The name runs to the first unit that ends it; that unit is handled below.
                    nameOffset = pos;
                    ampersand |= c == u'&';
                    const uint32_t q = FindNameEnd(s, pos + 1, n, headerTag ? u'?' : u'<', ampersand);
                    nameLength = q - pos;
                    pos = q - 1;
                    state = 2;
                }
                break;
            case 2:  // tag name
                if (c == u'/') {
                    if (!reportTag()) return false;
                    if (endTag) return false;
                    endTag = true;
                    state = 3;
                } else if (c == u'<') {
                    return false;
                } else if (c == u'>') {
                    if (!reportTag()) return false;
                    reportEndOfTag();
                    state = 0;
                } else if (IsSpace(c) || (c == u'?' && headerTag)) {
                    if (!reportTag()) return false;
                    state = 3;
                } else {
                    ampersand |= c == u'&';
                    ++nameLength;
                }
                break;
            case 3:  // inside a tag
                if (c == u'/') {
                    if (endTag) return false;
                    endTag = true;
                } else if (c == u'<') {
                    return false;
                } else if (c == u'?') {
                    if (!headerTag) return false;
                } else if (c == u'>') {
                    reportEndOfTag();
                    state = 0;
                } else if (!IsSpace(c)) {
                    if (endTag) return false;
                    ampersand |= c == u'&';
                    readAttributes();
                }
                break;
            case 4:  // attribute name
                if (c == u'=') {
                    state = 6;
                } else if (IsSpace(c)) {
                    state = 5;
                } else if (c == u'<') {
                    return false;
                } else if (c == u'/' || c == u'>') {
                } else {
                    ampersand |= c == u'&';
                    const uint32_t q = FindNameEnd(s, pos + 1, n, u'=', ampersand);
                    attrLength += q - pos;
                    pos = q - 1;
                }
                break;
            case 5:  // after the attribute name
                if (c == u'=') {
                    state = 6;
                } else if (!IsSpace(c)) {
                    return false;
                }
                break;
            case 6:  // before the value
                if (c == u'"' || c == u'\'') {
                    if (!readValue()) {
                        pos = n;
                        break;
                    }
                    state = 3;
                } else if (!IsSpace(c)) {
                    return false;
                }
                break;
            case 8:  // text that runs to the end of the document
                break;
            default: break;
        }
    }
    builder->m_bMetAmpersand = ampersand;
    return true;
}

}  // namespace
}  // namespace tsr::XMLHelper
