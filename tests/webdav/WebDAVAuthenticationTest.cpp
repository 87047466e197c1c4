// Digest sign-in: the check of a request's Authorization and the challenge.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "tests/support/Files.h"
#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVAuthentication.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// MD5 in lower-case hexadecimal, from the crypto library directly.
std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

struct DigestFields {
    std::string user = "anna";
    std::string realm = "Tessary";
    std::string password = "s3cret";
    std::string method = "OPTIONS";
    std::string uri = "/";
    std::string nc = "00000001";
    std::string cnonce = "0a4f113b";
    bool qop = true;
};

// An Authorization header as a client computes it against the server's nonce.
std::string digestHeader(const DigestFields& f) {
    const std::string nonce = GetWebDAVNOnce()->toUTF8();
    const std::string ha1 = md5Hex(f.user + ":" + f.realm + ":" + f.password);
    const std::string ha2 = md5Hex(f.method + ":" + f.uri);
    const std::string response = f.qop ? md5Hex(ha1 + ":" + nonce + ":" + f.nc + ":" + f.cnonce + ":auth:" + ha2)
                                       : md5Hex(ha1 + ":" + nonce + ":" + ha2);
    std::string header = "Authorization: Digest username=\"" + f.user + "\", realm=\"" + f.realm + "\", nonce=\"" +
                         nonce + "\", uri=\"" + f.uri + "\", response=\"" + response + "\"";
    if (f.qop) header += ", qop=auth, nc=" + f.nc + ", cnonce=\"" + f.cnonce + "\"";
    return header + "\r\n";
}

std::string digestRequest(const DigestFields& f, const std::string& requestURI = "") {
    return f.method + " " + (requestURI.empty() ? f.uri : requestURI) + " HTTP/1.1\r\n" + digestHeader(f) + "\r\n";
}

}  // namespace

TEST(WebDAVAuthentication, RequestsPassOrAreChallenged) {
    WebDAVServedFolder folder;
    folder.make("a b.txt", "x");
    DigestFields wrongPassword;
    wrongPassword.password = "S3CRET";
    DigestFields realmCase;
    realmCase.realm = "TESSARY";
    DigestFields laterCount;
    laterCount.nc = "0000000a";
    DigestFields noQop;
    noQop.qop = false;
    DigestFields otherUser;
    otherUser.user = "bob";
    DigestFields escapedURI;
    escapedURI.method = "HEAD";
    escapedURI.uri = "/a%20b.txt";
    DigestFields decodedURI = escapedURI;
    decodedURI.uri = "/a b.txt";
    DigestFields otherTarget = escapedURI;
    otherTarget.uri = "/other.txt";
    struct Case {
        const char* what;
        std::string request;
        bool passes;
    };
    const Case cases[] = {
        {"right password", digestRequest(DigestFields()), true},
        {"wrong password", digestRequest(wrongPassword), false},
        {"realm in other case", digestRequest(realmCase), true},
        {"nonce count past 9", digestRequest(laterCount), true},
        {"without qop", digestRequest(noQop), true},
        {"another user", digestRequest(otherUser), false},
        {"no Authorization", "OPTIONS / HTTP/1.1\r\n\r\n", false},
        {"Basic", "OPTIONS / HTTP/1.1\r\nAuthorization: Basic YW5uYTpzM2NyZXQ=\r\n\r\n", false},
        // The uri item names the request's target as sent, or decoded; never another one.
        {"escaped uri as sent", digestRequest(escapedURI), true},
        {"escaped uri decoded", digestRequest(decodedURI, "/a%20b.txt"), true},
        {"another target", digestRequest(otherTarget, "/a%20b.txt"), false},
    };
    for (const Case& c : cases) {
        WebDAVExchange exchange("anna", "s3cret");
        const std::string response = exchange.exchange(c.request);
        EXPECT_EQ(WebDAVStatusLine(response), c.passes ? "HTTP/1.1 200 OK" : "HTTP/1.1 401 Unauthorized") << c.what;
        EXPECT_EQ(exchange.context()->m_bAuthenticated, c.passes) << c.what;
        EXPECT_FALSE(exchange.closed()) << c.what;
        if (!c.passes) {
            EXPECT_EQ(WebDAVResponseHeader(response, "WWW-Authenticate"),
                      "Digest realm=\"Tessary\", algorithm=\"MD5\", nonce=\"" + GetWebDAVNOnce()->toUTF8() +
                          "\", qop=\"auth\"")
                << c.what;
            EXPECT_NE(WebDAVResponseBody(response).find("<h1>401 - Unauthorized</h1>"), std::string::npos);
        }
    }
}

TEST(WebDAVAuthentication, ASignedInConnectionStaysSignedIn) {
    WebDAVServedFolder folder;
    WebDAVExchange exchange("anna", "s3cret");
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange(digestRequest(DigestFields()))), "HTTP/1.1 200 OK");
    DigestFields wrong;
    wrong.password = "nope";
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange(digestRequest(wrong))), "HTTP/1.1 200 OK");
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange("OPTIONS / HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");
    // New credentials sign the connection out.
    exchange.context()->SetCredentials(u"anna"_s, u"other"_s);
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange("OPTIONS / HTTP/1.1\r\n\r\n")), "HTTP/1.1 401 Unauthorized");
    // Without a user name nothing is asked.
    WebDAVExchange open;
    EXPECT_EQ(WebDAVStatusLine(open.exchange("OPTIONS / HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");
}

TEST(WebDAVAuthentication, AChallengedUploadIsNotWrittenAndItsBodyNotReadAsARequest) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("keep.txt", "kept");
    WebDAVExchange exchange("anna", "s3cret");
    exchange.feed("PUT /keep.txt HTTP/1.1\r\nContent-Length: 30\r\n\r\nOPTIONS / HTTP/1.1\r\n\r\n");
    const std::string response = exchange.take();
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(response.find("200 OK"), std::string::npos);
    EXPECT_TRUE(exchange.closed());
    EXPECT_EQ(ReadFileText(path), "kept");
    WebDAVExchange post("anna", "s3cret");
    post.feed("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(post.take()), "HTTP/1.1 401 Unauthorized");
    EXPECT_TRUE(post.closed());
}
