#include "platform/services/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tsr {

namespace {

void setRuntimeFolderError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

bool EnsurePrivateFolder(const std::string& folder, std::string* error) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        setRuntimeFolderError(error, "cannot make " + folder + ": " + std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        setRuntimeFolderError(error, folder + " is not a folder");
        return false;
    }
    if (info.st_uid != ::getuid()) {
        setRuntimeFolderError(error, folder + " belongs to another user");
        return false;
    }
    if (info.st_mode & (S_IRWXG | S_IRWXO)) {
        setRuntimeFolderError(error, folder + " is open to other users");
        return false;
    }
    return true;
}

std::optional<std::string> UserRuntimeFolder(std::string* error) {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        folder = std::string(runtime) + "/tessary";
    } else {
        const char* temporary = std::getenv("TMPDIR");
        folder = std::string(temporary && *temporary ? temporary : "/tmp") + "/tessary-" + std::to_string(::getuid());
    }
    if (!EnsurePrivateFolder(folder, error)) return std::nullopt;
    return folder;
}

}  // namespace tsr
