// Arbitrary bytes as the old account list ("app_services"): read into old records, each of which
// must have cost the blob at least its two numbers, then, for a list of at most 16 records,
// converted as at start-up into accounts kept in memory (settings in memory, the key file in a
// scratch folder), after which the old key must be gone and no more accounts than records made.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "platform/foundation/Foundation.h"
#include "platform/store/PlatformUserDefaults.h"

namespace {

using namespace tsr;

// Settings held in memory only.
class LegacyFuzzSettings : public CloudOfficeFileManagerBase {
public:
    Ref<Object> objectForKey(const String* key) override { return m_store.objectForKey(key); }
    void setObject(Object* object, const String* key) override { m_store.setObject(object, key); }
    void removeObjectForKey(const String* key) override { m_store.removeObjectForKey(key); }
    bool synchronize() override { return m_store.synchronize(); }

private:
    platformstore::PlatformUserDefaults m_store{std::string()};
};

// Never destroyed: the exit handler that removes the folder runs after static destructors would.
LegacyFuzzSettings* legacyFuzzStart() {
    static LegacyFuzzSettings* settings = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-fuzz-accounts-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        static const std::string folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        StorageService::setKeyStoreFolder(folder + "/keys");
        auto* made = new LegacyFuzzSettings();
        CloudServiceAccountManager::sharedManager()->setSettings(made);
        CloudServiceSDK::sharedManager()->initialiseCloudServices(nullptr);
        return made;
    }();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LegacyFuzzSettings* settings = legacyFuzzStart();
    const Ref<Data> blob = Data::create(data, size);
    Ref<MutableArray> records = MutableArray::create();
    RedundantCloudService::CloudServicesFromBlob(blob, records);
    // Every record kept had its service id and port read.
    if (records->count() > 0 && 8 + uint64_t{records->count()} * 8 > size) std::abort();
    if (records->count() > 16) return 0;

    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    settings->setObject(blob, u"app_services"_s);
    if (!RedundantCloudService::convertLegacySettings(settings, (size & 1) != 0)) std::abort();
    if (settings->objectForKey(u"app_services"_s)) std::abort();
    if (accounts->accountsCount() > records->count()) std::abort();
    for (uint32_t i = 0; i < accounts->accountsCount(); ++i) accounts->accountAtIndex(i)->removeStoredSecrets();
    accounts->setAccounts(nullptr);
    settings->removeObjectForKey(u"CloudServices"_s);
    return 0;
}
