/*
 * Works out where resources may lie from the environment and the running program's location, then
 * filters that list for the lookups and the error message. The list is rebuilt on each call, so a
 * folder created later is still found. Separately, it keeps a process-wide list of missing picture
 * names behind a mutex.
 */
#include "platform/foundation/ApplicationResources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace tsr::resources {

namespace {

namespace fs = std::filesystem;

// Follows the kernel's link to the running executable, so neither the working directory nor a
// symlink used to start the program matters. If the link cannot be read the path is empty, which
// CandidateFolders checks.
fs::path programFolder() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

}  // namespace

std::vector<std::string> CandidateFolders() {
    std::vector<std::string> folders;
    // Put first so that it wins over the other places; a variable set to nothing counts as unset.
    if (const char* named = std::getenv("TESSARY_RESOURCES"); named && *named) folders.emplace_back(named);
    const fs::path dir = programFolder();
    if (dir.empty()) return folders;
    folders.push_back((dir / "resources").string());
    folders.push_back((dir.parent_path() / "share" / "tessary" / "resources").string());
    // The source tree's resources above a build folder (build/debug/cli/tessary, build/debug/tests/...).
    fs::path up = dir.parent_path();
    // For /src/build/debug/cli/tessary this adds resources under /src/build/debug, /src/build and
    // /src. The root is its own parent, which ends the climb early.
    for (int level = 0; level < 3 && !up.empty() && up != up.parent_path(); ++level, up = up.parent_path())
        folders.push_back((up / "resources").string());
    return folders;
}

std::string FolderHolding(const std::string& relative) {
    for (const std::string& folder : CandidateFolders()) {
        std::error_code ignored;
        // Returns the folder, not the joined path. With the error code, a folder that cannot be
        // examined counts as lacking the file instead of throwing.
        if (fs::exists(fs::path(folder) / relative, ignored)) return folder;
    }
    return {};
}

std::vector<std::string> ExistingFolders() {
    std::vector<std::string> found;
    for (const std::string& folder : CandidateFolders()) {
        std::error_code ignored;
        if (fs::is_directory(folder, ignored)) found.push_back(folder);
    }
    return found;
}

std::string NotFoundMessage(const std::string& relative) {
    std::string message = "resources/" + relative + " was not found in: ";
    const std::vector<std::string> folders = CandidateFolders();
    for (size_t i = 0; i < folders.size(); ++i) message += (i ? ", " : "") + folders[i];
    return message + " (TESSARY_RESOURCES names another folder)";
}

namespace {
// Allocated once and never deleted, like the list below, so both remain usable while other static
// objects are destroyed at exit.
std::mutex& missingLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}
// Callers must hold missingLock for as long as they use the reference.
std::vector<std::string>& missingPictures() {
    static auto* names = new std::vector<std::string>;
    return *names;
}
}  // namespace

void NoteMissingPicture(const std::string& name) {
    std::lock_guard<std::mutex> hold(missingLock());
    std::vector<std::string>& names = missingPictures();
    // Once the list is full, new names are dropped and the earliest ones stay.
    if (names.size() < kMostMissingPictures && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

std::vector<std::string> MissingPictures() {
    std::lock_guard<std::mutex> hold(missingLock());
    // The copy is made while the lock is held, so the caller can read it freely afterwards.
    return missingPictures();
}

}  // namespace tsr::resources
