#pragma once
// A served folder of its own for a test: the application home points at a temporary folder, its
// Documents folder is the server root, and both are put back afterwards along with the switches.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TemporaryFolder.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr::testing {

class WebDAVServedFolder {
public:
    WebDAVServedFolder() {
        if (const char* old = std::getenv("TESSARY_HOME")) m_oldHome = old;
        ::setenv("TESSARY_HOME", m_home.path().c_str(), 1);
        std::filesystem::create_directory(m_home.path() / "Documents");
        m_root = (m_home.path() / "Documents").string();
        SetWebDAVServerRoot(String::fromUTF8(m_root));
    }
    ~WebDAVServedFolder() {
        SetWebDAVServerOptions(true, true, true);
        SetWebDAVServerRoot(nullptr);
        if (m_oldHome.empty()) ::unsetenv("TESSARY_HOME");
        else ::setenv("TESSARY_HOME", m_oldHome.c_str(), 1);
    }

    const std::string& root() const { return m_root; }
    // A path under the root; a name ending in "/" is made a folder, any other a file.
    std::string make(const std::string& name, const std::string& content = "x") const {
        const std::filesystem::path path = std::filesystem::path(m_root) / name;
        if (!name.empty() && name.back() == '/') {
            std::filesystem::create_directories(path);
        } else {
            std::filesystem::create_directories(path.parent_path());
            WriteFileText(path.string(), content);
        }
        return path.string();
    }
    // A folder beside the served one, for links that lead out of it.
    std::filesystem::path outside() const {
        std::filesystem::create_directories(m_home.path() / "Outside");
        return m_home.path() / "Outside";
    }

private:
    TemporaryFolder m_home;
    std::string m_root;
    std::string m_oldHome;
};

}  // namespace tsr::testing
