#pragma once
// The least editor on the base controller, standing in for the four editors in tests and
// benchmarks: its document view is a plain view, its document a workbook read through the
// document item, and a change is a cell typed into the first sheet.
#include <string>
#include <vector>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/PlatformExtensions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

// The action sheet shown in the view's tree (an editor's close or save question); none when none is.
inline UIActionSheet* VisibleActionSheet(UIView* root) {
    UIActionSheet* found = nullptr;
    ext::UIView::iterateWithTarget(
        root,
        [&](UIView* view, ext::UIView::IterationRecord* record) {
            if (auto* sheet = cast<UIActionSheet>(view); sheet && sheet->isVisible()) {
                found = sheet;
                record->stop = true;
            }
        },
        nullptr);
    return found;
}

// The shown action sheet's button at the index touched, a second after the sheet came up, as a
// finger touches it; false when no sheet is shown.
inline bool TapActionSheetButton(HeadlessHost& host, size_t index) {
    UIActionSheet* sheet = VisibleActionSheet(host.window());
    if (!sheet || index >= sheet->buttons().size()) return false;
    UIButton* button = sheet->buttons()[index].get();
    const Rect r = button->convertRectToView(button->bounds(), nullptr);
    host.advance(1);
    host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    return true;
}

class TestEditor : public AbstractOfficeDocumentViewController, public OfficeDocumentOpener {
public:
    std::vector<std::string> events;
    std::vector<std::string> autoSavedPaths;
    std::vector<double> autoSaveTimes;
    Ref<UIView> documentView;

    TestEditor() { setRootViewController(this); }

    void loadView() override {
        Ref<UIView> root = ext::UIView::viewWithFrame(RectMake(0, 0, 320, 480));
        root->setBackgroundColor(UIColor::whiteColor());
        setView(root);
        documentView = ext::UIView::viewWithFrame(root->bounds(), root.get());
        documentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        Ref<ActivityScreen> overlay = ext::UIView::viewWithFrame<ActivityScreen>(root->bounds(), root.get());
        overlay->setTag(kActivityScreenTag);
        overlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        overlay->setAutoresizesSubviews(true);
        overlay->setHidden(true);
    }
    Workbook* workbook() const { return sheet() ? cast<Workbook>(sheet()->workbook()) : nullptr; }
    void doLoadSheet() override { events.push_back("built"); }
    bool IsDirty() override { return workbook() && workbook()->IsDirty(); }
    void markClean() override {
        if (workbook()) workbook()->SetClean(false);
    }
    void closeSheet() override { events.push_back("closeSheet"); }
    void doCancelDocument() override {
        AbstractOfficeDocumentViewController::doCancelDocument();
        if (sheet()) sheet()->unLoad();
        events.push_back("closed");
    }
    // A person types into a cell of the first sheet.
    void typeIntoCell(uint32_t column, uint32_t row, const char16_t* text) {
        Worksheet* first = workbook() ? workbook()->FindWorksheetByIndex(0) : nullptr;
        if (!first) return;
        WorksheetError error;
        first->SetCellValue(column, row, String::literal(text).get(), &error);
    }
    bool overlayShown() { return activityScreen() && !activityScreen()->isHidden(); }

    // The opener's side.
    void documentWasLoaded(ZozuraVerazEzazed*) override { events.push_back("loaded"); }
    void documentWasSaved(ZozuraVerazEzazed*) override { events.push_back("saved"); }
    void documentFileWasAutoSaved(const String* path) override {
        autoSavedPaths.push_back(path->toUTF8());
        autoSaveTimes.push_back(Date::now()->timeIntervalSinceReferenceDate());
    }
};

}  // namespace tsr::testing
