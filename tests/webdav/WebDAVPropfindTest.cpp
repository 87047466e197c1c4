// PROPFIND and PROPPATCH: the live properties of a folder, its entries and a file, names asked
// for in other namespaces, bodies that are refused, and answers that must read as XML.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "tests/webdav/WebDAVXMLCheck.h"
#include "webdav/WebDAVPropfind.h"
#include "webdav/WebDAVServerNotifications.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::string propfind(const std::string& path, const std::string& depth, const std::string& body = "") {
    std::string request = "PROPFIND " + path + " HTTP/1.1\r\nHost: h\r\n";
    if (!depth.empty()) request += "Depth: " + depth + "\r\n";
    if (!body.empty()) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    WebDAVExchange exchange;
    return exchange.exchange(request + "\r\n" + body);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The response element whose href is the given one.
std::string responseFor(const std::string& body, const std::string& href) {
    const size_t at = body.find("<D:href>" + href + "</D:href>");
    if (at == std::string::npos) return "";
    const size_t start = body.rfind("<D:response>", at);
    return body.substr(start, body.find("</D:response>", at) - start);
}


}  // namespace

// A served folder with a subfolder two levels deep, a name needing escapes and hidden files.
class WebDAVPropfind : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.make("Reports/Q1.xlsx", "12345");
        m_folder.make("Reports/Deep/inner.txt", "x");
        m_folder.make("a&b.txt", "ab");
        m_folder.make(".profile", "p");
        m_folder.make(".DS_Store", "d");
    }
    void TearDown() override {
        while (DequeueServerNotification()) {
        }
    }
    WebDAVServedFolder m_folder;
};

TEST_F(WebDAVPropfind, WithoutBodyTheRootAndOneLevelOfEntriesAreListed) {
    for (const char* depth : {"1", "infinity", ""}) {
        const std::string response = propfind("/", depth);
        ASSERT_EQ(WebDAVStatusLine(response), "HTTP/1.1 207 Multi-Status") << depth;
        EXPECT_EQ(WebDAVResponseHeader(response, "Content-Type"), "text/XML; charset=\"utf-8\"");
        const std::string body = WebDAVResponseBody(response);
        EXPECT_EQ(WebDAVXMLProblem(body), "");
        EXPECT_TRUE(body.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
        EXPECT_EQ(countOf(body, "<D:response>"), 4u) << "root, Reports/, a&b.txt, .profile: " << depth;
        const std::string root = responseFor(body, "/");
        EXPECT_NE(root.find("<D:displayname>Root</D:displayname>"), std::string::npos);
        const std::string reports = responseFor(body, "/Reports/");
        EXPECT_NE(reports.find("<D:resourcetype><D:collection/></D:resourcetype>"), std::string::npos);
        EXPECT_NE(reports.find("<D:displayname>Reports</D:displayname>"), std::string::npos);
        EXPECT_NE(reports.find("<D:getcontenttype>httpd/unix-directory</D:getcontenttype>"), std::string::npos);
        const std::string amp = responseFor(body, "/a%26b.txt");
        EXPECT_NE(amp.find("<D:displayname>a&amp;b.txt</D:displayname>"), std::string::npos) << body;
        EXPECT_NE(amp.find("<D:getcontentlength>2</D:getcontentlength>"), std::string::npos);
        EXPECT_NE(amp.find("<D:resourcetype/>"), std::string::npos);
        EXPECT_NE(amp.find("<D:getlastmodified ns0:dt=\"dateTime.rfc1123\">"), std::string::npos);
        EXPECT_NE(responseFor(body, "/.profile").find("<D:ishidden>1</D:ishidden>"), std::string::npos);
        EXPECT_EQ(body.find("DS_Store"), std::string::npos);
        EXPECT_EQ(body.find("Deep"), std::string::npos) << "one level only";
    }
}

TEST_F(WebDAVPropfind, DepthZeroAndFilesAnswerForTheTargetAlone) {
    std::string body = WebDAVResponseBody(propfind("/Reports/", "0"));
    EXPECT_EQ(countOf(body, "<D:response>"), 1u);
    body = WebDAVResponseBody(propfind("/Reports/Q1.xlsx", "1"));
    EXPECT_EQ(countOf(body, "<D:response>"), 1u);
    // A file's displayname is its whole path from the root, a folder's its last name.
    EXPECT_NE(body.find("<D:displayname>Reports/Q1.xlsx</D:displayname>"), std::string::npos) << body;
    EXPECT_NE(body.find("<D:getcontentlength>5</D:getcontentlength>"), std::string::npos);
    EXPECT_EQ(WebDAVStatusLine(propfind("/gone.txt", "0")), "HTTP/1.1 404 Not Found");
}

// A listing takes each entry's size and date from its one look at the entry; a link inside the
// folder answers for the file it leads to, and each entry answers as it does when asked alone.
// The folder a listing opens is held for its request alone: 512 idle connections each holding
// one would pass the program's descriptor limit beside their sockets.
TEST_F(WebDAVPropfind, AListingHoldsNoDescriptorOnceAnswered) {
    const auto openDescriptors = [] {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
        return count;
    };
    const std::string request = "PROPFIND /Reports/ HTTP/1.1\r\nHost: h\r\nDepth: 1\r\n\r\n";
    // A first answer on another connection opens what every later one shares (the served
    // folder's own handle).
    ASSERT_EQ(WebDAVStatusLine(propfind("/Reports/", "1")), "HTTP/1.1 207 Multi-Status");
    const size_t before = openDescriptors();
    // The connection stays open, idle, after its answers.
    WebDAVExchange exchange;
    for (int i = 0; i < 2; ++i) {
        const std::string response = exchange.exchange(request);
        EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 207 Multi-Status");
        EXPECT_NE(WebDAVResponseBody(response).find("<D:href>/Reports/Q1.xlsx</D:href>"), std::string::npos);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(WebDAVPropfind, ListedEntriesAnswerAsTheyDoAlone) {
    const std::string q1 = m_folder.root() + "/Reports/Q1.xlsx";
    std::filesystem::last_write_time(q1, std::filesystem::last_write_time(q1) - std::chrono::hours(24 * 400));
    std::filesystem::create_symlink("Q1.xlsx", m_folder.root() + "/Reports/q1-link.xlsx");
    const std::string listing = WebDAVResponseBody(propfind("/Reports/", "1"));
    auto dateIn = [](const std::string& text) {
        const size_t at = text.find("<D:getlastmodified");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("</D:getlastmodified>", at) - at);
    };
    for (const char* href : {"/Reports/Q1.xlsx", "/Reports/q1-link.xlsx", "/Reports/Deep/"}) {
        const std::string listed = responseFor(listing, href);
        const std::string alone = responseFor(WebDAVResponseBody(propfind(href, "0")), href);
        ASSERT_NE(listed, "") << href;
        EXPECT_EQ(dateIn(listed), dateIn(alone)) << href;
        EXPECT_NE(dateIn(listed), "") << href;
        if (std::string(href).ends_with(".xlsx")) {
            EXPECT_NE(listed.find("<D:getcontentlength>5</D:getcontentlength>"), std::string::npos) << listed;
        }
    }
}

TEST_F(WebDAVPropfind, NamesAskedForAreAnsweredOrListedAsNotFoundWithTheirNamespaces) {
    struct Case {
        const char* body;
        const char* found;  // in the first propstat
        const char* notFound;  // in the 404 propstat, "" for none
    };
    const Case cases[] = {
        // Another prefix with a known local name is still the live property.
        {"<a:propfind xmlns:a=\"DAV:\" xmlns:z=\"urn:z\"><a:prop><z:displayname/><a:getcontentlength/></a:prop>"
         "</a:propfind>",
         "<D:displayname>a&amp;b.txt</D:displayname>\r\n<D:getcontentlength>2</D:getcontentlength>", ""},
        // A property of another namespace declared on prop comes back as it was asked for.
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop xmlns:p=\"urn:p\"><D:getcontentlength/><p:color/></D:prop>"
         "</D:propfind>",
         "<D:getcontentlength>2</D:getcontentlength>", "<D:prop xmlns:p=\"urn:p\"><p:color/></D:prop>"},
        // Declared on the property itself: the declaration goes with it.
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop><p:foo xmlns:p=\"http://example.com/ns\"/></D:prop></D:propfind>", "",
         "<p:foo xmlns:p=\"http://example.com/ns\"/>"},
        // A default namespace on the property, and a DAV: name unknown to the table.
        {"<propfind xmlns=\"DAV:\"><prop><bigbox xmlns=\"http://example.com/boxschema/\"/><lockdiscovery/></prop>"
         "</propfind>",
         "", "<bigbox xmlns=\"http://example.com/boxschema/\"/><D:lockdiscovery/>"},
        // Declared only on the root.
        {"<D:propfind xmlns:D=\"DAV:\" xmlns:R=\"urn:r\"><D:prop><R:author/></D:prop></D:propfind>", "",
         "<R:author xmlns:R=\"urn:r\"/>"},
    };
    for (const Case& c : cases) {
        const std::string response = propfind("/a%26b.txt", "0", c.body);
        ASSERT_EQ(WebDAVStatusLine(response), "HTTP/1.1 207 Multi-Status") << c.body;
        const std::string body = WebDAVResponseBody(response);
        EXPECT_EQ(WebDAVXMLProblem(body), "") << body;
        EXPECT_NE(body.find(std::string("<D:prop>\r\n") + c.found), std::string::npos) << body;
        if (*c.notFound) {
            EXPECT_NE(body.find(c.notFound), std::string::npos) << body;
            EXPECT_NE(body.find("<D:status>HTTP/1.1 404 (Not Found)</D:status>"), std::string::npos);
        } else {
            EXPECT_EQ(body.find("404"), std::string::npos) << body;
        }
    }
}

TEST_F(WebDAVPropfind, AllpropAndPropnameAreReadInsideProp) {
    std::string body = WebDAVResponseBody(
        propfind("/", "1", "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:propname/></D:prop></D:propfind>"));
    EXPECT_EQ(WebDAVXMLProblem(body), "");
    EXPECT_EQ(countOf(body, "<D:response>"), 4u);
    EXPECT_NE(body.find("<D:href>/</D:href>\r\n<D:propstat>\r\n<D:prop>\r\n<D:getlastmodified/>"), std::string::npos);
    EXPECT_EQ(body.find("Root"), std::string::npos) << "names only";
    body = WebDAVResponseBody(
        propfind("/Reports/", "1", "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:propname/></D:prop></D:propfind>"));
    EXPECT_EQ(countOf(body, "<D:response>"), 1u) << "below the root only the target";
    body = WebDAVResponseBody(
        propfind("/", "0", "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:allprop/></D:prop></D:propfind>"));
    EXPECT_NE(body.find("<D:displayname>Root</D:displayname>"), std::string::npos);
    // At its standard place allprop names nothing here: the first propstat is empty.
    body = WebDAVResponseBody(propfind("/", "0", "<D:propfind xmlns:D=\"DAV:\"><D:allprop/></D:propfind>"));
    EXPECT_NE(body.find("<D:prop>\r\n</D:prop>"), std::string::npos) << body;
    EXPECT_EQ(WebDAVXMLProblem(body), "");
}

TEST_F(WebDAVPropfind, BodiesThatAreNotWellFormedAreBadRequests) {
    std::string deep;
    for (int i = 0; i < 1001; ++i) deep += "<a>";
    std::string shallow;
    for (int i = 0; i < 999; ++i) shallow += "<a>";
    for (int i = 0; i < 999; ++i) shallow += "</a>";
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    laughs += "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>";
    laughs += "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:displayname>&lol2;</D:displayname></D:prop></D:propfind>";
    struct Case {
        std::string body;
        const char* status;
    };
    const Case cases[] = {
        {deep, "HTTP/1.1 400 Bad Request"},
        {shallow, "HTTP/1.1 207 Multi-Status"},
        {laughs, "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop <<", "HTTP/1.1 400 Bad Request"},
        {std::string("<propfind>\xff\xfe</propfind>"), "HTTP/1.1 400 Bad Request"},
        // Not well-formed, though the document parser alone takes them: an element left open, an
        // end tag of another element, two roots, a prefix bound to the empty namespace name.
        {"<foo>", "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:allprop/></D:prop>", "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:allprop/></D:propfind><D:propfind xmlns:D=\"DAV:\"/>",
         "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop><bar:foo xmlns:bar=\"\"/></D:prop></D:propfind>",
         "HTTP/1.1 400 Bad Request"},
        // An attribute given twice on one element: a namespace declared twice, any other name.
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop><p xmlns=\"urn:a\" xmlns=\"urn:b\"/></D:prop></D:propfind>",
         "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop a=\"1\" a=\"2\"><D:getetag/></D:prop></D:propfind>",
         "HTTP/1.1 400 Bad Request"},
        // Names the colons do not split into a prefix and a local name.
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop><:color xmlns=\"urn:a\"/></D:prop></D:propfind>",
         "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop><D:a:b/></D:prop></D:propfind>", "HTTP/1.1 400 Bad Request"},
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag x:=\"1\"/></D:prop></D:propfind>",
         "HTTP/1.1 400 Bad Request"},
        // The same shapes written well: empty elements, a default namespace undeclared.
        {"<?xml version=\"1.0\"?>\n<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/><x:y xmlns:x=\"urn:x\" "
         "xmlns=\"\"/></D:prop></D:propfind>\n",
         "HTTP/1.1 207 Multi-Status"},
        // The same name on two elements, each once.
        {"<D:propfind xmlns:D=\"DAV:\"><D:prop xmlns:x=\"urn:x\"><x:y xmlns:x=\"urn:x\"/></D:prop></D:propfind>",
         "HTTP/1.1 207 Multi-Status"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebDAVStatusLine(propfind("/", "0", c.body)), c.status) << c.body.substr(0, 60);
        WebDAVExchange exchange;
        const std::string patch =
            "PROPPATCH /a%26b.txt HTTP/1.1\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n\r\n" + c.body;
        EXPECT_EQ(WebDAVStatusLine(exchange.exchange(patch)), c.status) << c.body.substr(0, 60);
    }
}

TEST_F(WebDAVPropfind, ProppatchReportsEveryPropertySetAndStoresNothing) {
    const std::string body =
        "<?xml version=\"1.0\"?><D:propertyupdate xmlns:D=\"DAV:\" xmlns:Z=\"urn:z\">"
        "<D:set><D:prop><Z:Author>me</Z:Author><Z:Title>t</Z:Title></D:prop></D:set>"
        "<D:remove><D:prop><Z:Old/></D:prop></D:remove></D:propertyupdate>";
    WebDAVExchange exchange;
    const std::string response = exchange.exchange(
        "PROPPATCH /a%26b.txt HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 207 Multi-Status");
    const std::string answer = WebDAVResponseBody(response);
    EXPECT_EQ(WebDAVXMLProblem(answer), "") << answer;
    EXPECT_NE(answer.find("<D:href>/a%26b.txt</D:href><D:propstat><D:prop><D:Author/></D:prop><D:status>HTTP/1.1 "
                          "200 Success</D:status></D:propstat><D:propstat><D:prop><D:Title/>"),
              std::string::npos)
        << answer;
    EXPECT_EQ(countOf(answer, "200 Success"), 3u);
    // Another root: the same document without any propstat.
    WebDAVExchange other;
    const std::string wrong = "<D:other xmlns:D=\"DAV:\"/>";
    const std::string otherAnswer = WebDAVResponseBody(
        other.exchange("PROPPATCH / HTTP/1.1\r\nContent-Length: " + std::to_string(wrong.size()) + "\r\n\r\n" + wrong));
    EXPECT_EQ(otherAnswer.find("propstat"), std::string::npos);
    EXPECT_EQ(WebDAVXMLProblem(otherAnswer), "");
}

// Names a body asks for or sets come back in UTF-8 like the rest of the answer, whatever letters
// they hold: a byte of their own would be no UTF-8, and a letter beyond U+00FF left no answer at
// all and the connection waiting for ever.
TEST_F(WebDAVPropfind, NamesBeyondASCIIComeBackInUTF8) {
    struct Case {
        const char* method;
        const char* body;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"PROPFIND", "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:wärme/></D:prop></D:propfind>", "<D:wärme/>"},
        {"PROPFIND", "<D:propfind xmlns:D=\"DAV:\"><D:prop><p:€uro xmlns:p=\"urn:p\"/></D:prop></D:propfind>",
         "<p:€uro xmlns:p=\"urn:p\"/>"},
        {"PROPFIND", "<D:propfind xmlns:D=\"DAV:\"><D:prop xmlns:ü=\"urn:ü\"><ü:x/></D:prop></D:propfind>",
         "<D:prop xmlns:ü=\"urn:ü\"><ü:x/></D:prop>"},
        {"PROPPATCH", "<D:propertyupdate xmlns:D=\"DAV:\" xmlns:Z=\"urn:z\"><D:set><D:prop><Z:Größe>1</Z:Größe>"
                      "<Z:€uro>2</Z:€uro></D:prop></D:set></D:propertyupdate>",
         "<D:prop><D:Größe/></D:prop><D:status>HTTP/1.1 200 Success</D:status></D:propstat><D:propstat><D:prop>"
         "<D:€uro/></D:prop>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        WebDAVExchange exchange;
        const std::string body = c.body;
        const std::string response =
            exchange.exchange(std::string(c.method) + " /a%26b.txt HTTP/1.1\r\nDepth: 0\r\n" +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 207 Multi-Status");
        const std::string answer = WebDAVResponseBody(response);
        EXPECT_EQ(WebDAVXMLProblem(answer), "") << answer;
        EXPECT_NE(answer.find(c.expected), std::string::npos) << answer;
    }
}

TEST(WebDAVPropfindNames, QualifiedNamesSplitAtTheFirstColon) {
    struct Case {
        const char16_t* name;
        const char16_t* prefix;
        const char16_t* local;
        const char16_t* qualifiedWithX;
    };
    const Case cases[] = {
        {u"D:prop", u"D", u"prop", u"X:prop"},
        {u"prop", u"", u"prop", u"X:prop"},
        {u"a:b:c", u"a", u"b:c", u"X:b:c"},
        {u":x", u"", u"x", u"X:x"},
    };
    for (const Case& c : cases) {
        const auto [prefix, local] = SplitQualifiedName(c.name);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(local, c.local);
        EXPECT_EQ(QualifyPropertyName(c.name, u"X"), c.qualifiedWithX);
    }
    EXPECT_TRUE(IsAllpropRequest({u"d:ALLPROP"}, u"D"));
    EXPECT_FALSE(IsAllpropRequest({u"allprop"}, u"D"));
    EXPECT_TRUE(IsPropnameRequest({u"propname"}, u""));
}
