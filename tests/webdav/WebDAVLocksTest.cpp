// LOCK and UNLOCK: granted locks with Coded-URL tokens, refreshes by either form of token, the
// bounded list, and the client that is turned away.
#include <gtest/gtest.h>

#include <string>

#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "tests/webdav/WebDAVXMLCheck.h"
#include "webdav/WebDAVLocks.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::string lockRequest(const std::string& path, const std::string& headers, const std::string& body) {
    WebDAVExchange exchange;
    return exchange.exchange("LOCK " + path + " HTTP/1.1\r\nHost: h\r\n" + headers +
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

const std::string kExclusiveWrite =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:exclusive/>"
    "</D:lockscope><D:locktype><D:write/></D:locktype><D:owner>me</D:owner></D:lockinfo>";

// The number inside "<opaquelocktoken:N>".
std::string tokenOf(const std::string& response) {
    const std::string header = WebDAVResponseHeader(response, "Lock-Token");
    const size_t colon = header.find(':');
    return header.substr(colon + 1, header.size() - colon - 2);
}

}  // namespace

TEST(WebDAVLocks, ALockIsGrantedWithACodedURLAndRefreshedByEitherForm) {
    WebDAVServedFolder folder;
    const std::string response = lockRequest("/a.txt", "", kExclusiveWrite);
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 201 Created");
    const std::string header = WebDAVResponseHeader(response, "Lock-Token");
    ASSERT_TRUE(header.starts_with("<opaquelocktoken:") && header.ends_with(">")) << header;
    const std::string token = tokenOf(response);
    EXPECT_FALSE(token.empty());
    const std::string body = WebDAVResponseBody(response);
    EXPECT_EQ(WebDAVXMLProblem(body), "") << body;
    EXPECT_NE(body.find("<D:lockscope>\r\n                <D:exclusive/>\r\n"), std::string::npos);
    EXPECT_NE(body.find("<D:locktype>\r\n                <D:write/>\r\n"), std::string::npos);
    EXPECT_NE(body.find("<D:href>opaquelocktoken:" + token + "</D:href>"), std::string::npos);
    EXPECT_NE(body.find("<D:owner>\r\n            </D:owner>"), std::string::npos) << "the owner is not echoed";

    for (const std::string& ifValue : {"(<opaquelocktoken:" + token + ">)", token}) {
        const std::string refreshed = lockRequest("/a.txt", "If: " + ifValue + "\r\n", "");
        EXPECT_EQ(WebDAVStatusLine(refreshed), "HTTP/1.1 201 Created") << ifValue;
        EXPECT_EQ(tokenOf(refreshed), token);
        EXPECT_NE(WebDAVResponseBody(refreshed).find("<D:exclusive/>"), std::string::npos) << "the stored scope";
    }
    const std::string unknown = lockRequest("/a.txt", "If: (<opaquelocktoken:999999999>)\r\n", "");
    EXPECT_EQ(WebDAVStatusLine(unknown), "HTTP/1.1 400 Lock not found");
    EXPECT_EQ(WebDAVResponseHeader(unknown, "Content-Length"), "0");

    // UNLOCK forgets it, and answers alike for a lock that never was.
    for (const std::string& value : {"<opaquelocktoken:" + token + ">", std::string("opaquelocktoken:424242")}) {
        WebDAVExchange exchange;
        EXPECT_EQ(exchange.exchange("UNLOCK /a.txt HTTP/1.1\r\nLock-Token: " + value + "\r\n\r\n"),
                  "HTTP/1.1 204 No content\r\n\r\n");
    }
    EXPECT_EQ(FindLockToken(String::fromUTF8(token)), -1);
    WebDAVExchange noToken;
    EXPECT_EQ(WebDAVStatusLine(noToken.exchange("UNLOCK /a.txt HTTP/1.1\r\n\r\n")),
              "HTTP/1.1 400 Bad Request - no lock token");
}

TEST(WebDAVLocks, BodiesWithoutAScopeStillGetAReadableLock) {
    WebDAVServedFolder folder;
    const std::string bodies[] = {"", "not xml <<", "<D:other xmlns:D=\"DAV:\"/>",
                                  "<D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><a:b:c/></D:lockscope></D:lockinfo>"};
    for (const std::string& body : bodies) {
        const std::string response = lockRequest("/x", "", body);
        EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 201 Created") << body;
        const std::string answer = WebDAVResponseBody(response);
        EXPECT_EQ(WebDAVXMLProblem(answer), "") << answer;
        EXPECT_NE(answer.find("<D:lockscope>\r\n            </D:lockscope>"), std::string::npos) << answer;
    }
}

// A scope or type named with letters beyond ASCII comes back in UTF-8, like the rest of the
// answer (a byte of its own would be no UTF-8; a letter beyond U+00FF left no answer at all).
TEST(WebDAVLocks, ScopeAndTypeNamesBeyondASCIIComeBackInUTF8) {
    WebDAVServedFolder folder;
    const std::string body =
        "<D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:exklüsiv/></D:lockscope><D:locktype><D:€crire/>"
        "</D:locktype></D:lockinfo>";
    const std::string response = lockRequest("/x", "", body);
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 201 Created");
    const std::string answer = WebDAVResponseBody(response);
    EXPECT_EQ(WebDAVXMLProblem(answer), "") << answer;
    EXPECT_NE(answer.find("<D:exklüsiv/>"), std::string::npos) << answer;
    EXPECT_NE(answer.find("<D:€crire/>"), std::string::npos) << answer;
}

TEST(WebDAVLocks, TheWebFoldersClientIsTurnedAway) {
    WebDAVServedFolder folder;
    for (const char* method : {"LOCK", "UNLOCK"}) {
        WebDAVExchange exchange;
        const std::string response =
            exchange.exchange(std::string(method) +
                              " /a HTTP/1.1\r\nUser-Agent: microsoft data access internet publishing provider dav\r\n"
                              "Lock-Token: <opaquelocktoken:1>\r\n\r\n");
        EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 400 Bad Request") << method;
    }
}

TEST(WebDAVLocks, TheListForgetsItsOldestBeyondItsBound) {
    WebDAVServedFolder folder;
    const Ref<String> first = u"bound-first"_s;
    AddLockToken(u"/a"_s, first, u"exclusive"_s, u"write"_s, nullptr);
    for (size_t i = 0; i < kWebDAVMaxLocks; ++i)
        AddLockToken(u"/a"_s, String::fromUTF8("bound-" + std::to_string(i)), nullptr, nullptr, nullptr);
    EXPECT_EQ(CountLockTokens(), kWebDAVMaxLocks);
    EXPECT_EQ(FindLockToken(first), -1);
    EXPECT_EQ(FindLockToken(u"bound-0"_s), 0);
    std::u16string scope, type, owner;
    EXPECT_TRUE(GetLockTokenInfo(u"bound-5"_s, &scope, &type, &owner));
    EXPECT_EQ(scope, u"");
    RemoveLockToken(u"bound-5"_s);
    EXPECT_FALSE(GetLockTokenInfo(u"bound-5"_s, &scope, &type, &owner));
}

TEST(WebDAVLocks, TokensAreTakenFromCodedURLsAndLists) {
    struct Case {
        const char16_t* value;
        const char16_t* token;
    };
    const Case cases[] = {
        {u"<opaquelocktoken:12>", u"12"},
        {u"(<opaquelocktoken:7>)", u"7"},
        {u" 5 ", u"5"},
        {u"opaquelocktoken:3", u"3"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractLockToken(c.value), c.token) << std::u16string_view(c.value).size();
}
