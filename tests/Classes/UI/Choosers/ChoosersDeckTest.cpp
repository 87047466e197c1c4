// The choosers filling the shapes of a deck LibreOffice made (tests/fixtures/ui/choosers/NOTE):
// on the headless tablet a fill chooser in a segmented popover and the more-colours page fill
// the three rectangles, the deck is saved through the package writer and LibreOffice's reading
// of it shows the fills chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// A one-page format chooser: the fill page, as the shape style panels show it.
class FillPageChooser : public SwitchableViewController {
public:
    FillPageChooser() {
        setContentSizeForViewInPopover({320, 480});
        Ref<PageableFillChooserView> fill = make<PageableFillChooserView>();
        fill->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        appendView(fill);
    }
    void loadView() override {
        SwitchableViewController::loadView();
        GetSegmentedControl()->insertSegmentWithTitle(String::literal(u"Fill"), 0);
        setSelectedPageIndex(0);
        switchToViewAtIndex(0);
    }
    PageableFillChooserView* fillPage() const { return static_cast<PageableFillChooserView*>(views()[0].get()); }
};

std::string deckFillHex(uint32_t packed) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", packed >> 8);
    return text;
}

struct DeckFillListener : PageableFillChooserViewDelegate {
    int changes = 0;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView*) override { ++changes; }
};

TEST(ChoosersDeck, FillsChosenOnTheScreenReachTheSavedDeck) {
    Ref<ErrorOb> error = make<ErrorOb>();
    const Ref<String> source = String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/ui/choosers/choosers.pptx");
    Ref<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXFile(source.get(), error.get(), nullptr);
    ASSERT_TRUE(deck);
    ASSERT_FALSE(deck->GetSlides().empty());
    Slide* slide = deck->GetSlides()[0].get();
    std::vector<TessaryGraphicObjectBase*> shapes;
    for (uint32_t i = 0; i < slide->GetObjectCount(); ++i)
        if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(slide->GetObjectAtIndex(i))) shapes.push_back(shape);
    ASSERT_EQ(shapes.size(), 3u);

    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    host.window()->setRootViewController(editor);
    host.runUntilIdle();

    // The first shape: the fill chooser swiped to its second page, a shade tapped.
    Ref<FillPageChooser> chooser = make<FillPageChooser>();
    Ref<UIPopoverController> popover = make<UIPopoverController>(make<TintedNavigationController>(chooser));
    // The editors size their popovers by the chooser shown.
    popover->setPopoverContentSize(chooser->contentSizeForViewInPopover());
    ASSERT_TRUE(
        popover->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(), UIPopoverArrowDirectionAny, false));
    host.runUntilIdle();
    PageableFillChooserView* fill = chooser->fillPage();
    fill->SetFillStyle(shapes[0]->GetFillStyle());
    DeckFillListener listener;
    fill->setViewDelegate(&listener);
    FillChooserView* grid = fill->pagedView()->chooserView();
    auto onScreen = [&](Point inGrid) { return grid->convertPointToView(inGrid, nullptr); };
    const Point from = fill->convertPointToView({280, 200}, nullptr), to = fill->convertPointToView({40, 200}, nullptr);
    host.drag(from, to, 10, 0.2);
    host.advance(2);
    ASSERT_EQ(fill->pageControl()->currentPage(), 1);
    // Shade 1 of swatch 9, whatever height the popover gave the page.
    const Rect swatch9 = grid->colorRects()[9]->rect();
    const double shadeHeight = std::trunc((swatch9.size.height - 9) / 4);
    host.tap(onScreen({swatch9.origin.x + 20, swatch9.origin.y + shadeHeight + 3 + shadeHeight / 2}));
    const uint32_t first = 0xFF7878FF;
    EXPECT_EQ(shapes[0]->GetFillStyle()->GetColor_(), first);
    EXPECT_EQ(listener.changes, 1);

    // The third shape: "No Fill" on the last page.
    fill->SetFillStyle(shapes[2]->GetFillStyle());
    host.drag(from, to, 10, 0.2);
    host.advance(2);
    ASSERT_EQ(fill->pageControl()->currentPage(), 2);
    const Rect noFill = grid->colorRects()[17]->rect();
    host.tap(onScreen({noFill.origin.x + noFill.size.width / 2, noFill.origin.y + noFill.size.height / 2}));
    EXPECT_EQ(grid->selectedColorRect(), grid->colorRects()[17].get());
    EXPECT_EQ(shapes[2]->GetFillStyle()->GetFillType(), kTessaryFillSolid);
    EXPECT_EQ(shapes[2]->GetFillStyle()->GetOpacity(), 0);
    popover->dismissPopoverAnimated(false);
    host.runUntilIdle();

    // The second shape: the more-colours page, its hue moved by the slider and a cell tapped,
    // applied as the editors' "Apply" does.
    Ref<ColorChooserViewController> colours = make<ColorChooserViewController>();
    colours->setColor(0x000000FF);
    Ref<UIPopoverController> second = make<UIPopoverController>(make<TintedNavigationController>(colours));
    second->setPopoverContentSize(colours->contentSizeForViewInPopoverView());
    ASSERT_TRUE(
        second->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(), UIPopoverArrowDirectionAny, false));
    host.runUntilIdle();
    tsr::UISlider* slider = colours->alphaSlider();
    const Rect thumb = slider->thumbRect();
    const Point grab = slider->convertPointToView(
        {thumb.origin.x + thumb.size.width / 2, thumb.origin.y + thumb.size.height / 2}, nullptr);
    host.drag(grab, {grab.x + 60, grab.y}, 8, 0.3);
    const int32_t hue = colours->colorChooserView()->getHue();
    EXPECT_GT(hue, 0) << "the slider moved the palette's hue";
    EXPECT_EQ(hue, int32_t(slider->value()));
    host.advance(1);
    host.tap(colours->colorChooserView()->convertPointToView({2 * 40 + 20, 3 * 40 + 20}, nullptr));
    const uint32_t picked = colours->color();
    EXPECT_EQ(picked, ColorPickerView::packedColorOf(ColorPickerView::getColorFrom(hue, 45, 3, 2)));
    TessaryFillStyle* secondFill = shapes[1]->GetFillStyle();
    secondFill->SetColor(picked);
    secondFill->SetFillType(kTessaryFillSolid);
    second->dismissPopoverAnimated(false);
    host.runUntilIdle();

    testing::TemporaryFolder folder;
    const std::string saved = folder.native("filled.pptx");
    const Ref<String> savedPath = String::fromUTF8(saved);
    Ref<ErrorOb> saveError = make<ErrorOb>();
    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXFile(deck.get(), savedPath.get(), saveError.get(), nullptr));
    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/ui/choosers/fill_listing.py '" + saved + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    // "No Fill" is read back as no fill, not as a colour nothing shows through.
    const std::string expected =
        "fill solid " + deckFillHex(first) + "\nfill solid " + deckFillHex(picked) + "\nfill none\n";
    EXPECT_EQ(run.output, expected);
}

}  // namespace
}  // namespace tsr
