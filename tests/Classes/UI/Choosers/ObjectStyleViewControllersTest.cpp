// The style popovers of floating objects and of an inline picture: their segments per kind, the
// stacking range taken from the object's container, each page's report as the listener receives
// it (with the frame view, or with no picture for the inline panel), the wrap section in the
// word processor only, and every report dropped without a listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "tests/Classes/UI/Choosers/ObjectStyleTestSupport.h"

namespace tsr {
namespace {

std::vector<std::string> segmentTitles(SwitchableViewController* panel) {
    std::vector<std::string> titles;
    tsr::UISegmentedControl* control = panel->GetSegmentedControl();
    for (size_t i = 0; i < control->numberOfSegments(); ++i)
        titles.push_back(control->titleForSegmentAtIndex(i)->toUTF8());
    return titles;
}

// A slide-like container of five shapes, back to front.
struct FiveShapes {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    Ref<UIView> container = make<UIView>(RectMake(0, 0, 800, 600));
    std::vector<Ref<RectangleFrameView>> views;
    FiveShapes() {
        for (int i = 0; i < 5; ++i) {
            Ref<RectangleFrameView> view = make<RectangleFrameView>(RectMake(20 * i, 20 * i, 100, 80));
            view->SetQuilletObjectBase(page->NewRectangle(i, i, i + 1, i + 1));
            container->addSubview(view);
            views.push_back(view);
        }
    }
};

TEST(ObjectStyleViewControllers, SegmentsPerController) {
    FiveShapes shapes;
    Ref<ImageFrameView> picture = make<ImageFrameView>(RectMake(0, 0, 100, 80));
    picture->SetQuilletObjectBase(shapes.page->NewImage(0, 0, 100, 80));
    Ref<ChartFrameView> chart = make<ChartFrameView>(RectMake(0, 0, 100, 80));
    struct Case {
        const char* what;
        Ref<SwitchableViewController> panel;
        std::vector<std::string> segments;
    };
    const Case cases[] = {
        {"shape with text",
         make<QuilletShapeStyleViewController>(shapes.views[0].get(), true),
         {"Style", "Text", "Arrange"}},
        {"shape without text",
         make<QuilletShapeStyleViewController>(shapes.views[0].get(), false),
         {"Style", "Arrange"}},
        {"picture", make<QuilletImageStyleViewController>(picture.get()), {"Style", "Arrange"}},
        {"chart", make<QuilletChartStyleViewController>(chart.get()), {"Arrange"}},
        {"inline picture", make<InlineImageStyleViewController>(nullptr), {"Arrange"}},
    };
    for (const Case& c : cases) {
        testing::PresentedStylePanel shown(c.panel);
        EXPECT_EQ(segmentTitles(c.panel.get()), c.segments) << c.what;
        EXPECT_EQ(c.panel->views().size(), c.segments.size()) << c.what;
        EXPECT_EQ(c.panel->GetSegmentedControl()->selectedSegmentIndex(), 0) << c.what;
        EXPECT_TRUE(dynamic_cast<ArrangeObjectChooserView*>(c.panel->views().back().get())) << c.what;
        EXPECT_EQ(c.panel->contentSizeForViewInPopover(), (Size{320, 480}));
        // The last segment tapped shows the Arrange page.
        shown.tapSegment(c.panel.get(), c.segments.size() - 1);
        SwitchableViewContainer* container = c.panel->GetViewContainer();
        ASSERT_FALSE(container->subviews().empty());
        EXPECT_EQ(container->subviews().front().get(), c.panel->views().back().get()) << c.what;
    }
}

TEST(ObjectStyleViewControllers, TheStackingRangeComesFromTheContainer) {
    FiveShapes shapes;
    Ref<UIView> alone = make<UIView>(RectMake(0, 0, 300, 300));
    Ref<RectangleFrameView> only = make<RectangleFrameView>(RectMake(0, 0, 100, 80));
    only->SetQuilletObjectBase(shapes.page->NewRectangle(0, 0, 1, 1));
    alone->addSubview(only);
    struct Case {
        ShapeFrameView* view;
        double maximum, value;
    };
    for (const Case& c :
         {Case{only.get(), 0, 0}, Case{shapes.views[4].get(), 4, 4}, Case{shapes.views[1].get(), 4, 1}}) {
        Ref<QuilletShapeStyleViewController> panel = make<QuilletShapeStyleViewController>(c.view, false);
        ArrangeObjectChooserView* arrange = panel->arrangeView();
        ASSERT_TRUE(arrange);
        EXPECT_EQ(arrange->slider()->maximumValue(), c.maximum);
        EXPECT_EQ(arrange->slider()->value(), c.value);
    }
}

TEST(ObjectStyleViewControllers, ReportsReachTheListenerWithTheFrameView) {
    FiveShapes shapes;
    ShapeFrameView* view = shapes.views[2].get();
    Ref<QuilletShapeStyleViewController> panel = make<QuilletShapeStyleViewController>(view, false);
    testing::ObjectStyleCallLog log;
    log.floating = true;
    log.wrap = 2;
    panel->setViewDelegate(&log);
    ArrangeObjectChooserView* arrange = panel->arrangeView();
    arrange->setViewDelegate(panel.get());
    auto* style = dynamic_cast<StyleChooserView*>(panel->views()[0].get());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->viewDelegate(), panel.get());
    EXPECT_EQ(style->shapeFrameView(), view);

    arrange->moveHigher(nullptr);  // from 2 of 5
    panel->TransparencyChanged(0.4f, nullptr);
    panel->propertiesChangedInBorderChooserView(nullptr, 0x20);
    panel->propertiesChangedInPageableFillChooserView(nullptr);
    EXPECT_TRUE(panel->IsFloating());
    EXPECT_EQ(panel->GetWrapType(), 2);
    arrange->SetWrapAttributesFromWrapTypeChooserValue(3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"zorder 3", "opacity 0.400", "mask 0x20", "mask 0x80",
                                                   "floating true 1", "wrap 1"}));
    for (BaseOfficeDocumentFrameView* named : log.frameViews) EXPECT_EQ(named, view);
    EXPECT_EQ(log.maskSenders, (std::vector<SwitchableViewController*>{panel.get(), panel.get()}));
}

TEST(ObjectStyleViewControllers, WithoutAListenerEveryReportIsDropped) {
    FiveShapes shapes;
    Ref<QuilletImageStyleViewController> picture = make<QuilletImageStyleViewController>(shapes.views[0].get());
    Ref<QuilletChartStyleViewController> chart = make<QuilletChartStyleViewController>(nullptr);
    for (ObjectStyleRelayController* panel : {static_cast<ObjectStyleRelayController*>(picture.get()),
                                              static_cast<ObjectStyleRelayController*>(chart.get())}) {
        EXPECT_FALSE(panel->IsFloating());
        EXPECT_EQ(panel->GetWrapType(), 0);
        panel->SetZOrder(1);
        panel->SetIsFloating(true, 1);
        panel->SetWrapType(1);
        panel->TransparencyChanged(0.5f, nullptr);
        panel->propertiesChangedInBorderChooserView(nullptr, 0x08);
        EXPECT_EQ(panel->arrangeView()->GetWrapOptionText()->toUTF8(), "Inline with text");
    }
    // A chart in no container stands alone.
    EXPECT_EQ(chart->arrangeView()->slider()->maximumValue(), 0);
}

TEST(ObjectStyleViewControllers, TheWrapSectionOnlyInTheWordProcessor) {
    FiveShapes shapes;
    Ref<ImageFrameView> picture = make<ImageFrameView>(RectMake(0, 0, 100, 80));
    picture->SetQuilletObjectBase(shapes.page->NewImage(0, 0, 100, 80));
    shapes.container->addSubview(picture);
    Ref<ChartFrameView> chart = make<ChartFrameView>(RectMake(0, 0, 100, 80));
    Ref<QuilletShapeStyleViewController> shape = make<QuilletShapeStyleViewController>(shapes.views[0].get(), true);
    Ref<QuilletImageStyleViewController> image = make<QuilletImageStyleViewController>(picture.get());
    Ref<QuilletChartStyleViewController> graph = make<QuilletChartStyleViewController>(chart.get());
    for (ObjectStyleRelayController* panel :
         {static_cast<ObjectStyleRelayController*>(shape.get()), static_cast<ObjectStyleRelayController*>(image.get()),
          static_cast<ObjectStyleRelayController*>(graph.get())}) {
        ArrangeObjectChooserView* arrange = panel->arrangeView();
        EXPECT_EQ(arrange->numberOfSectionsInTableView(arrange), 1) << "the presentation editor: z-order only";
    }
    shape->SetShowWrapOption(true);
    image->SetShowWrapOption(true);
    graph->SetShowWrapOption(true);
    for (ObjectStyleRelayController* panel :
         {static_cast<ObjectStyleRelayController*>(shape.get()), static_cast<ObjectStyleRelayController*>(image.get()),
          static_cast<ObjectStyleRelayController*>(graph.get())}) {
        ArrangeObjectChooserView* arrange = panel->arrangeView();
        EXPECT_EQ(arrange->numberOfSectionsInTableView(arrange), 2);
        EXPECT_TRUE(arrange->showInlineWrapOption());
    }
}

TEST(InlineImageStyleViewController, TheInlinePictureFloatsThroughOneCallAndNeverStacks) {
    Ref<InlineImageStyleViewController> panel = make<InlineImageStyleViewController>(nullptr);
    testing::ObjectStyleCallLog log;
    log.floating = true;  // whatever the editor says, the panel's picture is inline
    panel->setViewDelegate(&log);
    testing::PresentedStylePanel shown(panel);
    ArrangeObjectChooserView* arrange = panel->arrangeView();
    ASSERT_TRUE(arrange);
    EXPECT_TRUE(arrange->disableZOrder());
    EXPECT_EQ(arrange->numberOfSectionsInTableView(arrange), 2);
    EXPECT_EQ(arrange->GetWrapSelectionIndex(), 0) << "shown as not floating";
    arrange->SetNumberOfObjectsInZList(3);
    arrange->SetCurrentZOrder(1);
    arrange->slider()->setValue(2);
    arrange->sliderChanged(arrange->slider());
    EXPECT_FALSE(arrange->moveToTopImageView() && arrange->moveToTopImageView()->isEnabled());
    EXPECT_TRUE(log.calls.empty()) << "the stacking order does nothing here";
    arrange->SetWrapAttributesFromWrapTypeChooserValue(3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"floating true 1"}));
    for (InlineItem* picture : log.pictures) EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(panel->GetWrapType(), log.wrap);
}

}  // namespace
}  // namespace tsr
