#include "platform/store/PlatformTypeIdentifiers.h"

#include <gio/gio.h>

#include <string>

namespace tsr {

const char16_t kUTTagClassFilenameExtension[] = u"public.filename-extension";
const char16_t kUTTypeText[] = u"text/plain";

Ref<String> UTTypeCreatePreferredIdentifierForTag(const String* tagClass, const String* tag,
                                                  const String* /*conformingTo*/) {
    if (!tagClass || tagClass->u16() != kUTTagClassFilenameExtension) return nullptr;
    // Only the name is looked at, never a file's bytes: the extension alone decides, as it would
    // for a file that does not exist yet.
    const std::string name = "file." + (tag ? tag->toUTF8() : std::string());
    gboolean uncertain = FALSE;
    gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, &uncertain);
    if (!type) return nullptr;
    gchar* mime = g_content_type_get_mime_type(type);
    Ref<String> result = String::fromUTF8(mime ? mime : type);
    g_free(mime);
    g_free(type);
    return result;
}

bool UTTypeConformsTo(const String* type, const String* conformsTo) {
    if (!type || !conformsTo) return false;
    return g_content_type_is_a(type->toUTF8().c_str(), conformsTo->toUTF8().c_str());
}

}  // namespace tsr
