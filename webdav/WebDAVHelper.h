#pragma once
// Readers of HTTP/1.1 messages held in byte buffers that grow as data arrives, for the
// local-network server and the WebDAV client. Each reader may be called again on a longer buffer
// and then answers as if every byte had been there at once; a position moves only past a unit
// that was read whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVContextObject.h"

namespace tsr {

class WebDAVHelper {
public:
    WebDAVHelper() = delete;

    static constexpr uint64_t kMaxHeaderBlock = 65536;
    // Fifteen hexadecimal digits keep every sum of positions and sizes inside 64 bits.
    static constexpr int kMaxChunkSizeDigits = 15;

    static void initialize() {}

    // Without a scan the block is read from the position each time; with one, a later call on
    // the same block resumes where the last stopped, and the scan marks a block that grew past
    // kMaxHeaderBlock without its empty line, or whose empty line lies past it (*tooLarge).
    static bool ExtractHeaderLines(const Data* bytes, uint64_t* position, Ref<MutableArray>* lines);
    static bool ExtractHeaderLines(const Data* bytes, uint64_t* position, Ref<MutableArray>* lines,
                                   WebDAVHeaderScan* scan, bool* tooLarge);
    static bool GetHeaderValue(const Array* lines, const String* name, MutableString* value);
    static void GetHeaderValues(const Array* lines, const String* name, MutableArray* values);
    // *invalid (when given) is set for a length of 2^63 or more, or a negative one.
    static uint64_t GetContentLength(const Array* lines, bool* approximate, bool* invalid = nullptr);
    static bool DataIsChunked(const Array* lines);
    // *invalid (when given) is set for a line that is no chunk size: no hexadecimal digits, more
    // than kMaxChunkSizeDigits of them, anything but spaces or an extension after them, or a CR
    // without its LF. The answer is then false and the position stays.
    static bool ExtractChunkHeaderLine(const Data* bytes, uint64_t* position, uint64_t* size, bool* invalid = nullptr);
    // A size line that is invalid, or chunk data not followed by its line break, sets
    // state->m_iRefusedStatus to WebDAVRefusalBadRequest.
    static bool ChunkedDataComplete(const Data* bytes, WebDAVContextObject* state, bool intoFile,
                                    const uint8_t** decoded, uint64_t* decodedLength, uint64_t* decodedThisCall,
                                    const String* filePath);
    static Ref<String> DecodeHRef(const String* href);
    // Folders first, then by name (webdav/WebDAVItems.cpp); an absent list is left alone.
    static void SortWebDAVItems(MutableArray* items);
};

// The first value of each named header, in one pass over the lines; the views point into the
// lines, which must outlive them.
void FindHeaderValueViews(const Array* lines, std::span<const std::u16string_view> names,
                          std::span<std::optional<std::u16string_view>> values);
// A Content-Length or X-Expected-Entity-Length value as GetContentLength reads it.
uint64_t ReadContentLengthValue(std::u16string_view value, bool* invalid);
bool IsChunkedCodingValue(std::u16string_view value);
// How a request's body is framed, from its header lines: chunked, or its length (from
// Content-Length, or X-Expected-Entity-Length as an approximate one when that is missing).
// WebDAVRefusalNone, or the status for framing the server must not guess at: 501 for a transfer
// coding other than chunked, 400 for two lengths, a length beside a coding, chunked applied twice
// or not last, and a length that is not plain decimal digits. The outputs are set only for None.
int32_t ReadRequestFraming(const Array* lines, bool* chunked, uint64_t* length, bool* approximate);
bool IsKeepAliveValue(const std::optional<std::u16string_view>& connection);
// The request asks for an interim "100 Continue" before it sends its body: "Expect: 100-continue"
// from a client of HTTP/1.1 or later (an HTTP/1.0 client's expectation is ignored).
bool IsContinueExpectation(const std::optional<std::u16string_view>& expect, std::u16string_view version);

// False when the line holds no ":" (the name is then the whole trimmed line, the value empty).
bool SplitHeaderLine(const String* line, Ref<MutableString>* name, Ref<MutableString>* value);
int32_t ParseStatusLine(const String* line, bool* http10);
int32_t GetStatusCode(const Array* lines);
bool IsSuccessStatus(int32_t status);
bool ConnectionMustClose(const Array* lines);

}  // namespace tsr
