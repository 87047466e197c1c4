#pragma once
// The WebDAV client's request heads, the address helpers between what a server writes and the
// percent-encoded paths the client sends, and the readers of multi-status bodies.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class HTTPAuthContext;

// bodyLength -1: no Content-Length line. extraLines: header texts without line ends, in order.
Ref<String> BuildRequest(const String* method, const String* path, const String* host, int64_t bodyLength,
                         bool keepAlive, const Array* extraLines);
// depthMode 1: "infinity", 2: "0", anything else: "1".
Ref<String> BuildPropFindRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                                 int32_t depthMode);
Ref<String> BuildMkColRequest(const String* basePath, const String* host, HTTPAuthContext* context, bool keepAlive,
                              const String* folderName);
Ref<String> BuildDeleteRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive);
Ref<String> BuildMoveRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                             const String* destinationPath, bool overwrite, bool secure);
Ref<String> BuildCopyRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                             const String* destinationPath, bool overwrite, bool secure);
Ref<String> BuildGetRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive);
Ref<String> BuildPutRequest(const String* path, const String* host, HTTPAuthContext* context, bool keepAlive,
                            bool chunked, int64_t bodyLength);

Ref<String> MakeChildHRef(const String* basePath, const String* name);
// Percent-encodes the UTF-8 form; escapes are written with lower-case digits.
Ref<String> EncodeHRef(const String* text);
// The decoded path of an address as a server wrote it (absolute or not), without a trailing "/".
// Escapes that do not decode as UTF-8 give the empty path.
Ref<String> HRefToPath(const String* href);
// An absolute http or https URL into "host:port" and the path from its first "/".
bool SplitLocation(const String* url, Ref<String>* host, Ref<String>* path);

// The resources of a PROPFIND answer other than the listed folder itself, appended to items as
// WebDAVItem objects. False for a body that is no DAV multi-status or has a broken response;
// items read before that stay in the list.
bool ReadMultiStatusItems(const String* listedPath, const Data* body, MutableArray* items);
// The href and status texts of each response; a missing status is the null marker.
bool ReadMultiStatusStatuses(const Data* body, Ref<MutableArray>* hrefs, Ref<MutableArray>* statuses);
Ref<String> FindStatusForHRef(const Array* hrefs, const Array* statuses, const String* path);

}  // namespace tsr
