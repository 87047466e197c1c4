// The worksheet editor's navigation bar and its bars across size changes, as a person meets them:
// the title view with the document's and the sheet's names, the right-hand button bar the editor
// builds but does not put up, the tints the shell gives, the open popover after a rotation and the
// format bar after a change of the editor's width.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/PlatformExtensions.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorksheetTitleView.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::string navigationText(const UILabel* label) {
    return label && label->text() ? label->text()->toUTF8() : std::string("(none)");
}

// The four-sheet workbook in the editor, a title given before it shows when asked.
struct NavigationEditor : SheetDocumentOnHost {
    explicit NavigationEditor(Size window, const char16_t* title = nullptr) : SheetDocumentOnHost(window) {
        const std::string fixture = "four-sheets.xlsx";
        std::filesystem::copy_file(FixturePath("sheet-editor/sheets/") + fixture, folder.native(fixture));
        editor->setShowSaveButton(true);
        if (title) editor->setTitle(String::literal(title));
        open(fixture);
    }
    ~NavigationEditor() {
        editor->dismissExistingPopovers();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    WorksheetTitleView* title() const { return cast<WorksheetTitleView>(editor->navigationItem()->titleView()); }
    static Point centre(UIView* view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    void tap(Point at) {
        host.advance(1);
        host.tap(at);
        host.advance(0.2);
    }
    // The window's pixels over a view, as last composed.
    std::vector<uint8_t> pixelsOver(UIView* view) {
        host.composeAll();
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        std::vector<uint8_t> pixels;
        for (uint32_t y = uint32_t(r.origin.y); y < uint32_t(r.origin.y + r.size.height); ++y) {
            for (uint32_t x = uint32_t(r.origin.x); x < uint32_t(r.origin.x + r.size.width); ++x) {
                uint8_t rgba[4];
                host.image()->pixelAt(x, y, rgba);
                pixels.insert(pixels.end(), rgba, rgba + 3);
            }
        }
        return pixels;
    }
    template <typename Strip>
    static Strip* stripIn(UIView* holder) {
        if (auto* strip = cast<Strip>(holder)) return strip;
        for (const Ref<UIView>& sub : holder->subviews())
            if (auto* strip = cast<Strip>(sub.get())) return strip;
        return nullptr;
    }
    std::vector<Ref<UIBarButtonItem>> formatItems() const { return editor->formatBarItems(sheet->formatBarView()); }
};

struct NavigationWindow {
    const char* name;
    Size size;
    bool tablet;
};
const NavigationWindow kNavigationWindows[] = {{"tablet", HeadlessHost::kTabletSize, true},
                                               {"phone", HeadlessHost::kPhoneSize, false}};

// The title view: the document's name over the sheet's in the bar's middle, drawn, following the
// sheet chosen and a new name; a touch on it puts the caret in the formula bar.
TEST(WorkSheetNavigation, TitleViewNamesTheDocumentAndTheSheetShown) {
    for (const NavigationWindow& window : kNavigationWindows) {
        SCOPED_TRACE(window.name);
        NavigationEditor on(window.size);
        WorksheetTitleView* title = on.title();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title, on.sheet->titleView());
        EXPECT_EQ(title->window(), on.host.window()) << "on the navigation bar";
        EXPECT_EQ(navigationText(title->mainLabel()), "four-sheets");
        EXPECT_EQ(navigationText(title->subLabel()), "Sales");
        // The bar draws the title view in place of its own title label.
        const UIView* barTitle = nullptr;
        for (const Ref<UIView>& sub : on.navigation->navigationBar()->subviews())
            if (auto* label = cast<UILabel>(sub.get()); label && label->text() && label->text()->length())
                barTitle = label;
        EXPECT_EQ(barTitle, nullptr) << "no second title on the bar";
        const Rect bar = on.navigation->navigationBar()->frame();
        EXPECT_DOUBLE_EQ(title->bounds().size.height, bar.size.height);
        EXPECT_DOUBLE_EQ(title->bounds().size.width, bar.size.width - 170);
        // The halves: the document's name in bold 17 points above, the sheet's in 14 below.
        EXPECT_DOUBLE_EQ(title->mainLabel()->frame().size.height, bar.size.height / 2);
        EXPECT_DOUBLE_EQ(title->subLabel()->frame().origin.y, bar.size.height / 2);
        EXPECT_FLOAT_EQ(title->mainLabel()->font()->pointSize(), 17);
        EXPECT_TRUE(title->mainLabel()->font()->isBold());
        EXPECT_FLOAT_EQ(title->subLabel()->font()->pointSize(), 14);

        EXPECT_FALSE(on.sheet->formulaBarView()->hasFocus());
        on.tap(NavigationEditor::centre(title));
        EXPECT_TRUE(on.sheet->formulaBarView()->hasFocus());
        on.sheet->hideKeyboard();
        on.host.runUntilIdle();

        // Another sheet chosen: its name is what the bar draws under the document's.
        const std::vector<uint8_t> before = on.pixelsOver(on.title()->subLabel());
        if (window.tablet) {
            ScrollingTabView* tabs = on.sheet->scrollingTabView();
            const Rect r = tabs->convertRectToView(tabs->bounds(), nullptr);
            on.tap({float(r.origin.x + tabs->XFromTabIndex(1) + tabs->widthOfTab(1) / 2 - tabs->contentOffset().x),
                    float(r.origin.y + 20)});
        } else {
            on.sheet->gridController()->SetWorksheetIndex(1);
            on.sheet->handleNameChange();
            on.host.runUntilIdle();
        }
        ASSERT_NE(on.title(), nullptr);
        EXPECT_EQ(navigationText(on.title()->subLabel()), "Costs");
        EXPECT_NE(on.pixelsOver(on.title()->subLabel()), before) << "the new name drawn";

        // A Save As gives the item a new name: the title follows it.
        on.item->setName(String::literal(u"Renamed"));
        on.editor->handleNameChange();
        on.host.runUntilIdle();
        EXPECT_EQ(navigationText(on.title()->mainLabel()), "Renamed");
        EXPECT_EQ(navigationText(on.title()->subLabel()), "Costs");
    }
}

// The shell's title, given before the editor shows, is the one the title view shows; a later one
// replaces it in place.
TEST(WorkSheetNavigation, ATitleGivenBeforeTheEditorShowsIsShown) {
    NavigationEditor on(HeadlessHost::kTabletSize, u"Quarterly figures");
    ASSERT_NE(on.title(), nullptr);
    EXPECT_EQ(navigationText(on.title()->mainLabel()), "Quarterly figures");
    EXPECT_EQ(navigationText(on.title()->subLabel()), "Sales");
    // The screen's own title names it where no bar shows it (a browser tab's title).
    ASSERT_NE(on.editor->title(), nullptr);
    EXPECT_EQ(on.editor->title()->toUTF8(), "Quarterly figures");
    WorksheetTitleView* shown = on.title();
    on.editor->setTitle(String::literal(u"Budget"));
    EXPECT_EQ(on.title(), shown);
    EXPECT_EQ(navigationText(shown->mainLabel()), "Budget");
    EXPECT_EQ(on.sheet->titleOverride()->toUTF8(), "Budget");
}

// The right-hand bar: not up after the set-up (the keyboard button is); built, it holds insert
// picture, space, info, space and tools, info disabled, and a second call changes nothing.
TEST(WorkSheetNavigation, RightButtonBarIsBuiltOnceAndLeftUncalled) {
    for (const NavigationWindow& window : kNavigationWindows) {
        SCOPED_TRACE(window.name);
        NavigationEditor on(window.size);
        UINavigationItem* item = on.editor->navigationItem();
        EXPECT_EQ(item->rightBarButtonItem(), on.editor->showKeyboardButton());
        EXPECT_EQ(on.editor->infoButton(), nullptr);
        on.editor->SetupRightNavigationBarToolbar();
        UIBarButtonItem* right = item->rightBarButtonItem();
        ASSERT_NE(right, nullptr);
        auto* bar = cast<TransparentToolbar>(right->customView());
        ASSERT_NE(bar, nullptr);
        EXPECT_DOUBLE_EQ(bar->frame().size.width, window.tablet ? 171 : 111);
        EXPECT_DOUBLE_EQ(bar->frame().size.height, 44);
        const std::vector<Ref<UIBarButtonItem>>& items = bar->items();
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0].get(), on.editor->insertPictureButton());
        EXPECT_EQ(items[2].get(), on.editor->infoButton());
        EXPECT_EQ(items[1], items[3]) << "one space item twice";
        EXPECT_EQ(items[1]->systemItem(), UIBarButtonItem::SystemItemFixedSpace);
        EXPECT_DOUBLE_EQ(items[1]->width(), on.editor->GetToolbarButtonSpacing());
        EXPECT_FALSE(on.editor->infoButton()->isEnabled());
        EXPECT_TRUE(items[4]->isEnabled());
        on.editor->SetupRightNavigationBarToolbar();
        EXPECT_EQ(item->rightBarButtonItem(), right);
        EXPECT_EQ(cast<TransparentToolbar>(item->rightBarButtonItem()->customView())->items()[2].get(),
                  on.editor->infoButton());
    }
}

// The shell's tints: on a tablet the format bar and its segmented controls, the bottom toolbar
// (built, never shown there) left alone; on a phone the bottom toolbar and its buttons.
TEST(WorkSheetNavigation, TintsGoToTheBarTheDeviceShows) {
    ext::UIDevice::ScopedSystemVersionOverride legacy(6100);
    Ref<UIColor> bars = UIColor::colorWithRedGreenBlueAlpha(0.6, 0.1, 0.1, 1);
    Ref<UIColor> buttons = UIColor::colorWithRedGreenBlueAlpha(0.1, 0.1, 0.6, 1);
    for (const NavigationWindow& window : kNavigationWindows) {
        SCOPED_TRACE(window.name);
        NavigationEditor on(window.size);
        auto* bottom = NavigationEditor::stripIn<SpreadsheetToolbar>(on.sheet->toolBarView());
        on.editor->setToolbarTintColor(bars.get());
        on.editor->setToolbarButtonsTintColor(buttons.get());
        if (window.tablet) {
            auto* strip = NavigationEditor::stripIn<SlidingToolbar>(on.sheet->formatBarView());
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->toolbars().front()->tintColor(), bars.get());
            EXPECT_TRUE(on.sheet->toolBarView()->superview() == nullptr) << "not in the view tree";
            if (bottom) EXPECT_NE(bottom->toolbars().front()->tintColor(), bars.get());
            size_t controls = 0;
            for (const Ref<UIBarButtonItem>& item : on.formatItems()) {
                if (auto* control = cast<UISegmentedControl>(item->customView())) {
                    EXPECT_EQ(control->tintColor(), buttons.get());
                    ++controls;
                } else {
                    EXPECT_NE(item->tintColor(), buttons.get());
                }
            }
            EXPECT_GE(controls, 7u);
        } else {
            ASSERT_NE(bottom, nullptr);
            EXPECT_EQ(bottom->toolbars().front()->tintColor(), bars.get());
            const std::vector<Ref<UIBarButtonItem>> items = on.editor->commandMenuItems(on.sheet->toolBarView());
            ASSERT_FALSE(items.empty());
            for (const Ref<UIBarButtonItem>& item : items) EXPECT_EQ(item->tintColor(), buttons.get());
        }
    }
}

// A popover open on a format-bar segment points at that segment again after the tablet turns; one
// closed before the turn stays closed.
TEST(WorkSheetNavigation, APopoverFollowsItsSegmentAcrossARotation) {
    NavigationEditor on(HeadlessHost::kTabletSize);
    on.sheet->doSelectRegion(GridRegionMake(1, 1, 2, 2, false, false));
    const std::vector<Ref<UIBarButtonItem>> items = on.formatItems();
    ASSERT_GE(items.size(), 16u);
    auto* style = cast<UISegmentedControl>(items[4]->customView());
    ASSERT_NE(style, nullptr);
    style->setSelectedSegmentIndex(2);  // the text colour's chooser
    style->sendActionsForControlEvents(UIControlEventValueChanged);
    on.host.runUntilIdle();
    Ref<UIPopoverController> popover(on.editor->popOverController());
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(on.editor->popoverSegmentIndex(), 2);
    auto segmentCentre = [&] {
        const Rect r = on.sheet->rectOfButtonInSegmentedView(style, 2);
        return style->convertPointToView({r.origin.x + r.size.width / 2, 0}, nullptr).x;
    };
    ASSERT_TRUE(on.host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0));
    on.host.runUntilIdle();
    EXPECT_EQ(on.host.window()->bounds().size.width, 768);
    ASSERT_NE(on.title(), nullptr);
    EXPECT_DOUBLE_EQ(on.title()->bounds().size.width, 768 - 170) << "the title view follows the bar";
    const double after = segmentCentre();
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverArrowDirection(), UIPopoverArrowDirectionUp);
    const Rect box = popover->popoverFrame();
    EXPECT_LE(box.origin.x, after);
    EXPECT_GE(box.origin.x + box.size.width, after);
    EXPECT_LE(box.origin.x + box.size.width, on.host.window()->bounds().size.width);

    on.editor->dismissExistingPopovers();
    on.host.runUntilIdle();
    ASSERT_TRUE(on.host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeLeft, 0));
    on.host.runUntilIdle();
    EXPECT_EQ(UIPopoverController::currentPopover(), nullptr);
    EXPECT_FALSE(popover->isPopoverVisible());
}

// The editor's area narrowed and widened again (the shell's full screen): the format bar's strip is
// laid out for the width its bar has at once, its page and its paging as wide as the bar.
TEST(WorkSheetNavigation, TheFormatBarIsLaidOutForANewWidth) {
    NavigationEditor on(HeadlessHost::kTabletSize);
    UIView* formatBar = on.sheet->formatBarView();
    auto* strip = NavigationEditor::stripIn<SlidingToolbar>(formatBar);
    ASSERT_NE(strip, nullptr);
    for (double width : {704.0, 1024.0}) {
        SCOPED_TRACE(width);
        Rect frame = formatBar->frame();
        frame.size.width = width;
        formatBar->setFrame(frame);
        on.editor->handleViewDimensionsChange();
        EXPECT_DOUBLE_EQ(strip->bounds().size.width, width);
        EXPECT_DOUBLE_EQ(strip->GetPrimaryToolbar()->frame().size.width, width);
        EXPECT_DOUBLE_EQ(strip->scrollView()->frame().size.width, width);
        EXPECT_DOUBLE_EQ(strip->pageControl()->frame().size.width, width);
    }
}

}  // namespace
