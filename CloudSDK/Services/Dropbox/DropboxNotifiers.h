#pragma once
// One request object per kind of Dropbox operation: each makes exactly one client call and tells
// the service how it ended. DropboxDelegate receives the client's answers for one request, turns
// them into items and hands them to the request; it lives until that one answer has come.
#include <cstdint>
#include <string>

#include "CloudSDK/Services/Dropbox/DropboxClient.h"
#include "CloudSDK/Services/Dropbox/DropboxItems.h"

namespace tsr {

class DropboxNotifier : public Object {
public:
    DropboxNotifier(DropboxSession* session, DropboxService* service);
    virtual void PerformAction(DropboxClient*) {}
    virtual void Finished() {}
    virtual void Finished(CloudBaseItem*) {}
    virtual void FinishedWithError(CloudErrorOb* error);

    Ref<DropboxSession> m_pSession;
    Ref<DropboxService> m_pService;
    Ref<DropboxClient> m_pClient;
};

class DropboxGetFilesNotifier : public DropboxNotifier {
public:
    DropboxGetFilesNotifier(DropboxSession* session, DropboxService* service, DropboxFolder* parent)
        : DropboxNotifier(session, service), m_pParentFolder(parent) {}
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished(CloudBaseItem* folder) override;
    // The level waiting for the folder (none for the top) ends and says why.
    void FinishedWithError(CloudErrorOb* error) override;

    Ref<DropboxFolder> m_pParentFolder;
};

class DropboxGetContentNotifier : public DropboxNotifier {
public:
    DropboxGetContentNotifier(DropboxSession* session, DropboxService* service, DropboxDocument* file)
        : DropboxNotifier(session, service), m_pFileItem(file) {}
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished() override;

    Ref<DropboxDocument> m_pFileItem;
};

class DropboxPutFileNotifier : public DropboxNotifier {
public:
    DropboxPutFileNotifier(DropboxSession* session, const String* localPath, const String* name,
                           DropboxService* service, DropboxFolder* folder);
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished(CloudBaseItem* newItem) override;

    Ref<DropboxDocument> m_pFileItem;  // stays none for a new file
    Ref<DropboxFolder> m_pFolder;
    Ref<String> m_psFilename;
    Ref<String> m_psName;

protected:
    void upload(DropboxClient* client, const String* parentRevision);
};

class DropboxUpdateFileNotifier : public DropboxPutFileNotifier {
public:
    DropboxUpdateFileNotifier(DropboxSession* session, const String* localPath, const String* name,
                              DropboxService* service, DropboxDocument* file, DropboxFolder* folder);
    void PerformAction(DropboxClient* client) override;
    void Finished() override;
    void Finished(CloudBaseItem*) override { Finished(); }
};

class DropboxRenameFileNotifier : public DropboxNotifier {
public:
    DropboxRenameFileNotifier(DropboxSession* session, DropboxService* service, DropboxDocBase* file,
                              const String* newName);
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished() override;
    // The path the file moves to: its folder's part of the old path, the new name, the old extension.
    Ref<String> destinationPath() const;

    Ref<DropboxDocBase> m_pFileItem;
    Ref<String> m_psNewName;
};

class DropboxCreateFolderNotifier : public DropboxNotifier {
public:
    DropboxCreateFolderNotifier(DropboxSession* session, DropboxService* service, DropboxFolder* parent,
                                const String* name);
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished(CloudBaseItem* newFolder) override;
    Ref<String> folderPath() const;

    Ref<DropboxFolder> m_pParentFolder;
    Ref<String> m_psFolderName;
};

class DropboxDeleteFolderNotifier : public DropboxNotifier {
public:
    DropboxDeleteFolderNotifier(DropboxSession* session, DropboxService* service, DropboxFolder* folder)
        : DropboxNotifier(session, service), m_pFolder(folder) {}
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished() override;

    Ref<DropboxFolder> m_pFolder;
};

class DropboxDeleteFileNotifier : public DropboxNotifier {
public:
    DropboxDeleteFileNotifier(DropboxSession* session, DropboxService* service, DropboxDocBase* file)
        : DropboxNotifier(session, service), m_pFileItem(file) {}
    using DropboxNotifier::Finished;
    void PerformAction(DropboxClient* client) override;
    void Finished() override;

    Ref<DropboxDocBase> m_pFileItem;
};

class DropboxDelegate : public Object, public DropboxClientDelegate {
public:
    DropboxDelegate(DropboxSession* session, DropboxNotifier* notifier) : m_pSession(session), m_pNotifier(notifier) {}
    static Ref<DropboxDelegate> init(DropboxSession* session, DropboxNotifier* notifier) {
        return make<DropboxDelegate>(session, notifier);
    }
    // Right after the client is made: the request's one call. The object keeps itself until the
    // call's answer has been handled.
    void restClientStarted(DropboxClient* client);
    void handleError(int32_t code);

    void loadedMetadata(DropboxMetadata* metadata) override;
    void loadedFile(const std::string& localPath, const std::string& contentType, DropboxMetadata* metadata) override;
    void uploadedFile(const std::string& destPath, const std::string& srcPath, DropboxMetadata* metadata) override;
    void createdFolder(DropboxMetadata* folder) override;
    void deletedPath(const std::string& path) override;
    void movedPath(const std::string& from, DropboxMetadata* result) override;
    void failedWithError(int32_t code) override { handleError(code); }

    // The listing of a metadata answer into the request's folder (a new root without one).
    static Ref<DropboxFolder> folderFromMetadata(DropboxMetadata* metadata, DropboxGetFilesNotifier* request);
    // A file name split at its last ".": no "." gives the whole name and an empty extension.
    static void splitName(const String* name, Ref<String>* stub, Ref<String>* extension);

    Ref<DropboxSession> m_pSession;
    Ref<DropboxNotifier> m_pNotifier;

private:
    Ref<Object> takeSelf() { return std::move(m_pSelf); }
    Ref<Object> m_pSelf;
};

}  // namespace tsr
