#pragma once
// The application launched on the tablet host over a temporary document folder that holds what
// the test put there first (the user guide counts as copied already), and that folder let go of
// when the test ends.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UINavigationController.h"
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
        // The application goes with the test, and with it what its screens left waiting (an open
        // document's auto-save timer), which otherwise fired in whichever later test next turned
        // the main run loop on the real clock.
        app.launchWithoutDelegate();
        platformstore::setDocumentsFolder(std::nullopt);
    }
    ApplicationOverDocuments(const ApplicationOverDocuments&) = delete;
    ApplicationOverDocuments& operator=(const ApplicationOverDocuments&) = delete;

    // Opens the document of that file name through the browser column, as a tap on its row does;
    // null when no row names it or no editor came up.
    AbstractOfficeDocumentViewController* tapDocument(const std::string& name) {
        auto* level = dynamic_cast<RootViewController*>(
            delegate->splitController()->masterNavigationController()->topViewController());
        if (!level) return nullptr;
        for (int32_t section = 0; section < level->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, section); ++row) {
                ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row});
                if (!item || !item->filename() || std::filesystem::path(item->filename()->toUTF8()).filename() != name)
                    continue;
                UITableView* table = level->tableView();
                const Rect r = table->convertRectToView(table->rectForRowAtIndexPath({section, row}), nullptr);
                app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
                app.host.advance(1);
                app.host.advance(1);
                return dynamic_cast<AbstractOfficeDocumentViewController*>(
                    delegate->detailViewController()->openDocument());
            }
        return nullptr;
    }

    DocumentsFolder documents;
    HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
};

}  // namespace tsr::testing
