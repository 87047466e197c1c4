// Reading HTTP messages from buffers that grow as bytes arrive: header blocks, header values,
// body lengths, chunked bodies and status lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"

using namespace tsr;

namespace {

Ref<MutableData> helperBytes(const std::string& text) {
    return MutableData::create(std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> helperLineTexts(const Array* lines) {
    std::vector<std::string> out;
    if (lines)
        for (const auto& line : *lines) out.push_back(cast<String>(line.get())->toUTF8());
    return out;
}

Ref<MutableArray> helperLines(std::initializer_list<const char*> lines) {
    Ref<MutableArray> out = MutableArray::create();
    for (const char* line : lines) out->addObject(String::fromUTF8(line));
    return out;
}

struct DecodedChunks {
    bool complete = false;
    std::string body;
    uint64_t decodedLength = 0;
    uint64_t position = 0;
};

// Feeds the body in two parts, the way a second read completes a first one.
DecodedChunks decodeChunksSplitAt(const std::string& body, size_t split, WebDAVContextObject* state) {
    DecodedChunks out;
    Ref<MutableData> buffer = helperBytes(body.substr(0, split));
    const uint8_t* decoded = nullptr;
    uint64_t length = 0, thisCall = 0, total = 0;
    out.complete = WebDAVHelper::ChunkedDataComplete(buffer, state, false, &decoded, &length, &thisCall, nullptr);
    total += thisCall;
    if (!out.complete) {
        buffer->appendBytes(body.data() + split, body.size() - split);
        out.complete = WebDAVHelper::ChunkedDataComplete(buffer, state, false, &decoded, &length, &thisCall, nullptr);
        total += thisCall;
    }
    if (out.complete && decoded) out.body.assign(reinterpret_cast<const char*>(decoded), length);
    out.decodedLength = out.complete ? length : 0;
    EXPECT_EQ(total, state->m_uiContentReceived);
    out.position = state->m_uiBufferOffset;
    return out;
}

}  // namespace

TEST(WebDAVHelper, HeaderBlocksEndAtTheFirstEmptyLine) {
    struct Case {
        const char* bytes;
        bool complete;
        std::vector<std::string> lines;
        size_t position;  // after a complete block
    };
    // clang-format off
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nA: 1\r\n\r\nbody",  true,  {"HTTP/1.1 200 OK", "A: 1"}, 25},
        {"  A:  1 \r\n\r\n",                     true,  {"A:  1"},                   12},
        {"A: 1\n\rB: 2\n\r\n\r",                 true,  {"A: 1", "B: 2"},            14},
        {"A: 1\r\n\r\n",                         true,  {"A: 1"},                    8},
        {"\r\n",                                 true,  {},                          2},
        {"A: 1\nB: 2\n\n",                       false, {},                          0},
        {"A: 1\r\nB: 2\r\n",                     false, {},                          0},
        {"A: 1\r\nB: 2\r",                       false, {},                          0},
        {"A: 1\r\nB: \xC3\xA9\r\nC: 3\r\n\r\n",  true,  {"A: 1"},                    13},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        uint64_t position = 0;
        Ref<MutableArray> lines;
        EXPECT_EQ(WebDAVHelper::ExtractHeaderLines(helperBytes(c.bytes), &position, &lines), c.complete);
        EXPECT_EQ(helperLineTexts(lines), c.lines);
        EXPECT_EQ(position, c.position);
        if (!c.complete) {
            EXPECT_EQ(lines, nullptr);
        }
    }
}

TEST(WebDAVHelper, AHeaderBlockFedAByteAtATimeEndsAsTheWholeBlockDoes) {
    const std::string head = "HTTP/1.1 207 Multi-Status\r\nContent-Type: text/xml\nDAV: 1\r\n\r\n<x/>";
    WebDAVHeaderScan scan;
    Ref<MutableData> buffer = MutableData::create();
    uint64_t position = 0;
    Ref<MutableArray> lines;
    size_t fed = 0;
    bool complete = false;
    while (!complete && fed < head.size()) {
        buffer->appendBytes(head.data() + fed++, 1);
        complete = WebDAVHelper::ExtractHeaderLines(buffer, &position, &lines, &scan, nullptr);
    }
    ASSERT_TRUE(complete);
    EXPECT_EQ(fed, head.find("<x/>"));
    EXPECT_EQ(position, fed);
    EXPECT_EQ(helperLineTexts(lines),
              (std::vector<std::string>{"HTTP/1.1 207 Multi-Status", "Content-Type: text/xml", "DAV: 1"}));
}

TEST(WebDAVHelper, HeaderValuesAndLengths) {
    const Ref<MutableArray> lines = helperLines({"PUT /a HTTP/1.1", "no colon here", "Host:  h1 ", "x-custom: one",
                                                 "X-Custom:two", "transfer-encoding: CHUNKED", "Content-Length: 0"});
    Ref<MutableString> value = MutableString::create(u"old");
    EXPECT_TRUE(WebDAVHelper::GetHeaderValue(lines, String::fromUTF8("HOST"), value));
    EXPECT_EQ(value->toUTF8(), "h1");
    EXPECT_FALSE(WebDAVHelper::GetHeaderValue(lines, String::fromUTF8("no colon here"), value));
    EXPECT_FALSE(WebDAVHelper::GetHeaderValue(lines, String::fromUTF8("Depth"), value));
    Ref<MutableArray> values = MutableArray::create();
    WebDAVHelper::GetHeaderValues(lines, String::fromUTF8("X-Custom"), values);
    EXPECT_EQ(helperLineTexts(values), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(WebDAVHelper::DataIsChunked(lines));
    EXPECT_FALSE(WebDAVHelper::DataIsChunked(helperLines({"Transfer-Encoding: gzip, chunked"})));

    struct Case {
        std::vector<const char*> lines;
        uint64_t length;
        bool approximate;
        bool invalid;
    };
    const Case cases[] = {
        {{"Content-Length: 0"}, 0, false, false},
        {{"X-Expected-Entity-Length: 5"}, 5, true, false},
        {{}, 0, false, false},
        {{"Content-Length: 4294967296"}, 4294967296u, false, false},
        {{"Content-Length: 18446744073709551616"}, 0, false, true},
    };
    for (const Case& c : cases) {
        Ref<MutableArray> caseLines = MutableArray::create();
        for (const char* line : c.lines) caseLines->addObject(String::fromUTF8(line));
        bool approximate = true, invalid = false;
        EXPECT_EQ(WebDAVHelper::GetContentLength(caseLines, &approximate, &invalid), c.length);
        EXPECT_EQ(approximate, c.approximate);
        EXPECT_EQ(invalid, c.invalid);
    }
    Ref<MutableString> name, split;
    EXPECT_TRUE(SplitHeaderLine(String::fromUTF8(" Destination : http://h/a:b "), &name, &split));
    EXPECT_EQ(name->toUTF8(), "Destination");
    EXPECT_EQ(split->toUTF8(), "http://h/a:b");
}

TEST(WebDAVHelper, ChunkSizeLines) {
    struct Case {
        const char* bytes;
        bool complete;
        uint64_t size;
        uint64_t position;
        bool tooLong;
    };
    // clang-format off
    const Case cases[] = {
        {"1a;name=value\r\nxx",       true,  26,   15, false},
        {"FFFF\r\n",                  true,  65535, 6, false},
        {"0\r\n\r\n",                 true,  0,    3,  false},
        {"1a\r",                      false, 0,    0,  false},
        {"1a\n",                      false, 0,    0,  false},
        {"",                          false, 0,    0,  false},
        {"fffffffffffffff\r\n",       true,  0xfffffffffffffffu, 17, false},
        {"1000000000000000\r\n",      false, 0,    0,  true},
        {"ffffffffffffffffffff\r\n",  false, 0,    0,  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        uint64_t position = 0, size = 0;
        bool tooLong = false;
        EXPECT_EQ(WebDAVHelper::ExtractChunkHeaderLine(helperBytes(c.bytes), &position, &size, &tooLong), c.complete);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(tooLong, c.tooLong);
    }
}

TEST(WebDAVHelper, ChunkedBodiesDecodeWhereverTheyAreSplit) {
    struct Case {
        const char* what;
        std::string body;
        std::string decoded;
    };
    const Case cases[] = {
        {"one chunk", "4\r\nWiki\r\n0\r\n\r\n", "Wiki"},
        {"an extension and a trailer", "1a;ext=1\r\nabcdefghijklmnopqrstuvwxyz\r\n3\r\n123\r\n0\r\nX-T: 1\r\n\r\n",
         "abcdefghijklmnopqrstuvwxyz123"},
        {"no data", "0\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        for (size_t split = 0; split <= c.body.size(); ++split) {
            SCOPED_TRACE(std::string(c.what) + " split at " + std::to_string(split));
            Ref<WebDAVContextObject> state = WebDAVContextObject::init(nullptr, nullptr);
            const DecodedChunks out = decodeChunksSplitAt(c.body, split, state);
            ASSERT_TRUE(out.complete);
            EXPECT_EQ(out.body, c.decoded);
            EXPECT_EQ(out.decodedLength, c.decoded.size());
            EXPECT_EQ(out.position, c.body.size());
        }
    }
}

TEST(WebDAVHelper, APartialChunkWaitsAtItsSizeLine) {
    Ref<WebDAVContextObject> state = WebDAVContextObject::init(nullptr, nullptr);
    Ref<MutableData> buffer = helperBytes("3\r\nabc\r\n5\r\nhel");
    const uint8_t* decoded = nullptr;
    uint64_t length = 0, thisCall = 0;
    EXPECT_FALSE(WebDAVHelper::ChunkedDataComplete(buffer, state, false, &decoded, &length, &thisCall, nullptr));
    EXPECT_EQ(thisCall, 3u);
    EXPECT_EQ(state->m_uiBufferOffset, 8u);
    EXPECT_EQ(state->m_pData->length(), 3u);
    buffer->appendBytes("lo\r\n0\r\n\r\n", 9);
    EXPECT_TRUE(WebDAVHelper::ChunkedDataComplete(buffer, state, false, &decoded, &length, &thisCall, nullptr));
    EXPECT_EQ(thisCall, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded), length), "abchello");
}

TEST(WebDAVHelper, AnUnfinishedTrailerKeepsTheRequestHeaders) {
    Ref<WebDAVContextObject> state = WebDAVContextObject::init(nullptr, nullptr);
    state->m_pslHeaderLines = helperLines({"PUT /a HTTP/1.1", "Destination: /b"});
    Ref<MutableData> buffer = helperBytes("2\r\nok\r\n0\r\nX-Check: 1\r\n");
    const uint8_t* decoded = nullptr;
    uint64_t length = 0, thisCall = 0;
    EXPECT_FALSE(WebDAVHelper::ChunkedDataComplete(buffer, state, false, &decoded, &length, &thisCall, nullptr));
    EXPECT_EQ(helperLineTexts(state->m_pslHeaderLines),
              (std::vector<std::string>{"PUT /a HTTP/1.1", "Destination: /b"}));
    buffer->appendBytes("\r\n", 2);
    EXPECT_TRUE(WebDAVHelper::ChunkedDataComplete(buffer, state, false, &decoded, &length, &thisCall, nullptr));
    EXPECT_EQ(helperLineTexts(state->m_pslHeaderLines),
              (std::vector<std::string>{"PUT /a HTTP/1.1", "Destination: /b", "X-Check: 1"}));
}

TEST(WebDAVHelper, OverlongChunkSizesAreRefusedRatherThanWrapped) {
    // A size whose sum with the position wraps 32 bits once made the reader copy past the buffer.
    struct Case {
        const char* body;
        int32_t refused;
    };
    const Case cases[] = {{"ffffffff\r\nab\r\n", WebDAVRefusalNone},
                          {"fffffffffffffffe\r\nab", WebDAVRefusalBadRequest},
                          {"10000000000000000\r\n", WebDAVRefusalBadRequest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Ref<WebDAVContextObject> state = WebDAVContextObject::init(nullptr, nullptr);
        const uint8_t* decoded = nullptr;
        uint64_t length = 0, thisCall = 0;
        EXPECT_FALSE(WebDAVHelper::ChunkedDataComplete(helperBytes(c.body), state, false, &decoded, &length, &thisCall,
                                                       nullptr));
        EXPECT_EQ(thisCall, 0u);
        EXPECT_EQ(state->m_uiBufferOffset, 0u);
        EXPECT_EQ(state->m_iRefusedStatus, c.refused);
    }
}

TEST(WebDAVHelper, ChunkedBodiesStreamIntoAFile) {
    tsr::testing::TemporaryFolder folder;
    folder.write("up.bin", std::string("old:"));
    Ref<WebDAVContextObject> state = WebDAVContextObject::init(nullptr, nullptr);
    Ref<MutableData> buffer = helperBytes("3\r\nabc\r\n");
    const uint8_t* decoded = reinterpret_cast<const uint8_t*>("x");
    uint64_t length = 0, thisCall = 0;
    const Ref<String> path = folder.engine("up.bin");
    EXPECT_FALSE(WebDAVHelper::ChunkedDataComplete(buffer, state, true, &decoded, &length, &thisCall, path));
    buffer->appendBytes("2\r\nde\r\n0\r\n\r\n", 12);
    EXPECT_TRUE(WebDAVHelper::ChunkedDataComplete(buffer, state, true, &decoded, &length, &thisCall, path));
    EXPECT_EQ(decoded, nullptr);
    EXPECT_EQ(length, 5u);
    state->m_pStream.reset();
    EXPECT_EQ(folder.read("up.bin"), "old:abcde");
}

TEST(WebDAVHelper, StatusLinesAndConnectionEnds) {
    struct Case {
        std::vector<const char*> lines;
        int32_t status;
        bool http10;
        bool mustClose;
    };
    // clang-format off
    const Case cases[] = {
        {{"HTTP/1.0 200 OK"},                               200, true,  true},
        {{"HTTP/1.1 200 OK"},                               200, false, false},
        {{"HTTP/1.1\t404\tNot Found"},                      404, false, false},
        {{"HTTP/1.1 302 Found", "Connection: keep-alive"},  302, false, true},
        {{"HTTP/1.1 301 Moved Permanently"},                301, false, true},
        {{"HTTP/1.1 207 Multi-Status", "connection: Close"},207, false, true},
        {{"HTTP/1.1 500"},                                  500, false, false},
        {{"HTTP/1.1"},                                      -1,  false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        Ref<MutableArray> lines = MutableArray::create();
        for (const char* line : c.lines) lines->addObject(String::fromUTF8(line));
        bool http10 = false;
        EXPECT_EQ(ParseStatusLine(cast<String>(lines->firstObject()), &http10), c.status);
        EXPECT_EQ(http10, c.http10);
        EXPECT_EQ(GetStatusCode(lines), c.status);
        EXPECT_EQ(ConnectionMustClose(lines), c.mustClose);
    }
    EXPECT_TRUE(IsSuccessStatus(204));
    EXPECT_FALSE(IsSuccessStatus(300));
}
