#pragma once
// Uniform type identifiers without the platform: a file-name extension's type is the content type
// GLib guesses from a name with that extension (the shared MIME database), and conformance is
// GLib's subtype test. The generic text type is "text/plain", which every text type derives from.
#include "platform/foundation/String.h"

namespace tsr {

extern const char16_t kUTTagClassFilenameExtension[];
extern const char16_t kUTTypeText[];

// The preferred type for a tag of the class; conformingTo is accepted and, as callers here pass
// none, not used. Null for a tag class other than file-name extensions.
Ref<String> UTTypeCreatePreferredIdentifierForTag(const String* tagClass, const String* tag,
                                                  const String* conformingTo);
bool UTTypeConformsTo(const String* type, const String* conformsTo);

}  // namespace tsr
