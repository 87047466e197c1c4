#pragma once
// The application launched on the tablet host over a temporary document folder that holds what
// the test put there first (the user guide counts as copied already), and that folder let go of
// when the test ends.
#include <filesystem>
#include <functional>
#include <optional>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "platform/store/PlatformFileManager.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct ApplicationOverDocuments {
    // fill puts the documents in place before the launch lists them.
    explicit ApplicationOverDocuments(const std::function<void(const std::filesystem::path&)>& fill = {}) {
        platformstore::setDocumentsFolder(documents.path().string());
        if (fill) fill(documents.path());
        OfficeFileManager::defaultManager()->setBoolSettingForKey(true, String::literal(u"user_guide_copied").get());
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        if (delegate) delegate->setFullScreenOnLoad(false);
        app.host.advance(1);
    }
    ~ApplicationOverDocuments() {
        if (RozadeDirudAzaRazuzedi* current = RozadeDirudAzaRazuzedi::shared()) current->setFullScreenOnLoad(true);
        app.host.advance(1);
        platformstore::setDocumentsFolder(std::nullopt);
    }
    ApplicationOverDocuments(const ApplicationOverDocuments&) = delete;
    ApplicationOverDocuments& operator=(const ApplicationOverDocuments&) = delete;

    DocumentsFolder documents;
    HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
};

}  // namespace tsr::testing
