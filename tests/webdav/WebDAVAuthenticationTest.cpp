// Digest sign-in: the check of a request's Authorization and the challenge.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/Files.h"
#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVAuthentication.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVSignInRecords.h"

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
    std::string nonce;  // the one the exchange was challenged with when empty
};

// An item of a challenge ("nonce", "stale"), or "" without it.
std::string challengeItem(const std::string& response, const std::string& name) {
    const std::string challenge = WebDAVResponseHeader(response, "WWW-Authenticate");
    const size_t at = challenge.find(" " + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + name.size() + 2;
    const bool quoted = challenge[start] == '"';
    if (quoted) ++start;
    return challenge.substr(start, challenge.find(quoted ? "\"" : ",", start) - start);
}

// The nonce a new connection is challenged with.
std::string challengedNonce(WebDAVExchange& exchange) {
    const std::string response = exchange.exchange("OPTIONS / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 401 Unauthorized");
    return challengeItem(response, "nonce");
}

// An Authorization header as a client computes it against the nonce.
std::string digestHeader(const DigestFields& f, const std::string& nonce) {
    const std::string ha1 = md5Hex(f.user + ":" + f.realm + ":" + f.password);
    const std::string ha2 = md5Hex(f.method + ":" + f.uri);
    const std::string response = f.qop ? md5Hex(ha1 + ":" + nonce + ":" + f.nc + ":" + f.cnonce + ":auth:" + ha2)
                                       : md5Hex(ha1 + ":" + nonce + ":" + ha2);
    std::string header = "Authorization: Digest username=\"" + f.user + "\", realm=\"" + f.realm + "\", nonce=\"" +
                         nonce + "\", uri=\"" + f.uri + "\", response=\"" + response + "\"";
    if (f.qop) header += ", qop=auth, nc=" + f.nc + ", cnonce=\"" + f.cnonce + "\"";
    return header + "\r\n";
}

std::string digestRequest(const DigestFields& f, const std::string& nonce, const std::string& requestURI = "") {
    return f.method + " " + (requestURI.empty() ? f.uri : requestURI) + " HTTP/1.1\r\n" + digestHeader(f, nonce) +
           "\r\n";
}

// A request answering the exchange's own challenge (asked for first when the fields name none).
std::string digestRequest(WebDAVExchange& exchange, const DigestFields& f, const std::string& requestURI = "") {
    return digestRequest(f, f.nonce.empty() ? challengedNonce(exchange) : f.nonce, requestURI);
}

// The sign-in records' clock, moved by hand.
struct WebDAVTestClock {
    WebDAVTestClock() {
        ForgetWebDAVSignInRecords();
        SetWebDAVSignInClock([this] { return now; });
    }
    ~WebDAVTestClock() {
        SetWebDAVSignInClock(nullptr);
        ForgetWebDAVSignInRecords();
    }
    void advance(double seconds) {
        now += std::chrono::duration_cast<WebDAVSignInClock::duration>(std::chrono::duration<double>(seconds));
    }
    WebDAVSignInClock::time_point now = WebDAVSignInClock::now();
};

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
        DigestFields fields;
        bool passes;
        std::string requestURI = "";
        std::string raw = "";  // sent as it stands when given
    };
    const Case cases[] = {
        {"right password", DigestFields(), true},
        {"wrong password", wrongPassword, false},
        {"realm in other case", realmCase, true},
        {"nonce count past 9", laterCount, true},
        {"without qop", noQop, true},
        {"another user", otherUser, false},
        {"no Authorization", {}, false, "", "OPTIONS / HTTP/1.1\r\n\r\n"},
        {"Basic", {}, false, "", "OPTIONS / HTTP/1.1\r\nAuthorization: Basic YW5uYTpzM2NyZXQ=\r\n\r\n"},
        // The uri item names the request's target as sent, or decoded; never another one.
        {"escaped uri as sent", escapedURI, true},
        {"escaped uri decoded", decodedURI, true, "/a%20b.txt"},
        {"another target", otherTarget, false, "/a%20b.txt"},
    };
    for (const Case& c : cases) {
        WebDAVExchange exchange("anna", "s3cret");
        const std::string nonce = challengedNonce(exchange);
        const std::string response =
            exchange.exchange(c.raw.empty() ? digestRequest(c.fields, nonce, c.requestURI) : c.raw);
        EXPECT_EQ(WebDAVStatusLine(response), c.passes ? "HTTP/1.1 200 OK" : "HTTP/1.1 401 Unauthorized") << c.what;
        EXPECT_EQ(exchange.context()->m_bAuthenticated, c.passes) << c.what;
        EXPECT_FALSE(exchange.closed()) << c.what;
        if (!c.passes) {
            // A wrong answer is challenged again with the same nonce, and not as stale.
            EXPECT_EQ(WebDAVResponseHeader(response, "WWW-Authenticate"),
                      "Digest realm=\"Tessary\", algorithm=\"MD5\", nonce=\"" + nonce + "\", qop=\"auth\"")
                << c.what;
            EXPECT_NE(WebDAVResponseBody(response).find("<h1>401 - Unauthorized</h1>"), std::string::npos);
        }
    }
}

TEST(WebDAVAuthentication, ASignedInConnectionStaysSignedIn) {
    WebDAVServedFolder folder;
    WebDAVExchange exchange("anna", "s3cret");
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange(digestRequest(exchange, DigestFields()))), "HTTP/1.1 200 OK");
    DigestFields wrong;
    wrong.password = "nope";
    wrong.nonce = exchange.context()->m_psNOnce->toUTF8();
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange(digestRequest(exchange, wrong))), "HTTP/1.1 200 OK");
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

TEST(WebDAVAuthentication, EachConnectionIsChallengedWithANewRandomNonce) {
    WebDAVServedFolder folder;
    WebDAVExchange first("anna", "s3cret"), second("anna", "s3cret");
    const std::string a = challengedNonce(first), b = challengedNonce(second);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
    // Asked again on the same connection, the nonce stays while it lives.
    EXPECT_EQ(challengedNonce(first), a);
    // The program's old fixed nonce signs nobody in, even with the right password: the answer is
    // told stale, with a new nonce.
    DigestFields fixed;
    fixed.nonce = md5Hex("Tessary local-network sharing");
    const std::string response = first.exchange(digestRequest(first, fixed));
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(challengeItem(response, "stale"), "true");
}

TEST(WebDAVAuthentication, ACapturedAnswerDoesNotSignInAgain) {
    WebDAVServedFolder folder;
    WebDAVTestClock clock;
    struct Case {
        const char* what;
        // The first answer, on its own connection, and then the one sent on a new connection.
        DigestFields first, then;
        bool thenPasses;
        double secondsBetween = 0;
    };
    DigestFields count5;
    count5.nc = "00000005";
    DigestFields count3;
    count3.nc = "00000003";
    DigestFields count6;
    count6.nc = "00000006";
    DigestFields otherClientNonce = count5;
    otherClientNonce.cnonce = "ffff0000";
    DigestFields noQop;
    noQop.qop = false;
    DigestFields wrong;
    wrong.password = "guess";
    const Case cases[] = {
        {"the same header replayed", DigestFields(), DigestFields(), false},
        {"the same count with another client nonce", count5, otherClientNonce, false},
        {"a count going back", count5, count3, false},
        {"a count going on", count5, count6, true},
        {"an answer without a count, twice", noQop, noQop, false},
        {"a count after an answer without one", noQop, count5, false},
        {"a wrong answer first", wrong, DigestFields(), true},
        {"the nonce expired", DigestFields(), count6, false, kWebDAVNonceLifetimeSeconds},
        {"the nonce nearly expired", DigestFields(), count6, true, kWebDAVNonceLifetimeSeconds - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebDAVExchange first("anna", "s3cret");
        const std::string nonce = challengedNonce(first);
        first.exchange(digestRequest(c.first, nonce));
        clock.advance(c.secondsBetween);
        // Another connection, as a client that keeps its nonce does, or one that captured it.
        WebDAVExchange second("anna", "s3cret");
        const std::string response = second.exchange(digestRequest(c.then, nonce));
        EXPECT_EQ(WebDAVStatusLine(response), c.thenPasses ? "HTTP/1.1 200 OK" : "HTTP/1.1 401 Unauthorized");
        EXPECT_EQ(second.context()->m_bAuthenticated, c.thenPasses);
        if (!c.thenPasses) {
            // The right password with a nonce that cannot be taken: the client may answer the
            // new nonce without asking its user again, and that passes.
            EXPECT_EQ(challengeItem(response, "stale"), "true");
            const std::string fresh = challengeItem(response, "nonce");
            EXPECT_NE(fresh, nonce);
            EXPECT_EQ(WebDAVStatusLine(second.exchange(digestRequest(c.then, fresh))), "HTTP/1.1 200 OK");
        }
        clock.advance(kWebDAVNonceLifetimeSeconds);
    }
}

TEST(WebDAVAuthentication, RepeatedFailuresFromOneAddressWaitLongerAndLonger) {
    WebDAVServedFolder folder;
    WebDAVTestClock clock;
    DigestFields wrong;
    wrong.password = "guess";
    const auto attempt = [&](WebDAVExchange& exchange, const DigestFields& fields) {
        DigestFields f = fields;
        f.nonce = challengedNonce(exchange);
        exchange.feed(digestRequest(f, f.nonce));
    };
    // The first failures are answered at once, each on a connection of its own.
    for (uint32_t i = 0; i < kWebDAVFreeSignInFailures; ++i) {
        WebDAVExchange exchange("anna", "s3cret", "192.0.2.7");
        attempt(exchange, wrong);
        EXPECT_EQ(exchange.held(), 0) << i;
        EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 401 Unauthorized") << i;
    }
    // Then each answer waits before it is looked at, twice as long after each failure; the
    // right password waits too, or the wait would tell a guess that passed.
    double expected = kWebDAVFirstSignInWaitSeconds;
    for (int round = 0; round < 3; ++round) {
        WebDAVExchange exchange("anna", "s3cret", "192.0.2.7");
        attempt(exchange, wrong);
        EXPECT_DOUBLE_EQ(exchange.held(), expected) << round;
        EXPECT_EQ(exchange.take(), "") << round;
        // Another connection from the address waits behind it; another address does not wait.
        WebDAVExchange beside("anna", "s3cret", "192.0.2.7");
        attempt(beside, DigestFields());
        EXPECT_GT(beside.held(), 0) << round;
        WebDAVExchange elsewhere("anna", "s3cret", "192.0.2.8");
        attempt(elsewhere, DigestFields());
        EXPECT_EQ(elsewhere.held(), 0);
        EXPECT_EQ(WebDAVStatusLine(elsewhere.take()), "HTTP/1.1 200 OK");
        // Handed back before its time, the answer waits for what is left.
        clock.advance(expected / 2);
        exchange.resume();
        EXPECT_DOUBLE_EQ(exchange.held(), expected / 2) << round;
        clock.advance(expected / 2);
        exchange.resume();
        EXPECT_EQ(exchange.held(), 0);
        EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 401 Unauthorized") << round;
        expected *= 2;
    }
    // An upload whose answer waited is reported once it passes, as any other.
    DigestFields put;
    put.method = "PUT";
    put.uri = "/held.txt";
    WebDAVExchange upload("anna", "s3cret", "192.0.2.7");
    while (DequeueServerNotification()) {
    }
    const std::string putNonce = challengedNonce(upload);
    const std::string putRequest = digestRequest(put, putNonce);
    upload.feed(putRequest.substr(0, putRequest.size() - 2) + "Content-Length: 2\r\n\r\nok");
    EXPECT_DOUBLE_EQ(upload.held(), expected);
    EXPECT_EQ(DequeueServerNotification(), nullptr);
    clock.advance(expected);
    upload.resume();
    EXPECT_EQ(WebDAVStatusLine(upload.take()), "HTTP/1.1 201 Created");
    EXPECT_EQ(ReadFileText(folder.root() + "/held.txt"), "ok");
    const Ref<NotificationObject> started = DequeueServerNotification();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->m_eType, ServerNotificationUploadStarted);
    while (DequeueServerNotification()) {
    }
    // The right password then passes at once, and the failures are forgotten.
    WebDAVExchange right("anna", "s3cret", "192.0.2.7");
    attempt(right, DigestFields());
    EXPECT_EQ(right.held(), 0);
    EXPECT_EQ(WebDAVStatusLine(right.take()), "HTTP/1.1 200 OK");
    WebDAVExchange again("anna", "s3cret", "192.0.2.7");
    attempt(again, wrong);
    EXPECT_EQ(again.held(), 0);
    // However many failures, a request without an answer is challenged at once.
    for (int i = 0; i < 10; ++i) {
        WebDAVExchange exchange("anna", "s3cret", "192.0.2.7");
        attempt(exchange, wrong);
    }
    WebDAVExchange plain("anna", "s3cret", "192.0.2.7");
    EXPECT_EQ(WebDAVStatusLine(plain.exchange("OPTIONS / HTTP/1.1\r\n\r\n")), "HTTP/1.1 401 Unauthorized");
    EXPECT_LE(WebDAVSignInWaitAfterFailures(1000), kWebDAVMaxSignInWaitSeconds);
}
