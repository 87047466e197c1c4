#include "webdav/WebDAVHelper.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "webdav/WebDAVServerPaths.h"

namespace tsr {

namespace {

bool isHTTPSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string_view trimHTTPView(std::u16string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isHTTPSpace(text[begin])) ++begin;
    while (end > begin && isHTTPSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

char16_t lowerASCII(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool equalsNoCaseASCII(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerASCII(a[i]) != lowerASCII(b[i])) return false;
    return true;
}

// The value of a header line when its name is the wanted one. Nothing is copied: a request is
// asked for half a dozen headers and each question looks at every line.
std::optional<std::u16string_view> headerLineValue(std::u16string_view line, std::u16string_view name) {
    const size_t colon = line.find(u':');
    if (colon == std::u16string_view::npos) return std::nullopt;
    if (!equalsNoCaseASCII(trimHTTPView(line.substr(0, colon)), name)) return std::nullopt;
    return trimHTTPView(line.substr(colon + 1));
}

std::optional<std::u16string_view> findHeaderView(const Array* lines, std::u16string_view name) {
    if (!lines) return std::nullopt;
    for (const Ref<Object>& entry : *lines) {
        const String* line = cast<String>(entry.get());
        if (!line) continue;
        if (auto value = headerLineValue(line->view(), name)) return value;
    }
    return std::nullopt;
}

int hexDigitValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const uint8_t* findByteFrom(const uint8_t* bytes, uint64_t from, uint64_t length, uint8_t wanted) {
    if (from >= length) return nullptr;
    return static_cast<const uint8_t*>(std::memchr(bytes + from, wanted, length - from));
}

bool headerLineRepeats(const String* earlier, const uint8_t* bytes, uint64_t length) {
    if (!earlier || earlier->length() != length) return false;
    const char16_t* units = earlier->data();
    for (uint64_t i = 0; i < length; ++i)
        if (units[i] != bytes[i]) return false;
    return true;
}

// One header line, decoded as ASCII and trimmed; nothing when a byte is not ASCII. The earlier
// line is taken again when it holds the same text.
Ref<String> headerLineText(const uint8_t* bytes, uint64_t begin, uint64_t end, const String* earlier) {
    while (begin < end && isHTTPSpace(bytes[begin])) ++begin;
    while (end > begin && isHTTPSpace(bytes[end - 1])) --end;
    // Checked in one pass and widened in another: both loops vectorise, a byte-by-byte test does not.
    uint8_t high = 0;
    for (uint64_t i = begin; i < end; ++i) high |= bytes[i];
    if (high & 0x80) return nullptr;
    if (headerLineRepeats(earlier, bytes + begin, end - begin)) return Ref<String>(const_cast<String*>(earlier));
    return String::create(std::u16string(bytes + begin, bytes + end));
}

}  // namespace

// A decimal length: digits after an optional sign. Not a number reads as 0 (peers have always
// been read that way); a negative value or one of 2^63 or more is invalid.
uint64_t ReadContentLengthValue(std::u16string_view text, bool* invalid) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    uint64_t value = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        anyDigit = true;
        const uint64_t digit = text[i] - u'0';
        if (value > (UINT64_C(0x7FFFFFFFFFFFFFFF) - digit) / 10) {
            if (invalid) *invalid = true;
            return 0;
        }
        value = value * 10 + digit;
    }
    if (negative && anyDigit && value != 0) {
        if (invalid) *invalid = true;
        return 0;
    }
    return value;
}

void FindHeaderValueViews(const Array* lines, std::span<const std::u16string_view> names,
                          std::span<std::optional<std::u16string_view>> values) {
    for (auto& value : values) value.reset();
    if (!lines) return;
    size_t missing = names.size();
    for (const Ref<Object>& entry : *lines) {
        const String* line = cast<String>(entry.get());
        if (!line) continue;
        const std::u16string_view text = line->view();
        const size_t colon = text.find(u':');
        if (colon == std::u16string_view::npos) continue;
        const std::u16string_view name = trimHTTPView(text.substr(0, colon));
        for (size_t i = 0; i < names.size(); ++i) {
            if (values[i] || !equalsNoCaseASCII(name, names[i])) continue;
            values[i] = trimHTTPView(text.substr(colon + 1));
            if (--missing == 0) return;
        }
    }
}

bool IsChunkedCodingValue(std::u16string_view value) { return equalsNoCaseASCII(value, u"chunked"); }

namespace {

// A request's length is plain decimal digits: a sign, a space or a second value inside it could
// be read one way here and another way by a proxy in front, and the body's end is then a guess.
bool readStrictContentLength(std::u16string_view text, uint64_t* length) {
    if (text.empty()) return false;
    uint64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        const uint64_t digit = c - u'0';
        if (value > (UINT64_C(0x7FFFFFFFFFFFFFFF) - digit) / 10) return false;
        value = value * 10 + digit;
    }
    *length = value;
    return true;
}

}  // namespace

int32_t ReadRequestFraming(const Array* lines, bool* chunked, uint64_t* length, bool* approximate) {
    size_t lengthLines = 0, chunkedCodings = 0;
    bool anyCoding = false, unknownCoding = false, chunkedLast = false;
    std::optional<std::u16string_view> lengthValue, expectedValue;
    if (lines) {
        bool requestLine = true;
        for (const Ref<Object>& entry : *lines) {
            const String* line = cast<String>(entry.get());
            // The request line may hold a colon in its target; it is no header.
            if (requestLine || !line) {
                requestLine = false;
                continue;
            }
            const std::u16string_view text = line->view();
            const size_t colon = text.find(u':');
            if (colon == std::u16string_view::npos) continue;
            const std::u16string_view name = trimHTTPView(text.substr(0, colon));
            const std::u16string_view value = trimHTTPView(text.substr(colon + 1));
            if (equalsNoCaseASCII(name, u"Content-Length")) {
                ++lengthLines;
                lengthValue = value;
            } else if (equalsNoCaseASCII(name, u"X-Expected-Entity-Length")) {
                if (!expectedValue) expectedValue = value;
            } else if (equalsNoCaseASCII(name, u"Transfer-Encoding")) {
                anyCoding = true;
                // Codings are listed in the order they were applied, over one line or several.
                std::u16string_view rest = value;
                for (;;) {
                    const size_t comma = rest.find(u',');
                    const std::u16string_view coding = trimHTTPView(rest.substr(0, comma));
                    if (!coding.empty()) {
                        const bool isChunked = IsChunkedCodingValue(coding);
                        chunkedCodings += isChunked;
                        unknownCoding = unknownCoding || !isChunked;
                        chunkedLast = isChunked;
                    }
                    if (comma == std::u16string_view::npos) break;
                    rest = rest.substr(comma + 1);
                }
            }
        }
    }
    if (unknownCoding) return WebDAVRefusalNotImplemented;
    if (anyCoding && (chunkedCodings != 1 || !chunkedLast)) return WebDAVRefusalBadRequest;
    if (lengthLines > 1 || (anyCoding && lengthLines)) return WebDAVRefusalBadRequest;
    uint64_t value = 0;
    bool invalid = false;
    if (lengthValue) {
        if (!readStrictContentLength(*lengthValue, &value)) return WebDAVRefusalBadRequest;
    } else if (expectedValue) {
        // What a client expects to send beside its chunks is a hint and stays read as it was.
        value = ReadContentLengthValue(*expectedValue, &invalid);
        if (invalid) return WebDAVRefusalBadRequest;
    }
    if (chunked) *chunked = anyCoding;
    if (length) *length = value;
    if (approximate) *approximate = !lengthValue && expectedValue;
    return WebDAVRefusalNone;
}

bool IsKeepAliveValue(const std::optional<std::u16string_view>& connection) {
    return !connection || equalsNoCaseASCII(*connection, u"keep-alive");
}

bool IsContinueExpectation(const std::optional<std::u16string_view>& expect, std::u16string_view version) {
    return expect && equalsNoCaseASCII(*expect, u"100-continue") && !equalsNoCaseASCII(version, u"HTTP/1.0");
}

bool WebDAVHelper::ExtractHeaderLines(const Data* bytes, uint64_t* position, Ref<MutableArray>* lines) {
    WebDAVHeaderScan scan;
    return ExtractHeaderLines(bytes, position, lines, &scan, nullptr);
}

bool WebDAVHelper::ExtractHeaderLines(const Data* bytes, uint64_t* position, Ref<MutableArray>* lines,
                                      WebDAVHeaderScan* scan, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    const uint64_t length = bytes ? bytes->length() : 0;
    const uint8_t* data = bytes ? bytes->bytes() : nullptr;
    const uint64_t start = *position;
    const std::vector<Ref<String>>* repeated = scan->m_pRepeatedLines;
    Ref<MutableArray> spare = std::move(scan->m_pSpareLines);
    // A scan belongs to one block read from one position; anything else starts it afresh.
    if (!scan->m_bActive || scan->m_uiBlockStart != start || length < scan->m_uiSeenLength) {
        scan->Clear();
        scan->m_bActive = true;
        scan->m_uiBlockStart = scan->m_uiLineStart = scan->m_uiCRSearched = scan->m_uiLFSearched = start;
    }
    scan->m_uiSeenLength = length;
    bool complete = false;
    uint64_t next = scan->m_uiLineStart;
    while (scan->m_uiLineStart < length) {
        const uint64_t lineStart = scan->m_uiLineStart;
        if (scan->m_iCR < 0) {
            const uint8_t* cr = findByteFrom(data, std::max(lineStart, scan->m_uiCRSearched), length, '\r');
            if (cr) scan->m_iCR = cr - data;
            else scan->m_uiCRSearched = length;
        }
        if (scan->m_iLF < 0) {
            const uint8_t* lf = findByteFrom(data, std::max(lineStart, scan->m_uiLFSearched), length, '\n');
            if (lf) scan->m_iLF = lf - data;
            else scan->m_uiLFSearched = length;
        }
        if (scan->m_iCR < 0 || scan->m_iLF < 0) break;
        const uint64_t end = static_cast<uint64_t>(std::min(scan->m_iCR, scan->m_iLF));
        const uint64_t other = static_cast<uint64_t>(std::max(scan->m_iCR, scan->m_iLF));
        next = other == end + 1 ? end + 2 : end + 1;
        const size_t index = scan->m_pLines ? scan->m_pLines->count() : 0;
        const String* earlier = repeated && index < repeated->size() ? (*repeated)[index].get() : nullptr;
        Ref<String> text = end == lineStart ? nullptr : headerLineText(data, lineStart, end, earlier);
        // The characters found at or before the line end are used up; one found beyond it is
        // still the first at or after the next line's start.
        if (static_cast<uint64_t>(scan->m_iCR) < next) scan->m_iCR = -1, scan->m_uiCRSearched = next;
        if (static_cast<uint64_t>(scan->m_iLF) < next) scan->m_iLF = -1, scan->m_uiLFSearched = next;
        scan->m_uiLineStart = next;
        if (!text) {
            complete = true;
            break;
        }
        if (!scan->m_pLines) {
            if (spare && spare->isSolelyOwned()) {
                spare->removeAllObjects();
                scan->m_pLines = std::move(spare);
            } else {
                scan->m_pLines = MutableArray::create();
                // Room for a usual request's lines at once, rather than growing line by line.
                scan->m_pLines->mutableObjects().reserve(16);
            }
        }
        scan->m_pLines->addObject(std::move(text));
        if (next >= length) break;
    }
    if (!complete) {
        if (lines) *lines = nullptr;
        if (tooLarge && length - start > kMaxHeaderBlock) *tooLarge = true;
        return false;
    }
    // A block may end in the same read that takes it past the bound: it is refused all the same.
    if (tooLarge && next - start > kMaxHeaderBlock) {
        scan->Clear();
        if (lines) *lines = nullptr;
        *tooLarge = true;
        return false;
    }
    // The usual case, a block read into no list yet, hands the scan's list over whole.
    if (!*lines) *lines = scan->m_pLines ? std::move(scan->m_pLines) : MutableArray::create();
    else if (scan->m_pLines) (*lines)->addObjectsFromArray(scan->m_pLines);
    scan->Clear();
    *position = next;
    return true;
}

bool WebDAVHelper::GetHeaderValue(const Array* lines, const String* name, MutableString* value) {
    if (!name) return false;
    auto found = findHeaderView(lines, name->view());
    if (!found) return false;
    if (value) value->setString(*found);
    return true;
}

void WebDAVHelper::GetHeaderValues(const Array* lines, const String* name, MutableArray* values) {
    if (!lines || !name || !values) return;
    for (const Ref<Object>& entry : *lines) {
        const String* line = cast<String>(entry.get());
        if (!line) continue;
        if (auto value = headerLineValue(line->view(), name->view())) values->addObject(String::create(*value));
    }
}

uint64_t WebDAVHelper::GetContentLength(const Array* lines, bool* approximate, bool* invalid) {
    if (approximate) *approximate = false;
    if (invalid) *invalid = false;
    if (auto value = findHeaderView(lines, u"Content-Length")) return ReadContentLengthValue(*value, invalid);
    if (auto value = findHeaderView(lines, u"X-Expected-Entity-Length")) {
        if (approximate) *approximate = true;
        return ReadContentLengthValue(*value, invalid);
    }
    return 0;
}

bool WebDAVHelper::DataIsChunked(const Array* lines) {
    auto value = findHeaderView(lines, u"Transfer-Encoding");
    return value && IsChunkedCodingValue(*value);
}

bool WebDAVHelper::ExtractChunkHeaderLine(const Data* bytes, uint64_t* position, uint64_t* size, bool* invalid) {
    if (invalid) *invalid = false;
    const uint64_t length = bytes ? bytes->length() : 0;
    if (length == 0) return false;
    const uint8_t* data = bytes->bytes();
    const uint8_t* cr = findByteFrom(data, *position, length, '\r');
    if (!cr) return false;
    const uint64_t crAt = cr - data;
    if (crAt + 1 >= length) return false;
    // A size line is hexadecimal digits, then at most spaces and extensions after a ";". Read
    // any other way ("-5", "zz", a line without digits) it would end the body where the peer
    // did not: such a line is refused (*invalid) rather than taken as a size of 0.
    const auto refuse = [&] {
        if (invalid) *invalid = true;
        return false;
    };
    if (data[crAt + 1] != '\n') return refuse();
    uint64_t value = 0;
    int digits = 0;
    uint64_t i = *position;
    for (; i < crAt; ++i) {
        const int digit = hexDigitValue(data[i]);
        if (digit < 0) break;
        if (++digits > kMaxChunkSizeDigits) return refuse();
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    if (digits == 0) return refuse();
    while (i < crAt && (data[i] == ' ' || data[i] == '\t')) ++i;
    if (i < crAt && data[i] != ';') return refuse();
    *size = value;
    *position = crAt + 2;
    return true;
}

bool WebDAVHelper::ChunkedDataComplete(const Data* bytes, WebDAVContextObject* state, bool intoFile,
                                       const uint8_t** decoded, uint64_t* decodedLength, uint64_t* decodedThisCall,
                                       const String* filePath) {
    if (decodedThisCall) *decodedThisCall = 0;
    if (intoFile && !state->m_pStream) state->m_pStream = std::make_unique<CloudFileOutputStream>(filePath, true);
    const uint64_t length = bytes ? bytes->length() : 0;
    uint64_t& q = state->m_uiBufferOffset;
    if (q >= length) return false;
    const uint8_t* data = bytes->bytes();
    for (;;) {
        const uint64_t lineStart = q;
        uint64_t size = 0, at = q;
        bool invalid = false;
        if (!ExtractChunkHeaderLine(bytes, &at, &size, &invalid)) {
            if (invalid) state->m_iRefusedStatus = WebDAVRefusalBadRequest;
            return false;
        }
        if (size == 0) {
            // The trailer joins the request's own header lines only once it is whole, so that an
            // unfinished trailer never takes the request's headers with it.
            Ref<MutableArray> trailer;
            if (!ExtractHeaderLines(bytes, &at, &trailer)) {
                q = lineStart;
                return false;
            }
            if (!state->m_pslHeaderLines) state->m_pslHeaderLines = MutableArray::create();
            state->m_pslHeaderLines->addObjectsFromArray(trailer);
            q = at;
            if (decodedLength) *decodedLength = state->m_uiContentReceived;
            if (decoded)
                *decoded = !intoFile && state->m_pData && state->m_pData->length() ? state->m_pData->bytes() : nullptr;
            return true;
        }
        if (at + size + 2 > length) {
            q = lineStart;
            return false;
        }
        // A chunk's data ends with its line break; other bytes there mean its size was not the
        // size of what was sent.
        if (data[at + size] != '\r' || data[at + size + 1] != '\n') {
            state->m_iRefusedStatus = WebDAVRefusalBadRequest;
            q = lineStart;
            return false;
        }
        if (intoFile) {
            for (uint64_t done = 0; done < size;) {
                const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(size - done, UINT32_C(1) << 30));
                state->m_pStream->WriteData(data + at + done, 0, piece);
                done += piece;
            }
        } else {
            if (!state->m_pData) {
                state->m_pData = MutableData::create();
                state->m_pData->mutableVector().reserve(1048576);
            }
            state->m_pData->appendBytes(data + at, size);
        }
        q = at + size + 2;
        state->m_uiContentReceived += size;
        if (decodedThisCall) *decodedThisCall += size;
        if (q >= length) return false;
    }
}

Ref<String> WebDAVHelper::DecodeHRef(const String* href) { return DecodeURICopy(href); }

bool SplitHeaderLine(const String* line, Ref<MutableString>* name, Ref<MutableString>* value) {
    if (!*name) *name = MutableString::create();
    if (!*value) *value = MutableString::create();
    const std::u16string_view text = line ? line->view() : std::u16string_view();
    const size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos) {
        (*name)->setString(trimHTTPView(text));
        (*value)->setString(u"");
        return false;
    }
    (*name)->setString(trimHTTPView(text.substr(0, colon)));
    (*value)->setString(trimHTTPView(text.substr(colon + 1)));
    return true;
}

int32_t ParseStatusLine(const String* line, bool* http10) {
    if (http10) *http10 = false;
    const std::u16string_view text = line ? line->view() : std::u16string_view();
    const size_t separator = text.find_first_of(u" \t");
    if (separator == std::u16string_view::npos) return -1;
    if (http10 && text.substr(0, separator).find(u"HTTP/1.0") != std::u16string_view::npos) *http10 = true;
    const std::u16string_view rest = trimHTTPView(text.substr(separator + 1));
    int64_t code = 0;
    for (size_t i = 0; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i) {
        code = code * 10 + (rest[i] - u'0');
        if (code > INT32_MAX) return -1;
    }
    return static_cast<int32_t>(code);
}

int32_t GetStatusCode(const Array* lines) {
    if (!lines || lines->empty()) return -1;
    return ParseStatusLine(cast<String>(lines->firstObject()), nullptr);
}

bool IsSuccessStatus(int32_t status) { return status >= 200 && status <= 299; }

bool ConnectionMustClose(const Array* lines) {
    bool http10 = false;
    const int32_t status = lines && !lines->empty() ? ParseStatusLine(cast<String>(lines->firstObject()), &http10) : -1;
    if (status == 301 || status == 302) return true;
    if (http10) return true;
    auto connection = findHeaderView(lines, u"Connection");
    return connection && equalsNoCaseASCII(*connection, u"close");
}

}  // namespace tsr
