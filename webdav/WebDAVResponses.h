#pragma once
// The local-network server's answers: one text per response, a character per byte, written in
// one go on the connection. Also the HTTP date and the two ISO 8601 readers the WebDAV client's
// listings and the storage adapters use.
#include <string>
#include <string_view>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVAnswerText.h"

namespace tsr {

class SocketDataObject;

bool WriteHTTPResponse(SocketDataObject* connection, const String* status, const String* body,
                       const Array* extraHeaderLines);
// The same with a body given as the bytes it goes out as, whose storage the connection takes.
bool WriteHTTPResponseBytes(SocketDataObject* connection, std::u16string_view status, WebDAVAnswerBytes body,
                            const Array* extraHeaderLines);
Ref<String> CreateServerName();
Ref<String> FormatHTTPDate(const Date* date);
void WriteOptionsResponse(SocketDataObject* connection);
bool WriteMethodNotAllowed(SocketDataObject* connection);
bool WriteNotFoundResponse(SocketDataObject* connection);
// The 404 answer to HEAD: its head alone, so that a client keeping the connection reads no page
// as the start of its next answer.
bool WriteNotFoundHead(SocketDataObject* connection);
// The small XHTML page of a status (the 404 and 401 answers), lines ending in CR LF.
std::u16string WebDAVStatusPage(std::u16string_view title);
// "Date: " and "Server: " lines, each with its CR LF.
void AppendDateAndServerLines(std::u16string& text);
// The same lines appended as the bytes they go out as.
void AppendDateAndServerBytes(std::string& bytes);
// The path's Content-Type (CloudRirizoReruzu::GetFileMimeType), as the bytes it is written as;
// the text is good until the next call on the same thread.
const std::string& WebDAVMimeTypeText(const String* path);
// Nothing unless the text has exactly the form 2013-03-05T14:07:09Z.
Ref<Date> DateFromISO8601UTCString(const String* text);
// The form 2013-03-05T14:07:09+0100; the offset is not applied.
Ref<Date> DateFromISO8601String(const String* text);

}  // namespace tsr
