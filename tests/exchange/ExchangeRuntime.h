#pragma once
// A runtime folder of the test's own for the shared URL dispatcher and pasteboard store, with
// handlers for the two schemes of an exchange: ours ("tessary-edit") and a partner's ("partner").
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/URLDispatcher.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

namespace tsr::testing {

class ExchangeRuntime {
public:
    explicit ExchangeRuntime(bool servePartner = true) {
        ::setenv("XDG_RUNTIME_DIR", m_folder.path().c_str(), 1);
        URLDispatcher::resetShared();
        PasteboardStore::resetShared();
        std::string error;
        EXPECT_TRUE(URLDispatcher::shared(&error)) << error;
        EXPECT_TRUE(PasteboardStore::shared(&error)) << error;
        EXPECT_TRUE(URLDispatcher::shared()->registerScheme("tessary-edit", [this](const URL* url) {
            m_ours.push_back(url->absoluteText());
            return true;
        }));
        if (servePartner) {
            EXPECT_TRUE(URLDispatcher::shared()->registerScheme("partner", [this](const URL* url) {
                m_partners.push_back(url->absoluteText());
                return true;
            }));
        }
    }
    ~ExchangeRuntime() {
        RunLoop::mainRunLoop().runUntilIdle();
        URLDispatcher::resetShared();
        PasteboardStore::resetShared();
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ExchangeRuntime(const ExchangeRuntime&) = delete;
    ExchangeRuntime& operator=(const ExchangeRuntime&) = delete;

    std::string folder() const { return (m_folder.path() / "tessary").string(); }
    // The URLs each side was handed, once the main loop has turned.
    const std::vector<std::string>& ours() {
        RunLoop::mainRunLoop().runUntilIdle();
        return m_ours;
    }
    const std::vector<std::string>& partners() {
        RunLoop::mainRunLoop().runUntilIdle();
        return m_partners;
    }
    size_t pasteboardCount() const {
        const std::string pasteboards = folder() + "/pasteboards";
        return std::filesystem::exists(pasteboards) ? FolderEntries(pasteboards).size() : 0;
    }

private:
    TemporaryFolder m_folder;
    std::vector<std::string> m_ours;
    std::vector<std::string> m_partners;
};

}  // namespace tsr::testing
