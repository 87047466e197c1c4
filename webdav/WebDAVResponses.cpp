#include "webdav/WebDAVResponses.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVAnswerText.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

constexpr std::u16string_view kWebDAVAllowLine =
    u"Allow: OPTIONS, PROPFIND, GET, HEAD, PROPPATCH, PUT, DELETE, COPY, MOVE, MKCOL, LOCK, UNLOCK, POST";

void appendResponseLine(std::u16string& text, std::u16string_view line) {
    text.append(line);
    text.append(u"\r\n");
}

void appendResponseASCII(std::u16string& text, const std::string& ascii) { text.append(ascii.begin(), ascii.end()); }

// The date changes once a second, and formatting it cost as much as the rest of a small
// answer's head: the lines are kept, as bytes, for the second they were made in.
const std::string& dateAndServerBytes() {
    thread_local int64_t madeForSecond = INT64_MIN;
    thread_local std::string lines;
    const int64_t second =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (second != madeForSecond) {
        std::u16string text(u"Date: ");
        text.append(FormatHTTPDate(Date::withTimeIntervalSince1970(static_cast<double>(second)))->view());
        text.append(u"\r\nServer: ");
        text.append(CreateServerName()->view());
        text.append(u"\r\n");
        lines.assign(text.begin(), text.end());
        madeForSecond = second;
    }
    return lines;
}

void appendDateAndServerLines(std::u16string& text) {
    const std::string& lines = dateAndServerBytes();
    text.append(lines.begin(), lines.end());
}

// Fields at the given positions, each all digits; nothing for any other character.
bool readISO8601Field(std::u16string_view text, size_t at, size_t count, uint32_t* value) {
    uint32_t result = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        result = result * 10 + (text[i] - u'0');
    }
    *value = result;
    return true;
}

Ref<Date> readISO8601Date(const String* text, size_t length, bool zoneOffset) {
    if (!text || text->length() != length) return nullptr;
    const std::u16string_view t = text->view();
    if (t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' || t[16] != u':') return nullptr;
    if (zoneOffset ? (t[19] != u'+' && t[19] != u'-') : t[19] != u'Z') return nullptr;
    uint32_t year, month, day, hour, minute, second;
    if (!readISO8601Field(t, 0, 4, &year) || !readISO8601Field(t, 5, 2, &month) || !readISO8601Field(t, 8, 2, &day) ||
        !readISO8601Field(t, 11, 2, &hour) || !readISO8601Field(t, 14, 2, &minute) ||
        !readISO8601Field(t, 17, 2, &second))
        return nullptr;
    return CR::CreateDate(static_cast<int32_t>(year), month, day, hour, minute, second, false);
}

}  // namespace

namespace {

// A text of an answer, as bytes. Its units up to U+00FF are bytes already: names and addresses
// are encoded before they get here. A character beyond cannot be a byte and is written in the
// form its place carries: in the head (addresses, tokens, header values), its UTF-8 bytes
// percent-encoded as in a URI; in a body, which is declared UTF-8, its UTF-8 bytes.
void appendWebDAVAnswerText(WebDAVAnswerBytes& bytes, std::u16string_view text, bool inHead) {
    for (size_t i = 0; i < text.size();) {
        size_t run = i;
        while (run < text.size() && text[run] <= 0xFF) ++run;
        if (run > i) {
            char* at = bytes.extend(run - i);
            for (size_t k = i; k < run; ++k) *at++ = static_cast<char>(text[k]);
        }
        i = run;
        while (run < text.size() && text[run] > 0xFF) ++run;
        if (run == i) continue;
        if (inHead) AppendWebDAVHRef(bytes, text.substr(i, run - i));
        else AppendWebDAVUTF8(bytes, text.substr(i, run - i));
        i = run;
    }
}

bool isWebDAVByteText(std::u16string_view text) {
    char16_t wide = 0;
    for (const char16_t c : text) wide |= c;
    return wide <= 0xFF;
}

// The head of an answer with a body of the given length (none at all when hasBody is false), as
// bytes.
void webdavResponseHead(WebDAVAnswerBytes& head, std::u16string_view status, bool hasBody, uint64_t bodyLength,
                        const Array* extraHeaderLines) {
    head.append("HTTP/1.1 ");
    appendWebDAVAnswerText(head, status, true);
    head.append("\r\n");
    if (extraHeaderLines) {
        for (const Ref<Object>& entry : *extraHeaderLines) {
            if (const String* line = cast<String>(entry.get())) {
                appendWebDAVAnswerText(head, line->view(), true);
                head.append("\r\n");
            }
        }
    }
    if (hasBody) head.append("Content-Type: text/XML; charset=\"utf-8\"\r\n");
    head.append("Content-Length: ");
    AppendWebDAVDecimal(head, hasBody ? bodyLength : 0);
    head.append("\r\n");
    head.append(dateAndServerBytes());
    head.append("\r\n");
}

bool writeWebDAVHeadAndBody(SocketDataObject* connection, const WebDAVAnswerBytes& head, const char16_t* body16,
                            const char* body8, size_t bodyLength) {
    // Narrowed or copied straight into the bytes sent: a listing's body is not copied once more
    // behind the head first.
    std::vector<uint8_t> bytes = connection->takeWriteBuffer(head.size() + bodyLength);
    std::memcpy(bytes.data(), head.data(), head.size());
    if (body8) {
        std::memcpy(bytes.data() + head.size(), body8, bodyLength);
    } else {
        for (size_t i = 0; i < bodyLength; ++i) bytes[head.size() + i] = static_cast<uint8_t>(body16[i]);
    }
    return connection->writeData(std::move(bytes));
}

}  // namespace

bool WriteHTTPResponse(SocketDataObject* connection, const String* status, const String* body,
                       const Array* extraHeaderLines) {
    const std::u16string_view statusText = status ? status->view() : std::u16string_view();
    const std::u16string_view bodyText = body ? body->view() : std::u16string_view();
    if (!isWebDAVByteText(bodyText)) {
        // Counted in the bytes it goes out as.
        WebDAVAnswerBytes bytes;
        appendWebDAVAnswerText(bytes, bodyText, false);
        return WriteHTTPResponseBytes(connection, statusText, std::move(bytes), extraHeaderLines);
    }
    WebDAVAnswerBytes head;
    webdavResponseHead(head, statusText, body != nullptr, bodyText.size(), extraHeaderLines);
    return writeWebDAVHeadAndBody(connection, head, bodyText.data(), nullptr, bodyText.size());
}

bool WriteHTTPResponseBytes(SocketDataObject* connection, std::u16string_view status, WebDAVAnswerBytes body,
                            const Array* extraHeaderLines) {
    WebDAVAnswerBytes head;
    webdavResponseHead(head, status, true, body.size(), extraHeaderLines);
    // A listing's body (some 600 bytes an entry) goes out from its own storage behind the head;
    // a short one is copied behind it, one buffer being cheaper to send than two.
    constexpr size_t kWebDAVBodyHandedOver = 4096;
    if (body.size() < kWebDAVBodyHandedOver)
        return writeWebDAVHeadAndBody(connection, head, nullptr, body.data(), body.size());
    std::vector<uint8_t> bytes = connection->takeWriteBuffer(head.size());
    std::memcpy(bytes.data(), head.data(), head.size());
    const size_t bodyLength = body.size();
    return connection->writeDataAndTail(std::move(bytes), body.release(), bodyLength);
}

Ref<String> CreateServerName() { return String::create(std::u16string_view(u"Calcora for iPhone WebDAV")); }

Ref<String> FormatHTTPDate(const Date* date) {
    WebDAVAnswerBytes bytes;
    AppendHTTPDate(bytes, date);
    return WebDAVBytesText(bytes.view());
}

void WriteOptionsResponse(SocketDataObject* connection) {
    Ref<MutableArray> lines = MutableArray::create();
    lines->addObject(String::create(std::u16string_view(u"DAV: 1,2")));
    lines->addObject(String::create(std::u16string_view(u"MS-Author-Via: DAV")));
    lines->addObject(String::create(kWebDAVAllowLine));
    WriteHTTPResponse(connection, String::create(std::u16string_view(u"200 OK")), nullptr, lines);
}

bool WriteMethodNotAllowed(SocketDataObject* connection) {
    Ref<MutableArray> lines = MutableArray::create();
    lines->addObject(String::create(kWebDAVAllowLine));
    return WriteHTTPResponse(connection, String::create(std::u16string_view(u"405 Unrecognized method")), nullptr,
                             lines);
}

std::u16string WebDAVStatusPage(std::u16string_view title) {
    std::u16string page;
    appendResponseLine(page, u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
    appendResponseLine(page,
                       u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    appendResponseLine(page, u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">");
    appendResponseLine(page, u"    <head>");
    page.append(u"        <title>").append(title).append(u"</title>\r\n");
    appendResponseLine(page, u"    </head>");
    appendResponseLine(page, u"    <body>");
    page.append(u"        <h1>").append(title).append(u"</h1>\r\n");
    appendResponseLine(page, u"    </body>");
    appendResponseLine(page, u"</html>");
    return page;
}

void AppendDateAndServerLines(std::u16string& text) { appendDateAndServerLines(text); }

const std::string& WebDAVMimeTypeText(const String* path) {
    // The type follows from the text after the path's last full stop alone, and a listing asks
    // for it once an entry: the last few answers are kept, by that text (with its full stop, or
    // empty when there is none).
    struct Answer {
        std::u16string extension;
        std::string type;
    };
    constexpr size_t kKept = 8;
    thread_local Answer kept[kKept];
    thread_local size_t filled = 0, next = 0;
    const std::u16string_view text = path ? path->view() : std::u16string_view();
    const size_t dot = text.rfind(u'.');
    const std::u16string_view extension = dot == std::u16string_view::npos ? std::u16string_view() : text.substr(dot);
    for (size_t i = 0; i < filled; ++i)
        if (kept[i].extension == extension) return kept[i].type;
    Answer& answer = kept[next];
    next = (next + 1) % kKept;
    if (filled < kKept) ++filled;
    answer.extension.assign(extension);
    const Ref<String> type = CR::GetFileMimeType(path);
    answer.type.assign(type->view().begin(), type->view().end());
    return answer.type;
}

void AppendDateAndServerBytes(std::string& bytes) { bytes.append(dateAndServerBytes()); }

namespace {

bool writeNotFound(SocketDataObject* connection, bool withPage) {
    const std::u16string page = WebDAVStatusPage(u"404 - Not Found");
    std::u16string text;
    appendResponseLine(text, u"HTTP/1.1 404 Not Found");
    appendResponseLine(text, u"Content-Type: text/html");
    appendResponseASCII(text, "Content-Length: " + std::to_string(page.size()) + "\r\n");
    appendDateAndServerLines(text);
    text.append(u"\r\n");
    if (withPage) text.append(page);
    return connection->writeLine(String::create(std::move(text)));
}

}  // namespace

bool WriteNotFoundResponse(SocketDataObject* connection) { return writeNotFound(connection, true); }

bool WriteNotFoundHead(SocketDataObject* connection) { return writeNotFound(connection, false); }

Ref<Date> DateFromISO8601UTCString(const String* text) { return readISO8601Date(text, 20, false); }

Ref<Date> DateFromISO8601String(const String* text) { return readISO8601Date(text, 24, true); }

}  // namespace tsr
