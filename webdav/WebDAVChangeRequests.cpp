/*
 * Carries out PUT, DELETE, MKCOL and MOVE on the local files behind a request and answers the
 * client. Each handler refuses targets it may not touch, makes the change, writes a status and
 * queues notifications about it. The local path comes from the context, and MOVE maps a second one
 * from its Destination header. Uploaded bytes reach their final name through a temporary file
 * recorded in the context, which is committed or discarded. What a handler returns is the result
 * of writing the answer, not whether the change succeeded.
 */
#include "webdav/WebDAVChangeRequests.h"

#include <string>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVRequestBodies.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"
#include "webdav/WebDAVUploadFiles.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

bool answerChange(SocketDataObject* connection, std::u16string_view status) {
    return WriteHTTPResponse(connection, String::create(status), nullptr, nullptr);
}

bool isServedRootURI(const WebDAVContextObject* context) {
    return context->m_psDecodedURI && context->m_psDecodedURI->view() == u"/";
}

// "/a/b//" becomes "/a/b", while "/" stays as it is because one character is kept. A null path
// gives an empty string, not null.
Ref<String> withoutTrailingDelimiter(const String* path) {
    std::u16string_view text = path ? path->view() : std::u16string_view();
    while (text.size() > 1 && text.back() == u'/') text.remove_suffix(1);
    return String::create(text);
}

// A body held in memory goes through the hidden file too: a write that fails half-way must not
// leave the old file cut short.
bool writeHeldPutBody(WebDAVContextObject* context, const String* path, const uint8_t* body, uint64_t length) {
    // Drops a temporary file the context may still name before its path is overwritten below,
    // after which nothing here could find it.
    DiscardWebDAVUploadTemp(context);
    // The write takes a 32-bit length. Without this test the cast would cut a larger one:
    // 4294967297 bytes would be written as 1.
    if (length > UINT32_MAX) return false;
    // The path is recorded before the write so that the discard on failure can find the partly
    // written file.
    context->m_psUploadTempPath = MakeWebDAVUploadTempPath(path);
    if (!CloudFileOutputStream::WriteBinaryDataToFile(context->m_psUploadTempPath, body,
                                                      static_cast<uint32_t>(length))) {
        DiscardWebDAVUploadTemp(context);
        return false;
    }
    return CommitWebDAVUploadTemp(context, path);
}

}  // namespace

// The 207 status of the answer says nothing about the outcome; the status inside this document
// does. Every failure is reported as 423, whatever its cause.
Ref<String> BuildChangeMultistatus(const String* decodedURI, bool success) {
    std::u16string text(u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n");
    text.append(u"<D:multistatus xmlns:D=\"DAV:\">\r\n<D:response>\r\n<D:href>");
    text.append(WebDAVHRefText(decodedURI)->view());
    text.append(u"</D:href>\r\n<D:status>");
    text.append(success ? u"HTTP/1.1 200 Success" : u"HTTP/1.1 423 Locked");
    text.append(u"</D:status>\r\n</D:response>\r\n</D:multistatus>\r\n");
    return String::create(std::move(text));
}

// A streamed body was already written to the temporary file, so it is just committed; otherwise
// body is written here. With no local path in that second case nothing is written and the answer
// is "400 Failed".
bool HandlePutRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                      uint64_t bodyLength, const String* targetPath, bool isNew) {
    Ref<String> path = context->m_psFileOrFolder;
    bool existed = false, written = false;
    if (targetPath && context->m_psUploadTempPath) {
        // For a streamed upload the caller's isNew tells whether a file was there before.
        existed = !isNew;
        written = CommitWebDAVUploadTemp(context, path);
    } else if (path) {
        // Must be asked before the write, after which the file would exist in either case and a
        // new one would be answered with 200 instead of 201.
        existed = CR::FileExists(path);
        written = writeHeldPutBody(context, path, body, bodyLength);
    }
    const bool result = answerChange(connection, !written ? u"400 Failed" : existed ? u"200 Success" : u"201 Created");
    if (written && bodyLength != 0)
        QueueServerNotification(existed ? ServerNotificationFileModified : ServerNotificationFileAdded, path,
                                bodyLength);
    // Bytes received but not yet reported go out before the finishing notification, and the
    // counter is zeroed so that they are not reported twice.
    if (context->m_ulBytesToNotify != 0) {
        QueueServerNotification(ServerNotificationUploadProgress, context->m_psFileOrFolder,
                                context->m_ulBytesToNotify);
        context->m_ulBytesToNotify = 0;
    }
    // Queued after a failed write too, so that whoever follows the upload learns that it has
    // ended.
    QueueServerNotification(ServerNotificationUploadFinished, path, 0);
    return result;
}

bool HandleDeleteRequest(SocketDataObject* connection, WebDAVContextObject* context) {
    // Deleting "/" would remove the whole document folder.
    if (isServedRootURI(context) || !context->m_psFileOrFolder) return answerChange(connection, u"403 Forbidden");
    const String* path = context->m_psFileOrFolder;
    // Nothing there is nothing deleted: the client is told so, not that it succeeded.
    bool isFolder = false;
    // The stripped path is a temporary that lives until the whole condition has been evaluated, so
    // the raw pointer from get() holds for the call. It must not be stored for later use.
    if (!CR::FileOrFolderExists(context->m_bURIIsFolder ? withoutTrailingDelimiter(path).get() : path, &isFolder))
        return answerChange(connection, u"404 Not Found");
    const bool deleted =
        context->m_bURIIsFolder ? CR::DeleteFolder(withoutTrailingDelimiter(path)) : CR::DeleteFile(path);
    // A deletion that fails is also answered with 207; the client finds 423 in the document.
    const bool result = WriteHTTPResponse(connection, u"207 Multi-Status"_s,
                                          BuildChangeMultistatus(context->m_psDecodedURI, deleted), nullptr);
    if (deleted) QueueServerNotification(ServerNotificationFileDeleted, path, 0);
    return result;
}

// The checks run from the general to the particular, and the first that fails chooses the status.
// A chunked body announces no length up front, so its flag is tested beside bodyLength.
bool HandleMkcolRequest(SocketDataObject* connection, WebDAVContextObject* context, uint64_t bodyLength) {
    if (!GetWebDAVAllowFolderCreation() || !context->m_psFileOrFolder)
        return answerChange(connection, u"403 Forbidden");
    // The answers a WebDAV client tells apart: a body this server does not read, a name already
    // taken, a folder whose parent is missing.
    if (bodyLength != 0 || context->m_bChunkedData) return answerChange(connection, u"415 Unsupported Media Type");
    // The trailing delimiter has to go before the parent is worked out: with "/docs/a/b/" the last
    // slash would yield the new folder itself as its own parent.
    const Ref<String> path = withoutTrailingDelimiter(context->m_psFileOrFolder);
    bool isFolder = false;
    if (CR::FileOrFolderExists(path.get(), &isFolder)) return answerChange(connection, u"405 Method Not Allowed");
    const std::u16string_view name = path->view();
    const size_t slash = name.find_last_of(u'/');
    // For "/docs/a/b" the last slash is at 7 and the parent is "/docs/a". With the slash at 0, as
    // in "/new", the parent text would be empty, so the test is left out.
    if (slash != std::u16string_view::npos && slash > 0 &&
        !CR::FolderExists(String::create(name.substr(0, slash)).get()))
        return answerChange(connection, u"409 Conflict");
    if (!CR::CreateFolder(path)) return answerChange(connection, u"400 Failed");
    QueueServerNotification(ServerNotificationFileAdded, context->m_psFileOrFolder, 0);
    return answerChange(connection, u"201 Created");
}

Ref<String> StripDestinationHost(const String* destination, const String* host) {
    if (!destination) return nullptr;
    const std::u16string prefix = u"http://" + std::u16string(host ? host->view() : std::u16string_view());
    const std::u16string_view value = destination->view();
    if (value.size() >= prefix.size() &&
        CR::MatchStringNoCase(String::create(value.substr(0, prefix.size())), String::create(prefix)))
        return String::create(value.substr(prefix.size()));
    return String::create(value);
}

bool HandleMoveRequest(SocketDataObject* connection, WebDAVContextObject* context) {
    Ref<MutableString> value = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(context->m_pslHeaderLines, u"Destination"_s, value))
        return answerChange(connection, u"400 Bad Request");
    if (isServedRootURI(context) || !context->m_psFileOrFolder) return answerChange(connection, u"403 Forbidden");
    // The destination is held to the same rules as a request's own target.
    const Ref<String> uri = WebDAVHelper::DecodeHRef(StripDestinationHost(value, context->m_psHost));
    // DecodeHRef may give null, which is refused here before the view is read.
    if (!uri || uri->view() == u"*" || CheckDecodedURI(uri) != WebDAVRefusalNone)
        return answerChange(connection, u"403 Forbidden");
    const Ref<String> destination = MapURIToLocalPath(uri, false, nullptr);
    // Checked on the mapped path as well as on the URI, because it is the local path that the move
    // will write to. The root itself cannot be a destination.
    if (!destination || !IsLocalPathInsideServerRoot(destination) || uri->view() == u"/")
        return answerChange(connection, u"403 Forbidden");

    Ref<MutableString> overwriteValue = MutableString::create();
    const bool overwrite = WebDAVHelper::GetHeaderValue(context->m_pslHeaderLines, u"Overwrite"_s, overwriteValue) &&
                           CR::MatchStringNoCase(overwriteValue, u"T"_s);
    // Borrowed from the context, whose m_psFileOrFolder must therefore stay in place until the
    // notification below is queued.
    const String* source = context->m_psFileOrFolder;
    const bool moved = context->m_bURIIsFolder
                           ? CR::MoveFolder(withoutTrailingDelimiter(source), withoutTrailingDelimiter(destination))
                           : CR::MoveFile(source, withoutTrailingDelimiter(destination), overwrite);
    if (!moved)
        return WriteHTTPResponse(connection, u"207 Multi-Status"_s,
                                 BuildChangeMultistatus(context->m_psDecodedURI, false), nullptr);
    const bool result = answerChange(connection, u"201 Created");
    QueueServerNotification(ServerNotificationFileDeleted, source, 0);
    return result;
}

}  // namespace tsr
