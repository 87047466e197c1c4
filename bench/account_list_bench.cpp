// The account list's own side of bench/account_list_bench.py (which also runs the peer):
//   --write-settings FILE N   a settings file of N accounts of every kind, saved by the list, with
//                             their secrets in FILE.keys
//   --cycle FILE ROUNDS       ROUNDS times: the list read from FILE, one account edited and the
//                             list saved; prints the processor seconds of one round
//   --write-blob FILE N       an old account list ("app_services" blob, version 3) of N records
//   --read-blob FILE          that blob read into old records once (for callgrind, counted inside
//                             RedundantCloudService::CloudServicesFromBlob)
//   --token-store FOLDER N    N rounds of an OAuth sign-in saved to and read from the key file in
//                             FOLDER; prints the processor seconds of one round
// TESSARY_HOME should name a scratch folder: the library's start reads the standard settings too.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudKeychainManager.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "platform/foundation/Foundation.h"
#include "platform/store/PlatformUserDefaults.h"

namespace {

using namespace tsr;

class AccountBenchSettings : public CloudOfficeFileManagerBase {
public:
    explicit AccountBenchSettings(std::string path) : m_store(std::move(path)) {}
    Ref<Object> objectForKey(const String* key) override { return m_store.objectForKey(key); }
    void setObject(Object* object, const String* key) override { m_store.setObject(object, key); }
    void removeObjectForKey(const String* key) override { m_store.removeObjectForKey(key); }
    bool synchronize() override { return m_store.synchronize(); }

private:
    platformstore::PlatformUserDefaults m_store;
};

double accountBenchCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void accountBenchStart(const std::string& file, AccountBenchSettings* settings) {
    StorageService::setKeyStoreFolder(file + ".keys");
    CloudServiceAccountManager::sharedManager()->setSettings(settings);
    CloudServiceSDK::sharedManager()->initialiseCloudServices(nullptr);
}

int writeSettings(const std::string& file, int count) {
    AccountBenchSettings settings(file);
    accountBenchStart(file, &settings);
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    accounts->setAccounts(nullptr);
    for (int i = 0; i < count; ++i) {
        StorageService* account = accounts->createAccountWithServiceIndex(i % 12);
        account->setName(String::fromUTF8("Account number " + std::to_string(i) + " é"));
        account->setUsername(String::fromUTF8("user" + std::to_string(i)));
        account->setPassword(String::fromUTF8("password-" + std::to_string(i)));
        account->setAuthToken(String::fromUTF8("token-" + std::to_string(i)));
    }
    return accounts->saveAccounts() ? 0 : 1;
}

int cycle(const std::string& file, int rounds) {
    AccountBenchSettings settings(file);
    accountBenchStart(file, &settings);
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    const double before = accountBenchCpuSeconds();
    for (int round = 0; round < rounds; ++round) {
        accounts->setAccounts(nullptr);
        accounts->readAccounts();
        StorageService* edited = accounts->accountAtIndex(accounts->accountsCount() / 2);
        if (!edited) return 1;
        edited->startAccountEdit();
        edited->setName(String::fromUTF8("Edited in round " + std::to_string(round)));
        edited->saveAccountData();
    }
    std::printf("%.6f\n", (accountBenchCpuSeconds() - before) / rounds);
    return 0;
}

void appendBlobString(std::vector<uint8_t>& bytes, const std::u16string& text) {
    bytes.push_back(1);
    const uint32_t units = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(units >> (8 * i)));
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

void appendBlobWord(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

int writeBlob(const std::string& file, int count) {
    std::vector<uint8_t> bytes;
    appendBlobWord(bytes, 3);
    appendBlobWord(bytes, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::u16string n(String::fromUTF8(std::to_string(i))->view());
        appendBlobString(bytes, u"Account " + n);
        appendBlobWord(bytes, static_cast<uint32_t>(i % 16));
        appendBlobString(bytes, u"server" + n + u".example.org");
        appendBlobWord(bytes, 443);
        appendBlobString(bytes, u"/");
        appendBlobString(bytes, u"user" + n);
        appendBlobString(bytes, u"password" + n);
        bytes.push_back(1);
        appendBlobString(bytes, u"token" + n);
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

int readBlob(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<MutableArray> records = MutableArray::create();
    const bool read = RedundantCloudService::CloudServicesFromBlob(Data::create(bytes.data(), bytes.size()), records);
    std::printf("%u records%s\n", records->count(), read ? "" : " (cut short)");
    return 0;
}

int tokenStore(const std::string& folder, int rounds) {
    StorageService::setKeyStoreFolder(folder);
    const Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    const Ref<String> item = String::fromUTF8("tessary.bench");
    const double before = accountBenchCpuSeconds();
    for (int round = 0; round < rounds; ++round) {
        Ref<CloudOAuthData> data = make<CloudOAuthData>();
        data->m_psAccessToken = String::fromUTF8("access-token-" + std::to_string(round) + std::string(40, 'a'));
        data->m_psRefreshToken = String::fromUTF8("refresh-token-" + std::to_string(round) + std::string(40, 'r'));
        data->m_psTokenType = String::fromUTF8("Bearer");
        data->m_uiExpiresIn = 3600;
        store->saveAuthentication(item, data);
        if (!store->readAuthentication(item)) return 1;
    }
    std::printf("%.6f\n", (accountBenchCpuSeconds() - before) / rounds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--write-settings") return writeSettings(args[1], std::stoi(args[2]));
    if (args.size() == 3 && args[0] == "--cycle") return cycle(args[1], std::stoi(args[2]));
    if (args.size() == 3 && args[0] == "--write-blob") return writeBlob(args[1], std::stoi(args[2]));
    if (args.size() == 2 && args[0] == "--read-blob") return readBlob(args[1]);
    if (args.size() == 3 && args[0] == "--token-store") return tokenStore(args[1], std::stoi(args[2]));
    std::fprintf(stderr, "usage: see the head of bench/account_list_bench.cpp\n");
    return 2;
}
