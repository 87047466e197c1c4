#pragma once
// Uploads never replace a file until they are whole: a PUT or form upload streams into a hidden
// file in the target's folder, which is renamed over the target when the body is complete and
// removed when the upload fails or the connection goes. Listings leave these files out.
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr {

class WebDAVContextObject;

inline constexpr std::u16string_view kWebDAVUploadTempPrefix = u".tsr-upload-";

bool IsWebDAVUploadTempName(std::u16string_view name);
// A new name for the hidden file beside target (nothing is created).
Ref<String> MakeWebDAVUploadTempPath(const String* target);
// The context's hidden file (context->m_psUploadTempPath): the stream is closed and the file
// renamed over target; false, with the hidden file removed, when that fails.
bool CommitWebDAVUploadTemp(WebDAVContextObject* context, const String* target);
// Closes the stream and removes the hidden file, if there is one.
void DiscardWebDAVUploadTemp(WebDAVContextObject* context);

}  // namespace tsr
