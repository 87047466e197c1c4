#pragma once
// Request reception on a server connection: blocks as they arrive become one complete request,
// whose headers are parsed once, whose sender is checked, and whose body is kept in memory or
// streamed into its target file; the request then goes to its method's handler, and after each
// write the next block of a download is sent.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class SocketDataObject;
class WebDAVContextObject;

// Bodies held in memory: a method's XML body, and a PUT's body when uploads are not streamed.
// Larger ones are answered "413 Payload Too Large" and the connection closes.
inline constexpr uint64_t kWebDAVMaxMemoryBody = 1 << 20;
inline constexpr uint64_t kWebDAVMaxMemoryPutBody = 64 << 20;
inline constexpr uint32_t kWebDAVDownloadBlock = 65536;
// A larger download goes out in segments of this size, each sent from the file by the kernel.
inline constexpr uint64_t kWebDAVDownloadSegment = 16u << 20;

// The rest of a PUT's body, once its headers are read and its file is open, is read by the
// socket straight into the file, this much at a time (the upload's progress is reported after
// each); a remainder below kWebDAVDownloadBlock comes as ordinary blocks.
inline constexpr uint64_t kWebDAVUploadSegment = 1u << 20;

bool ReceiveWebDAVRequest(SocketDataObject* connection, const Data* block, WebDAVContextObject* context);
// Whether the connection's next bytes are the request's body bound for its file: the file's
// descriptor and how many bytes to read into it. Never for a chunked body (it is decoded), a
// form upload, a length that is only approximate, or while bytes already received wait.
bool WebDAVBodyIntoFile(const WebDAVContextObject* context, int* fileDescriptor, uint64_t* count);
// The socket wrote written bytes of the body into the file (all it was asked for, unless the
// file refused one); the next ReceiveWebDAVRequest goes on from there.
void NoteWebDAVBodyReadIntoFile(WebDAVContextObject* context, uint64_t written, bool complete);
// True when the body goes straight into *targetPath; *isNew tells whether that file is new.
bool PrepareBodyTarget(const Data* block, WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew);
bool DispatchWebDAVRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                           uint64_t bodyLength, const String* targetPath, bool isNew);
bool ContinueWebDAVResponse(SocketDataObject* connection, WebDAVContextObject* context);
bool RequestTargetExists(const WebDAVContextObject* context);

}  // namespace tsr
