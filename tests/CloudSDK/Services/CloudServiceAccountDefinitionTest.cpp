// Service definitions and their fields: positions in and out of range, barred folders, joined
// validation messages, and what turning a kind off does to its accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Decodes the patterns as UTF-8, which the "ÄRGER" row needs to reach the check as one letter Ä
// and not as two bytes.
Ref<Array> patternsOf(std::vector<const char*> patterns) {
    Ref<MutableArray> array = MutableArray::create();
    for (const char* pattern : patterns) array->addObject(String::fromUTF8(pattern));
    return array;
}

// Records what the account list was asked to do.
class RecordingAccountList : public CloudAccountList {
public:
    std::vector<std::string> removed;
    int saves = 0;
    uint32_t uniqueAccountId() override { return 1; }
    // The first call evaluates 1 > 0, so a single expression counts the save and reports success.
    bool saveAccounts() override { return ++saves > 0; }
    // The name is copied into a std::string, so the list does not depend on how long the caller's
    // pointer stays valid.
    void removeAccountsWithServiceClass(const char* className) override { removed.push_back(className); }
};

}  // namespace

TEST(CloudServiceAccountDefinition, BarredFolderPatterns) {
    // Without a star a pattern bars just the folder whose whole path equals it, ignoring case:
    // "home" bars "Home" but neither "home/Letters" nor "Homework". The empty pattern likewise
    // bars only the root. A trailing star bars whatever begins with the text before it, so
    // "Computers*" also catches "ComputersOld", while "Archived" is too short for "Archived
    // Projects*". A lone star bars everything, the root included.
    struct Case {
        std::vector<const char*> patterns;
        const char* folder;
        bool allowed;
    } cases[] = {
        {{"", "home"}, "", false},
        {{"", "home"}, "Home", false},
        {{"", "home"}, "home/Letters", true},
        {{"", "home"}, "Homework", true},
        {{"Archived Projects*"}, "archived projects", false},
        {{"Archived Projects*"}, "Archived Projects 2013", false},
        {{"Archived Projects*"}, "Archived Projects/Old", false},
        {{"Archived Projects*"}, "Archived", true},
        {{"Computers*"}, "ComputersOld", false},
        {{"*"}, "", false},
        {{"*"}, "Anything/at/all", false},
        {{}, "", true},
        {{"Projects"}, "projects", false},
        {{"Projects"}, "Projects/Sub", true},
        {{"ÄRGER"}, "ärger", false},  // lower-cased beyond ASCII
    };
    for (const Case& c : cases) {
        // patterns[0] must not be read from an empty vector, hence the substitute text for the row
        // without patterns.
        SCOPED_TRACE(std::string(c.folder) + " / " + (c.patterns.empty() ? "(no patterns)" : c.patterns[0]));
        EXPECT_EQ(CloudServiceAccountDefinition::canCreateInFolder(String::fromUTF8(c.folder), patternsOf(c.patterns)),
                  c.allowed);
    }
    // A null list bars nothing, just like an empty one.
    EXPECT_TRUE(CloudServiceAccountDefinition::canCreateInFolder(u""_s, nullptr));
}

TEST(CloudServiceAccountDefinition, CombinedMessagesJoinWithALineFeed) {
    // Null means no message and adds no line feed, but an empty string counts as a message: "" and
    // "B" give "\nB".
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {nullptr, nullptr, nullptr}, {"A", nullptr, "A"}, {nullptr, "B", "B"}, {"A", "B", "A\nB"}, {"", "B", "\nB"},
    };
    for (const Case& c : cases) {
        // Both temporary strings live until this full expression ends, so their raw pointers are
        // valid for the call; the result is held by its own Ref.
        const Ref<String> joined = CloudServiceAccountDefinition::combineStrings(
            c.first ? String::fromUTF8(c.first).get() : nullptr, c.second ? String::fromUTF8(c.second).get() : nullptr);
        EXPECT_EQ(textOf(joined), c.joined ? c.joined : "(none)");
    }
}

TEST(CloudServiceAccountDefinition, FieldsByPosition) {
    const WebDAVServiceDefinition* webdav = WebDAVServiceDefinition::sharedManager();
    EXPECT_EQ(webdav->groupCount(), 2);
    // Both groups have three rows, so {0, 3} is the first position past the end of group 0. Too
    // large and negative values, in the group as well as the row, must give a null field.
    struct Case {
        CloudIndexPath at;
        const char* key;  // null: out of range
    } cases[] = {
        {{0, 0}, "username"}, {{0, 1}, "pw"},    {{0, 2}, "desc"},  {{1, 0}, "server"}, {{1, 1}, "port"},
        {{1, 2}, "ssl"},      {{0, 3}, nullptr}, {{5, 0}, nullptr}, {{-1, 0}, nullptr}, {{0, -1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.group) + "," + std::to_string(c.at.row));
        const CloudServicePropertyField* field = webdav->fieldAtIndexPath(c.at);
        EXPECT_EQ(field ? textOf(field->key()) : "(none)", c.key ? c.key : "(none)");
    }
    // A group out of range counts zero fields and has a null array, so code that loops up to the
    // count never touches that array.
    EXPECT_EQ(webdav->fieldCountForGroup(1), 3);
    EXPECT_EQ(webdav->fieldCountForGroup(2), 0);
    EXPECT_EQ(webdav->fieldCountForGroup(-1), 0);
    EXPECT_EQ(webdav->propertyFieldsArrayForGroup(2), nullptr);
    // The stored positions name the fields the WebDAV service reads.
    EXPECT_EQ(textOf(webdav->fieldAtIndexPath(*webdav->serverIndexPath())->key()), "server");
    EXPECT_EQ(textOf(webdav->fieldAtIndexPath(*webdav->portIndexPath())->key()), "port");
    EXPECT_EQ(textOf(webdav->fieldAtIndexPath(*webdav->sslIndexPath())->key()), "ssl");
    EXPECT_EQ(textOf(webdav->fieldAtIndexPath(webdav->titleFieldIndex())->key()), "desc");
    // Compares pointers to member functions, so the ssl field must be wired to this very method of
    // the base class.
    EXPECT_EQ(webdav->fieldAtIndexPath(*webdav->sslIndexPath())->onChangeMethod(),
              &CloudServiceAccountDefinition::changeMethod1);
    EXPECT_EQ(textOf(webdav->serviceName()), "Other WebDAV");
}

TEST(CloudServiceAccountDefinition, BaseRefusesEveryAccountAndDisablingDropsTheKindsAccounts) {
    class BareDefinition : public CloudServiceAccountDefinition {
    public:
        BareDefinition() {
            // No field arrays are passed, which is why the group count below is 0. "BareService"
            // is the class name that the account list must later be given.
            initWithData({0, 0}, nullptr, nullptr, nullptr, false, 99, "BareService", nullptr, nullptr, u"Bare"_s,
                         nullptr, nullptr, nullptr);
        }
    };
    const Ref<BareDefinition> bare = make<BareDefinition>();
    EXPECT_EQ(textOf(bare->validateAccount(nullptr)), "Not sub-classed!");
    EXPECT_EQ(textOf(bare->reachabilityHostName()), "");
    EXPECT_EQ(bare->groupCount(), 0);

    RecordingAccountList list;
    // The account list is static state of StorageService and here points at a local object. It has
    // to be set back to null before the test ends, or it would be left dangling.
    StorageService::setAccountList(&list);
    bare->setEnabled(true);
    EXPECT_TRUE(list.removed.empty());
    // Only switching off may drop accounts: the list is still empty after setEnabled(true), and
    // afterwards holds the class name exactly once.
    bare->setEnabled(false);
    StorageService::setAccountList(nullptr);
    EXPECT_EQ(list.removed, std::vector<std::string>{"BareService"});
}
