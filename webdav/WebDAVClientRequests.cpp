/*
 * Builds the text of each WebDAV request and reads the multi-status XML that servers answer with.
 * The builders gather optional header lines, starting or ending with authorization, and pass them
 * to one function that lays out the request head; body bytes are not part of the text. On the
 * reading side one routine decodes and parses the body and settles which prefix stands for "DAV:",
 * and two readers walk its response elements, one making items and the other pairing addresses
 * with statuses. Paths are decoded to a common form before listing entries are compared and
 * encoded again when stored in an item. The code keeps no state between calls.
 */
#include "webdav/WebDAVClientRequests.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Utf.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// An HTTP date as RFC 1123 writes it ("Tue, 29 Dec 2026 21:48:00 GMT"), the day's name optional;
// null for any other text.
Ref<Date> DateFromHTTPDateString(const String* text) {
    if (!text) return nullptr;
    std::string value = text->toUTF8();
    const size_t comma = value.find(',');
    // Cutting through the comma drops the day's name, so "Tue, 29 Dec 2026 21:48:00 GMT" and the
    // same text without "Tue," scan alike.
    if (comma != std::string::npos) value.erase(0, comma + 1);
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char month[4] = {0}, zone[4] = {0};
    // All seven fields must be read. The width of 3 on month and zone leaves room for the
    // terminating zero in their four-character arrays, so a longer word cannot run past them.
    if (std::sscanf(value.c_str(), " %2d %3s %4d %2d:%2d:%2d %3s", &day, month, &year, &hour, &minute, &second, zone) !=
            7 ||
        std::strcmp(zone, "GMT") != 0)
        return nullptr;
    int monthIndex = -1;
    for (int m = 0; m < 12; ++m)
        if (std::strcmp(month, kMonths[m]) == 0) monthIndex = m;
    // A second of 60 is let through because a leap second is written that way; the conversion
    // below carries it into the next minute.
    if (monthIndex < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970) return nullptr;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = monthIndex;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the parts as UTC. mktime would read them as local time and shift each date by
    // the machine's zone.
    return Date::withTimeIntervalSince1970(double(timegm(&parts)));
}

// Lets the builders treat a null string as empty text. The view borrows the string's characters,
// so the string must outlive it.
std::u16string_view requestView(const String* text) { return text ? text->view() : std::u16string_view(); }

void appendRequestLine(std::u16string& text, std::u16string_view line) {
    text.append(line);
    text.append(u"\r\n");
}

std::u16string asciiDecimal(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

bool hrefStartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c += 32;
        if (c != prefix[i]) return false;
    }
    return true;
}

// Length of "http://" or "https://" at the start, 0 for neither.
size_t urlSchemeLength(std::u16string_view url) {
    if (hrefStartsWithNoCase(url, u"http://")) return 7;
    if (hrefStartsWithNoCase(url, u"https://")) return 8;
    return 0;
}

// Creates the list on first use, so a request without extra lines can leave it null, which
// BuildRequest accepts. The text comes without a line end; BuildRequest adds it.
void addRequestHeaderLine(Ref<MutableArray>& lines, std::u16string text) {
    if (!lines) lines = MutableArray::create();
    lines->addObject(String::create(std::move(text)));
}

// MOVE and COPY share everything but the method and the place of the authorization lines: COPY
// puts them before Destination and Overwrite, MOVE after.
Ref<String> buildMoveOrCopy(const char16_t* method, bool authorizationFirst, const String* path, const String* host,
                            HTTPAuthContext* context, bool keepAlive, const String* destinationPath, bool overwrite,
                            bool secure) {
    Ref<MutableArray> lines;
    if (authorizationFirst) AddAuthorizationHeaderFor(&lines, context, String::literal(method), path);
    std::u16string destination(u"Destination: ");
    destination.append(secure ? u"https://" : u"http://");
    destination.append(requestView(host));
    destination.append(requestView(destinationPath));
    addRequestHeaderLine(lines, std::move(destination));
    addRequestHeaderLine(lines, overwrite ? u"Overwrite: T" : u"Overwrite: F");
    if (!authorizationFirst) AddAuthorizationHeaderFor(&lines, context, String::literal(method), path);
    return BuildRequest(String::literal(method), path, host, 0, keepAlive, lines);
}

// --- multi-status reading ---

struct MultiStatusNames {
    Ref<String> prefix;  // the root's prefix for "DAV:", empty when none

    // Gives the name to search for in this document: with prefix "D", "href" becomes "D:href". The
    // prefix is the server's choice, so names cannot be compared as fixed text.
    Ref<String> q(const char16_t* local) const {
        return CloudXMLHelper::PrependNamespace(String::literal(local), prefix);
    }
};

// The qualified name of a parsed element as it stands in the text.
std::u16string_view davTagNameView(const CloudXMLItem* tag) {
    // An override replaces the parsed name. Otherwise the name is a slice of the element's text
    // given by offset and length, so the view is valid only while the element's document is alive.
    if (tag->m_psNameOverride) return tag->m_psNameOverride->view();
    if (!tag->m_szName_) return std::u16string_view();
    return std::u16string_view(tag->m_szName_ + tag->m_uiNameOffset, tag->m_uiNameLength);
}

// Every prefix the element's own attributes declare for "DAV:". A server may declare several:
// Apache writes a stored property under "ns0" and its own ones under "lp1" in the same response,
// and taking the first alone lost the size and folder flag of every entry with a stored property.
std::vector<std::u16string_view> davPrefixesDeclaredOn(const CloudXMLTag* tag) {
    std::vector<std::u16string_view> prefixes;
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const CloudXMLAttribute* attribute = tag->GetAttributeAt(i);
        if (!attribute) continue;
        const std::u16string_view name = davTagNameView(attribute);
        // An attribute named just "xmlns:" has no prefix after the colon, hence the test for more
        // than 6 characters. A plain "xmlns" default declaration is passed over too, since it
        // names no prefix.
        if (name.size() <= 6 || name.substr(0, 6) != u"xmlns:") continue;
        const Ref<String> uri = attribute->GetUnquotedValue(true);
        if (CR::MatchStringNoCase(uri, u"DAV:"_s)) prefixes.push_back(name.substr(6));
    }
    return prefixes;
}

Ref<String> davPrefixedName(const String* prefix, const char16_t* local) {
    std::u16string name(requestView(prefix));
    name.push_back(u':');
    name.append(local);
    return String::create(std::move(name));
}

// The root and its response elements, or none when the body is no DAV multi-status.
CloudXMLTag* openMultiStatus(const Data* body, Ref<CloudXMLDocument>* document, MultiStatusNames* names,
                             Ref<MutableArray>* responses) {
    // The return value points into the document, so the caller must hold the document for as long
    // as it uses the root, the responses or any view of their names. Null covers an empty body,
    // bad UTF-8, unparsable XML, a different root element and a multi-status without responses.
    if (!body || body->length() == 0) return nullptr;
    const char* bytes = reinterpret_cast<const char*>(body->bytes());
    // The bytes are read one a character up to the first zero, then decoded as UTF-8, straight into
    // the block the parser keeps: a listing of thousands of files is megabytes of text.
    const size_t length = strnlen(bytes, body->length());
    // One UTF-16 unit per byte is always enough: one to three bytes decode to a single unit, and
    // four bytes to two. The minimum of one unit avoids asking for a block of size zero.
    auto* units = static_cast<char16_t*>(CloudSafeMalloc(std::max<size_t>(length, 1) * sizeof(char16_t)));
    const std::optional<size_t> count = utf::decodeUTF8Into(std::string_view(bytes, length), units);
    if (!count) {
        // The parser has not been given the block yet at this point, so it has to be released
        // here.
        std::free(units);
        return nullptr;
    }
    *document = CloudXMLHelper::CloudParseXML(units, static_cast<uint32_t>(*count), true, false);
    CloudXMLTag* root = *document ? (*document)->GetRootTag() : nullptr;
    if (!root) return nullptr;
    Ref<MutableArray> prefixes = MutableArray::create();
    Ref<MutableArray> uris = MutableArray::create();
    CloudXMLHelper::GetUsedNamespaces(root, prefixes, uris);
    names->prefix = CloudXMLHelper::GetNamespaceFromURI(prefixes, uris, u"DAV:"_s);
    // The prefix must be stored in names before this line, because q() builds the expected root
    // name from it.
    if (!root->MatchName(names->q(u"multistatus"))) return nullptr;
    *responses = MutableArray::create();
    root->FindSubTagsWithFullName(u"response"_s, CR::IsEmptySafe(names->prefix) ? nullptr : names->prefix.get(),
                                  u"DAV:"_s, *responses);
    // A listing normally has at least an entry for the listed address itself, so no responses at
    // all counts as a failure and not as an empty folder.
    if ((*responses)->count() == 0) return nullptr;
    return root;
}

// Reads leading decimal digits after optional blanks and a sign, and ignores what follows: " 42
// bytes" gives 42, while empty text and "-5" give 0.
uint64_t readContentLengthText(std::u16string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    uint64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        const uint64_t digit = text[at] - u'0';
        // The test runs before the multiplication, so value never wraps. With 1844674407370955161
        // read so far, a further 5 gives exactly UINT64_MAX, while a further 6 exceeds the bound
        // and returns UINT64_MAX as the ceiling.
        if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? 0 : value;
}

// The host of an absolute address, none for a path.
Ref<String> hrefDomain(std::u16string_view href) {
    const size_t scheme = urlSchemeLength(href);
    if (!scheme) return nullptr;
    std::u16string_view rest = href.substr(scheme);
    rest = rest.substr(0, rest.find(u'/'));
    if (const size_t at = rest.rfind(u'@'); at != std::u16string_view::npos) rest.remove_prefix(at + 1);
    // An IPv6 address is full of colons, so its brackets mark where it ends: "[::1]:8080" gives
    // "::1". Without a closing bracket the rest of the text is taken.
    if (!rest.empty() && rest.front() == u'[') {
        const size_t close = rest.find(u']');
        return String::create(rest.substr(1, close == std::u16string_view::npos ? rest.size() - 1 : close - 1));
    }
    return String::create(rest.substr(0, rest.find(u':')));
}

}  // namespace

// Null method, path or host are written as empty text, and host goes out exactly as given,
// including any port. The caller sends body bytes separately, after this text.
Ref<String> BuildRequest(const String* method, const String* path, const String* host, int64_t bodyLength,
                         bool keepAlive, const Array* extraLines) {
    std::u16string text;
    text.append(requestView(method));
    text.push_back(u' ');
    text.append(requestView(path));
    appendRequestLine(text, u" HTTP/1.1");
    text.append(u"Host: ");
    appendRequestLine(text, requestView(host));
    // A length of -1 leaves the header out, which a chunked body needs. Zero is still written, so
    // the server knows that no body follows.
    if (bodyLength != -1) {
        text.append(u"Content-Length: ");
        appendRequestLine(text, asciiDecimal(bodyLength));
    }
    appendRequestLine(text, u"WebDAV-Client: Veltrane WebDAV Client");
    appendRequestLine(text, u"User-Agent: Veltrane-Tessary/1.0");
    appendRequestLine(text, u"Accept: */*");
    appendRequestLine(text, keepAlive ? u"Connection: keep-alive" : u"Connection: close");
    if (extraLines)
        for (const Ref<Object>& line : *extraLines)
            if (const String* header = cast<String>(line.get())) appendRequestLine(text, header->view());
    // The empty line ends the head. Without it the server would go on waiting for more headers.
    text.append(u"\r\n");
    return String::create(std::move(text));
}

Ref<String> BuildPropFindRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                                 int32_t depthMode) {
    Ref<MutableArray> lines;
    // Authorization is made for the same method and path that go into the request line; schemes
    // such as digest cover both, so the two must not differ.
    AddAuthorizationHeaderFor(&lines, context, u"PROPFIND"_s, path);
    AddCookieHeader(&lines, context);
    addRequestHeaderLine(lines, depthMode == 1 ? u"Depth: infinity" : depthMode == 2 ? u"Depth: 0" : u"Depth: 1");
    // The request has no body, which in WebDAV asks for all properties. ReadMultiStatusItems then
    // picks out the ones it knows.
    return BuildRequest(u"PROPFIND"_s, path, host, 0, keepAlive, lines);
}

Ref<String> BuildMkColRequest(const String* basePath, const String* host, HTTPAuthContext* context, bool keepAlive,
                              const String* folderName) {
    Ref<MutableArray> lines;
    // The request addresses the folder to be created, not its parent, so the child path is made
    // first and used for both authorization and request line.
    const Ref<String> path = MakeChildHRef(basePath, folderName);
    AddAuthorizationHeaderFor(&lines, context, u"MKCOL"_s, path);
    return BuildRequest(u"MKCOL"_s, path, host, 0, keepAlive, lines);
}

Ref<String> BuildDeleteRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive) {
    Ref<MutableArray> lines;
    AddAuthorizationHeaderFor(&lines, context, u"DELETE"_s, path);
    return BuildRequest(u"DELETE"_s, path, host, 0, keepAlive, lines);
}

Ref<String> BuildMoveRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                             const String* destinationPath, bool overwrite, bool secure) {
    return buildMoveOrCopy(u"MOVE", false, path, host, context, keepAlive, destinationPath, overwrite, secure);
}

Ref<String> BuildCopyRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                             const String* destinationPath, bool overwrite, bool secure) {
    return buildMoveOrCopy(u"COPY", true, path, host, context, keepAlive, destinationPath, overwrite, secure);
}

Ref<String> BuildGetRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive) {
    Ref<MutableArray> lines;
    AddAuthorizationHeaderFor(&lines, context, u"GET"_s, path);
    return BuildRequest(u"GET"_s, path, host, 0, keepAlive, lines);
}

Ref<String> BuildPutRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                            bool chunked, int64_t bodyLength) {
    Ref<MutableArray> lines;
    AddAuthorizationHeaderFor(&lines, context, u"PUT"_s, path);
    if (chunked) addRequestHeaderLine(lines, u"Transfer-Encoding: chunked");
    // Passing -1 for a chunked body suppresses Content-Length, since HTTP/1.1 does not allow it
    // together with Transfer-Encoding.
    return BuildRequest(u"PUT"_s, path, host, chunked ? -1 : bodyLength, keepAlive, lines);
}

// The text is turned into UTF-8 before URI encoding, so the escapes stand for UTF-8 bytes and not
// for UTF-16 units.
Ref<String> EncodeHRef(const String* text) { return CR::URIEncode(CR::UTF8Encode(text)); }

// Only the name is encoded. The base must be encoded already and end with a slash, because none is
// inserted: "/dav/" and "new" give "/dav/new", while "/dav" would give "/davnew".
Ref<String> MakeChildHRef(const String* basePath, const String* name) {
    std::u16string text(requestView(basePath));
    text.append(requestView(EncodeHRef(name)));
    return String::create(std::move(text));
}

Ref<String> HRefToPath(const String* href) {
    const Ref<String> decoded = DecodeURICopy(href);
    std::u16string_view path = decoded->view();
    if (const size_t scheme = urlSchemeLength(path)) {
        const size_t slash = path.find(u'/', scheme);
        // An address with a host but no path means the root. The next step leaves a lone "/" as it
        // is, so the root never becomes empty text.
        path = slash == std::u16string_view::npos ? std::u16string_view(u"/") : path.substr(slash);
    }
    if (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    return String::create(path);
}

bool SplitLocation(const String* url, Ref<String>* host, Ref<String>* path) {
    const std::u16string_view text = requestView(url);
    const size_t scheme = urlSchemeLength(text);
    if (!scheme) return false;
    const size_t slash = text.find(u'/', scheme);
    if (slash == std::u16string_view::npos) return false;
    std::u16string hostText(text.substr(scheme, slash - scheme));
    if (hostText.find(u':') == std::u16string::npos) hostText.append(scheme == 8 ? u":443" : u":80");
    if (host) *host = String::create(std::move(hostText));
    if (path) *path = String::create(text.substr(slash));
    return true;
}

// Appends an item for each usable response other than the listed address itself. A malformed entry
// turns the result false but does not stop the loop, so items may hold good entries even when
// false is returned.
bool ReadMultiStatusItems(const String* listedPath, const Data* body, MutableArray* items) {
    // Has to live until the loop ends, because the tags and the prefix views below borrow from it.
    Ref<CloudXMLDocument> document;
    MultiStatusNames names;
    Ref<MutableArray> responses;
    if (!openMultiStatus(body, &document, &names, &responses)) return false;
    const Ref<String> listed = HRefToPath(listedPath);
    const Ref<String> hrefName = names.q(u"href"), propstatName = names.q(u"propstat"), propName = names.q(u"prop");
    bool result = true;
    for (const Ref<Object>& entry : *responses) {
        const CloudXMLTag* response = static_cast<const CloudXMLTag*>(entry.get());
        const Ref<String> own = response->GetNamespace();
        const std::vector<std::u16string_view> attributePrefixes = davPrefixesDeclaredOn(response);
        // A response may use another prefix than the root. The flag saves the second search in
        // child when both are the same or the response has none.
        const bool usesRootPrefix = CR::IsEmptySafe(own) || CR::MatchString(own, names.prefix);
        auto child = [&](const CloudXMLTag* parent, const Ref<String>& name, const char16_t* local) -> CloudXMLTag* {
            CloudXMLTag* found = parent->FindSubTag(name, 0);
            if (!found && !usesRootPrefix) found = parent->FindSubTag(davPrefixedName(own, local), 0);
            return found;
        };
        const CloudXMLTag* href = child(response, hrefName, u"href");
        if (!href) {
            result = false;
            continue;
        }
        const Ref<String> hrefText = href->GetCText(true);
        const Ref<String> path = HRefToPath(hrefText);
        // Servers list the folder itself among its children. Both sides went through HRefToPath,
        // so a trailing slash or a full address on one side still matches.
        if (CR::MatchStringNoCase(path, listed)) continue;
        const CloudXMLTag* propstat = child(response, propstatName, u"propstat");
        // Missing propstat only skips the entry, whereas a missing href or prop also makes the
        // whole result false.
        if (!propstat) continue;
        const CloudXMLTag* prop = propstat->FindSubTag(propName, 0);
        if (!prop && !CR::IsEmptySafe(own)) prop = propstat->FindSubTag(davPrefixedName(own, u"prop"), 0);
        if (!prop) {
            result = false;
            continue;
        }
        // Each property's name is taken apart once, without making strings: a listing of thousands
        // of files has ten properties a file.
        const std::u16string_view rootPrefix = requestView(names.prefix), ownPrefix = requestView(own);
        // Returns a property's name without its prefix when the prefix stands for "DAV:",
        // otherwise empty text, which matches no branch below. With root prefix "D" and "lp1"
        // declared on the response, "lp1:getcontentlength" gives "getcontentlength" and "x:name"
        // gives nothing. A name without prefix counts only if the root has none either.
        auto localDAVName = [&](const CloudXMLTag* tag) -> std::u16string_view {
            const std::u16string_view qualified = davTagNameView(tag);
            const size_t colon = qualified.find(u':');
            if (colon == std::u16string_view::npos) return rootPrefix.empty() ? qualified : std::u16string_view();
            const std::u16string_view prefix = qualified.substr(0, colon);
            if ((!rootPrefix.empty() && prefix == rootPrefix) || (!ownPrefix.empty() && prefix == ownPrefix) ||
                std::find(attributePrefixes.begin(), attributePrefixes.end(), prefix) != attributePrefixes.end())
                return qualified.substr(colon + 1);
            return std::u16string_view();
        };
        Ref<String> displayName;
        bool folderByType = false, typeKnown = false, folderByResource = false;
        uint64_t size = 0;
        Ref<Date> modified;
        for (uint32_t i = 0; i < prop->GetSubTagCount(); ++i) {
            const CloudXMLTag* property = prop->GetSubTag(i);
            if (!property) continue;
            const std::u16string_view local = localDAVName(property);
            if (local == u"displayname") {
                displayName = property->GetCText(true);
            } else if (local == u"name") {
                // A displayname wins in either order: it overwrites this value when it comes
                // later, and this branch does nothing when it came first.
                if (!displayName) displayName = property->GetCText(true);
            } else if (local == u"getcontenttype") {
                const Ref<String> type = property->GetCText(true);
                folderByType = type && (type->view() == u"httpd/unix-directory" ||
                                        type->view() == u"application/webdav-collaction");
            } else if (local == u"modificationdate") {
                modified = DateFromISO8601UTCString(property->GetCText(true));
            } else if (local == u"getlastmodified") {
                // The protocol's own date, which every server sends; a server's own
                // "modificationdate" is taken before it.
                if (!modified) modified = DateFromHTTPDateString(property->GetCText(true));
            } else if (local == u"getcontentlength") {
                const Ref<String> text = property->GetCText(true);
                size = readContentLengthText(requestView(text));
            } else if (local == u"resourcetype") {
                // Set even if the element is empty, because an empty resourcetype states that the
                // entry is not a folder and must override a guess from the content type.
                typeKnown = true;
                folderByResource = false;
                for (uint32_t j = 0; j < property->GetSubTagCount() && !folderByResource; ++j) {
                    const CloudXMLTag* kind = property->GetSubTag(j);
                    folderByResource = kind && localDAVName(kind) == u"collection";
                }
            }
        }
        // This check has to come before hrefText is dereferenced for the domain.
        if (CR::IsEmptySafe(hrefText)) {
            result = false;
            continue;
        }
        // Without a usable display name the whole decoded path serves as the name, not just its
        // last part.
        const Ref<String> name = !CR::IsEmptySafe(displayName) ? displayName : path;
        const bool isFolder = typeKnown ? folderByResource : folderByType;
        // The item's address is encoded afresh from the decoded path, so it has no scheme, host or
        // trailing slash, however the server wrote it. The host is kept separately in the domain,
        // which is null when the server sent a bare path.
        Ref<WebDAVItem> item = WebDAVItem::init(EncodeHRef(path), name, nullptr, isFolder);
        item->m_psDomain = hrefDomain(hrefText->view());
        item->setFileSize(size);
        item->setModifiedTime(modified);
        items->addObject(item);
    }
    return result;
}

// Fills two arrays in step: the status at index i belongs to the address at index i. Arrays passed
// in are added to, not replaced. A response without an address adds to neither and makes the
// result false, while the rest are still read.
bool ReadMultiStatusStatuses(const Data* body, Ref<MutableArray>* hrefs, Ref<MutableArray>* statuses) {
    Ref<CloudXMLDocument> document;
    MultiStatusNames names;
    Ref<MutableArray> responses;
    if (!openMultiStatus(body, &document, &names, &responses)) return false;
    if (!*hrefs) *hrefs = MutableArray::create();
    if (!*statuses) *statuses = MutableArray::create();
    const Ref<String> hrefName = names.q(u"href"), statusName = names.q(u"status");
    bool result = true;
    for (const Ref<Object>& entry : *responses) {
        const CloudXMLTag* response = static_cast<const CloudXMLTag*>(entry.get());
        const CloudXMLTag* href = response->FindSubTag(hrefName, 0);
        if (!href) {
            result = false;
            continue;
        }
        (*hrefs)->addObject(href->GetCText(true));
        const CloudXMLTag* status = response->FindSubTag(statusName, 0);
        // A response without a status still gets a Null placeholder, since leaving it out would
        // shift later statuses to the wrong addresses.
        Ref<String> statusText = status ? status->GetCText(true) : nullptr;
        (*statuses)->addObject(statusText ? Ref<Object>(statusText) : Ref<Object>(Null::null()));
    }
    return result;
}

// The first address equal to path, letter case aside, decides. Nothing is decoded or trimmed here,
// so path must be spelled as in the array. Null means either that no address matched or that the
// matching one came without a status.
Ref<String> FindStatusForHRef(const Array* hrefs, const Array* statuses, const String* path) {
    if (!hrefs || !statuses) return nullptr;
    for (uint32_t i = 0; i < hrefs->count() && i < statuses->count(); ++i) {
        if (!CR::MatchStringNoCase(cast<String>(hrefs->objectAtIndex(i)), path)) continue;
        return cast<String>(statuses->objectAtIndex(i));
    }
    return nullptr;
}

}  // namespace tsr
