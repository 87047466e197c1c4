// The style popovers formatting the objects of a deck LibreOffice made (tests/fixtures/ui/style/
// NOTE): on the headless tablet each object's popover is driven by taps and slider drags, an
// editor-like listener applies what only the editor applies (opacity, stacking order), the deck
// is saved through the package writer and LibreOffice's reading of it shows what was chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "tests/Classes/UI/Choosers/ObjectStyleTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// What the presentation editor does with the reports the choosers cannot apply themselves.
struct DeckStyleEditor : QuilletImageStyleViewControllerDelegate {
    Slide* slide;
    UIView* container;
    std::vector<uint32_t> masks;
    float lastOpacity = -1;
    explicit DeckStyleEditor(Slide* s, UIView* c) : slide(s), container(c) {}

    void propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController*, uint32_t mask) override {
        masks.push_back(mask);
    }
    std::vector<uint32_t> zOrders;
    void SetZOrder(uint32_t z, BaseOfficeDocumentFrameView* view) override {
        zOrders.push_back(z);
        slide->SetObjectZOrder(view->GetQuilletObjectBase(), z);
        Ref<BaseOfficeDocumentFrameView> keep(view);
        view->removeFromSuperview();
        container->insertSubviewAtIndex(keep, z);
    }
    void TransparencyChanged(float value, BaseOfficeDocumentFrameView* view) override {
        if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(view->GetQuilletObjectBase()))
            shape->SetFillOpacity(value);
        lastOpacity = value;
    }
    bool IsFloating(BaseOfficeDocumentFrameView*) override { return true; }
    void SetIsFloating(bool, BaseOfficeDocumentFrameView*, int32_t) override {}
    int32_t GetWrapType(BaseOfficeDocumentFrameView*) override { return 0; }
    void SetWrapType(int32_t, BaseOfficeDocumentFrameView*) override {}
};

template <class Page>
Page* pageShown(SwitchableViewController* panel) {
    SwitchableViewContainer* container = panel->GetViewContainer();
    return container && !container->subviews().empty() ? dynamic_cast<Page*>(container->subviews().front().get())
                                                       : nullptr;
}

TEST(StyleDeck, ChoicesOnTheScreenReachTheSavedDeck) {
    Ref<ErrorOb> error = make<ErrorOb>();
    const Ref<String> source = String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/ui/style/style.pptx");
    Ref<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXFile(source.get(), error.get(), nullptr);
    ASSERT_TRUE(deck);
    ASSERT_FALSE(deck->GetSlides().empty());
    Slide* slide = deck->GetSlides()[0].get();
    ASSERT_EQ(slide->GetObjectCount(), 9u);  // the picture stands last
    Ref<FloatingItemContainerView> container = make<FloatingItemContainerView>(RectMake(0, 0, 1024, 768));
    std::vector<ShapeFrameView*> views;
    for (uint32_t i = 0; i < slide->GetObjectCount(); ++i) {
        auto* view = dynamic_cast<ShapeFrameView*>(container->insertQuilletObject(slide->GetObjectAtIndex(i)));
        ASSERT_TRUE(view) << i;
        views.push_back(view);
    }
    DeckStyleEditor editor(slide, container.get());

    {  // The rectangle without text: the first variation, teal without an outline.
        Ref<QuilletShapeStyleViewController> panel = make<QuilletShapeStyleViewController>(views[1], true);
        panel->setViewDelegate(&editor);
        testing::PresentedStylePanel shown(panel);
        auto* style = pageShown<StyleChooserView>(panel.get());
        ASSERT_TRUE(style);
        shown.host.advance(1);
        auto* first = dynamic_cast<UIView*>(style->sectionHeader()->subviews().at(0).get());
        shown.host.tap(first->convertPointToView({50, 50}, nullptr));
        shown.host.advance(1);
    }
    {  // The rectangle with text: its border 7 wide in dash style 3, then opacity 0.4.
        Ref<QuilletShapeStyleViewController> panel =
            make<QuilletShapeStyleViewController>(views[0], views[0]->SupportsEmbeddedText());
        panel->setViewDelegate(&editor);
        testing::PresentedStylePanel shown(panel);
        auto* style = pageShown<StyleChooserView>(panel.get());
        ASSERT_TRUE(style);
        shown.tapRow(style, {0, 0});
        auto* full = dynamic_cast<StyleViewController*>(shown.navigation->topViewController());
        ASSERT_TRUE(full) << "Style Options opens the full style panel";
        shown.host.advance(1);
        shown.tapSegment(full, 1);
        auto* border = pageShown<BorderChooserView>(full);
        ASSERT_TRUE(border);
        ASSERT_EQ(border->numberOfSections(), 3);
        border->scrollToRowAtIndexPath({1, 1}, UITableView::ScrollPositionMiddle, false);
        shown.host.runUntilIdle();
        shown.dragSlider(border->thicknessSlider(), 7.5);
        shown.tapRow(border, {2, 3});
        shown.tapSegment(full, 2);
        auto* effects = pageShown<EffectsChooserView>(full);
        ASSERT_TRUE(effects);
        shown.host.runUntilIdle();
        shown.dragSlider(effects->slider(), 0.4);
    }
    {  // The line: a triangle at its start, a diamond at its end.
        Ref<QuilletShapeStyleViewController> panel = make<QuilletShapeStyleViewController>(views[2], false);
        panel->setViewDelegate(&editor);
        testing::PresentedStylePanel shown(panel);
        shown.tapRow(pageShown<StyleChooserView>(panel.get()), {0, 0});
        auto* full = dynamic_cast<StyleViewController*>(shown.navigation->topViewController());
        ASSERT_TRUE(full);
        auto* border = pageShown<BorderChooserView>(full);
        ASSERT_TRUE(border && border->handleArrowHeads());
        shown.tapRow(border, {1, 2});
        auto* arrows = dynamic_cast<ArrowheadViewController*>(shown.navigation->topViewController());
        ASSERT_TRUE(arrows && arrows->arrowChooserView());
        UIArrowChooserView* grid = arrows->arrowChooserView();
        shown.host.tap(grid->convertPointToView({40, 75}, nullptr));
        shown.host.tap(grid->convertPointToView({grid->frame().size.width - 40, 125}, nullptr));
    }
    {  // The front-most of the five: two steps back.
        Ref<QuilletShapeStyleViewController> panel = make<QuilletShapeStyleViewController>(views[7], false);
        panel->setViewDelegate(&editor);
        testing::PresentedStylePanel shown(panel);
        shown.tapSegment(panel.get(), 1);
        ArrangeObjectChooserView* arrange = pageShown<ArrangeObjectChooserView>(panel.get());
        ASSERT_TRUE(arrange && arrange->moveToBottomImageView());
        for (int step = 0; step < 2; ++step) {
            const Rect b = arrange->moveToBottomImageView()->bounds();
            shown.host.tap(
                arrange->moveToBottomImageView()->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr));
            shown.host.advance(0.5);
        }
    }
    EXPECT_EQ(editor.zOrders, (std::vector<uint32_t>{6, 5}));
    ASSERT_NEAR(editor.lastOpacity, 0.4, 0.01);
    EXPECT_EQ(editor.masks.front(), 0x008001FCu);

    testing::TemporaryFolder folder;
    const std::string saved = folder.native("styled.pptx");
    const Ref<String> savedPath = String::fromUTF8(saved);
    Ref<ErrorOb> saveError = make<ErrorOb>();
    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXFile(deck.get(), savedPath.get(), saveError.get(), nullptr));
    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/ui/style/style_listing.py '" + saved + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string opacity = std::to_string(int(std::lround(editor.lastOpacity * 100))) + "%";
    // A dash style 3 is a package's long dash (8 on, 3 off); the markers are LibreOffice's names for
    // a package's triangle and diamond heads.
    const std::string expected =
        "custom-shape fill=#ffffcc stroke=dash width=0.247cm dash=800%/300% start=- end=- opacity=" + opacity +
        "\n"
        "custom-shape fill=#008080 stroke=none width=0cm dash=- start=- end=- opacity=-\n"
        "line fill=none stroke=solid width=0.05cm dash=- start=msArrowEnd_20_1 end=msArrowDiamondEnd_20_1 "
        "opacity=-\n"
        "custom-shape fill=#c00000 stroke=none width=0cm dash=- start=- end=- opacity=-\n"
        "custom-shape fill=#00c000 stroke=none width=0cm dash=- start=- end=- opacity=-\n"
        "custom-shape fill=#00c0c0 stroke=none width=0cm dash=- start=- end=- opacity=-\n"
        "custom-shape fill=#0000c0 stroke=none width=0cm dash=- start=- end=- opacity=-\n"
        "custom-shape fill=#c0c000 stroke=none width=0cm dash=- start=- end=- opacity=-\n"
        "frame fill=none stroke=none width=0cm dash=- start=- end=- opacity=-\n";
    EXPECT_EQ(run.output, expected);
}

}  // namespace
}  // namespace tsr
