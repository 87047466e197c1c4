/*
 * Turns a PROPFIND or PROPPATCH body into a 207 multistatus answer. A PROPFIND body is parsed into
 * parallel lists of names and flags, each name is resolved once to a live property and its tags,
 * and one response per resource is then appended to a shared byte buffer. Values come from the
 * uri, the local path and a size and date that are either handed in or fetched by stat on first
 * need. Names with no value are gathered while the found ones are written and follow in a second
 * propstat, so the order of writing matters. PROPPATCH reads the names and reports success for
 * them without touching a file.
 */
#include "webdav/WebDAVPropfind.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudXML.h"
#include "webdav/WebDAVAnswerText.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVRequestBodies.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;
using namespace std::string_view_literals;

namespace {

constexpr std::string_view kMultistatusFirstLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
// The responses are built from fragments that use the prefix D and, on the date element, ns0
// without declaring them. Both bindings come from this opening tag, so a fragment is well-formed
// only inside it.
constexpr std::string_view kMultistatusOpen =
    "<D:multistatus xmlns:D=\"DAV:\" xmlns:ns0=\"urn:uuid:c2f41010-65b3-11d1-a29f-00aa00c14882/\" "
    "xmlns:ns1=\"urn:schemas-microsoft-com:\">\r\n";
constexpr std::string_view kMultistatusClose = "</D:multistatus>\r\n";

// clang-format off
constexpr std::u16string_view kAllpropNames[] = {
    u"displayname", u"href", u"getcontentlanguage", u"getcontentlength",
    u"getcontenttype", u"getlastmodified", u"resourcetype", u"ishidden",
};
// Each entry starts at the colon because appendPropnameResponse writes "<D" in front of it:
// ":href/>" goes out as "<D:href/>".
constexpr std::string_view kPropnameLines[] = {
    ":getlastmodified/>", ":getcontentlength/>", ":getcontenttype/>", ":resourcetype/>",
    ":displayname/>", ":name/>", ":href/>",
};
// clang-format on

// The answer is written as the bytes it goes out as: every text in it is ASCII markup, UTF-8 or
// escaped, so that a listing of many entries makes no text object for any of them.
void appendPropLine(WebDAVAnswerBytes& text, std::string_view line) {
    text.append(line);
    text.append("\r\n"sv);
}

// A text of the request (one character per byte, as WebDAVNamespaceDeclaration writes it).
void appendPropByteText(WebDAVAnswerBytes& text, std::u16string_view bytes) {
    // The cast keeps the low eight bits only, so text with units above 0xFF would be damaged here.
    // Such text goes through AppendWebDAVUTF8 instead.
    for (const char16_t c : bytes) text.push_back(static_cast<char>(c));
}

// Size and date of a response's resource, from one stat made when a property first asks.
struct WebDAVPropFacts {
    // Set once the facts have been handed in or a stat has been tried, whether or not the stat
    // succeeded.
    bool known = false;
    uint64_t size = 0;
    // Without a date (the stat failed) the date written is the one of no date.
    bool dated = false;
    // Seconds since 1970, as stat gives them; meaningful only while dated is true.
    int64_t modifiedSeconds = 0;
};

// Fills facts on the first call and returns the same object on later ones, so a response asking
// for both length and date costs one stat. A response that asks for neither costs none.
const WebDAVPropFacts& webdavPropFacts(WebDAVPropFacts& facts, const String* localPath, bool isFolder) {
    if (facts.known) return facts;
    // Marked before the stat, so a missing file is not tried again for the next property; it keeps
    // size 0 and no date.
    facts.known = true;
    // A null path becomes an empty one, which skips the stat below. For a folder the trailing
    // slashes are then dropped, so "/srv/docs/" is looked up as "/srv/docs", while a lone "/"
    // stays as it is.
    std::string path = localPath ? localPath->toUTF8() : std::string();
    while (isFolder && path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return facts;
    facts.size = static_cast<uint64_t>(info.st_size);
    facts.dated = true;
    facts.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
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

// Takes the local name without its prefix and compares it without regard to case. Two names,
// "displayname" and "name", lead to the same property, so the caller has to keep track of the
// element to answer under.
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
    // None is what later makes appendPropertyValue return false, which puts the name among the
    // missing ones.
    return WebDAVLiveProperty::None;
}

// What a requested name comes to, worked out once for every response of the answer: the
// property, and the element it is answered under (the table's spelling, or "name") written out
// whole, empty, opening and closing.
struct WebDAVResolvedProperty {
    WebDAVLiveProperty property = WebDAVLiveProperty::None;
    std::string empty, open, close;
};

// The result has one entry per requested name at the same index, and appendPropResponse relies on
// that when it looks up m_NameWritable by the index of a resolved property.
std::vector<WebDAVResolvedProperty> resolveRequestedProperties(const WebDAVPropfindRequest& request) {
    std::vector<WebDAVResolvedProperty> resolved(request.m_Names.size());
    for (size_t i = 0; i < request.m_Names.size(); ++i) {
        const std::u16string local = SplitQualifiedName(request.m_Names[i]).second;
        WebDAVResolvedProperty& answer = resolved[i];
        answer.property = liveProperty(local);
        std::string element;
        // The client's spelling is replaced by the table's: "x:GetContentLength" is answered as
        // "<D:getcontentlength>". "name" is not in kAllpropNames, so it takes the fallback below.
        // An unknown name takes it too, but its tags are discarded when no value is found.
        for (const std::u16string_view known : kAllpropNames)
            if (EqualsWebDAVNoCase(known, local)) element.assign(known.begin(), known.end());
        if (element.empty()) element = "name";
        answer.empty = "<D:" + element + "/>\r\n";
        answer.open = "<D:" + element;
        // The attribute belongs to the opening tag alone. GetFilePropertyValue hands out the same
        // attribute text separately, so the two have to be changed together.
        if (answer.property == WebDAVLiveProperty::LastModified) answer.open += " ns0:dt=\"dateTime.rfc1123\"";
        answer.open += ">";
        answer.close = "</D:" + element + ">\r\n";
    }
    return resolved;
}

// Declared early because appendPropResponse calls it, while the definition stands further down in
// a second unnamed namespace. Within one source file both blocks are the same namespace, so this
// names that function.
bool appendPropertyValue(WebDAVLiveProperty property, std::u16string_view uri, std::string_view hrefText,
                         const String* localPath, bool isFolder, WebDAVPropFacts& facts, WebDAVAnswerBytes* value);

// The element a not-found property is answered with. The name is the request's (an XML name), in
// UTF-8 like the rest of the answer.
void appendNotFoundPropertyElement(WebDAVAnswerBytes& text, const WebDAVPropfindRequest& request, size_t index) {
    const auto [prefix, local] = SplitQualifiedName(request.m_Names[index]);
    // A name in "DAV:" is written with D, the prefix the multistatus element binds, whatever
    // prefix the client used. The second test also accepts a prefix that differs from the root's
    // DAV prefix in case only.
    if (request.m_NameInDAV[index] ||
        (!request.m_DAVPrefix.empty() && !prefix.empty() && EqualsWebDAVNoCase(prefix, request.m_DAVPrefix))) {
        text.append("<D:"sv);
        AppendWebDAVUTF8(text, local);
        text.append("/>"sv);
        return;
    }
    // Any other name goes back with the prefix it came with, followed by the declarations
    // collected for it, so the prefix has a binding where the element now stands.
    text.push_back('<');
    AppendWebDAVUTF8(text, request.m_Names[index]);
    appendPropByteText(text, request.m_NameDeclarations[index]);
    text.append("/>"sv);
}

// Appends one resource's response. The strings a response needs are kept in scratch from one
// entry to the next: a folder of many files is answered without allocating for each property.
struct WebDAVPropScratch {
    // Cleared for each resource but keeps its storage. It serves both the response's own href
    // element and a requested href property.
    WebDAVAnswerBytes href;
    // Indexes into the request's names that had no value for the current resource, in request
    // order.
    std::vector<size_t> missing;
};

// Writes one response element: the found properties under a 200 status, then, if there are any,
// the missing ones under 404. The vector resolved must come from this same request, since the two
// are read by one index.
void appendPropResponse(WebDAVAnswerBytes& text, const WebDAVPropfindRequest& request,
                        const std::vector<WebDAVResolvedProperty>& resolved, WebDAVPropScratch& scratch,
                        std::u16string_view uri, const String* localPath, bool isFolder,
                        const WebDAVEntryFacts* listed = nullptr) {
    WebDAVAnswerBytes& href = scratch.href;
    href.clear();
    AppendWebDAVHRef(href, uri);
    text.append("<D:response>\r\n<D:href>"sv);
    text.append(href.view());
    text.append("</D:href>\r\n<D:propstat>\r\n<D:prop>\r\n"sv);
    std::vector<size_t>& missing = scratch.missing;
    missing.clear();
    WebDAVPropFacts facts;
    // Facts obtained while listing or opening the resource are taken over here, and marking them
    // known keeps webdavPropFacts from calling stat for this entry.
    if (listed && listed->known) {
        facts.known = true;
        facts.size = listed->size;
        facts.dated = true;
        facts.modifiedSeconds = listed->modifiedSeconds;
    }
    for (size_t i = 0; i < resolved.size(); ++i) {
        // The value is written in place behind its opening tag; an empty one takes the empty
        // element instead.
        const WebDAVResolvedProperty& answer = resolved[i];
        // Remembers where the element begins, so that the opening tag already written can be cut
        // off again if the property turns out to have no value or an empty one.
        const size_t start = text.size();
        text.append(answer.open);
        const size_t valueStart = text.size();
        if (!appendPropertyValue(answer.property, uri, href.view(), localPath, isFolder, facts, &text)) {
            text.truncate(start);
            // A name that cannot be written back well-formed is left out of both groups, since one
            // bad element would make the whole document unreadable.
            if (request.m_NameWritable[i]) missing.push_back(i);
            continue;
        }
        // Nothing was added behind the opening tag, so "<D:resourcetype></D:resourcetype>" is
        // avoided for a file and "<D:resourcetype/>" is written instead.
        if (text.size() == valueStart) {
            text.truncate(start);
            text.append(answer.empty);
            continue;
        }
        text.append(answer.close);
    }
    text.append("</D:prop>\r\n<D:status>HTTP/1.1 200 OK</D:status>\r\n</D:propstat>\r\n"sv);
    if (!missing.empty()) {
        appendPropLine(text, "<D:propstat>"sv);
        text.append("<D:prop"sv);
        // Repeats the request's own declarations on the answer's prop element, so names that
        // relied on them keep their namespace. A declaration for "D" is skipped because it would
        // rebind the prefix of this very element; ParsePropfindRequest puts it on the names that
        // need it.
        for (const auto& [prefix, uriText] : request.m_Declarations)
            if (prefix != u"D") appendPropByteText(text, WebDAVNamespaceDeclaration(prefix, uriText));
        text.append(">"sv);
        for (const size_t i : missing) appendNotFoundPropertyElement(text, request, i);
        text.append("</D:prop>\r\n"sv);
        appendPropLine(text, "<D:status>HTTP/1.1 404 (Not Found)</D:status>"sv);
        appendPropLine(text, "</D:propstat>"sv);
    }
    appendPropLine(text, "</D:response>"sv);
}

// Null becomes an empty text, so callers need no check of their own. The view borrows from the
// String and must not outlive it; a temporary passed within a call expression lasts until that
// call is done.
std::u16string_view propURIView(const String* uri) { return uri ? uri->view() : std::u16string_view(); }

// Builds a single response element without the multistatus wrapper, using a scratch of its own
// since there is no next entry to share it with.
WebDAVAnswerBytes buildPropResponse(const WebDAVPropfindRequest& request, const String* uri, const String* localPath,
                                    bool isFolder) {
    WebDAVAnswerBytes text;
    WebDAVPropScratch scratch;
    appendPropResponse(text, request, resolveRequestedProperties(request), scratch, propURIView(uri), localPath,
                       isFolder);
    return text;
}

// Lists names without values, so neither a local path nor a stat is needed, and files and folders
// get the same list.
void appendPropnameResponse(WebDAVAnswerBytes& text, std::u16string_view uri) {
    appendPropLine(text, "<D:response>"sv);
    text.append("<D:href>"sv);
    AppendWebDAVHRef(text, uri);
    text.append("</D:href>\r\n"sv);
    appendPropLine(text, "<D:propstat>"sv);
    appendPropLine(text, "<D:prop>"sv);
    for (const std::string_view line : kPropnameLines) {
        text.append("<D"sv);
        text.append(line);
        text.append("\r\n"sv);
    }
    appendPropLine(text, "</D:prop>"sv);
    appendPropLine(text, "<D:status>HTTP/1.1 200 OK</D:status>"sv);
    appendPropLine(text, "</D:propstat>"sv);
    appendPropLine(text, "</D:response>"sv);
}

WebDAVAnswerBytes buildPropnameDocument(const WebDAVContextObject* context, int32_t depth) {
    WebDAVAnswerBytes text;
    text.append(kMultistatusFirstLine);
    text.append(kMultistatusOpen);
    const String* uri = context->m_psDecodedURI;
    // Entries are listed for the root at depth 1 or more. Any other uri, folder or file, is
    // answered with its own response alone.
    if (uri && uri->view() == u"/") {
        appendPropnameResponse(text, u"/");
        if (depth >= 1) {
            const Ref<MutableArray> entries = ListFolderEntries(uri);
            for (const Ref<Object>& entry : *entries)
                if (const String* path = cast<String>(entry.get()))
                    appendPropnameResponse(text, propURIView(LocalPathToURI(path)));
        }
    } else {
        appendPropnameResponse(text, propURIView(uri));
    }
    text.append(kMultistatusClose);
    return text;
}

bool writeMultistatus(SocketDataObject* connection, WebDAVAnswerBytes body) {
    return WriteHTTPResponseBytes(connection, u"207 Multi-Status", std::move(body), nullptr);
}

bool writeBadPropBody(SocketDataObject* connection) {
    return WriteHTTPResponse(connection, u"400 Bad Request"_s, nullptr, nullptr);
}

// The namespace a prefix stands for, looked up from the element outwards.
bool resolvePropPrefix(std::initializer_list<const CloudXMLTag*> scopes, std::u16string_view prefix,
                       std::u16string* uri, size_t* level) {
    // Counts the scopes passed over: with {property, prop, root}, 0 means the property itself, 1
    // the prop element and 2 the root. The first scope that declares the prefix wins, as XML
    // scoping requires. On failure *level is left untouched.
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

// Both texts are copied, so the result does not depend on what the caller does with its strings; a
// null argument stays null.
Ref<PropPatchResult> PropPatchResult::init(const String* property, const String* status) {
    Ref<PropPatchResult> result = make<PropPatchResult>();
    result->m_psProperty = property ? property->copy() : nullptr;
    result->m_psStatus = status ? status->copy() : nullptr;
    return result;
}

// Splits at the first colon: "D:href" gives "D" and "href", "href" gives an empty prefix and
// "href", and "a:b:c" gives "a" and "b:c". The parts are copies, so they stay valid after the
// source text is gone.
std::pair<std::u16string, std::u16string> SplitQualifiedName(std::u16string_view name) {
    const size_t colon = name.find(u':');
    if (colon == std::u16string_view::npos) return {std::u16string(), std::u16string(name)};
    return {std::u16string(name.substr(0, colon)), std::u16string(name.substr(colon + 1))};
}

// Swaps an existing prefix for the given one rather than stacking them: "x:prop" with "D" becomes
// "D:prop", and so does plain "prop".
std::u16string QualifyPropertyName(std::u16string_view name, std::u16string_view prefix) {
    const size_t colon = name.find(u':');
    const std::u16string_view local = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
    return std::u16string(prefix) + u":" + std::u16string(local);
}

// Reads the root first, then the prop element's declarations, then each property below it. The
// order matters because the prefix found on the root decides which element names are looked for.
// The result holds copies, so it can outlive the parsed document.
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
            // Six is the length of "xmlns:", so "xmlns:a" yields "a". The first attribute bound to
            // "DAV:" is taken even if a later one is bound to it as well.
            request.m_DAVPrefix = std::u16string(name->view().substr(6));
            break;
        }
    }
    // The expected element names follow the client's prefix: with xmlns:a="DAV:" the root has to
    // be "a:propfind" and its child "a:prop". These two comparisons are case-sensitive, as XML
    // names are.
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
        // These declarations are written into the answer later, so a prefix that is no XML name is
        // dropped here rather than copied out.
        if (!prefix.empty() && !IsWebDAVXMLNCName(prefix)) continue;
        const Ref<String> value = attribute->GetUnquotedValue(true);
        // XML namespaces 1.0 does not allow a prefix to be bound to an empty name. The default
        // declaration may be empty, which means no namespace, so it is kept.
        if (!prefix.empty() && (!value || value->empty())) continue;
        request.m_Declarations.emplace_back(prefix, std::u16string(value ? value->view() : std::u16string_view()));
    }
    for (uint32_t i = 0; i < prop->GetSubTagCount(); ++i) {
        const CloudXMLTag* property = prop->GetSubTag(i);
        const Ref<String> name = property ? property->GetName_() : nullptr;
        if (!name) continue;
        // Despite its place in the loop this prefix may be empty; it then stands for the default
        // namespace and is looked up like any other in the scopes below.
        const auto [prefix, local] = SplitQualifiedName(name->view());
        std::u16string declarations, uri;
        for (uint32_t a = 0; a < property->GetAttributeCount(); ++a) {
            const CloudXMLAttribute* attribute = property->GetAttributeAt(a);
            const Ref<String> attributeName = attribute ? attribute->GetName_() : nullptr;
            if (!attributeName) continue;
            const std::u16string_view n = attributeName->view();
            if (n != u"xmlns" && !(n.starts_with(u"xmlns:") && IsWebDAVXMLNCName(n.substr(6)))) continue;
            const Ref<String> value = attribute->GetUnquotedValue(true);
            // The same rule as for the prop element: an empty value is acceptable for the default
            // declaration only.
            if (n != u"xmlns" && (!value || value->empty())) continue;
            declarations.append(WebDAVNamespaceDeclaration(n == u"xmlns" ? std::u16string_view() : n.substr(6),
                                                           value ? value->view() : std::u16string_view()));
        }
        // Stays 0 unless a scope is found. For <z:color/> with xmlns:z on the root, the lookup
        // ends at level 2, and since root declarations are not repeated in the answer, the binding
        // is written on the element. Bound on prop, it would be level 1 and be carried by the
        // answer's prop element.
        size_t level = 0;
        const bool bound = resolvePropPrefix({property, prop, root}, prefix, &uri, &level);
        // A prefix bound only further out, or on prop where the answer's own "D" is kept, is
        // declared on the element itself.
        if (bound && (level == 2 || (level == 1 && prefix == u"D")))
            declarations.append(WebDAVNamespaceDeclaration(prefix, uri));
        // Both halves are checked because the name is later written into markup without escaping.
        const bool nameOK = IsWebDAVXMLNCName(local) && (prefix.empty() || IsWebDAVXMLNCName(prefix));
        // The four lists grow together, one entry each per property, because readers index them
        // side by side. A new skip condition has to come before this line, not between the pushes.
        request.m_Names.push_back(std::u16string(name->view()));
        request.m_NameDeclarations.push_back(std::move(declarations));
        // An unprefixed name needs no binding, since without one it is simply in no namespace. A
        // prefixed one without a binding cannot be written back.
        request.m_NameWritable.push_back(nameOK && (bound || prefix.empty()));
        request.m_NameInDAV.push_back(bound && uri == u"DAV:");
    }
    return request;
}

bool IsPropnameRequest(const std::vector<std::u16string>& names, std::u16string_view davPrefix) {
    // The whole qualified name is compared, without regard to case: with prefix "a" the match is
    // "a:propname", and without a prefix it is the bare word.
    const std::u16string wanted = davPrefix.empty() ? u"propname" : QualifyPropertyName(u"propname", davPrefix);
    for (const std::u16string& name : names)
        if (EqualsWebDAVNoCase(name, wanted)) return true;
    return false;
}

bool IsAllpropRequest(const std::vector<std::u16string>& names, std::u16string_view davPrefix) {
    // Built like the propname test, so both follow the prefix declared on the root in the same
    // way.
    const std::u16string wanted = davPrefix.empty() ? u"allprop" : QualifyPropertyName(u"allprop", davPrefix);
    for (const std::u16string& name : names)
        if (EqualsWebDAVNoCase(name, wanted)) return true;
    return false;
}

// Gives one property outside a response, through the same code that fills the multistatus. Both
// output pointers must be valid; for an unknown name the value ends up empty and the result is
// false.
bool GetFilePropertyValue(std::u16string_view localName, const String* uri, const String* localPath, bool isFolder,
                          std::u16string* value, std::u16string* attribute) {
    WebDAVPropFacts facts;
    const WebDAVLiveProperty property = liveProperty(localName);
    WebDAVAnswerBytes href, valueBytes;
    // The href is made only when it is the property asked for; for the others the empty buffer is
    // passed along unread.
    if (property == WebDAVLiveProperty::HRef) AppendWebDAVHRef(href, propURIView(uri));
    const bool known =
        appendPropertyValue(property, propURIView(uri), href.view(), localPath, isFolder, facts, &valueBytes);
    // assign copies the characters before the temporary text is released at the end of the
    // statement, so nothing in *value refers to valueBytes.
    value->assign(WebDAVBytesText(valueBytes.view())->view());
    attribute->assign(property == WebDAVLiveProperty::LastModified ? u"ns0:dt=\"dateTime.rfc1123\"" : u"");
    return known;
}

namespace {

// Appends the property's value; false for a name outside the table. hrefText is the uri's href,
// made once for the response's own href; read only for HRef. The date's attribute is the
// element's (WebDAVResolvedProperty).
bool appendPropertyValue(WebDAVLiveProperty property, std::u16string_view uri, std::string_view hrefText,
                         const String* localPath, bool isFolder, WebDAVPropFacts& facts, WebDAVAnswerBytes* value) {
    switch (property) {
        case WebDAVLiveProperty::None: return false;
        // A folder gives its last segment, a file its uri without the first character:
        // "/docs/pics/" becomes "pics" and "/docs/a.txt" becomes "docs/a.txt". The root has no
        // segment to show and is named "Root". The text is escaped as it is appended, since file
        // names may contain "&" or "<".
        case WebDAVLiveProperty::DisplayName: {
            std::u16string_view text = uri;
            if (isFolder) {
                if (text == u"/") {
                    value->append("Root"sv);
                    return true;
                }
                while (!text.empty() && text.back() == u'/') text.remove_suffix(1);
                const size_t slash = text.rfind(u'/');
                if (slash != std::u16string_view::npos) text.remove_prefix(slash + 1);
            } else if (!text.empty()) {
                text.remove_prefix(1);
            }
            AppendWebDAVXMLText(*value, text);
            return true;
        }
        case WebDAVLiveProperty::HRef: value->append(hrefText); return true;
        case WebDAVLiveProperty::ContentLanguage: value->append("en"sv); return true;
        case WebDAVLiveProperty::ContentLength:
            // A folder's length is 0 without looking at the disk. For a file whose stat failed the
            // size is still the initial 0, so the property is answered as found either way.
            AppendWebDAVDecimal(*value, isFolder ? 0 : webdavPropFacts(facts, localPath, false).size);
            return true;
        case WebDAVLiveProperty::ContentType:
            if (isFolder) value->append("httpd/unix-directory"sv);
            else value->append(WebDAVMimeTypeText(localPath));
            return true;
        case WebDAVLiveProperty::LastModified: {
            const WebDAVPropFacts& known = webdavPropFacts(facts, localPath, isFolder);
            // The seconds are moved from the 1970 origin to the one Date counts from. Without a
            // date this value is computed from 0 but not used, because the next line passes null.
            const Date modified(static_cast<double>(known.modifiedSeconds) - Date::kIntervalSince1970);
            AppendHTTPDate(*value, known.dated ? &modified : nullptr);
            return true;
        }
        // A folder's value is an element and is therefore appended as markup, unescaped. A file
        // adds nothing, which the caller turns into the empty element.
        case WebDAVLiveProperty::ResourceType:
            if (isFolder) value->append("<D:collection/>"sv);
            return true;
        case WebDAVLiveProperty::IsHidden: {
            bool hidden = false;
            if (!isFolder && localPath) {
                std::u16string_view name = localPath->view();
                // The name after the last "/" or "\\", found by one look at each unit from the end
                // (find_last_of searches its set for every unit).
                size_t start = name.size();
                while (start > 0 && name[start - 1] != u'/' && name[start - 1] != u'\\') --start;
                name.remove_prefix(start);
                // "/srv/.profile" and "/srv/desktop.ini" give "1", "/srv/a.txt" gives "0". The
                // comparison with desktop.ini is case-sensitive, and a folder keeps "0" even if
                // its name starts with a dot.
                hidden = name.starts_with(u".") || name == u"desktop.ini";
            }
            value->append(hidden ? "1"sv : "0"sv);
            return true;
        }
    }
    // Every enumerator returns inside the switch. One added to WebDAVLiveProperty without a case
    // would end up here and be answered as not found.
    return false;
}

}  // namespace

WebDAVAnswerBytes BuildFolderPropResponse(const WebDAVPropfindRequest& request, const String* uri,
                                          const String* localPath) {
    return buildPropResponse(request, uri, localPath, true);
}

// The uri is derived from the local path, unlike the folder version, which is given both.
WebDAVAnswerBytes BuildFilePropResponse(const WebDAVPropfindRequest& request, const String* localPath) {
    return buildPropResponse(request, LocalPathToURI(localPath), localPath, false);
}

WebDAVAnswerBytes BuildMultistatusBody(const WebDAVContextObject* context, const WebDAVPropfindRequest& request,
                                       int32_t depth) {
    WebDAVAnswerBytes text;
    text.append(kMultistatusFirstLine);
    text.append(kMultistatusOpen);
    // Resolved once before any response is written, so the cost of matching names does not grow
    // with the number of entries.
    const std::vector<WebDAVResolvedProperty> resolved = resolveRequestedProperties(request);
    WebDAVPropScratch scratch;
    // The target opened while it was confined answers for itself.
    const WebDAVOpenFile* opened = context->m_pListTarget.get();
    // Size and date come from the target's already opened handle, so they describe the object that
    // was opened, even if its path has since come to name another. Without a handle, null is
    // passed below and the path is asked when a property needs it.
    WebDAVEntryFacts own;
    if (opened) {
        own.known = true;
        own.size = static_cast<uint64_t>(opened->info.st_size);
        own.modifiedSeconds = static_cast<int64_t>(opened->info.st_mtim.tv_sec);
    }
    if (!context->m_bURIIsFolder) {
        const String* path = context->m_psFileOrFolder;
        appendPropResponse(text, request, resolved, scratch, propURIView(LocalPathToURI(path)), path, false,
                           opened ? &own : nullptr);
    } else {
        // The folder itself comes first, under the uri the client asked for; its entries follow in
        // the order the listing returned them.
        appendPropResponse(text, request, resolved, scratch, propURIView(context->m_psDecodedURI),
                           context->m_psFileOrFolder, true, opened ? &own : nullptr);
        if (depth >= 1) {
            // One level only, whatever the depth: a client asking for infinity gets the same.
            std::vector<WebDAVEntryFacts> facts;
            const Ref<MutableArray> entries =
                ListFolderEntries(context->m_psDecodedURI, &facts, opened, context->m_psFileOrFolder);
            // About 600 bytes an entry: grown once rather than doubled a dozen times.
            text.reserve(text.size() + entries->count() * 640);
            const Ref<String> root = GetWebDAVServerRoot();
            // Made once for the loop with the root and the naming setting, so these are not
            // fetched again for each entry.
            WebDAVListedURIs uris(root, GetWebDAVKeepFileNames());
            std::u16string uri;
            // The index is shared between entries and facts, so an object that is not a String is
            // skipped without shifting the pairing.
            for (uint32_t i = 0; i < entries->count(); ++i) {
                const String* path = cast<String>(entries->objectAtIndex(i));
                if (!path) continue;
                // An entry without listed facts gets null and falls back to a stat of its own on
                // first need.
                const WebDAVEntryFacts* listed = i < facts.size() ? &facts[i] : nullptr;
                // An entry outside the root has no address: its href and name are empty.
                if (!uris.uriText(&uri, path->view())) uri.clear();
                // The listing marks a folder by the trailing slash of its path, and that mark
                // alone decides how the entry is described.
                appendPropResponse(text, request, resolved, scratch, uri, path, path->hasSuffix(u"/"), listed);
            }
        }
    }
    text.append(kMultistatusClose);
    return text;
}

// Runs the ordinary path with a request made up from the fixed names. Each of them is in the live
// property table, so no 404 group arises; a name added to kAllpropNames alone would create one in
// every response.
WebDAVAnswerBytes BuildAllpropMultistatus(const WebDAVContextObject* context, int32_t depth) {
    WebDAVPropfindRequest request;
    for (const std::u16string_view name : kAllpropNames) {
        request.m_Names.emplace_back(name);
        // The three lists beside the names are filled only to keep them equally long, since
        // BuildMultistatusBody reads them by index.
        request.m_NameDeclarations.emplace_back();
        request.m_NameWritable.push_back(true);
        request.m_NameInDAV.push_back(false);
    }
    return BuildMultistatusBody(context, request, depth);
}

WebDAVAnswerBytes BuildRootPropnameResponse() {
    WebDAVAnswerBytes text;
    appendPropnameResponse(text, u"/");
    return text;
}

WebDAVAnswerBytes BuildPropnameResponse(const String* uri) {
    WebDAVAnswerBytes text;
    appendPropnameResponse(text, propURIView(uri));
    return text;
}

// A PROPFIND without a body is to be treated as a request for all properties, which is why no
// parsing takes place here.
bool HandlePropfindWithoutBody(SocketDataObject* connection, WebDAVContextObject* context) {
    return writeMultistatus(connection, BuildAllpropMultistatus(context, GetDepthHeader(context->m_pslHeaderLines)));
}

bool HandlePropfindRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                           uint64_t bodyLength) {
    const int32_t depth = GetDepthHeader(context->m_pslHeaderLines);
    // Held for the whole function because the root tag is a plain pointer into the document.
    const Ref<CloudXMLDocument> document = ParseWebDAVRequestBody(body, bodyLength);
    if (!document) return writeBadPropBody(connection);
    const WebDAVPropfindRequest request = ParsePropfindRequest(document->GetRootTag());
    // The propname test comes before the allprop one, so a request naming both gets names without
    // values. Whatever matches neither is answered property by property.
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
    // Without a root the name is empty and both halves are empty too. The comparison below then
    // fails, which is what keeps root from being used while null.
    const auto [rootPrefix, rootLocal] = SplitQualifiedName(rootName ? rootName->view() : std::u16string_view());
    if (rootLocal == u"propertyupdate") {
        const Ref<String> success = u"HTTP/1.1 200 Success"_s;
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            const CloudXMLTag* instruction = root->GetSubTag(i);
            const Ref<String> name = instruction ? instruction->GetName_() : nullptr;
            // The instruction's prefix must equal the root's exactly. Its local name is not
            // examined, so setting and removing are reported alike.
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
                // One result per occurrence: a property named twice is answered twice. The shared
                // status text is copied into each result by init.
                results.push_back(PropPatchResult::init(String::create(local), success));
            }
        }
    }
    // Written even when no property was collected; the response then holds the href and an empty
    // description.
    WebDAVAnswerBytes text;
    text.append("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"sv);
    text.append("<D:multistatus xmlns:D=\"DAV:\" xmlns:Z=\"http://www.loc.gov/z3950/agency/\">"sv);
    text.append("<D:response><D:href>"sv);
    AppendWebDAVHRef(text, propURIView(context->m_psDecodedURI));
    text.append("</D:href>"sv);
    for (const Ref<PropPatchResult>& result : results) {
        // The name is the request's (an XML name), in UTF-8 like the rest of the answer.
        text.append("<D:propstat><D:prop><D:"sv);
        // No escaping is needed for the name, because the check made while collecting lets only
        // XML names through.
        AppendWebDAVUTF8(text, result->m_psProperty->view());
        text.append("/></D:prop><D:status>"sv);
        AppendWebDAVUTF8(text, result->m_psStatus->view());
        text.append("</D:status></D:propstat>"sv);
    }
    text.append("<D:responsedescription></D:responsedescription></D:response></D:multistatus>"sv);
    return writeMultistatus(connection, std::move(text));
}

}  // namespace tsr
