#pragma once
// The application home of a test program: a fresh temporary folder for the whole run, set as
// TESSARY_HOME before any test starts, so that the settings store, which writes its file at exit,
// never touches the home of the user running the tests. A test including this header in any of
// its program's files gets it; the folder is removed at exit, after the settings are written.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tsr::testing {

class TestApplicationHome {
public:
    TestApplicationHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary application home");
        m_path = pattern;
        ::setenv("TESSARY_HOME", m_path.c_str(), 1);
    }
    ~TestApplicationHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestApplicationHome(const TestApplicationHome&) = delete;
    TestApplicationHome& operator=(const TestApplicationHome&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline const TestApplicationHome kTestApplicationHome;

}  // namespace tsr::testing
