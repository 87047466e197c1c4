// Requests that litmus, cadaver and curl sent to a reference server (tests/fixtures/webdav/NOTE):
// each parses the same whether its header block arrives whole or cut at any byte, its chunked
// body decodes to what was uploaded, and the server's status lines read as sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"

using namespace tsr;
using tsr::testing::WebDAVServedFolder;

namespace {

// One fixture pair read into memory: the file name of the .http file, its raw bytes (headers and
// any body together), and the text of the .status file that shares its stem, with its line end
// removed.
struct RecordedRequest {
    std::string name;
    std::string bytes;
    std::string status;
};

// Looks for .http files alone and derives the .status name from each, so a new recording needs
// both files under the same stem. It is called afresh by each test, so no test sees another's
// copy.
std::vector<RecordedRequest> recordedRequests() {
    std::vector<RecordedRequest> out;
    const std::string folder = tsr::testing::FixturePath("webdav/requests");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".http") continue;
        std::filesystem::path status = entry.path();
        status.replace_extension(".status");
        std::string statusLine = tsr::testing::ReadFileText(status.string());
        while (!statusLine.empty() && (statusLine.back() == '\n' || statusLine.back() == '\r')) statusLine.pop_back();
        out.push_back(
            {entry.path().filename().string(), tsr::testing::ReadFileText(entry.path().string()), statusLine});
    }
    // directory_iterator gives entries in an unspecified order. Sorting by name makes the requests
    // run, and failures appear, in the same order on every machine.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

// Copies by iterator range rather than as a C string, so zero bytes inside an uploaded body
// survive.
Ref<MutableData> recordedBytes(const std::string& text) {
    return MutableData::create(std::vector<uint8_t>(text.begin(), text.end()));
}

std::string recordedText(const String* s) { return s ? s->toUTF8() : "<none>"; }

}  // namespace

// Parses each request once whole as the yardstick, then once for each possible cut inside its
// header block, and compares the fields that the two contexts end up with.
TEST(WebDAVRecordedRequests, HeadersCutAtEveryByteParseAsTheWholeBlock) {
    WebDAVServedFolder folder;
    const auto requests = recordedRequests();
    // Without a lower bound, an empty or half-copied fixture folder would let the loop pass
    // without checking anything.
    ASSERT_GE(requests.size(), 150u);
    for (const RecordedRequest& request : requests) {
        SCOPED_TRACE(request.name);
        Ref<WebDAVContextObject> whole = WebDAVContextObject::init(nullptr, nullptr);
        ASSERT_TRUE(ParseRequestHeaders(recordedBytes(request.bytes), whole));
        // The offset just past the blank line. For "GET / HTTP/1.1\r\n\r\n" the search finds 14,
        // so the header block ends at 18 and the body would begin there.
        const size_t headerEnd = request.bytes.find("\r\n\r\n") + 4;
        ASSERT_EQ(whole->m_uiBufferOffset, headerEnd);
        EXPECT_NE(whole->m_eCommand, WebDAVCommandUnknown);
        EXPECT_EQ(whole->m_iRefusedStatus, WebDAVRefusalNone);
        // The last cut is headerEnd - 1, which holds back just the final "\n". Even that prefix
        // has to count as incomplete; at headerEnd itself the parse would succeed.
        for (size_t cut = 1; cut < headerEnd; ++cut) {
            Ref<WebDAVContextObject> parts = WebDAVContextObject::init(nullptr, nullptr);
            parts->m_pBuffer = recordedBytes(request.bytes.substr(0, cut));
            // False means that more bytes are needed, not that the request is bad. ASSERT is used
            // so that the first wrong cut ends the test instead of repeating for hundreds more.
            ASSERT_FALSE(ParseRequestHeaders(parts->m_pBuffer, parts)) << "cut at " << cut;
            // The rest, body included, joins the same buffer, and the same context is parsed
            // again. Anything the failed attempt had left behind would therefore show up in the
            // comparisons below.
            parts->m_pBuffer->appendBytes(request.bytes.data() + cut, request.bytes.size() - cut);
            ASSERT_TRUE(ParseRequestHeaders(parts->m_pBuffer, parts)) << "cut at " << cut;
            ASSERT_TRUE(parts->m_pslHeaderLines->isEqual(whole->m_pslHeaderLines)) << "cut at " << cut;
            ASSERT_EQ(parts->m_uiBufferOffset, whole->m_uiBufferOffset);
            ASSERT_EQ(parts->m_eCommand, whole->m_eCommand);
            ASSERT_EQ(recordedText(parts->m_psFileOrFolder), recordedText(whole->m_psFileOrFolder));
            ASSERT_EQ(parts->m_uiContentLength, whole->m_uiContentLength);
            ASSERT_EQ(parts->m_bChunkedData, whole->m_bChunkedData);
            ASSERT_EQ(parts->m_bCloseConnection, whole->m_bCloseConnection);
        }
        // A body announced by its length is exactly what followed the headers.
        if (!whole->m_bChunkedData) {
            // This also covers requests without a body: both sides are then 0.
            EXPECT_EQ(whole->m_uiContentLength, request.bytes.size() - headerEnd);
        }
    }
}

// neon sends "Connection: TE" and so closes after each response; curl keeps its connection.
TEST(WebDAVRecordedRequests, KeepAliveFollowsTheConnectionHeader) {
    // Never named again, but it must live as long as the parsing: targets are mapped under the
    // served folder, which the parser is not given as an argument.
    WebDAVServedFolder folder;
    for (const RecordedRequest& request : recordedRequests()) {
        SCOPED_TRACE(request.name);
        Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
        ASSERT_TRUE(ParseRequestHeaders(recordedBytes(request.bytes), context));
        // rfind with position 0 matches only at the start of the name, so the right-hand side is
        // true for each recording whose name does not begin with "curl". Renaming a fixture can
        // thus change what is expected of it.
        EXPECT_EQ(context->m_bCloseConnection, request.name.rfind("curl", 0) != 0);
    }
}

TEST(WebDAVRecordedRequests, ChunkedUploadsDecodeToTheirSource) {
    const std::string source = tsr::testing::ReadFileText(tsr::testing::FixturePath("webdav/chunked-source.bin"));
    WebDAVServedFolder folder;
    int chunkedSeen = 0;
    for (const RecordedRequest& request : recordedRequests()) {
        Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
        ASSERT_TRUE(ParseRequestHeaders(recordedBytes(request.bytes), context));
        if (!context->m_bChunkedData) continue;
        SCOPED_TRACE(request.name);
        ++chunkedSeen;
        // Delivered in reads of 1,000 bytes, as a socket might hand them over.
        Ref<WebDAVContextObject> chunks = WebDAVContextObject::init(nullptr, nullptr);
        // Collects the body across reads. The decoder gets the whole buffer so far on each call,
        // not just the newest piece, along with the same context.
        Ref<MutableData> buffer = MutableData::create();
        const std::string body = request.bytes.substr(context->m_uiBufferOffset);
        const uint8_t* decoded = nullptr;
        uint64_t length = 0, thisCall = 0;
        bool complete = false;
        for (size_t at = 0; at < body.size() && !complete; at += 1000) {
            // std::min keeps the last read inside the body: 2,500 bytes would arrive as 1,000,
            // 1,000 and 500.
            buffer->appendBytes(body.data() + at, std::min<size_t>(1000, body.size() - at));
            complete = WebDAVHelper::ChunkedDataComplete(buffer, chunks, false, &decoded, &length, &thisCall, nullptr);
        }
        ASSERT_TRUE(complete);
        // The length is passed explicitly because the upload is binary and may hold zero bytes.
        // Both values are read only once the decoder has reported completion.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded), length), source);
    }
    // Guards against the loop skipping everything. Recording another chunked upload means raising
    // this count, and its body must decode to the same source file.
    EXPECT_EQ(chunkedSeen, 1);
}

TEST(WebDAVRecordedRequests, ServerStatusLinesReadAsSent) {
    for (const RecordedRequest& request : recordedRequests()) {
        SCOPED_TRACE(request.name + ": " + request.status);
        // "HTTP/1.1 201" is 12 characters, the shortest line for which substr(9, 3) yields a full
        // three-digit code.
        ASSERT_GE(request.status.size(), 12u);
        // Starts as true so that the false expected below can only come from the parser having
        // written it.
        bool http10 = true;
        EXPECT_EQ(ParseStatusLine(String::fromUTF8(request.status), &http10), std::stoi(request.status.substr(9, 3)));
        EXPECT_FALSE(http10);
    }
}

// The request targets decode as Python's urllib.parse.unquote reads them.
TEST(WebDAVRecordedRequests, TargetsDecodeAsPythonDecodesThem) {
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    WebDAVServedFolder folder;
    std::string targets, ours;
    for (const RecordedRequest& request : recordedRequests()) {
        // The target lies between the first two spaces. In "GET /a HTTP/1.1" they are at 3 and 6,
        // so the target is the 2 characters from 4.
        const size_t first = request.bytes.find(' '), second = request.bytes.find(' ', first + 1);
        std::string target = request.bytes.substr(first + 1, second - first - 1);
        // One target per line, in step with the lines gathered in ours, so the two outputs can be
        // compared as whole texts.
        targets += target + "\n";
        Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
        ASSERT_TRUE(ParseRequestHeaders(recordedBytes(request.bytes), context));
        ours += recordedText(context->m_psDecodedURI) + "\n";
    }
    tsr::testing::TemporaryFolder temp;
    temp.write("targets.txt", targets);
    // The [:-1] drops the empty piece after the last newline. With errors='strict' a target that
    // is not valid UTF-8 raises an error instead of being patched with replacement characters, and
    // writing to stdout.buffer avoids the locale's encoding.
    temp.write("oracle.py",
               "import sys,urllib.parse\n"
               "for line in open(sys.argv[1],encoding='ascii').read().split('\\n')[:-1]:\n"
               "    sys.stdout.buffer.write(urllib.parse.unquote(line, errors='strict').encode('utf-8') + b'\\n')\n");
    const auto run = tsr::testing::RunPythonChecker(temp.native("oracle.py") + " " + temp.native("targets.txt"));
    // Checked first, so that a failing script shows its own message rather than a confusing text
    // difference.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ours, run.output);
}
