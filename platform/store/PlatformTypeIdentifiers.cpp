#include "platform/store/PlatformTypeIdentifiers.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <mutex>
#include <string>

namespace tsr {

const char16_t kUTTagClassFilenameExtension[] = u"public.filename-extension";
const char16_t kUTTypeText[] = u"text/plain";

namespace {

// GLib's content types live in its I/O library, whose start-up (its type system and modules) cost
// every run of the program some milliseconds when linked: it is opened the first time a type is
// asked for instead, which only the document store does.
struct ContentTypeFunctions {
    decltype(&g_content_type_guess) guess = nullptr;
    decltype(&g_content_type_get_mime_type) mimeType = nullptr;
    decltype(&g_content_type_is_a) isA = nullptr;
    decltype(&g_free) free = nullptr;
    bool loaded() const { return guess && mimeType && isA && free; }
};

const ContentTypeFunctions& contentTypeFunctions() {
    static const ContentTypeFunctions functions = [] {
        ContentTypeFunctions found;
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return found;
        found.guess = reinterpret_cast<decltype(found.guess)>(::dlsym(library, "g_content_type_guess"));
        found.mimeType = reinterpret_cast<decltype(found.mimeType)>(::dlsym(library, "g_content_type_get_mime_type"));
        found.isA = reinterpret_cast<decltype(found.isA)>(::dlsym(library, "g_content_type_is_a"));
        found.free = reinterpret_cast<decltype(found.free)>(::dlsym(library, "g_free"));
        return found;
    }();
    return functions;
}

}  // namespace

Ref<String> UTTypeCreatePreferredIdentifierForTag(const String* tagClass, const String* tag,
                                                  const String* /*conformingTo*/) {
    if (!tagClass || tagClass->u16() != kUTTagClassFilenameExtension) return nullptr;
    const ContentTypeFunctions& glib = contentTypeFunctions();
    if (!glib.loaded()) return nullptr;
    // Only the name is looked at, never a file's bytes: the extension alone decides, as it would
    // for a file that does not exist yet.
    const std::string name = "file." + (tag ? tag->toUTF8() : std::string());
    gboolean uncertain = FALSE;
    gchar* type = glib.guess(name.c_str(), nullptr, 0, &uncertain);
    if (!type) return nullptr;
    gchar* mime = glib.mimeType(type);
    Ref<String> result = String::fromUTF8(mime ? mime : type);
    glib.free(mime);
    glib.free(type);
    return result;
}

bool UTTypeConformsTo(const String* type, const String* conformsTo) {
    if (!type || !conformsTo) return false;
    const ContentTypeFunctions& glib = contentTypeFunctions();
    if (!glib.loaded()) return false;
    return glib.isA(type->toUTF8().c_str(), conformsTo->toUTF8().c_str());
}

}  // namespace tsr
