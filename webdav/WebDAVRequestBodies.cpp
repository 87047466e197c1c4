#include "webdav/WebDAVRequestBodies.h"

#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// The document parser with a lower bound on open tags: the tree's destructor recurses once per
// level, so the bound is what keeps a hostile body from using the stack up.
class WebDAVBoundedBodyParser : public CloudXMLDocumentParser {
public:
    bool RegisterTag(uint32_t& start, uint32_t& length, bool endTag, bool declaration) override {
        if (!endTag && !declaration && m_pTagStack.size() >= kWebDAVMaxBodyDepth) return false;
        return CloudXMLDocumentParser::RegisterTag(start, length, endTag, declaration);
    }
};

bool isWebDAVNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool isWebDAVNameUnit(char16_t c) {
    return isWebDAVNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

bool isWebDAVXMLChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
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
    if (!CloudXMLHelper::CloudParseXMLEx(parser.get(), options.get())) return nullptr;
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
    std::u16string text(u" xmlns");
    if (!prefix.empty()) text.append(u":").append(prefix);
    text.append(u"=\"").append(WebDAVXMLText(uri)->view()).append(u"\"");
    return text;
}

Ref<String> WebDAVXMLText(std::u16string_view text) {
    std::u16string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            clean.append(text.substr(i, 2));
            ++i;
            continue;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || !isWebDAVXMLChar(c)) c = 0xFFFD;
        clean.push_back(static_cast<char16_t>(c));
    }
    if (clean.empty()) return String::create(std::u16string());
    return CR::UTF8EncodeTakingOwnership(CR::XMLEncode(String::create(std::move(clean)), true));
}

Ref<String> WebDAVHRefText(const String* uri) { return CR::URIEncode(CR::UTF8Encode(uri)); }

}  // namespace tsr
