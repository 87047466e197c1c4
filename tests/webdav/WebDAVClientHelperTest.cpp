// The nine client operations against the scripted peer: which requests each sends in which order,
// and what it makes of the answers worth singling out (refused uploads, endless redirects,
// statuses an operation does not accept, multi-status answers to DELETE).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "webdav/WebDAVClientHelper.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The request lines of the peer's log, "METHOD path" each.
std::vector<std::string> peerRequestLines(const std::string& log) {
    std::vector<std::string> lines;
    for (const std::string& line : peerLog(log)) {
        const size_t head = line.find(' ', line.find(' ') + 1) + 1;
        const std::string request = line.substr(head, line.find('|', head) - head);
        lines.push_back(request.substr(0, request.rfind(' ')));
    }
    return lines;
}

struct ClientCall {
    bool ok = false;
    Ref<String> error;
    std::vector<std::string> requests;
    std::vector<std::string> heads;
};

// Runs one operation against a fresh peer playing the scenario.
ClientCall callAgainstPeer(const std::string& scenario,
                           const std::function<bool(HTTPAuthContext*, const String*, uint32_t, Ref<String>*)>& call) {
    ClientCall result;
    TemporaryFolder folder;
    const std::string log = folder.native("log");
    const PeerRun peer = startPeer(scenario, log);
    EXPECT_NE(peer.first, 0u) << "the peer did not start";
    if (peer.first == 0) return result;
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"user"_s, u"secret"_s);
    result.ok = call(context, u"127.0.0.1"_s, peer.first, &result.error);
    result.requests = peerRequestLines(log);
    result.heads = peerLog(log);
    return result;
}

}  // namespace

TEST(WebDAVClientHelper, OperationsSendTheirRequestsAndJudgeTheAnswers) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder files;
    files.write("empty.txt", "");
    files.write("five.txt", "12345");
    const Ref<String> empty = String::fromUTF8(files.native("empty.txt"));
    const Ref<String> five = String::fromUTF8(files.native("five.txt"));
    using Call = std::function<bool(HTTPAuthContext*, const String*, uint32_t, Ref<String>*)>;
    const Call list = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        Ref<MutableArray> items;
        return WebDAVClientHelper::GetWebDAVItems(c, u"/dav/"_s, s, p, false, nullptr, nullptr, 0, &items, e);
    };
    const Call putEmpty = [&](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVPutFile(c, u"/dav/e.txt"_s, empty, false, s, p, false, nullptr, nullptr, e);
    };
    const Call putFive = [&](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVPutFile(c, u"/dav/f.txt"_s, five, false, s, p, false, nullptr, nullptr, e);
    };
    const Call move = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVMoveFile(c, u"/dav/a.txt"_s, u"/dav/b.txt"_s, false, s, p, false, nullptr,
                                                  nullptr, e);
    };
    const Call copy = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVCopyFile(c, u"/dav/a.txt"_s, u"/dav/b.txt"_s, false, s, p, false, nullptr,
                                                  nullptr, e);
    };
    const Call mkcol = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVMakeFolder(c, u"/dav/"_s, u"Neu é"_s, s, p, false, nullptr, nullptr, e);
    };
    const Call deleteOk = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVDeleteFile(c, u"/dav/ok"_s, s, p, false, nullptr, nullptr, e);
    };
    const Call deleteLocked = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVDeleteFile(c, u"/dav/other"_s, s, p, false, nullptr, nullptr, e);
    };
    struct Case {
        const char* name;
        const char* scenario;
        const Call* call;
        bool ok;
        std::vector<std::string> requests;
        const char* error;  // the error text, "" for none
    };
    const std::string again = "PROPFIND /again";
    const Case cases[] = {
        {"a listing answered 404 fails without a text", "status-404", &list, false, {"PROPFIND /dav/"}, ""},
        {"a listing answered 200 is no multi-status", "status-200", &list, false, {"PROPFIND /dav/"}, ""},
        {"an empty file is one empty PUT", "status-201", &putEmpty, true, {"PUT /dav/e.txt"}, ""},
        {"a file is an empty PUT, then one with its bytes",
         "status-201",
         &putFive,
         true,
         {"PUT /dav/f.txt", "PUT /dav/f.txt"},
         ""},
        {"the refused second PUT fails the upload",
         "put-507-second",
         &putFive,
         false,
         {"PUT /dav/f.txt", "PUT /dav/f.txt"},
         ""},
        {"a MOVE answered 204 succeeds", "status-204", &move, true, {"MOVE /dav/a.txt"}, ""},
        {"a COPY answered 204 fails", "status-204", &copy, false, {"COPY /dav/a.txt"}, ""},
        {"a MKCOL answered 405 fails without a text", "status-405", &mkcol, false, {"MKCOL /dav/Neu%20%c3%a9"}, ""},
        {"a DELETE whose multi-status says 200 for it succeeds", "delete-207", &deleteOk, true, {"DELETE /dav/ok"}, ""},
        {"a DELETE whose multi-status says 423 fails", "delete-207", &deleteLocked, false, {"DELETE /dav/other"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClientCall run = callAgainstPeer(c.scenario, *c.call);
        EXPECT_EQ(run.ok, c.ok);
        EXPECT_EQ(run.requests, c.requests);
        EXPECT_EQ(run.error ? run.error->toUTF8() : "", c.error);
    }
    // The second PUT carries the length and the bytes; the first none.
    const ClientCall upload = callAgainstPeer("status-201", putFive);
    ASSERT_EQ(upload.heads.size(), 2u);
    EXPECT_NE(upload.heads[0].find("|Content-Length: 0|"), std::string::npos) << upload.heads[0];
    EXPECT_NE(upload.heads[1].find("|Content-Length: 5|"), std::string::npos) << upload.heads[1];
}

TEST(WebDAVClientHelper, RedirectsEndAfterFive) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    Ref<MutableArray> items;
    const ClientCall run =
        callAgainstPeer("redirect-forever", [&](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
            return WebDAVClientHelper::GetWebDAVItems(c, u"/dav/"_s, s, p, false, nullptr, nullptr, 0, &items, e);
        });
    EXPECT_FALSE(run.ok);
    // The first request and five redirects followed; the sixth redirect is not.
    ASSERT_EQ(run.requests.size(), 6u);
    EXPECT_EQ(run.requests[0], "PROPFIND /dav/");
    EXPECT_EQ(run.requests[5].rfind("PROPFIND /again", 0), 0u);
}

// Answers no sound server gives end the operation with their cause in words, for a listing and
// for a download alike, never with an operation code alone.
TEST(WebDAVClientHelper, AnswersThatCannotBeReadAreNamedInWords) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder files;
    const Ref<String> local = String::fromUTF8(files.native("local.bin"));
    using Call = std::function<bool(HTTPAuthContext*, const String*, uint32_t, Ref<String>*)>;
    const Call list = [](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        Ref<MutableArray> items;
        return WebDAVClientHelper::GetWebDAVItems(c, u"/dav/"_s, s, p, false, nullptr, nullptr, 0, &items, e);
    };
    const Call download = [&](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
        return WebDAVClientHelper::WebDAVGetFile(c, u"/dav/x.bin"_s, local, s, p, false, nullptr, nullptr, e);
    };
    struct Case {
        const char* scenario;
        const Call* call;
        std::string error;
    };
    const Case cases[] = {
        {"redirect-forever", &list, "the server redirected the request more than 5 times (a redirect loop)"},
        {"redirect-forever", &download, "the server redirected the request more than 5 times (a redirect loop)"},
        {"deep-listing", &list, "the server's listing does not read as a multi-status answer"},
        {"bad-status-line", &list, "the server's answer does not begin with an HTTP status line"},
        {"bad-status-line", &download, "the server's answer does not begin with an HTTP status line"},
        {"bad-chunk-size", &list, "the server's answer has a chunk whose size cannot be read"},
        {"negative-length", &list, "the server's answer gives a Content-Length that is no length"},
        {"negative-length", &download, "the server's answer gives a Content-Length that is no length"},
        {"cut-short", &list, "the server closed the connection after 639 of the 1139 bytes announced"},
        {"cut-short", &download, "the server closed the connection after 639 of the 1139 bytes announced"},
        {"closed-unanswered", &list, "the server closed the connection without answering"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.call == &list ? " listing" : " download"));
        const ClientCall run = callAgainstPeer(c.scenario, *c.call);
        EXPECT_FALSE(run.ok);
        ASSERT_NE(run.error, nullptr);
        EXPECT_EQ(run.error->toUTF8(), c.error);
    }
}

TEST(WebDAVClientHelper, DownloadOfAMissingFileLeavesTheLocalFileEmpty) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder files;
    files.write("local.bin", "old content");
    const Ref<String> local = String::fromUTF8(files.native("local.bin"));
    const ClientCall run =
        callAgainstPeer("status-404", [&](HTTPAuthContext* c, const String* s, uint32_t p, Ref<String>* e) {
            return WebDAVClientHelper::WebDAVGetFile(c, u"/dav/x.bin"_s, local, s, p, false, nullptr, nullptr, e);
        });
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.requests, std::vector<std::string>{"GET /dav/x.bin"});
    EXPECT_EQ(ReadFileText(files.native("local.bin")), "");
    EXPECT_EQ(run.error, nullptr);
}

TEST(WebDAVClientHelper, NoConnectionFailsWithoutTouchingTheErrorSlot) {
    Ref<String> error = u"untouched"_s;
    Ref<MutableArray> items;
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"user"_s, u"secret"_s);
    EXPECT_FALSE(
        WebDAVClientHelper::GetWebDAVItems(context, u"/"_s, nullptr, 80, false, nullptr, nullptr, 0, &items, &error));
    EXPECT_EQ(error->toUTF8(), "untouched");
    EXPECT_EQ(items, nullptr);
}
