#include "engine/containers/XMLWriter.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {
namespace {

constexpr size_t kFlushSize = 64 * 1024;

constexpr bool IsNameUnit(char16_t c) {
    if (c >= 0x80) return c != 0xFFFE && c != 0xFFFF;
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u':' ||
           c == u'-' || c == u'.';
}

constexpr bool IsNameStartUnit(char16_t c) {
    return IsNameUnit(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'.';
}

// IsNameUnit of each ASCII unit, looked up where names are written unit by unit.
constexpr std::array<bool, 0x80> kASCIINameUnits = [] {
    std::array<bool, 0x80> units{};
    for (char16_t c = 0; c < 0x80; ++c) units[c] = IsNameUnit(c);
    return units;
}();

// The ASCII units a text or value writes as they are: no control character, nothing that starts
// markup or a reference, no quote.
constexpr std::array<bool, 0x80> kASCIIPlainUnits = [] {
    std::array<bool, 0x80> units{};
    for (char16_t c = 0x20; c < 0x80; ++c) units[c] = c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
    return units;
}();

// A name that CleanName leaves as it is: a start unit and name units, all ASCII.
bool IsCleanASCIIName(std::u16string_view name) {
    if (name.empty() || !IsNameStartUnit(name[0])) return false;
    for (char16_t c : name)
        if (c >= 0x80 || !kASCIINameUnits[c]) return false;
    return true;
}

bool IsVersionNumber(std::u16string_view v) {
    if (v.size() < 3 || v[0] != u'1' || v[1] != u'.') return false;
    for (size_t i = 2; i < v.size(); ++i)
        if (v[i] < u'0' || v[i] > u'9') return false;
    return true;
}

// The value between matching quotes, or nothing when the stored value is not so enclosed.
bool Unquote(std::u16string_view value, std::u16string_view* inner, char16_t* quote) {
    if (value.size() < 2 || (value.front() != u'"' && value.front() != u'\'') || value.back() != value.front())
        return false;
    *quote = value.front();
    *inner = value.substr(1, value.size() - 2);
    return true;
}

}  // namespace

void XMLWriter::Raw(std::string_view bytes) {
    if (!m_bOk) return;
    m_buffer.append(bytes);
    if (m_buffer.size() >= kFlushSize) Flush();
}

void XMLWriter::Flush() {
    if (!m_bOk || m_buffer.empty()) return;
    if (!m_pStream || !RirizoReruzu::WriteData(m_pStream, m_buffer.data(), 0, static_cast<uint32_t>(m_buffer.size())))
        m_bOk = false;
    m_buffer.clear();
}

bool XMLWriter::Finish() {
    Flush();
    return m_bOk;
}

void XMLWriter::CodePoint(uint32_t cp) {
    if (cp < 0x80) {
        m_buffer.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        m_buffer.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        m_buffer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        m_buffer.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        m_buffer.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        m_buffer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        m_buffer.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        m_buffer.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        m_buffer.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        m_buffer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One unit of a text or value; surrogate pairs are joined, anything XML 1.0 does not allow
// (control characters, lone surrogates, U+FFFE and U+FFFF) is dropped.
void XMLWriter::Unit(char16_t c, Kind kind, char16_t delimiter) {
    if (m_pendingHigh) {
        const char16_t high = m_pendingHigh;
        m_pendingHigh = 0;
        if (c >= 0xDC00 && c <= 0xDFFF) {
            CodePoint(0x10000 + ((static_cast<uint32_t>(high) - 0xD800) << 10) + (c - 0xDC00));
            return;
        }
    }
    if (c < 0x20) {
        if (c == 0x9 || c == 0xA || c == 0xD) m_buffer.push_back(static_cast<char>(c));
        return;
    }
    if (c < 0x80) {
        switch (c) {
            case u'<': m_buffer.append("&lt;"); return;
            case u'&': m_buffer.append("&amp;"); return;
            case u'>':
                // In kept text only "]]>" needs it.
                if (kind == Kind::LiteralText || (kind == Kind::KeptText && m_buffer.size() >= 2 &&
                                                  m_buffer.compare(m_buffer.size() - 2, 2, "]]") == 0))
                    m_buffer.append("&gt;");
                else m_buffer.push_back('>');
                return;
            case u'"':
                if (kind == Kind::LiteralText || (kind == Kind::Value && delimiter == u'"')) m_buffer.append("&quot;");
                else m_buffer.push_back('"');
                return;
            case u'\'':
                if (kind == Kind::Value && delimiter == u'\'') m_buffer.append("&apos;");
                else m_buffer.push_back('\'');
                return;
            default: m_buffer.push_back(static_cast<char>(c)); return;
        }
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
        m_pendingHigh = c;
        return;
    }
    if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) return;
    CodePoint(c);
}

void XMLWriter::Content(std::u16string_view text, Kind kind, char16_t delimiter) {
    if (!m_bOk) return;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        // Runs of plain ASCII go straight out.
        size_t j = i;
        while (j < n && text[j] < 0x80 && kASCIIPlainUnits[text[j]]) ++j;
        if (j > i) {
            if (m_pendingHigh) m_pendingHigh = 0;
            const size_t start = m_buffer.size();
            m_buffer.resize(start + (j - i));
            for (size_t k = i; k < j; ++k) m_buffer[start + (k - i)] = static_cast<char>(text[k]);
            i = j;
            continue;
        }
        const char16_t c = text[i];
        if (c == u'&' && kind != Kind::LiteralText) {
            // A reference: kept when XML defines it, written as its characters when only this
            // engine reads it, escaped when it is no reference at all.
            size_t k = i + 1;
            while (k < n && text[k] != u';' && text[k] != u'&') ++k;
            if (k < n && text[k] == u';') {
                const std::u16string_view atom = text.substr(i, k - i);
                if (XMLHelper::IsXMLReference(atom)) {
                    m_pendingHigh = 0;
                    for (char16_t u : text.substr(i, k - i + 1)) m_buffer.push_back(static_cast<char>(u));
                    i = k + 1;
                    continue;
                }
                char16_t units[2];
                const int count = XMLHelper::DecodeReference(atom, units);
                if (count > 0) {
                    for (int u = 0; u < count; ++u) Unit(units[u], Kind::LiteralText, delimiter);
                    i = k + 1;
                    continue;
                }
            }
            m_pendingHigh = 0;
            m_buffer.append("&amp;");
            ++i;
            continue;
        }
        Unit(c, kind, delimiter);
        ++i;
    }
    m_pendingHigh = 0;
    if (m_buffer.size() >= kFlushSize) Flush();
}

std::u16string_view XMLWriter::CleanName(std::u16string_view name, std::u16string& scratch) {
    if (IsCleanASCIIName(name)) return name;
    scratch.clear();
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF && !scratch.empty()) {
                scratch.push_back(c);
                scratch.push_back(name[++i]);
            }
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) continue;
        if (scratch.empty() ? IsNameStartUnit(c) : IsNameUnit(c)) scratch.push_back(c);
    }
    return scratch;
}

void XMLWriter::WriteName(std::u16string_view name) {
    // Nearly every name is ASCII and valid as it stands: it is checked while it is copied out, and
    // only a name that fails goes through CleanName.
    const size_t start = m_buffer.size();
    if (!name.empty() && name[0] < 0x80 && IsNameStartUnit(name[0])) {
        m_buffer.resize(start + name.size());
        char* out = m_buffer.data() + start;
        size_t i = 0;
        while (i < name.size() && name[i] < 0x80 && kASCIINameUnits[name[i]]) {
            out[i] = static_cast<char>(name[i]);
            ++i;
        }
        if (i == name.size()) return;
        m_buffer.resize(start);
    }
    std::u16string scratch;
    const std::u16string_view clean = CleanName(name, scratch);
    for (size_t i = 0; i < clean.size(); ++i) {
        const char16_t c = clean[i];
        if (c < 0x80) {
            m_buffer.push_back(static_cast<char>(c));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < clean.size()) {
            CodePoint(0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (clean[++i] - 0xDC00));
        } else {
            CodePoint(c);
        }
    }
}

void XMLWriter::ASCII(char before, std::u16string_view units, char after) {
    const size_t start = m_buffer.size();
    m_buffer.resize(start + units.size() + (before ? 1 : 0) + (after ? 1 : 0));
    char* out = m_buffer.data() + start;
    if (before) *out++ = before;
    for (char16_t c : units) *out++ = static_cast<char>(c);
    if (after) *out = after;
}

void XMLWriter::WriteEndTag(std::u16string_view name, std::u16string& scratch) {
    if (IsCleanASCIIName(name)) {
        m_buffer.append("</");
        ASCII(0, name, '>');
        return;
    }
    m_buffer.append("</");
    WriteName(CleanName(name, scratch));
    m_buffer.push_back('>');
}

void XMLWriter::WriteValue(std::u16string_view value) {
    std::u16string_view inner;
    char16_t quote = u'"';
    if (!Unquote(value, &inner, &quote)) inner = value;
    m_buffer.push_back(static_cast<char>(quote));
    Content(inner, Kind::Value, quote);
    m_buffer.push_back(static_cast<char>(quote));
}

void XMLWriter::WriteAttribute(const XMLAttribute* attribute) {
    WriteName(attribute->NameView());
    m_buffer.push_back('=');
    WriteValue(attribute->ValueView());
}

void XMLWriter::WriteDeclaration(const XMLTag* tag) {
    std::u16string scratch;
    const std::u16string_view name = CleanName(tag->NameView(), scratch);
    const XMLAttributeList& attributes = tag->m_pAttributes;
    auto find = [&](std::u16string_view wanted) -> const XMLAttribute* {
        for (const XMLAttribute* a : attributes)
            if (a->NameView() == wanted) return a;
        return nullptr;
    };
    if (!name.empty() && name != u"xml") {
        // Some other processing instruction the program named: its attributes as written.
        m_buffer.append("<?");
        WriteName(name);
        for (const XMLAttribute* a : attributes) {
            m_buffer.push_back(' ');
            WriteAttribute(a);
        }
        m_buffer.append("?>");
        return;
    }
    // The declaration: version, encoding and standalone in that order, and only values XML
    // accepts there. The text is always UTF-8, whatever an encoding attribute said.
    m_buffer.append("<?xml version=");
    std::u16string_view inner;
    char16_t quote = u'"';
    const XMLAttribute* version = find(u"version");
    if (version && Unquote(version->ValueView(), &inner, &quote) && IsVersionNumber(inner))
        Content(version->ValueView(), Kind::Value, 0);
    else m_buffer.append("\"1.0\"");
    if (find(u"encoding")) m_buffer.append(" encoding=\"UTF-8\"");
    const XMLAttribute* standalone = find(u"standalone");
    if (standalone && Unquote(standalone->ValueView(), &inner, &quote) && (inner == u"yes" || inner == u"no")) {
        m_buffer.append(" standalone=");
        Content(standalone->ValueView(), Kind::Value, 0);
    }
    m_buffer.append("?>");
}

bool XMLWriter::WriteStart(const XMLTag* tag, std::u16string& scratch, uint32_t* attributesWritten) {
    // Nearly every name is clean ASCII: written at once, without a second look.
    const std::u16string_view tagName = tag->NameView();
    if (IsCleanASCIIName(tagName)) {
        ASCII('<', tagName, 0);
    } else {
        const std::u16string_view name = CleanName(tagName, scratch);
        if (name.empty()) return false;
        m_buffer.push_back('<');
        WriteName(name);
    }
    *attributesWritten = 0;
    const XMLAttributeList& list = tag->m_pAttributes;
    if (list.empty()) return true;
    // XML allows a name once per element: later repeats are left out. The names written are
    // compared as views: a name that needed no cleaning is its attribute's own text, which the tag
    // keeps; only a cleaned one is copied. Every element of a part passes here, so the usual few
    // attributes are compared without a copy of each name.
    std::unordered_set<std::u16string> seenLarge;
    std::array<std::u16string_view, 16> seen;
    uint32_t seenCount = 0;
    std::vector<std::u16string> cleaned;
    for (const XMLAttribute* a : list) {
        std::u16string attributeScratch;
        const std::u16string_view heldName = a->NameView();
        std::u16string_view attributeName = CleanName(heldName, attributeScratch);
        if (attributeName.empty()) continue;
        if (list.count() > 16) {
            if (!seenLarge.insert(std::u16string(attributeName)).second) continue;
        } else {
            bool repeated = false;
            for (uint32_t i = 0; i < seenCount; ++i) repeated = repeated || seen[i] == attributeName;
            if (repeated) continue;
            if (attributeName.data() == attributeScratch.data()) {
                // Views of the kept copies stay valid: the list is sized for every attribute first.
                if (cleaned.empty()) cleaned.reserve(list.count());
                cleaned.push_back(std::move(attributeScratch));
                attributeName = cleaned.back();
            }
            seen[seenCount++] = attributeName;
        }
        // CleanName answers the name itself only when it is clean ASCII.
        if (attributeName.data() == heldName.data()) {
            ASCII(' ', attributeName, '=');
        } else {
            m_buffer.push_back(' ');
            WriteName(attributeName);
            m_buffer.push_back('=');
        }
        WriteValue(a->ValueView());
        ++*attributesWritten;
    }
    return true;
}

void XMLWriter::WriteTag(const XMLTag* top, int32_t mode) {
    struct Frame {
        const XMLTag* tag;
        uint32_t next;
    };
    std::vector<Frame> stack;
    std::u16string scratch;
    const XMLTag* tag = top;
    for (;;) {
        if (!m_bOk) return;
        if (tag) {
            if (tag->m_bHeaderTag) {
                WriteDeclaration(tag);
            } else {
                uint32_t attributes = 0;
                if (WriteStart(tag, scratch, &attributes)) {
                    const bool expand = mode == 0 ? false : (mode == 1 ? true : tag->m_bExpandEmptyTag);
                    // Sub-elements whose names leave nothing to write do not count.
                    bool hasSubTags = false;
                    for (const XMLTag* child : tag->m_pSubTags) {
                        // A name whose first unit is an ASCII start unit keeps that unit at least.
                        const std::u16string_view childName = child->NameView();
                        if (!childName.empty() && childName[0] < 0x80 && IsNameStartUnit(childName[0])) {
                            hasSubTags = true;
                            break;
                        }
                        std::u16string childScratch;
                        if (!CleanName(childName, childScratch).empty()) {
                            hasSubTags = true;
                            break;
                        }
                    }
                    const bool hasContent = hasSubTags || tag->m_uiCTextLength > 0 ||
                                            (tag->CTextOverride() && !tag->CTextOverride()->empty()) ||
                                            (expand && attributes == 0);
                    if (!hasContent) {
                        m_buffer.append("/>");
                    } else {
                        m_buffer.push_back('>');
                        if (hasSubTags) {
                            stack.push_back({tag, 0});
                        } else {
                            if (const String* text = tag->CTextOverride()) Content(text->view(), Kind::LiteralText, 0);
                            else if (tag->m_uiCTextLength > 0)
                                Content(tag->CTextView(), tag->CTextIsCData() ? Kind::LiteralText : Kind::KeptText, 0);
                            WriteEndTag(tag->NameView(), scratch);
                        }
                    }
                }
            }
            if (m_buffer.size() >= kFlushSize) Flush();
        }
        if (stack.empty()) return;
        Frame& frame = stack.back();
        if (frame.next < frame.tag->GetSubTagCount()) {
            tag = frame.tag->m_pSubTags[frame.next++];
            continue;
        }
        WriteEndTag(frame.tag->NameView(), scratch);
        stack.pop_back();
        tag = nullptr;
    }
}

}  // namespace tsr
