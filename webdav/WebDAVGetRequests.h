#pragma once
// GET, HEAD and the folder page of the local-network server. A file goes out as its head, then in
// blocks from ContinueWebDAVResponse, one byte range at most; a folder is shown as an HTML page
// of links with an upload form.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class SocketDataObject;
class WebDAVContextObject;

bool HandleGetRequest(SocketDataObject* connection, WebDAVContextObject* context);
bool HandleHeadRequest(SocketDataObject* connection, const String* decodedURI);
bool WriteFolderPage(SocketDataObject* connection, const String* decodedURI);
// The Range header's first byte range, end exclusive, over *start and *end (which come in as the
// whole file). False, with both left alone, when there is no usable range.
bool GetRangeHeader(const WebDAVContextObject* context, int64_t* start, int64_t* end);
bool ParseByteRange(const String* rangeSet, int64_t* start, int64_t* end);
Ref<String> FormatSizeInKB(uint64_t size);

}  // namespace tsr
