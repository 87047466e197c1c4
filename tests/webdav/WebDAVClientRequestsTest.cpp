// The WebDAV client's request heads, address helpers and multi-status readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Null.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVClientRequests.h"
#include "webdav/WebDAVItems.h"

using namespace tsr;

namespace {

std::string clientUtf8(const String* text) { return text ? text->toUTF8() : std::string("<none>"); }

Ref<String> clientText(const char* utf8) { return utf8 ? String::fromUTF8(utf8) : nullptr; }

std::vector<std::string> headLines(const String* request) {
    std::vector<std::string> lines;
    std::string text = clientUtf8(request);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

const std::vector<std::string> kFixedClientLines = {"WebDAV-Client: Veltrane WebDAV Client",
                                                    "User-Agent: Veltrane-Tessary/1.0", "Accept: */*"};

std::vector<std::string> expectedHead(const std::string& requestLine, const std::string& host, const char* length,
                                      const std::vector<std::string>& extra, bool keepAlive = true) {
    std::vector<std::string> lines = {requestLine, "Host: " + host};
    if (length) lines.push_back(std::string("Content-Length: ") + length);
    lines.insert(lines.end(), kFixedClientLines.begin(), kFixedClientLines.end());
    lines.push_back(keepAlive ? "Connection: keep-alive" : "Connection: close");
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back("");
    return lines;
}

Ref<Data> clientBody(const std::string& xml) { return Data::create(xml.data(), xml.size()); }

struct ListedItem {
    std::string href, name;
    bool folder;
    uint64_t size;
};

std::vector<ListedItem> listedItems(const MutableArray* items) {
    std::vector<ListedItem> out;
    for (const Ref<Object>& entry : *items) {
        const WebDAVItem* item = cast<WebDAVItem>(entry.get());
        out.push_back(
            {clientUtf8(item->m_psHRef), clientUtf8(item->itemName()), item->isFolderTemp(), item->fileSize()});
    }
    return out;
}

}  // namespace

TEST(WebDAVClientRequests, HeadsListTheirLinesInOrder) {
    const Ref<String> host = u"dav.example:8080"_s;
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"u"_s, u"p"_s);
    struct Case {
        const char* name;
        Ref<String> request;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"PROPFIND before a challenge, depth mode 0", BuildPropFindRequest(u"/docs/"_s, host, context, true, 0),
         expectedHead("PROPFIND /docs/ HTTP/1.1", "dav.example:8080", "0", {"Depth: 1"})},
        {"PROPFIND depth mode 1", BuildPropFindRequest(u"/"_s, host, nullptr, true, 1),
         expectedHead("PROPFIND / HTTP/1.1", "dav.example:8080", "0", {"Depth: infinity"})},
        {"PROPFIND depth mode 2", BuildPropFindRequest(u"/"_s, host, nullptr, true, 2),
         expectedHead("PROPFIND / HTTP/1.1", "dav.example:8080", "0", {"Depth: 0"})},
        {"MOVE secure, no overwrite", BuildMoveRequest(u"/a.txt"_s, host, context, true, u"/b%20c.txt"_s, false, true),
         expectedHead("MOVE /a.txt HTTP/1.1", "dav.example:8080", "0",
                      {"Destination: https://dav.example:8080/b%20c.txt", "Overwrite: F"})},
        {"COPY plain, overwrite", BuildCopyRequest(u"/a.txt"_s, host, context, true, u"/b.txt"_s, true, false),
         expectedHead("COPY /a.txt HTTP/1.1", "dav.example:8080", "0",
                      {"Destination: http://dav.example:8080/b.txt", "Overwrite: T"})},
        {"PUT with its length", BuildPutRequest(u"/up.bin"_s, host, context, true, false, 123456789012),
         expectedHead("PUT /up.bin HTTP/1.1", "dav.example:8080", "123456789012", {})},
        {"PUT chunked", BuildPutRequest(u"/up.bin"_s, host, context, true, true, 99),
         expectedHead("PUT /up.bin HTTP/1.1", "dav.example:8080", nullptr, {"Transfer-Encoding: chunked"})},
        {"MKCOL of an encoded child", BuildMkColRequest(u"/base/"_s, host, context, true, u"Neu Ördner"_s),
         expectedHead("MKCOL /base/Neu%20%c3%96rdner HTTP/1.1", "dav.example:8080", "0", {})},
        {"DELETE", BuildDeleteRequest(u"/x"_s, host, context, true),
         expectedHead("DELETE /x HTTP/1.1", "dav.example:8080", "0", {})},
        {"GET", BuildGetRequest(u"/x"_s, host, context, true),
         expectedHead("GET /x HTTP/1.1", "dav.example:8080", "0", {})},
        {"no body and close", BuildRequest(u"OPTIONS"_s, u"*"_s, host, -1, false, nullptr),
         expectedHead("OPTIONS * HTTP/1.1", "dav.example:8080", nullptr, {}, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(headLines(c.request), c.lines);
    }
}

TEST(WebDAVClientRequests, ChallengedContextAddsAuthorizationAndCookieWhereTheMethodTakesThem) {
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"pw"_s);
    Ref<MutableArray> challenge = MutableArray::create();
    challenge->addObject(u"HTTP/1.1 401 Unauthorized"_s);
    challenge->addObject(u"WWW-Authenticate: Basic realm=\"r\""_s);
    ASSERT_TRUE(ParseAuthChallenge(context, challenge, u"PROPFIND"_s, u"/"_s));
    Ref<MutableArray> cookie = MutableArray::create();
    cookie->addObject(u"HTTP/1.1 207 Multi-Status"_s);
    cookie->addObject(u"Set-Cookie: s=1"_s);
    TakeResponseCookies(context, cookie);
    const Ref<String> host = u"h:80"_s;
    EXPECT_EQ(headLines(BuildPropFindRequest(u"/"_s, host, context, true, 0)),
              expectedHead("PROPFIND / HTTP/1.1", "h:80", "0",
                           {"Authorization: Basic YW5uYTpwdw==", "Cookie: s=1", "Depth: 1"}));
    // The cookie goes with listings only; COPY puts the authorization before the destination,
    // MOVE and PUT after their own lines.
    EXPECT_EQ(headLines(BuildGetRequest(u"/f"_s, host, context, true)),
              expectedHead("GET /f HTTP/1.1", "h:80", "0", {"Authorization: Basic YW5uYTpwdw=="}));
    EXPECT_EQ(headLines(BuildCopyRequest(u"/f"_s, host, context, true, u"/g"_s, true, false)),
              expectedHead("COPY /f HTTP/1.1", "h:80", "0",
                           {"Authorization: Basic YW5uYTpwdw==", "Destination: http://h:80/g", "Overwrite: T"}));
    EXPECT_EQ(headLines(BuildMoveRequest(u"/f"_s, host, context, true, u"/g"_s, true, false)),
              expectedHead("MOVE /f HTTP/1.1", "h:80", "0",
                           {"Destination: http://h:80/g", "Overwrite: T", "Authorization: Basic YW5uYTpwdw=="}));
    EXPECT_EQ(headLines(BuildPutRequest(u"/f"_s, host, context, true, true, 5)),
              expectedHead("PUT /f HTTP/1.1", "h:80", nullptr,
                           {"Authorization: Basic YW5uYTpwdw==", "Transfer-Encoding: chunked"}));
}

TEST(WebDAVClientRequests, HRefToPathDecodesAndDropsHostAndTrailingSlash) {
    const struct {
        const char* href;
        const char* path;
    } cases[] = {
        {"https://dav.example:8443/a/My%20Docs/", "/a/My Docs"},
        {"HTTP://dav.example/x", "/x"},
        {"/", "/"},
        {"https://dav.example", "/"},
        {"/caf%C3%A9/", "/café"},
        {"/plain", "/plain"},
        {"relative/", "relative"},
        // Escapes that are no UTF-8 have no decoded form.
        {"/bad%FF", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(clientUtf8(HRefToPath(clientText(c.href))), c.path);
    }
}

TEST(WebDAVClientRequests, SplitLocationNeedsAnAbsoluteURLWithAPath) {
    const struct {
        const char* url;
        bool ok;
        const char* host;
        const char* path;
    } cases[] = {
        {"https://dav.example:8443/x/y", true, "dav.example:8443", "/x/y"},
        {"http://dav.example/x", true, "dav.example:80", "/x"},
        {"HTTPS://dav.example/", true, "dav.example:443", "/"},
        {"/relative/path", false, nullptr, nullptr},
        {"http://dav.example", false, nullptr, nullptr},
        {"ftp://dav.example/x", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<String> host, path;
        EXPECT_EQ(SplitLocation(clientText(c.url), &host, &path), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(clientUtf8(host), c.host);
        EXPECT_EQ(clientUtf8(path), c.path);
    }
}

TEST(WebDAVClientRequests, EncodeHRefWritesLowerCaseEscapesOfUTF8) {
    EXPECT_EQ(clientUtf8(EncodeHRef(u"/a b/Ä+x~_.-"_s)), "/a%20b/%c3%84%2bx~_.-");
    EXPECT_EQ(clientUtf8(MakeChildHRef(u"/base/"_s, u"a/b c"_s)), "/base/a/b%20c");
}

TEST(WebDAVClientRequests, ListingReadsPrefixedAndDefaultNamespaceAnswers) {
    const std::string prefixed =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<D:multistatus xmlns:D=\"DAV:\">"
        "<D:response><D:href>/docs/</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype>"
        "</D:prop></D:propstat></D:response>"
        "<D:response><D:href>http://h:81/docs/My%20Folder/</D:href><D:propstat><D:prop>"
        "<D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat></D:response>"
        "<D:response><D:href>/docs/r%C3%A9sum%C3%A9.txt</D:href><D:propstat><D:prop>"
        "<D:displayname>Résumé &amp; more</D:displayname><D:getcontentlength>1234</D:getcontentlength>"
        "<D:resourcetype/><D:getcontenttype>httpd/unix-directory</D:getcontenttype></D:prop></D:propstat></D:response>"
        "<D:response><D:href>/docs/old</D:href><D:propstat><D:prop><D:getcontenttype>httpd/unix-directory"
        "</D:getcontenttype></D:prop></D:propstat></D:response>"
        "</D:multistatus>";
    const std::string defaultNamespace =
        "<multistatus xmlns=\"DAV:\"><response><href>/DOCS</href><propstat><prop><resourcetype><collection/>"
        "</resourcetype></prop></propstat></response>"
        "<response><href>/docs/A%2Fb%3F.txt</href><propstat><prop><getcontentlength>7</getcontentlength>"
        "<resourcetype/></prop></propstat></response></multistatus>";
    const struct {
        const char* name;
        std::string xml;
        std::vector<ListedItem> items;
    } cases[] = {
        {"prefixed",
         prefixed,
         {{"/docs/My%20Folder", "/docs/My Folder", true, 0},
          {"/docs/r%c3%a9sum%c3%a9.txt", "Résumé & more", false, 1234},
          {"/docs/old", "/docs/old", true, 0}}},
        // Escapes of the server come back in lower case, and "?" it decoded is escaped again.
        {"default namespace", defaultNamespace, {{"/docs/A/b%3f.txt", "/docs/A/b?.txt", false, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableArray> items = MutableArray::create();
        EXPECT_TRUE(ReadMultiStatusItems(u"/docs/"_s, clientBody(c.xml), items));
        const std::vector<ListedItem> got = listedItems(items);
        ASSERT_EQ(got.size(), c.items.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].href, c.items[i].href);
            EXPECT_EQ(got[i].name, c.items[i].name);
            EXPECT_EQ(got[i].folder, c.items[i].folder);
            EXPECT_EQ(got[i].size, c.items[i].size);
        }
    }
}

TEST(WebDAVClientRequests, ListingTakesTheDomainOfAbsoluteAddressesAndPropertiesOfAttributePrefixes) {
    // Properties in a prefix the response element declares for "DAV:" itself.
    const std::string xml =
        "<D:multistatus xmlns:D=\"DAV:\"><D:response xmlns:lp1=\"DAV:\"><D:href>https://files.example/d/x.ods</D:href>"
        "<D:propstat><D:prop><lp1:getcontentlength>42</lp1:getcontentlength><lp1:resourcetype/>"
        "<lp1:modificationdate>2024-02-29T13:14:15Z</lp1:modificationdate></D:prop></D:propstat></D:response>"
        "</D:multistatus>";
    Ref<MutableArray> items = MutableArray::create();
    ASSERT_TRUE(ReadMultiStatusItems(u"/d"_s, clientBody(xml), items));
    ASSERT_EQ(items->count(), 1u);
    const WebDAVItem* item = cast<WebDAVItem>(items->objectAtIndex(0));
    EXPECT_EQ(clientUtf8(item->m_psDomain), "files.example");
    EXPECT_EQ(item->fileSize(), 42u);
    ASSERT_NE(item->modifiedTime(), nullptr);
    EXPECT_DOUBLE_EQ(item->modifiedTime()->timeIntervalSince1970(), 1709212455.0);
}

// The date every server sends is the protocol's getlastmodified (RFC 1123); a server's own
// modificationdate, where it sends one too, is taken first. A date in no form read gives none.
TEST(WebDAVClientRequests, ListingDatesComeFromGetLastModified) {
    struct Case {
        const char* properties;
        double seconds;  // -1: no date
    };
    const Case cases[] = {
        {"<D:getlastmodified>Thu, 29 Feb 2024 13:14:15 GMT</D:getlastmodified>", 1709212455.0},
        {"<D:getlastmodified>29 Feb 2024 13:14:15 GMT</D:getlastmodified>", 1709212455.0},
        {"<D:getlastmodified>Thu, 29 Feb 2024 13:14:15 GMT</D:getlastmodified>"
         "<D:modificationdate>2024-03-05T10:20:30Z</D:modificationdate>",
         1709634030.0},
        {"<D:getlastmodified>yesterday</D:getlastmodified>", -1},
        {"<D:getlastmodified>Thu, 29 Foo 2024 13:14:15 GMT</D:getlastmodified>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        const std::string xml = std::string(
                                    "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/d/x.txt</D:href>"
                                    "<D:propstat><D:prop><D:getcontentlength>1</D:getcontentlength>") +
                                c.properties + "</D:prop></D:propstat></D:response></D:multistatus>";
        Ref<MutableArray> items = MutableArray::create();
        ASSERT_TRUE(ReadMultiStatusItems(u"/d/"_s, clientBody(xml), items));
        ASSERT_EQ(items->count(), 1u);
        const WebDAVItem* item = cast<WebDAVItem>(items->objectAtIndex(0));
        if (c.seconds < 0) {
            EXPECT_EQ(item->modifiedTime(), nullptr);
        } else {
            ASSERT_NE(item->modifiedTime(), nullptr);
            EXPECT_DOUBLE_EQ(item->modifiedTime()->timeIntervalSince1970(), c.seconds);
        }
    }
}

TEST(WebDAVClientRequests, ListingReadsEveryPrefixAResponseDeclaresForDAV) {
    // As Apache answers for entries with a stored property: that property under "ns0", its own
    // ones under "lp1", both declared for "DAV:" on the response.
    const std::string xml =
        "<D:multistatus xmlns:D=\"DAV:\">"
        "<D:response xmlns:ns0=\"DAV:\" xmlns:lp1=\"DAV:\" xmlns:lp2=\"http://apache.org/dav/props/\">"
        "<D:href>/docs/a.txt</D:href><D:propstat><D:prop>"
        "<ns0:modificationdate>2024-03-05T10:20:30Z</ns0:modificationdate><lp1:resourcetype/>"
        "<lp1:getcontentlength>3</lp1:getcontentlength><lp2:getcontentlength>99</lp2:getcontentlength>"
        "</D:prop></D:propstat></D:response>"
        "<D:response xmlns:ns0=\"DAV:\" xmlns:lp1=\"DAV:\"><D:href>/docs/sub/</D:href><D:propstat><D:prop>"
        "<ns0:modificationdate>2024-03-05T10:20:31Z</ns0:modificationdate>"
        "<lp1:resourcetype><D:collection/></lp1:resourcetype></D:prop></D:propstat></D:response>"
        "</D:multistatus>";
    Ref<MutableArray> items = MutableArray::create();
    ASSERT_TRUE(ReadMultiStatusItems(u"/docs/"_s, clientBody(xml), items));
    const std::vector<ListedItem> got = listedItems(items);
    ASSERT_EQ(got.size(), 2u);
    // A property of another namespace with a DAV name is not read.
    EXPECT_EQ(got[0].size, 3u);
    EXPECT_FALSE(got[0].folder);
    EXPECT_TRUE(got[1].folder);
    const WebDAVItem* file = cast<WebDAVItem>(items->objectAtIndex(0));
    ASSERT_NE(file->modifiedTime(), nullptr);
    EXPECT_DOUBLE_EQ(file->modifiedTime()->timeIntervalSince1970(), 1709634030.0);
}

TEST(WebDAVClientRequests, ListingFailsOnBodiesThatAreNoDAVMultiStatus) {
    const struct {
        const char* name;
        const char* xml;
        size_t itemsKept;
    } cases[] = {
        {"not XML at all", "plain text", 0},
        {"empty", "", 0},
        {"another root", "<D:error xmlns:D=\"DAV:\"/>", 0},
        {"multistatus outside DAV:", "<multistatus xmlns=\"urn:other\"><response/></multistatus>", 0},
        {"no response", "<D:multistatus xmlns:D=\"DAV:\"></D:multistatus>", 0},
        {"response without href, one good",
         "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:propstat><D:prop/></D:propstat></D:response>"
         "<D:response><D:href>/a</D:href><D:propstat><D:prop/></D:propstat></D:response></D:multistatus>",
         1},
        {"propstat without prop",
         "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a</D:href><D:propstat/></D:response></D:multistatus>",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableArray> items = MutableArray::create();
        EXPECT_FALSE(ReadMultiStatusItems(u"/"_s, clientBody(c.xml), items));
        EXPECT_EQ(items->count(), c.itemsKept);
    }
}

TEST(WebDAVClientRequests, StatusReaderPairsHRefsWithStatuses) {
    const std::string xml =
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a/Locked.txt</d:href>"
        "<d:status>HTTP/1.1 423 Locked</d:status></d:response>"
        "<d:response><d:href>/a/other</d:href></d:response></d:multistatus>";
    Ref<MutableArray> hrefs, statuses;
    ASSERT_TRUE(ReadMultiStatusStatuses(clientBody(xml), &hrefs, &statuses));
    ASSERT_EQ(hrefs->count(), 2u);
    EXPECT_EQ(clientUtf8(FindStatusForHRef(hrefs, statuses, u"/A/LOCKED.TXT"_s)), "HTTP/1.1 423 Locked");
    EXPECT_EQ(FindStatusForHRef(hrefs, statuses, u"/a/other"_s), nullptr);
    EXPECT_EQ(FindStatusForHRef(hrefs, statuses, u"/a/missing"_s), nullptr);
    Ref<MutableArray> noHRefs, noStatuses;
    EXPECT_FALSE(ReadMultiStatusStatuses(clientBody("<x/>"), &noHRefs, &noStatuses));
}
