// The storage library's XML parser: one pass of a character state machine over the document's
// buffer, handing slices to a tree builder. Lenient by design: end tags are not compared with
// their start tags and unclosed elements are kept.
#include <cstring>
#include <cwctype>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"

namespace tsr {
namespace RR = CloudRirizoReruzu;

// ===== string reader ============================================================================

CloudXMLStringStreamReader* CloudXMLStringStreamReader::init(const String* xml) {
    m_psXML = RR::IsNull(xml) ? nullptr : const_cast<String*>(xml);
    m_iLength = static_cast<int32_t>(RR::GetLength_(xml));
    m_iPosition = 0;
    return this;
}

// With a null out the call only asks whether a unit is left: the position stays put, so the next
// real read gets that same unit.
bool CloudXMLStringStreamReader::ReadChar(char16_t* out) {
    if (m_iPosition >= m_iLength) return false;
    if (!out) return true;
    *out = m_psXML->data()[m_iPosition++];
    return true;
}

// ===== callbacks ================================================================================

bool CloudXMLParser::RegisterTag(uint32_t& start, uint32_t& length, bool, bool) {
    // The base callbacks zero the slice they are handed by reference. The document parser calls
    // them last, once it has used the values, so the state machine starts its next item with
    // cleared variables.
    start = 0;
    length = 0;
    return true;
}

CloudXMLAttribute* CloudXMLParser::RegisterAttribute(uint32_t& nameStart, uint32_t& nameLength, uint32_t& valueStart,
                                                     uint32_t& valueLength, bool) {
    nameStart = nameLength = valueStart = valueLength = 0;
    return nullptr;
}

// Both flags live in the state machine and are cleared here, at the ">" of a tag. Without that the
// "/" of one tag would still count for the next one.
void CloudXMLParser::RegisterEndOfTag(bool& endTag, bool& declaration) { endTag = declaration = false; }

void CloudXMLParser::RegisterCText(uint32_t& start, uint32_t& length) { start = length = 0; }

CloudXMLDocumentParser* CloudXMLDocumentParser::init(CloudXMLDocument* document) {
    m_pXMLDocument = document;
    m_pTagStack.clear();
    m_pCurrentTag = nullptr;
    return this;
}

// Called when a name ends, before any attribute is read, so that m_pCurrentTag already names the
// tag that the attributes belong to. False makes the whole parse fail.
bool CloudXMLDocumentParser::RegisterTag(uint32_t& start, uint32_t& length, bool endTag, bool declaration) {
    const char16_t* buffer = m_pXMLDocument->m_szXML;
    if (declaration) {
        m_pCurrentTag = m_pXMLDocument->GetHeaderTag();
        m_pCurrentTag->SetName(buffer, start, length);
    } else if (endTag) {
        // An end tag only needs some current tag here; its name is not looked at. The popping
        // waits for RegisterEndOfTag at the ">".
        if (!m_pCurrentTag) return false;
    } else {
        const size_t open = m_pTagStack.size();
        // The limit bounds the nesting of open elements, not their total number: siblings that
        // have been closed no longer count. One level too many fails the parse.
        if (open >= kMaxOpenTags) return false;
        // With nothing open, the element is the document's own root tag, which takes the name. Any
        // deeper element is created as a sub-tag of the current one.
        if (open == 0) {
            m_pCurrentTag = m_pXMLDocument->GetRootTag();
            m_pCurrentTag->SetName(buffer, start, length);
        } else {
            m_pCurrentTag = m_pCurrentTag->CreateSubTag(buffer, start, length, false);
        }
        // Start tags are pushed even when they close themselves. In "<a/>" the push happens at the
        // "/", and RegisterEndOfTag pops the entry again at the ">".
        m_pTagStack.push_back(m_pCurrentTag);
    }
    return CloudXMLParser::RegisterTag(start, length, endTag, declaration);
}

// The new attribute is handed back so that the state machine can look for xml:space on it. The
// slice has to be stored before the base call, which zeroes all four numbers. Without a current
// tag the attribute is dropped and the answer is null.
CloudXMLAttribute* CloudXMLDocumentParser::RegisterAttribute(uint32_t& nameStart, uint32_t& nameLength,
                                                             uint32_t& valueStart, uint32_t& valueLength,
                                                             bool declaration) {
    CloudXMLAttribute* attribute = nullptr;
    if (m_pCurrentTag)
        attribute =
            m_pCurrentTag->AddAttribute_(m_pXMLDocument->m_szXML, nameStart, nameLength, valueStart, valueLength);
    CloudXMLParser::RegisterAttribute(nameStart, nameLength, valueStart, valueLength, declaration);
    return attribute;
}

// A plain start tag passes through here too, but only has its flags cleared. For an end tag the
// enclosing element becomes current again: in "<a><b/>t</a>" the stack goes from a, b back to a,
// so "t" lands on a.
void CloudXMLDocumentParser::RegisterEndOfTag(bool& endTag, bool& declaration) {
    if (!declaration && endTag) {
        // An end tag right after the declaration closes nothing: the stack is still empty.
        if (!m_pTagStack.empty()) m_pTagStack.pop_back();
        m_pCurrentTag = m_pTagStack.empty() ? nullptr : m_pTagStack.back();
    }
    CloudXMLParser::RegisterEndOfTag(endTag, declaration);
}

// A tag holds a single text slice, so a later run replaces an earlier one: "<a>x<b/>y</a>" leaves
// "y" on a.
void CloudXMLDocumentParser::RegisterCText(uint32_t& start, uint32_t& length) {
    if (m_pCurrentTag) m_pCurrentTag->SetCText(m_pXMLDocument->m_szXML, start, length);
    CloudXMLParser::RegisterCText(start, length);
}

// ===== the parse ================================================================================

namespace CloudXMLHelper {
namespace {

// Where `closing` next begins at or after `from` inside the buffer, or npos. `failedFrom` holds
// the earliest start of a search that found nothing; the parser only moves forward, so any later
// search from there on fails the same way and is answered without reading.
size_t cloudFindClosing(const char16_t* buffer, uint32_t length, size_t from, std::u16string_view closing,
                        uint32_t& failedFrom) {
    if (from >= failedFrom || from >= length) return std::u16string_view::npos;
    const size_t at = std::u16string_view(buffer, length).find(closing, from);
    // The guard above lets only a smaller start through, so this value can only go down. It keeps
    // a text with many unclosed "<!--" from being scanned to its end once for each of them.
    if (at == std::u16string_view::npos) failedFrom = static_cast<uint32_t>(from);
    return at;
}

// The first position at or after `from` holding `unit`, or size. Texts and values are runs of
// units that only their end unit changes anything for: eight at a time are compared.
uint32_t cloudFindUnit(const char16_t* buffer, uint32_t from, uint32_t size, char16_t unit) {
    uint32_t i = from;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    // The subtraction is unsigned, so from must not exceed size; otherwise it would wrap and the
    // loads would run past the buffer.
    for (; size - i >= 8; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + i));
        const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted)));
        // The mask carries two bits for each 16-bit unit, hence the halving. A first hit in the
        // fourth unit sets bits 6 and 7; the count of trailing zeros is 6, and 6 / 2 gives index
        // 3.
        if (hits) return i + __builtin_ctz(hits) / 2;
    }
#endif
    for (; i < size; ++i)
        if (buffer[i] == unit) return i;
    return size;
}

// Whether a unit carries a tag's name on: anything but "/", "<", ">" and white space.
bool cloudContinuesName(char16_t c) {
    // ASCII is settled by the plain comparisons below; only units from 0x80 up pay for the call,
    // which may reach the C library.
    if (c >= 0x80) return !IsCloudXMLSpace(c);
    return c != u'/' && c != u'<' && c != u'>' && c != 0x20 && (c < 0x09 || c > 0x0D);
}

}  // namespace

// The ASCII answers are fixed. Above that, 0x2002 and 0x2003 count in any case, while the rest is
// left to iswspace and so depends on the current C locale.
bool IsCloudXMLSpace(char16_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x80) return false;
    return c == 0x2002 || c == 0x2003 || std::iswspace(static_cast<wint_t>(c));
}

// Expects position on the "!" after "<". On false, position, start and length are untouched, so
// the caller can try the next reading from the same place.
bool HandleCData(CloudXMLDocumentParser* parser, uint32_t& position, uint32_t& start, uint32_t& length) {
    const CloudXMLDocument* document = parser->m_pXMLDocument;
    const char16_t* buffer = document->m_szXML;
    const uint32_t size = document->m_uiXMLLength;
    static constexpr std::u16string_view kOpen = u"[CDATA[";
    if (size_t{position} + 1 + kOpen.size() > size) return false;
    if (std::u16string_view(buffer + position + 1, kOpen.size()) != kOpen) return false;
    // Eight is the "!" plus the seven units of "[CDATA[". In "<![CDATA[x]]>" the position is 1,
    // the content starts at 9 and the closing at 10, which gives length 1.
    const size_t contentStart = size_t{position} + 8;
    const size_t end = cloudFindClosing(buffer, size, contentStart, u"]]>", parser->m_uiNoCDataEndFrom);
    if (end == std::u16string_view::npos) return false;
    start = static_cast<uint32_t>(contentStart);
    length = static_cast<uint32_t>(end - contentStart);
    // Leaves position on the closing ">", since the caller's loop steps forward once more by
    // itself.
    position = static_cast<uint32_t>(end + 2);
    return true;
}

bool HandleComment(CloudXMLDocumentParser* parser, uint32_t& position) {
    const CloudXMLDocument* document = parser->m_pXMLDocument;
    const char16_t* buffer = document->m_szXML;
    const uint32_t size = document->m_uiXMLLength;
    if (size_t{position} + 3 > size || buffer[position + 1] != u'-' || buffer[position + 2] != u'-') return false;
    // The search begins behind the opening "--", so those two dashes cannot serve as part of the
    // closing: "<!-->" alone is not a complete comment.
    const size_t end = cloudFindClosing(buffer, size, size_t{position} + 3, u"-->", parser->m_uiNoCommentEndFrom);
    if (end == std::u16string_view::npos) return false;
    position = static_cast<uint32_t>(end + 2);
    return true;
}

// Runs the state machine and reports through the parser's callbacks. False means a character that
// its state does not allow, or a refusal by RegisterTag. Running out of input is no failure,
// whatever the state: what was registered so far stays in the tree.
bool CloudParseXMLEx(CloudXMLDocumentParser* parser, const CloudXMLParserOptions* options) {
    const CloudXMLDocument* document = parser->m_pXMLDocument;
    const char16_t* buffer = document->m_szXML;
    const uint32_t size = document->m_uiXMLLength;
    // Fewer than two units cannot hold a tag. Returning here also keeps buffer[0] below from being
    // read when the document is empty.
    if (size < 2) return true;
    enum : uint8_t { Between, AfterOpen, InName, InTag, InAttrName, AfterAttrName, AfterEquals, InValue, InText };
    uint8_t state = Between;
    // endTag is set by the "/" in front of a name as well as by the one behind it, so "</a>" and
    // "<a/>" close through the same path, and a second "/" is an error.
    bool endTag = false, declaration = false;
    uint32_t nameStart = 0, nameLength = 0, attrStart = 0, attrLength = 0, valueStart = 0, valueLength = 0;
    uint32_t textStart = 0, textLength = 0;
    char16_t quote = 0;
    // Says whether white space in front of the next text is kept. An xml:space attribute can turn
    // it on; the end of a text run puts it back to the option's value.
    bool keep = options->m_bDefaultPreserveSpaces;
    const Ref<String> kXmlSpace = u"xml:space"_s;
    const Ref<String> kPreserve = u"preserve"_s;

    // A byte order mark in either byte order is stepped over. The units themselves are not
    // swapped.
    for (uint32_t pos = (buffer[0] == 0xFEFF || buffer[0] == 0xFFFE) ? 1 : 0; pos < size; ++pos) {
        const char16_t c = buffer[pos];
        switch (state) {
            case Between:
                if (c == u'<') {
                    state = AfterOpen;
                } else if (keep || !IsCloudXMLSpace(c)) {
                    // Only leading white space is skipped, so "<a> x </a>" gives "x ", and a run
                    // of nothing but white space registers no text at all.
                    textStart = pos;
                    textLength = 1;
                    state = InText;
                }
                break;
            case AfterOpen:
                if (c == u'<' || c == u'>') return false;
                if (c == u'?') {
                    declaration = true;
                } else if (c == u'/') {
                    if (endTag) return false;
                    endTag = true;
                } else if (c == u'!') {
                    uint32_t start = 0, length = 0;
                    // CDATA is tried before a comment. If neither fits, pos has not moved and the
                    // state stays AfterOpen, so what follows the "!" is read as a tag name.
                    if (HandleCData(parser, pos, start, length)) {
                        parser->RegisterCText(start, length);
                        state = Between;
                    } else if (HandleComment(parser, pos)) {
                        state = Between;
                    }
                } else if (!IsCloudXMLSpace(c)) {
                    nameStart = pos;
                    nameLength = 1;
                    state = InName;
                }
                break;
            case InName: {
                // The name's run is taken whole; the unit that ends it is handled as it stands.
                uint32_t end = pos;
                while (end < size && cloudContinuesName(buffer[end])) ++end;
                // The first unit was already counted in AfterOpen. For "abc" the run found here is
                // two units long and the total becomes 3.
                nameLength += end - pos;
                if (end == size) {
                    pos = size - 1;
                    break;
                }
                pos = end;
                const char16_t stop = buffer[pos];
                if (stop == u'/') {
                    // Registered before endTag is set: at this point "<a/" has to count as a start
                    // tag. If endTag is already true, the input was "</a/", which is refused.
                    if (!parser->RegisterTag(nameStart, nameLength, endTag, declaration) || endTag) return false;
                    endTag = true;
                    state = InTag;
                } else if (stop == u'<') {
                    return false;
                } else if (stop == u'>') {
                    if (!parser->RegisterTag(nameStart, nameLength, endTag, declaration)) return false;
                    parser->RegisterEndOfTag(endTag, declaration);
                    state = Between;
                } else {  // white space
                    if (!parser->RegisterTag(nameStart, nameLength, endTag, declaration)) return false;
                    state = InTag;
                }
                break;
            }
            case InTag:
                if (c == u'<') return false;
                // A "?" inside a tag is accepted only in a declaration, where it is skipped as
                // part of the closing "?>".
                if (c == u'?') {
                    if (!declaration) return false;
                } else if (c == u'>') {
                    parser->RegisterEndOfTag(endTag, declaration);
                    state = Between;
                } else if (c == u'/') {
                    if (endTag) return false;
                    endTag = true;
                } else if (!IsCloudXMLSpace(c)) {
                    // After a "/" only white space and ">" may follow, so an end tag cannot carry
                    // attributes.
                    if (endTag) return false;
                    attrStart = pos;
                    attrLength = 1;
                    state = InAttrName;
                }
                break;
            case InAttrName:
                if (c == u'=') state = AfterEquals;
                else if (IsCloudXMLSpace(c)) state = AfterAttrName;
                else if (c != u'/' && c != u'<' && c != u'>') ++attrLength;
                break;
            case AfterAttrName:
                // An attribute needs a value: once white space has ended its name, anything but
                // "=" fails the parse, as in "<a b c='1'>".
                if (c == u'=') state = AfterEquals;
                else if (!IsCloudXMLSpace(c)) return false;
                break;
            case AfterEquals:
                if (c == u'"' || c == u'\'') {
                    quote = c;
                    // The slice takes in both quotes. GetUnquotedValue strips them later, and
                    // writing the attribute back needs no quotes added.
                    valueStart = pos;
                    valueLength = 1;
                    state = InValue;
                } else if (!IsCloudXMLSpace(c)) {
                    return false;
                }
                break;
            case InValue: {
                // Every unit up to the closing quote belongs to the value.
                const uint32_t end = c == quote ? pos : cloudFindUnit(buffer, pos, size, quote);
                // The opening quote is already counted, and the 1 adds the closing one: for a
                // quoted x the sum is 1 + 1 + 1 = 3. Without a closing quote the input ends here
                // and the attribute is never registered.
                valueLength += end - pos + (end < size ? 1 : 0);
                pos = end < size ? end : size - 1;
                if (end < size) {
                    CloudXMLAttribute* attribute =
                        parser->RegisterAttribute(attrStart, attrLength, valueStart, valueLength, declaration);
                    // MatchValue compares the decoded value without its quotes and without regard
                    // to case. The setting reaches only as far as the next text run, after which
                    // keep is reset.
                    if (attribute && attribute->MatchName(kXmlSpace.get()) && attribute->MatchValue(kPreserve.get()))
                        keep = true;
                    state = InTag;
                }
                break;
            }
            case InText: {
                // Every unit up to the next "<" belongs to the text.
                const uint32_t open = c == u'<' ? pos : cloudFindUnit(buffer, pos, size, u'<');
                textLength += open - pos;
                pos = open < size ? open : size - 1;
                // Text is registered only when a "<" ends it; a run that reaches the end of the
                // input is dropped.
                if (open < size) {
                    parser->RegisterCText(textStart, textLength);
                    keep = options->m_bDefaultPreserveSpaces;
                    state = AfterOpen;
                }
                break;
            }
        }
    }
    return true;
}

// Returns null when the parse fails, so a caller never sees a half-built tree. Input that is too
// short to parse still gives a document.
Ref<CloudXMLDocument> CloudParseXML(const String* text, bool utf8, bool keepWhiteSpace) {
    Ref<String> source = RR::IsNull(text) ? nullptr : const_cast<String*>(text);
    if (utf8 && source) {
        // The string carries bytes, one a unit, up to the first zero byte. Written by index into a
        // block made at once: appended one by one, each byte paid a check for room.
        const std::u16string_view units = source->view();
        std::string bytes(units.size(), '\0');
        size_t count = 0;
#ifdef __SSE2__
        // Eight units at a time while none of their low bytes is zero.
        for (; units.size() - count >= 8; count += 8) {
            // Only the low byte of each unit counts, as in the loop below: 0x0141 yields the byte
            // 0x41, and 0x0100 counts as a zero byte.
            const __m128i eight = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + count)),
                                                _mm_set1_epi16(0xFF));
            // The block holding the zero is left to the loop below, which copies the bytes in
            // front of it and stops at the exact place.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(eight, _mm_setzero_si128()))) break;
            // After the masking no lane exceeds 255, so the saturating pack changes nothing. Eight
            // bytes are stored, and the loop condition guarantees room for them.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes.data() + count), _mm_packus_epi16(eight, eight));
        }
#endif
        for (; count < units.size(); ++count) {
            const char byte = static_cast<char>(units[count] & 0xFF);
            if (byte == 0) break;
            bytes[count] = byte;
        }
        bytes.resize(count);
        source = String::createFromUTF8(bytes);
    }
    Ref<CloudXMLDocument> document = make<CloudXMLDocument>();
    document->init(source.get());
    Ref<CloudXMLDocumentParser> parser = make<CloudXMLDocumentParser>();
    parser->init(document.get());
    Ref<CloudXMLParserOptions> options = make<CloudXMLParserOptions>();
    options->init();
    options->m_bDefaultPreserveSpaces = keepWhiteSpace;
    if (!CloudParseXMLEx(parser.get(), options.get())) return nullptr;
    return document;
}

bool TestPreserveWhitespace() {
    Ref<CloudXMLDocument> kept = CloudParseXML(u"<a xml:space='preserve'> x</a>"_s.get(), false, false);
    Ref<CloudXMLDocument> dropped = CloudParseXML(u"<a> x</a>"_s.get(), false, false);
    // Either parse may give null, so both documents are checked before their root tags are
    // touched.
    return kept && dropped && kept->GetRootTag()->GetCText(false)->view() == u" x" &&
           dropped->GetRootTag()->GetCText(false)->view() == u"x";
}

// With takeOver the block itself goes to the document and the caller must not go on using it as
// its own; otherwise a copy goes in and units stays with the caller. The last flag has no effect,
// and white space follows the options' default.
Ref<CloudXMLDocument> CloudParseXML(char16_t* units, uint32_t length, bool takeOver, bool) {
    char16_t* buffer = units;
    if (!takeOver && length != 0) {
        buffer = static_cast<char16_t*>(CloudSafeMalloc(size_t{length} * sizeof(char16_t)));
        std::memcpy(buffer, units, size_t{length} * sizeof(char16_t));
    } else if (!takeOver) {
        buffer = nullptr;
    }
    Ref<CloudXMLDocument> document = make<CloudXMLDocument>();
    document->init(buffer, length);
    Ref<CloudXMLDocumentParser> parser = make<CloudXMLDocumentParser>();
    parser->init(document.get());
    Ref<CloudXMLParserOptions> options = make<CloudXMLParserOptions>();
    options->init();
    if (!CloudParseXMLEx(parser.get(), options.get())) return nullptr;
    return document;
}

}  // namespace CloudXMLHelper
}  // namespace tsr
