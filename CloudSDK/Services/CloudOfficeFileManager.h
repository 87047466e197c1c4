#pragma once
// The storage library's file and settings store. CloudOfficeFileManagerBase answers false, null
// or 0 for everything; iOSCloudFileManager sends every operation to the platform's file manager
// and settings store, which the application's own store uses too, so both see one set of
// settings. CloudOfficeFileManager::defaultManager answers the one shared instance.
//
// Beside it, the free functions the storage services use for host names, the library's folders
// and a file's dates and size.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudOfficeFileManagerBase : public Object {
public:
    bool fileExistsAtPath(const String* path);
    virtual bool fileExistsAtPath(const String* path, bool* isFolder);
    // The error out-parameters, where given, receive the platform's message for a failure.
    virtual bool moveItemAtPath(const String* from, const String* to, Ref<String>* error);
    virtual bool removeItemAtPath(const String* path, Ref<String>* error);
    virtual bool copyItemAtPath(const String* from, const String* to, Ref<String>* error);
    virtual Ref<Array> contentsOfDirectoryAtPath(const String* path, Ref<String>* error);
    virtual bool createDirectoryAtPath(const String* path, const Dictionary* attributes);
    virtual Ref<Dictionary> fileAttributesAtPath(const String* path, bool followLink);
    virtual bool isWritableFileAtPath(const String* path);
    virtual Ref<String> GetDocumentsFolder();
    virtual Ref<String> GetTemporaryFolder();
    virtual int64_t integerForKey(const String* key);
    virtual void setInteger(int64_t value, const String* key);
    virtual bool boolForKey(const String* key);
    virtual void setBool(bool value, const String* key);
    virtual Ref<String> stringForKey(const String* key);
    virtual Ref<Object> objectForKey(const String* key);
    virtual void setObject(Object* object, const String* key);
    virtual Ref<Data> dataForKey(const String* key);
    virtual void removeObjectForKey(const String* key);
    virtual bool synchronize();
};

class iOSCloudFileManager : public CloudOfficeFileManagerBase {
public:
    using CloudOfficeFileManagerBase::fileExistsAtPath;
    bool fileExistsAtPath(const String* path, bool* isFolder) override;
    bool moveItemAtPath(const String* from, const String* to, Ref<String>* error) override;
    bool removeItemAtPath(const String* path, Ref<String>* error) override;
    bool copyItemAtPath(const String* from, const String* to, Ref<String>* error) override;
    Ref<Array> contentsOfDirectoryAtPath(const String* path, Ref<String>* error) override;
    // Makes intermediate folders; the attributes are not applied (there are none to apply).
    bool createDirectoryAtPath(const String* path, const Dictionary* attributes) override;
    // The item itself, a link not followed whatever the flag.
    Ref<Dictionary> fileAttributesAtPath(const String* path, bool followLink) override;
    bool isWritableFileAtPath(const String* path) override;
    Ref<String> GetDocumentsFolder() override;
    Ref<String> GetTemporaryFolder() override;
    int64_t integerForKey(const String* key) override;
    void setInteger(int64_t value, const String* key) override;
    bool boolForKey(const String* key) override;
    void setBool(bool value, const String* key) override;
    Ref<String> stringForKey(const String* key) override;
    Ref<Object> objectForKey(const String* key) override;
    void setObject(Object* object, const String* key) override;
    Ref<Data> dataForKey(const String* key) override;
    void removeObjectForKey(const String* key) override;
    bool synchronize() override;
};

class CloudOfficeFileManager {
public:
    CloudOfficeFileManager() = delete;
    // Made on first use, never released.
    static CloudOfficeFileManagerBase* defaultManager();
};

// Splits "host:port" at its first colon. False, outputs untouched, without a colon; false with
// the host set when the colon ends the text; otherwise the port is the text's leading integer
// (white space and a sign allowed, clamped to 32 bits, 0 without digits).
bool SplitHostAndPort(const String* text, Ref<String>* host, int32_t* port);
Ref<String> CloudGetDocumentsFolder();
Ref<String> CloudGetTemporaryFolder();
// The parent of the documents folder ("" for a one-component path).
Ref<String> CloudAppHomeFolder();
Ref<Date> CloudFileModificationDate(const String* path);
Ref<Date> CloudFileCreationDate(const String* path);
int64_t CloudFileSizeOfPath(const String* path);

}  // namespace tsr
