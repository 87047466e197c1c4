// Arbitrary bytes as the settings file: every key the file holds goes through each getter, then a
// change is written with synchronize, which must succeed, and the written file must read back
// holding the change and every key the input held (a file that did not parse is kept aside as
// .damaged and replaced). The written files of the seeds are read by plistlib in
// PlatformUserDefaults' tests; here the store's own reader is the check.
#include <plist/plist.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/Foundation.h"
#include "platform/store/PlatformPropertyList.h"
#include "platform/store/PlatformUserDefaults.h"

namespace {

// Never destroyed: the exit handler that removes the folder runs after static destructors would.
const std::string& settingsFuzzFolder() {
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-fuzz-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        auto* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(settingsFuzzFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

// The keys of the input that hold a value the store reads, when the input parses at all.
bool settingsFuzzReadableKeys(const std::string& bytes, std::vector<std::string>& keys) {
    auto* root = static_cast<plist_t>(tsr::platformstore::ParsePropertyListDictionary(bytes));
    if (!root) return false;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root, iter, &key, &value);
        if (!key) break;
        // A name that is not UTF-8 cannot be asked for by a string.
        if (tsr::String::createFromUTF8(key) && tsr::platformstore::ObjectFromPropertyListNode(value))
            keys.emplace_back(key);
        std::free(key);
    }
    std::free(iter);
    tsr::platformstore::FreePropertyListNode(root);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size > (1u << 20)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = settingsFuzzFolder() + "/tessary.plist";
    std::filesystem::remove(path + ".damaged");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    std::vector<std::string> keys;
    const bool parses = settingsFuzzReadableKeys(bytes, keys);
    const Ref<String> changed = u"settings_read.changed"_s;
    {
        platformstore::PlatformUserDefaults store(path);
        for (const std::string& name : keys) {
            const Ref<String> key = String::fromUTF8(name);
            (void)store.integerForKey(key.get());
            (void)store.boolForKey(key.get());
            (void)store.stringForKey(key.get());
            (void)store.dataForKey(key.get());
            (void)store.objectForKey(key.get());
        }
        store.setInteger(-12345, changed.get());
        if (!store.synchronize()) __builtin_trap();
    }
    platformstore::PlatformUserDefaults reread(path);
    if (reread.integerForKey(changed.get()) != -12345) __builtin_trap();
    for (const std::string& name : keys)
        if (name != "settings_read.changed" && !reread.objectForKey(String::fromUTF8(name).get())) __builtin_trap();
    if (!parses && !bytes.empty()) {
        std::ifstream aside(path + ".damaged", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        if (kept != bytes) __builtin_trap();
    }
    return 0;
}
