#pragma once
// The kinds of storage service an account can be added for, one definition class each (the WebDAV
// kind is in WebDAVServiceDefinition.h). Each builds its form's field groups and constants in its
// constructor and checks an edited account of its kind; a few answer where a field sits so that
// their storage service can read it. One shared instance per class, made on first use.
//
// Kinds with a user name and password (ShareFile, MyDisk, Egnyte, Soonr, Storegate, WebDAV) check
// those and the credentials before a save; the others (Dropbox, Google Drive, Box, Alfresco,
// SkyDrive, Huddle) have a description alone (Google Drive also a switch) and sign in on their
// own service's page.
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"

namespace tsr {

class ShareFileServiceDefinition : public CloudServiceAccountDefinition {
public:
    static ShareFileServiceDefinition* sharedManager();
    ShareFileServiceDefinition() { initShareFileServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;
    // The read-only subdomain the ShareFile service sets.
    const CloudIndexPath* subdomainIndexPath() const { return &m_puiSubdomain; }

private:
    void initShareFileServiceDefinition();
    CloudIndexPath m_puiSubdomain{1, 0};
};

class DropboxServiceDefinition : public CloudServiceAccountDefinition {
public:
    static DropboxServiceDefinition* sharedManager();
    DropboxServiceDefinition() { initDropboxServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initDropboxServiceDefinition();
};

class GoogleServiceDefinition : public CloudServiceAccountDefinition {
public:
    static GoogleServiceDefinition* sharedManager();
    GoogleServiceDefinition() { initGoogleServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;
    // The switch that makes uploads convert to the service's own formats.
    const CloudIndexPath* fileConversionIndexPath() const { return &m_puiFileConversion; }

private:
    void initGoogleServiceDefinition();
    CloudIndexPath m_puiFileConversion{1, 0};
};

class MyDiskServiceDefinition : public WebDAVServiceDefinition {
public:
    static MyDiskServiceDefinition* sharedManager();
    MyDiskServiceDefinition() : WebDAVServiceDefinition(PresetKind{}) { initMyDiskServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initMyDiskServiceDefinition();
};

class BoxV2ServiceDefinition : public CloudServiceAccountDefinition {
public:
    static BoxV2ServiceDefinition* sharedManager();
    BoxV2ServiceDefinition() { initBoxV2ServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initBoxV2ServiceDefinition();
};

class AlfrescoSDKServiceDefinition : public CloudServiceAccountDefinition {
public:
    static AlfrescoSDKServiceDefinition* sharedManager();
    AlfrescoSDKServiceDefinition() { initAlfrescoSDKServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initAlfrescoSDKServiceDefinition();
};

class EgnyteServiceDefinition : public CloudServiceAccountDefinition {
public:
    static EgnyteServiceDefinition* sharedManager();
    EgnyteServiceDefinition() { initEgnyteServiceDefinition(); }
    // The checks of ShareFile's; then the account takes its connection server from the edited
    // domain, whatever the checks found.
    Ref<String> validateAccount(StorageService* account) override;
    // The company's domain; Egnyte accounts have no port or SSL setting.
    const CloudIndexPath* serverIndexPath() const { return &m_puiServer; }
    const CloudIndexPath* portIndexPath() const { return nullptr; }
    const CloudIndexPath* sslIndexPath() const { return nullptr; }

private:
    void initEgnyteServiceDefinition();
    CloudIndexPath m_puiServer{1, 0};
};

class SkyDriveServiceDefinition : public CloudServiceAccountDefinition {
public:
    static SkyDriveServiceDefinition* sharedManager();
    SkyDriveServiceDefinition() { initSkyDriveServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initSkyDriveServiceDefinition();
};

class SoonrServiceDefinition : public WebDAVServiceDefinition {
public:
    static SoonrServiceDefinition* sharedManager();
    SoonrServiceDefinition() : WebDAVServiceDefinition(PresetKind{}) { initSoonrServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initSoonrServiceDefinition();
};

class HuddleServiceDefinition : public CloudServiceAccountDefinition {
public:
    static HuddleServiceDefinition* sharedManager();
    HuddleServiceDefinition() { initHuddleServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initHuddleServiceDefinition();
};

class StoregateServiceDefinition : public WebDAVServiceDefinition {
public:
    static StoregateServiceDefinition* sharedManager();
    StoregateServiceDefinition() : WebDAVServiceDefinition(PresetKind{}) { initStoregateServiceDefinition(); }
    Ref<String> validateAccount(StorageService* account) override;

private:
    void initStoregateServiceDefinition();
};

// Alfresco reached over WebDAV. Not among the kinds the facade registers: never offered, and a
// stored account naming it is not read back.
class AlfrescoServiceDefinition : public WebDAVServiceDefinition {
public:
    static AlfrescoServiceDefinition* sharedManager();
    AlfrescoServiceDefinition() : WebDAVServiceDefinition(PresetKind{}) { initAlfrescoServiceDefinition(); }

private:
    void initAlfrescoServiceDefinition();
};

}  // namespace tsr
