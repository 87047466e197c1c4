#pragma once
// The application's settings as a test found them: every key's value is noted when the test starts
// and put back when it ends, and a key the test added is removed. The tests of a program share one
// settings store (in the program's home, TestApplicationHome.h), so a setting one test leaves
// changed is where the next one starts: a browser sorted by name under a test that taps the rows
// of a list sorted by date, or a new document's format already chosen under a test of the control
// that chooses it. A test program including this header in any of its files gets it for every test.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Number.h"
#include "platform/store/PlatformUserDefaults.h"

namespace tsr::testing {

class SettingsAsFound {
public:
    SettingsAsFound() {
        platformstore::PlatformUserDefaults& store = platformstore::PlatformUserDefaults::standard();
        for (const std::string& key : store.keys()) m_found.emplace(key, store.objectForKey(String::fromUTF8(key)));
    }
    ~SettingsAsFound() {
        platformstore::PlatformUserDefaults& store = platformstore::PlatformUserDefaults::standard();
        for (const std::string& key : store.keys())
            if (!m_found.count(key)) store.removeObjectForKey(String::fromUTF8(key));
        // Only what changed is set again: a store with nothing changed writes nothing.
        for (const auto& [key, value] : m_found) {
            const Ref<String> name = String::fromUTF8(key);
            if (!sameSetting(store.objectForKey(name).get(), value.get())) store.setObject(value.get(), name);
        }
    }
    SettingsAsFound(const SettingsAsFound&) = delete;
    SettingsAsFound& operator=(const SettingsAsFound&) = delete;

private:
    // Numbers compare equal across kinds; a setting read back must keep its kind too.
    static bool sameSetting(const Object* now, const Object* found) {
        if (!now || !found || !now->isEqual(found)) return false;
        auto* number = cast<const Number>(found);
        return !number || cast<const Number>(now)->kind() == number->kind();
    }
    std::map<std::string, Ref<Object>> m_found;
};

// A program run for one test has no next test to hand the settings to. It is left alone: such a
// run is often a child a test started over a home of its own, which it names before its first use
// of the store and whose settings file it leaves for its parent to read.
class SettingsAsFoundForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) m_found.emplace();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_found.reset(); }
    std::optional<SettingsAsFound> m_found;
};

inline const bool kSettingsAsFoundForEachTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsAsFoundForEachTest);
    return true;
}();

}  // namespace tsr::testing
