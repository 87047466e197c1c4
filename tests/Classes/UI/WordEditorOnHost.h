#pragma once
// The word-processing editor on the headless host for the commands tests: a copy of a fixture
// opened in it, pushed over a list screen, with settings of its own.
#include <filesystem>
#include <string>

#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

// A bar control's own change: the segment selected and its value-changed action sent, as a touch
// on it does (a format bar slides, so a segment may be off screen).
inline void TapSegment(HeadlessHost& host, UISegmentedControl* control, int32_t segment) {
    ASSERT_NE(control, nullptr);
    control->setSelectedSegmentIndex(segment);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    host.advance(0.5);
}

struct CommandsClosingOpener : OfficeDocumentOpener {
    void documentWasClosed(ZozuraVerazEzazed*) override {}
};

// One editor on a copy of a fixture, pushed over a list screen, with settings of its own.
struct CommandsEditorOnHost {
    HeadlessHost host;
    TemporaryFolder folder;
    CommandsClosingOpener opener;
    DocumentEditorSettings settings;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<DocumentViewController> editor = make<DocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string name;

    explicit CommandsEditorOnHost(const std::string& fixture, Size window = HeadlessHost::kTabletSize)
        : host(window), name(std::filesystem::path(fixture).filename().string()) {
        std::filesystem::copy_file(FixturePath(fixture), folder.native(name));
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        editor->setSettings(&settings);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    ~CommandsEditorOnHost() {
        // The settings go before the host, which keeps the editor until it goes itself.
        editor->setSettings(nullptr);
        editor->dismissExistingPopovers();
        editor->StopAutoSaveTimer();
        UIAlertView::takeShownAlerts();
    }
    CoreTextScrollView* page() const { return editor->pageView(); }
    Document1* document() const { return editor->loadedDocument(); }
    void select(uint32_t start, uint32_t end) {
        Ref<DocumentRange> r = document()->newRange(start, end);
        page()->SelectRange(r.get());
        editor->selectionChanged();
        host.runUntilIdle();
    }
    UISegmentedControl* barControl(int32_t index) const {
        return cast<UISegmentedControl>(editor->formatBar()->items()[size_t(index)]->customView());
    }
    void tapSegment(UISegmentedControl* control, int32_t segment) { TapSegment(host, control, segment); }
    // The character style of the text from the offset on, as the page view reads it.
    int32_t boldOver(uint32_t start, uint32_t end) {
        select(start, end);
        return page()->boldFromInsertionPoint();
    }
    int32_t alignmentAt(uint32_t offset) {
        select(offset, offset);
        return page()->textAlignmentFromInsertionPoint();
    }
};

}  // namespace tsr::testing
