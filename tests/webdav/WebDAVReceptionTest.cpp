// Request reception: blocks as they arrive, bodies in memory or streamed into their files, the
// limits on what is held, refusals, and what happens to the connection afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/Files.h"
#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVReception.h"
#include "webdav/WebDAVServerNotifications.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

void drainReceptionNotifications() {
    while (DequeueServerNotification()) {
    }
}

std::string putHead(const std::string& path, uint64_t length, const std::string& extra = "") {
    return "PUT " + path + " HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(length) + "\r\n" + extra +
           "\r\n";
}

}  // namespace

TEST(WebDAVReception, ARequestIsAnsweredOnceWhateverItsBlocks) {
    WebDAVServedFolder folder;
    const std::string request = "OPTIONS / HTTP/1.1\r\nHost: h\r\n\r\n";
    for (size_t cut : {size_t(1), size_t(9), size_t(17), request.size() - 1}) {
        WebDAVExchange exchange;
        EXPECT_TRUE(exchange.feed(request.substr(0, cut)));
        EXPECT_EQ(exchange.take(), "") << cut;
        EXPECT_TRUE(exchange.feed(request.substr(cut)));
        const std::string response = exchange.take();
        EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK") << cut;
        EXPECT_EQ(WebDAVResponseHeader(response, "DAV"), "1,2");
        EXPECT_EQ(response.find("HTTP/1.1", 1), std::string::npos) << "answered once";
    }
}

TEST(WebDAVReception, OneByteAtATimeMakesOneRequest) {
    WebDAVServedFolder folder;
    folder.make("a.txt", "abc");
    WebDAVExchange exchange;
    const std::string request = "GET /a.txt HTTP/1.1\r\nHost: h\r\nUser-Agent: slow\r\n\r\n";
    for (const char c : request) exchange.feed(std::string(1, c));
    const std::string response = exchange.take();
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    EXPECT_EQ(WebDAVResponseBody(response), "abc");
    drainReceptionNotifications();
}

TEST(WebDAVReception, PipelinedRequestsAreAnsweredInOrderAndEmptyLinesPassedOver) {
    WebDAVServedFolder folder;
    WebDAVExchange exchange;
    const std::string options = "OPTIONS / HTTP/1.1\r\n\r\n";
    std::string response = exchange.exchange(options + "COPY / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    EXPECT_NE(response.find("\r\n\r\nHTTP/1.1 405 Unrecognized method"), std::string::npos) << response;
    // A client may end a body with an extra line break; the next request still counts.
    response = exchange.exchange("\r\n\r\nCOPY / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 405 Unrecognized method");
    response = exchange.exchange("\r\n");
    EXPECT_EQ(response, "");
    response = exchange.exchange("BREW /pot HTTP/1.1\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 405 Unrecognized method");
    EXPECT_FALSE(exchange.closed());
}

TEST(WebDAVReception, ABodyEndsWhereItsFramingSaysAndTheNextRequestFollows) {
    WebDAVServedFolder folder;
    for (int i = 0; i < 100; ++i) folder.make("n" + std::to_string(i) + ".txt", "n" + std::to_string(i));
    const std::string get = "GET /n7.txt HTTP/1.1\r\n\r\n";
    const std::string lockBody =
        "<?xml version=\"1.0\"?><D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:shared/></D:lockscope>"
        "<D:locktype><D:write/></D:locktype></D:lockinfo>";
    struct Case {
        const char* name;
        std::string request;  // with the GET behind it
        const char* status;
        const char* stored;  // what /up.txt holds afterwards, or nothing
    };
    const Case cases[] = {
        {"length", "PUT /up.txt HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc" + get, "201", "abc"},
        {"chunks", "PUT /up.txt HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1;e=x\r\nc\r\n0\r\n\r\n" + get,
         "201", "abc"},
        {"chunks with a trailer",
         "PUT /up.txt HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3 \r\nabc\r\n0\r\nX-T: 1\r\n\r\n" + get, "201",
         "abc"},
        {"a body held in memory",
         "LOCK /n7.txt HTTP/1.1\r\nContent-Length: " + std::to_string(lockBody.size()) + "\r\n\r\n" + lockBody + get,
         "201", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole, and cut inside the body: the body never takes the next request's bytes.
        for (const size_t cut : {c.request.size(), c.request.size() - get.size() - 2}) {
            std::filesystem::remove(folder.root() + "/up.txt");
            WebDAVExchange exchange;
            exchange.feed(c.request.substr(0, cut));
            exchange.feed(c.request.substr(cut));
            const std::string response = exchange.take();
            EXPECT_EQ(WebDAVStatusLine(response).substr(9, 3), c.status) << cut;
            if (c.stored) {
                EXPECT_EQ(ReadFileText(folder.root() + "/up.txt"), c.stored) << cut;
            }
            EXPECT_NE(response.find("\r\n\r\nn7"), std::string::npos) << response;
            EXPECT_FALSE(exchange.closed());
        }
    }
    // A hundred requests in one write, each answered once, in order.
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "GET /n" + std::to_string(i) + ".txt HTTP/1.1\r\nHost: h\r\n\r\n";
    WebDAVExchange exchange;
    EXPECT_TRUE(exchange.feed(hundred));
    const std::string responses = exchange.take();
    size_t at = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string body = "\r\n\r\nn" + std::to_string(i);
        at = responses.find(body, at);
        ASSERT_NE(at, std::string::npos) << i;
        at += body.size();
    }
    EXPECT_EQ(responses.find("HTTP/1.1", at), std::string::npos) << "answered once each";
    drainReceptionNotifications();
}

TEST(WebDAVReception, UnreadableFramingIsRefusedAndTouchesNothing) {
    WebDAVServedFolder folder;
    folder.make("kept.txt", "kept");
    struct Case {
        const char* name;
        const char* request;
        const char* status;
    };
    // clang-format off
    const Case cases[] = {
        {"two lengths",          "Content-Length: 3\r\nContent-Length: 8\r\n\r\nabcdefgh",                  "400"},
        {"length and chunked",   "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", "400"},
        {"gzip and chunked",     "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",         "501"},
        {"negative chunk size",  "Transfer-Encoding: chunked\r\n\r\n-5\r\nabcde\r\n0\r\n\r\n",            "400"},
        {"letters as chunk size", "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",              "400"},
        {"size then other text", "Transfer-Encoding: chunked\r\n\r\n3x\r\nabc\r\n0\r\n\r\n",              "400"},
        {"empty size line",      "Transfer-Encoding: chunked\r\n\r\n\r\n",                                 "400"},
        {"data longer than size", "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",              "400"},
    };
    // clang-format on
    // With uploads allowed the body would stream into the target; without, it is held in memory.
    for (const bool uploads : {true, false}) {
        SetWebDAVServerOptions(true, true, uploads);
        for (const Case& c : cases) {
            for (const char* target : {"new.txt", "kept.txt"}) {
                SCOPED_TRACE(std::string(c.name) + " " + target + (uploads ? "" : ", uploads off"));
                WebDAVExchange exchange;
                exchange.feed(std::string("PUT /") + target + " HTTP/1.1\r\n" + c.request +
                              "OPTIONS / HTTP/1.1\r\n\r\n");
                const std::string response = exchange.take();
                EXPECT_EQ(WebDAVStatusLine(response).substr(9, 3), c.status);
                EXPECT_EQ(response.find("HTTP/1.1", 1), std::string::npos) << "nothing behind it is answered";
                EXPECT_TRUE(exchange.closed());
                EXPECT_FALSE(std::filesystem::exists(folder.root() + "/new.txt"));
                EXPECT_EQ(ReadFileText(folder.root() + "/kept.txt"), "kept");
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root()), {}), 1)
                    << "no upload left behind";
            }
        }
    }
    drainReceptionNotifications();
}

TEST(WebDAVReception, TheConnectionClosesWhenTheRequestAsks) {
    WebDAVServedFolder folder;
    folder.make("a.txt", std::string(100000, 'z'));
    struct Case {
        const char* header;
        bool closes;
    };
    const Case cases[] = {{"", false}, {"Connection: keep-alive\r\n", false}, {"Connection: close\r\n", true}};
    for (const Case& c : cases) {
        WebDAVExchange exchange;
        exchange.feed(std::string("GET /a.txt HTTP/1.1\r\n") + c.header + "\r\n");
        EXPECT_EQ(WebDAVResponseBody(exchange.take()).size(), 100000u) << "the last block goes before closing";
        EXPECT_EQ(exchange.closed(), c.closes) << c.header;
    }
    WebDAVExchange http10;
    http10.feed("OPTIONS / HTTP/1.0\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(http10.closed());
    drainReceptionNotifications();
}

TEST(WebDAVReception, RefusedTargetsAreAnsweredWithoutTouchingTheFiles) {
    WebDAVServedFolder folder;
    const std::filesystem::path outside = folder.outside();
    WriteFileText((outside / "secret.txt").string(), "secret");
    std::filesystem::create_directory_symlink(outside, std::filesystem::path(folder.root()) / "out");
    struct Case {
        const char* request;
        const char* status;
    };
    // clang-format off
    const Case cases[] = {
        {"GET /../Outside/secret.txt HTTP/1.1\r\n\r\n",        "HTTP/1.1 400 Bad Request"},
        {"GET /%2e%2e/Outside/secret.txt HTTP/1.1\r\n\r\n",    "HTTP/1.1 400 Bad Request"},
        {"GET /a/./b HTTP/1.1\r\n\r\n",                        "HTTP/1.1 400 Bad Request"},
        {"GET /%ff HTTP/1.1\r\n\r\n",                          "HTTP/1.1 400 Bad Request"},
        {"GET /out/secret.txt HTTP/1.1\r\n\r\n",               "HTTP/1.1 403 Forbidden"},
        {"HEAD /out/secret.txt HTTP/1.1\r\n\r\n",              "HTTP/1.1 403 Forbidden"},
        {"GET http://host/out/ HTTP/1.1\r\n\r\n",              "HTTP/1.1 403 Forbidden"},
    };
    // clang-format on
    for (const Case& c : cases) {
        WebDAVExchange exchange;
        const std::string response = exchange.exchange(c.request);
        EXPECT_EQ(WebDAVStatusLine(response), c.status) << c.request;
        EXPECT_EQ(response.find("secret"), std::string::npos) << c.request;
        EXPECT_FALSE(exchange.closed()) << "nothing is left unread: " << c.request;
    }
    // With a body still on its way the connection cannot be read on; it closes.
    WebDAVExchange put;
    put.feed(putHead("/out/new.txt", 5) + "ab");
    EXPECT_EQ(WebDAVStatusLine(put.take()), "HTTP/1.1 403 Forbidden");
    EXPECT_TRUE(put.closed());
    EXPECT_FALSE(std::filesystem::exists(outside / "new.txt"));
    drainReceptionNotifications();
}

TEST(WebDAVReception, AnOversizedHeaderBlockIsRefusedAndClosed) {
    WebDAVServedFolder folder;
    std::string request = "GET / HTTP/1.1\r\n";
    for (int i = 0; request.size() < 70 * 1024; ++i)
        request += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'f') + "\r\n";
    request += "\r\n";
    // In small reads the bound is passed before the end comes; in reads as large as the bound the
    // end comes in the read that passes it.
    for (size_t blockSize : {size_t(4096), size_t(65536)}) {
        WebDAVExchange exchange;
        bool open = true;
        for (size_t at = 0; at < request.size() && open; at += blockSize)
            open = exchange.feed(request.substr(at, blockSize));
        EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 431 Request Header Fields Too Large") << blockSize;
        EXPECT_TRUE(exchange.closed()) << blockSize;
    }
}

TEST(WebDAVReception, BodiesHeldInMemoryAreBounded) {
    WebDAVServedFolder folder;
    struct Case {
        std::string head;
        bool uploads;
        const char* status;
    };
    const Case cases[] = {
        {"PROPFIND / HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n", true, "HTTP/1.1 413 Payload Too Large"},
        {"PROPFIND / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n", true, ""},
        {putHead("/big.bin", 67108865), false, "HTTP/1.1 413 Payload Too Large"},
        {putHead("/big.bin", 67108864), false, ""},
        {"LOCK / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", true, "HTTP/1.1 400 Bad Request"},
    };
    for (const Case& c : cases) {
        SetWebDAVServerOptions(true, true, c.uploads);
        WebDAVExchange exchange;
        exchange.feed(c.head);
        const std::string response = exchange.take();
        EXPECT_EQ(WebDAVStatusLine(response), c.status) << c.head;
        EXPECT_EQ(exchange.closed(), *c.status != 0) << c.head;
    }
    // A chunked body has no length up front: it is refused once it has grown past the bound.
    SetWebDAVServerOptions(true, true, true);
    WebDAVExchange chunked;
    chunked.feed("PROPPATCH / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
    bool open = true;
    for (int i = 0; i < 20 && open; ++i) open = chunked.feed(chunk);
    EXPECT_EQ(WebDAVStatusLine(chunked.take()), "HTTP/1.1 413 Payload Too Large");
    EXPECT_TRUE(chunked.closed());
    // So is one chunk announced larger than the bound, before its bytes are held.
    WebDAVExchange oneChunk;
    oneChunk.feed("PROPPATCH / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n200000\r\n");
    open = true;
    for (int i = 0; i < 20 && open; ++i) open = oneChunk.feed(std::string(0x10000, 'c'));
    EXPECT_EQ(WebDAVStatusLine(oneChunk.take()), "HTTP/1.1 413 Payload Too Large");
    drainReceptionNotifications();
}

// The file an upload streams into: hidden, beside its target.
static std::string hiddenUploadFile(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".tsr-upload-")) return entry.path().string();
    return "";
}

TEST(WebDAVReception, AStreamedPutReplacesTheFileWhenItIsWhole) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("doc.txt", "the old content, longer than the new");
    drainReceptionNotifications();
    WebDAVExchange exchange;
    const std::string head = putHead("/doc.txt", 10);
    EXPECT_TRUE(exchange.feed(head.substr(0, 20)));
    EXPECT_TRUE(exchange.feed(head.substr(20) + "01234"));
    EXPECT_EQ(ReadFileText(path), "the old content, longer than the new") << "the old file stays until the end";
    EXPECT_EQ(ReadFileText(hiddenUploadFile(folder.root())), "01234") << "the body streams as it arrives";
    exchange.feed("56789");
    EXPECT_EQ(ReadFileText(path), "0123456789");
    EXPECT_EQ(hiddenUploadFile(folder.root()), "");
    EXPECT_NE(exchange.take(), "") << "answered once complete";
    Ref<NotificationObject> started = DequeueServerNotification();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->m_eType, ServerNotificationUploadStarted);
    EXPECT_EQ(started->m_ulSize, 10u);
    drainReceptionNotifications();
}

TEST(WebDAVReception, AChunkedPutWritesOnlyWholeChunks) {
    WebDAVServedFolder folder;
    const std::string path = std::filesystem::path(folder.root()) / "chunked.txt";
    WebDAVExchange exchange;
    exchange.feed("PUT /chunked.txt HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n6\r\nef");
    EXPECT_EQ(ReadFileText(hiddenUploadFile(folder.root())), "abcd");
    exchange.feed("ghij\r\n0\r\n");
    EXPECT_EQ(ReadFileText(hiddenUploadFile(folder.root())), "abcdefghij");
    EXPECT_EQ(exchange.take(), "") << "the trailer's empty line has not come";
    exchange.feed("\r\n");
    EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 201 Created");
    EXPECT_EQ(ReadFileText(path), "abcdefghij");
    drainReceptionNotifications();
}

TEST(WebDAVReception, AStreamedWriteThatFailsIsAnsweredAndClosed) {
    WebDAVServedFolder folder;
    WebDAVExchange exchange;
    exchange.feed(putHead("/no/such/folder/x.txt", 4) + "abcd");
    EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 400 Failed");
    EXPECT_TRUE(exchange.closed());
    drainReceptionNotifications();
}

TEST(WebDAVReception, OnlyCopyAndUnknownMethodsAreRefused) {
    WebDAVServedFolder folder;
    folder.make("a.txt", "a");
    for (const char* request : {"COPY /a.txt HTTP/1.1\r\nDestination: /b.txt\r\n\r\n", "BREW / HTTP/1.1\r\n\r\n"}) {
        WebDAVExchange exchange;
        EXPECT_EQ(WebDAVStatusLine(exchange.exchange(request)), "HTTP/1.1 405 Unrecognized method") << request;
    }
    WebDAVExchange missing;
    EXPECT_EQ(WebDAVStatusLine(missing.exchange("PROPFIND /gone HTTP/1.1\r\n\r\n")), "HTTP/1.1 404 Not Found");
    WebDAVExchange post;
    EXPECT_EQ(WebDAVStatusLine(post.exchange("POST / HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");
}

// A connection's requests reuse the texts of the last one where they repeat them: each request
// is still read and answered for what it says, whatever changed from the last (its target, a
// header, the method's spelling, the served folder or the naming behind the same target).
TEST(WebDAVReception, RequestsOnOneConnectionAreEachReadForThemselves) {
    WebDAVServedFolder folder;
    folder.make("a.txt", "alpha");
    folder.make("b.txt", "beta");
    folder.make("book.workbook", "kept");
    folder.make("other/a.txt", "other alpha");
    struct Step {
        const char* request;
        const char* status;
        const char* body;
        std::function<void()> before = {};
    };
    const std::string otherRoot = folder.root() + "/other";
    // clang-format off
    const Step steps[] = {
        {"GET /a.txt HTTP/1.1\r\nHost: h\r\nRange: bytes=0-1\r\n\r\n", "HTTP/1.1 206 Partial content", "al"},
        {"GET /a.txt HTTP/1.1\r\nHost: h\r\nRange: bytes=2-3\r\n\r\n", "HTTP/1.1 206 Partial content", "ph"},
        {"GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n",                      "HTTP/1.1 200 OK",              "alpha"},
        {"GET /b.txt HTTP/1.1\r\nHost: h\r\n\r\n",                      "HTTP/1.1 200 OK",              "beta"},
        {"GET /a%2Etxt HTTP/1.1\r\nHost: h\r\n\r\n",                    "HTTP/1.1 200 OK",              "alpha"},
        {"get /a.txt HTTP/1.1\r\nHost: h\r\n\r\n",                      "HTTP/1.1 200 OK",              "alpha"},
        {"HEAD /a.txt HTTP/1.1\r\nHost: h\r\n\r\n",                     "HTTP/1.1 200 OK",              ""},
        // The same target after the served folder or the naming changed under it.
        {"GET /a%2Etxt HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK", "other alpha",
         [&] { SetWebDAVServerRoot(String::fromUTF8(otherRoot)); }},
        {"GET /a%2Etxt HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK", "alpha",
         [&] { SetWebDAVServerRoot(String::fromUTF8(folder.root())); }},
        {"GET /book.xls HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 200 OK", "kept",
         [] { SetWebDAVServerOptions(false, true, true); }},
        {"GET /book.xls HTTP/1.1\r\nHost: h\r\n\r\n", "HTTP/1.1 404 Not Found", nullptr,
         [] { SetWebDAVServerOptions(true, true, true); }},
    };
    // clang-format on
    WebDAVExchange exchange;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.request);
        if (step.before) step.before();
        EXPECT_TRUE(exchange.feed(step.request));
        const std::string response = exchange.take();
        EXPECT_EQ(WebDAVStatusLine(response), step.status);
        if (step.body) {
            EXPECT_EQ(WebDAVResponseBody(response), step.body);
        }
    }
    drainReceptionNotifications();
}
