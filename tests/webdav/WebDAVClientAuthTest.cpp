// The WebDAV client's answers to Basic and Digest challenges, and its cookies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVClientRequests.h"

using namespace tsr;

namespace {

Ref<MutableArray> authLines(std::initializer_list<const char*> lines) {
    Ref<MutableArray> out = MutableArray::create();
    for (const char* line : lines) out->addObject(String::fromUTF8(line));
    return out;
}

std::string authUtf8(const String* text) { return text ? text->toUTF8() : std::string("<none>"); }

std::string authorizationOf(HTTPAuthContext* context) {
    Ref<MutableArray> lines;
    AddAuthorizationHeader(&lines, context);
    if (!lines) return "";
    EXPECT_EQ(lines->count(), 1u);
    return authUtf8(cast<String>(lines->objectAtIndex(0)));
}

std::string cookieOf(HTTPAuthContext* context) {
    Ref<MutableArray> lines;
    AddCookieHeader(&lines, context);
    return lines ? authUtf8(cast<String>(lines->objectAtIndex(0))) : "";
}

}  // namespace

TEST(WebDAVClientAuth, DigestAnswerMatchesTheRFC2617Example) {
    Ref<String> cnonce = u"0a4f113b"_s;
    const Ref<String> answer =
        ComputeDigestResponse(u"testrealm@host.com"_s, u"Mufasa"_s, u"Circle Of Life"_s, u"GET"_s, u"/dir/index.html"_s,
                              u"dcd98b7102dd2f0e8b11d0f600bfb0c093"_s, u"auth"_s, 1, &cnonce);
    EXPECT_EQ(authUtf8(answer), "6629fae49393a05397450978507c4ef1");
    EXPECT_EQ(authUtf8(cnonce), "0a4f113b");
    // Without qop: MD5(HA1:nonce:HA2), HA1 and HA2 of the same example.
    const Ref<String> plain =
        ComputeDigestResponse(u"testrealm@host.com"_s, u"Mufasa"_s, u"Circle Of Life"_s, u"GET"_s, u"/dir/index.html"_s,
                              u"dcd98b7102dd2f0e8b11d0f600bfb0c093"_s, nullptr, 1, &cnonce);
    EXPECT_EQ(authUtf8(plain), "670fd8c2df070c60b045671b8b24ff02");
}

TEST(WebDAVClientAuth, ChallengesChooseSchemeAndQop) {
    const struct {
        const char* name;
        std::vector<const char*> challenges;
        bool ok;
        bool setUp;
        const char* scheme;  // of the Authorization line
        bool hasQop;
    } cases[] = {
        // Basic listed first: Digest is still taken, so the password does not travel readable.
        {"basic then digest",
         {"WWW-Authenticate: Basic realm=\"r\"", "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth\""},
         true,
         true,
         "Digest",
         true},
        {"basic alone", {"WWW-Authenticate: Basic realm=\"files\""}, true, true, "Basic", false},
        {"qop list with auth-int first",
         {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth-int,auth\""},
         true,
         true,
         "Digest",
         true},
        {"qop auth-int only",
         {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\""},
         true,
         true,
         "Digest",
         false},
        {"no qop", {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\""}, true, true, "Digest", false},
        {"explicit MD5",
         {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", algorithm=MD5"},
         true,
         true,
         "Digest",
         false},
        {"session variant only",
         {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", algorithm=MD5-sess"},
         false,
         false,
         nullptr,
         false},
        {"SHA-256 then MD5",
         {"WWW-Authenticate: Digest realm=\"r\", nonce=\"a\", algorithm=SHA-256",
          "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", algorithm=MD5"},
         true,
         true,
         "Digest",
         false},
        {"unknown scheme", {"WWW-Authenticate: Negotiate"}, false, false, nullptr, false},
        {"no challenge", {}, false, false, nullptr, false},
        // A challenge without realm leaves the context not set up: nothing is sent.
        {"basic without realm", {"WWW-Authenticate: Basic"}, true, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"user"_s, u"pass"_s);
        Ref<MutableArray> lines = authLines({"HTTP/1.1 401 Unauthorized"});
        for (const char* challenge : c.challenges) lines->addObject(String::fromUTF8(challenge));
        EXPECT_EQ(ParseAuthChallenge(context, lines, u"PROPFIND"_s, u"/d/"_s), c.ok);
        EXPECT_EQ(context->IsSetup(), c.setUp);
        const std::string header = authorizationOf(context);
        if (!c.scheme) {
            EXPECT_EQ(header, "");
            continue;
        }
        EXPECT_EQ(header.rfind(std::string("Authorization: ") + c.scheme + " ", 0), 0u) << header;
        EXPECT_EQ(header.find("qop=\"auth\"") != std::string::npos, c.hasQop) << header;
        EXPECT_EQ(header.find(",nc=00000001") != std::string::npos, c.hasQop) << header;
    }
}

TEST(WebDAVClientAuth, DigestHeaderCarriesTheChallengeParametersInOrder) {
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"Mufasa"_s, u"Circle Of Life"_s);
    context->m_psCNOnce = u"0a4f113b"_s;
    Ref<MutableArray> lines =
        authLines({"HTTP/1.1 401 Unauthorized",
                   "WWW-Authenticate: Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
                   "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""});
    ASSERT_TRUE(ParseAuthChallenge(context, lines, u"GET"_s, u"/dir/index.html"_s));
    EXPECT_EQ(authorizationOf(context),
              "Authorization: Digest username=\"Mufasa\",realm=\"testrealm@host.com\","
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\",uri=\"/dir/index.html\","
              "response=\"6629fae49393a05397450978507c4ef1\",opaque=\"5ccc069c403ebaf9f0171e9517f40e41\","
              "qop=\"auth\",cnonce=\"0a4f113b\",nc=00000001");
    // The answer stays that of the challenged request until the next challenge.
    EXPECT_EQ(authorizationOf(context).find("uri=\"/dir/index.html\"") != std::string::npos, true);
    context->Reset();
    EXPECT_FALSE(context->IsSetup());
    EXPECT_EQ(authorizationOf(context), "");
}

TEST(WebDAVClientAuth, ClientNonceIsRandomPerContext) {
    Ref<HTTPAuthContext> a = HTTPAuthContext::init(u"u"_s, u"p"_s);
    Ref<HTTPAuthContext> b = HTTPAuthContext::init(u"u"_s, u"p"_s);
    ASSERT_TRUE(a->m_psCNOnce && b->m_psCNOnce);
    EXPECT_EQ(a->m_psCNOnce->length(), 32u);
    EXPECT_NE(authUtf8(a->m_psCNOnce), authUtf8(b->m_psCNOnce));
}

TEST(WebDAVClientAuth, BasicAnswerIsBase64OfASCIICredentials) {
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"Aladdin"_s, u"open sesame"_s);
    ASSERT_TRUE(ParseAuthChallenge(context, authLines({"WWW-Authenticate: Basic realm=\"x\""}), u"GET"_s, u"/"_s));
    EXPECT_EQ(authorizationOf(context), "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    // Credentials outside ASCII have no Basic form: no line rather than a mangled one.
    Ref<HTTPAuthContext> wide = HTTPAuthContext::init(u"Jürgen"_s, u"p"_s);
    ASSERT_TRUE(ParseAuthChallenge(wide, authLines({"WWW-Authenticate: Basic realm=\"x\""}), u"GET"_s, u"/"_s));
    EXPECT_EQ(authorizationOf(wide), "");
}

TEST(WebDAVClientAuth, ParametersAreFoundWithoutCaseAndQuotes) {
    Ref<MutableArray> pieces = authLines({" Realm = \"a, b\"", "nonce=xyz", "flag"});
    Ref<String> value = u"kept"_s;
    EXPECT_TRUE(GetAuthParam(pieces, u"realm"_s, &value));
    EXPECT_EQ(authUtf8(value), "a, b");
    EXPECT_TRUE(GetAuthParam(pieces, u"NONCE"_s, &value));
    EXPECT_EQ(authUtf8(value), "xyz");
    value = u"kept"_s;
    EXPECT_FALSE(GetAuthParam(pieces, u"opaque"_s, &value));
    EXPECT_EQ(authUtf8(value), "kept");
    EXPECT_EQ(authUtf8(ChooseQop(u"auth-int, AUTH"_s)), "auth");
    EXPECT_EQ(ChooseQop(u"auth-int"_s), nullptr);
}

TEST(WebDAVClientAuth, CookiesAreTakenFromTheFirstSetCookieAndSentOnListings) {
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"u"_s, u"p"_s);
    TakeResponseCookies(context, authLines({"HTTP/1.1 207 Multi-Status", "Set-Cookie: sid=abc; path=/; HttpOnly",
                                            "Set-Cookie: other=1"}));
    ASSERT_EQ(context->m_pCookies->count(), 1u);
    const HTTPCookie* cookie = cast<HTTPCookie>(context->m_pCookies->objectAtIndex(0));
    EXPECT_EQ(authUtf8(cookie->m_psPath), "/");
    EXPECT_TRUE(cookie->m_bHTTPOnly);
    EXPECT_FALSE(cookie->m_bSecure);
    EXPECT_EQ(cookieOf(context), "Cookie: sid=abc");

    // The same path replaces the pairs; another path adds a cookie that is never sent.
    TakeResponseCookies(context,
                        authLines({"Set-Cookie: sid=new; a=\"x;y\"; Path=/; Secure; expires=Wed, 01 Jan 2031"}));
    ASSERT_EQ(context->m_pCookies->count(), 1u);
    EXPECT_EQ(cookieOf(context), "Cookie: sid=new;a=\"x;y\"");
    EXPECT_TRUE(cookie->m_bSecure);
    EXPECT_EQ(authUtf8(cookie->m_psExpires), "Wed, 01 Jan 2031");
    TakeResponseCookies(context, authLines({"Set-Cookie: z=9; path=/other"}));
    EXPECT_EQ(context->m_pCookies->count(), 2u);
    EXPECT_EQ(cookieOf(context), "Cookie: sid=new;a=\"x;y\"");

    // Without domain and path every answer adds a cookie of its own.
    Ref<HTTPAuthContext> bare = HTTPAuthContext::init(u"u"_s, u"p"_s);
    TakeResponseCookies(bare, authLines({"Set-Cookie: a=1"}));
    TakeResponseCookies(bare, authLines({"Set-Cookie: a=2"}));
    EXPECT_EQ(bare->m_pCookies->count(), 2u);
    EXPECT_EQ(cookieOf(bare), "Cookie: a=1");
    // Empty pieces between and after the semicolons are skipped.
    Ref<HTTPAuthContext> gaps = HTTPAuthContext::init(u"u"_s, u"p"_s);
    TakeResponseCookies(gaps, authLines({"Set-Cookie: sid=;; b=2; path=/;"}));
    EXPECT_EQ(cookieOf(gaps), "Cookie: sid=;b=2");
    Ref<HTTPAuthContext> none = HTTPAuthContext::init(u"u"_s, u"p"_s);
    TakeResponseCookies(none, authLines({"HTTP/1.1 207 Multi-Status"}));
    EXPECT_EQ(cookieOf(none), "");
}
