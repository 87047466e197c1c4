#include "platform/foundation/ApplicationResources.h"

#include <cstdlib>
#include <filesystem>

namespace tsr::resources {

namespace {

namespace fs = std::filesystem;

fs::path programFolder() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

}  // namespace

std::vector<std::string> CandidateFolders() {
    std::vector<std::string> folders;
    if (const char* named = std::getenv("TESSARY_RESOURCES"); named && *named) folders.emplace_back(named);
    const fs::path dir = programFolder();
    if (dir.empty()) return folders;
    folders.push_back((dir / "resources").string());
    folders.push_back((dir.parent_path() / "share" / "tessary" / "resources").string());
    // The source tree's resources above a build folder (build/debug/cli/tessary, build/debug/tests/...).
    fs::path up = dir.parent_path();
    for (int level = 0; level < 3 && !up.empty() && up != up.parent_path(); ++level, up = up.parent_path())
        folders.push_back((up / "resources").string());
    return folders;
}

std::string FolderHolding(const std::string& relative) {
    for (const std::string& folder : CandidateFolders()) {
        std::error_code ignored;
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

}  // namespace tsr::resources
