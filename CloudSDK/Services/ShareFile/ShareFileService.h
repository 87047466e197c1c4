#pragma once
// The storage service of ShareFile accounts. An account is addressed by an API domain and a
// subdomain; an anonymous lookup finds which ones the user's credentials belong to. Each
// operation sends one request and returns; its answer comes back through the client's callbacks,
// which pick the continuation by the kind of the request's state record.
#include <cstdint>
#include <string>

#include "CloudSDK/Services/CloudServiceOptionsViewController.h"
#include "CloudSDK/Services/ShareFile/ShareFileClient.h"
#include "CloudSDK/Services/ShareFile/ShareFileItems.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class ShareFileService : public StorageService, public ShareFileDelegate, public CloudServiceOptionsSelection {
public:
    // The public account domain, for accounts that name none, and the host of the account lookup.
    static constexpr const char* kDefaultDomain = "sharefile.com";
    static constexpr const char* kAccountLookupHost = "secure.sharefile.com";
    // Tests point the lookup at their loopback server; empty puts the configured host back.
    static void setAccountLookupHostForTesting(std::string host);
    static std::string accountLookupHost();

    const char* serviceClassName() const override { return "ShareFileService"; }
    void setup() override;
    void takeOverLegacyRecord(const RedundantCloudService* legacy) override;
    // The domain travels in the record under "Sharefile_Domain".
    void encodeAdapterValues(MutableDictionary* record) const override;
    void decodeAdapterValues(const Dictionary* record) override;

    const std::string& domain() const { return m_psDomain; }
    void setDomain(std::string domain) { m_psDomain = std::move(domain); }
    std::string subdomain() const;
    void setSubDomain(const std::string& subdomain);
    ShareFileClient* shareFileClient() const { return m_pShareFileClient.get(); }
    ShareFileFolder* rootFolder() const { return m_pRootFolder.get(); }
    const std::vector<std::string>& offeredDomains() const { return m_pDomains; }
    const std::vector<std::string>& offeredSubDomains() const { return m_pSubDomains; }

    // Sign-in.
    void checkCredentials() override;
    bool fetchUserAccounts(const std::string& userName, const std::string& password);
    void processfetchUserAccountsResult(Dictionary* answer);
    void setOptionsSelection(uint32_t index) override;
    void authenticationSucceeded(Object* object) override;
    void authenticationFailed(ShareFileError* error, Object* state) override;
    bool loadFilesInBackground(bool force) override;
    void Logout() override;
    bool supportEncryptedFiles() override { return true; }

    // Files (ShareFileService_Files.cpp).
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    const CloudBaseItem* latestTopFolder() const override { return m_pRootFolder.get(); }
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    void loadFolderContents(ShareFileFolder* folder);
    bool createFolder(const String* name, CloudBaseItem* parentFolder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* filename) override;
    bool saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder) override;
    void uploadFileContent(const std::string& uploadURL, ShareFileUploadFileHelper* record);
    void setDocumentProperties(CloudBaseItem* item, Dictionary* record);
    void operationSucceeded(Object* state, Object* result) override;
    void operationFailed(ShareFileError* error, Object* state) override;
    void fileDownloadOperationProgressed(Object* state, Data* data) override;
    void getFilesFinished(CloudBaseItem* folder) override;
    void putFileFinished(CloudBaseItem* item);


private:
    void runAuthenticateCallback(Object* argument);
    // The options screen with the offered subdomains, pushed over the screen that asked for the check.
    void showSubdomainChoice();
    void genericReport(ShareFileError* error);
    void processFolderContentsResult(ShareFileFolder* folder, Dictionary* answer);
    void processUploadFileResult(ShareFileUploadFileHelper* record, Dictionary* answer);
    void processDownloadResult(ShareFileDownloadFileHelper* record, Dictionary* answer);
    Ref<ShareFileClient> newClient(const std::string& domain, const std::string& subdomain);

    std::string m_psDomain;
    Ref<ShareFileClient> m_pShareFileClient;
    std::vector<std::string> m_pDomains;
    std::vector<std::string> m_pSubDomains;
    Ref<ShareFileFolder> m_pRootFolder;
};

// So that stored records naming the class make ShareFile accounts.
void RegisterShareFileServiceClass();

}  // namespace tsr
