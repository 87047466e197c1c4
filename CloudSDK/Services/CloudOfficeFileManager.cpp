#include "CloudSDK/Services/CloudOfficeFileManager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Search.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/NativePath.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformUserDefaults.h"

namespace tsr {
namespace {

namespace CR = CloudRirizoReruzu;
namespace PS = platformstore;

PS::PlatformUserDefaults& cloudDefaults() { return PS::PlatformUserDefaults::standard(); }

// Null and empty paths, and paths a C string cannot hold, name nothing.
std::string cloudNative(const String* path) { return CR::IsNull(path) ? std::string() : NativePath(path).value_or(""); }

std::string cloudAppendPathComponent(std::string base, std::string_view component) {
    if (!base.empty() && base.back() != '/') base.push_back('/');
    base.append(component);
    return base;
}

// The attributes dictionary is gone when this returns: the entry keeps its own reference.
Ref<Object> cloudAttribute(const String* path, const char16_t* key) {
    const Ref<Dictionary> attributes = CloudOfficeFileManager::defaultManager()->fileAttributesAtPath(path, false);
    if (!attributes) return nullptr;
    const Ref<String> name = String::create(std::u16string_view(key));
    return Ref<Object>(attributes->objectForKey(name.get()));
}

}  // namespace

// ===== the abstract store =======================================================================

bool CloudOfficeFileManagerBase::fileExistsAtPath(const String* path) {
    bool isFolder = false;
    return fileExistsAtPath(path, &isFolder);
}
bool CloudOfficeFileManagerBase::fileExistsAtPath(const String*, bool*) { return false; }
bool CloudOfficeFileManagerBase::moveItemAtPath(const String*, const String*, Ref<String>*) { return false; }
bool CloudOfficeFileManagerBase::removeItemAtPath(const String*, Ref<String>*) { return false; }
bool CloudOfficeFileManagerBase::copyItemAtPath(const String*, const String*, Ref<String>*) { return false; }
Ref<Array> CloudOfficeFileManagerBase::contentsOfDirectoryAtPath(const String*, Ref<String>*) { return nullptr; }
bool CloudOfficeFileManagerBase::createDirectoryAtPath(const String*, const Dictionary*) { return false; }
Ref<Dictionary> CloudOfficeFileManagerBase::fileAttributesAtPath(const String*, bool) { return nullptr; }
bool CloudOfficeFileManagerBase::isWritableFileAtPath(const String*) { return false; }
Ref<String> CloudOfficeFileManagerBase::GetDocumentsFolder() { return nullptr; }
Ref<String> CloudOfficeFileManagerBase::GetTemporaryFolder() { return nullptr; }
int64_t CloudOfficeFileManagerBase::integerForKey(const String*) { return 0; }
void CloudOfficeFileManagerBase::setInteger(int64_t, const String*) {}
bool CloudOfficeFileManagerBase::boolForKey(const String*) { return false; }
void CloudOfficeFileManagerBase::setBool(bool, const String*) {}
Ref<String> CloudOfficeFileManagerBase::stringForKey(const String*) { return nullptr; }
Ref<Object> CloudOfficeFileManagerBase::objectForKey(const String*) { return nullptr; }
void CloudOfficeFileManagerBase::setObject(Object*, const String*) {}
Ref<Data> CloudOfficeFileManagerBase::dataForKey(const String*) { return nullptr; }
void CloudOfficeFileManagerBase::removeObjectForKey(const String*) {}
bool CloudOfficeFileManagerBase::synchronize() { return false; }

// ===== the platform's store =====================================================================

bool iOSCloudFileManager::fileExistsAtPath(const String* path, bool* isFolder) {
    return PS::fileExists(cloudNative(path), isFolder);
}
bool iOSCloudFileManager::moveItemAtPath(const String* from, const String* to, Ref<String>* error) {
    return PS::moveItem(cloudNative(from), cloudNative(to), error);
}
bool iOSCloudFileManager::removeItemAtPath(const String* path, Ref<String>* error) {
    return PS::removeItem(cloudNative(path), error);
}
bool iOSCloudFileManager::copyItemAtPath(const String* from, const String* to, Ref<String>* error) {
    return PS::copyItem(cloudNative(from), cloudNative(to), error);
}
Ref<Array> iOSCloudFileManager::contentsOfDirectoryAtPath(const String* path, Ref<String>* error) {
    return PS::contentsOfDirectory(cloudNative(path), error);
}
bool iOSCloudFileManager::createDirectoryAtPath(const String* path, const Dictionary*) {
    return PS::createDirectory(cloudNative(path), true);
}
Ref<Dictionary> iOSCloudFileManager::fileAttributesAtPath(const String* path, bool) {
    return PS::attributesOfItem(cloudNative(path));
}
bool iOSCloudFileManager::isWritableFileAtPath(const String* path) { return PS::isWritableFile(cloudNative(path)); }

Ref<String> iOSCloudFileManager::GetDocumentsFolder() {
    return String::fromUTF8(PS::documentsFolder().value_or(PS::temporaryFolder()));
}

Ref<String> iOSCloudFileManager::GetTemporaryFolder() {
    const Ref<String> home = CloudAppHomeFolder();
    return String::fromUTF8(cloudAppendPathComponent(home->toUTF8(), "tmp"));
}

int64_t iOSCloudFileManager::integerForKey(const String* key) { return cloudDefaults().integerForKey(key); }
void iOSCloudFileManager::setInteger(int64_t value, const String* key) { cloudDefaults().setInteger(value, key); }
bool iOSCloudFileManager::boolForKey(const String* key) { return cloudDefaults().boolForKey(key); }
void iOSCloudFileManager::setBool(bool value, const String* key) { cloudDefaults().setBool(value, key); }
Ref<String> iOSCloudFileManager::stringForKey(const String* key) { return cloudDefaults().stringForKey(key); }
Ref<Object> iOSCloudFileManager::objectForKey(const String* key) { return cloudDefaults().objectForKey(key); }
void iOSCloudFileManager::setObject(Object* object, const String* key) { cloudDefaults().setObject(object, key); }
Ref<Data> iOSCloudFileManager::dataForKey(const String* key) { return cloudDefaults().dataForKey(key); }
void iOSCloudFileManager::removeObjectForKey(const String* key) { cloudDefaults().removeObjectForKey(key); }
bool iOSCloudFileManager::synchronize() { return cloudDefaults().synchronize(); }

CloudOfficeFileManagerBase* CloudOfficeFileManager::defaultManager() {
    // The store has no state of its own; a once-only guard makes first use from two threads safe.
    static Ref<iOSCloudFileManager> shared = make<iOSCloudFileManager>();
    return shared.get();
}

// ===== free functions ===========================================================================

bool SplitHostAndPort(const String* text, Ref<String>* host, int32_t* port) {
    const int32_t colon = CR::FindChar(text, u':');
    if (colon < 0) return false;
    const std::u16string_view view = text->view();
    if (host) *host = String::create(view.substr(0, static_cast<size_t>(colon)));
    size_t at = static_cast<size_t>(colon) + 1;
    if (at >= view.size()) return false;
    while (at < view.size() && (view[at] == u' ' || (view[at] >= u'\t' && view[at] <= u'\r'))) ++at;
    bool negative = false;
    if (at < view.size() && (view[at] == u'+' || view[at] == u'-')) negative = view[at++] == u'-';
    // Accumulated in 64 bits and clamped, as the platform's integer value of a text is.
    int64_t value = 0;
    for (; at < view.size() && view[at] >= u'0' && view[at] <= u'9'; ++at) {
        value = value * 10 + (view[at] - u'0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    if (port) *port = static_cast<int32_t>(value);
    return true;
}

Ref<String> CloudGetDocumentsFolder() { return CloudOfficeFileManager::defaultManager()->GetDocumentsFolder(); }

Ref<String> CloudGetTemporaryFolder() { return CloudOfficeFileManager::defaultManager()->GetTemporaryFolder(); }

Ref<String> CloudAppHomeFolder() {
    const std::string home = PS::documentsFolderParent();
    return home.empty() ? CR::GetEmptyString() : String::fromUTF8(home);
}

Ref<Date> CloudFileModificationDate(const String* path) {
    return cast<Date>(cloudAttribute(path, platformstore::kFileModificationDateKey));
}

Ref<Date> CloudFileCreationDate(const String* path) {
    return cast<Date>(cloudAttribute(path, platformstore::kFileCreationDateKey));
}

int64_t CloudFileSizeOfPath(const String* path) {
    const Ref<Number> size = cast<Number>(cloudAttribute(path, platformstore::kFileSizeKey));
    return size ? size->longLongValue() : 0;
}

}  // namespace tsr
