// The browser host's HTTP side on loopback (port 0): requests it will not take are answered with
// their status before the connection closes, never cut off without a word.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/host/BrowserHostServer.h"
#include "tests/support/LoopbackClient.h"

namespace tsr {
namespace {

using testing::LoopbackClient;

// Starts one server on loopback and sends it a table of raw requests, each over its own
// connection, so a case that ends its connection can't affect the next. Each case checks the
// status line, then what became of the connection: announced and closed, or still able to serve
// another request.
TEST(BrowserHostServer, RequestsItWillNotTakeAreAnsweredBeforeTheClose) {
    BrowserHostServerOptions options;
    options.port = 0;
    options.page = "<!doctype html><title>page</title>";
    options.script = "//";
    BrowserHostServer server(options);
    std::string reason;
    ASSERT_TRUE(server.start(reason)) << reason;
    // Built only after start(), because with port 0 the system picks the port and boundPort() has
    // to supply it.
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.boundPort()) + "\r\n";
    struct Case {
        std::string request;
        const char* status;
        // True where the head is too long or a body follows: unread body bytes on a kept
        // connection would be parsed as the next request.
        bool closes;
    };
    // The value alone is 20 * 1024 = 20480 bytes; without this line the same GET gets 200.
    const std::string longLine = "X-Long: " + std::string(20 * 1024, 'a') + "\r\n";
    const Case cases[] = {
        {"GET / HTTP/1.1\r\n" + host + "\r\n", "HTTP/1.1 200 OK", false},
        {"GET / HTTP/1.1\r\n" + host + longLine + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large", true},
        {"POST / HTTP/1.1\r\n" + host + "Content-Length: 11\r\n\r\nhello world", "HTTP/1.1 405 Method Not Allowed",
         true},
        {"POST / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "HTTP/1.1 405 Method Not Allowed", true},
        {"GET / HTTP/1.1\r\n" + host + "Content-Length: 4\r\n\r\nbody", "HTTP/1.1 413 Payload Too Large", true},
        // Without a body the method is refused as before, and the connection stays.
        {"POST / HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed", false},
    };
    for (const Case& c : cases) {
        LoopbackClient client(server.boundPort());
        ASSERT_TRUE(client.connected());
        client.send(c.request);
        const std::string answer = client.response();
        // With no CRLF, find gives npos and the whole answer is compared, so an empty one fails
        // without throwing.
        EXPECT_EQ(answer.substr(0, answer.find("\r\n")), c.status) << c.request.substr(0, 60);
        if (c.closes) {
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.status;
            EXPECT_TRUE(client.closedByServer()) << c.status;
        } else {
            // A second request on the same connection shows it is still open and in step;
            // "HTTP/1.1 200 OK" is 15 characters.
            client.send("GET /app.js HTTP/1.1\r\n" + host + "\r\n");
            EXPECT_EQ(client.response().substr(0, 15), "HTTP/1.1 200 OK") << c.status;
        }
    }
    server.stop();
}

}  // namespace
}  // namespace tsr
