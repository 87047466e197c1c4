// The Style page's variations: the six looks by object kind, their places in the header and what
// the header draws there, a kind without a preview, the choice written into the real object and
// reported, a text variation's style reaching the real text, the bulge outliving nothing, and
// the full style panel's pages by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/Choosers/StyleChooserView.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"
#include "tests/Classes/UI/Choosers/ObjectStyleTestSupport.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

struct VariationLog : ObjectStyleListener {
    std::vector<uint32_t> masks;
    std::vector<UIView*> senders;
    void propertiesChangedInBorderChooserView(UIView* chooser, uint32_t mask) override {
        senders.push_back(chooser);
        masks.push_back(mask);
    }
    void TransparencyChanged(float, EffectsChooserView*) override {}
};

// A real object on a page with its frame view, and the Style page laid out for it, 320 wide.
struct VariedObject {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    Ref<ShapeFrameView> frameView;
    Ref<StyleChooserView> chooser = make<StyleChooserView>(RectMake(0, 0, 320, 460), UITableView::StylePlain);
    VariationLog log;

    explicit VariedObject(Ref<ShapeFrameView> view, TessaryObjectBase* object) : frameView(std::move(view)) {
        frameView->SetQuilletObjectBase(object);
        chooser->setShapeFrameView(frameView.get());
        chooser->setViewDelegate(&log);
    }
    void layOut() { chooser->layoutIfNeeded(); }
    std::vector<ShapeFrameView*> previews() {
        std::vector<ShapeFrameView*> found;
        for (const Ref<UIView>& child : chooser->sectionHeader()->subviews())
            found.push_back(dynamic_cast<ShapeFrameView*>(child.get()));
        return found;
    }
    static TessaryGraphicObjectBase* modelOf(ShapeFrameView* view) {
        return dynamic_cast<TessaryGraphicObjectBase*>(view->GetQuilletObjectBase());
    }
};

// A light document holding one paragraph of text, as a shape's text view shows it.
Ref<ShapeTextView> textViewWith(const char16_t* text) {
    Ref<ShapeTextView> view = make<ShapeTextView>(RectMake(0, 0, 100, 40));
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = document->addParagraph();
    paragraph->addText(String::literal(text).get());
    view->setDocument(document);
    return view;
}

struct LineLook {
    uint32_t colour;
    double thickness;
    int32_t dash;
    bool on;
};

TEST(StyleChooserView, ALineVariesInWeightAndDash) {
    VariedObject o(make<LineFrameView>(RectMake(0, 0, 100, 40)), nullptr);
    TessaryLine* line = o.page->NewLine(0, 0, 90, 30);
    line->SetHasLine_(true);
    line->GetLineStyle()->SetColor_(0x123456FF);
    o.frameView->SetQuilletObjectBase(line);
    o.layOut();
    const LineLook looks[] = {
        {0x000000FF, 1, 0, true}, {0x808080FF, 1, 0, true}, {0x808080FF, 3, 0, true},
        {0x000000FF, 5, 4, true}, {0x000000FF, 5, 2, true}, {0x000000FF, 5, 1, true},
    };
    const std::vector<ShapeFrameView*> previews = o.previews();
    ASSERT_EQ(previews.size(), 6u);
    for (size_t v = 0; v < 6; ++v) {
        ASSERT_TRUE(dynamic_cast<ExampleLine*>(previews[v])) << v;
        TessaryLineStyle* L = VariedObject::modelOf(previews[v])->GetLineStyle();
        EXPECT_EQ(L->GetColor_(), looks[v].colour) << v;
        EXPECT_EQ(L->GetThickness(), looks[v].thickness) << v;
        EXPECT_EQ(L->GetStyle(), looks[v].dash) << v;
        EXPECT_EQ(L->GetHasLine(), looks[v].on) << v << ": a line's own flag stays";
    }
    EXPECT_EQ(line->GetLineStyle()->GetColor_(), 0x123456FFu) << "the real line is untouched until a tap";
}

TEST(StyleChooserView, APictureGetsSixFrames) {
    VariedObject o(make<ImageFrameView>(RectMake(0, 0, 100, 80)), nullptr);
    o.frameView->SetQuilletObjectBase(o.page->NewImage(0, 0, 100, 80));
    o.layOut();
    const LineLook looks[] = {
        {0x000000FF, 1, 0, false}, {0x000000FF, 5, 0, true}, {0x000000FF, 10, 0, true},
        {0x000000FF, 5, 4, true},  {0x000000FF, 5, 1, true}, {0x000000FF, 5, 2, true},
    };
    const std::vector<ShapeFrameView*> previews = o.previews();
    ASSERT_EQ(previews.size(), 6u);
    for (size_t v = 0; v < 6; ++v) {
        ASSERT_TRUE(dynamic_cast<ExampleImage*>(previews[v])) << v;
        TessaryGraphicObjectBase* copy = VariedObject::modelOf(previews[v]);
        TessaryLineStyle* L = copy->GetLineStyle();
        EXPECT_EQ(L->GetThickness(), looks[v].thickness) << v;
        EXPECT_EQ(L->GetStyle(), looks[v].dash) << v;
        EXPECT_EQ(L->GetHasLine(), looks[v].on) << v;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        copy->GetExtent(&x0, &y0, &x1, &y1);
        EXPECT_EQ((std::vector<double>{x0, y0, x1, y1}), (std::vector<double>{0, 0, 110, 95})) << v;
    }
}

TEST(StyleChooserView, AShapeWithoutTextGetsFillColoursAndOutlines) {
    VariedObject o(make<RectangleFrameView>(RectMake(0, 0, 100, 80)), nullptr);
    QuilletRectangle* shape = o.page->NewRectangle(0, 0, 100, 80);
    shape->GetFillStyle()->SetColor_(0xFFCC00FF);
    shape->GetFillStyle()->SetFillType_(kTessaryFillSolid);
    o.frameView->SetQuilletObjectBase(shape);
    o.layOut();
    struct Look {
        uint32_t fill;
        int32_t fillType;
        LineLook line;
    };
    const Look looks[] = {
        {0x008080FF, 1, {0x000000FF, 0, 0, false}}, {0x008000FF, 1, {0x000000FF, 0, 0, false}},
        {0x800000FF, 1, {0x000000FF, 0, 0, false}}, {0x8040C8FF, 1, {0x000000FF, 0, 0, false}},
        {0xFFCC00FF, 1, {0xFFFFFFFF, 3, 0, true}},  {0xFFCC00FF, 0, {0x000000FF, 1, 0, true}},
    };
    const std::vector<ShapeFrameView*> previews = o.previews();
    ASSERT_EQ(previews.size(), 6u);
    for (size_t v = 0; v < 6; ++v) {
        ASSERT_TRUE(dynamic_cast<ExampleRectangle*>(previews[v])) << v;
        TessaryGraphicObjectBase* copy = VariedObject::modelOf(previews[v]);
        EXPECT_EQ(copy->GetFillStyle()->GetColor_(), looks[v].fill) << v;
        EXPECT_EQ(copy->GetFillStyle()->GetFillType(), looks[v].fillType) << v;
        EXPECT_EQ(copy->GetLineStyle()->GetColor_(), looks[v].line.colour) << v;
        EXPECT_EQ(copy->GetLineStyle()->GetThickness(), looks[v].line.thickness) << v;
        EXPECT_EQ(copy->GetLineStyle()->GetHasLine(), looks[v].line.on) << v;
        EXPECT_NE(copy, shape);
    }
}

TEST(StyleChooserView, PreviewsStandInTheirPlacesAndDrawThere) {
    VariedObject o(make<RectangleFrameView>(RectMake(0, 0, 100, 80)), nullptr);
    o.frameView->SetQuilletObjectBase(o.page->NewRectangle(0, 0, 100, 80));
    EXPECT_FLOAT_EQ(o.chooser->GetShapeWidth(), 115);
    HeadlessHost host;
    host.window()->addSubview(o.chooser);
    host.runUntilIdle();
    host.advance(1);
    const std::vector<ShapeFrameView*> previews = o.previews();
    ASSERT_EQ(previews.size(), 6u);
    const Rect places[] = {RectMake(30, 27, 115, 100),   RectMake(175, 27, 115, 100), RectMake(30, 154, 115, 100),
                           RectMake(175, 154, 115, 100), RectMake(30, 281, 115, 100), RectMake(175, 281, 115, 100)};
    BaseOfficeDocumentFrameView* header = o.chooser->sectionHeader();
    EXPECT_EQ(header->superview() != nullptr, true) << "the header is the table's section header";
    EXPECT_EQ(o.chooser->rectForHeaderInSection(0).size.height, StyleChooserView::kHeaderHeight);
    testing::ChooserRecording recording(header->bounds().size.height);
    header->drawHierarchyInContext(recording.context.get(), header->bounds());
    const uint32_t fills[] = {0x008080FF, 0x008000FF, 0x800000FF, 0x8040C8FF};
    for (size_t v = 0; v < 6; ++v) {
        EXPECT_EQ(previews[v]->frame(), places[v]) << v;
        EXPECT_TRUE(previews[v]->transform() == Transform{}) << "the grow animation has ended";
        if (v >= 4) continue;
        bool drawnInPlace = false;
        for (const RecordedOperation* fill : recording.of(RecordedOperation::Kind::Fill)) {
            const Rect at = recording.userBounds(*fill);
            if (testing::PackedOf(fill->color) == fills[v] && at.origin.x >= places[v].origin.x - 1 &&
                at.origin.x + at.size.width <= places[v].origin.x + places[v].size.width + 1 &&
                at.origin.y >= places[v].origin.y - 1 && at.origin.y + at.size.height <= places[v].origin.y + 101)
                drawnInPlace = true;
        }
        EXPECT_TRUE(drawnInPlace) << "variation " << v << " draws its fill inside its place";
    }
    o.chooser->removeFromSuperview();
}

TEST(StyleChooserView, AKindWithoutAPreviewLeavesTheHeaderEmpty) {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    Ref<QuilletParallelogram> shape = make<QuilletParallelogram>(page.get());
    VariedObject o(make<ShapeFrameView>(RectMake(0, 0, 100, 80)), shape.get());
    o.layOut();
    EXPECT_TRUE(o.previews().empty());
    EXPECT_FALSE(o.chooser->needsVariationLayout());
}

TEST(StyleChooserView, ChoosingFillVariationFiveLeavesTheShapeUnfilledWithABlackOutline) {
    VariedObject o(make<RectangleFrameView>(RectMake(0, 0, 100, 80)), nullptr);
    QuilletRectangle* shape = o.page->NewRectangle(0, 0, 100, 80);
    shape->GetFillStyle()->SetColor_(0x3366CCFF);
    shape->GetFillStyle()->SetFillType_(kTessaryFillSolid);
    shape->SetHasLine_(false);
    o.frameView->SetQuilletObjectBase(shape);
    HeadlessHost host;
    host.window()->addSubview(o.chooser);
    host.runUntilIdle();
    host.advance(1);
    ShapeFrameView* fifth = o.previews().at(5);
    host.tap(fifth->convertPointToView({50, 50}, nullptr));
    host.advance(0.1);
    EXPECT_EQ(shape->GetFillStyle()->GetFillType(), kTessaryFillNone);
    EXPECT_TRUE(shape->GetLineStyle()->GetHasLine());
    EXPECT_EQ(shape->GetLineStyle()->GetThickness(), 1.0);
    EXPECT_EQ(shape->GetLineStyle()->GetColor_(), 0x000000FFu);
    EXPECT_EQ(o.log.masks, (std::vector<uint32_t>{0x008001FC}));
    EXPECT_EQ(o.log.senders, (std::vector<UIView*>{o.chooser.get()}));
    EXPECT_FALSE(fifth->transform() == Transform{}) << "the chosen copy bulges";
    host.advance(1);
    EXPECT_TRUE(fifth->transform() == Transform{});
    // The copies stay as they were: the same six looks remain on offer.
    EXPECT_EQ(VariedObject::modelOf(o.previews()[0])->GetFillStyle()->GetColor_(), 0x008080FFu);
    o.chooser->removeFromSuperview();
}

TEST(StyleChooserView, ThePopoverClosingDuringTheBulgeReleasesTheCopies) {
    WeakRef<ShapeFrameView> copy;
    HeadlessHost host;
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    Ref<RectangleFrameView> frameView = make<RectangleFrameView>(RectMake(0, 0, 100, 80));
    frameView->SetQuilletObjectBase(page->NewRectangle(0, 0, 100, 80));
    VariationLog log;
    {
        Ref<StyleChooserView> chooser = make<StyleChooserView>(RectMake(0, 0, 320, 460), UITableView::StylePlain);
        chooser->setShapeFrameView(frameView.get());
        chooser->setViewDelegate(&log);
        host.window()->addSubview(chooser);
        host.runUntilIdle();
        host.advance(1);
        auto* first = dynamic_cast<ShapeFrameView*>(chooser->sectionHeader()->subviews().at(0).get());
        copy = first;
        host.tap(first->convertPointToView({50, 50}, nullptr));
        host.advance(0.05);
        ASSERT_EQ(log.masks.size(), 1u);
        chooser->removeFromSuperview();
    }
    host.advance(1);
    EXPECT_FALSE(copy.lock()) << "no stage of the animation keeps a copy of a closed chooser";
}

TEST(StyleChooserView, ATextShapeVariesItsTextAndPassesTheChosenStyleOn) {
    VariedObject o(make<RectangleFrameView>(RectMake(0, 0, 100, 80)), nullptr);
    QuilletRectangle* shape = o.page->NewRectangle(0, 0, 100, 80);
    o.frameView->SetQuilletObjectBase(shape);
    Ref<ShapeTextView> realText = textViewWith(u"Quarterly results");
    o.frameView->SetShapeTextView(realText);
    HeadlessHost host;
    host.window()->addSubview(o.chooser);
    host.runUntilIdle();
    host.advance(1);
    const std::vector<ShapeFrameView*> previews = o.previews();
    ASSERT_EQ(previews.size(), 6u);
    struct Look {
        bool bold, italic;
        uint32_t colour;
        int32_t mask;
    };
    const Look looks[] = {{false, false, 0x000000FF, 0x23},
                          {true, false, 0x000000FF, 1},
                          {false, true, 0x000000FF, 2},
                          {false, false, 0xA0A0A0FF, 0x20}};
    for (size_t v = 0; v < 6; ++v) {
        auto* text = dynamic_cast<ShapeTextView*>(previews[v]->GetShapeTextView());
        ASSERT_TRUE(text && text->document()) << v;
        auto* paragraph = dynamic_cast<Paragraph*>(text->document()->lastDocumentObject());
        ASSERT_TRUE(paragraph && paragraph->blockCount() > 0) << v;
        EXPECT_EQ(paragraph->textFromDocumentObject()->toUTF8().rfind("Text", 0), 0u) << v;
        const StyleChange* style = paragraph->blockAtIndex(0)->style();
        EXPECT_EQ(style->fontSize(), 18.0f) << v;
        if (v < 4) {
            EXPECT_EQ(style->bold(), looks[v].bold) << v;
            EXPECT_EQ(style->italic(), looks[v].italic) << v;
            EXPECT_EQ(style->color(), looks[v].colour) << v;
            EXPECT_EQ(VariedObject::modelOf(previews[v])->GetFillStyle()->GetFillType(),
                      shape->GetFillStyle()->GetFillType())
                << "text variations leave the fill";
        }
    }
    EXPECT_EQ(VariedObject::modelOf(previews[4])->GetLineStyle()->GetColor_(), 0xFFFFFFFFu);
    EXPECT_EQ(VariedObject::modelOf(previews[5])->GetLineStyle()->GetThickness(), 1.0);

    // The bold one chosen: the real text becomes bold, and only bold changes.
    host.tap(previews[1]->convertPointToView({50, 50}, nullptr));
    host.advance(1);
    auto* real = dynamic_cast<Paragraph*>(realText->document()->lastDocumentObject());
    ASSERT_TRUE(real);
    const StyleChange* chosen = real->blockAtIndex(0)->style();
    EXPECT_TRUE(chosen->bold());
    EXPECT_FALSE(chosen->italic());
    EXPECT_NE(chosen->fontSize(), 18.0f) << "the size the previews use is not applied";
    EXPECT_EQ(real->textFromDocumentObject()->toUTF8().rfind("Quarterly results", 0), 0u);
    o.chooser->removeFromSuperview();
}

TEST(StyleViewController, PagesByKind) {
    struct Case {
        const char* kind;
        std::vector<std::string> segments;
        bool arrowheads;
    };
    const Case cases[] = {
        {"line", {"Border", "Effects"}, true},
        {"rectangle", {"Fill", "Border", "Effects"}, false},
        {"picture", {"Border", "Effects"}, false},
    };
    for (const Case& c : cases) {
        Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
        Ref<ShapeFrameView> view;
        const std::string kind = c.kind;
        if (kind == "line") {
            view = make<LineFrameView>(RectMake(0, 0, 100, 40));
            view->SetQuilletObjectBase(page->NewLine(0, 0, 100, 40));
        } else if (kind == "rectangle") {
            view = make<RectangleFrameView>(RectMake(0, 0, 100, 40));
            view->SetQuilletObjectBase(page->NewRectangle(0, 0, 100, 40));
        } else {
            view = make<ImageFrameView>(RectMake(0, 0, 100, 40));
            view->SetQuilletObjectBase(page->NewImage(0, 0, 100, 40));
        }
        VariationLog log;
        Ref<StyleViewController> panel = make<StyleViewController>(view.get(), &log);
        testing::PresentedStylePanel shown(panel);
        tsr::UISegmentedControl* control = panel->GetSegmentedControl();
        std::vector<std::string> titles;
        for (size_t i = 0; i < control->numberOfSegments(); ++i)
            titles.push_back(control->titleForSegmentAtIndex(i)->toUTF8());
        EXPECT_EQ(titles, c.segments) << c.kind;
        EXPECT_EQ(panel->views().size(), c.segments.size());
        auto* border = dynamic_cast<BorderChooserView*>(panel->views()[c.segments.size() - 2].get());
        ASSERT_TRUE(border) << c.kind;
        EXPECT_EQ(border->handleArrowHeads(), c.arrowheads) << c.kind;
        EXPECT_TRUE(dynamic_cast<EffectsChooserView*>(panel->views().back().get()));
        EXPECT_EQ(control->selectedSegmentIndex(), 0);
    }
}

}  // namespace
}  // namespace tsr
