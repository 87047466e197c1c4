// The Border page and the arrowhead chooser: the rows shown with the outline off and on, for a
// line and for another shape; switching on from width 0; the width slider, its label and its
// limits; the dash rows, their previews and their tick; the line colour picked on the pushed
// page; and the arrowhead grid's touches, ticks and the report that reaches the page's listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/BorderChooserView.h"
#include "Classes/UI/Choosers/StyleChooserView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"
#include "tests/Classes/UI/Choosers/ObjectStyleTestSupport.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

struct BorderMaskLog : BorderChooserViewDelegate {
    std::vector<uint32_t> masks;
    void propertiesChangedInBorderChooserView(UIView*, uint32_t mask) override { masks.push_back(mask); }
};

// A one-page panel holding a border chooser, so that its pushes go onto the popover's stack.
class BorderPanel : public SwitchableViewController {
public:
    explicit BorderPanel(Ref<BorderChooserView> border) {
        setContentSizeForViewInPopover({320, 480});
        border->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        appendView(border);
    }
    void loadView() override {
        SwitchableViewController::loadView();
        GetSegmentedControl()->insertSegmentWithTitle(String::literal(u"Border"), 0);
        setSelectedPageIndex(0);
        switchToViewAtIndex(0);
    }
};

struct BorderFixture {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    Ref<BorderChooserView> border = make<BorderChooserView>();
    BorderMaskLog log;
    TessaryGraphicObjectBase* shape;

    explicit BorderFixture(bool line) {
        shape = line ? static_cast<TessaryGraphicObjectBase*>(page->NewLine(0, 0, 100, 0))
                     : static_cast<TessaryGraphicObjectBase*>(page->NewRectangle(0, 0, 100, 80));
        border->SetLineStyle(shape->GetLineStyle());
        border->setHandleArrowHeads(line);
        border->setViewDelegate(&log);
    }
};

TEST(BorderChooserView, RowsWithTheOutlineOffAndOnForALineAndAShape) {
    struct Case {
        bool line, hasLine;
        std::vector<int32_t> rows;  // per section
    };
    const Case cases[] = {
        {false, false, {1}},
        {true, false, {1}},
        {false, true, {1, 2, 5}},
        {true, true, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        BorderFixture f(c.line);
        f.shape->GetLineStyle()->SetHasLine_(c.hasLine);
        f.border->SetLineStyle(f.shape->GetLineStyle());
        ASSERT_EQ(f.border->numberOfSectionsInTableView(f.border.get()), int32_t(c.rows.size()));
        for (size_t s = 0; s < c.rows.size(); ++s)
            EXPECT_EQ(f.border->tableViewNumberOfRowsInSection(f.border.get(), int32_t(s)), c.rows[s])
                << c.line << c.hasLine << " section " << s;
    }
}

TEST(BorderChooserView, SwitchingOnFromWidthZeroSetsWidthOneFirst) {
    BorderFixture f(false);
    TessaryLineStyle* style = f.shape->GetLineStyle();
    style->SetHasLine_(false);
    style->SetThickness_(0);
    f.border->SetLineStyle(style);
    testing::PresentedStylePanel shown(make<BorderPanel>(f.border));
    EXPECT_EQ(f.border->numberOfSections(), 1);
    ASSERT_TRUE(f.border->borderOnOff());
    const Rect s = f.border->borderOnOff()->bounds();
    shown.host.tap(f.border->borderOnOff()->convertPointToView({s.size.width / 2, s.size.height / 2}, nullptr));
    shown.host.advance(1);
    EXPECT_TRUE(style->GetHasLine());
    EXPECT_EQ(style->GetThickness(), 1.0);
    EXPECT_EQ(f.border->thickness(), 1);
    EXPECT_EQ(f.log.masks, (std::vector<uint32_t>{kStyleChangedLineOnOff}));
    EXPECT_EQ(f.border->numberOfSections(), 3) << "Color, Width and the dashes appear";
}

TEST(BorderChooserView, TheWidthSliderWritesWholeWidthsAndLabelsThem) {
    BorderFixture f(false);
    TessaryLineStyle* style = f.shape->GetLineStyle();
    style->SetHasLine_(true);
    style->SetThickness_(3);
    f.border->SetLineStyle(style);
    testing::PresentedStylePanel shown(make<BorderPanel>(f.border));
    tsr::UISlider* slider = f.border->thicknessSlider();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(slider->minimumValue(), 1);
    EXPECT_EQ(slider->maximumValue(), 25);
    EXPECT_EQ(f.border->thicknessLabel()->text()->toUTF8(), "3px");
    shown.dragSlider(slider, 7.6);
    EXPECT_EQ(style->GetThickness(), 7.0);
    EXPECT_EQ(f.border->thicknessLabel()->text()->toUTF8(), "7px");
    ASSERT_FALSE(f.log.masks.empty());
    for (uint32_t mask : f.log.masks) EXPECT_EQ(mask, kStyleChangedLineThickness);

    // Exact values, and a slider whose range was lost: the width stays within 1 to 25.
    struct Case {
        double value;
        double width;
    };
    for (const Case& c : {Case{7.6, 7}, Case{24.99, 24}, Case{25, 25}}) {
        slider->setValue(c.value);
        f.border->thicknessChanged(slider);
        EXPECT_EQ(style->GetThickness(), c.width) << c.value;
    }
    Ref<tsr::UISlider> stray = make<tsr::UISlider>();
    stray->setMinimumValue(-100);
    stray->setMaximumValue(100);
    for (const Case& c : {Case{40, 25}, Case{0.4, 1}, Case{-3, 1}}) {
        stray->setValue(c.value);
        f.border->thicknessChanged(stray.get());
        EXPECT_EQ(style->GetThickness(), c.width) << c.value;
    }
}

TEST(BorderChooserView, ADashRowSetsItsStyleAndCarriesTheTick) {
    BorderFixture f(false);
    TessaryLineStyle* style = f.shape->GetLineStyle();
    style->SetHasLine_(true);
    style->SetThickness_(2);
    f.border->SetLineStyle(style);
    testing::PresentedStylePanel shown(make<BorderPanel>(f.border));
    shown.tapRow(f.border.get(), {2, 3});
    EXPECT_EQ(style->GetStyle(), 3);
    EXPECT_EQ(f.log.masks, (std::vector<uint32_t>{kStyleChangedLineDashStyle}));
    for (int32_t row = 0; row < 5; ++row) {
        f.border->scrollToRowAtIndexPath({2, row}, UITableView::ScrollPositionMiddle, false);
        shown.host.runUntilIdle();
        UITableViewCell* cell = f.border->cellForRowAtIndexPath({2, row});
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->accessoryType(),
                  row == 3 ? UITableViewCell::AccessoryCheckmark : UITableViewCell::AccessoryNone)
            << row;
        int previews = 0;
        for (const Ref<UIView>& child : cell->contentView()->subviews())
            if (auto* preview = dynamic_cast<LineStyleView*>(child.get())) {
                ++previews;
                EXPECT_EQ(preview->m_eDashStyle, row);
            }
        EXPECT_EQ(previews, 1) << "row " << row << " keeps one preview across reloads";
    }
}

TEST(BorderChooserView, DashPreviewsDrawTheirPattern) {
    struct Case {
        int32_t code;
        std::vector<double> dashes;
        graphics::LineCap cap;
    };
    const Case cases[] = {
        {0, {}, graphics::LineCap::Butt},       {1, {6, 6}, graphics::LineCap::Butt},
        {2, {12, 12}, graphics::LineCap::Butt}, {3, {24, 24}, graphics::LineCap::Butt},
        {4, {0, 12}, graphics::LineCap::Round},
    };
    for (const Case& c : cases) {
        Ref<LineStyleView> view = make<LineStyleView>(RectMake(0, 0, 280, 44), c.code);
        testing::ChooserRecording recording(44);
        view->drawRect(view->bounds(), recording.context.get());
        const auto strokes = recording.of(RecordedOperation::Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u) << c.code;
        EXPECT_EQ(strokes[0]->line.dashes, c.dashes) << c.code;
        EXPECT_EQ(strokes[0]->line.cap, c.cap) << c.code;
        EXPECT_EQ(strokes[0]->line.width, 6);
        EXPECT_EQ(testing::PackedOf(strokes[0]->color), 0x000000FFu);
        const Rect line = recording.userBounds(*strokes[0]);
        EXPECT_NEAR(line.origin.x, 28, 1e-9);
        EXPECT_NEAR(line.size.width, 224, 1e-9);
        EXPECT_NEAR(line.origin.y, 22, 1e-9);
    }
}

TEST(BorderChooserView, TheLineColourIsPickedOnAPushedPage) {
    BorderFixture f(false);
    TessaryLineStyle* style = f.shape->GetLineStyle();
    style->SetHasLine_(true);
    style->SetThickness_(2);
    f.border->SetLineStyle(style);
    Ref<BorderPanel> panel = make<BorderPanel>(f.border);
    testing::PresentedStylePanel shown(panel);
    shown.tapRow(f.border.get(), {1, 0});
    auto* colours = dynamic_cast<FillColorViewController*>(shown.navigation->topViewController());
    ASSERT_TRUE(colours) << "the colour page is pushed inside the popover";
    EXPECT_EQ(colours->title()->toUTF8(), "Choose Line Color");
    colours->chooserView()->colorWasChosen(0xFF7878FF);
    EXPECT_EQ(style->GetColor_(), 0xFF7878FFu);
    EXPECT_EQ(style->GetOpacity(), 1.0);
    colours->chooserView()->colorWasChosen(0xFFFFFF00);  // "No Fill"
    EXPECT_EQ(style->GetColor_(), 0xFFFFFFFFu);
    EXPECT_EQ(style->GetOpacity(), 0.0) << "no colour leaves the outline unseen rather than white";
    EXPECT_EQ(f.log.masks, (std::vector<uint32_t>{kStyleChangedLineColor, kStyleChangedLineColor}));
    EXPECT_EQ(f.border->previewRect()->selectedColor(), 0xFFFFFFFFu) << "the swatch follows after the reload";
}

struct ArrowGrid {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    TessaryLine* line = page->NewLine(0, 0, 100, 0);
    Ref<UIArrowChooserView> grid = make<UIArrowChooserView>(RectMake(0, 0, 280, 250));
    ArrowGrid() {
        grid->setLineObject(line);
        grid->layoutIfNeeded();
    }
};

TEST(UIArrowChooserView, ExampleLinesStandInRowsByKindStartLeftEndRight) {
    ArrowGrid g;
    ASSERT_EQ(g.grid->exampleLines().size(), 8u);
    const int32_t styles[] = {1, 1, 3, 3, 4, 4, 2, 2};
    for (size_t i = 0; i < 8; ++i) {
        BaseOfficeDocumentFrameView* example = g.grid->exampleLines()[i].get();
        auto* line = dynamic_cast<TessaryLine*>(example->GetQuilletObjectBase());
        ASSERT_TRUE(line);
        EXPECT_EQ(i % 2 == 0 ? line->GetStartArrowheadStyle() : line->GetEndArrowheadStyle(), styles[i]) << i;
        EXPECT_EQ(i % 2 == 0 ? line->GetEndArrowheadStyle() : line->GetStartArrowheadStyle(), 0) << i;
        EXPECT_EQ(example->frame(), RectMake(i % 2 ? 150 : 10, 50.0 * (1 + i / 2), 100, 50)) << i;
        EXPECT_FALSE(example->isUserInteractionEnabled());
        EXPECT_EQ(UIArrowChooserView::rowFromArrowheadType(styles[i]), int32_t(1 + i / 2));
    }
    EXPECT_EQ(UIArrowChooserView::rowFromArrowheadType(0), 0);
    EXPECT_EQ(UIArrowChooserView::rowFromArrowheadType(5), 0) << "the open arrow has no row";
    EXPECT_EQ(UIArrowChooserView::rowFromArrowheadType(-1), 0);
}

struct ArrowReportLog : ArrowheadViewControllerDelegate {
    int reports = 0;
    void propertiesChangedInArrowheadViewController() override { ++reports; }
};

TEST(UIArrowChooserView, TouchesSetTheArrowheadOfTheirHalfAndRow) {
    struct Case {
        Point at;
        int32_t start, end;  // after the touch, from start 1 and end 3
        bool reported;
    };
    const Case cases[] = {
        {{60, 175}, 4, 3, true},  // left half of row 3: oval start
        {{200, 20}, 1, 0, true},  // right half of row 0: no end
        {{200, 225}, 1, 2, true},  // right half of row 4: stealth end
        {{20, 60}, 1, 3, true},  // left of row 1: triangle start
        {{60, 260}, 1, 3, false},  // below the grid: nothing
        {{200, 1000}, 1, 3, false},
    };
    for (const Case& c : cases) {
        ArrowGrid g;
        g.line->SetStartArrowheadStyle_(1);
        g.line->SetEndArrowheadStyle_(3);
        Ref<ArrowheadViewController> controller = make<ArrowheadViewController>();
        ArrowReportLog log;
        controller->setViewDelegate(&log);
        g.grid->setViewDelegate(controller.get());
        HeadlessHost host;
        host.window()->addSubview(g.grid);
        host.runUntilIdle();
        host.tap(g.grid->convertPointToView(c.at, nullptr));
        EXPECT_EQ(g.line->GetStartArrowheadStyle(), c.start) << c.at.x << "," << c.at.y;
        EXPECT_EQ(g.line->GetEndArrowheadStyle(), c.end) << c.at.x << "," << c.at.y;
        EXPECT_EQ(log.reports, c.reported ? 1 : 0) << c.at.x << "," << c.at.y;
        g.grid->removeFromSuperview();
    }
}

TEST(UIArrowChooserView, TicksMarkTheRowsOfBothEnds) {
    ArrowGrid g;
    g.line->SetStartArrowheadStyle_(5);  // the open arrow: shown as none
    g.line->SetEndArrowheadStyle_(2);  // stealth, row 4
    testing::ChooserRecording recording(250);
    HeadlessHost host;
    host.window()->addSubview(g.grid);
    host.runUntilIdle();
    g.grid->drawHierarchyInContext(recording.context.get(), g.grid->bounds());
    std::vector<Rect> ticks;
    for (const RecordedOperation* stroke : recording.of(RecordedOperation::Kind::Stroke))
        if (stroke->line.width == 3 &&
            testing::PackedOf(stroke->color) == testing::PackedOf(graphics::Color::rgb(0.2, 0.4, 0.7, 1)))
            ticks.push_back(recording.userBounds(*stroke));
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0].origin.x, 140 - 22.5, 1e-6);
    EXPECT_NEAR(ticks[0].origin.y, 50.0 / 3, 1e-4) << "left tick in the None row";
    EXPECT_NEAR(ticks[1].origin.x, 280 - 22.5, 1e-6);
    EXPECT_NEAR(ticks[1].origin.y, 200 + 50.0 / 3, 1e-4) << "right tick in the stealth row";
    EXPECT_NEAR(ticks[1].size.width, 15, 1e-6);
    const auto captions = recording.of(RecordedOperation::Kind::Glyphs);
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[0]->glyphs.text, u"None");
    g.grid->removeFromSuperview();
}

TEST(BorderChooserView, ArrowheadsPushedFromALineReachTheListenerAsADashChange) {
    BorderFixture f(true);
    auto* line = static_cast<TessaryLine*>(f.shape);
    line->GetLineStyle()->SetHasLine_(true);
    f.border->SetLineStyle(line->GetLineStyle());
    testing::PresentedStylePanel shown(make<BorderPanel>(f.border));
    shown.tapRow(f.border.get(), {1, 2});
    auto* arrows = dynamic_cast<ArrowheadViewController*>(shown.navigation->topViewController());
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->title()->toUTF8(), "Arrowhead Options");
    EXPECT_EQ(arrows->lineObject(), line);
    UIArrowChooserView* grid = arrows->arrowChooserView();
    ASSERT_TRUE(grid);
    shown.host.tap(grid->convertPointToView({40, 75}, nullptr));
    shown.host.tap(grid->convertPointToView({grid->frame().size.width - 40, 125}, nullptr));
    EXPECT_EQ(line->GetStartArrowheadStyle(), 1);
    EXPECT_EQ(line->GetEndArrowheadStyle(), 3);
    EXPECT_EQ(f.log.masks, (std::vector<uint32_t>{kStyleChangedLineDashStyle, kStyleChangedLineDashStyle}));
}

}  // namespace
}  // namespace tsr
