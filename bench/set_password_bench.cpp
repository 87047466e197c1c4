// The program bench/set_password_bench.py times (see there): the file information page on the
// headless host, in a temporary application home.
//   --password FILE PASSWORD   gives a copy of FILE (without a password) the password through the
//                              page's questions; checks that the copy then needs it
//   --mail FILE                writes the .eml of a message with FILE attached through the page
//   --floor FILE PASSWORD      the document item alone: load, the password, save (the floor
//                              under --password)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "bench/EditorBenchFolder.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

struct SetPasswordBenchScreen {
    HeadlessHost host;
    Ref<EditSheetViewController> page = make<EditSheetViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(page);
    Ref<ZozuraVerazEzazed> item;

    SetPasswordBenchScreen(const std::string& source, const std::string& documents)
        : item(bench::EditorBenchItem(source, documents)) {
        page->setSheet(item);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
    }
    // Answers the newest question with the text and OK; false when none stands.
    bool answer(const std::string& text) {
        std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
        if (shown.empty()) return false;
        UIAlertView* alert = shown.back().get();
        if (UITextField* field = alert->textFieldAtIndex(0)) field->setText(String::fromUTF8(text));
        alert->dismissWithClickedButtonIndex(1);
        host.runUntilIdle();
        return true;
    }
};

bool needsPassword(const std::string& path) {
    Ref<ZozuraVerazEzazed> fresh = make<ZozuraVerazEzazed>();
    fresh->setFilename(String::fromUTF8(path));
    bool asynchronous = false, requiresPassword = false;
    fresh->load(true, &asynchronous, &requiresPassword);
    fresh->unLoad();
    return requiresPassword;
}

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder home("set-password-bench-XXXXXX");
    // The mail-out folder lies beside the document folder: both inside the temporary home.
    const std::string documents = home.path + "/Documents";
    std::filesystem::create_directory(documents);
    tsr::platformstore::setDocumentsFolder(documents);
    if (argc == 4 && std::strcmp(argv[1], "--password") == 0) {
        SetPasswordBenchScreen screen(argv[2], documents);
        screen.page->view();
        screen.page->setPassword();
        const bool asked = screen.answer(argv[3]) && screen.answer(argv[3]);
        const std::string path = screen.item->filename()->toUTF8();
        const bool protectedNow = asked && needsPassword(path);
        std::printf("%s: %s\n", argv[2], protectedNow ? "protected" : "failed");
        return protectedNow ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--mail") == 0) {
        SetPasswordBenchScreen screen(argv[2], documents);
        screen.page->view();
        screen.page->emailSheet();
        const std::string& message = screen.page->lastMessagePath();
        const bool wrote =
            !message.empty() && std::filesystem::file_size(message) > std::filesystem::file_size(argv[2]);
        std::printf("%s: %s\n", argv[2], wrote ? message.c_str() : "failed");
        return wrote ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--floor") == 0) {
        const Ref<ZozuraVerazEzazed> item = bench::EditorBenchItem(argv[2], documents);
        bool asynchronous = false, requiresPassword = false;
        if (!item->load(true, &asynchronous, &requiresPassword)) return 1;
        item->setPassword(String::fromUTF8(argv[3]));
        const bool saved = item->save();
        item->unLoad();
        std::printf("%s: %s\n", argv[2], saved ? "loaded, saved with the password" : "failed");
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s --password FILE PASSWORD | --mail FILE | --floor FILE PASSWORD\n", argv[0]);
    return 2;
}
