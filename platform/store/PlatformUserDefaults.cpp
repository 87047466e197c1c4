#include "platform/store/PlatformUserDefaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformPropertyList.h"

namespace tsr::platformstore {
namespace {

// A settings file this large is not one the store wrote; it is left alone rather than parsed.
constexpr off_t kSettingsFileLimit = off_t{256} << 20;

enum class SettingsFileRead { Missing, Read, Failed };

SettingsFileRead readSettingsFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? SettingsFileRead::Missing : SettingsFileRead::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kSettingsFileLimit) {
        ::close(fd);
        return SettingsFileRead::Failed;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    ::close(fd);
    return SettingsFileRead::Read;
}

bool writeAllSettingsBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// The new file beside the old one, flushed, then renamed over it; the folder is flushed so the
// rename itself survives a crash.
bool replaceSettingsFile(const std::string& path, std::string_view bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = ::fchmod(fd, 0600) == 0 && writeAllSettingsBytes(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

// Held for a whole read-merge-write; the lock file is never replaced, unlike the settings file.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const std::string& path) {
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
    ~SettingsFileLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// As the platform reads a flag from text: after white space, a sign and zeros, Y, y, T, t or a
// digit 1 to 9 means true.
bool settingsBoolFromText(std::u16string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) ++at;
    while (at < text.size() && text[at] == u'0') ++at;
    if (at == text.size()) return false;
    const char16_t c = text[at];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// Leading white space, a sign and digits, saturating, as the platform reads a number from text.
int64_t settingsIntegerFromText(const String* text) {
    const std::string utf8 = text->toUTF8();
    return std::strtoll(utf8.c_str(), nullptr, 10);
}

void flushStandardSettings() { PlatformUserDefaults::standard().synchronize(); }

}  // namespace

std::string PlatformUserDefaults::standardFilePath() {
    const auto home = applicationHomeFolder();
    return home ? *home + "/Library/Preferences/tessary.plist" : std::string();
}

PlatformUserDefaults& PlatformUserDefaults::standard() {
    // Never destroyed: the exit handler writes it, and worker threads may still reach it then.
    static PlatformUserDefaults* instance = [] {
        auto* store = new PlatformUserDefaults(standardFilePath());
        std::atexit(flushStandardSettings);
        return store;
    }();
    return *instance;
}

PlatformUserDefaults::PlatformUserDefaults(std::string path) : m_path(std::move(path)) {}

PlatformUserDefaults::~PlatformUserDefaults() {
    {
        // Only what is pending: taking up other processes' changes is of no use to a store going away.
        std::lock_guard guard(m_lock);
        if (!m_changes.empty()) synchronizeLocked();
    }
    FreePropertyListNode(m_persisted);
}

void PlatformUserDefaults::loadLocked() const {
    if (m_loaded) return;
    m_loaded = true;
    if (!m_path.empty() && readSettingsFile(m_path, m_persistedBytes) == SettingsFileRead::Read) {
        m_persisted = ParsePropertyListDictionary(m_persistedBytes);
        if (!m_persisted) {
            // Not the bytes of the kept dictionary: the next write must see the file differ, and
            // keep it aside.
            m_persistedBytes.clear();
            Log("settings: %s does not read as a property list; it starts empty", m_path.c_str());
        }
    }
    if (!m_persisted) m_persisted = NewPropertyListDictionary();
}

Ref<Object> PlatformUserDefaults::objectForKey(const String* key) const {
    if (!key) return nullptr;
    const std::string name = key->toUTF8();
    std::lock_guard guard(m_lock);
    loadLocked();
    if (auto change = m_changes.find(name); change != m_changes.end()) return change->second;
    return ObjectFromPropertyListNode(PropertyListDictionaryItem(m_persisted, name));
}

void PlatformUserDefaults::setObject(Object* object, const String* key) {
    if (!key || key->view().find(u'\0') != std::u16string_view::npos) return;
    if (object && !IsPropertyListValue(object)) {
        Log("settings: the value for %s is not a property-list value; not stored", key->toUTF8().c_str());
        return;
    }
    std::lock_guard guard(m_lock);
    loadLocked();
    // Kept as the file will hold it, and as a copy: a mutable value changed later by the caller
    // must not change the setting behind the store's back.
    Ref<Object> value;
    if (object) {
        const PropertyListNode node = NewPropertyListNode(object);
        value = ObjectFromPropertyListNode(node);
        FreePropertyListNode(node);
    }
    m_changes[key->toUTF8()] = std::move(value);
}

void PlatformUserDefaults::removeObjectForKey(const String* key) { setObject(nullptr, key); }

std::vector<std::string> PlatformUserDefaults::keys() const {
    std::lock_guard guard(m_lock);
    loadLocked();
    std::set<std::string> names;
    if (const Ref<Object> persisted = ObjectFromPropertyListNode(m_persisted))
        if (auto* dictionary = cast<Dictionary>(persisted.get())) {
            const Ref<Array> held = dictionary->allKeys();
            for (uint32_t i = 0; i < held->count(); ++i)
                if (auto* name = cast<String>(held->objectAtIndex(i))) names.insert(name->toUTF8());
        }
    for (const auto& [name, value] : m_changes) {
        if (value) names.insert(name);
        else names.erase(name);
    }
    return {names.begin(), names.end()};
}

int64_t PlatformUserDefaults::integerForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    if (auto* number = cast<Number>(value.get())) return number->longLongValue();
    if (auto* text = cast<String>(value.get())) return settingsIntegerFromText(text);
    return 0;
}

void PlatformUserDefaults::setInteger(int64_t value, const String* key) { setObject(Number::withInt(value), key); }

bool PlatformUserDefaults::boolForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    if (auto* number = cast<Number>(value.get())) return number->boolValue();
    if (auto* text = cast<String>(value.get())) return settingsBoolFromText(text->view());
    return false;
}

void PlatformUserDefaults::setBool(bool value, const String* key) { setObject(Number::withBool(value), key); }

Ref<String> PlatformUserDefaults::stringForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    if (auto* text = cast<String>(value.get())) return Ref<String>(text);
    if (auto* number = cast<Number>(value.get())) return number->description();
    return nullptr;
}

Ref<Data> PlatformUserDefaults::dataForKey(const String* key) const {
    const Ref<Object> value = objectForKey(key);
    return Ref<Data>(cast<Data>(value.get()));
}

bool PlatformUserDefaults::synchronize() {
    std::lock_guard guard(m_lock);
    loadLocked();
    return synchronizeLocked();
}

bool PlatformUserDefaults::synchronizeLocked() {
    if (m_path.empty()) return true;
    std::string bytes;
    if (m_changes.empty()) {
        // Nothing to write: take up what other processes wrote.
        if (readSettingsFile(m_path, bytes) != SettingsFileRead::Read || bytes == m_persistedBytes) return true;
        if (const PropertyListNode fresh = ParsePropertyListDictionary(bytes)) {
            FreePropertyListNode(m_persisted);
            m_persisted = fresh;
            m_persistedBytes = std::move(bytes);
        }
        return true;
    }

    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), failure);
    SettingsFileLock lock(m_path);
    if (!lock.held()) return false;
    const SettingsFileRead read = readSettingsFile(m_path, bytes);
    if (read == SettingsFileRead::Failed) return false;

    PropertyListNode base = nullptr;
    if (read == SettingsFileRead::Read && bytes == m_persistedBytes) base = m_persisted;
    else if (read == SettingsFileRead::Read) {
        base = ParsePropertyListDictionary(bytes);
        if (!base) {
            const std::string aside = m_path + ".damaged";
            if (::rename(m_path.c_str(), aside.c_str()) != 0) return false;
            Log("settings: kept the unreadable %s as %s", m_path.c_str(), aside.c_str());
        }
    }
    if (!base) base = NewPropertyListDictionary();

    for (const auto& [name, value] : m_changes) {
        if (value) SetPropertyListDictionaryItem(base, name, NewPropertyListNode(value.get()));
        else RemovePropertyListDictionaryItem(base, name);
    }
    std::string written = PropertyListToXML(base);
    if (!replaceSettingsFile(m_path, written)) {
        // The pending changes stay; base, when it is the kept dictionary, now holds them too,
        // which a later write applies again to the same effect.
        if (base != m_persisted) FreePropertyListNode(base);
        return false;
    }
    if (base != m_persisted) {
        FreePropertyListNode(m_persisted);
        m_persisted = base;
    }
    m_persistedBytes = std::move(written);
    m_changes.clear();
    return true;
}

}  // namespace tsr::platformstore
