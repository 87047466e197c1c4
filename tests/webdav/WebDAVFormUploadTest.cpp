// The folder page's form upload: the file part found and written exactly wherever the blocks
// split, the rest of the body read and dropped, names that write nothing, and the switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/webdav/WebDAVExchange.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVFormUpload.h"
#include "webdav/WebDAVServerNotifications.h"

using namespace tsr;
using namespace tsr::testing;
namespace fs = std::filesystem;

namespace {

// The head's boundary parameter carries this text bare. In the body each delimiter is "--" plus
// this text, 26 bytes in all, and the closing one has a further "--" behind it.
const std::string kBoundary = "----WebKitFormBoundaryX3";

// The line break after data belongs to the delimiter that follows, not to the file. A part built
// here is therefore complete only once another part or closing() comes after it.
std::string filePart(const std::string& filename, const std::string& data) {
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n";
}

std::string textPart(const std::string& name, const std::string& value) {
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

std::string closing() { return "--" + kBoundary + "--\r\n"; }

// The length must be that of the whole body, even where a test sends the body in pieces or stops
// early, because it tells the server how much to read before it answers.
std::string postHead(const std::string& path, size_t length) {
    return "POST " + path + " HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=" + kBoundary +
           "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

// The queue is reached without naming a server, so what an upload leaves in it outlives the
// exchange and would turn up in a later test that reads notifications.
void dropQueuedChanges() {
    while (DequeueServerNotification()) {
    }
}

}  // namespace

TEST(WebDAVFormUpload, TheFileGetsExactlyThePartsDataWhereverTheBlocksSplit) {
    // Data that ends in a line break and holds near-delimiters of its own.
    const std::string data = "line one\r\n--" + kBoundary.substr(0, 10) + "\r\n\r\n-\r\r\n--" + kBoundary + "X\r\n";
    // The parts around the file make the parser pass over one without a filename first, then read
    // on after the file has ended.
    const std::string body = textPart("note", "hi") + filePart("up.bin", data) + textPart("after", "x") + closing();
    const std::string head = postHead("/", body.size());
    // Both ends are included: at cut 0 the head arrives alone and the whole body after it, and at
    // body.size() everything arrives at once, followed by an empty block.
    for (size_t cut = 0; cut <= body.size(); ++cut) {
        // A new folder for each cut, or the up.bin of an earlier cut could pass for this one's.
        WebDAVServedFolder folder;
        WebDAVExchange exchange;
        exchange.feed(head + body.substr(0, cut));
        exchange.feed(body.substr(cut));
        const std::string response = exchange.take();
        ASSERT_EQ(WebDAVStatusLine(response), "HTTP/1.1 200 OK") << cut;
        ASSERT_EQ(ReadFileText(folder.root() + "/up.bin"), data) << "cut at " << cut;
        // A single entry also shows that no temporary file stays beside the finished one.
        EXPECT_EQ(FolderEntries(folder.root()).size(), 1u) << cut;
        EXPECT_NE(WebDAVResponseBody(response).find("up.bin"), std::string::npos) << "the page lists it";
    }
    // Byte by byte.
    WebDAVServedFolder folder;
    WebDAVExchange exchange;
    exchange.feed(head);
    // Here a delimiter is spread over as many blocks as it has bytes, so the server must hold back
    // a possible beginning of one until it can tell.
    for (const char c : body) exchange.feed(std::string(1, c));
    EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 200 OK");
    EXPECT_EQ(ReadFileText(folder.root() + "/up.bin"), data);
    dropQueuedChanges();
}

TEST(WebDAVFormUpload, TheRestOfTheBodyIsReadNotTakenForARequest) {
    WebDAVServedFolder folder;
    // What follows the file part could pass for a request line if it were read as one.
    const std::string tail = textPart("x", "OPTIONS / HTTP/1.1") + closing();
    const std::string body = filePart("a.txt", "AAA") + tail;
    WebDAVExchange exchange;
    // The head announces the full body but only the file part comes with it, so the server knows
    // that the tail is still to arrive.
    exchange.feed(postHead("/", body.size()) + filePart("a.txt", "AAA"));
    EXPECT_EQ(exchange.take(), "") << "answered only once the whole body is read";
    exchange.feed(tail);
    EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 200 OK");
    EXPECT_EQ(ReadFileText(folder.root() + "/a.txt"), "AAA");
    // The connection reads the next request afresh.
    EXPECT_EQ(WebDAVStatusLine(exchange.exchange("OPTIONS / HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");
    // exchange() has already taken the one answer. Anything more here would mean that bytes left
    // over from the body had been answered as a request.
    EXPECT_EQ(exchange.take(), "");
    dropQueuedChanges();
}

TEST(WebDAVFormUpload, NamesAndFoldersDecideWhereTheFileGoes) {
    struct Case {
        const char* uri;
        const char* filename;
        const char* written;  // relative to the root, "" for nothing written
    };
    // Only what follows the last slash or backslash of the filename counts, so "../../escape.txt"
    // becomes escape.txt in the folder posted to. An empty name, "." and ".." leave nothing to
    // write, and a folder that does not exist is not created.
    const Case cases[] = {
        {"/", "report.txt", "report.txt"},
        {"/sub/", "C:\\Users\\me\\Desktop\\win.txt", "sub/win.txt"},
        {"/sub/", "/home/me/unix.txt", "sub/unix.txt"},
        {"/sub", "noslash.txt", "sub/noslash.txt"},
        {"/", "", ""},
        {"/", ".", ""},
        {"/", "..", ""},
        {"/", "../../escape.txt", "escape.txt"},
        {"/missing/", "x.txt", ""},
    };
    for (const Case& c : cases) {
        WebDAVServedFolder folder;
        folder.make("sub/");
        const std::string body = filePart(c.filename, "data") + closing();
        WebDAVExchange exchange;
        // The status is 200 whether or not a file was written, so only the folder's content can
        // tell the cases apart.
        EXPECT_EQ(WebDAVStatusLine(exchange.exchange(postHead(c.uri, body.size()) + body)), "HTTP/1.1 200 OK")
            << c.filename;
        size_t files = 0;
        // The count goes through sub-folders to find a file that landed in the wrong one, and
        // takes regular files only, as sub/ itself is there in each case.
        for (const auto& entry : fs::recursive_directory_iterator(folder.root()))
            if (entry.is_regular_file()) ++files;
        if (*c.written) {
            EXPECT_EQ(ReadFileText(folder.root() + "/" + c.written), "data") << c.filename;
            EXPECT_EQ(files, 1u) << c.filename;
        } else {
            EXPECT_EQ(files, 0u) << c.filename;
        }
    }
    dropQueuedChanges();
}

TEST(WebDAVFormUpload, ReplacingKeepsTheOldFileUntilThePartIsWhole) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("doc.txt", "old");
    const std::string body = filePart("doc.txt", "new content") + closing();
    {
        // The block ends the exchange with half of the body unsent, as a client that goes away
        // would. The checks after it look at what its destruction leaves behind.
        WebDAVExchange exchange;
        exchange.feed(postHead("/", body.size()) + body.substr(0, body.size() / 2));
        EXPECT_EQ(ReadFileText(path), "old");
    }
    EXPECT_EQ(ReadFileText(path), "old") << "a cut-off upload changes nothing";
    // The one entry is doc.txt itself: the unfinished upload has left no partial file next to it.
    EXPECT_EQ(FolderEntries(folder.root()).size(), 1u);
    // A body that ends inside the file part is cut short too.
    const std::string cut = filePart("doc.txt", "partial");
    // Without its last two bytes the part has no line break and no delimiter behind it. The
    // Content-Length sent is the true one, so the body arrives complete while the part in it does
    // not.
    const std::string unterminated = cut.substr(0, cut.size() - 2);
    WebDAVExchange shortBody;
    EXPECT_EQ(WebDAVStatusLine(shortBody.exchange(postHead("/", unterminated.size()) + unterminated)),
              "HTTP/1.1 200 OK");
    EXPECT_EQ(ReadFileText(path), "old");
    // The failed attempts must not stand in the way of a later one: the same name sent whole
    // replaces the file, and there is still one entry.
    WebDAVExchange whole;
    whole.exchange(postHead("/", body.size()) + body);
    EXPECT_EQ(ReadFileText(path), "new content");
    EXPECT_EQ(FolderEntries(folder.root()).size(), 1u);
    dropQueuedChanges();
}

TEST(WebDAVFormUpload, WithUploadsOffOrNoFilePartNothingIsWritten) {
    struct Case {
        bool uploads;
        std::string contentType;
        std::string body;
    };
    const std::string withFile = filePart("f.txt", "x") + closing();
    // In turn: uploads switched off, a type that is not a form, a form without a boundary, a part
    // without a filename, and 3 MiB that hold no delimiter at all.
    const Case cases[] = {
        {false, "multipart/form-data; boundary=" + kBoundary, withFile},
        {true, "text/plain", withFile},
        {true, "multipart/form-data", withFile},
        {true, "multipart/form-data; boundary=" + kBoundary, textPart("file", "no filename") + closing()},
        {true, "multipart/form-data; boundary=" + kBoundary, std::string(3 << 20, 'z')},
    };
    for (const Case& c : cases) {
        WebDAVServedFolder folder;
        SetWebDAVServerOptions(true, true, c.uploads);
        WebDAVExchange exchange;
        exchange.feed("POST / HTTP/1.1\r\nContent-Type: " + c.contentType +
                      "\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n\r\n");
        uint64_t held = 0;
        // Blocks of 64 KiB cut the 3 MiB body into 48. The buffer is measured after each one and
        // the largest length kept, since its length at the end would not show what was held on the
        // way.
        for (size_t at = 0; at < c.body.size(); at += 65536) {
            exchange.feed(c.body.substr(at, 65536));
            if (const MutableData* buffer = exchange.context()->m_pBuffer)
                held = std::max<uint64_t>(held, buffer->length());
        }
        EXPECT_EQ(WebDAVStatusLine(exchange.take()), "HTTP/1.1 200 OK") << c.contentType;
        EXPECT_TRUE(fs::is_empty(folder.root())) << c.contentType;
        EXPECT_LE(held, 65536u) << "a body with nothing to write is not held: " << c.contentType;
    }
    dropQueuedChanges();
}

TEST(WebDAVFormUpload, DelimitersAreFoundOnlyAtALineStart) {
    struct Case {
        std::string bytes;
        uint64_t bodyStart;
        bool found;
        uint64_t start;
        uint64_t after;
        bool close;
    };
    // bodyStart is the one offset where a delimiter needs no line break before it; UINT64_MAX
    // rules that out. In "a\r\n--b--\r\n" the delimiter starts at 3, and its three bytes, the
    // closing "--" and the line break take after to 10. A bare "\n" before it is enough, "--bc" is
    // another boundary, and bytes that end right after "--b" still count as a find.
    const Case cases[] = {
        {"--b\r\nx", 0, true, 0, 5, false},
        {"--b\r\nx", UINT64_MAX, false, 0, 0, false},
        {"a--b\r\n", UINT64_MAX, false, 0, 0, false},
        {"a\n--b\r\n", UINT64_MAX, true, 2, 7, false},
        {"a\r\n--b--\r\n", UINT64_MAX, true, 3, 10, true},
        {"a\r\n--bc\r\n", UINT64_MAX, false, 0, 0, false},
        {"a\r\n--b", UINT64_MAX, true, 3, 6, false},
    };
    for (const Case& c : cases) {
        const WebDAVFormDelimiter found = FindFormBoundaryOrEnd(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                                c.bytes.size(), "b", 0, c.bodyStart);
        EXPECT_EQ(found.m_bFound, c.found) << c.bytes;
        // The offsets mean something only for a find, so the other rows leave them at 0 unchecked.
        if (!c.found) continue;
        EXPECT_EQ(found.m_uiStart, c.start) << c.bytes;
        EXPECT_EQ(found.m_uiAfter, c.after) << c.bytes;
        EXPECT_EQ(found.m_bClose, c.close) << c.bytes;
    }
}

TEST(WebDAVFormUpload, HeaderParametersAreSplitAndUnquoted) {
    std::u16string value;
    // The parameter's name is matched without regard to case, and the quotes go while the space
    // inside them stays.
    EXPECT_TRUE(GetHeaderParam(u" name=\"file\"; FILENAME=\"a b.txt\"", u"filename", &value));
    EXPECT_EQ(value, u"a b.txt");
    EXPECT_FALSE(GetHeaderParam(u"name=file", u"filename", &value));
    const auto [name, plain] = SplitParamNameValue(u" boundary = xyz ");
    EXPECT_EQ(name, u"boundary");
    EXPECT_EQ(plain, u"xyz");
    std::vector<std::u16string> lines;
    // The first line ends in a bare "\n" and the second in "\r\n", and both are accepted. The
    // blank line ends at offset 13, which is where position must stand for "data" to follow.
    const std::string part = "A: 1\nB: 2\r\n\r\ndata";
    uint64_t position = 0;
    EXPECT_TRUE(ReadPartHeaderLines(reinterpret_cast<const uint8_t*>(part.data()), part.size(), &position, &lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"A: 1", u"B: 2"}));
    EXPECT_EQ(part.substr(position), "data");
    position = 0;
    // Eight bytes end inside the second line. Headers without their blank line are reported as
    // incomplete, so that the caller can wait for more.
    EXPECT_FALSE(ReadPartHeaderLines(reinterpret_cast<const uint8_t*>(part.data()), 8, &position, &lines));
}
