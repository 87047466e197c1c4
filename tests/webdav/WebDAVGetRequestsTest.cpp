// GET with byte ranges, HEAD and the folder page, through the request reception.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVGetRequests.h"
#include "webdav/WebDAVServerNotifications.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// extra holds whole header lines, each with its own line break, because the empty line that ends
// the head is added right behind it.
std::string getRequest(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: h\r\n" + extra + "\r\n";
}

// Downloads announce themselves in a queue that outlives the exchange. A test that reads the queue
// empties it first, and the others empty it when they are done.
void drainWebDAVNotifications() {
    while (DequeueServerNotification()) {
    }
}

}  // namespace

// A range that covers the whole file, such as "bytes=0-" or "bytes=-20" of ten bytes, is answered
// 200 like a plain request. Of several ranges only the first is sent. A header that cannot be
// understood, or whose end lies before its start, is ignored and the whole file sent, while a
// range that starts at byte 10 or later selects nothing and gets 416.
TEST(WebDAVGetRequests, RangesOfATenByteFileAreClippedToIt) {
    WebDAVServedFolder folder;
    folder.make("ten.bin", "0123456789");
    struct Case {
        const char* range;  // "" for no Range header
        const char* status;
        const char* body;
    };
    // clang-format off
    const Case cases[] = {
        {"",               "HTTP/1.1 200 OK",                         "0123456789"},
        {"bytes=2-5",      "HTTP/1.1 206 Partial content",            "2345"},
        {"bytes=-3",       "HTTP/1.1 206 Partial content",            "789"},
        {"bytes=4-",       "HTTP/1.1 206 Partial content",            "456789"},
        {"bytes=0-",       "HTTP/1.1 200 OK",                         "0123456789"},
        {"bytes=2-5,7-8",  "HTTP/1.1 206 Partial content",            "2345"},
        {"Bytes = 1-1",    "HTTP/1.1 206 Partial content",            "1"},
        {"bytes=5-100",    "HTTP/1.1 206 Partial content",            "56789"},
        {"bytes=-20",      "HTTP/1.1 200 OK",                         "0123456789"},
        {"bytes=10-",      "HTTP/1.1 416 Range Not Satisfiable",      ""},
        {"bytes=20-30",    "HTTP/1.1 416 Range Not Satisfiable",      ""},
        {"bytes=-0",       "HTTP/1.1 416 Range Not Satisfiable",      ""},
        {"lines=2-5",      "HTTP/1.1 200 OK",                         "0123456789"},
        {"bytes 2-5",      "HTTP/1.1 200 OK",                         "0123456789"},
        {"bytes=5-2",      "HTTP/1.1 200 OK",                         "0123456789"},
        {"bytes=x-2",      "HTTP/1.1 200 OK",                         "0123456789"},
    };
    // clang-format on
    for (const Case& c : cases) {
        WebDAVExchange exchange;
        const std::string extra = *c.range ? std::string("Range: ") + c.range + "\r\n" : "";
        // True means that the server is ready for another request, which has to hold after a 416
        // as well.
        EXPECT_TRUE(exchange.feed(getRequest("/ten.bin", extra))) << c.range;
        const std::string response = exchange.take();
        EXPECT_EQ(WebDAVStatusLine(response), c.status) << c.range;
        EXPECT_EQ(WebDAVResponseBody(response), c.body) << c.range;
        EXPECT_EQ(WebDAVResponseHeader(response, "Content-Length"), std::to_string(std::string(c.body).size()))
            << c.range;
        // A 416 tells the client the real size in place of a range. The other answers, 200
        // included, say that ranges are accepted.
        if (std::string(c.status).find("416") != std::string::npos)
            EXPECT_EQ(WebDAVResponseHeader(response, "Content-Range"), "bytes */10") << c.range;
        else EXPECT_EQ(WebDAVResponseHeader(response, "Accept-Ranges"), "bytes") << c.range;
    }
    drainWebDAVNotifications();
}

TEST(WebDAVGetRequests, ADownloadIsSentInBlocksAndAnnounced) {
    WebDAVServedFolder folder;
    std::string content(200000, '\0');
    // As 7 is odd, the pattern passes through all 256 byte values, beginning with 3, 10 and 17.
    // Zero bytes, line breaks and bytes above 127 must all come through unchanged.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((7 * i + 3) & 0xFF);
    folder.make("big.bin", content);
    // Notifications from before would otherwise be taken for the two that this download is
    // expected to queue.
    drainWebDAVNotifications();
    WebDAVExchange exchange;
    exchange.feed(getRequest("/big.bin"));
    const std::string response = exchange.take();
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Type"), "application/octet-stream");
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 200000 bytes.
    EXPECT_TRUE(WebDAVResponseBody(response) == content);
    Ref<NotificationObject> started = DequeueServerNotification();
    Ref<NotificationObject> finished = DequeueServerNotification();
    ASSERT_TRUE(started && finished);
    EXPECT_EQ(started->m_eType, ServerNotificationDownloadStarted);
    EXPECT_EQ(started->m_ulSize, content.size());
    EXPECT_EQ(finished->m_eType, ServerNotificationDownloadFinished);
    // One start and one finish are all there is, however many blocks the content took.
    EXPECT_FALSE(DequeueServerNotification());
}

// The request goes to handleRequest directly, because feed() would run the response to its end and
// a stream opened by mistake could be gone again before the check.
TEST(WebDAVGetRequests, AnEmptyFileHasNoBodyAndNoStream) {
    WebDAVServedFolder folder;
    folder.make("empty.txt", "");
    WebDAVExchange exchange;
    exchange.state()->receivedData = Data::create(getRequest("/empty.txt").data(), getRequest("/empty.txt").size());
    bool readMore = true;
    exchange.server()->handleRequest(exchange.state(), false, &readMore);
    EXPECT_FALSE(exchange.context()->m_pGetStream);
    // handleResponse has not been called, so the whole answer must have been written while the
    // request was handled.
    const std::string response = exchange.take();
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Length"), "0");
    EXPECT_EQ(WebDAVResponseBody(response), "");
    drainWebDAVNotifications();
}

// The steps are made by hand so that the file can be cut between the request and the rest of its
// response; feed() would have sent everything before returning.
TEST(WebDAVGetRequests, ADownloadWhoseFileShrinksIsClosedAtOnce) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("shrinks.bin", std::string(150000, 'a'));
    WebDAVExchange exchange;
    exchange.state()->receivedData = Data::create(getRequest("/shrinks.bin").data(), getRequest("/shrinks.bin").size());
    bool readMore = true;
    exchange.server()->handleRequest(exchange.state(), false, &readMore);
    // False: the response is still being sent, so the stream is in use when the file shrinks.
    EXPECT_FALSE(readMore);
    std::filesystem::resize_file(path, 70000);
    // The limit of ten steps turns a server that keeps trying to read the missing bytes into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 10 && !exchange.closed(); ++i) exchange.server()->handleResponse(exchange.state(), &readMore);
    // Closing is the only way to tell the client that the body ends early. On an open connection
    // it would go on waiting for the other 80000 bytes.
    EXPECT_TRUE(exchange.closed());
    EXPECT_FALSE(exchange.context()->m_pGetStream);
    // What the file still had is sent in full before the connection closes.
    EXPECT_EQ(WebDAVResponseBody(exchange.take()).size(), 70000u);
    drainWebDAVNotifications();
}

TEST(WebDAVGetRequests, MissingTargetsAndHead) {
    WebDAVServedFolder folder;
    folder.make("a.txt", "hello");
    folder.make("sub/");
    // All the requests share one connection, so each answer must also leave it fit for the next.
    WebDAVExchange exchange;
    std::string response = exchange.exchange(getRequest("/nothing.txt"));
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 404 Not Found");
    EXPECT_NE(WebDAVResponseBody(response).find("<h1>404 - Not Found</h1>"), std::string::npos);

    // HEAD gives the length and type that GET would, here 5 bytes of text, and no body.
    response = exchange.exchange("HEAD /a.txt HTTP/1.1\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Length"), "5");
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Type"), "text/plain");
    EXPECT_EQ(WebDAVResponseBody(response), "");

    // The head alone: a page after it would be read as the start of the next answer.
    response = exchange.exchange("HEAD /nothing.txt HTTP/1.1\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 404 Not Found");
    // The length is that of the error page left out, so it is not 0 although nothing follows the
    // head.
    EXPECT_NE(WebDAVResponseHeader(response, "Content-Length"), "0");
    EXPECT_EQ(WebDAVResponseBody(response), "");
    EXPECT_FALSE(exchange.closed());

    // A folder without its "/" is sent to the URI with it, so that the page's links resolve.
    response = exchange.exchange(getRequest("/sub"));
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 301 Moved Permanently");
    EXPECT_EQ(WebDAVResponseHeader(response, "Location"), "/sub/");
    // The escaped name is decoded and looked up. Nothing is there, so the answer is 404 and not a
    // redirect to the name with a "/".
    response = exchange.exchange(getRequest("/sub%20x%C3%A9"));
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 404 Not Found");
    drainWebDAVNotifications();
}

TEST(WebDAVGetRequests, TheFolderPageListsWhatAClientMayOpen) {
    WebDAVServedFolder folder;
    // One byte more than 1 KB, so the size column must round up to 2 KB.
    folder.make("Reports/Q1.xlsx", std::string(1025, 'x'));
    folder.make("notes & more.txt", "1");
    // The leading dot hides a file but not a folder: .hidden must be missing from the page while
    // .cache/ is listed.
    folder.make(".hidden", "h");
    folder.make(".cache/");
    folder.make("Empty/");
    WebDAVExchange exchange;
    std::string response = exchange.exchange(getRequest("/"));
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Type"), "text/html; charset=UTF-8");
    std::string page = WebDAVResponseBody(response);
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Length"), std::to_string(page.size()));
    EXPECT_NE(page.find("<a href=\"Reports/\">Reports/</a>"), std::string::npos);
    // The same name is escaped in two ways: percent signs in the link, where "&" becomes %26, and
    // HTML entities in the text, where it becomes &amp;.
    EXPECT_NE(page.find("<a href=\"notes%20%26%20more.txt\">notes &amp; more.txt</a>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\".cache/\">"), std::string::npos);
    EXPECT_EQ(page.find(".hidden"), std::string::npos);
    EXPECT_NE(page.find("<form action=\"/\""), std::string::npos);

    response = exchange.exchange(getRequest("/Reports/"));
    page = WebDAVResponseBody(response);
    EXPECT_NE(page.find("<a href=\"Q1.xlsx\">Q1.xlsx</a></td>\r\n        <td>"), std::string::npos);
    EXPECT_NE(page.find("<td>2 KB</td>"), std::string::npos);

    page = WebDAVResponseBody(exchange.exchange(getRequest("/Empty/")));
    EXPECT_NE(page.find("<td cols=\"3\">There are no files in this folder.</td>"), std::string::npos);
}

// Folders come before files, each by name, a page below the top leads up a level, and a share
// served from the command line dates its entries in ISO 8601.
TEST(WebDAVGetRequests, TheFolderPageListsFoldersFirstAndLeadsUp) {
    WebDAVServedFolder folder;
    // Sorted by name alone, "a file.txt" would come first. That it must come after "z folder"
    // shows that folders are grouped ahead of files, and the two folders show the order within a
    // group.
    folder.make("a file.txt", "1");
    folder.make("z folder/inner.txt", "2");
    folder.make("m folder/");
    const std::string stamp = folder.root() + "/a file.txt";
    const std::filesystem::file_time_type when = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(stamp, when);
    WebDAVExchange exchange;
    // The switch belongs to no single server, so it is on for this one request only. Left on, it
    // would change the dates on the pages of later tests.
    SetWebDAVFolderPageISODates(true);
    std::string page = WebDAVResponseBody(exchange.exchange(getRequest("/")));
    SetWebDAVFolderPageISODates(false);
    const size_t zFolder = page.find("<a href=\"z%20folder/\">"), mFolder = page.find("<a href=\"m%20folder/\">"),
                 file = page.find("<a href=\"a%20file.txt\">");
    // These must stop the test: npos is the largest size_t, so a missing file link would pass the
    // comparison with zFolder below.
    ASSERT_NE(zFolder, std::string::npos) << page;
    ASSERT_NE(mFolder, std::string::npos) << page;
    ASSERT_NE(file, std::string::npos) << page;
    EXPECT_LT(mFolder, zFolder);  // by name within each group
    EXPECT_LT(zFolder, file);
    // The header bar reaches across the table.
    EXPECT_NE(page.find("<table cellpadding=5 cellspacing=0 style=\"width:100%\">"), std::string::npos);
    EXPECT_EQ(page.find("href=\"../\""), std::string::npos);  // the top has no parent
    // The date is read back from the file, not taken from when, as a file system may store it less
    // exactly. The page shows local time to the minute, so the expected text is built the same
    // way.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(std::filesystem::last_write_time(stamp)));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char iso[32];
    std::strftime(iso, sizeof iso, "%Y-%m-%d %H:%M", &parts);
    // The search starts at the file's own link. Files come last and this is the only one, so the
    // date found cannot be that of a folder's row.
    EXPECT_NE(page.find(std::string("</a></td>\r\n        <td>") + iso + "</td>", file), std::string::npos) << page;

    page = WebDAVResponseBody(exchange.exchange(getRequest("/z%20folder/")));
    const size_t up = page.find("<a href=\"../\">Parent folder</a>");
    ASSERT_NE(up, std::string::npos) << page;
    // The way up stands above the entries of the folder.
    EXPECT_LT(up, page.find("<a href=\"inner.txt\">"));
}

TEST(WebDAVGetRequests, AFolderNameCannotAddMarkupToThePage) {
    WebDAVServedFolder folder;
    // The last "/" marks a folder, so its name is everything before it. The quote would end the
    // attribute that holds the name and the ">" its tag, if the page wrote them as they are.
    folder.make("\"><script>alert(1)</");
    WebDAVExchange exchange;
    const std::string page = WebDAVResponseBody(exchange.exchange(getRequest("/%22%3E%3Cscript%3Ealert(1)%3C/")));
    EXPECT_EQ(page.find("<script>alert"), std::string::npos);
    // In the form's action the name appears with its markup characters as entities, so the browser
    // still posts to this very folder.
    EXPECT_NE(page.find("<form action=\"/&quot;&gt;&lt;script&gt;alert(1)&lt;/\""), std::string::npos);
}

// The page is UTF-8 throughout: a date whose separator (a setting) is no byte was a character the
// page could not hold, and the whole page was not sent.
TEST(WebDAVGetRequests, TheFolderPageWritesEveryTextAsUTF8) {
    WebDAVServedFolder folder;
    folder.make("\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xD1\x84.txt", "1");
    namespace CR = CloudRirizoReruzu;
    // Both settings are shared by the whole process. They are kept here and put back right after
    // the request, before anything is checked.
    const char16_t separator = CR::get_cDateSeparator1();
    const int32_t dateType = CR::GetDefaultDateFormatType();
    // A division slash, which takes three bytes in UTF-8 (E2 88 95) and does not fit into a single
    // one.
    CR::set_cDateSeparator1(u'\u2215');
    CR::set_eDefaultDateFormatType(1);
    WebDAVExchange exchange;
    const std::string response = exchange.exchange(getRequest("/%D0%9F%D0%B0%D0%BF%D0%BA%D0%B0/"));
    CR::set_cDateSeparator1(separator);
    CR::set_eDefaultDateFormatType(dateType);
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    const std::string page = WebDAVResponseBody(response);
    // The length counts bytes, not characters, and on this page the two differ.
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Length"), std::to_string(page.size()));
    // The link holds the name's UTF-8 bytes as percent escapes with lower-case digits, while the
    // text beside it holds the bytes themselves.
    EXPECT_NE(page.find("<a href=\"%d1%84.txt\">\xD1\x84.txt</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("\xE2\x88\x95"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/</title>"), std::string::npos) << page;
}

TEST(WebDAVGetRequests, SizesInKilobytesRoundUp) {
    // A started kilobyte counts as a whole one, and only an empty file has 0. The last size, 5 GB,
    // does not fit into 32 bits: 5368709120 / 1024 = 5242880.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {5ull << 30, "5242880 KB"}};
    for (const auto& [size, text] : cases) EXPECT_EQ(FormatSizeInKB(size)->toUTF8(), text) << size;
}

TEST(WebDAVGetRequests, APipeInTheFolderIsAnsweredWithoutWaitingForAWriter) {
    WebDAVServedFolder folder;
    const std::string pipe = folder.root() + "/queue";
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a server that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    WebDAVExchange exchange;
    const std::string response = exchange.exchange(getRequest("/queue"));
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK");
    // A pipe has no size to announce, so it is answered like an empty file.
    EXPECT_EQ(WebDAVResponseHeader(response, "Content-Length"), "0");
    drainWebDAVNotifications();
}

// Files are kept open between requests; whatever changes them in between must be seen by the
// next answer, as it was when every request opened its file afresh.
TEST(WebDAVGetRequests, AChangedFileIsAnsweredAsItIsNow) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* uri;
        std::function<void(const WebDAVServedFolder&)> change;
        const char* body;  // nullptr: not found
    };
    // "r+" keeps the same file and does not shorten it, so the new text must be at least as long
    // as the old. "BEE" over "bee" even keeps the size, which means that size alone cannot reveal
    // the change.
    const auto rewrite = [](const std::string& path, const std::string& text) {
        std::FILE* file = std::fopen(path.c_str(), "r+");
        ASSERT_TRUE(file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    };
    const Case cases[] = {
        {"written in place", "/a.txt", [&](const auto& f) { rewrite(f.root() + "/a.txt", "ONE, longer"); },
         "ONE, longer"},
        {"replaced by rename", "/a.txt",
         [](const auto& f) {
             // The rename puts a different file under the old name. One still held open from the
             // first request would go on giving "one".
             f.make("new.tmp", "replaced");
             fs::rename(f.root() + "/new.tmp", f.root() + "/a.txt");
         },
         "replaced"},
        {"removed", "/a.txt", [](const auto& f) { fs::remove(f.root() + "/a.txt"); }, nullptr},
        {"in a sub-folder", "/sub/b.txt", [&](const auto& f) { rewrite(f.root() + "/sub/b.txt", "BEE"); }, "BEE"},
        {"its folder renamed and made again", "/sub/b.txt",
         [](const auto& f) {
             // The file first served lives on unchanged under old/, so only looking at the path
             // again shows that it now leads elsewhere.
             fs::rename(f.root() + "/sub", f.root() + "/old");
             f.make("sub/b.txt", "another bee");
         },
         "another bee"},
        {"through a link, written at its target", "/link/b.txt",
         [&](const auto& f) { rewrite(f.root() + "/sub/b.txt", "BEE"); }, "BEE"},
        {"a second link outside, written there", "/c.txt",
         [&](const auto& f) { rewrite((f.outside() / "c.txt").string(), "CEE"); }, "CEE"},
    };
    for (const Case& c : cases) {
        WebDAVServedFolder folder;
        folder.make("a.txt", "one");
        folder.make("sub/b.txt", "bee");
        fs::create_directory_symlink(folder.root() + "/sub", folder.root() + "/link");
        WriteFileText((folder.outside() / "c.txt").string(), "cee");
        // Both names stand for one file, and the row that uses it writes through the name outside
        // the served folder. Nothing is done to the name inside, yet the next answer must have the
        // new text.
        fs::create_hard_link(folder.outside() / "c.txt", folder.root() + "/c.txt");
        WebDAVExchange exchange;
        // This first answer is what makes the server hold the file. Without it the second request
        // would be a first opening and prove nothing.
        const std::string before = exchange.exchange(getRequest(c.uri));
        EXPECT_EQ(WebDAVStatusLine(before), "HTTP/1.1 200 OK") << c.name;
        c.change(folder);
        const std::string after = exchange.exchange(getRequest(c.uri));
        // A removed file can still be read through an open descriptor, so the 404 shows that the
        // name is checked and not just the file held.
        if (!c.body) {
            EXPECT_EQ(WebDAVStatusLine(after), "HTTP/1.1 404 Not Found") << c.name;
            continue;
        }
        EXPECT_EQ(WebDAVResponseBody(after), c.body) << c.name;
        EXPECT_EQ(WebDAVResponseHeader(after, "Content-Length"), std::to_string(std::string(c.body).size())) << c.name;
    }
    drainWebDAVNotifications();
}

TEST(WebDAVGetRequests, ANewModificationDateIsAnsweredAtOnce) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("a.txt", "one");
    WebDAVExchange exchange;
    const std::string before = WebDAVResponseHeader(exchange.exchange(getRequest("/a.txt")), "Last-Modified");
    // Content and size stay as they are and only the date moves. Last-Modified has a resolution of
    // one second, so the shift is made far larger than that.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(48));
    const std::string after = WebDAVResponseHeader(exchange.exchange(getRequest("/a.txt")), "Last-Modified");
    EXPECT_NE(before, after);
    drainWebDAVNotifications();
}

TEST(WebDAVGetRequests, ARemovedFileIsLetGoOfWithoutAnotherRequest) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("big.txt", "soon gone");
    // Looks through the links in /proc/self/fd, one for each descriptor this process has open. The
    // server runs in the same process, so its files are among them. Linux adds " (deleted)" to the
    // link of a removed file, hence the comparison of the beginning only.
    const auto heldOpen = [&path] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            // The error code keeps a link that cannot be read from throwing; it gives an empty
            // path, which does not match.
            if (std::filesystem::read_symlink(entry.path(), error).string().starts_with(path)) return true;
        }
        return false;
    };
    WebDAVExchange exchange;
    EXPECT_EQ(WebDAVResponseBody(exchange.exchange(getRequest("/big.txt"))), "soon gone");
    // Without a file held at this point the last check would pass for no reason.
    ASSERT_TRUE(heldOpen());
    std::filesystem::remove(path);
    // Called directly, with no request in between, to show that letting go does not depend on a
    // client asking again. While a descriptor is open, the removed file's disk space is not freed.
    ReleaseChangedWebDAVTargets();
    EXPECT_FALSE(heldOpen());
    drainWebDAVNotifications();
}
