#pragma once
// What the object style panels' tests share: a panel shown in a popover on the headless tablet,
// a listener that writes down every report it gets, and a slide-like container of frame views.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/Tinting.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

// Every report as one line: "zorder 3", "mask 0x20" …
struct ObjectStyleCallLog : QuilletImageStyleViewControllerDelegate, InlineImageStyleViewControllerDelegate {
    std::vector<std::string> calls;
    std::vector<SwitchableViewController*> maskSenders;
    std::vector<BaseOfficeDocumentFrameView*> frameViews;
    bool floating = false;
    int32_t wrap = 0;

    static std::string hex(uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", v);
        return text;
    }
    void propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController* c, uint32_t mask) override {
        maskSenders.push_back(c);
        calls.push_back("mask " + hex(mask));
    }
    void SetZOrder(uint32_t z, BaseOfficeDocumentFrameView* v) override {
        frameViews.push_back(v);
        calls.push_back("zorder " + std::to_string(z));
    }
    void TransparencyChanged(float value, BaseOfficeDocumentFrameView* v) override {
        frameViews.push_back(v);
        char text[32];
        std::snprintf(text, sizeof text, "opacity %.3f", value);
        calls.push_back(text);
    }
    bool IsFloating(BaseOfficeDocumentFrameView* v) override {
        frameViews.push_back(v);
        return floating;
    }
    void SetIsFloating(bool f, BaseOfficeDocumentFrameView* v, int32_t w) override {
        frameViews.push_back(v);
        calls.push_back(std::string("floating ") + (f ? "true " : "false ") + std::to_string(w));
    }
    int32_t GetWrapType(BaseOfficeDocumentFrameView* v) override {
        frameViews.push_back(v);
        return wrap;
    }
    void SetWrapType(int32_t w, BaseOfficeDocumentFrameView* v) override {
        frameViews.push_back(v);
        calls.push_back("wrap " + std::to_string(w));
    }
    // The inline picture panel's side: the picture must always be left empty.
    std::vector<InlineItem*> pictures;
    bool IsFloating(InlineItem* p) override {
        pictures.push_back(p);
        return floating;
    }
    void SetIsFloating(bool f, InlineItem* p, int32_t w) override {
        pictures.push_back(p);
        calls.push_back(std::string("floating ") + (f ? "true " : "false ") + std::to_string(w));
    }
    void SetWrapType(int32_t w, InlineItem* p) override {
        pictures.push_back(p);
        calls.push_back("wrap " + std::to_string(w));
    }
    int32_t GetWrapType(InlineItem* p) override {
        pictures.push_back(p);
        return wrap;
    }
};

// A style panel in a popover of the headless tablet, as the editors show it.
struct PresentedStylePanel {
    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<UIPopoverController> popover;
    Ref<TintedNavigationController> navigation;

    explicit PresentedStylePanel(Ref<UIViewController> panel) {
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
        navigation = make<TintedNavigationController>(panel);
        popover = make<UIPopoverController>(navigation);
        popover->setPopoverContentSize(panel->contentSizeForViewInPopover());
        EXPECT_TRUE(popover->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(),
                                                    UIPopoverArrowDirectionAny, false));
        host.runUntilIdle();
    }
    ~PresentedStylePanel() {
        popover->dismissPopoverAnimated(false);
        host.runUntilIdle();
    }
    void tapSegment(SwitchableViewController* panel, size_t index) {
        tsr::UISegmentedControl* control = panel->GetSegmentedControl();
        const Rect r = control->rectForSegmentAtIndex(index);
        host.tap(control->convertPointToView({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}, nullptr));
        host.advance(1);
    }
    // A tap in the middle of a table's row, as a finger gives it.
    void tapRow(UITableView* table, UIIndexPath path) {
        table->scrollToRowAtIndexPath(path, UITableView::ScrollPositionMiddle, false);
        host.runUntilIdle();
        const Rect r = table->rectForRowAtIndexPath(path);
        host.tap(
            table->convertPointToView({r.origin.x + r.size.width / 2 - 30, r.origin.y + r.size.height / 2}, nullptr));
        host.advance(1);
    }
    // The thumb of a slider dragged to the value.
    void dragSlider(tsr::UISlider* slider, double value) {
        const Rect thumb = slider->thumbRect();
        const Rect track = slider->bounds();
        const double span = slider->maximumValue() - slider->minimumValue();
        const double usable = track.size.width - tsr::UISlider::kThumbSize;
        const double from = thumb.origin.x + thumb.size.width / 2;
        const double to = tsr::UISlider::kThumbSize / 2 + usable * (value - slider->minimumValue()) / span;
        const double y = thumb.origin.y + thumb.size.height / 2;
        host.drag(slider->convertPointToView({from, y}, nullptr), slider->convertPointToView({to, y}, nullptr), 6, 0.3);
        host.advance(1);
    }
};

}  // namespace tsr::testing
