#pragma once
// A folder of its own for each test that touches files, removed with everything in it afterwards,
// even where the test took its permissions away.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/String.h"
#include "tests/support/Files.h"

namespace tsr::testing {

class TemporaryFolder {
public:
    TemporaryFolder() : TemporaryFolder(nullptr) {}
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_root, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string native(const std::string& name) const { return (m_path / name).string(); }
    Ref<String> engine(const std::string& name) const { return String::fromUTF8(native(name)); }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        WriteFileBytes(native(name), bytes);
    }
    void write(const std::string& name, const std::string& text) const { WriteFileText(native(name), text); }
    std::string read(const std::string& name) const { return ReadFileText(native(name)); }
    // Names of everything in the folder, to catch temporary files left behind.
    std::vector<std::string> entries() const { return FolderEntries(m_path.string()); }

protected:
    // The folder is `inner` inside one made for it alone, when an inner name is given.
    explicit TemporaryFolder(const char* inner) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        m_root = pattern;
        m_path = m_root;
        if (inner) {
            m_path /= inner;
            std::filesystem::create_directory(m_path);
        }
    }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_path;
};

// A documents folder for the application under test. The application keeps its downloads, saved
// copies and locks in "tmp" beside the documents folder, so that folder's parent must belong to
// the test as well: beside a plain temporary folder it would be the system's one, shared by every
// test process running at the same time, which then overwrite each other's downloads.
class DocumentsFolder : public TemporaryFolder {
public:
    DocumentsFolder() : TemporaryFolder("Documents") {}
};

}  // namespace tsr::testing
