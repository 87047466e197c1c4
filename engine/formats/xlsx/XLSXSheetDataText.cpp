#include "engine/formats/xlsx/XLSXSheetDataText.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace tsr::XLSXSheetDataText {

namespace {

constexpr std::string_view kSheetDataName = "sheetData";
constexpr std::string_view kSheetDataMainNamespaceURI = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The white space between a tag's name and attributes, found through a table: the walk asks it of
// nearly every byte of every tag.
struct SheetDataMarkupSpaceBytes {
    bool byte[256] = {};
    constexpr SheetDataMarkupSpaceBytes() { byte[' '] = byte['\t'] = byte['\n'] = byte['\r'] = true; }
};
constexpr SheetDataMarkupSpaceBytes kSheetDataMarkupSpaceBytes;

bool isSheetDataMarkupSpace(char c) { return kSheetDataMarkupSpaceBytes.byte[static_cast<unsigned char>(c)]; }

// Names the walk accepts: ASCII letters, digits and "_:.-", which the parser reads the same way
// whatever follows them.
struct SheetDataNameBytes {
    bool byte[256] = {};
    constexpr SheetDataNameBytes() {
        for (int c = 0; c < 256; ++c)
            byte[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == ':' || c == '.' || c == '-';
    }
};
constexpr SheetDataNameBytes kSheetDataNameBytes;

bool sheetDataEqualsIgnoringASCIICase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Strict UTF-8, as the part's decoder takes it: no overlong forms, no encoded surrogates, nothing
// above U+10FFFF, no truncated sequence.
bool isSheetDataValidUTF8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint8_t low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (n - i < length || s[i + 1] < low || s[i + 1] > high) return false;
        for (size_t k = 2; k < length; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return false;
        i += length;
    }
    return true;
}

// One item of markup or text at a time, the way the XML parser reads it, declining what it
// does not read exactly alike.
class SheetDataMarkupWalker {
public:
    enum class Item { kStartTag, kEmptyTag, kEndTag, kText, kSkipped, kDone, kBad };

    SheetDataMarkupWalker(std::string_view text, size_t at) : m_text(text), m_at(at) {}

    Item Next() {
        const std::string_view s = m_text;
        m_itemBegin = m_at;
        if (m_at >= s.size()) return Item::kDone;
        if (s[m_at] != '<') return readText();
        const char next = m_at + 1 < s.size() ? s[m_at + 1] : '\0';
        if (kSheetDataNameBytes.byte[static_cast<unsigned char>(next)]) return readStartTag();
        if (next == '/') return readEndTag();
        const std::string_view rest = s.substr(m_at);
        if (rest.starts_with("<!--")) return skipTo("-->", 4);
        if (rest.starts_with("<![CDATA[")) return skipTo("]]>", 9);
        if (next == '?') return skipTo("?>", 2);
        return Item::kBad;
    }

    size_t At() const { return m_at; }
    size_t ItemBegin() const { return m_itemBegin; }
    std::string_view Name() const { return m_name; }
    // Whether an xml:space setting may still be in force: the parser keeps one from the tag
    // that set it until it next reports text.
    bool SpaceSettingOpen() const { return m_bSpaceSettingOpen; }
    // Whether the last start tag bound a prefix to the main namespace (or might have: a value
    // with a reference in it).
    bool BindsMainNamespacePrefix() const { return m_bBindsMainPrefix; }

private:
    // The parser's white space between tags: the C locale's, and the en and em spaces.
    size_t spaceBytesAt(size_t at) const {
        const char c = m_text[at];
        if (isSheetDataMarkupSpace(c) || c == '\v' || c == '\f') return 1;
        if (c == '\xE2' && at + 2 < m_text.size() && m_text[at + 1] == '\x80' &&
            (m_text[at + 2] == '\x82' || m_text[at + 2] == '\x83'))
            return 3;
        return 0;
    }

    Item readText() {
        // Skipped white space reports nothing, unless a setting keeps it.
        if (!m_bSpaceSettingOpen) {
            while (m_at < m_text.size()) {
                const size_t space = spaceBytesAt(m_at);
                if (!space) break;
                m_at += space;
            }
            if (m_at >= m_text.size() || m_text[m_at] == '<') return Item::kSkipped;
        }
        const size_t end = m_text.find('<', m_at);
        // Text that runs to the end of the walk is no element's: nothing to cut around.
        if (end == std::string_view::npos) return Item::kBad;
        m_at = end;
        m_bSpaceSettingOpen = false;
        return Item::kText;
    }

    Item skipTo(std::string_view end, size_t from) {
        const size_t found = m_text.find(end, m_at + from);
        if (found == std::string_view::npos) return Item::kBad;
        m_at = found + end.size();
        return Item::kSkipped;
    }

    // Every tag of every cell passes through these, so they index the text directly.
    bool readName(size_t* at) const {
        const char* const text = m_text.data();
        const size_t size = m_text.size();
        const size_t start = *at;
        size_t i = start;
        while (i < size && kSheetDataNameBytes.byte[static_cast<unsigned char>(text[i])]) ++i;
        *at = i;
        return i > start;
    }

    void skipSpaces(size_t* at) const {
        const char* const text = m_text.data();
        const size_t size = m_text.size();
        size_t i = *at;
        while (i < size && isSheetDataMarkupSpace(text[i])) ++i;
        *at = i;
    }

    std::string_view slice(size_t begin, size_t end) const { return std::string_view(m_text.data() + begin, end - begin); }

    Item readEndTag() {
        size_t at = m_at + 2;
        const size_t nameStart = at;
        if (!readName(&at)) return Item::kBad;
        m_name = slice(nameStart, at);
        skipSpaces(&at);
        if (at >= m_text.size() || m_text[at] != '>') return Item::kBad;
        m_at = at + 1;
        return Item::kEndTag;
    }

    Item readStartTag() {
        size_t at = m_at + 1;
        const size_t nameStart = at;
        if (!readName(&at)) return Item::kBad;
        m_name = slice(nameStart, at);
        m_bBindsMainPrefix = false;
        for (;;) {
            const size_t beforeSpace = at;
            skipSpaces(&at);
            if (at >= m_text.size()) return Item::kBad;
            if (m_text[at] == '>') {
                m_at = at + 1;
                return Item::kStartTag;
            }
            if (m_text[at] == '/') {
                if (at + 1 >= m_text.size() || m_text[at + 1] != '>') return Item::kBad;
                m_at = at + 2;
                return Item::kEmptyTag;
            }
            // Attributes are parted by white space.
            if (at == beforeSpace) return Item::kBad;
            const size_t attributeStart = at;
            if (!readName(&at)) return Item::kBad;
            const std::string_view attribute = slice(attributeStart, at);
            skipSpaces(&at);
            if (at >= m_text.size() || m_text[at] != '=') return Item::kBad;
            ++at;
            skipSpaces(&at);
            if (at >= m_text.size() || (m_text[at] != '"' && m_text[at] != '\'')) return Item::kBad;
            const size_t close = m_text.find(m_text[at], at + 1);
            if (close == std::string_view::npos) return Item::kBad;
            const std::string_view value = slice(at + 1, close);
            at = close + 1;
            // Both names that matter begin "xml"; a cell's attributes (r, s, t) never do.
            if (attribute.size() < 6 || attribute[0] != 'x' || attribute[1] != 'm' || attribute[2] != 'l') continue;
            if (attribute == "xml:space") m_bSpaceSettingOpen = true;
            if (attribute.starts_with("xmlns:") &&
                (value.find('&') != std::string_view::npos ||
                 sheetDataEqualsIgnoringASCIICase(value, kSheetDataMainNamespaceURI)))
                m_bBindsMainPrefix = true;
        }
    }

    std::string_view m_text;
    size_t m_at;
    size_t m_itemBegin = 0;
    std::string_view m_name;
    bool m_bSpaceSettingOpen = false;
    bool m_bBindsMainPrefix = false;
};

using SheetDataItem = SheetDataMarkupWalker::Item;
using RowRunVisitor = XLSXSheetDataText::RowRunVisitor;

// The walk of a sheetData's content from its first byte (contentBegin in text, the walker just
// past the start tag there). Ends on the end tag that closes the content: true, with the walker
// on the byte after it and *contentEnd on its '<'; false otherwise. With a visitor, the content
// is cut into runs of whole rows as it goes (see ForEachRowRun).
bool walkSheetDataContent(SheetDataMarkupWalker& walker, std::string_view text, size_t contentBegin, size_t* contentEnd,
                          size_t batchBytes, const RowRunVisitor* visit) {
    const std::string_view startTag = text.substr(walker.ItemBegin(), contentBegin - walker.ItemBegin());
    const std::string endTag = "</" + std::string(walker.Name()) + ">";
    size_t begin = contentBegin;
    // After each element at the content's own level: a run ends there when it is long enough
    // and no xml:space setting is open.
    auto atRowEnd = [&] {
        const size_t at = walker.At();
        if (!visit || at - begin < batchBytes || walker.SpaceSettingOpen()) return true;
        const std::string_view rows = text.substr(begin, at - begin);
        begin = at;
        return (*visit)(startTag, rows, endTag);
    };
    size_t depth = 0;
    for (;;) {
        switch (walker.Next()) {
            case SheetDataItem::kStartTag:
                if (++depth > kMaxRowDepth) return false;
                break;
            case SheetDataItem::kEmptyTag:
                if (depth == 0 && !atRowEnd()) return false;
                break;
            case SheetDataItem::kEndTag:
                if (depth == 0) {
                    *contentEnd = walker.ItemBegin();
                    if (walker.SpaceSettingOpen()) return false;
                    return !visit || *contentEnd == begin ||
                           (*visit)(startTag, text.substr(begin, *contentEnd - begin), endTag);
                }
                if (--depth == 0 && !atRowEnd()) return false;
                break;
            case SheetDataItem::kText:
                // Text between rows would be the element's own, which a run of rows leaves out.
                if (depth == 0) return false;
                break;
            case SheetDataItem::kSkipped: break;
            case SheetDataItem::kDone:
            case SheetDataItem::kBad: return false;
        }
    }
}

}  // namespace

bool FindSheetData(std::string_view part, XLSXSheetDataSpan* span, size_t batchBytes, const RowRunVisitor* visit) {
    size_t at = part.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    SheetDataMarkupWalker walker(part, at);
    size_t depth = 0;
    for (;;) {
        const SheetDataItem item = walker.Next();
        switch (item) {
            case SheetDataItem::kStartTag:
            case SheetDataItem::kEmptyTag:
                if (depth == 0) {
                    if (walker.BindsMainNamespacePrefix() || item == SheetDataItem::kEmptyTag) return false;
                } else if (depth == 1 && walker.Name() == kSheetDataName) {
                    // An empty element has no rows to leave out; a setting opened before the
                    // rows would reach into them.
                    if (item == SheetDataItem::kEmptyTag || walker.SpaceSettingOpen()) return false;
                    XLSXSheetDataSpan found;
                    found.startTag = walker.ItemBegin();
                    found.contentBegin = walker.At();
                    if (!walkSheetDataContent(walker, part, found.contentBegin, &found.contentEnd, batchBytes, visit) ||
                        walker.Name() != kSheetDataName)
                        return false;
                    found.endTagEnd = walker.At();
                    if (!isSheetDataValidUTF8(part.substr(found.contentBegin, found.contentEnd - found.contentBegin)))
                        return false;
                    *span = found;
                    return true;
                }
                if (item == SheetDataItem::kStartTag) ++depth;
                break;
            case SheetDataItem::kEndTag:
                if (depth <= 1) return false;
                --depth;
                break;
            case SheetDataItem::kText:
            case SheetDataItem::kSkipped: break;
            case SheetDataItem::kDone:
            case SheetDataItem::kBad: return false;
        }
    }
}

bool ForEachRowRun(std::string_view element, size_t batchBytes, const RowRunVisitor& visit) {
    SheetDataMarkupWalker walker(element, 0);
    if (walker.Next() != SheetDataItem::kStartTag) return false;
    size_t contentEnd = 0;
    return walkSheetDataContent(walker, element, walker.At(), &contentEnd, batchBytes, &visit);
}

}  // namespace tsr::XLSXSheetDataText
