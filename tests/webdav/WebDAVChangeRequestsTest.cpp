// PUT completion, DELETE, MKCOL, MOVE and the refused COPY: answers, what the folder holds
// afterwards, the changes queued, and what is refused (the root, destinations outside).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "tests/webdav/WebDAVXMLCheck.h"
#include "webdav/WebDAVChangeRequests.h"
#include "webdav/WebDAVServerNotifications.h"

using namespace tsr;
using namespace tsr::testing;
namespace fs = std::filesystem;

namespace {

// Holds plain copies of a notification's values, so a test can look through them after the records
// themselves are released.
struct QueuedChange {
    int32_t type;
    std::string file;  // the last path component
    uint64_t size;
};

// Empties the queue, which is shared by the exchanges of a test. It therefore serves two ends:
// reading what a request queued, and, with its result ignored, throwing away earlier changes so
// the next check sees only its own. The loop ends at the first null record.
std::vector<QueuedChange> takeQueuedChanges() {
    std::vector<QueuedChange> changes;
    while (Ref<NotificationObject> record = DequeueServerNotification()) {
        // A record without a file gives an empty name. Trailing slashes are cut off so a folder
        // keeps its name: "/x/sub/" becomes "/x/sub" and then "sub". A lone "/" is left as it is
        // and ends up as an empty name.
        std::string file = record->m_psFile ? record->m_psFile->toUTF8() : "";
        while (file.size() > 1 && file.back() == '/') file.pop_back();
        // Without any slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken
        // as the name.
        changes.push_back({record->m_eType, file.substr(file.rfind('/') + 1), record->m_ulSize});
    }
    return changes;
}

// True when at least one change has this type and name. Order, size, duplicates and other changes
// beside it are not looked at, so a test must ask separately for what should be absent.
bool queued(const std::vector<QueuedChange>& changes, int32_t type, const std::string& file) {
    for (const QueuedChange& change : changes)
        if (change.type == type && change.file == file) return true;
    return false;
}

// Sends the whole upload on a connection of its own and returns the answer. The path goes into the
// request line as given, so it must already be escaped; the length counts bytes of the body.
std::string put(const std::string& path, const std::string& body) {
    WebDAVExchange exchange;
    return exchange.exchange("PUT " + path + " HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\n\r\n" + body);
}

// Sends the text as it stands on a new connection, so it must bring its own blank line after the
// headers.
std::string request(const std::string& text) {
    WebDAVExchange exchange;
    return exchange.exchange(text);
}

}  // namespace

TEST(WebDAVChangeRequests, PutCreatesThenReplacesWithTheirChanges) {
    // Both ways of taking an upload must give the same answers, files and changes.
    for (const bool streamed : {true, false}) {
        WebDAVServedFolder folder;
        SetWebDAVServerOptions(true, true, streamed);
        // Leftovers of the previous pass would otherwise satisfy the checks below, as both passes
        // use the same file names.
        takeQueuedChanges();
        EXPECT_EQ(WebDAVStatusLine(put("/new.txt", "hello")), "HTTP/1.1 201 Created") << streamed;
        std::vector<QueuedChange> changes = takeQueuedChanges();
        EXPECT_TRUE(queued(changes, ServerNotificationFileAdded, "new.txt")) << streamed;
        EXPECT_TRUE(queued(changes, ServerNotificationUploadFinished, "new.txt"));
        // Sets a mode (0600) that a newly created file would not get under the common umask of
        // 022, so a replacement that did not carry the old mode over would show up.
        fs::permissions(folder.root() + "/new.txt", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(WebDAVStatusLine(put("/new.txt", "bye")), "HTTP/1.1 200 Success");
        EXPECT_EQ(ReadFileText(folder.root() + "/new.txt"), "bye");
        EXPECT_EQ(fs::status(folder.root() + "/new.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << "the replacement keeps the old file's permissions";
        changes = takeQueuedChanges();
        EXPECT_TRUE(queued(changes, ServerNotificationFileModified, "new.txt"));
        EXPECT_FALSE(queued(changes, ServerNotificationFileAdded, "new.txt"));
        // An empty body empties the file and queues no added or modified change.
        EXPECT_EQ(WebDAVStatusLine(put("/new.txt", "")), "HTTP/1.1 200 Success");
        EXPECT_EQ(ReadFileText(folder.root() + "/new.txt"), "");
        changes = takeQueuedChanges();
        EXPECT_FALSE(queued(changes, ServerNotificationFileModified, "new.txt"));
        EXPECT_TRUE(queued(changes, ServerNotificationUploadFinished, "new.txt"));
        EXPECT_EQ(FolderEntries(folder.root()), std::vector<std::string>{"new.txt"}) << "no hidden file is left";
        // Onto a folder, or into a folder that does not exist, nothing is written.
        folder.make("dir/");
        EXPECT_EQ(WebDAVStatusLine(put("/dir/", "x")), "HTTP/1.1 400 Failed");
        EXPECT_TRUE(fs::is_directory(folder.root() + "/dir"));
        EXPECT_EQ(WebDAVStatusLine(put("/missing/x.txt", "")), "HTTP/1.1 400 Failed");
        // This drain also holds the changes of the refused upload to /dir/, so the check goes by
        // the name x.txt.
        EXPECT_TRUE(queued(takeQueuedChanges(), ServerNotificationUploadFinished, "x.txt"))
            << "the transfer ends also after a failure";
    }
}

// Announces 100 bytes and sends 10, so the upload stays unfinished for as long as the exchange
// lives.
TEST(WebDAVChangeRequests, AnUploadCutOffLeavesTheOldFileWhole) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("keep.txt", "the old content");
    {
        // The inner block matters: leaving it destroys the exchange, which stands for the
        // connection being lost in the middle of the body.
        WebDAVExchange exchange;
        exchange.feed("PUT /keep.txt HTTP/1.1\r\nContent-Length: 100\r\n\r\n0123456789");
        EXPECT_EQ(ReadFileText(path), "the old content");
        // The two entries are keep.txt and the unfinished upload.
        EXPECT_EQ(FolderEntries(folder.root()).size(), 2u) << "the upload goes to a hidden file beside it";
        // Asked on a second connection while the first is still in the middle of its upload.
        const std::string listing = WebDAVResponseBody(request("PROPFIND / HTTP/1.1\r\nDepth: 1\r\n\r\n"));
        EXPECT_EQ(listing.find("tsr-upload"), std::string::npos) << "and no listing shows it";
    }
    // The connection went: its hidden file goes with it.
    EXPECT_EQ(ReadFileText(path), "the old content");
    EXPECT_EQ(FolderEntries(folder.root()), std::vector<std::string>{"keep.txt"});
    takeQueuedChanges();
}

TEST(WebDAVChangeRequests, DeleteRemovesFilesAndFoldersButNeverTheRoot) {
    WebDAVServedFolder folder;
    folder.make("sub/inner.txt");
    folder.make("file.txt");
    takeQueuedChanges();
    struct Case {
        const char* path;
        const char* status;  // inside the 207, "" for a plain answer
        const char* plain;
        const char* gone;  // what no longer exists afterwards, "" for nothing
    };
    const Case cases[] = {
        {"/file.txt", "HTTP/1.1 200 Success", "", "file.txt"},
        {"/sub", "HTTP/1.1 200 Success", "", "sub"},  // a folder named without its "/"
        {"/nothing.txt", "", "HTTP/1.1 404 Not Found", ""},  // nothing there: nothing deleted
        {"/", "", "HTTP/1.1 403 Forbidden", ""},
    };
    // The cases share one folder and run in order. Each successful one drains the queue, so its
    // deleted change cannot be mistaken for that of an earlier case.
    for (const Case& c : cases) {
        const std::string response = request(std::string("DELETE ") + c.path + " HTTP/1.1\r\n\r\n");
        if (*c.plain) {
            EXPECT_EQ(WebDAVStatusLine(response), c.plain) << c.path;
            continue;
        }
        EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 207 Multi-Status") << c.path;
        const std::string body = WebDAVResponseBody(response);
        EXPECT_EQ(WebDAVXMLProblem(body), "");
        // The text spans the href, the line break and the start of the status, which ties the
        // status to this very path. The href repeats the path as requested: /sub stays without a
        // closing slash although it is a folder.
        EXPECT_NE(body.find(std::string("<D:href>") + c.path + "</D:href>\r\n<D:status>" + c.status), std::string::npos)
            << body;
        if (*c.gone) {
            EXPECT_FALSE(fs::exists(folder.root() + "/" + c.gone)) << c.path;
        }
        // filename() of "/sub" is "sub", but of "/sub/" it would be empty, so a case added here
        // needs a path without a closing slash.
        EXPECT_TRUE(queued(takeQueuedChanges(), ServerNotificationFileDeleted, fs::path(c.path).filename().string()))
            << c.path;
    }
    EXPECT_TRUE(fs::is_directory(folder.root()));
    // A file where a folder was named is not deleted.
    folder.make("plain.txt");
    // The closing slash asks for a folder. The refusal is read from the body, as the status of the
    // entry, and the file must still be there.
    const std::string wrongKind = WebDAVResponseBody(request("DELETE /plain.txt/ HTTP/1.1\r\n\r\n"));
    EXPECT_NE(wrongKind.find("HTTP/1.1 423 Locked"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.root() + "/plain.txt"));
    takeQueuedChanges();
}

TEST(WebDAVChangeRequests, MkcolCreatesOneNewLevelWhenAllowed) {
    WebDAVServedFolder folder;
    folder.make("file.txt");
    struct Case {
        const char* path;
        bool allowed;
        const char* status;
    };
    // Order counts: the second /new/ is refused because the first one made it.
    const Case cases[] = {
        {"/new/", true, "HTTP/1.1 201 Created"},
        {"/new/", true, "HTTP/1.1 405 Method Not Allowed"},  // again: the name is taken
        {"/a/b/", true, "HTTP/1.1 409 Conflict"},  // no parent
        {"/file.txt/", true, "HTTP/1.1 405 Method Not Allowed"},  // a file has the name
        {"/other/", false, "HTTP/1.1 403 Forbidden"},
    };
    for (const Case& c : cases) {
        SetWebDAVServerOptions(true, c.allowed, true);
        EXPECT_EQ(WebDAVStatusLine(request(std::string("MKCOL ") + c.path + " HTTP/1.1\r\n\r\n")), c.status) << c.path;
    }
    // A body, which the method does not take, is refused before anything is made.
    SetWebDAVServerOptions(true, true, true);
    // Creating folders is allowed again just above, so the refusal comes from the body and not
    // from the option, which would answer 403.
    EXPECT_EQ(WebDAVStatusLine(request("MKCOL /bodied/ HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello")),
              "HTTP/1.1 415 Unsupported Media Type");
    EXPECT_FALSE(fs::exists(folder.root() + "/bodied"));
    EXPECT_TRUE(fs::is_directory(folder.root() + "/new"));
    // The missing parent must not be made along the way when /a/b/ is refused.
    EXPECT_FALSE(fs::exists(folder.root() + "/a"));
    EXPECT_FALSE(fs::exists(folder.root() + "/other"));
    EXPECT_TRUE(queued(takeQueuedChanges(), ServerNotificationFileAdded, "new"));
}

TEST(WebDAVChangeRequests, MoveRenamesWithinTheFolderOnly) {
    WebDAVServedFolder folder;
    folder.make("a.txt", "A");
    folder.make("dir/inside.txt", "I");
    folder.make("taken.txt", "T");
    // A path through this link lies inside the folder by its text but leads outside on disk, so
    // checking for ".." alone would let /out/x.txt through.
    fs::create_directory_symlink(folder.outside(), folder.root() + "/out");
    takeQueuedChanges();
    struct Case {
        std::string source;
        std::string destination;  // "" for no header
        const char* status;
        const char* exists;  // afterwards, "" for nothing to check
    };
    // The cases form a chain: a.txt becomes b.txt, then "c d.txt", and every refused move after
    // that must leave "c d.txt" in place as the source of the next. The upper-case host H still
    // counts as the request's own host h, while "elsewhere" does not.
    const Case cases[] = {
        {"/a.txt", "http://h/b.txt", "HTTP/1.1 201 Created", "b.txt"},
        {"/b.txt", "/c%20d.txt", "HTTP/1.1 201 Created", "c d.txt"},
        {"/dir/", "http://H/renamed/", "HTTP/1.1 201 Created", "renamed/inside.txt"},
        {"/c%20d.txt", "/taken.txt", "HTTP/1.1 207 Multi-Status", "c d.txt"},  // Overwrite is not honoured
        {"/c%20d.txt", "/no/such/x.txt", "HTTP/1.1 207 Multi-Status", "c d.txt"},
        {"/c%20d.txt", "", "HTTP/1.1 400 Bad Request", "c d.txt"},
        {"/c%20d.txt", "/../outside.txt", "HTTP/1.1 403 Forbidden", "c d.txt"},
        {"/c%20d.txt", "/%2e%2e/outside.txt", "HTTP/1.1 403 Forbidden", "c d.txt"},
        {"/c%20d.txt", "/out/x.txt", "HTTP/1.1 403 Forbidden", "c d.txt"},
        {"/c%20d.txt", "http://elsewhere/x.txt", "HTTP/1.1 403 Forbidden", "c d.txt"},
        {"/", "/moved/", "HTTP/1.1 403 Forbidden", ""},
    };
    for (const Case& c : cases) {
        // Overwrite: T is sent with every move, so the refusal at /taken.txt happens although the
        // client asked to replace it.
        std::string text = "MOVE " + c.source + " HTTP/1.1\r\nHost: h\r\nOverwrite: T\r\n";
        if (!c.destination.empty()) text += "Destination: " + c.destination + "\r\n";
        const std::string response = request(text + "\r\n");
        EXPECT_EQ(WebDAVStatusLine(response), c.status) << c.source << " -> " << c.destination;
        if (*c.exists) {
            EXPECT_TRUE(fs::exists(folder.root() + "/" + c.exists)) << c.source << " -> " << c.destination;
        }
        if (WebDAVStatusLine(response) == "HTTP/1.1 207 Multi-Status") {
            EXPECT_NE(WebDAVResponseBody(response).find("HTTP/1.1 423 Locked"), std::string::npos);
            EXPECT_EQ(WebDAVXMLProblem(WebDAVResponseBody(response)), "");
        }
    }
    EXPECT_EQ(ReadFileText(folder.root() + "/taken.txt"), "T");
    EXPECT_TRUE(fs::is_empty(folder.outside()));
    // The queue was not drained between the cases, so this holds the changes of all the moves. A
    // move reports its source as deleted.
    const std::vector<QueuedChange> changes = takeQueuedChanges();
    EXPECT_TRUE(queued(changes, ServerNotificationFileDeleted, "a.txt"));
    EXPECT_FALSE(queued(changes, ServerNotificationFileAdded, "b.txt")) << "no added change for the destination";
}

TEST(WebDAVChangeRequests, CopyIsRefusedWithTheAllowLine) {
    WebDAVServedFolder folder;
    folder.make("a.txt");
    // The source exists and the destination is free, so it is the method that is refused and not a
    // path.
    const std::string response = request("COPY /a.txt HTTP/1.1\r\nDestination: /b.txt\r\n\r\n");
    EXPECT_EQ(WebDAVStatusLine(response), "HTTP/1.1 405 Unrecognized method");
    EXPECT_NE(WebDAVResponseHeader(response, "Allow").find("COPY"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.root() + "/b.txt"));
}

TEST(WebDAVChangeRequests, DestinationHostIsStrippedOnlyWhenItIsTheRequestsOwn) {
    struct Case {
        const char16_t* destination;
        const char16_t* host;
        const char16_t* path;
    };
    const Case cases[] = {
        {u"http://host:8080/a/b", u"host:8080", u"/a/b"},
        {u"HTTP://HOST:8080/a", u"host:8080", u"/a"},
        {u"/plain", u"host", u"/plain"},
        {u"http://other/a", u"host", u"http://other/a"},
        {u"https://host/a", u"host", u"https://host/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripDestinationHost(String::create(std::u16string_view(c.destination)),
                                       String::create(std::u16string_view(c.host)))
                      ->view(),
                  c.path);
}

// One file goes by three names here: the client uploads book.xls, the disk holds book.workbook and
// the listing shows book.XML.
TEST(WebDAVChangeRequests, WithoutKeptNamesAWorkbookIsStoredAndListedUnderItsMappedName) {
    WebDAVServedFolder folder;
    SetWebDAVServerOptions(false, true, true);
    EXPECT_EQ(WebDAVStatusLine(put("/book.xls", "workbook bytes")), "HTTP/1.1 201 Created");
    EXPECT_EQ(ReadFileText(folder.root() + "/book.workbook"), "workbook bytes");
    const std::string listing = WebDAVResponseBody(request("PROPFIND / HTTP/1.1\r\nDepth: 1\r\n\r\n"));
    EXPECT_NE(listing.find("<D:href>/book.XML</D:href>"), std::string::npos) << listing;
    // The source is the name the listing gave, which must lead back to book.workbook. The
    // destination is mapped as an upload's name is, so renamed.xls is stored as renamed.workbook.
    EXPECT_EQ(WebDAVStatusLine(request("MOVE /book.XML HTTP/1.1\r\nDestination: /renamed.xls\r\n\r\n")),
              "HTTP/1.1 201 Created");
    EXPECT_TRUE(fs::exists(folder.root() + "/renamed.workbook"));
    takeQueuedChanges();
}
