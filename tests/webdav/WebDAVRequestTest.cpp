// The request context and the request-line and header parser: method codes, absolute-form URIs,
// the local target and its refusals, body framing, keep-alive, Depth and credentials.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVServerPaths.h"

using namespace tsr;
using tsr::testing::WebDAVServedFolder;

namespace {

std::string requestText(const String* s) { return s ? s->toUTF8() : "<none>"; }

// Takes the length from the std::string, not from a terminator, so the bytes reach the parser
// exactly as written.
Ref<MutableData> requestBytes(const std::string& text) {
    return MutableData::create(std::vector<uint8_t>(text.begin(), text.end()));
}

// The text must hold a complete header block, since the parser is expected to finish in one call.
// EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a value;
// the caller gets the context even after a failure.
Ref<WebDAVContextObject> parsedRequest(const std::string& text) {
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    EXPECT_TRUE(ParseRequestHeaders(requestBytes(text), context)) << text;
    return context;
}

// Builds by hand the array that the parser would leave in m_pslHeaderLines, with the request line
// first, so that a header reader can be tested without parsing.
Ref<MutableArray> requestHeaderLines(std::initializer_list<const char*> lines) {
    Ref<MutableArray> out = MutableArray::create();
    for (const char* line : lines) out->addObject(String::fromUTF8(line));
    return out;
}

}  // namespace

// The method is recognised in any letter case, but its text is kept as sent. Tabs and runs of
// blanks separate the parts, blanks at the end are dropped, and an absolute URI loses its scheme
// and host, leaving "/" when nothing follows the host.
TEST(WebDAVRequest, RequestLinesGiveMethodURIAndArguments) {
    struct Case {
        const char* requestLine;
        // The whole word has to match: "PROPFINDX" gives the unknown command although it begins
        // with a known one.
        int32_t command;
        const char* method;
        const char* uri;
        // What follows the URI, which is an empty string and not null when the line ends there, as
        // in "OPTIONS *".
        const char* args;
    };
    // clang-format off
    const Case cases[] = {
        {"GET http://host:8080/Docs/a%20b.xlsx HTTP/1.1", WebDAVCommandGet,     "GET",      "/Docs/a b.xlsx", "HTTP/1.1"},
        {"OPTIONS *",                                    WebDAVCommandOptions, "OPTIONS",  "*",              ""},
        {"copy /a.txt HTTP/1.1",                         WebDAVCommandCopy,    "copy",     "/a.txt",         "HTTP/1.1"},
        {"CoPy /a.txt HTTP/1.1",                         WebDAVCommandCopy,    "CoPy",     "/a.txt",         "HTTP/1.1"},
        {"MKCOL /New/ HTTP/1.1",                         WebDAVCommandMkCol,   "MKCOL",    "/New/",          "HTTP/1.1"},
        {"propfind\t/  \t HTTP/1.0  ",                   WebDAVCommandPropFind,"propfind", "/",              "HTTP/1.0"},
        {"PROPFINDX / HTTP/1.1",                         WebDAVCommandUnknown, "PROPFINDX","/",              "HTTP/1.1"},
        {"HEAD HTTP://example.org HTTP/1.1",             WebDAVCommandHead,    "HEAD",     "/",              "HTTP/1.1"},
    };
    // clang-format on
    WebDAVServedFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestLine);
        // The Host line shows that header parsing carries on after each of these request lines,
        // whatever their spacing.
        Ref<WebDAVContextObject> context = parsedRequest(std::string(c.requestLine) + "\r\nHost: h\r\n\r\n");
        EXPECT_EQ(context->m_eCommand, c.command);
        EXPECT_EQ(requestText(context->m_psCommand), c.method);
        EXPECT_EQ(requestText(context->m_psDecodedURI), c.uri);
        EXPECT_EQ(requestText(context->m_psArgs), c.args);
        EXPECT_EQ(requestText(context->m_psHost), "h");
        // An unknown method is no refusal at this stage: the parser records the code and leaves
        // m_iRefusedStatus alone.
        EXPECT_EQ(context->m_iRefusedStatus, WebDAVRefusalNone);
        // Set once a full header block has been parsed; the split test below sees it false after
        // an incomplete one.
        EXPECT_TRUE(context->m_bCached);
    }
}

// Checks both an existing folder and a file that does not exist yet, because a PUT needs a local
// path before there is anything on disk.
TEST(WebDAVRequest, TheTargetIsMappedUnderTheServedFolder) {
    WebDAVServedFolder folder;
    // The PROPFIND below names this folder without a final "/", so the URI text alone could not
    // mark it as a folder.
    folder.make("Reports/");
    Ref<WebDAVContextObject> context = parsedRequest("PROPFIND /Reports HTTP/1.1\r\nDepth: 1\r\n\r\n");
    EXPECT_EQ(requestText(context->m_psFileOrFolder), folder.root() + "/Reports");
    EXPECT_TRUE(context->m_bURIIsFolder);
    context = parsedRequest("PUT /Reports/new%C3%A9.txt HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
    // %C3%A9 decodes to the two UTF-8 bytes C3 A9, one accented letter, and the local path holds
    // those bytes unchanged.
    EXPECT_EQ(requestText(context->m_psFileOrFolder), folder.root() + "/Reports/new\xC3\xA9.txt");
    EXPECT_FALSE(context->m_bURIIsFolder);
    // The body is not part of the header block.
    EXPECT_EQ(context->m_uiBufferOffset,
              std::string("PUT /Reports/new%C3%A9.txt HTTP/1.1\r\nContent-Length: 3\r\n\r\n").size());
}

// Every URI here would name something outside the served folder, or cannot be read at all.
TEST(WebDAVRequest, HostileTargetsAreRefused) {
    WebDAVServedFolder folder;
    // The link itself sits inside the served folder, so its URI looks harmless as text. Only
    // following the link on disk shows that it leads elsewhere.
    std::filesystem::create_directory_symlink("/etc", folder.root() + "/etc-link");
    // The link's target is not created here, and create_symlink does not require it. Writing
    // through such a link would create a file outside the served folder, so a missing target must
    // not be taken for an ordinary new file.
    std::filesystem::create_symlink(folder.outside() / "later.txt", folder.root() + "/dangling.txt");
    struct Case {
        const char* uri;
        // Targets rejected for their text give BadRequest: dot segments, plain or encoded, an
        // overlong encoding of ".", a zero byte, no leading "/" or another scheme. Those that
        // leave through a link give Forbidden. "/a/.." is refused too, although it would resolve
        // to the root itself.
        int32_t status;
    };
    // clang-format off
    const Case cases[] = {
        {"/%2e%2e/%2e%2e/etc/passwd",  WebDAVRefusalBadRequest},
        {"/..%2f..%2fetc/passwd",      WebDAVRefusalBadRequest},
        {"/a/../../etc/passwd",        WebDAVRefusalBadRequest},
        {"/./a.txt",                   WebDAVRefusalBadRequest},
        {"/a/..",                      WebDAVRefusalBadRequest},
        {"/%c0%ae%c0%ae/etc/passwd",   WebDAVRefusalBadRequest},
        {"/a%00.txt",                  WebDAVRefusalBadRequest},
        {"etc/passwd",                 WebDAVRefusalBadRequest},
        {"https://host/a.txt",         WebDAVRefusalBadRequest},
        {"/etc-link/passwd",           WebDAVRefusalForbidden},
        {"/etc-link/new.txt",          WebDAVRefusalForbidden},
        {"/dangling.txt",              WebDAVRefusalForbidden},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        // PUT is the strict case, as it has to be refused for names that do not exist yet, such as
        // "/etc-link/new.txt".
        Ref<WebDAVContextObject> context = parsedRequest(std::string("PUT ") + c.uri + " HTTP/1.1\r\n\r\n");
        EXPECT_EQ(context->m_iRefusedStatus, c.status);
        // A refused request carries no local path, so code that goes on to use one has nothing to
        // open.
        EXPECT_EQ(context->m_psFileOrFolder, nullptr);
    }
    // An encoded first "/" decodes to a path like any other: it stays in the served folder.
    Ref<WebDAVContextObject> encodedSlash = parsedRequest("GET %2fetc%2fpasswd HTTP/1.1\r\n\r\n");
    EXPECT_EQ(encodedSlash->m_iRefusedStatus, WebDAVRefusalNone);
    // "%2fetc%2fpasswd" decodes to "/etc/passwd", which is then appended to the served root and
    // does not name the system's file.
    EXPECT_EQ(requestText(encodedSlash->m_psFileOrFolder), folder.root() + "/etc/passwd");
    // Names that merely contain dots are ordinary.
    for (const char* uri : {"/..hidden", "/a..b/c", "/.config/x", "/..."}) {
        SCOPED_TRACE(uri);
        Ref<WebDAVContextObject> context = parsedRequest(std::string("GET ") + uri + " HTTP/1.1\r\n\r\n");
        EXPECT_EQ(context->m_iRefusedStatus, WebDAVRefusalNone);
        // Just the exact segments "." and ".." are special. "..hidden", "a..b" and "..." pass
        // through into the local path unchanged.
        EXPECT_EQ(requestText(context->m_psFileOrFolder), folder.root() + uri);
    }
}

// Complements the recorded requests with one that combines chunking, a closing connection and an
// expected length, and also looks at the context between the two attempts.
TEST(WebDAVRequest, HeadersSplitAnywhereParseAsTheWholeBlock) {
    WebDAVServedFolder folder;
    const std::string request =
        "PUT /up.bin HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n"
        "X-Expected-Entity-Length: 77\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
    const Ref<WebDAVContextObject> whole = parsedRequest(request);
    const size_t headerEnd = request.find("\r\n\r\n") + 4;
    // Starts at 0, an empty buffer, and stops one byte short of the full block, so the first
    // attempt is incomplete at each split.
    for (size_t split = 0; split < headerEnd; ++split) {
        SCOPED_TRACE(split);
        Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
        context->m_pBuffer = requestBytes(request.substr(0, split));
        ASSERT_FALSE(ParseRequestHeaders(context->m_pBuffer, context));
        // An incomplete parse must leave the context as it was. The second attempt starts again
        // from the first byte, and half-read lines or a moved offset would corrupt it.
        EXPECT_FALSE(context->m_bCached);
        EXPECT_EQ(context->m_pslHeaderLines, nullptr);
        EXPECT_EQ(context->m_uiBufferOffset, 0u);
        context->m_pBuffer->appendBytes(request.data() + split, request.size() - split);
        ASSERT_TRUE(ParseRequestHeaders(context->m_pBuffer, context));
        EXPECT_TRUE(context->m_pslHeaderLines->isEqual(whole->m_pslHeaderLines));
        // The offset stops at the end of the headers even though the chunked body is already in
        // the buffer; the body is left for its own decoder.
        EXPECT_EQ(context->m_uiBufferOffset, headerEnd);
        EXPECT_TRUE(context->m_bChunkedData);
        // This is the value of X-Expected-Entity-Length, not a measured size: the chunks here hold
        // just the 5 bytes of "hello". That is why the length is also flagged as approximate.
        EXPECT_EQ(context->m_uiContentLength, 77u);
        EXPECT_TRUE(context->m_bApproximateContentLength);
        EXPECT_TRUE(context->m_bCloseConnection);
        EXPECT_EQ(requestText(context->m_psFileOrFolder), folder.root() + "/up.bin");
    }
}

// A peer that never sends the blank line must not make the buffer grow without end, so passing the
// limit turns "need more" into a finished, refused request.
TEST(WebDAVRequest, HeaderBlocksWithoutTheirEndAreRefusedPast64KiB) {
    WebDAVServedFolder folder;
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    // A valid request line, so that the size is the one thing wrong with this request.
    context->m_pBuffer = requestBytes("GET / HTTP/1.1\r\n");
    // 10 + 1,000 + 2 = 1,012 bytes a line. With the 16 bytes of the request line, 64 fillers make
    // 64,784, still within 64 KiB, and the 65th makes 65,796.
    const std::string filler = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    // Each size up to the limit is tried and must still ask for more; the loop ends with the first
    // buffer that is over it.
    while (context->m_pBuffer->length() <= WebDAVHelper::kMaxHeaderBlock) {
        ASSERT_FALSE(ParseRequestHeaders(context->m_pBuffer, context));
        context->m_pBuffer->appendBytes(filler.data(), filler.size());
    }
    // True here means that the parser is done with the request, not that it was accepted. Callers
    // have to look at m_iRefusedStatus as well.
    ASSERT_TRUE(ParseRequestHeaders(context->m_pBuffer, context));
    EXPECT_EQ(context->m_iRefusedStatus, WebDAVRefusalHeaderTooLarge);
    // Without the end of the headers nobody can tell where a next request would begin, so the
    // connection cannot be kept.
    EXPECT_TRUE(context->m_bCloseConnection);
}

TEST(WebDAVRequest, BodyFramingAndKeepAlive) {
    struct Case {
        // Zero or more header lines, each with its own CRLF; the test adds the request line before
        // them and the blank line after.
        const char* headers;
        bool chunked;
        // The largest accepted value is 9223372036854775807, the top of a signed 64-bit integer;
        // one more is refused. A refused request reports 0, even where one of its headers held a
        // readable number.
        uint64_t length;
        // True when the length comes from X-Expected-Entity-Length. Content-Length wins over it:
        // with 12 and 99 the length is 12 and exact.
        bool approximate;
        // In these cases the connection stays open when there is no Connection header or it says
        // Keep-Alive. "TE" closes it just as "close" does, and so does each refusal.
        bool close;
        // Repeated or conflicting headers are BadRequest, even two equal Content-Length lines. A
        // transfer coding other than chunked is NotImplemented, also when chunked stands beside
        // it.
        int32_t refused;
    };
    // Framing that could be read two ways is refused, and closes: where its body ends, and so
    // where the next request starts, is unknown.
    // clang-format off
    const Case cases[] = {
        {"",                                                           false, 0,  false, false, WebDAVRefusalNone},
        {"Content-Length: 12\r\nX-Expected-Entity-Length: 99\r\n",     false, 12, false, false, WebDAVRefusalNone},
        {"X-Expected-Entity-Length: 99\r\n",                           false, 99, true,  false, WebDAVRefusalNone},
        {"Content-Length: 6000000000\r\n",                             false, 6000000000, false, false, WebDAVRefusalNone},
        {"Content-Length: 9223372036854775807\r\n",                    false, 9223372036854775807u, false, false, WebDAVRefusalNone},
        {"Content-Length: 9223372036854775808\r\n",                    false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: -1\r\n",                                     false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: ten\r\n",                                    false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: +3\r\n",                                     false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: 3 5\r\n",                                    false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: 3, 3\r\n",                                   false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length:\r\n",                                        false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: 3\r\nContent-Length: 3\r\n",                 false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Content-Length: 3\r\nContent-Length: 8\r\n",                 false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Transfer-Encoding: chunked\r\n",                             true,  0,  false, false, WebDAVRefusalNone},
        {"transfer-encoding: Chunked\r\n",                             true,  0,  false, false, WebDAVRefusalNone},
        {"Transfer-Encoding: chunked\r\nX-Expected-Entity-Length: 99\r\n", true, 99, true, false, WebDAVRefusalNone},
        {"Content-Length: 3\r\nTransfer-Encoding: chunked\r\n",        false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Transfer-Encoding: chunked\r\nContent-Length: 3\r\n",        false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Transfer-Encoding: chunked, chunked\r\n",                    false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", false, 0, false, true,  WebDAVRefusalBadRequest},
        {"Transfer-Encoding:\r\n",                                     false, 0,  false, true,  WebDAVRefusalBadRequest},
        {"Transfer-Encoding: gzip, chunked\r\n",                       false, 0,  false, true,  WebDAVRefusalNotImplemented},
        {"Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n",  false, 0,  false, true,  WebDAVRefusalNotImplemented},
        {"Transfer-Encoding: chunked, gzip\r\n",                       false, 0,  false, true,  WebDAVRefusalNotImplemented},
        {"Transfer-Encoding: identity\r\n",                            false, 0,  false, true,  WebDAVRefusalNotImplemented},
        {"Connection: Keep-Alive\r\n",                                 false, 0,  false, false, WebDAVRefusalNone},
        {"Connection: close\r\n",                                      false, 0,  false, true,  WebDAVRefusalNone},
        {"Connection: TE\r\n",                                         false, 0,  false, true,  WebDAVRefusalNone},
    };
    // clang-format on
    WebDAVServedFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        // The table's text is placed directly before the final CRLF, so the empty first case
        // becomes a request with no headers at all.
        Ref<WebDAVContextObject> context = parsedRequest(std::string("PUT /f HTTP/1.1\r\n") + c.headers + "\r\n");
        EXPECT_EQ(context->m_bChunkedData, c.chunked);
        EXPECT_EQ(context->m_uiContentLength, c.length);
        EXPECT_EQ(context->m_bApproximateContentLength, c.approximate);
        EXPECT_EQ(context->m_bCloseConnection, c.close);
        EXPECT_EQ(context->m_iRefusedStatus, c.refused);
    }
}

// Calls the header reader on a hand-made list of lines, so neither a context nor a served folder
// is needed.
TEST(WebDAVRequest, DepthHeader) {
    struct Case {
        const char* header;  // nullptr: none
        int32_t depth;
    };
    // INT32_MAX stands for infinity and is also the answer when the header is missing. A number
    // too large for 32 bits stops at that value instead of wrapping, while text that is no number
    // gives 0, the narrowest depth.
    const Case cases[] = {{nullptr, INT32_MAX},
                          {"Depth: infinity", INT32_MAX},
                          {"Depth: Infinity", INT32_MAX},
                          {"Depth: 0", 0},
                          {"Depth: 1", 1},
                          {"depth:  1 ", 1},
                          {"Depth: x", 0},
                          {"Depth: 99999999999", INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header ? c.header : "none");
        // The request line takes index 0, as in a parsed request, and the header under test
        // follows it.
        Ref<MutableArray> lines = requestHeaderLines({"PROPFIND / HTTP/1.1"});
        if (c.header) lines->addObject(String::fromUTF8(c.header));
        EXPECT_EQ(GetDepthHeader(lines), c.depth);
    }
}

// Starts each case from an authenticated context for "Alice" and "Secret", then sets new
// credentials. The name is compared without regard to case, the password exactly.
TEST(WebDAVRequest, CredentialsKeepAuthenticationOnlyForTheSameNameAndPassword) {
    struct Case {
        const char* user;
        const char* password;
        bool staysAuthenticated;
    };
    const Case cases[] = {{"Alice", "Secret", true},
                          {"ALICE", "Secret", true},
                          {"Alice", "secret", false},
                          {"Bob", "Secret", false},
                          {nullptr, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "none") + "/" + (c.password ? c.password : "none"));
        Ref<WebDAVContextObject> context =
            WebDAVContextObject::init(String::fromUTF8("Alice"), String::fromUTF8("Secret"));
        // The state a successful login would leave is set by hand, so the test depends on
        // SetCredentials alone.
        context->m_bAuthenticated = true;
        context->m_psNOnce = String::fromUTF8("abc");
        context->SetCredentials(c.user ? String::fromUTF8(c.user) : nullptr,
                                c.password ? String::fromUTF8(c.password) : nullptr);
        EXPECT_EQ(context->m_bAuthenticated, c.staysAuthenticated);
        // The nonce shares the fate of the flag: both survive or both are cleared, so a login for
        // one user cannot carry over to another.
        EXPECT_EQ(context->m_psNOnce != nullptr, c.staysAuthenticated);
        // The stored name is checked only after a real change. For "ALICE" the test leaves open
        // which spelling the context keeps.
        if (!c.staysAuthenticated) {
            EXPECT_EQ(requestText(context->m_psUser), c.user ? c.user : "<none>");
        }
    }
}

// Separates what belongs to one request (buffer, lines, path, length, command) from what lasts as
// long as the connection (login, the wish to close, the form boundary).
TEST(WebDAVRequest, ResetEndsTheRequestButKeepsTheConnectionState) {
    WebDAVServedFolder folder;
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(String::fromUTF8("u"), String::fromUTF8("p"));
    context->m_pBuffer = requestBytes("PUT /a HTTP/1.1\r\nConnection: close\r\nContent-Length: 4\r\n\r\nbody");
    ASSERT_TRUE(ParseRequestHeaders(context->m_pBuffer, context));
    // This and the boundary are not produced by the request above, so they are set directly to see
    // whether Reset leaves them in place.
    context->m_bAuthenticated = true;
    context->m_psFormDataBoundary = String::fromUTF8("b");
    context->Reset();
    // Reset drops the whole buffer, including the 4 body bytes that were never consumed. Bytes of
    // a following request already in it would be lost too.
    EXPECT_EQ(context->m_pBuffer->length(), 0u);
    EXPECT_FALSE(context->m_bCached);
    EXPECT_EQ(context->m_pslHeaderLines, nullptr);
    EXPECT_EQ(context->m_psFileOrFolder, nullptr);
    EXPECT_EQ(context->m_uiContentLength, 0u);
    EXPECT_EQ(context->m_eCommand, WebDAVCommandUnknown);
    EXPECT_TRUE(context->m_bAuthenticated);
    // Set by this request's "Connection: close". Clearing it would keep open a connection that the
    // client asked to end.
    EXPECT_TRUE(context->m_bCloseConnection);
    EXPECT_EQ(requestText(context->m_psFormDataBoundary), "b");

    // The next request in the same buffer starts where the processed bytes were removed.
    context->m_pBuffer->appendBytes("xxGET / HTTP/1.1\r\n\r\n", 20);
    // Marks the two "x" bytes as already handled, as if they were the tail of an earlier body.
    context->m_uiBufferOffset = 2;
    // Has to come before the next parse: it cuts the first 2 bytes off, so the buffer starts with
    // "GET". Otherwise the method would read as "xxGET", which is no known command.
    context->RemoveProcessedData();
    ASSERT_TRUE(ParseRequestHeaders(context->m_pBuffer, context));
    EXPECT_EQ(context->m_eCommand, WebDAVCommandGet);
}

// Requests read one after another on one context, as a connection reads them: each one's texts
// are its own, and a text an earlier request handed out stays as it was.
TEST(WebDAVRequest, EachRequestOnAContextHasItsOwnTexts) {
    WebDAVServedFolder folder;
    struct Case {
        const char* request;
        const char* method;
        const char* uri;
        const char* args;
        const char* host;
        // The header lines expected after the request line, in the order sent.
        std::vector<std::string> lines;
    };
    // clang-format off
    const Case cases[] = {
        {"GET /a HTTP/1.1\r\nHost: one\r\nDepth: 1\r\n\r\n",        "GET",    "/a",   "HTTP/1.1", "one",    {"Host: one", "Depth: 1"}},
        {"GET /a HTTP/1.1\r\nHost: one\r\nDepth: 0\r\n\r\n",        "GET",    "/a",   "HTTP/1.1", "one",    {"Host: one", "Depth: 0"}},
        {"GET /a HTTP/1.0\r\nHost: two\r\n\r\n",                    "GET",    "/a",   "HTTP/1.0", "two",    {"Host: two"}},
        {"Get /b%20c HTTP/1.0\r\nHost: two\r\nX: y\r\n\r\n",      "Get",    "/b c", "HTTP/1.0", "two",    {"Host: two", "X: y"}},
        {"PUT /b%20c HTTP/1.0\r\n\r\n",                              "PUT",    "/b c", "HTTP/1.0", "<none>", {}},
        {"PUT /b%20c HTTP/1.0\r\nHost: two\r\n\r\n",                "PUT",    "/b c", "HTTP/1.0", "two",    {"Host: two"}},
    };
    // clang-format on
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    // References kept across later requests and resets, standing in for a caller that holds on to
    // a text longer than the request lasts.
    Ref<String> heldArgs, heldLine;
    // Neighbouring cases share some texts and differ in others, so a value wrongly carried over
    // shows up. The second differs from the first just in "Depth: 0", a line of the same length.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        ASSERT_TRUE(ParseRequestHeaders(requestBytes(c.request), context));
        EXPECT_EQ(requestText(context->m_psCommand), c.method);
        EXPECT_EQ(requestText(context->m_psDecodedURI), c.uri);
        EXPECT_EQ(requestText(context->m_psArgs), c.args);
        EXPECT_EQ(requestText(context->m_psHost), c.host);
        std::vector<std::string> lines;
        // Index 0 is the request line, which the method, URI and argument checks already cover.
        for (uint32_t i = 1; i < context->m_pslHeaderLines->count(); ++i)
            lines.push_back(requestText(cast<String>(context->m_pslHeaderLines->objectAtIndex(i))));
        EXPECT_EQ(lines, c.lines);
        // Held by someone else, the first request's texts must not change under them.
        if (!heldArgs) {
            // Taken from the first request before its Reset, so the strings outlive the context's
            // own use of them.
            heldArgs = context->m_psArgs;
            // Index 2 of the first request: 0 is the request line, 1 is "Host: one" and 2 is
            // "Depth: 1".
            heldLine = cast<String>(context->m_pslHeaderLines->objectAtIndex(2));
        }
        // Clears the request on the shared context, as has to happen between two requests on one
        // connection.
        context->Reset();
    }
    // Later requests had "HTTP/1.0" as arguments and "Depth: 0" as a line. If the parser overwrote
    // a string in place while someone else still held it, these two would show the newer text.
    EXPECT_EQ(requestText(heldArgs), "HTTP/1.1");
    EXPECT_EQ(requestText(heldLine), "Depth: 1");
}
