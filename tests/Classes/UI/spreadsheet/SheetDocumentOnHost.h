#pragma once
// The worksheet editor as the shell shows it, on the headless host: a list screen in a navigation
// controller and the editor pushed over it, on a document item for a file in a temporary folder.
#include <filesystem>
#include <string>

#include "Classes/UI/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct SheetDocumentOnHost {
    HeadlessHost host;
    TemporaryFolder folder;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    WorkSheetViewController* sheet = editor->worksheetController();

    explicit SheetDocumentOnHost(Size window = HeadlessHost::kTabletSize, double scale = 1) : host(window, scale) {}
    ~SheetDocumentOnHost() { editor->StopAutoSaveTimer(); }

    // The file of that name in the folder opened as a person opens it: the list shows, the editor
    // is pushed and its first load's timer and fade-in run.
    void open(const std::string& name) {
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
};

}  // namespace tsr::testing
