/*
 * Names, commits and discards the hidden file an upload is written to. The path is kept in the
 * context's m_psUploadTempPath, and a null there means nothing is left to commit or remove. Commit
 * and discard both drop the stream before touching the file and clear the path when done.
 */
#include "webdav/WebDAVUploadFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>

#include "webdav/WebDAVContextObject.h"

namespace tsr {

bool IsWebDAVUploadTempName(std::u16string_view name) { return name.starts_with(kWebDAVUploadTempPrefix); }

// For "/docs/a.txt" the folder is "/docs/", slash included, and the prefix and unique part follow
// it. A target without a slash gives a bare relative name.
Ref<String> MakeWebDAVUploadTempPath(const String* target) {
    if (!target) return nullptr;
    std::u16string_view path = target->view();
    while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    const std::u16string_view folder =
        slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash + 1);
    // The process, a count and a random part: two servers sharing a folder never pick one name.
    static std::atomic<uint64_t> counter{0};
    // Drawn once per process; the counter is what tells names within one process apart.
    static const uint64_t salt = std::random_device{}();
    char unique[64];
    std::snprintf(unique, sizeof unique, "%ld-%llu-%llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(++counter), static_cast<unsigned long long>(salt));
    std::u16string name(folder);
    name.append(kWebDAVUploadTempPrefix);
    for (const char* c = unique; *c; ++c) name.push_back(static_cast<char16_t>(*c));
    return String::create(std::move(name));
}

bool CommitWebDAVUploadTemp(WebDAVContextObject* context, const String* target) {
    if (!context || !context->m_psUploadTempPath || !target) {
        DiscardWebDAVUploadTemp(context);
        return false;
    }
    context->m_pStream.reset();
    std::string to = target->toUTF8();
    while (to.size() > 1 && to.back() == '/') to.pop_back();
    const std::string from = context->m_psUploadTempPath->toUTF8();
    // The replacement keeps the permissions the old file had.
    struct stat old;
    // Done before the rename, so the new file never shows under the target's name with other
    // permissions. The mask drops the file type bits: 0100644 becomes 0644.
    if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::chmod(from.c_str(), old.st_mode & 07777);
    // Both paths lie in one folder, so this replaces the target in one step, and readers see
    // either the old file or the new.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        DiscardWebDAVUploadTemp(context);
        return false;
    }
    // The file now belongs to the target name; a later discard must find nothing to remove.
    context->m_psUploadTempPath = nullptr;
    return true;
}

void DiscardWebDAVUploadTemp(WebDAVContextObject* context) {
    if (!context || !context->m_psUploadTempPath) return;
    context->m_pStream.reset();
    ::unlink(context->m_psUploadTempPath->toUTF8().c_str());
    context->m_psUploadTempPath = nullptr;
}

}  // namespace tsr
