#pragma once
// The build's client registrations as the storage library asks for them.
#include "Classes/BuildConfiguration.h"
#include "CloudSDK/CloudServiceSDK.h"

namespace tsr {

// The application's registrations handed to the storage library: the shared instance lives as
// long as the process.
class AppCloudIds : public Object, public CloudServiceIdProtocol {
public:
    static AppCloudIds* sharedManager();
    AppCloudIds() = default;  // initAppCloudIds
    Ref<String> appProductCode() override { return AppName(); }
    Ref<String> skyDriveKey() override { return SkyDriveClientKey(); }
    Ref<String> googleClientId() override { return GoogleClientId(); }
    Ref<String> googleClientSecret() override { return GoogleClientSecret(); }
    Ref<String> dropboxClientId() override { return DropboxClientId(); }
    Ref<String> dropboxClientSecret() override { return DropboxClientSecret(); }
    Ref<String> alfrescoClientId() override { return AlfrescoClientId(); }
    Ref<String> alfrescoClientSecret() override { return AlfrescoClientSecret(); }
    Ref<String> boxV2ClientId() override { return BoxClientId(); }
    Ref<String> boxV2ClientSecret() override { return BoxClientSecret(); }
    Ref<String> huddleClientId() override { return String::literal(u"Tessary"); }
    Ref<String> huddleClientSecret() override { return String::literal(u""); }
};

}  // namespace tsr
