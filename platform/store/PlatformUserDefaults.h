#pragma once
// Headless stand-in for the platform's settings store: key-value property-list values kept in an
// XML property-list file. No defaults are registered, so a key never written reads as 0, false or
// null.
//
// The file is read on first use. A change is seen at once by this process and reaches the file at
// synchronize (and when the store goes away; the standard store at a normal exit). Writing takes
// an advisory lock beside the file, reads the file again and applies only the keys this process
// set or removed since its last write, so two processes changing different keys both keep their
// changes; the new file is written to a temporary file, flushed and renamed over the old one, so a
// crash leaves the old file or the new, never half of one. A file that does not parse reads as
// empty and is kept aside with the suffix ".damaged" before the first write replaces it.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr::platformstore {

class PlatformUserDefaults {
public:
    // The application's settings: Library/Preferences/tessary.plist in the application home,
    // created on the first write; in memory only when there is no home.
    static PlatformUserDefaults& standard();
    // Where standard() keeps its file; empty when there is no home.
    static std::string standardFilePath();

    // A store over the file at path; an empty path keeps the values in memory only.
    explicit PlatformUserDefaults(std::string path);
    // Writes what is still pending.
    ~PlatformUserDefaults();
    PlatformUserDefaults(const PlatformUserDefaults&) = delete;
    PlatformUserDefaults& operator=(const PlatformUserDefaults&) = delete;

    // Numbers and numeric text convert as the platform converts them; anything else is 0 / false.
    int64_t integerForKey(const String* key) const;
    void setInteger(int64_t value, const String* key);
    bool boolForKey(const String* key) const;
    void setBool(bool value, const String* key);
    // A number answers its text; other kinds null.
    Ref<String> stringForKey(const String* key) const;
    Ref<Object> objectForKey(const String* key) const;
    // A null object removes the key. A value that is not a property-list value (see
    // PlatformPropertyList.h) is refused and logged, the key left as it was.
    void setObject(Object* object, const String* key);
    Ref<Data> dataForKey(const String* key) const;
    void removeObjectForKey(const String* key);
    // Every key that holds a value now, the file's and this process's changes together, sorted.
    std::vector<std::string> keys() const;
    // False when the file could not be written; the changes then stay pending.
    bool synchronize();

    const std::string& filePath() const { return m_path; }

private:
    void loadLocked() const;
    bool synchronizeLocked();

    mutable std::mutex m_lock;
    std::string m_path;
    mutable bool m_loaded = false;
    // The dictionary as last read from or written to the file (a libplist node), and its bytes:
    // when the file still holds those bytes at the next write, nothing needs parsing again.
    mutable void* m_persisted = nullptr;
    mutable std::string m_persistedBytes;
    // Keys set (a value) or removed (null) since the last write, by their UTF-8 form.
    std::map<std::string, Ref<Object>> m_changes;
};

}  // namespace tsr::platformstore
