#pragma once
// The browser upload through the folder page's form: the file part of a multipart/form-data POST
// is found while the body arrives and its data streamed into a file of the posted folder, block
// by block. Bytes that may start the closing delimiter are held back until the next block shows
// what they are, so the file gets exactly the part's data wherever the blocks split; the rest of
// the body, up to its declared length, is read and dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class WebDAVContextObject;

// Longer boundaries are not taken (RFC 2046 allows 70 characters).
inline constexpr size_t kWebDAVMaxFormBoundary = 200;
// Part headers that grow past this without their empty line end the search.
inline constexpr uint64_t kWebDAVMaxPartHeaders = 65536;

struct WebDAVFormDelimiter {
    bool m_bFound = false;
    uint64_t m_uiStart = 0;  // the "--"
    uint64_t m_uiAfter = 0;  // past the delimiter's line
    bool m_bClose = false;
};

enum class WebDAVUploadPartResult { Opened, NotFilePart, Incomplete };

// The form-upload case of PrepareBodyTarget (non-chunked POST bodies). Always true once it has
// taken the body over: the reception then writes only the bytes this marks as file data, and the
// request is complete when every declared byte was read.
bool PrepareFormUploadTarget(const Data* block, WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew);
// The upload at the end of the request: the file replaces its target when its part ended at its
// delimiter; otherwise nothing is kept.
void FinishFormUpload(WebDAVContextObject* context);

// "--" and text at bodyStart, or right after a CR or LF, followed by CR LF or by the end of the
// bytes. Pass UINT64_MAX as bodyStart when the bytes do not begin the body.
WebDAVFormDelimiter FindFormBoundary(const uint8_t* bytes, uint64_t length, std::string_view text, uint64_t start,
                                     uint64_t bodyStart);
WebDAVFormDelimiter FindFormBoundaryOrEnd(const uint8_t* bytes, uint64_t length, std::string_view boundary,
                                          uint64_t start, uint64_t bodyStart);
WebDAVUploadPartResult OpenUploadPart(const uint8_t* bytes, uint64_t length, uint64_t* position,
                                      WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew);
bool ReadPartHeaderLines(const uint8_t* bytes, uint64_t length, uint64_t* position, std::vector<std::u16string>* lines);
bool ParseContentType(const Array* headerLines, std::u16string* type, std::u16string* subtype,
                      std::u16string* parameters);
bool ParseContentDisposition(const std::vector<std::u16string>& headerLines, std::u16string* disposition,
                             std::u16string* parameters);
bool GetHeaderParam(std::u16string_view parameters, std::u16string_view name, std::u16string* value);
std::vector<std::u16string> SplitHeaderParams(std::u16string_view parameters);
std::pair<std::u16string, std::u16string> SplitParamNameValue(std::u16string_view parameter);

}  // namespace tsr
