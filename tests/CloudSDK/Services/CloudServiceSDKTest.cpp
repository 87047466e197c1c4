// The storage library's facade: registry lookups by position, name and id with kinds on and off,
// management policies with observers told once per change, the version, the identifiers object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Number.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Both policy switches and observer registrations go into this one shared object, so what a test
// sets here outlasts the call. That is why the tests below release their observers and put back
// what they registered.
CloudServiceSDK* facade() { return CloudServiceSDK::sharedManager(); }

class CountingTypesObserver : public CloudServiceTypesObserver {
public:
    // A running total that is never reset, so the steps below compare it with the sum of all
    // changes so far.
    int told = 0;
    void serviceTypesChanged() override { ++told; }
};

// Builds a policy the way the facade takes it: the kind's id as the key, on or off as the value,
// with -1 as the entry for every kind.
Ref<Dictionary> policies(std::vector<std::pair<int, bool>> entries) {
    Ref<MutableDictionary> dictionary = MutableDictionary::create();
    // The value comes first and the key second; swapped, the policy would be keyed by booleans.
    for (const auto& [id, on] : entries) dictionary->setObjectForKey(Number::withBool(on), Number::withInt(id));
    return dictionary;
}

// Walks the positions from 0 up to the count. Positions number just the kinds that are on, so the
// result lists the enabled kinds in their fixed order, joined by commas.
std::string enabledNames() {
    std::string names;
    for (int32_t i = 0; i < facade()->serviceTypesCount(); ++i)
        names += (names.empty() ? "" : ",") + textOf(facade()->serviceTypeDefinitionManagerAtIndex(i)->serviceName());
    return names;
}

}  // namespace

TEST(CloudServiceSDK, LookupsByPositionNameAndIdWithKindsOnAndOff) {
    const CloudServicesScope services;
    EXPECT_EQ(facade()->serviceTypesCount(), 12);
    EXPECT_EQ(facade()->serviceTypes()->count(), 12u);
    // Box stands at position 4. With it off, Alfresco moves up from 5 to 4 and Other WebDAV from
    // 11 to 10, which leaves 11 past the end. Lookups by name and by id still find Box while it is
    // off.
    struct Case {
        bool boxOn;
        int32_t index;
        const char* atIndex;  // "" for none
        // Names match exactly, case included: "box" finds nothing, and Alfresco is not found as
        // "Alfresco(WebDAV)".
        const char* name;
        const char* byName;
        int32_t id;
        const char* byId;
    } cases[] = {
        {true, 0, "ShareFile", "Box", "Box", 3, "Box"},
        {true, 11, "Other WebDAV", "box", "", 0, "Other WebDAV"},
        {true, 12, "", "Other WebDAV", "Other WebDAV", 2, ""},
        {true, -1, "", "WebDAV", "", 8, ""},
        {true, 4, "Box", "Alfresco(WebDAV)", "", 14, "Alfresco"},
        {false, 4, "Alfresco", "Box", "", 3, "Box"},
        {false, 10, "Other WebDAV", "Dropbox", "Dropbox", -1, ""},
        {false, 11, "", "Google Drive", "Google Drive", 15, "Storegate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boxOn ? "Box on, " : "Box off, ") + std::to_string(c.index) + " " + c.name);
        // Set in every row, so no row depends on the state the previous one left behind.
        facade()->setServiceTypeEnabled(3, c.boxOn);
        // Turns a missing definition into empty text, so found and not found are compared in the
        // same way.
        const auto nameOf = [](const CloudServiceAccountDefinition* d) {
            return d ? textOf(d->serviceName()) : std::string();
        };
        EXPECT_EQ(nameOf(facade()->serviceTypeDefinitionManagerAtIndex(c.index)), c.atIndex);
        EXPECT_EQ(nameOf(facade()->serviceDefinitionManagerForServiceTypeName(String::fromUTF8(c.name))), c.byName);
        EXPECT_EQ(nameOf(facade()->serviceTypeDefinitionManagerWithServiceId(c.id)), c.byId);
    }
    EXPECT_EQ(facade()->serviceDefinitionManagerForServiceTypeName(nullptr), nullptr);
}

TEST(CloudServiceSDK, PoliciesTurnKindsOffTellingObserversOncePerChange) {
    const CloudServicesScope services;
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    // Kind 4 occurs twice to show that both accounts of a kind come and go together. The count has
    // grown by the time it is read, which gives the accounts different names.
    for (int32_t id : {4, 3, 0, 4})
        accounts->createAccountWithServiceId(id)->setName(
            String::fromUTF8("n" + std::to_string(accounts->accountsCount())));
    // Both are registered and one is withdrawn at once: a release must drop the observer passed
    // and leave the other in place.
    CountingTypesObserver observer, released;
    facade()->registerKVOForServiceTypesChange(&observer);
    facade()->registerKVOForServiceTypesChange(&released);
    facade()->releaseKVOForServiceTypesChange(&released);

    // The steps build on one another and cannot be reordered. Accounts of a kind that goes off
    // leave the list for good: with Box alone on, "4,3,0,4" shrinks to "3", and the last step
    // turns kinds 4, 3 and 0 on again without bringing any account back.
    struct Step {
        std::vector<std::pair<int, bool>> policy;
        // Null skips the comparison of names for that step.
        const char* enabled;
        const char* accountKinds;
        int told;
    } steps[] = {
        // The first policy always tells, even when it changes nothing.
        {{{-1, true}},
         "ShareFile,Dropbox,Google Drive,MyDisk,Box,Alfresco,Egnyte,SkyDrive,Soonr,Huddle,Storegate,"
         "Other WebDAV",
         "4,3,0,4",
         1},
        {{{-1, true}}, nullptr, "4,3,0,4", 1},
        // An entry for one kind overrides the every-kind entry, in either order.
        {{{3, true}, {-1, false}}, "Box", "3", 2},
        {{{-1, false}, {3, true}}, "Box", "3", 2},
        // Kinds the policy leaves out are off.
        {{{4, true}, {99, true}}, "Dropbox", "", 3},
        {{}, "", "", 4},
        {{{-1, true}, {12, false}},
         "ShareFile,Dropbox,Google Drive,MyDisk,Box,Alfresco,Egnyte,SkyDrive,Soonr,Storegate,"
         "Other WebDAV",
         "",
         5},
    };
    for (const Step& step : steps) {
        facade()->enableServiceTypes(policies(step.policy));
        if (step.enabled) EXPECT_EQ(enabledNames(), step.enabled);
        std::string kinds;
        // Kinds are read back from the accounts that remain, in list order, so a removal that
        // disturbed the order would show as well.
        for (uint32_t i = 0; i < accounts->accountsCount(); ++i)
            kinds += (kinds.empty() ? "" : ",") + std::to_string(accounts->accountAtIndex(i)->serviceId());
        EXPECT_EQ(kinds, step.accountKinds);
        EXPECT_EQ(observer.told, step.told);
    }
    EXPECT_EQ(released.told, 0);
    // Switching kinds directly tells nobody; the withdrawal of the application ends with every
    // kind on.
    facade()->setServiceTypeEnabled(-1, false);
    facade()->setServiceTypeEnabled(-1, true);
    EXPECT_EQ(facade()->serviceTypesCount(), 12);
    EXPECT_EQ(observer.told, 5);
    // The observer lives on this test's stack and the facade outlives it, so it has to be released
    // before the test returns.
    facade()->releaseKVOForServiceTypesChange(&observer);
    facade()->enableAllCloudServices(false);
    EXPECT_EQ(observer.told, 5);
    EXPECT_EQ(facade()->serviceTypesCount(), 0);
    // With every kind off even position 0 is past the end and answers null.
    EXPECT_EQ(facade()->serviceTypeDefinitionManagerAtIndex(0), nullptr);
    facade()->enableAllCloudServices(true);
    EXPECT_EQ(facade()->serviceTypesCount(), 12);
}

TEST(CloudServiceSDK, VersionAndIdentifiers) {
    EXPECT_EQ(textOf(CloudServiceSDK::version()), "V1.032 23/08/13 (Release)");
    EXPECT_EQ(CloudServiceSDK::versionId(), 1032);
    // The matching number simply returns; the number one lower, checked below, must end the
    // process.
    CloudServiceSDK::checkVersion(1032);
    // In this style the child process runs the test program afresh instead of continuing from a
    // fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CloudServiceSDK::checkVersion(1031), "");

    // Overrides the product code alone, so the other identifiers come from the base class, which
    // answers null for the Google client id.
    class ProductOnly : public CloudServiceIdProtocol {
    public:
        Ref<String> appProductCode() override { return u"TSR"_s; }
    };
    // Static because the facade holds on to the pointer it is given; a local object would leave it
    // dangling if it stayed registered.
    static ProductOnly identifiers;
    CloudServiceIdProtocol* before = facade()->serviceIdDelegate();
    facade()->initialiseCloudServices(&identifiers);
    EXPECT_EQ(textOf(facade()->appProductCode()), "TSR");
    EXPECT_EQ(facade()->serviceIdDelegate()->googleClientId(), nullptr);
    // Other tests of the program may have left their registration in place: without one there is
    // no product code, and theirs comes back afterwards.
    facade()->initialiseCloudServices(nullptr);
    EXPECT_EQ(facade()->appProductCode(), nullptr);
    facade()->initialiseCloudServices(before);
}
