#include "webdav/WebDAVPropfind.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudXML.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVRequestBodies.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

constexpr std::u16string_view kMultistatusFirstLine = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
constexpr std::u16string_view kMultistatusOpen =
    u"<D:multistatus xmlns:D=\"DAV:\" xmlns:ns0=\"urn:uuid:c2f41010-65b3-11d1-a29f-00aa00c14882/\" "
    u"xmlns:ns1=\"urn:schemas-microsoft-com:\">\r\n";
constexpr std::u16string_view kMultistatusClose = u"</D:multistatus>\r\n";

// clang-format off
constexpr std::u16string_view kAllpropNames[] = {
    u"displayname", u"href", u"getcontentlanguage", u"getcontentlength",
    u"getcontenttype", u"getlastmodified", u"resourcetype", u"ishidden",
};
constexpr std::u16string_view kPropnameLines[] = {
    u":getlastmodified/>", u":getcontentlength/>", u":getcontenttype/>", u":resourcetype/>",
    u":displayname/>", u":name/>", u":href/>",
};
// clang-format on

void appendPropLine(std::u16string& text, std::u16string_view line) { text.append(line).append(u"\r\n"); }

// Size and date of a response's resource, from one stat made when a property first asks.
struct WebDAVPropFacts {
    bool known = false;
    uint64_t size = 0;
    Ref<Date> modified;
};

const WebDAVPropFacts& webdavPropFacts(WebDAVPropFacts& facts, const String* localPath, bool isFolder) {
    if (facts.known) return facts;
    facts.known = true;
    std::string path = localPath ? localPath->toUTF8() : std::string();
    while (isFolder && path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return facts;
    facts.size = static_cast<uint64_t>(info.st_size);
    facts.modified = Date::withTimeIntervalSince1970(static_cast<double>(info.st_mtim.tv_sec));
    return facts;
}

// The live properties of the table; every other name is not found.
enum class WebDAVLiveProperty {
    None,
    DisplayName,
    HRef,
    ContentLanguage,
    ContentLength,
    ContentType,
    LastModified,
    ResourceType,
    IsHidden,
};

WebDAVLiveProperty liveProperty(std::u16string_view localName) {
    // clang-format off
    static constexpr std::pair<std::u16string_view, WebDAVLiveProperty> kTable[] = {
        {u"displayname", WebDAVLiveProperty::DisplayName},        {u"name", WebDAVLiveProperty::DisplayName},
        {u"href", WebDAVLiveProperty::HRef},                      {u"getcontentlanguage", WebDAVLiveProperty::ContentLanguage},
        {u"getcontentlength", WebDAVLiveProperty::ContentLength}, {u"getcontenttype", WebDAVLiveProperty::ContentType},
        {u"getlastmodified", WebDAVLiveProperty::LastModified},   {u"resourcetype", WebDAVLiveProperty::ResourceType},
        {u"ishidden", WebDAVLiveProperty::IsHidden},
    };
    // clang-format on
    for (const auto& [name, property] : kTable)
        if (EqualsWebDAVNoCase(localName, name)) return property;
    return WebDAVLiveProperty::None;
}

// What a requested name comes to, worked out once for every response of the answer.
struct WebDAVResolvedProperty {
    WebDAVLiveProperty property = WebDAVLiveProperty::None;
    // The element name it is answered under: the table's spelling, or "name".
    std::u16string element;
};

std::vector<WebDAVResolvedProperty> resolveRequestedProperties(const WebDAVPropfindRequest& request) {
    std::vector<WebDAVResolvedProperty> resolved(request.m_Names.size());
    for (size_t i = 0; i < request.m_Names.size(); ++i) {
        const std::u16string local = SplitQualifiedName(request.m_Names[i]).second;
        resolved[i].property = liveProperty(local);
        for (const std::u16string_view known : kAllpropNames)
            if (EqualsWebDAVNoCase(known, local)) resolved[i].element = known;
        if (resolved[i].element.empty()) resolved[i].element = u"name";
    }
    return resolved;
}

bool propertyValueWithFacts(WebDAVLiveProperty property, const String* uri, std::u16string_view hrefText,
                            const String* localPath, bool isFolder, WebDAVPropFacts& facts, std::u16string* value,
                            std::u16string* attribute);

// The name a response element gives a not-found property.
std::u16string notFoundPropertyElement(const WebDAVPropfindRequest& request, size_t index) {
    const auto [prefix, local] = SplitQualifiedName(request.m_Names[index]);
    if (request.m_NameInDAV[index] ||
        (!request.m_DAVPrefix.empty() && !prefix.empty() && EqualsWebDAVNoCase(prefix, request.m_DAVPrefix)))
        return u"<D:" + local + u"/>";
    return u"<" + request.m_Names[index] + request.m_NameDeclarations[index] + u"/>";
}

// Appends one resource's response. The strings a response needs are kept in scratch from one
// entry to the next: a folder of many files is answered without allocating for each property.
struct WebDAVPropScratch {
    std::u16string value, attribute;
    std::vector<size_t> missing;
};

void appendPropResponse(std::u16string& text, const WebDAVPropfindRequest& request,
                        const std::vector<WebDAVResolvedProperty>& resolved, WebDAVPropScratch& scratch,
                        const String* uri, const String* localPath, bool isFolder,
                        const WebDAVEntryFacts* listed = nullptr) {
    const Ref<String> href = WebDAVHRefText(uri);
    appendPropLine(text, u"<D:response>");
    text.append(u"<D:href>").append(href->view()).append(u"</D:href>\r\n");
    appendPropLine(text, u"<D:propstat>");
    appendPropLine(text, u"<D:prop>");
    std::vector<size_t>& missing = scratch.missing;
    missing.clear();
    WebDAVPropFacts facts;
    if (listed && listed->known) {
        facts.known = true;
        facts.size = listed->size;
        facts.modified = Date::withTimeIntervalSince1970(static_cast<double>(listed->modifiedSeconds));
    }
    std::u16string& value = scratch.value;
    std::u16string& attribute = scratch.attribute;
    for (size_t i = 0; i < resolved.size(); ++i) {
        if (!propertyValueWithFacts(resolved[i].property, uri, href->view(), localPath, isFolder, facts, &value,
                                    &attribute)) {
            if (request.m_NameWritable[i]) missing.push_back(i);
            continue;
        }
        const std::u16string& name = resolved[i].element;
        text.append(u"<D:").append(name);
        if (value.empty()) {
            text.append(u"/>\r\n");
            continue;
        }
        if (!attribute.empty()) text.append(u" ").append(attribute);
        text.append(u">").append(value).append(u"</D:").append(name).append(u">\r\n");
    }
    appendPropLine(text, u"</D:prop>");
    appendPropLine(text, u"<D:status>HTTP/1.1 200 OK</D:status>");
    appendPropLine(text, u"</D:propstat>");
    if (!missing.empty()) {
        appendPropLine(text, u"<D:propstat>");
        text.append(u"<D:prop");
        for (const auto& [prefix, uriText] : request.m_Declarations)
            if (prefix != u"D") text.append(WebDAVNamespaceDeclaration(prefix, uriText));
        text.append(u">");
        for (const size_t i : missing) text.append(notFoundPropertyElement(request, i));
        text.append(u"</D:prop>\r\n");
        appendPropLine(text, u"<D:status>HTTP/1.1 404 (Not Found)</D:status>");
        appendPropLine(text, u"</D:propstat>");
    }
    appendPropLine(text, u"</D:response>");
}

std::u16string buildPropResponse(const WebDAVPropfindRequest& request, const String* uri, const String* localPath,
                                 bool isFolder) {
    std::u16string text;
    WebDAVPropScratch scratch;
    appendPropResponse(text, request, resolveRequestedProperties(request), scratch, uri, localPath, isFolder);
    return text;
}

std::u16string propnameResponseWithHRef(std::u16string_view href) {
    std::u16string text;
    appendPropLine(text, u"<D:response>");
    text.append(u"<D:href>").append(href).append(u"</D:href>\r\n");
    appendPropLine(text, u"<D:propstat>");
    appendPropLine(text, u"<D:prop>");
    for (const std::u16string_view line : kPropnameLines) text.append(u"<D").append(line).append(u"\r\n");
    appendPropLine(text, u"</D:prop>");
    appendPropLine(text, u"<D:status>HTTP/1.1 200 OK</D:status>");
    appendPropLine(text, u"</D:propstat>");
    appendPropLine(text, u"</D:response>");
    return text;
}

std::u16string buildPropnameDocument(const WebDAVContextObject* context, int32_t depth) {
    std::u16string text(kMultistatusFirstLine);
    text.append(kMultistatusOpen);
    const String* uri = context->m_psDecodedURI;
    if (uri && uri->view() == u"/") {
        text.append(BuildRootPropnameResponse());
        if (depth >= 1) {
            const Ref<MutableArray> entries = ListFolderEntries(uri);
            for (const Ref<Object>& entry : *entries)
                if (const String* path = cast<String>(entry.get()))
                    text.append(BuildPropnameResponse(LocalPathToURI(path)));
        }
    } else {
        text.append(BuildPropnameResponse(uri));
    }
    text.append(kMultistatusClose);
    return text;
}

bool writeMultistatus(SocketDataObject* connection, std::u16string body) {
    return WriteHTTPResponse(connection, u"207 Multi-Status"_s, String::create(std::move(body)), nullptr);
}

bool writeBadPropBody(SocketDataObject* connection) {
    return WriteHTTPResponse(connection, u"400 Bad Request"_s, nullptr, nullptr);
}

// The namespace a prefix stands for, looked up from the element outwards.
bool resolvePropPrefix(std::initializer_list<const CloudXMLTag*> scopes, std::u16string_view prefix,
                       std::u16string* uri, size_t* level) {
    size_t at = 0;
    for (const CloudXMLTag* scope : scopes) {
        if (FindWebDAVNamespaceDeclaration(scope, prefix, uri)) {
            if (level) *level = at;
            return true;
        }
        ++at;
    }
    return false;
}

}  // namespace

Ref<PropPatchResult> PropPatchResult::init(const String* property, const String* status) {
    Ref<PropPatchResult> result = make<PropPatchResult>();
    result->m_psProperty = property ? property->copy() : nullptr;
    result->m_psStatus = status ? status->copy() : nullptr;
    return result;
}

std::pair<std::u16string, std::u16string> SplitQualifiedName(std::u16string_view name) {
    const size_t colon = name.find(u':');
    if (colon == std::u16string_view::npos) return {std::u16string(), std::u16string(name)};
    return {std::u16string(name.substr(0, colon)), std::u16string(name.substr(colon + 1))};
}

std::u16string QualifyPropertyName(std::u16string_view name, std::u16string_view prefix) {
    const size_t colon = name.find(u':');
    const std::u16string_view local = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
    return std::u16string(prefix) + u":" + std::u16string(local);
}

WebDAVPropfindRequest ParsePropfindRequest(const CloudXMLTag* root) {
    WebDAVPropfindRequest request;
    if (!root) return request;
    // The prefix the root gives "DAV:"; a default declaration leaves the names unprefixed.
    for (uint32_t i = 0; i < root->GetAttributeCount(); ++i) {
        const CloudXMLAttribute* attribute = root->GetAttributeAt(i);
        const Ref<String> name = attribute ? attribute->GetName_() : nullptr;
        if (!name || !name->view().starts_with(u"xmlns:")) continue;
        const Ref<String> value = attribute->GetUnquotedValue(true);
        if (value && value->view() == u"DAV:") {
            request.m_DAVPrefix = std::u16string(name->view().substr(6));
            break;
        }
    }
    const std::u16string propfind =
        request.m_DAVPrefix.empty() ? u"propfind" : QualifyPropertyName(u"propfind", request.m_DAVPrefix);
    const std::u16string propName =
        request.m_DAVPrefix.empty() ? u"prop" : QualifyPropertyName(u"prop", request.m_DAVPrefix);
    const Ref<String> rootName = root->GetName_();
    if (!rootName || rootName->view() != propfind) return request;
    const CloudXMLTag* prop = nullptr;
    for (uint32_t i = 0; i < root->GetSubTagCount() && !prop; ++i) {
        const CloudXMLTag* child = root->GetSubTag(i);
        const Ref<String> name = child ? child->GetName_() : nullptr;
        if (name && name->view() == propName) prop = child;
    }
    if (!prop) return request;
    for (uint32_t i = 0; i < prop->GetAttributeCount(); ++i) {
        const CloudXMLAttribute* attribute = prop->GetAttributeAt(i);
        const Ref<String> name = attribute ? attribute->GetName_() : nullptr;
        if (!name) continue;
        const std::u16string_view n = name->view();
        std::u16string prefix;
        if (n.starts_with(u"xmlns:")) prefix = std::u16string(n.substr(6));
        else if (n != u"xmlns") continue;
        if (!prefix.empty() && !IsWebDAVXMLNCName(prefix)) continue;
        const Ref<String> value = attribute->GetUnquotedValue(true);
        if (!prefix.empty() && (!value || value->empty())) continue;
        request.m_Declarations.emplace_back(prefix, std::u16string(value ? value->view() : std::u16string_view()));
    }
    for (uint32_t i = 0; i < prop->GetSubTagCount(); ++i) {
        const CloudXMLTag* property = prop->GetSubTag(i);
        const Ref<String> name = property ? property->GetName_() : nullptr;
        if (!name) continue;
        const auto [prefix, local] = SplitQualifiedName(name->view());
        std::u16string declarations, uri;
        for (uint32_t a = 0; a < property->GetAttributeCount(); ++a) {
            const CloudXMLAttribute* attribute = property->GetAttributeAt(a);
            const Ref<String> attributeName = attribute ? attribute->GetName_() : nullptr;
            if (!attributeName) continue;
            const std::u16string_view n = attributeName->view();
            if (n != u"xmlns" && !(n.starts_with(u"xmlns:") && IsWebDAVXMLNCName(n.substr(6)))) continue;
            const Ref<String> value = attribute->GetUnquotedValue(true);
            if (n != u"xmlns" && (!value || value->empty())) continue;
            declarations.append(WebDAVNamespaceDeclaration(n == u"xmlns" ? std::u16string_view() : n.substr(6),
                                                           value ? value->view() : std::u16string_view()));
        }
        size_t level = 0;
        const bool bound = resolvePropPrefix({property, prop, root}, prefix, &uri, &level);
        // A prefix bound only further out, or on prop where the answer's own "D" is kept, is
        // declared on the element itself.
        if (bound && (level == 2 || (level == 1 && prefix == u"D")))
            declarations.append(WebDAVNamespaceDeclaration(prefix, uri));
        const bool nameOK = IsWebDAVXMLNCName(local) && (prefix.empty() || IsWebDAVXMLNCName(prefix));
        request.m_Names.push_back(std::u16string(name->view()));
        request.m_NameDeclarations.push_back(std::move(declarations));
        request.m_NameWritable.push_back(nameOK && (bound || prefix.empty()));
        request.m_NameInDAV.push_back(bound && uri == u"DAV:");
    }
    return request;
}

bool IsPropnameRequest(const std::vector<std::u16string>& names, std::u16string_view davPrefix) {
    const std::u16string wanted = davPrefix.empty() ? u"propname" : QualifyPropertyName(u"propname", davPrefix);
    for (const std::u16string& name : names)
        if (EqualsWebDAVNoCase(name, wanted)) return true;
    return false;
}

bool IsAllpropRequest(const std::vector<std::u16string>& names, std::u16string_view davPrefix) {
    const std::u16string wanted = davPrefix.empty() ? u"allprop" : QualifyPropertyName(u"allprop", davPrefix);
    for (const std::u16string& name : names)
        if (EqualsWebDAVNoCase(name, wanted)) return true;
    return false;
}

bool GetFilePropertyValue(std::u16string_view localName, const String* uri, const String* localPath, bool isFolder,
                          std::u16string* value, std::u16string* attribute) {
    WebDAVPropFacts facts;
    const WebDAVLiveProperty property = liveProperty(localName);
    const Ref<String> href = property == WebDAVLiveProperty::HRef ? WebDAVHRefText(uri) : nullptr;
    return propertyValueWithFacts(property, uri, href ? href->view() : std::u16string_view(), localPath, isFolder,
                                  facts, value, attribute);
}

namespace {

// hrefText is the uri's href text, made once for the response's own href; read only for HRef.
bool propertyValueWithFacts(WebDAVLiveProperty property, const String* uri, std::u16string_view hrefText,
                            const String* localPath, bool isFolder, WebDAVPropFacts& facts, std::u16string* value,
                            std::u16string* attribute) {
    value->clear();
    attribute->clear();
    switch (property) {
        case WebDAVLiveProperty::None: return false;
        case WebDAVLiveProperty::DisplayName: {
            std::u16string_view text = uri ? uri->view() : std::u16string_view();
            if (isFolder) {
                if (text == u"/") {
                    value->assign(u"Root");
                    return true;
                }
                while (!text.empty() && text.back() == u'/') text.remove_suffix(1);
                const size_t slash = text.rfind(u'/');
                if (slash != std::u16string_view::npos) text.remove_prefix(slash + 1);
            } else if (!text.empty()) {
                text.remove_prefix(1);
            }
            value->assign(WebDAVXMLText(text)->view());
            return true;
        }
        case WebDAVLiveProperty::HRef: value->assign(hrefText); return true;
        case WebDAVLiveProperty::ContentLanguage: value->assign(u"en"); return true;
        case WebDAVLiveProperty::ContentLength: {
            char digits[24];
            const int length = std::snprintf(
                digits, sizeof digits, "%llu",
                static_cast<unsigned long long>(isFolder ? 0 : webdavPropFacts(facts, localPath, false).size));
            value->assign(digits, digits + length);
            return true;
        }
        case WebDAVLiveProperty::ContentType:
            value->assign(isFolder ? std::u16string_view(u"httpd/unix-directory")
                                   : CR::GetFileMimeType(localPath)->view());
            return true;
        case WebDAVLiveProperty::LastModified:
            value->assign(FormatHTTPDate(webdavPropFacts(facts, localPath, isFolder).modified)->view());
            attribute->assign(u"ns0:dt=\"dateTime.rfc1123\"");
            return true;
        case WebDAVLiveProperty::ResourceType:
            if (isFolder) value->assign(u"<D:collection/>");
            return true;
        case WebDAVLiveProperty::IsHidden:
            value->assign(!isFolder && IsHiddenFileName(GetLastPathComponent(localPath)) ? u"1" : u"0");
            return true;
    }
    return false;
}

}  // namespace

std::u16string BuildFolderPropResponse(const WebDAVPropfindRequest& request, const String* uri,
                                       const String* localPath) {
    return buildPropResponse(request, uri, localPath, true);
}

std::u16string BuildFilePropResponse(const WebDAVPropfindRequest& request, const String* localPath) {
    return buildPropResponse(request, LocalPathToURI(localPath), localPath, false);
}

std::u16string BuildMultistatusBody(const WebDAVContextObject* context, const WebDAVPropfindRequest& request,
                                    int32_t depth) {
    std::u16string text(kMultistatusFirstLine);
    text.append(kMultistatusOpen);
    const std::vector<WebDAVResolvedProperty> resolved = resolveRequestedProperties(request);
    WebDAVPropScratch scratch;
    if (!context->m_bURIIsFolder) {
        const String* path = context->m_psFileOrFolder;
        appendPropResponse(text, request, resolved, scratch, LocalPathToURI(path), path, false);
    } else {
        appendPropResponse(text, request, resolved, scratch, context->m_psDecodedURI, context->m_psFileOrFolder, true);
        if (depth >= 1) {
            // One level only, whatever the depth: a client asking for infinity gets the same.
            std::vector<WebDAVEntryFacts> facts;
            const Ref<MutableArray> entries = ListFolderEntries(context->m_psDecodedURI, &facts);
            // About 600 bytes an entry: grown once rather than doubled a dozen times.
            text.reserve(text.size() + entries->count() * 640);
            for (uint32_t i = 0; i < entries->count(); ++i) {
                const String* path = cast<String>(entries->objectAtIndex(i));
                if (!path) continue;
                const WebDAVEntryFacts* listed = i < facts.size() ? &facts[i] : nullptr;
                appendPropResponse(text, request, resolved, scratch, LocalPathToURI(path), path, path->hasSuffix(u"/"),
                                   listed);
            }
        }
    }
    text.append(kMultistatusClose);
    return text;
}

std::u16string BuildAllpropMultistatus(const WebDAVContextObject* context, int32_t depth) {
    WebDAVPropfindRequest request;
    for (const std::u16string_view name : kAllpropNames) {
        request.m_Names.emplace_back(name);
        request.m_NameDeclarations.emplace_back();
        request.m_NameWritable.push_back(true);
        request.m_NameInDAV.push_back(false);
    }
    return BuildMultistatusBody(context, request, depth);
}

std::u16string BuildRootPropnameResponse() { return propnameResponseWithHRef(u"/"); }

std::u16string BuildPropnameResponse(const String* uri) {
    return propnameResponseWithHRef(WebDAVHRefText(uri)->view());
}

bool HandlePropfindWithoutBody(SocketDataObject* connection, WebDAVContextObject* context) {
    return writeMultistatus(connection, BuildAllpropMultistatus(context, GetDepthHeader(context->m_pslHeaderLines)));
}

bool HandlePropfindRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                           uint64_t bodyLength) {
    const int32_t depth = GetDepthHeader(context->m_pslHeaderLines);
    const Ref<CloudXMLDocument> document = ParseWebDAVRequestBody(body, bodyLength);
    if (!document) return writeBadPropBody(connection);
    const WebDAVPropfindRequest request = ParsePropfindRequest(document->GetRootTag());
    if (IsPropnameRequest(request.m_Names, request.m_DAVPrefix))
        return writeMultistatus(connection, buildPropnameDocument(context, depth));
    if (IsAllpropRequest(request.m_Names, request.m_DAVPrefix))
        return writeMultistatus(connection, BuildAllpropMultistatus(context, depth));
    return writeMultistatus(connection, BuildMultistatusBody(context, request, depth));
}

bool HandlePropPatchRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                            uint64_t bodyLength) {
    const Ref<CloudXMLDocument> document = ParseWebDAVRequestBody(body, bodyLength);
    if (!document) return writeBadPropBody(connection);
    std::vector<Ref<PropPatchResult>> results;
    const CloudXMLTag* root = document->GetRootTag();
    const Ref<String> rootName = root ? root->GetName_() : nullptr;
    const auto [rootPrefix, rootLocal] = SplitQualifiedName(rootName ? rootName->view() : std::u16string_view());
    if (rootLocal == u"propertyupdate") {
        const Ref<String> success = u"HTTP/1.1 200 Success"_s;
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            const CloudXMLTag* instruction = root->GetSubTag(i);
            const Ref<String> name = instruction ? instruction->GetName_() : nullptr;
            if (!name || SplitQualifiedName(name->view()).first != rootPrefix) continue;
            const CloudXMLTag* prop = instruction->FindSubTag(u"D:prop"_s.get(), 0);
            if (!prop) continue;
            for (uint32_t p = 0; p < prop->GetSubTagCount(); ++p) {
                const CloudXMLTag* property = prop->GetSubTag(p);
                const Ref<String> propertyName = property ? property->GetName_() : nullptr;
                if (!propertyName) continue;
                const std::u16string local = SplitQualifiedName(propertyName->view()).second;
                // A name that is no XML name would make the answer unreadable.
                if (!IsWebDAVXMLNCName(local)) continue;
                results.push_back(PropPatchResult::init(String::create(local), success));
            }
        }
    }
    std::u16string text(u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>");
    text.append(u"<D:multistatus xmlns:D=\"DAV:\" xmlns:Z=\"http://www.loc.gov/z3950/agency/\">");
    text.append(u"<D:response><D:href>").append(WebDAVHRefText(context->m_psDecodedURI)->view()).append(u"</D:href>");
    for (const Ref<PropPatchResult>& result : results) {
        text.append(u"<D:propstat><D:prop><D:").append(result->m_psProperty->view()).append(u"/></D:prop>");
        text.append(u"<D:status>").append(result->m_psStatus->view()).append(u"</D:status></D:propstat>");
    }
    text.append(u"<D:responsedescription></D:responsedescription></D:response></D:multistatus>");
    return writeMultistatus(connection, std::move(text));
}

}  // namespace tsr
