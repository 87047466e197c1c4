#include "webdav/WebDAVResponses.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "webdav/SocketDataObject.h"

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

bool WriteHTTPResponse(SocketDataObject* connection, const String* status, const String* body,
                       const Array* extraHeaderLines) {
    std::u16string text(u"HTTP/1.1 ");
    if (status) text.append(status->view());
    text.append(u"\r\n");
    if (extraHeaderLines) {
        for (const Ref<Object>& entry : *extraHeaderLines)
            if (const String* line = cast<String>(entry.get())) appendResponseLine(text, line->view());
    }
    if (body) appendResponseLine(text, u"Content-Type: text/XML; charset=\"utf-8\"");
    appendResponseASCII(text, "Content-Length: " + std::to_string(body ? body->length() : 0) + "\r\n");
    appendDateAndServerLines(text);
    text.append(u"\r\n");
    // Narrowed straight into the bytes sent, as writeLine would the whole: a listing's body is
    // not copied once more behind the head first.
    const std::u16string_view bodyText = body ? body->view() : std::u16string_view();
    std::vector<uint8_t> bytes(text.size() + bodyText.size());
    char16_t wide = 0;
    for (size_t i = 0; i < text.size(); ++i) wide |= text[i], bytes[i] = static_cast<uint8_t>(text[i]);
    for (size_t i = 0; i < bodyText.size(); ++i)
        wide |= bodyText[i], bytes[text.size() + i] = static_cast<uint8_t>(bodyText[i]);
    if (wide > 0xFF) return true;
    return connection->writeData(std::move(bytes));
}

Ref<String> CreateServerName() { return String::create(std::u16string_view(u"Calcora for iPhone WebDAV")); }

Ref<String> FormatHTTPDate(const Date* date) {
    static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    CR::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    // The weekday from the day count since 1970 (a Thursday) agrees with the fields for every
    // date, including those the calendar helpers move for serial-number compatibility.
    const double seconds = date ? date->timeIntervalSince1970() : 0.0;
    const int64_t days = static_cast<int64_t>(std::floor(seconds / 86400.0));
    const int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
    // Written by hand: a listing formats one date an entry, and printf's parsing was most of it.
    std::u16string text;
    text.reserve(32);
    const auto appendASCII = [&text](std::string_view ascii) { text.append(ascii.begin(), ascii.end()); };
    const auto appendTwoDigits = [&text](int32_t value) {
        if (value >= 0 && value < 100) {
            text.push_back(static_cast<char16_t>(u'0' + value / 10));
            text.push_back(static_cast<char16_t>(u'0' + value % 10));
            return;
        }
        char digits[16];
        const int length = std::snprintf(digits, sizeof digits, "%02d", value);
        text.append(digits, digits + length);
    };
    appendASCII(kWeekdays[weekday]);
    appendASCII(", ");
    appendTwoDigits(day);
    text.push_back(u' ');
    appendASCII(kMonths[(month >= 1 && month <= 12) ? month - 1 : 0]);
    text.push_back(u' ');
    appendASCII(std::to_string(year));
    text.push_back(u' ');
    appendTwoDigits(hour);
    text.push_back(u':');
    appendTwoDigits(minute);
    text.push_back(u':');
    appendTwoDigits(second);
    appendASCII(" GMT");
    return String::create(std::move(text));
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
