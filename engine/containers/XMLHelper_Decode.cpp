// Decoding of entity and character references in kept values and texts. References that do
// not decode, and an ampersand that starts none, stay in the text as they were written.
#include <algorithm>
#include <iterator>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/containers/XMLHelper.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr::XMLHelper {
namespace {

struct Entity {
    std::u16string_view name;  // without the ampersand
    char16_t unit;
};

// The named references understood, sorted by name: XML's five and the HTML 4.01 set, with the
// values this engine has always given nbsp, circ and tilde.
// clang-format off
constexpr Entity kEntities[] = {
    {u"AElig", 0x00C6},
    {u"Aacute", 0x00C1},
    {u"Acirc", 0x00C2},
    {u"Agrave", 0x00C0},
    {u"Alpha", 0x0391},
    {u"Aring", 0x00C5},
    {u"Atilde", 0x00C3},
    {u"Auml", 0x00C4},
    {u"Beta", 0x0392},
    {u"Ccedil", 0x00C7},
    {u"Chi", 0x03A7},
    {u"Dagger", 0x2021},
    {u"Delta", 0x0394},
    {u"Eacute", 0x00C9},
    {u"Ecirc", 0x00CA},
    {u"Egrave", 0x00C8},
    {u"Epsilon", 0x0395},
    {u"Eta", 0x0397},
    {u"Eth", 0x00D0},
    {u"Euml", 0x00CB},
    {u"Gamma", 0x0393},
    {u"Iacute", 0x00CD},
    {u"Icirc", 0x00CE},
    {u"Igrave", 0x00CC},
    {u"Iota", 0x0399},
    {u"Iuml", 0x00CF},
    {u"Kappa", 0x039A},
    {u"Lambda", 0x039B},
    {u"Mu", 0x039C},
    {u"Ntilde", 0x00D1},
    {u"Nu", 0x039D},
    {u"OElig", 0x0152},
    {u"Oacute", 0x00D3},
    {u"Ocirc", 0x00D4},
    {u"Ograve", 0x00D2},
    {u"Omega", 0x03A9},
    {u"Omicron", 0x039F},
    {u"Oslash", 0x00D8},
    {u"Otilde", 0x00D5},
    {u"Ouml", 0x00D6},
    {u"Phi", 0x03A6},
    {u"Pi", 0x03A0},
    {u"Prime", 0x2033},
    {u"Psi", 0x03A8},
    {u"Rho", 0x03A1},
    {u"Scaron", 0x0160},
    {u"Sigma", 0x03A3},
    {u"THORN", 0x00DE},
    {u"Tau", 0x03A4},
    {u"Theta", 0x0398},
    {u"Uacute", 0x00DA},
    {u"Ucirc", 0x00DB},
    {u"Ugrave", 0x00D9},
    {u"Upsilon", 0x03A5},
    {u"Uuml", 0x00DC},
    {u"Xi", 0x039E},
    {u"Yacute", 0x00DD},
    {u"Yuml", 0x0178},
    {u"Zeta", 0x0396},
    {u"aacute", 0x00E1},
    {u"acirc", 0x00E2},
    {u"acute", 0x00B4},
    {u"aelig", 0x00E6},
    {u"agrave", 0x00E0},
    {u"alefsym", 0x2135},
    {u"alpha", 0x03B1},
    {u"amp", 0x0026},
    {u"and", 0x2227},
    {u"ang", 0x2220},
    {u"apos", 0x0027},
    {u"aring", 0x00E5},
    {u"asymp", 0x2248},
    {u"atilde", 0x00E3},
    {u"auml", 0x00E4},
    {u"bdquo", 0x201E},
    {u"beta", 0x03B2},
    {u"brvbar", 0x00A6},
    {u"bull", 0x2022},
    {u"cap", 0x2229},
    {u"ccedil", 0x00E7},
    {u"cedil", 0x00B8},
    {u"cent", 0x00A2},
    {u"chi", 0x03C7},
    {u"circ", 0x005E},
    {u"clubs", 0x2663},
    {u"cong", 0x2245},
    {u"copy", 0x00A9},
    {u"crarr", 0x21B5},
    {u"cup", 0x222A},
    {u"curren", 0x00A4},
    {u"dagger", 0x2020},
    {u"darr", 0x2193},
    {u"deg", 0x00B0},
    {u"delta", 0x03B4},
    {u"diams", 0x2666},
    {u"eacute", 0x00E9},
    {u"ecirc", 0x00EA},
    {u"egrave", 0x00E8},
    {u"empty", 0x2205},
    {u"emsp", 0x2003},
    {u"ensp", 0x2002},
    {u"epsilon", 0x03B5},
    {u"equiv", 0x2261},
    {u"eta", 0x03B7},
    {u"eth", 0x00F0},
    {u"euml", 0x00EB},
    {u"euro", 0x20AC},
    {u"exist", 0x2203},
    {u"fnof", 0x0192},
    {u"forall", 0x2200},
    {u"frac12", 0x00BD},
    {u"frac14", 0x00BC},
    {u"frac34", 0x00BE},
    {u"frasl", 0x2044},
    {u"gamma", 0x03B3},
    {u"ge", 0x2265},
    {u"gt", 0x003E},
    {u"harr", 0x2194},
    {u"hearts", 0x2665},
    {u"hellip", 0x2026},
    {u"iacute", 0x00ED},
    {u"icirc", 0x00EE},
    {u"iexcl", 0x00A1},
    {u"igrave", 0x00EC},
    {u"image", 0x2111},
    {u"infin", 0x221E},
    {u"int", 0x222B},
    {u"iota", 0x03B9},
    {u"iquest", 0x00BF},
    {u"isin", 0x2208},
    {u"iuml", 0x00EF},
    {u"kappa", 0x03BA},
    {u"lambda", 0x03BB},
    {u"lang", 0x2329},
    {u"laquo", 0x00AB},
    {u"larr", 0x2190},
    {u"lceil", 0x2308},
    {u"ldquo", 0x201C},
    {u"le", 0x2264},
    {u"lfloor", 0x230A},
    {u"lowast", 0x2217},
    {u"loz", 0x25CA},
    {u"lrm", 0x200E},
    {u"lsaquo", 0x2039},
    {u"lsquo", 0x2018},
    {u"lt", 0x003C},
    {u"macr", 0x00AF},
    {u"mdash", 0x2014},
    {u"micro", 0x00B5},
    {u"middot", 0x00B7},
    {u"minus", 0x2212},
    {u"mu", 0x03BC},
    {u"nabla", 0x2207},
    {u"nbsp", 0x0020},
    {u"ndash", 0x2013},
    {u"ne", 0x2260},
    {u"ni", 0x220B},
    {u"not", 0x00AC},
    {u"notin", 0x2209},
    {u"nsub", 0x2284},
    {u"ntilde", 0x00F1},
    {u"nu", 0x03BD},
    {u"oacute", 0x00F3},
    {u"ocirc", 0x00F4},
    {u"oelig", 0x0153},
    {u"ograve", 0x00F2},
    {u"oline", 0x203E},
    {u"omega", 0x03C9},
    {u"omicron", 0x03BF},
    {u"oplus", 0x2295},
    {u"or", 0x2228},
    {u"ordf", 0x00AA},
    {u"ordm", 0x00BA},
    {u"oslash", 0x00F8},
    {u"otilde", 0x00F5},
    {u"otimes", 0x2297},
    {u"ouml", 0x00F6},
    {u"para", 0x00B6},
    {u"part", 0x2202},
    {u"permil", 0x2030},
    {u"perp", 0x22A5},
    {u"phi", 0x03C6},
    {u"pi", 0x03C0},
    {u"piv", 0x03D6},
    {u"plusmn", 0x00B1},
    {u"pound", 0x00A3},
    {u"prime", 0x2032},
    {u"prod", 0x220F},
    {u"prop", 0x221D},
    {u"psi", 0x03C8},
    {u"quot", 0x0022},
    {u"radic", 0x221A},
    {u"rang", 0x232A},
    {u"raquo", 0x00BB},
    {u"rarr", 0x2192},
    {u"rceil", 0x2309},
    {u"rdquo", 0x201D},
    {u"real", 0x211C},
    {u"reg", 0x00AE},
    {u"rfloor", 0x230B},
    {u"rho", 0x03C1},
    {u"rlm", 0x200F},
    {u"rsaquo", 0x203A},
    {u"rsquo", 0x2019},
    {u"sbquo", 0x201A},
    {u"scaron", 0x0161},
    {u"sdot", 0x22C5},
    {u"sect", 0x00A7},
    {u"shy", 0x00AD},
    {u"sigma", 0x03C3},
    {u"sim", 0x223C},
    {u"spades", 0x2660},
    {u"sub", 0x2282},
    {u"sube", 0x2286},
    {u"sum", 0x2211},
    {u"sup", 0x2283},
    {u"sup1", 0x00B9},
    {u"sup2", 0x00B2},
    {u"sup3", 0x00B3},
    {u"supe", 0x2287},
    {u"szlig", 0x00DF},
    {u"tau", 0x03C4},
    {u"there4", 0x2234},
    {u"theta", 0x03B8},
    {u"thetasym", 0x03D1},
    {u"thinsp", 0x2009},
    {u"thorn", 0x00FE},
    {u"tilde", 0x007E},
    {u"times", 0x00D7},
    {u"trade", 0x2122},
    {u"uacute", 0x00FA},
    {u"uarr", 0x2191},
    {u"ucirc", 0x00FB},
    {u"ugrave", 0x00F9},
    {u"uml", 0x00A8},
    {u"upsih", 0x03D2},
    {u"upsilon", 0x03C5},
    {u"uuml", 0x00FC},
    {u"weierp", 0x2118},
    {u"xi", 0x03BE},
    {u"yacute", 0x00FD},
    {u"yen", 0x00A5},
    {u"yuml", 0x00FF},
    {u"zeta", 0x03B6},
    {u"zwj", 0x200D},
    {u"zwnj", 0x200C},
};
// clang-format on

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsSpaceUnit(char16_t c) { return c == u' ' || (c >= 0x9 && c <= 0xD) || c == 0x2002 || c == 0x2003; }

int PutCodePoint(uint32_t cp, char16_t out[2]) {
    if (cp == 0 || cp > 0x10FFFF) return 0;
    if (cp < 0x10000) {
        out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    cp -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return 2;
}

bool IsXMLChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

constexpr uint32_t kTooLarge = 0x110000;

}  // namespace

int DecodeReference(std::u16string_view atom, char16_t out[2]) {
    if (atom.size() < 2 || atom[0] != u'&') return 0;
    if (atom[1] == u'#') {
        std::u16string_view digits = atom.substr(2);
        uint32_t value = 0;
        bool any = false;
        if (!digits.empty() && (digits[0] == u'x' || digits[0] == u'X')) {
            for (char16_t c : digits.substr(1)) {
                const int d = HexDigit(c);
                if (d < 0) return 0;
                value = std::min<uint32_t>(value * 16 + static_cast<uint32_t>(d), kTooLarge);
                any = true;
            }
        } else {
            // Decimal, read as this engine always has: leading white space, a plus sign, and
            // anything after the digits are tolerated.
            size_t i = 0;
            while (i < digits.size() && IsSpaceUnit(digits[i])) ++i;
            if (i < digits.size() && digits[i] == u'+') ++i;
            for (; i < digits.size() && IsDigit(digits[i]); ++i) {
                value = std::min<uint32_t>(value * 10 + (digits[i] - u'0'), kTooLarge);
                any = true;
            }
        }
        if (!any) return 0;
        return PutCodePoint(value, out);
    }
    out[0] = NamedReferenceUnit(atom.substr(1));
    return out[0] ? 1 : 0;
}

char16_t NamedReferenceUnit(std::u16string_view name) {
    const auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                     [](const Entity& e, std::u16string_view n) { return e.name < n; });
    if (it == std::end(kEntities) || it->name != name) return 0;
    return it->unit;
}

bool IsXMLReference(std::u16string_view atom) {
    if (atom == u"&amp" || atom == u"&lt" || atom == u"&gt" || atom == u"&quot" || atom == u"&apos") return true;
    if (atom.size() < 3 || atom[0] != u'&' || atom[1] != u'#') return false;
    std::u16string_view digits = atom.substr(2);
    const bool hex = digits[0] == u'x';
    if (hex) digits.remove_prefix(1);
    if (digits.empty()) return false;
    uint32_t value = 0;
    for (char16_t c : digits) {
        const int d = hex ? HexDigit(c) : (IsDigit(c) ? c - u'0' : -1);
        if (d < 0) return false;
        value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(d), kTooLarge);
    }
    return IsXMLChar(value);
}

namespace {

// The next "&#" from `from` on, or npos: a pass over the text eight units at a time, each unit
// and the one after it compared at once. Looking for each '&' and then at what follows made a call
// of the C library's memchr per ampersand, and a text that writes its ampersands as "&amp;" has
// many of them.
size_t findNumericReferenceStart(std::u16string_view s, size_t from) {
    const char16_t* units = s.data();
    const size_t n = s.size();
    size_t q = from;
#ifdef __SSE2__
    const __m128i ampersand = _mm_set1_epi16(u'&'), hash = _mm_set1_epi16(u'#');
    // Most parts hold no ampersand at all, and every parse runs this pass over its whole text:
    // 32 units are asked only for an ampersand at once, and looked at closely where one stands.
    for (; q + 33 <= n; q += 32) {
        const auto at = [units, q](size_t k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + q + k));
        };
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(at(0), ampersand), _mm_cmpeq_epi16(at(8), ampersand)),
                         _mm_or_si128(_mm_cmpeq_epi16(at(16), ampersand), _mm_cmpeq_epi16(at(24), ampersand)));
        if (!_mm_movemask_epi8(any)) continue;
        for (size_t k = 0; k < 32; k += 8) {
            const int hits =
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(at(k), ampersand), _mm_cmpeq_epi16(at(k + 1), hash)));
            if (hits) return q + k + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)) / 2);
        }
    }
    for (; q + 9 <= n; q += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + q));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + q + 1));
        const int hits =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(here, ampersand), _mm_cmpeq_epi16(next, hash)));
        if (hits) return q + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)) / 2);
    }
#endif
    for (; q + 1 < n; ++q)
        if (units[q] == u'&' && units[q + 1] == u'#') return q;
    return std::u16string_view::npos;
}

// One past the comment, CDATA section or processing instruction that starts at `at`, where
// references are text and not references; npos when none starts there.
size_t endOfUnparsedSection(std::u16string_view s, size_t at) {
    struct Section {
        std::u16string_view open, close;
    };
    static constexpr Section kSections[] = {{u"<!--", u"-->"}, {u"<![CDATA[", u"]]>"}, {u"<?", u"?>"}};
    for (const Section& section : kSections) {
        if (s.substr(at, section.open.size()) != section.open) continue;
        const size_t close = s.find(section.close, at + section.open.size());
        return close == std::u16string_view::npos ? s.size() : close + section.close.size();
    }
    return std::u16string_view::npos;
}

// The value of the numeric reference whose "&#" is at `at`, when it is one as XML writes it
// (decimal digits, or 'x' and hexadecimal digits, then ';'); values past U+10FFFF read as
// 0x110000.
bool numericReferenceValue(std::u16string_view s, size_t at, uint32_t* value, size_t* end) {
    size_t i = at + 2;
    const bool hex = i < s.size() && (s[i] == u'x' || s[i] == u'X');
    if (hex) ++i;
    const size_t first = i;
    uint32_t v = 0;
    for (; i < s.size() && s[i] != u';'; ++i) {
        const int d = hex ? HexDigit(s[i]) : (IsDigit(s[i]) ? s[i] - u'0' : -1);
        if (d < 0) return false;
        v = std::min<uint32_t>(v * (hex ? 16 : 10) + static_cast<uint32_t>(d), kTooLarge);
    }
    if (i == first || i == s.size()) return false;
    *value = v;
    *end = i + 1;
    return true;
}

}  // namespace

std::u16string_view FindReferenceToNoXMLCharacter(std::u16string_view s) {
    // Where sections have been looked for: everything before `scanned` is known, and a reference
    // before `insideUntil` lies in the last section found.
    size_t scanned = 0, insideUntil = 0;
    for (size_t amp = findNumericReferenceStart(s, 0); amp != std::u16string_view::npos;
         amp = findNumericReferenceStart(s, amp + 1)) {
        uint32_t value = 0;
        size_t end = 0;
        if (!numericReferenceValue(s, amp, &value, &end) || IsXMLChar(value)) continue;
        // A character outside the first plane written as its two UTF-16 units, as some writers
        // do, decodes to that character.
        uint32_t low = 0;
        size_t lowEnd = 0;
        if (value >= 0xD800 && value <= 0xDBFF && end + 1 < s.size() && s[end] == u'&' && s[end + 1] == u'#' &&
            numericReferenceValue(s, end, &low, &lowEnd) && low >= 0xDC00 && low <= 0xDFFF) {
            amp = end;
            continue;
        }
        if (amp < insideUntil) continue;
        bool inside = false;
        while (scanned < amp) {
            const size_t open = s.find(u'<', scanned);
            if (open == std::u16string_view::npos || open >= amp) {
                scanned = amp;
                break;
            }
            const size_t sectionEnd = endOfUnparsedSection(s, open);
            if (sectionEnd == std::u16string_view::npos) {
                scanned = open + 1;
                continue;
            }
            scanned = sectionEnd;
            if (sectionEnd > amp) {
                insideUntil = sectionEnd;
                inside = true;
            }
        }
        if (!inside) return s.substr(amp, end - amp);
    }
    return {};
}

Ref<MutableString> XMLDecode_(const String* text) { return XMLDecodeView(text ? text->view() : std::u16string_view()); }

namespace {

// The first '&' from `from` on, or npos. Every run of a document's text is decoded and nearly
// none holds a reference: the library's search looked at one unit at a time, twice the
// instructions of copying the text that follows it.
size_t findAmpersand(std::u16string_view s, size_t from) {
    const char16_t* units = s.data();
    const size_t n = s.size();
    size_t q = from;
#ifdef __SSE2__
    const __m128i ampersand = _mm_set1_epi16(u'&');
    for (; q + 16 <= n; q += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + q)), ampersand);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + q + 8)), ampersand);
        const unsigned hits = unsigned(_mm_movemask_epi8(a)) | (unsigned(_mm_movemask_epi8(b)) << 16);
        if (hits) return q + size_t(__builtin_ctz(hits) / 2);
    }
#endif
    for (; q < n; ++q)
        if (units[q] == u'&') return q;
    return std::u16string_view::npos;
}

}  // namespace

Ref<MutableString> XMLDecodeView(std::u16string_view s) {
    if (s.empty()) return MutableString::create();
    size_t amp = findAmpersand(s, 0);
    if (amp == std::u16string_view::npos) return MutableString::create(s);
    Ref<MutableString> result = MutableString::create();
    std::u16string& out = result->mutableU16();
    out.reserve(s.size());
    out.append(s.substr(0, amp));
    size_t i = amp;
    while (i < s.size()) {
        const char16_t c = s[i];
        if (c != u'&') {
            // Copy up to the next ampersand in one step.
            size_t next = findAmpersand(s, i);
            if (next == std::u16string_view::npos) next = s.size();
            out.append(s.substr(i, next - i));
            i = next;
            continue;
        }
        // The reference ends at the first ';'. A second '&' before it means this ampersand
        // starts none, which also keeps the scan linear.
        size_t j = i + 1;
        while (j < s.size() && s[j] != u';' && s[j] != u'&') ++j;
        char16_t units[2];
        const int count = (j < s.size() && s[j] == u';') ? DecodeReference(s.substr(i, j - i), units) : 0;
        if (count > 0) {
            out.append(units, static_cast<size_t>(count));
            i = j + 1;
        } else {
            out.push_back(u'&');
            ++i;
        }
    }
    return result;
}

Ref<MutableString> XMLDecode(const String* text) { return XMLDecode_(text); }
Ref<MutableString> XMLDecodeMutable(const String* text) { return XMLDecode_(text); }

bool IsXMLEncoded(const String* text) { return text && findAmpersand(text->view(), 0) != std::u16string_view::npos; }

Ref<String> XMLDecodeTakingOwnership(Ref<String> text) {
    if (!IsXMLEncoded(text)) return text;
    return XMLDecode(text);
}

Ref<String> XMLDecodeMutableTakingOwnership(Ref<String> text) {
    if (!IsXMLEncoded(text)) return text;
    return XMLDecodeMutable(text);
}

Ref<String> XMLDecodeAtom(const String* atom) {
    if (!atom) return nullptr;
    char16_t units[2];
    const int count = DecodeReference(atom->view(), units);
    if (count == 0) return nullptr;
    return String::create(std::u16string_view(units, static_cast<size_t>(count)));
}

void initialize() {}

}  // namespace tsr::XMLHelper
