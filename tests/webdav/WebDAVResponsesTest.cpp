// The server's response texts, the HTTP date and the ISO 8601 readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "platform/foundation/Date.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVResponses.h"

using namespace tsr;

namespace {

// Turns the bytes a connection has collected into a string that can be compared. The response
// tests below create a SocketDataObject with two null arguments, hand it to one of the writers,
// read the result back through this helper and pass it to responseParts. The date tests need no
// connection and compare what the formatter and the two readers return.
std::string writtenText(const SocketDataObject* connection) {
    return std::string(connection->writtenBytes.begin(), connection->writtenBytes.end());
}

// The header block of a written response with its varying Date line taken out, and the body.
std::pair<std::string, std::string> responseParts(const std::string& text) {
    // The first blank line ends the headers, so a blank line inside the body does not move the
    // split.
    const size_t end = text.find("\r\n\r\n");
    EXPECT_NE(end, std::string::npos);
    // Adding 2 keeps the line ending of the last header. The Date pattern ends in that line ending
    // too, so it would match even if Date came last.
    std::string head = text.substr(0, end + 2);
    // Only the shape of the date is checked here, since the moment of writing varies.
    // HTTPDatesAgreeWithPython covers the values.
    const std::regex date("Date: [A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} GMT\r\n");
    EXPECT_TRUE(std::regex_search(head, date)) << head;
    // The line is replaced rather than removed, so the exact comparisons in the tests still fix
    // its place among the headers.
    head = std::regex_replace(head, date, "Date: *\r\n");
    return {head, text.substr(end + 4)};
}

// Counts years from March, which puts the leap day at the end of the year. For 2013-03-05 era is
// 5, yoe 13, doy 4 and doe 4752, so days is 730485 + 4752 - 719468 = 15769. With 14:07:09 added
// the result is 1362492429.
double secondsSince1970(int year, int month, int day, int hour, int minute, int second) {
    // Days from civil (proleptic Gregorian), so the expectation does not lean on the code under test.
    year -= month <= 2;
    // Subtracting 399 makes the division round down for negative years, which keeps yoe within 0
    // to 399.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // March counts as month 0 and February as month 11. The 153 / 5 pattern gives the days before
    // each month, for example 31 for April, from (153 + 2) / 5.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = static_cast<long>(era) * 146097 + doe - 719468;
    // The factor is a double, so the product cannot overflow where long has 32 bits. 2100-03-01 is
    // day 47541, already more than 4.1 billion seconds.
    return days * 86400.0 + hour * 3600 + minute * 60 + second;
}

}  // namespace

TEST(WebDAVResponses, AResponseWithoutBodyHasNoContentType) {
    Ref<SocketDataObject> connection = SocketDataObject::init(nullptr, nullptr);
    Ref<MutableArray> extra = MutableArray::create();
    // The extra line is given without a line ending; the expected header block shows that the
    // writer adds it.
    extra->addObject(String::fromUTF8("Location: /a"));
    EXPECT_TRUE(WriteHTTPResponse(connection, String::fromUTF8("201 Created"), nullptr, extra));
    const auto [head, body] = responseParts(writtenText(connection));
    // The whole block is compared, so the order of the headers is fixed as well. A null body still
    // yields Content-Length: 0.
    EXPECT_EQ(head,
              "HTTP/1.1 201 Created\r\nLocation: /a\r\nContent-Length: 0\r\nDate: *\r\n"
              "Server: Calcora for iPhone WebDAV\r\n");
    EXPECT_EQ(body, "");
}

TEST(WebDAVResponses, ABodyIsCountedInItsUTF8Bytes) {
    Ref<SocketDataObject> connection = SocketDataObject::init(nullptr, nullptr);
    // UTF8Encode gives a string with one unit per byte, the form the writer expects of a body. The
    // count is 8 for the opening tag, 4 for "/caf", 2 for the accented letter, 4 for ".txt" and 9
    // for the closing tag, 27 in all.
    const Ref<String> body = CloudRirizoReruzu::UTF8Encode(String::fromUTF8("<d:href>/caf\xC3\xA9.txt</d:href>"));
    EXPECT_TRUE(WriteHTTPResponse(connection, String::fromUTF8("207 Multi-Status"), body, nullptr));
    const auto [head, sent] = responseParts(writtenText(connection));
    EXPECT_EQ(head,
              "HTTP/1.1 207 Multi-Status\r\nContent-Type: text/XML; charset=\"utf-8\"\r\nContent-Length: 27\r\n"
              "Date: *\r\nServer: Calcora for iPhone WebDAV\r\n");
    EXPECT_EQ(sent, "<d:href>/caf\xC3\xA9.txt</d:href>");
}

// Units up to U+00FF are the bytes the writers encoded; a character beyond cannot be one and goes
// out in the form its place carries, never dropping the answer.
TEST(WebDAVResponses, CharactersBeyondAByteGoOutInTheFormTheirPlaceCarries) {
    struct Case {
        const char* what;
        std::u16string status, line, body;
        // Separates a null body from a text, because only a response with a body carries a
        // Content-Type.
        bool withBody;
        std::string head, sent;
    };
    const std::string tail = "Date: *\r\nServer: Calcora for iPhone WebDAV\r\n";
    const std::string xml = "Content-Type: text/XML; charset=\"utf-8\"\r\n";
    // Header and status text beyond U+00FF is percent-encoded: U+041F becomes %d0%9f. In a body it
    // becomes raw UTF-8, so U+0416 takes two bytes and the body counts 3 + 2 + 2 + 4 = 11. A lone
    // surrogate becomes the three bytes of U+FFFD, giving 3 + 3 + 4 = 10.
    const Case cases[] = {
        {"an address in a header, percent-encoded as UTF-8", u"301 Moved Permanently",
         u"Location: /\u041F\u0430\u043F\u043A\u0430/", u"", false,
         "HTTP/1.1 301 Moved Permanently\r\nLocation: /%d0%9f%d0%b0%d0%bf%d0%ba%d0%b0/\r\nContent-Length: 0\r\n" + tail,
         ""},
        {"a character outside the basic plane, from its pair", u"301 Moved Permanently", u"Location: /a\U0001F600b/",
         u"", false, "HTTP/1.1 301 Moved Permanently\r\nLocation: /a%f0%9f%98%80b/\r\nContent-Length: 0\r\n" + tail,
         ""},
        {"bytes already encoded stay as they are", u"201 Created", u"Destination: /caf\u00C3\u00A9", u"", false,
         "HTTP/1.1 201 Created\r\nDestination: /caf\xC3\xA9\r\nContent-Length: 0\r\n" + tail, ""},
        {"a status text", u"400 \u0416", u"", u"", false, "HTTP/1.1 400 %d0%96\r\nContent-Length: 0\r\n" + tail, ""},
        {"a body, as UTF-8 and counted in its bytes", u"207 Multi-Status", u"", u"<a>\u0416\u00C3\u00A9</a>", true,
         "HTTP/1.1 207 Multi-Status\r\n" + xml + "Content-Length: 11\r\n" + tail, "<a>\xD0\x96\xC3\xA9</a>"},
        {"a lone surrogate in a body", u"207 Multi-Status", u"", u"<a>\xD800</a>", true,
         "HTTP/1.1 207 Multi-Status\r\n" + xml + "Content-Length: 10\r\n" + tail, "<a>\xEF\xBF\xBD</a>"},
    };
    for (const Case& c : cases) {
        Ref<SocketDataObject> connection = SocketDataObject::init(nullptr, nullptr);
        Ref<MutableArray> lines = MutableArray::create();
        // An empty line stands for no extra header, so the writer then gets an empty array, not
        // null.
        if (!c.line.empty()) lines->addObject(String::create(c.line));
        // The body string is a temporary that lives until the end of the full expression, so the
        // raw pointer is valid for this call only.
        EXPECT_TRUE(WriteHTTPResponse(connection, String::create(c.status),
                                      c.withBody ? String::create(c.body).get() : nullptr, lines))
            << c.what;
        EXPECT_FALSE(connection->disconnected) << c.what;
        const auto [head, sent] = responseParts(writtenText(connection));
        EXPECT_EQ(head, c.head) << c.what;
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

// A text made of something other than bytes closes the connection: the client is not left
// waiting for an answer that never comes.
TEST(WebDAVResponses, ALineThatIsNoByteTextClosesTheConnection) {
    Ref<SocketDataObject> connection = SocketDataObject::init(nullptr, nullptr);
    // The text starts with characters that do fit in a byte. The empty buffer checked below shows
    // that the line is refused as a whole, not cut off at U+0416.
    EXPECT_FALSE(connection->writeLine(String::create(std::u16string(u"HTTP/1.1 200 OK\r\nX: \u0416\r\n\r\n"))));
    EXPECT_TRUE(connection->disconnected);
    EXPECT_TRUE(connection->writtenBytes.empty());
}

TEST(WebDAVResponses, FixedAnswers) {
    // Shared by both answers, so a method added to the server's list has to be added here in the
    // same position.
    const std::string allow =
        "Allow: OPTIONS, PROPFIND, GET, HEAD, PROPPATCH, PUT, DELETE, COPY, MOVE, MKCOL, LOCK, UNLOCK, POST\r\n";
    Ref<SocketDataObject> options = SocketDataObject::init(nullptr, nullptr);
    WriteOptionsResponse(options);
    EXPECT_EQ(responseParts(writtenText(options)).first,
              "HTTP/1.1 200 OK\r\nDAV: 1,2\r\nMS-Author-Via: DAV\r\n" + allow +
                  "Content-Length: 0\r\nDate: *\r\nServer: Calcora for iPhone WebDAV\r\n");
    Ref<SocketDataObject> unknown = SocketDataObject::init(nullptr, nullptr);
    EXPECT_TRUE(WriteMethodNotAllowed(unknown));
    EXPECT_EQ(responseParts(writtenText(unknown)).first,
              "HTTP/1.1 405 Unrecognized method\r\n" + allow +
                  "Content-Length: 0\r\nDate: *\r\nServer: Calcora for iPhone WebDAV\r\n");
}

TEST(WebDAVResponses, TheNotFoundPageIsWellFormedAndCountedWhole) {
    Ref<SocketDataObject> connection = SocketDataObject::init(nullptr, nullptr);
    EXPECT_TRUE(WriteNotFoundResponse(connection));
    const auto [head, page] = responseParts(writtenText(connection));
    // The expected length comes from the page received, so its wording may change without touching
    // this test.
    EXPECT_EQ(head, "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                        std::to_string(page.size()) + "\r\nDate: *\r\nServer: Calcora for iPhone WebDAV\r\n");
    EXPECT_NE(page.find("<title>404 - Not Found</title>"), std::string::npos);
    // The skip leaves the test here; the header and title checks above have already run and still
    // count.
    if (!tsr::testing::HaveCommand("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    tsr::testing::TemporaryFolder folder;
    folder.write("page.html", page);
    // xmllint parses the page as XML, so an unclosed tag gives a nonzero status. With --nonet it
    // does not fetch a DTD over the network.
    const auto run = tsr::testing::RunShell("xmllint --noout --nonet " + folder.native("page.html"));
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(WebDAVResponses, HTTPDatesAgreeWithPython) {
    // The stamps cover the epoch, a leap day in a century year, the first second past the signed
    // 32-bit range (2147483648) and 2100, which has no leap day. Entries 1 and 2 are used by index
    // below, so their places matter.
    const std::vector<double> stamps = {0,
                                        secondsSince1970(2013, 3, 5, 14, 7, 9),
                                        secondsSince1970(2024, 2, 1, 0, 0, 0),
                                        secondsSince1970(2000, 2, 29, 23, 59, 59),
                                        secondsSince1970(1999, 12, 31, 12, 0, 0),
                                        secondsSince1970(2038, 1, 19, 3, 14, 8),
                                        secondsSince1970(2100, 3, 1, 6, 5, 4)};
    // These two literal texts keep the formatter covered on machines without Python.
    EXPECT_EQ(FormatHTTPDate(Date::withTimeIntervalSince1970(stamps[1]))->toUTF8(), "Tue, 05 Mar 2013 14:07:09 GMT");
    EXPECT_EQ(FormatHTTPDate(Date::withTimeIntervalSince1970(stamps[2]))->toUTF8(), "Thu, 01 Feb 2024 00:00:00 GMT");
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    std::string arguments;
    // The cast drops the decimals that to_string would print for a double, which Python's int()
    // would reject.
    for (double stamp : stamps) arguments += " " + std::to_string(static_cast<long long>(stamp));
    const auto run =
        tsr::testing::RunShell(tsr::testing::PythonProgram() +
                               " -c 'import sys,email.utils\n"
                               "for a in sys.argv[1:]: print(email.utils.formatdate(int(a), usegmt=True))'" +
                               arguments);
    ASSERT_EQ(run.status, 0) << run.output;
    std::string ours;
    // Each date ends in a newline because Python's print adds one, so the two outputs can be
    // compared as single strings.
    for (double stamp : stamps) ours += FormatHTTPDate(Date::withTimeIntervalSince1970(stamp))->toUTF8() + "\n";
    EXPECT_EQ(ours, run.output);
}

TEST(WebDAVResponses, ISO8601Texts) {
    struct Case {
        const char* text;
        bool utcForm;  // which reader
        double expected;  // seconds since 1970; -1: nothing
    };
    // The rows with +0100 and -0800 both expect this value: the offset must be present for that
    // reader, but it does not shift the result.
    const double march5 = secondsSince1970(2013, 3, 5, 14, 7, 9);
    // clang-format off
    const Case cases[] = {
        {"2013-03-05T14:07:09Z",        true,  march5},
        {"2013-03-05T14:07:09.000Z",    true,  -1},
        {"2013-03-05T14:07:09+0100",    true,  -1},
        {"2013-03-05 14:07:09Z",        true,  -1},
        {"2013-0x-05T14:07:09Z",        true,  -1},
        {"2013-03-05T14:07:09+0100",    false, march5},
        {"2013-03-05T14:07:09-0800",    false, march5},
        {"2013-03-05T14:07:09.000Z",    false, -1},
        {"2013-03-05T14:07:09Z",        false, -1},
        {"",                            false, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The same text appears under both readers, so the trace has to name the form as well.
        SCOPED_TRACE(std::string(c.text) + (c.utcForm ? " (Z form)" : " (offset form)"));
        const Ref<String> text = String::fromUTF8(c.text);
        const Ref<Date> date = c.utcForm ? DateFromISO8601UTCString(text) : DateFromISO8601String(text);
        // -1 can stand for "nothing" because no row expects a date before 1970.
        if (c.expected < 0) {
            EXPECT_EQ(date, nullptr);
        } else {
            ASSERT_NE(date, nullptr);
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), c.expected);
        }
    }
    EXPECT_EQ(DateFromISO8601UTCString(nullptr), nullptr);
}
