#pragma once
// A temporary folder that an editor benchmark's documents, settings and auto-save copies go
// into: the application's home and its documents folder for the run, removed at the end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/ZozuraVerazEzazed.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr::bench {

struct EditorBenchFolder {
    std::string path;
    // name ends in XXXXXX, which mkdtemp replaces.
    explicit EditorBenchFolder(const char* name) {
        path = (std::filesystem::temp_directory_path() / name).string();
        if (!::mkdtemp(path.data())) std::exit(1);
        ::setenv("TESSARY_HOME", path.c_str(), 1);
        platformstore::setDocumentsFolder(path);
    }
    ~EditorBenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A document item on a copy of the source in the folder, named after the file.
inline Ref<ZozuraVerazEzazed> EditorBenchItem(const std::string& source, const std::string& folder) {
    const std::string copy = folder + "/" + std::filesystem::path(source).filename().string();
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(copy));
    item->setName(String::fromUTF8(std::filesystem::path(copy).stem().string()));
    item->setFileSize(std::filesystem::file_size(copy));
    return item;
}

}  // namespace tsr::bench
