// The ShareFile URL builder and REST client: every operation URL with and without a subdomain,
// and the requests on the wire (method, URL, the client's own header fields in order, body)
// against the fake server, with the callbacks each answer produces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/ShareFile/ShareFileClient.h"
#include "CloudSDK/Services/ShareFile/ShareFileURLs.h"
#include "tests/CloudSDK/Services/ShareFile/ShareFileFakeServer.h"

namespace tsr {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(ShareFileURLs, HostAndAuthenticationDropAnEmptySubdomain) {
    EXPECT_EQ(ShareFileHostName("sf-api.com", "acme"), "acme.sf-api.com");
    EXPECT_EQ(ShareFileHostName("sf-api.com", ""), "sf-api.com");
    EXPECT_EQ(ShareFileAuthenticationURL("sf-api.com", "acme"),
              "https://acme.sf-api.com/rest/getAuthID.aspx/?fmt=json");
    EXPECT_EQ(ShareFileAuthenticationURL("sf-api.com", ""), "https://sf-api.com/rest/getAuthID.aspx/?fmt=json");
}

TEST(ShareFileURLs, EveryOperationWithAndWithoutSubdomain) {
    struct Case {
        const char* subdomain;
        std::string (*build)(const ShareFileURLs&);
        const char* url;
    };
    // clang-format off
    const Case cases[] = {
        {"acme", [](const ShareFileURLs& u) { return u.folderContentsUrl("F"); },
         "https://acme.D/rest/folder.aspx?fmt=json&authid=A&op=list&id=F"},
        {"", [](const ShareFileURLs& u) { return u.folderContentsUrl("F"); },
         "https://.D/rest/folder.aspx?fmt=json&authid=A&op=list&id=F"},
        {"acme", [](const ShareFileURLs& u) { return u.folderCreateUrl("P", "New%20one"); },
         "https://acme.D/rest/folder.aspx?fmt=json&authid=A&op=create&id=P&name=New%20one"},
        {"", [](const ShareFileURLs& u) { return u.folderCreateUrl("P", "N"); },
         "https://.D/rest/folder.aspx?fmt=json&authid=A&op=create&id=P&name=N"},
        {"acme", [](const ShareFileURLs& u) { return u.folderDeleteUrl("F"); },
         "https://acme.D/rest/folder.aspx?fmt=json&authid=A&op=delete&id=F"},
        {"acme", [](const ShareFileURLs& u) { return u.fileDeleteUrl("f1"); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=delete&id=f1"},
        {"", [](const ShareFileURLs& u) { return u.fileDeleteUrl("f1"); },
         "https://.D/rest/file.aspx?fmt=json&authid=A&op=delete&id=f1"},
        {"acme", [](const ShareFileURLs& u) { return u.fileUrl("f1"); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=download&id=f1"},
        {"acme", [](const ShareFileURLs& u) { return u.fileRenameUrl("f1", "b.xlsx"); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=rename&id=f1&name=b.xlsx"},
        {"acme", [](const ShareFileURLs& u) { return u.fileUploadUrl("a%20b.xlsx", "F", false, true); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=upload&filename=a%20b.xlsx&folderid=F&unzip=false&overwrite=true"},
        {"", [](const ShareFileURLs& u) { return u.fileUploadUrl("a", "F", true, false); },
         "https://.D/rest/file.aspx?fmt=json&authid=A&op=upload&filename=a&folderid=F&unzip=true&overwrite=false"},
        {"acme", [](const ShareFileURLs& u) { return u.fileGetFileMetaDataUrl("f1"); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=get&id=f1"},
        // An id from an answer cannot add a parameter or end the URL.
        {"acme", [](const ShareFileURLs& u) { return u.fileDeleteUrl("x&op=list#y z"); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=delete&id=x%26op%3Dlist%23y%20z"},
        {"acme", [](const ShareFileURLs& u) { return u.fileRenameUrl("a/b", "n"); },
         "https://acme.D/rest/file.aspx?fmt=json&authid=A&op=rename&id=a%2Fb&name=n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ShareFileURLs urls("D", c.subdomain);
        urls.setAuthId("A");
        EXPECT_EQ(c.build(urls), c.url);
    }
}

// Records every callback in the order it arrived.
class RecordingShareFileDelegate : public Object, public ShareFileDelegate {
public:
    void authenticationSucceeded(Object*) override { events.push_back("authenticationSucceeded"); }
    void authenticationFailed(ShareFileError* error, Object* state) override {
        events.push_back("authenticationFailed");
        lastError = error;
        lastState = state;
    }
    void operationFailed(ShareFileError* error, Object* state) override {
        events.push_back("operationFailed");
        lastError = error;
        lastState = state;
    }
    void operationSucceeded(Object* state, Object* result) override {
        events.push_back(result ? "operationSucceeded" : "operationSucceeded(no result)");
        lastState = state;
        lastResult = cast<Dictionary>(result);
    }
    void fileDownloadOperationProgressed(Object* state, Data* data) override {
        events.push_back("fileDownloadOperationProgressed");
        lastState = state;
        downloaded.push_back(std::string(data->bytes(), data->bytes() + data->length()));
    }
    bool waitForEvents(size_t count) {
        return testing::RunMainLoopUntil([&] { return events.size() >= count; });
    }
    Object* value() const { return lastResult ? lastResult->objectForKey(String::fromUTF8("value").get()) : nullptr; }

    std::vector<std::string> events;
    Ref<ShareFileError> lastError;
    Ref<Object> lastState;
    Ref<Dictionary> lastResult;
    std::vector<std::string> downloaded;
};

class ShareFileClientWire : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = server.start();
        if (!why.empty()) GTEST_SKIP() << why;
        client = make<ShareFileClient>("https://acme." + server.domain(), server.domain(), "acme");
        delegate = make<RecordingShareFileDelegate>();
    }
    void signIn() {
        client->doAuthentication(testing::ShareFileFakeServer::kUser, testing::ShareFileFakeServer::kPassword,
                                 server.domain(), "acme", delegate.get());
        ASSERT_TRUE(delegate->waitForEvents(1));
        ASSERT_EQ(delegate->events.back(), "authenticationSucceeded");
        delegate->events.clear();
    }
    testing::ShareFileLoggedRequest lastRequest() {
        auto requests = server.requests();
        return requests.empty() ? testing::ShareFileLoggedRequest{} : requests.back();
    }
    std::string prefix() const { return "/rest/"; }

    testing::ShareFileFakeServer server;
    Ref<ShareFileClient> client;
    Ref<RecordingShareFileDelegate> delegate;
};

const Fields kGetFields = {{"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"},
                           {"Connection", "Keep-Alive"}};

TEST_F(ShareFileClientWire, AuthenticationSendsCredentialsInHeaderFieldsAndKeepsTheAuthId) {
    EXPECT_FALSE(client->hasAuthId());
    client->doAuthentication(testing::ShareFileFakeServer::kUser, testing::ShareFileFakeServer::kPassword,
                             server.domain(), "acme", delegate.get());
    ASSERT_TRUE(delegate->waitForEvents(1));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"authenticationSucceeded"});
    EXPECT_TRUE(client->hasAuthId());
    EXPECT_EQ(client->urls().authId(), "auth-7a1c");

    const auto request = lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/rest/getAuthID.aspx/?fmt=json");
    EXPECT_EQ(testing::ShareFileFakeServer::ownFields(request),
              (Fields{{"password", testing::ShareFileFakeServer::kPassword},
                      {"username", testing::ShareFileFakeServer::kUser},
                      {"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"},
                      {"Connection", "Keep-Alive"},
                      {"Content-Length", "0"}}));
    EXPECT_EQ(request.body, "");
}

TEST_F(ShareFileClientWire, RefusedAuthenticationClearsTheAuthIdAndCarriesTheMessage) {
    signIn();
    client->doAuthentication(testing::ShareFileFakeServer::kUser, "wrong", server.domain(), "acme", delegate.get());
    ASSERT_TRUE(delegate->waitForEvents(1));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"authenticationFailed"});
    EXPECT_FALSE(client->hasAuthId());
    ASSERT_TRUE(delegate->lastError);
    EXPECT_EQ(delegate->lastError->code(), 401);
    EXPECT_FALSE(delegate->lastError->errorMessage().empty());
    EXPECT_FALSE(delegate->lastState);
}

TEST_F(ShareFileClientWire, AnUntrustedServerIsRefused) {
    ShareFileClient::setTrustedCertificateFileForTesting({});
    Ref<ShareFileClient> untrusting = make<ShareFileClient>("https://acme." + server.domain(), server.domain(), "acme");
    untrusting->doAuthentication(testing::ShareFileFakeServer::kUser, testing::ShareFileFakeServer::kPassword,
                                 server.domain(), "acme", delegate.get());
    ASSERT_TRUE(delegate->waitForEvents(1));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"authenticationFailed"});
    EXPECT_EQ(delegate->lastError->code(), ShareFileError::kUntrustedServer);
    // Nothing reached the server: the password was not sent over an unverified connection.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ShareFileClientWire, ListingGetsTheValueWithTheStateBack) {
    testing::WriteFileText(server.root() + "/a.xlsx", "abc");
    signIn();
    Ref<String> state = String::fromUTF8("the folder");
    client->getWithPath(client->folderContentsUrl("top"), delegate.get(), state.get());
    ASSERT_TRUE(delegate->waitForEvents(1));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"operationSucceeded"});
    EXPECT_EQ(delegate->lastState.get(), state.get());
    auto* list = cast<Array>(delegate->value());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1u);

    const auto request = lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/rest/folder.aspx?fmt=json&authid=auth-7a1c&op=list&id=top");
    EXPECT_EQ(testing::ShareFileFakeServer::ownFields(request), kGetFields);
    EXPECT_EQ(request.body, "");
}

TEST_F(ShareFileClientWire, ADownloadGivesItsBytesOnceBeforeSuccessOrWritesThemToAFile) {
    std::string bytes(300000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i % 251);
    testing::WriteFileText(server.root() + "/big.bin", bytes);
    signIn();
    Ref<String> state = String::fromUTF8("download");
    client->getWithPath(client->fileUrl(testing::ShareFileFakeServer::itemIdForTesting("big.bin")), delegate.get(),
                        state.get());
    ASSERT_TRUE(delegate->waitForEvents(1));
    Ref<String> link = cast<String>(delegate->value());
    ASSERT_TRUE(link);
    delegate->events.clear();
    client->downloadFromPath(link->toUTF8(), delegate.get(), state.get());
    ASSERT_TRUE(delegate->waitForEvents(2));
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"fileDownloadOperationProgressed", "operationSucceeded(no result)"}));
    ASSERT_EQ(delegate->downloaded.size(), 1u);
    EXPECT_TRUE(delegate->downloaded[0] == bytes);
    EXPECT_EQ(delegate->lastState.get(), state.get());

    // Given a file, the bytes go there and only success is told.
    delegate->events.clear();
    const std::string file = server.folder().native("downloaded.bin");
    client->downloadFromPath(link->toUTF8(), delegate.get(), state.get(), file);
    ASSERT_TRUE(delegate->waitForEvents(1));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"operationSucceeded(no result)"}));
    EXPECT_EQ(delegate->downloaded.size(), 1u);
    EXPECT_TRUE(testing::ReadFileText(file) == bytes);
    EXPECT_EQ(delegate->lastState.get(), state.get());
}

TEST_F(ShareFileClientWire, UploadContentURLAndBodyAreExact) {
    struct Case {
        const char* name;
        std::string content;
        const char* encodedName;
    };
    const Case cases[] = {{"a b.xlsx", "PK\x03\x04 content", "a%20b.xlsx"}, {"empty.txt", "", "empty.txt"}};
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->events.clear();
        Ref<String> state = String::fromUTF8("upload");
        const Ref<String> encoded = CloudRirizoReruzu::URIEncode(String::fromUTF8(c.name).get());
        client->getWithPath(client->fileUploadUrl(encoded->toUTF8(), "top", false, true), delegate.get(), state.get());
        ASSERT_TRUE(delegate->waitForEvents(1));
        const auto asked = lastRequest();
        EXPECT_EQ(asked.target, std::string("/rest/file.aspx?fmt=json&authid=auth-7a1c&op=upload&filename=") +
                                    c.encodedName + "&folderid=top&unzip=false&overwrite=true");
        Ref<String> uploadURL = cast<String>(delegate->value());
        ASSERT_TRUE(uploadURL);

        delegate->events.clear();
        Ref<Data> data = Data::create(c.content.data(), c.content.size());
        // The callback object given here is not the one results go to: the sign-in's is.
        Ref<RecordingShareFileDelegate> other = make<RecordingShareFileDelegate>();
        client->uploadToPath(uploadURL->toUTF8(), c.name, data.get(), other.get(), state.get());
        ASSERT_TRUE(delegate->waitForEvents(1));
        EXPECT_EQ(delegate->events, std::vector<std::string>{"operationSucceeded"});
        EXPECT_TRUE(other->events.empty());

        const auto sent = lastRequest();
        const std::string url = uploadURL->toUTF8();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.target, url.substr(url.find("/up/")) + "&raw=1&filename=" + c.encodedName + "&fmt=json");
        EXPECT_EQ(testing::ShareFileFakeServer::ownFields(sent),
                  (Fields{{"Content-Type", "application/octet-stream"},
                          {"Content-Length", std::to_string(c.content.size())}}));
        EXPECT_TRUE(sent.body == c.content);
        EXPECT_EQ(testing::ReadFileText(server.root() + "/" + c.name), c.content);
    }
}

TEST_F(ShareFileClientWire, AnswersThatAreNotJSONObjectsFailWithTheState) {
    // The download link answers raw bytes; read as a JSON answer they are a failure, not a success.
    testing::WriteFileText(server.root() + "/list.txt", "[1,2]");
    testing::WriteFileText(server.root() + "/deep.txt", std::string(200, '[') + std::string(200, ']'));
    testing::WriteFileText(server.root() + "/text.txt", "not json");
    signIn();
    for (const char* name : {"list.txt", "deep.txt", "text.txt"}) {
        SCOPED_TRACE(name);
        delegate->events.clear();
        Ref<String> state = String::fromUTF8(name);
        client->getWithPath(
            "https://acme." + server.domain() + "/dl/" + testing::ShareFileFakeServer::itemIdForTesting(name),
            delegate.get(), state.get());
        ASSERT_TRUE(delegate->waitForEvents(1));
        EXPECT_EQ(delegate->events, std::vector<std::string>{"operationFailed"});
        EXPECT_EQ(delegate->lastError->code(), ShareFileError::kBadAnswer);
        EXPECT_EQ(delegate->lastState.get(), state.get());
    }
}

TEST_F(ShareFileClientWire, ARefusedOperationReportsTheStatusAndState) {
    Ref<String> state = String::fromUTF8("listing");
    // Never signed in: the server refuses the empty auth id.
    client->getWithPath(client->folderContentsUrl("top"), delegate.get(), state.get());
    ASSERT_TRUE(delegate->waitForEvents(1));
    EXPECT_EQ(delegate->events, std::vector<std::string>{"operationFailed"});
    EXPECT_EQ(delegate->lastError->code(), 401);
    EXPECT_EQ(delegate->lastState.get(), state.get());
}

TEST(ShareFileAnswers, SizeDepthAndKindAreCheckedBeforeUse) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"{\"value\":\"x\"}", true},
        {"{\"value\":\"[[[[\"}", true},  // brackets inside strings do not count
        {std::string(32, '[') + std::string(32, ']'), false},  // an array, not an object
        {"{\"v\":" + std::string(40, '[') + std::string(40, ']') + "}", false},
        {"[]", false},
        {"", false},
        {"{\"value\":", false},
    };
    for (const Case& c : cases) {
        std::string why;
        Ref<Dictionary> answer =
            ShareFileParseAnswer(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), &why);
        EXPECT_EQ(bool(answer), c.accepted) << c.text.substr(0, 60);
        if (!c.accepted) {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    const std::string huge(kShareFileMaximumAnswerBytes + 1, ' ');
    EXPECT_FALSE(ShareFileParseAnswer(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), &why));
}

}  // namespace
}  // namespace tsr
