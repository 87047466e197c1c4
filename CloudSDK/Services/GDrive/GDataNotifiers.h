#pragma once
// What each Drive request tells when it ends. The GData classes do the request's work on the item
// tree; the GService classes then forward the outcome to the storage service's completions, and
// on failure report the error through it. A notifier serves one request and is held by it.
#include <cstdint>

#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "CloudSDK/Services/GDrive/GDriveSession.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class GoogleService;

class GDataNotifier : public Object {
public:
    explicit GDataNotifier(GDriveSession* session) : m_pSession(session) {}
    virtual void Finished() {}
    virtual void Finished(CloudBaseItem*) {}
    virtual void FinishedWithError(GDataError*) {}
    // What the request keeps alive with its notifier until it has ended (a GService class's
    // service, which it does not own otherwise).
    void holdUntilDone(Object* object) { m_pHeld = Ref<Object>(object); }

    Ref<GDriveSession> m_pSession;

private:
    Ref<Object> m_pHeld;
};

class GDataGetFoldersAndFilesNotifier : public GDataNotifier {
public:
    using GDataNotifier::Finished;
    using GDataNotifier::GDataNotifier;
    void Finished(CloudBaseItem* folder) override;

    uint32_t m_dwMask = 0;
    Ref<MutableArray> m_pItems = MutableArray::create();
    // Held until the listing ends: a top folder a later listing replaced is let go by the account
    // while its answer is still out.
    Ref<GDataFolder> m_pParentFolder;
};

class GDataPutFileNotifier : public GDataNotifier {
public:
    GDataPutFileNotifier(GDriveSession* session, GDataFolder* folder) : GDataNotifier(session), m_pFolder(folder) {}
    Ref<GDataFolder> m_pFolder;
};

class GDataFileNotifier : public GDataNotifier {
public:
    GDataFileNotifier(GDriveSession* session, GDataDocBase* item) : GDataNotifier(session), m_pFileItem(item) {}
    Ref<GDataDocBase> m_pFileItem;
};

class GDataGetFileContentsNotifier : public GDataFileNotifier {
public:
    using GDataFileNotifier::GDataFileNotifier;
    Ref<String> m_psFile;
};

class GDataUpdateFileNotifier : public GDataFileNotifier {
public:
    using GDataFileNotifier::GDataFileNotifier;
};

class GDataRenameFileNotifier : public GDataFileNotifier {
public:
    using GDataFileNotifier::GDataFileNotifier;
    using GDataNotifier::Finished;
    void Finished() override;
    Ref<String> m_psName;
};

class GDataDeleteFileNotifier : public GDataFileNotifier {
public:
    using GDataFileNotifier::GDataFileNotifier;
    using GDataNotifier::Finished;
    void Finished() override;
};

class GDataCreateFolderNotifier : public GDataNotifier {
public:
    GDataCreateFolderNotifier(GDriveSession* session, GDataFolder* parent)
        : GDataNotifier(session), m_pParentFolder(parent) {}
    GDataFolder* m_pParentFolder;  // not held
};

class GDataFolderNotifier : public GDataNotifier {
public:
    GDataFolderNotifier(GDriveSession* session, GDataFolder* folder) : GDataNotifier(session), m_pFolder(folder) {}
    GDataFolder* m_pFolder;  // not held
};

class GDataDeleteFolderNotifier : public GDataFolderNotifier {
public:
    using GDataFolderNotifier::GDataFolderNotifier;
    using GDataNotifier::Finished;
    void Finished() override;
    GDataFolder* m_pRootFolder = nullptr;  // not held
};

// --- forwarding to the storage service (not held: it outlives its requests) ---

class GServiceGetFilesNotifier : public GDataGetFoldersAndFilesNotifier {
public:
    GServiceGetFilesNotifier(GDriveSession* session, GoogleService* service, GDataFolder* folder);
    using GDataNotifier::Finished;
    void Finished(CloudBaseItem* folder) override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServiceGetContentNotifier : public GDataGetFileContentsNotifier {
public:
    GServiceGetContentNotifier(GDriveSession* session, GoogleService* service, GDataDocBase* document);
    using GDataNotifier::Finished;
    void Finished() override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServicePutFileNotifier : public GDataPutFileNotifier {
public:
    GServicePutFileNotifier(GDriveSession* session, GoogleService* service, GDataFolder* folder);
    using GDataNotifier::Finished;
    void Finished(CloudBaseItem* document) override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServiceUpdateFileNotifier : public GDataUpdateFileNotifier {
public:
    GServiceUpdateFileNotifier(GDriveSession* session, GoogleService* service, GDataDocBase* document);
    using GDataNotifier::Finished;
    void Finished() override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServiceRenameFileNotifier : public GDataRenameFileNotifier {
public:
    GServiceRenameFileNotifier(GDriveSession* session, GoogleService* service, GDataDocBase* item);
    using GDataNotifier::Finished;
    void Finished() override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServiceDeleteFileNotifier : public GDataDeleteFileNotifier {
public:
    GServiceDeleteFileNotifier(GDriveSession* session, GoogleService* service, GDataDocBase* document);
    using GDataNotifier::Finished;
    void Finished() override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServiceCreateFolderNotifier : public GDataCreateFolderNotifier {
public:
    GServiceCreateFolderNotifier(GDriveSession* session, GoogleService* service, GDataFolder* parent);
    using GDataNotifier::Finished;
    void Finished(CloudBaseItem* folder) override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

class GServiceDeleteFolderNotifier : public GDataDeleteFolderNotifier {
public:
    GServiceDeleteFolderNotifier(GDriveSession* session, GoogleService* service, GDataFolder* folder);
    using GDataNotifier::Finished;
    void Finished() override;
    void FinishedWithError(GDataError* error) override;
    GoogleService* m_pService;
};

}  // namespace tsr
