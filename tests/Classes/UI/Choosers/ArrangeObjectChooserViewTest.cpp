// The Arrange page: the stacking-order range and button states for places in containers of one
// and five, the step buttons and the slider's snapping, a place outside the container, the
// disabled stacking order of the inline picture panel, the wrap row's text and list, and the
// listener calls each wrap choice makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "tests/Classes/UI/Choosers/ObjectStyleTestSupport.h"

namespace tsr {
namespace {

// Records what the page under test tells its listener and answers what the page asks about the
// object. Setters only append a line of text to calls, while IsFloating and GetWrapType return the
// fields a test has set. A choice therefore never changes the recorded state: an object marked
// floating stays so until the test says otherwise. Comparing the whole vector checks the order of
// calls and the absence of extra ones.
struct ArrangeCallLog : ArrangeObjectViewDelegate {
    std::vector<std::string> calls;
    bool floating = false;
    int32_t wrap = 0;
    void SetZOrder(uint32_t z) override { calls.push_back("zorder " + std::to_string(z)); }
    bool IsFloating() override { return floating; }
    // Both arguments go into one entry, so leaving the floating state with type -1 reads "floating
    // false -1".
    void SetIsFloating(bool f, int32_t w) override {
        calls.push_back(std::string("floating ") + (f ? "true " : "false ") + std::to_string(w));
    }
    int32_t GetWrapType() override { return wrap; }
    void SetWrapType(int32_t w) override { calls.push_back("wrap " + std::to_string(w)); }
};

// A page laid out with its stacking-order cell, the range and place set as the panels do.
struct ArrangePage {
    Ref<ArrangeObjectChooserView> page =
        make<ArrangeObjectChooserView>(RectMake(0, 0, 320, 460), UITableView::StylePlain);
    ArrangeCallLog log;
    // Setting up the page leaves the log empty, which the exact comparisons after the first tap
    // rely on. Layout comes last because the tests read the buttons and slider straight away.
    ArrangePage(uint32_t count, uint32_t current, bool disable = false) {
        page->setViewDelegate(&log);
        page->setDisableZOrder(disable);
        page->SetNumberOfObjectsInZList(count);
        page->SetCurrentZOrder(current);
        page->layoutIfNeeded();
    }
    UIButton* back() const { return page->moveToBottomImageView(); }
    UIButton* front() const { return page->moveToTopImageView(); }
};

TEST(ArrangeObjectChooserView, ButtonStatesByPlaceInContainersOfOneAndFive) {
    struct Case {
        uint32_t count, current;
        bool back, front;
    };
    // Places count from zero at the back: of five, 0 can only move forward and 4 only backward. A
    // lone object is at both ends, so neither button is on.
    const Case cases[] = {
        {1, 0, false, false},
        {5, 0, false, true},
        {5, 2, true, true},
        {5, 4, true, false},
    };
    for (const Case& c : cases) {
        ArrangePage p(c.count, c.current);
        ASSERT_TRUE(p.back() && p.front());
        EXPECT_EQ(p.page->slider()->minimumValue(), 0);
        // The 1.0 turns the unsigned count into a double before subtracting: five objects give a
        // range of 0 to 4. One object gives 0 to 0, and the slider is still expected to be
        // enabled.
        EXPECT_EQ(p.page->slider()->maximumValue(), c.count - 1.0);
        EXPECT_EQ(p.page->slider()->value(), c.current);
        EXPECT_EQ(p.back()->isEnabled(), c.back) << c.count << "/" << c.current;
        EXPECT_EQ(p.front()->isEnabled(), c.front) << c.count << "/" << c.current;
        EXPECT_TRUE(p.page->slider()->isEnabled());
    }
}

TEST(ArrangeObjectChooserView, StepButtonsMoveOnePlaceAndReportIt) {
    ArrangePage p(5, 2);
    HeadlessHost host;
    // The page has to be in the host's window for taps to reach its buttons, and settled before
    // their bounds are read.
    host.window()->addSubview(p.page);
    host.runUntilIdle();
    auto tap = [&](UIButton* button) {
        const Rect b = button->bounds();
        // A null target view converts the button's centre to window coordinates, which is where
        // the host taps.
        host.tap(button->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr));
    };
    tap(p.front());
    EXPECT_EQ(p.log.calls, (std::vector<std::string>{"zorder 3"}));
    tap(p.front());
    EXPECT_FALSE(p.front()->isEnabled()) << "at the front";
    // The log is compared only after the next tap, so a report from this one would show as an
    // extra entry between "zorder 4" and "zorder 3".
    tap(p.front());  // disabled: nothing
    tap(p.back());
    EXPECT_EQ(p.log.calls, (std::vector<std::string>{"zorder 3", "zorder 4", "zorder 3"}));
    p.page->removeFromSuperview();
}

TEST(ArrangeObjectChooserView, TheSliderSnapsHalvesUpward) {
    struct Case {
        double value;
        const char* reported;
    };
    // 2.5 is the telling value: rounding ties to even would give 2, not 3. 0.49 snaps back to
    // place 0, where the page already stands, and is still reported.
    for (const Case& c :
         {Case{2.5, "zorder 3"}, Case{2.4, "zorder 2"}, Case{0.49, "zorder 0"}, Case{3.5, "zorder 4"}}) {
        ArrangePage p(5, 0);
        p.page->slider()->setValue(c.value);
        p.page->sliderChanged(p.page->slider());
        EXPECT_EQ(p.log.calls, (std::vector<std::string>{c.reported})) << c.value;
    }
}

TEST(ArrangeObjectChooserView, ADraggedSliderReportsEveryPlaceItCrosses) {
    testing::ObjectStyleCallLog unused;
    ArrangePage p(5, 0);
    HeadlessHost host;
    host.window()->addSubview(p.page);
    host.runUntilIdle();
    tsr::UISlider* slider = p.page->slider();
    const Rect thumb = slider->thumbRect();
    const Point from = slider->convertPointToView({thumb.origin.x + 11, thumb.origin.y + 11}, nullptr);
    // The drag stops 5 points short of the slider's right end. Snapping still has to bring it to
    // place 4, as any value from 3.5 up does.
    const Point to = slider->convertPointToView({slider->bounds().size.width - 5, thumb.origin.y + 11}, nullptr);
    host.drag(from, to, 20, 0.5);
    // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(p.log.calls.empty());
    EXPECT_EQ(p.log.calls.back(), "zorder 4");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const std::string& call : p.log.calls) EXPECT_EQ(call.rfind("zorder ", 0), 0u) << call;
    EXPECT_FALSE(p.front()->isEnabled());
    EXPECT_TRUE(p.back()->isEnabled());
    p.page->removeFromSuperview();
}

TEST(ArrangeObjectChooserView, APlaceOutsideTheContainerReportsNothing) {
    struct Case {
        uint32_t count, current;
    };
    // A place is valid only below the count, so 5 of 5 and 1 of 1 are the first ones out, and an
    // empty container has none.
    for (const Case& c : {Case{0, 0}, Case{5, 5}, Case{5, 70}, Case{1, 1}}) {
        ArrangePage p(c.count, c.current);
        EXPECT_FALSE(p.back()->isEnabled()) << c.count << "/" << c.current;
        EXPECT_FALSE(p.front()->isEnabled()) << c.count << "/" << c.current;
        EXPECT_FALSE(p.page->slider()->isEnabled());
        p.page->slider()->setValue(0.0);
        // Calling the handlers directly bypasses the disabled controls, so the page itself must
        // refuse to report, even for slider value 0.
        p.page->sliderChanged(p.page->slider());
        p.page->moveHigher(p.front());
        p.page->moveLower(p.back());
        EXPECT_TRUE(p.log.calls.empty()) << c.count << "/" << c.current;
    }
    // A place in range again makes the page usable.
    ArrangePage p(5, 7);
    // No new count or layout follows, so this call alone must bring the controls back.
    p.page->SetCurrentZOrder(1);
    EXPECT_TRUE(p.back()->isEnabled());
    EXPECT_TRUE(p.page->slider()->isEnabled());
}

TEST(ArrangeObjectChooserView, DisabledStackingOrderKeepsBothButtonsOff) {
    ArrangePage p(5, 2, true);
    EXPECT_FALSE(p.back()->isEnabled());
    EXPECT_FALSE(p.front()->isEnabled());
    // 3.2 snaps to place 3 of 5, where both buttons would normally be on. Moving the slider must
    // not switch them back on.
    p.page->slider()->setValue(3.2);
    p.page->sliderChanged(p.page->slider());
    EXPECT_FALSE(p.back()->isEnabled());
    EXPECT_FALSE(p.front()->isEnabled());
    EXPECT_TRUE(p.page->slider()->isEnabled()) << "the slider still moves";
}

TEST(ArrangeObjectChooserView, SectionsWithAndWithoutTheWrapOption) {
    ArrangePage p(3, 1);
    EXPECT_EQ(p.page->numberOfSectionsInTableView(p.page.get()), 1);
    EXPECT_EQ(p.page->tableViewTitleForHeaderInSection(p.page.get(), 0)->toUTF8(), "Move to Back/Front");
    p.page->setShowWrapOption(true);
    EXPECT_EQ(p.page->numberOfSectionsInTableView(p.page.get()), 2);
    EXPECT_EQ(p.page->tableViewNumberOfRowsInSection(p.page.get(), 1), 1);
    // No index path means the stacking row refuses selection, while the wrap row returns its own
    // path and can be picked.
    EXPECT_EQ(p.page->tableViewWillSelectRowAtIndexPath(p.page.get(), {0, 0}), std::nullopt);
    EXPECT_EQ(p.page->tableViewWillSelectRowAtIndexPath(p.page.get(), {1, 0}), (UIIndexPath{1, 0}));
}

TEST(ArrangeObjectChooserView, WrapTextAndIndexFromTheListener) {
    struct Case {
        bool floating;
        int32_t wrap;
        const char* text;  // none: nullptr
        int32_t index;
    };
    // Wrap types and list positions differ: type 1 is "Around" at position 3. An object that isn't
    // floating reads as inline whatever its type, and the unknown type 5 gives no text and -1.
    const Case cases[] = {
        {false, 1, "Inline with text", 0}, {true, 0, "None", 1},   {true, 1, "Around", 3},
        {true, 2, "Above and below", 2},   {true, 5, nullptr, -1},
    };
    for (const Case& c : cases) {
        ArrangePage p(1, 0);
        // Set after the page was laid out, so the text and index must come from asking the
        // listener at the time of the call.
        p.log.floating = c.floating;
        p.log.wrap = c.wrap;
        const Ref<String> text = p.page->GetWrapOptionText();
        if (c.text) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->toUTF8(), c.text);
        } else {
            EXPECT_FALSE(text);
        }
        EXPECT_EQ(p.page->GetWrapSelectionIndex(), c.index) << c.wrap;
    }
}

TEST(ArrangeObjectChooserView, WrapChoicesCallTheListenerAsTheObjectStands) {
    struct Case {
        int32_t value;
        bool wasFloating;
        std::vector<std::string> calls;
    };
    // Choices 1, 2 and 3 stand for wrap types 0, 2 and 1. An object already floating also gets a
    // separate wrap call, while 0 makes the same single call either way. Values outside 0 to 3
    // call nothing.
    const Case cases[] = {
        {0, true, {"floating false -1"}},
        {0, false, {"floating false -1"}},
        {1, false, {"floating true 0"}},
        {1, true, {"floating true 0", "wrap 0"}},
        {2, true, {"floating true 2", "wrap 2"}},
        {3, false, {"floating true 1"}},
        {3, true, {"floating true 1", "wrap 1"}},
        {4, true, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases) {
        ArrangePage p(1, 0);
        p.log.floating = c.wasFloating;
        p.page->SetWrapAttributesFromWrapTypeChooserValue(c.value);
        EXPECT_EQ(p.log.calls, c.calls) << c.value << " " << c.wasFloating;
    }
}

// A one-page panel holding the page, so that the wrap list is pushed in the popover.
class ArrangePanel : public SwitchableViewController {
public:
    explicit ArrangePanel(Ref<ArrangeObjectChooserView> page) {
        setContentSizeForViewInPopover({320, 480});
        page->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        appendView(page);
    }
    void loadView() override {
        SwitchableViewController::loadView();
        // The segment goes in before index 0 is selected, so that the index names an existing
        // segment.
        GetSegmentedControl()->insertSegmentWithTitle(String::literal(u"Arrange"), 0);
        setSelectedPageIndex(0);
        switchToViewAtIndex(0);
    }
};

TEST(ArrangeObjectChooserView, TheWrapListOffersItsEntriesAndAppliesThePick) {
    struct Case {
        bool inlineOption;
        std::vector<std::string> labels;
        std::vector<int32_t> values;
    };
    // Leaving out the inline entry shifts the rows but not the values: "None" moves to row 0 and
    // keeps value 1.
    const Case cases[] = {
        {true, {"Inline with text", "None", "Above and below", "Around"}, {0, 1, 2, 3}},
        {false, {"None", "Above and below", "Around"}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Ref<ArrangeObjectChooserView> page = make<ArrangeObjectChooserView>();
        ArrangeCallLog log;
        log.floating = true;
        log.wrap = 2;
        page->setViewDelegate(&log);
        page->setShowWrapOption(true);
        page->setShowInlineWrapOption(c.inlineOption);
        page->SetNumberOfObjectsInZList(1);
        page->SetCurrentZOrder(0);
        testing::PresentedStylePanel shown(make<ArrangePanel>(page));
        UITableViewCell* wrapRow = page->cellForRowAtIndexPath({1, 0});
        ASSERT_TRUE(wrapRow);
        EXPECT_EQ(wrapRow->text()->toUTF8(), "Wrap");
        EXPECT_EQ(wrapRow->detailText()->toUTF8(), "Above and below");
        shown.tapRow(page.get(), {1, 0});
        auto* list = dynamic_cast<GenericChooserViewController*>(shown.navigation->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->title()->toUTF8(), "Wrap Options");
        // The current choice is held by value, so it is 2 in both cases, though "Above and below"
        // sits in row 1 without the inline entry.
        EXPECT_EQ(list->value(), 2);
        std::vector<std::string> labels;
        std::vector<int32_t> values;
        for (const Ref<SelectionObject>& entry : list->selections()) {
            labels.push_back(entry->description()->toUTF8());
            values.push_back(entry->value());
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(values, c.values);
        // "Around", the last entry, picked with a tap.
        shown.tapRow(list->myTableView(), {0, int32_t(c.values.size()) - 1});
        // Value 3 becomes wrap type 1, and the second call appears because the log says the object
        // was already floating.
        EXPECT_EQ(log.calls, (std::vector<std::string>{"floating true 1", "wrap 1"}));
    }
}

}  // namespace
}  // namespace tsr
