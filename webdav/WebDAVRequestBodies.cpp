#include "webdav/WebDAVRequestBodies.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "webdav/WebDAVAnswerText.h"

namespace tsr {

namespace {

// The document parser with a lower bound on open tags: the tree's destructor recurses once per
// level, so the bound is what keeps a hostile body from using the stack up.
//
// It also tells a body that is not well-formed, which the document parser alone would take: an
// end tag that closes another element than the one open, an element left open, a second root, an
// attribute given twice on one element, and what the namespaces recommendation forbids: a name
// whose colons do not split it into a prefix and a local name (":a", "a:", "a:b:c"), and a prefix
// bound to the empty namespace name. A client that sends one is told 400, as the protocol asks.
// At most one colon, with something on either side of it.
bool webDAVQualifiedNameShape(std::u16string_view name) {
    const size_t colon = name.find(u':');
    if (colon == std::u16string_view::npos) return true;
    return colon != 0 && colon + 1 != name.size() && name.find(u':', colon + 1) == std::u16string_view::npos;
}

class WebDAVBoundedBodyParser : public CloudXMLDocumentParser {
public:
    bool RegisterTag(uint32_t& start, uint32_t& length, bool endTag, bool declaration) override {
        if (!endTag && !declaration && m_pTagStack.size() >= kWebDAVMaxBodyDepth) return false;
        if (!declaration && endTag && length != 0 &&
            (m_pTagStack.empty() || !m_pTagStack.back()->MatchNameEx(m_pXMLDocument->m_szXML, start, length)))
            m_bMalformed = true;
        if (!declaration && !endTag && m_pTagStack.empty()) {
            if (m_bRootSeen) m_bMalformed = true;
            m_bRootSeen = true;
        }
        if (!endTag) m_AttributeNames.clear();
        if (!declaration && !webDAVQualifiedNameShape(std::u16string_view(m_pXMLDocument->m_szXML + start, length)))
            m_bMalformed = true;
        return CloudXMLDocumentParser::RegisterTag(start, length, endTag, declaration);
    }
    CloudXMLAttribute* RegisterAttribute(uint32_t& nameStart, uint32_t& nameLength, uint32_t& valueStart,
                                         uint32_t& valueLength, bool declaration) override {
        static constexpr std::u16string_view kPrefixDeclaration = u"xmlns:";
        const std::u16string_view name(m_pXMLDocument->m_szXML + nameStart, nameLength);
        // The value's length counts its two quotes.
        if (!declaration && valueLength <= 2 && name.starts_with(kPrefixDeclaration)) m_bMalformed = true;
        // A namespace declared twice would come back twice in an answer that repeats it.
        if (std::find(m_AttributeNames.begin(), m_AttributeNames.end(), name) != m_AttributeNames.end())
            m_bMalformed = true;
        m_AttributeNames.push_back(name);
        if (!declaration && !webDAVQualifiedNameShape(name)) m_bMalformed = true;
        return CloudXMLDocumentParser::RegisterAttribute(nameStart, nameLength, valueStart, valueLength, declaration);
    }
    bool WellFormed() const { return m_bRootSeen && !m_bMalformed && m_pTagStack.empty(); }

private:
    bool m_bRootSeen = false;
    bool m_bMalformed = false;
    // The names of the open start tag's attributes, as views of the document's text.
    std::vector<std::u16string_view> m_AttributeNames;
};

bool isWebDAVNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool isWebDAVNameUnit(char16_t c) {
    return isWebDAVNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

}  // namespace

Ref<CloudXMLDocument> ParseWebDAVRequestBody(const uint8_t* body, uint64_t length) {
    if (!body || length == 0 || length > UINT32_MAX) return nullptr;
    const Ref<String> text = String::createFromUTF8(std::string_view(reinterpret_cast<const char*>(body), length));
    if (!text) return nullptr;
    Ref<CloudXMLDocument> document = make<CloudXMLDocument>();
    document->init(text.get());
    Ref<WebDAVBoundedBodyParser> parser = make<WebDAVBoundedBodyParser>();
    parser->init(document.get());
    Ref<CloudXMLParserOptions> options = make<CloudXMLParserOptions>();
    options->init();
    if (!CloudXMLHelper::CloudParseXMLEx(parser.get(), options.get()) || !parser->WellFormed()) return nullptr;
    return document;
}

std::u16string_view TrimWebDAVText(std::u16string_view text) {
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsWebDAVNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x += 32;
        if (y >= u'A' && y <= u'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

bool IsWebDAVXMLNCName(std::u16string_view name) {
    if (name.empty() || !isWebDAVNameStart(name.front())) return false;
    for (const char16_t c : name)
        if (!isWebDAVNameUnit(c)) return false;
    return true;
}

bool FindWebDAVNamespaceDeclaration(const CloudXMLTag* tag, std::u16string_view prefix, std::u16string* uri) {
    if (!tag) return false;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const CloudXMLAttribute* attribute = tag->GetAttributeAt(i);
        const Ref<String> name = attribute ? attribute->GetName_() : nullptr;
        if (!name) continue;
        const std::u16string_view n = name->view();
        const bool matches = prefix.empty()
                                 ? n == u"xmlns"
                                 : n.size() == prefix.size() + 6 && n.starts_with(u"xmlns:") && n.substr(6) == prefix;
        if (!matches) continue;
        const Ref<String> value = attribute->GetUnquotedValue(true);
        // A prefix cannot be bound to the empty name: such a declaration binds nothing.
        if (!prefix.empty() && (!value || value->empty())) continue;
        if (uri) uri->assign(value ? value->view() : std::u16string_view());
        return true;
    }
    return false;
}

std::u16string WebDAVNamespaceDeclaration(std::u16string_view prefix, std::u16string_view uri) {
    // The prefix in UTF-8 like the rest of the answer: it may hold letters beyond ASCII.
    WebDAVAnswerBytes bytes;
    bytes.append(" xmlns");
    if (!prefix.empty()) {
        bytes.push_back(':');
        AppendWebDAVUTF8(bytes, prefix);
    }
    bytes.append("=\"");
    AppendWebDAVXMLText(bytes, uri);
    bytes.push_back('"');
    return std::u16string(WebDAVBytesText(bytes.view())->view());
}

Ref<String> WebDAVNameText(std::u16string_view name) {
    WebDAVAnswerBytes bytes;
    AppendWebDAVUTF8(bytes, name);
    return WebDAVBytesText(bytes.view());
}

Ref<String> WebDAVXMLText(std::u16string_view text) {
    WebDAVAnswerBytes bytes;
    AppendWebDAVXMLText(bytes, text);
    return WebDAVBytesText(bytes.view());
}

Ref<String> WebDAVHRefText(const String* uri) {
    WebDAVAnswerBytes bytes;
    if (uri) AppendWebDAVHRef(bytes, uri->view());
    return WebDAVBytesText(bytes.view());
}

}  // namespace tsr
