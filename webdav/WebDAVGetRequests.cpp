/*
 * Answers GET and HEAD requests: a folder becomes an HTML page with its entries and an upload
 * form, a file becomes a head and its bytes. HandleGetRequest narrows the file to the span of the
 * Range header, with start inclusive and end exclusive, then sends a body of up to
 * kWebDAVDownloadBlock bytes together with its head. For a larger body it sends the head alone and
 * leaves an open stream, the count left and the offset in the context. Both handlers build a
 * file's head in fileHead, whose buffer is reused by the next call on the same thread.
 */
#include "webdav/WebDAVGetRequests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_DateText.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/StringTable.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVReception.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

void appendGetLine(std::u16string& text, std::u16string_view line) {
    text.append(line);
    text.append(u"\r\n");
}

void appendGetLines(std::u16string& text, std::initializer_list<std::u16string_view> lines) {
    for (const std::u16string_view line : lines) appendGetLine(text, line);
}

// Widens byte by byte, which is right for ASCII only; other text must go through folderPageText.
void appendGetASCII(std::u16string& text, const std::string& ascii) { text.append(ascii.begin(), ascii.end()); }

std::u16string_view trimRangeText(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

// A range bound: decimal digits only, below 2^62 so that sums stay in range.
bool readRangeNumber(std::u16string_view text, int64_t* value) {
    // Eighteen digits reach 999,999,999,999,999,999 at most, so neither this loop nor the b + 1 in
    // parseByteRangeText can overflow. A longer number is refused, leading zeros included.
    if (text.empty() || text.size() > 18) return false;
    int64_t result = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        result = result * 10 + (c - u'0');
    }
    *value = result;
    return true;
}

bool equalsRangeUnitNoCase(std::u16string_view text, std::u16string_view unit) {
    if (text.size() != unit.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Only text is folded to lower case, so unit must be passed in lower case already.
        if (c >= u'A' && c <= u'Z') c += 32;
        if (c != unit[i]) return false;
    }
    return true;
}

// A name, title or text as it goes into the page: XML-escaped, then one character per UTF-8 byte.
Ref<String> folderPageText(const String* text) {
    // The escape of an empty text is none at all.
    if (!text || text->empty()) return String::create(std::u16string_view());
    // An "é" becomes the two characters 0xC3 and 0xA9. WriteFolderPage relies on this when it
    // announces the page's character count as its length in bytes.
    return CR::UTF8EncodeTakingOwnership(CR::XMLEncode(text, true));
}

Ref<String> tableTextOrKey(std::u16string_view key) {
    // A key missing from the table is shown as its own text.
    const auto found = stringtable::Lookup(key);
    return String::create(found ? *found : key);
}

// "2026-12-29 21:48" in local time, as a person reads a file's date.
Ref<String> isoFolderPageDate(const Date* date) {
    if (!date) return String::create(std::u16string());
    // The cast drops the fraction of a second, which the page does not show.
    const std::time_t seconds = static_cast<std::time_t>(date->timeIntervalSince1970());
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return String::fromUTF8(text);
}

Ref<String> localizedFolderPageText(std::u16string_view key) {
    const Ref<String> k = String::create(key);
    return CR::LocalizeString(k, k);
}

// What a GET or HEAD asks of its target, from one stat.
struct WebDAVFileFacts {
    // The defaults describe a target that could not be looked up: webdavFileFacts returns them for
    // a null path or a failed stat.
    bool exists = false;
    bool isFolder = false;
    uint64_t size = 0;
    Ref<Date> modified;
};

Ref<Date> webdavModifiedDate(const struct stat& info);

WebDAVFileFacts webdavFileFacts(const String* path) {
    struct stat info;
    if (!path || ::stat(path->toUTF8().c_str(), &info) != 0) return WebDAVFileFacts();
    WebDAVFileFacts facts;
    facts.exists = true;
    facts.isFolder = S_ISDIR(info.st_mode);
    facts.size = static_cast<uint64_t>(info.st_size);
    facts.modified = webdavModifiedDate(info);
    return facts;
}

// Reads count bytes at start of an open file into out; fewer when it has shrunk since it was
// measured.
size_t readWebDAVFileRange(int fd, uint64_t start, uint8_t* out, size_t count) {
    size_t got = 0;
    while (fd >= 0 && got < count) {
        // pread takes its position as an argument and leaves the descriptor's own alone, so a
        // descriptor kept open for several answers can be read here without a seek. A call cut off
        // by a signal is repeated; end of file or an error ends the loop with what was read.
        const ssize_t n = ::pread(fd, out + got, count - got, static_cast<off_t>(start + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

// The caller owns the descriptor and closes it. A failed open gives -1, from which
// readWebDAVFileRange reads nothing, so the caller sees a short read.
int openWebDAVFileForReading(const String* path) {
    // A pipe in the folder would otherwise hold the server's only thread until a writer came.
    return ::open(path->toUTF8().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

uint64_t webdavFileSize(const String* path) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(std::filesystem::u8path(path->toUTF8()), error);
    // Passing an error code keeps file_size from throwing when the file vanished after it was
    // listed; its size then shows as 0.
    return error ? 0 : size;
}


// The head lines that follow from the file alone: its type, ranges, and date.
std::string fileHeadLines(const String* path, const Date* modified) {
    std::string lines("Content-Type: ");
    lines.append(WebDAVMimeTypeText(path));
    lines.append("\r\nAccept-Ranges: bytes\r\nLast-Modified: ");
    const Ref<String> date = FormatHTTPDate(modified);
    // The date is copied character by character into bytes, which holds because an HTTP date is
    // ASCII.
    lines.append(date->view().begin(), date->view().end());
    lines.append("\r\n");
    return lines;
}

Ref<Date> webdavModifiedDate(const struct stat& info) {
    return Date::withTimeIntervalSince1970(static_cast<double>(info.st_mtim.tv_sec) +
                                           static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
}

// A file's head: the status line, its own lines, the length, then the date and server lines.
// Made in a buffer the thread keeps, since a head is copied into its answer once its length is
// known.
const std::string& fileHead(std::string_view statusLine, std::string_view fileLines, uint64_t length) {
    // The returned reference is valid until the next fileHead call on this thread. Both callers
    // copy it into their write buffer before anything else can build a head.
    thread_local std::string head;
    head.assign(statusLine);
    head.append(fileLines);
    head.append("Content-Length: ");
    // The largest 64-bit number, 18,446,744,073,709,551,615, has exactly 20 digits. They are
    // written from the back, and the loop runs once even for 0, so an empty file announces "0".
    char digits[20];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + length % 10);
        length /= 10;
    } while (length);
    head.append(first, static_cast<size_t>(digits + sizeof digits - first));
    head.append("\r\n");
    AppendDateAndServerBytes(head);
    head.append("\r\n");
    return head;
}

}  // namespace

Ref<String> FormatSizeInKB(uint64_t size) {
    // Rounds up without adding to size first, which could overflow: 0 gives 0, 1 and 1024 give 1,
    // 1025 gives 2.
    const uint64_t kilobytes = size / 1024 + (size % 1024 != 0 ? 1 : 0);
    return String::fromUTF8(std::to_string(kilobytes) + " KB");
}

namespace {

bool parseByteRangeText(std::u16string_view first, int64_t* start, int64_t* end) {
    // Only the first range of a list is used. On entry end holds the file's size: for 2000 bytes,
    // "0-499" gives 0 and 500, "500-" gives 500 and 2000, and "-500" gives 1500 and 2000.
    first = first.substr(0, first.find(u','));
    const size_t dash = first.find(u'-');
    if (dash == std::u16string_view::npos) return false;
    const std::u16string_view from = trimRangeText(first.substr(0, dash));
    const std::u16string_view to = trimRangeText(first.substr(dash + 1));
    int64_t a = 0, b = 0;
    // No first position means the last b bytes. When b exceeds the size, start turns negative, and
    // HandleGetRequest raises it to 0.
    if (from.empty()) {
        if (!readRangeNumber(to, &b)) return false;
        *start = *end - b;
        return true;
    }
    if (!readRangeNumber(from, &a)) return false;
    if (!to.empty()) {
        // A last position before the first makes the range invalid, and it is ignored.
        if (!readRangeNumber(to, &b) || b < a) return false;
        *end = b + 1;
    }
    *start = a;
    return true;
}

}  // namespace

bool ParseByteRange(const String* rangeSet, int64_t* start, int64_t* end) {
    return rangeSet && parseByteRangeText(rangeSet->view(), start, end);
}

bool GetRangeHeader(const WebDAVContextObject* context, int64_t* start, int64_t* end) {
    static constexpr std::u16string_view kRangeHeader[] = {u"Range"};
    std::optional<std::u16string_view> value[1];
    FindHeaderValueViews(context->m_pslHeaderLines, kRangeHeader, value);
    // Without a usable header start and end keep the caller's values, which stand for the whole
    // file.
    if (!value[0]) return false;
    const std::u16string_view text = *value[0];
    const size_t equals = text.find(u'=');
    // A unit other than bytes is ignored rather than refused, so the whole file is sent.
    if (equals == std::u16string_view::npos || !equalsRangeUnitNoCase(trimRangeText(text.substr(0, equals)), u"bytes"))
        return false;
    return parseByteRangeText(text.substr(equals + 1), start, end);
}

bool HandleGetRequest(SocketDataObject* connection, WebDAVContextObject* context) {
    const String* uri = context->m_psDecodedURI;
    if (context->m_bURIIsFolder) {
        if (uri && !uri->hasSuffix(u"/")) {
            // Links on the page are relative to the folder, which the browser must see as one.
            Ref<MutableArray> lines = MutableArray::create();
            std::u16string location(u"Location: ");
            location.append(CR::URIEncode(CR::UTF8Encode(String::create(std::u16string(uri->view()) + u"/")))->view());
            lines->addObject(String::create(std::move(location)));
            return WriteHTTPResponse(connection, u"301 Moved Permanently"_s, nullptr, lines);
        }
        return WriteFolderPage(connection, uri);
    }
    const String* path = context->m_psFileOrFolder;
    // When the target was opened earlier, its stored stat is used, and it describes the very file
    // whose descriptor is read below. Otherwise the path is looked up now; looked is declared out
    // here because info may point to it.
    const WebDAVOpenFile* target = context->m_pReadTarget.get();
    struct stat looked;
    const struct stat* info = target ? &target->info : nullptr;
    if (!info && path && ::stat(path->toUTF8().c_str(), &looked) == 0) info = &looked;
    if (!info || S_ISDIR(info->st_mode)) return WriteNotFoundResponse(connection);

    const uint64_t size = static_cast<uint64_t>(info->st_size);
    int64_t start = 0, end = static_cast<int64_t>(size);
    if (GetRangeHeader(context, &start, &end)) {
        // Clipped to the file: a range reaching past it would announce bytes that never come.
        if (start < 0) start = 0;
        if (end > static_cast<int64_t>(size)) end = static_cast<int64_t>(size);
        // This also catches "-0", and any valid range on an empty file. Past this point start lies
        // below the clipped end, so count cannot go negative.
        if (start >= static_cast<int64_t>(size)) {
            Ref<MutableArray> lines = MutableArray::create();
            lines->addObject(String::fromUTF8("Content-Range: bytes */" + std::to_string(size)));
            return WriteHTTPResponse(connection, u"416 Range Not Satisfiable"_s, nullptr, lines);
        }
    }
    // A range that covers the whole file, such as "0-", leaves both bounds at their initial values
    // and is answered as a plain 200.
    const bool partial = start != 0 || end < static_cast<int64_t>(size);
    const uint64_t count = static_cast<uint64_t>(end - start);
    QueueServerNotification(ServerNotificationDownloadStarted, nullptr, size);

    // A kept file's own lines are made once, for all its answers.
    const auto makeFileLines = [path, info] { return fileHeadLines(path, webdavModifiedDate(*info)); };
    // fileLines is a reference, either to text kept with the open file or to fresh, so fresh has
    // to live until the head is built.
    const std::string fresh = target ? std::string() : makeFileLines();
    const std::string& fileLines = target ? target->cachedText(makeFileLines) : fresh;
    const std::string& head =
        fileHead(partial ? "HTTP/1.1 206 Partial content\r\n" : "HTTP/1.1 200 OK\r\n", fileLines, count);
    const size_t headLength = head.size();
    // Room for the body is asked for only if it travels with the head; a larger one gets a buffer
    // of the head's size.
    const uint64_t withHead = count <= kWebDAVDownloadBlock ? count : 0;
    std::vector<uint8_t> bytes = connection->takeWriteBuffer(headLength + static_cast<size_t>(withHead));
    std::memcpy(bytes.data(), head.data(), headLength);
    if (count <= kWebDAVDownloadBlock) {
        // A body of one block goes out with the head, in one write, read straight in behind it.
        const int fd = target ? target->descriptor : openWebDAVFileForReading(path);
        const size_t got = readWebDAVFileRange(fd, static_cast<uint64_t>(start), bytes.data() + headLength, count);
        // Only a descriptor opened here is closed. The target's own belongs to the open file,
        // which may serve further answers.
        if (!target && fd >= 0) ::close(fd);
        // Cut to what was really read, so that no leftover buffer bytes go out when the file has
        // shrunk.
        bytes.resize(headLength + got);
        const bool written = connection->writeData(std::move(bytes));
        // The file ended before the length announced: the client cannot be told otherwise.
        if (got < count) connection->disconnectAfterWriting();
        else if (count) QueueServerNotification(ServerNotificationDownloadFinished, nullptr, 0);
        return written && got == count;
    }
    const bool written = connection->writeData(std::move(bytes));
    if (!written) return written;
    context->m_pGetStream = std::make_unique<CloudFileInputStream>(path);
    // The head is already on its way and has promised count bytes, so if the stream cannot reach
    // the start, the connection is closed instead of sending an error answer.
    if (!context->m_pGetStream->SetOffset(static_cast<uint64_t>(start))) {
        context->m_pGetStream.reset();
        connection->disconnectAfterWriting();
        return false;
    }
    // The state for the blocks still to come. For a file of 10,000,000 bytes and the range
    // "1000-", 9,999,000 are left and the next bytes start at 1000.
    context->m_ullLeftToRead = count;
    context->m_ullGetOffset = static_cast<uint64_t>(start);
    return true;
}

bool HandleHeadRequest(SocketDataObject* connection, const String* decodedURI) {
    bool isFolder = false;
    const Ref<String> path = MapURIToLocalPath(decodedURI, false, &isFolder);
    const WebDAVFileFacts facts = webdavFileFacts(path);
    if (!path || !IsLocalPathInsideServerRoot(path) || !facts.exists) return WriteNotFoundHead(connection);
    // The length is that of the whole file, since a Range header is not looked at here, and no
    // body follows the head.
    const std::string& head = fileHead("HTTP/1.1 200 OK\r\n", fileHeadLines(path, facts.modified), facts.size);
    std::vector<uint8_t> bytes = connection->takeWriteBuffer(head.size());
    std::memcpy(bytes.data(), head.data(), head.size());
    return connection->writeData(std::move(bytes));
}

bool WriteFolderPage(SocketDataObject* connection, const String* decodedURI) {
    const Ref<String> uri = decodedURI ? Ref<String>(const_cast<String*>(decodedURI)) : u"/"_s;
    const bool keepNames = GetWebDAVKeepFileNames();
    Ref<String> title;
    if (keepNames) {
        title = folderPageText(uri);
    } else {
        std::u16string text(tableTextOrKey(u"CALCORA_FILES")->view());
        const Ref<String> appName = tableTextOrKey(u"APP_NAME");
        // The search goes on behind the inserted name, so a name that itself contained "{0}" could
        // not keep the loop running forever.
        for (size_t at = text.find(u"{0}"); at != std::u16string::npos; at = text.find(u"{0}", at + appName->length()))
            text.replace(at, 3, appName->view());
        title = folderPageText(String::create(std::move(text)));
    }

    std::u16string rows;
    // Below the top, the first row leads up a level.
    if (uri->view() != u"/") {
        rows.append(u"    <tr style=\"font-size:12px;font-family:arial;font-weight:normal\">\r\n");
        rows.append(u"        <td><a href=\"../\">");
        rows.append(folderPageText(localizedFolderPageText(u"Parent folder"))->view());
        rows.append(u"</a></td>\r\n        <td></td>\r\n        <td></td>\r\n    </tr>\r\n");
    }
    // Remembered so that a listing that adds no rows can be told apart below, with or without the
    // row that leads up.
    const size_t parentRowLength = rows.size();
    const Ref<MutableArray> listed = ListFolderEntries(uri);
    // Folders first, each group by name (the folder's own order is the file system's), as file
    // browsers show them.
    std::vector<const String*> entries;
    // The pointers are borrowed from listed, which must stay alive until the rows are written.
    for (const Ref<Object>& object : *listed)
        if (const String* entry = cast<String>(object.get())) entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), [](const String* a, const String* b) {
        const bool aFolder = a->hasSuffix(u"/"), bFolder = b->hasSuffix(u"/");
        // A trailing slash marks a folder. Thus "a.txt", "C/" and "b/" come out as "b/", "C/",
        // "a.txt".
        if (aFolder != bFolder) return aFolder;
        return CR::CompareStringsNoCase(a, b) < 0;
    });
    const int32_t dateType = CR::GetDefaultDateFormatType();
    const bool isoDates = GetWebDAVFolderPageISODates();
    for (const String* entry : entries) {
        const bool folder = entry->hasSuffix(u"/");
        // With names kept, hidden files are left out while folders stay. Otherwise an entry is
        // shown only if its extension is "workbook", and this applies to folders too.
        if (keepNames) {
            if (!folder && IsHiddenFileName(GetLastPathComponent(entry))) continue;
        } else if (!CR::MatchStringNoCase(CR::GetFileExtension(entry), u"workbook"_s)) {
            continue;
        }
        const Ref<String> entryURI = LocalPathToURI(entry);
        // Below the folder "/docs/", the entry "/docs/a.txt" becomes the relative link "a.txt". An
        // entry URI shorter than the folder's is skipped, because substr throws when it starts
        // past the end.
        if (!entryURI || entryURI->length() < uri->length()) continue;
        const Ref<String> relative = String::create(entryURI->view().substr(uri->length()));
        rows.append(u"    <tr style=\"font-size:12px;font-family:arial;font-weight:normal\">\r\n");
        rows.append(u"        <td><a href=\"");
        // The link needs percent-encoding and the visible name XML escaping, so the same text is
        // converted twice in different ways.
        rows.append(CR::URIEncode(CR::UTF8Encode(relative))->view());
        rows.append(u"\">");
        rows.append(folderPageText(relative)->view());
        rows.append(u"</a></td>\r\n        <td>");
        // The date and size as the page's other texts: the date's form and separator are
        // settings and may hold any letter.
        const Ref<Date> modified = CR::GetFileModifiedTime(entry);
        rows.append(folderPageText(isoDates ? isoFolderPageDate(modified.get())
                                            : CR::GetDateString(modified.get(), dateType, false))
                        ->view());
        rows.append(u"</td>\r\n        <td>");
        if (!folder) rows.append(folderPageText(FormatSizeInKB(webdavFileSize(entry)))->view());
        rows.append(u"</td>\r\n    </tr>\r\n");
    }
    // No entry got through the filters, so a row with a message stands in for the listing.
    if (rows.size() == parentRowLength) {
        rows.append(u"    <tr style=\"font-size:12px;font-family:arial;font-weight:normal\">\r\n");
        rows.append(u"        <td cols=\"3\">");
        rows.append(folderPageText(localizedFolderPageText(u"NO_FILES_IN_FOLDER"))->view());
        rows.append(u"</td>\r\n    </tr>\r\n");
    }

    std::u16string page;
    appendGetLine(page,
                  u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                  u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    appendGetLines(page, {u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">", u"    <head>"});
    page.append(u"        <title>").append(title->view()).append(u"</title>\r\n");
    appendGetLine(page, u"        <style>");
    appendGetLine(page,
                  u"            body { background-color: #B9BAEF; margin-left: 10px; margin-right: 10px; font: 14pt "
                  u"\"Arial\",\"Helvetica\",sans-serif; color: black; }");
    appendGetLine(page,
                  u"            h2 { margin-bottom: 14px; margin-left: 14px; margin-right: 14px; font-weight: bold; "
                  u"color: black; }");
    appendGetLines(page, {u"            th { text-align:left; }", u"        </style>", u"    </head>", u"    <body>"});
    page.append(u"    <h2>").append(title->view()).append(u"</h2>\r\n");
    appendGetLine(
        page, u"    <div style=\"background-color:white;border-top:1px solid black;border-bottom:1px solid black\">");
    // The table spans its box, so that the header bar reaches across every column.
    appendGetLines(page, {u"    <table cellpadding=5 cellspacing=0 style=\"width:100%\">", u"    <thead>"});
    appendGetLine(page,
                  u"    <tr style=\"background-color:#696A91;color:white;font-size:12px;font-family:arial;font-weight:"
                  u"bold\">");
    static constexpr std::pair<std::u16string_view, std::u16string_view> kColumns[] = {
        {u"75%", u"Name"}, {u"15%", u"Last Modified"}, {u"10%", u"Size"}};
    for (const auto& [width, key] : kColumns)
        page.append(u"        <th style=\"width:")
            .append(width)
            .append(u"\">")
            .append(folderPageText(localizedFolderPageText(key))->view())
            .append(u"</th>\r\n");
    appendGetLines(page, {u"    </tr>", u"    </thead>", u"    <tbody>"});
    page.append(rows);
    appendGetLines(page, {u"    </tbody>", u"    </table>", u"    </div>"});
    // The action is escaped like every other text: a folder name holding a quote would otherwise
    // end the attribute and put markup of its own into visitors' pages.
    page.append(u"    <form action=\"")
        .append(folderPageText(uri)->view())
        .append(u"\" enctype=\"multipart/form-data\" method=\"post\" onsubmit=\"return SubmitForm()\">\r\n");
    page.append(u"    <font size=2>")
        .append(folderPageText(localizedFolderPageText(u"Upload a file:"))->view())
        .append(u"</font>&nbsp;\r\n");
    // The name "file" is what OpenUploadPart accepts as the file part, and the id is what the
    // script below looks up; change either only together with its counterpart.
    appendGetLine(page, u"    <input type=\"file\" id=\"file_field\" name=\"file\"/>");
    page.append(u"    <input type=\"submit\" name=\"submit\" value=\"")
        .append(folderPageText(localizedFolderPageText(u"Submit"))->view())
        .append(u"\"/>\r\n");
    // The form's onsubmit returns this function's result, so false keeps the browser from posting
    // while no file is chosen.
    appendGetLines(page, {u"    <br/>", u"    </form>", u"    </body>", u"</html>", u"<script language=\"javascript\">",
                          u"function SubmitForm()", u"{", u"    var bRet = true;",
                          u"    if (document.getElementById('file_field').value == '')", u"    {"});
    page.append(u"        alert('")
        .append(folderPageText(tableTextOrKey(u"CHOOSE_FILE_TO_UPLOAD"))->view())
        .append(u"');\r\n");
    appendGetLines(page, {u"        bRet = false;", u"    }", u"    return (bRet);", u"}", u"</script>"});

    std::u16string text(u"HTTP/1.1 200 OK\r\n");
    appendGetLine(text, u"Content-Type: text/html; charset=UTF-8");
    // The page has to be complete before its length can be stated. Characters equal bytes here
    // because the markup is ASCII and every inserted name or title went through folderPageText; a
    // text appended without it would make the announced length wrong.
    appendGetASCII(text, "Content-Length: " + std::to_string(page.size()) + "\r\n");
    AppendDateAndServerLines(text);
    text.append(u"\r\n");
    text.append(page);
    return connection->writeLine(String::create(std::move(text)));
}

}  // namespace tsr
