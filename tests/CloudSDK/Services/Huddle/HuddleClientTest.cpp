// The Huddle REST client on the wire against the fake server: each request kind's method, header
// fields and body bytes; what answers become (empty, JSON, not JSON, a download); requests that
// overlap keeping their states; what a redirect carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CloudSDK/Services/Huddle/HuddleClient.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/Huddle/HuddleFakeServer.h"

namespace tsr {
namespace {

using testing::CloudLoggedRequest;
using testing::HuddleFakeServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kKnownToken = "tok-known";

// What the client reports, in order: "ok <state> <answer JSON or none>", "fail <state> <code>",
// "data <state> <bytes as sent>".
class HuddleEvents : public Object, public HuddleDelegate {
public:
    std::vector<std::string> events;
    static std::string name(Object* state) {
        auto* text = cast<String>(state);
        return text ? text->toUTF8() : std::string("(none)");
    }
    void operationSucceeded(Object* state, Object* result) override {
        events.push_back("ok " + name(state) + " " +
                         (result ? JSONSerialization::stringWithJSONObject(result) : std::string("none")));
    }
    void operationFailed(HuddleError* error, Object* state) override {
        events.push_back("fail " + name(state) + " " + std::to_string(error ? error->code() : 0));
    }
    void fileDownloadOperationProgressed(Object* state, Data* data) override {
        events.push_back("data " + name(state) + " " +
                         std::string(reinterpret_cast<const char*>(data->bytes()), data->length()));
    }
    bool waitFor(size_t count) {
        return testing::RunMainLoopUntil([&] { return events.size() >= count; });
    }
};

class HuddleClientWire : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = server.start(std::string("--known-token ") + kKnownToken);
        if (!why.empty()) GTEST_SKIP() << why;
        testing::HuddleTestIds::install();
        events = make<HuddleEvents>();
        client = HuddleClient::initWithBaseURL(server.api("/entry"), events.get());
        Ref<HuddleAuthorization> auth = client->session()->authForService();
        Ref<CloudOAuthData> data = make<CloudOAuthData>();
        data->m_psAccessToken = String::fromUTF8(kKnownToken);
        data->m_psRefreshToken = String::fromUTF8("rt-1");
        data->m_uiExpiresIn = 3600;
        auth->setAuth(data.get());
        auth->updateExpirationDate();
        client->session()->setAuth(auth.get());
    }
    static Ref<String> state(const char* name) { return String::fromUTF8(name); }
    CloudLoggedRequest lastRequest() const {
        const auto logged = server.requests();
        return logged.empty() ? CloudLoggedRequest{} : logged.back();
    }

    testing::CloudServicesScope scope;
    HuddleFakeServer server;
    Ref<HuddleEvents> events;
    Ref<HuddleClient> client;
};

TEST_F(HuddleClientWire, EachRequestKindGoesOutInTheMediaTypeWithTheToken) {
    Ref<MutableDictionary> body = MutableDictionary::create();
    body->setObjectForKey(String::fromUTF8("Budget 2013.xlsx"), String::fromUTF8("title"));
    body->setObjectForKey(String::fromUTF8("Created by Tessary \xe2\x82\xac"), String::fromUTF8("description"));
    // Pretty-printed, two spaces a level; the euro sign is three bytes of UTF-8 in the count.
    const std::string pretty =
        "{\n  \"title\": \"Budget 2013.xlsx\",\n  \"description\": \"Created by Tessary "
        "\xe2\x82\xac\"\n}";
    const std::string media = HuddleClient::kMediaType;
    const std::string auth = std::string("OAuth2 ") + kKnownToken;
    const Fields plain = {{"Accept", media}, {"Authorization", auth}};
    const Fields withBody = {{"Accept", media},
                             {"Authorization", auth},
                             {"Content-Type", media},
                             {"Content-Length", std::to_string(pretty.size())}};
    const std::vector<uint8_t> bytes = {'P', 'K', 0, 1, '\r', '\n', 0xff};
    const std::string part = std::string("--0xKhTmLbOuNdArY\r\n") +
                             "Content-Disposition:form-data;name=\"content\";filename=\"Report 1.docx\"\r\n" +
                             "Content-type:application/x-test\r\n\r\n" + std::string(bytes.begin(), bytes.end()) +
                             "\r\n--0xKhTmLbOuNdArY--\r\n";
    const Ref<Data> data = Data::create(bytes);
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* method;
        Fields fields;  // Accept kept: the client sets its own
        std::string body;
    };
    const std::vector<Case> cases = {
        {"get", [&] { client->getWithPath(server.api("/echo"), events.get(), state("get")); }, "GET", plain, ""},
        {"download", [&] { client->downloadFromPath(server.api("/echo"), events.get(), state("download")); }, "GET",
         plain, ""},
        {"delete", [&] { client->deleteWithPath(server.api("/echo"), events.get(), state("delete")); }, "DELETE", plain,
         ""},
        {"put", [&] { client->putWithPath(server.api("/echo"), body.get(), events.get(), state("put")); }, "PUT",
         withBody, pretty},
        {"post", [&] { client->postWithPath(server.api("/echo"), body.get(), events.get(), state("post")); }, "POST",
         withBody, pretty},
        // No default header of the client: the HTTP layer's own Accept is all that comes along.
        {"upload",
         [&] {
             client->uploadToPath(server.api("/echo"), "Report 1.docx", data.get(), "application/x-test", events.get(),
                                  state("upload"));
         },
         "PUT",
         {{"Authorization", auth},
          {"Content-Type", "multipart/form-data;boundary=0xKhTmLbOuNdArY"},
          {"Content-Length", std::to_string(part.size())}},
         part},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = events->events.size();
        c.send();
        ASSERT_TRUE(events->waitFor(before + 1));
        const CloudLoggedRequest request = lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, "/echo");
        EXPECT_EQ(testing::CloudOwnFields(request, std::string(c.name) != "upload"), c.fields);
        EXPECT_EQ(request.body, c.body);
        EXPECT_FALSE(request.hasField("Accept-Language"));
        EXPECT_FALSE(request.hasField("User-Agent"));
    }
    EXPECT_EQ(events->events,
              (std::vector<std::string>{R"(ok get {"seen":true})", R"(data download {"seen": true})",
                                        "ok download none", R"(ok delete {"seen":true})", R"(ok put {"seen":true})",
                                        R"(ok post {"seen":true})", R"(ok upload {"seen":true})"}));
}

TEST_F(HuddleClientWire, AnswersBecomeResultsOrFailures) {
    struct Case {
        const char* path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/empty", "ok s none"},
        // Not JSON: reported as a failure rather than leaving the caller waiting.
        {"/broken", "fail s " + std::to_string(kCloudHTTPBadAnswer)},
        {"/documents/dnothing", "fail s 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        events->events.clear();
        client->getWithPath(server.api(c.path), events.get(), state("s"));
        ASSERT_TRUE(events->waitFor(1));
        EXPECT_EQ(events->events, std::vector<std::string>{c.expected});
    }
}

TEST_F(HuddleClientWire, OverlappingRequestsKeepTheirOwnStates) {
    client->getWithPath(server.api("/empty"), events.get(), state("first"));
    client->getWithPath(server.api("/echo"), events.get(), state("second"));
    client->downloadFromPath(server.api("/echo"), events.get(), state("third"));
    ASSERT_TRUE(events->waitFor(4));
    std::sort(events->events.begin(), events->events.end());
    EXPECT_EQ(events->events, (std::vector<std::string>{R"(data third {"seen": true})", "ok first none",
                                                        R"(ok second {"seen":true})", "ok third none"}));
}

TEST_F(HuddleClientWire, ARedirectCarriesTheTokenOnlyToTheSameHost) {
    // The same server under its API name and under its address: another host to the client.
    const std::string same = server.api("/redirect?to=" + server.api("/echo"));
    client->getWithPath(same, events.get(), state("same"));
    ASSERT_TRUE(events->waitFor(1));
    EXPECT_EQ(events->events.back(), R"(ok same {"seen":true})");
    EXPECT_EQ(lastRequest().field("Authorization"), std::string("OAuth2 ") + kKnownToken);

    const std::string other = server.api("/redirect?to=https://127.0.0.1:" + std::to_string(server.port()) + "/echo");
    client->getWithPath(other, events.get(), state("other"));
    ASSERT_TRUE(events->waitFor(2));
    EXPECT_EQ(events->events.back(), "fail other 401");
    EXPECT_FALSE(lastRequest().hasField("Authorization"));
}

TEST_F(HuddleClientWire, NoUsableTokenFailsTheRequestWithoutSendingIt) {
    Ref<HuddleAuthorization> empty = client->session()->authForService();
    client->session()->setAuth(empty.get());
    client->getWithPath(server.api("/echo"), events.get(), state("s"));
    ASSERT_TRUE(events->waitFor(1));
    EXPECT_EQ(events->events, std::vector<std::string>{"fail s 401"});
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tsr
