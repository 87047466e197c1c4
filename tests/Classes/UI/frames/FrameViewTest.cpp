// Frame views and their container: geometry and units, the factory, the frame and handles they
// draw, and touch sequences driven on the headless host's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "Classes/UI/frames/FrameHandleKnob.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/HandleBase.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

constexpr double kPi = std::numbers::pi;

// The four checks are non-fatal, so one wrong rectangle reports each component that differs. A
// failure points at these lines and not at the caller, which is why the table-driven tests open a
// SCOPED_TRACE before calling it.
void expectRect(const Rect& r, double x, double y, double w, double h, double tolerance = 1e-4) {
    EXPECT_NEAR(r.origin.x, x, tolerance);
    EXPECT_NEAR(r.origin.y, y, tolerance);
    EXPECT_NEAR(r.size.width, w, tolerance);
    EXPECT_NEAR(r.size.height, h, tolerance);
}

// A container that keeps the base units and records the optional messages its children send.
class RecordingContainer : public FloatingItemContainerView {
public:
    using FloatingItemContainerView::FloatingItemContainerView;
    // The eight messages written to the log each have a case here. framePositionModified is
    // overridden too but has no case, so whether it counts as answered is left to the base class.
    // A new recorded message needs both an override and a case.
    bool RespondsToFrameViewMessage(FrameViewMessage message) const override {
        switch (message) {
            case FrameViewMessage::downOnDraggable:
            case FrameViewMessage::upOnDraggable:
            case FrameViewMessage::frameExtentModified:
            case FrameViewMessage::contentVisuallyChanged:
            case FrameViewMessage::BaseOfficeDocumentFrameViewDidBeginRotating:
            case FrameViewMessage::BaseOfficeDocumentFrameViewDidFinishRotating:
            case FrameViewMessage::showEditMenu:
            case FrameViewMessage::hideEditMenu: return true;
            default: return FloatingItemContainerView::RespondsToFrameViewMessage(message);
        }
    }
    void downOnDraggable(BaseOfficeDocumentFrameView*) override { log.push_back("downOnDraggable"); }
    void upOnDraggable(BaseOfficeDocumentFrameView*) override { log.push_back("upOnDraggable"); }
    void frameExtentModified(BaseOfficeDocumentFrameView*) override { log.push_back("frameExtentModified"); }
    void contentVisuallyChanged(BaseOfficeDocumentFrameView*) override { log.push_back("contentVisuallyChanged"); }
    void BaseOfficeDocumentFrameViewDidBeginRotating() override { log.push_back("didBeginRotating"); }
    void BaseOfficeDocumentFrameViewDidFinishRotating() override { log.push_back("didFinishRotating"); }
    void showEditMenu(BaseOfficeDocumentFrameView*, const Rect& rect) override {
        log.push_back("showEditMenu");
        // Holds just the latest rectangle; the number of showings comes from the log.
        menuRect = rect;
    }
    void hideEditMenu(BaseOfficeDocumentFrameView*, bool) override { log.push_back("hideEditMenu"); }
    void framePositionModified(BaseOfficeDocumentFrameView* view) override {
        // Counted apart from the log, so clearing the log leaves this number as it was and a test
        // takes a difference between two readings. The call is then passed on, so the base
        // container's own handling of a move still runs.
        ++positionReports;
        FloatingItemContainerView::framePositionModified(view);
    }
    // Matches the whole string as it was pushed, and the rotation entries are shortened to
    // didBeginRotating and didFinishRotating. A misspelt message counts as 0, which would let an
    // expectation of zero pass without testing anything.
    size_t count(const std::string& message) const { return size_t(std::count(log.begin(), log.end(), message)); }

    std::vector<std::string> log;
    Rect menuRect;
    int positionReports = 0;
};

// A page of drawing objects in a container of 800 x 600 points at scale 1 (one logical unit a
// point) in a tablet window.
struct Page {
    // Members are destroyed in reverse order, so the host, declared first, outlives this struct's
    // references to the container and the objects. The constructor body also needs both the host
    // and the container to exist already.
    HeadlessHost host;
    // A page's own objects are members of its control group, as on a slide.
    Ref<TessaryObjectGroup> top = make<TessaryObjectGroup>(nullptr, true);
    Ref<RecordingContainer> container = make<RecordingContainer>(RectMake(0, 0, 800, 600));
    Page() { host.window()->addSubview(container); }
    // Views are made from the objects present at the moment of the call, so a test builds its
    // model first and fills the page afterwards. Inserting makes the views, applyTransformations
    // places each one, and running the host until idle finishes what that queued.
    void fill() {
        container->insertQuilletObject(top.get());
        for (const auto& child : container->viewObjects()) child->applyTransformations();
        host.runUntilIdle();
    }
    // The index counts views and not members of the top group: a group has no view and its members
    // take its place. With a rectangle followed by a group of two, index 1 is the group's first
    // member. The pointer is borrowed from the container.
    BaseOfficeDocumentFrameView* view(size_t i) const { return container->viewObjects().at(i).get(); }
    // A finger down, held past the selection timer, and lifted; long enough after the last one
    // not to make a double tap.
    void tap(Point at) {
        host.advance(1);
        host.touchDown(0, at);
        host.advance(0.02);
        host.touchUp(0, at);
    }
    void drag(Point from, Point to, int steps = 8) {
        // The hold before the first move lets the selection timer fire, since a move that comes
        // earlier cancels it. The fraction i / steps reaches exactly 1 on the last step, so the
        // finger is already at the target when it is lifted there. From x = 150 to 190 in 8 steps
        // the moves land on 155, 160 and so on up to 190.
        host.advance(1);
        host.touchDown(0, from);
        host.advance(0.02);
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            host.touchMove(0, {float(from.x + (to.x - from.x) * t), float(from.y + (to.y - from.y) * t)});
            host.advance(0.01);
        }
        host.touchUp(0, to);
    }
};

TEST(FrameViewGeometry, FramesUnitsAndContainerRectangles) {
    Ref<BaseOfficeDocumentFrameView> view = make<BaseOfficeDocumentFrameView>(RectMake(0, 0, 10, 10));
    EXPECT_EQ(view->frameType(), 0);
    EXPECT_EQ(view->scaleFactor(), 1.0f);
    EXPECT_FALSE(view->shouldDrawFrame());
    EXPECT_TRUE(view->isMultipleTouchEnabled());

    // SetFrameRect takes the object's rectangle and the view adds a margin of 18 points on each
    // side: 100 - 18 = 82 and 50 - 18 = 32 for the origin, 200 + 36 = 236 and 80 + 36 = 116 for
    // the size.
    view->SetFrameRect(RectMake(100, 50, 200, 80));
    expectRect(view->frame(), 82, 32, 236, 116);

    view->setScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(view->UnitFromLogicalUnit(3.5), 7.0f);
    EXPECT_DOUBLE_EQ(view->LogicalUnitFromUnit(7.0f), 3.5);

    // A child inside a top-level container converts through the container, whatever its scale.
    struct Inches : FloatingItemContainerView {
        using FloatingItemContainerView::FloatingItemContainerView;
        float UnitFromLogicalUnit(double v) const override { return float(v * 72); }
        double LogicalUnitFromUnit(float v) const override { return double(v) / 72; }
    };
    Ref<Inches> top = make<Inches>(RectMake(0, 0, 720, 540));
    top->setTopLevelView(true);
    Ref<BaseOfficeDocumentFrameView> inner = make<BaseOfficeDocumentFrameView>(RectMake(0, 0, 10, 10));
    Ref<BaseOfficeDocumentFrameView> deeper = make<BaseOfficeDocumentFrameView>(RectMake(0, 0, 10, 10));
    top->addFrame(inner.get());
    inner->addFrame(deeper.get());
    // A scale that must have no effect here. Were it used, 2 units would give 6 points; through
    // the top-level container they give 2 * 72 = 144, and 36 points give back 36 / 72 = 0.5. The
    // lookup has to climb two levels, past the frame in between.
    deeper->setScaleFactor(3.0f);
    EXPECT_EQ(deeper->getTopLevelView(), top.get());
    EXPECT_FLOAT_EQ(deeper->UnitFromLogicalUnit(2.0), 144.0f);
    EXPECT_DOUBLE_EQ(deeper->LogicalUnitFromUnit(36.0f), 0.5);

    struct ContainerCase {
        const char* name;
        int32_t frameType;
        UIUserInterfaceIdiom idiom;
        Rect expected;
    };
    // Without a header the margins alone count: 300 - 36 = 264 and 200 - 36 = 164. Frame type 1
    // takes a further strip off the top, 30 points on a tablet (18 + 30 = 48, 164 - 30 = 134) and
    // 20 on a phone (38 and 144). Type 2 takes no strip.
    const ContainerCase cases[] = {
        {"no frame", 0, UIUserInterfaceIdiom::Pad, RectMake(18, 18, 264, 164)},
        {"header on a tablet", 1, UIUserInterfaceIdiom::Pad, RectMake(18, 48, 264, 134)},
        {"header on a phone", 1, UIUserInterfaceIdiom::Phone, RectMake(18, 38, 264, 144)},
        {"dotted frame", 2, UIUserInterfaceIdiom::Pad, RectMake(18, 18, 264, 164)},
    };
    for (const ContainerCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIDevice::currentDevice()->setUserInterfaceIdiom(c.idiom);
        Ref<BaseOfficeDocumentFrameView> v = make<BaseOfficeDocumentFrameView>(RectMake(40, 60, 300, 200));
        v->setFrameType(c.frameType);
        expectRect(v->GetContainerRect(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
        // The same rectangle in the superview's coordinates, shifted by the view's origin of (40,
        // 60). The tablet header case goes from (18, 48) to (58, 108) with its size unchanged.
        expectRect(v->GetContainerFrame(), c.expected.origin.x + 40, c.expected.origin.y + 60, c.expected.size.width,
                   c.expected.size.height);
    }
    // The idiom belongs to the one current device, which outlives this test, so it is put back for
    // the tests that run later. The checks in the loop are non-fatal, so a failing case still
    // reaches this line.
    UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
}

TEST(FrameViewGeometry, SubviewLayoutTruncatesAndContainerGrowsToItsChildren) {
    Ref<FloatingItemContainerView> container = make<FloatingItemContainerView>(RectMake(30, 40, 800, 600));
    Ref<BaseOfficeDocumentFrameView> child = make<BaseOfficeDocumentFrameView>(RectMake(0, 0, 10, 10));
    container->addFrame(child.get());
    EXPECT_EQ(child->parentFrame(), container.get());
    // The fractions are cut before the margin is added: 10.7 becomes 10 and then 10 - 18 = -8.
    // Cutting toward zero after the margin would turn -7.3 into -7. Rounding would show as well,
    // since 10.7 would become 11 and 30.9 would become 31.
    child->updateSubViewFromObjectPosition(1.0f, RectMake(10.7, 20.2, 30.9, 40.5));
    expectRect(child->frame(), 10 - 18, 20 - 18, 30 + 36, 40 + 36);

    // Moved to x + width = 900 in a container 800 wide.
    child->setFrame(RectMake(700, 10, 200, 50));
    container->updateFrameSizeIfNecessary();
    // Growing also moves the container's origin from (30, 40) to (0, 0). The height stays at 600
    // because the child reaches down to just 10 + 50 = 60.
    expectRect(container->frame(), 0, 0, 900, 600);
    // Nothing to cover: the container stays as it is.
    container->setFrame(RectMake(5, 5, 1000, 700));
    container->updateFrameSizeIfNecessary();
    expectRect(container->frame(), 5, 5, 1000, 700);
}

TEST(FrameViewGeometry, SnapTo90DegreesAndPointBearingTables) {
    struct Snap {
        float angle;
        float expected;
    };
    // The rows bracket the snapping window: -3.1 is 0.042 from -pi and snaps, while 3.2 is 0.058
    // from pi and does not. 6.26 is a mere 0.023 short of a full turn and still stays, so a full
    // turn approached from below is no target, whereas 6.30 has passed it and comes back to 0.
    const Snap snaps[] = {
        {1.55f, float(kPi / 2)},
        {1.5f, 1.5f},
        {6.30f, 0.0f},
        {-1.6f, float(-kPi / 2)},
        {-3.1f, float(-kPi)},
        {6.26f, 6.26f},
        {3.2f, 3.2f},
        {3.16f, float(kPi)},
        {4.70f, float(3 * kPi / 2)},
        {-4.70f, float(-3 * kPi / 2)},
        {0.04f, 0.0f},
        {0.06f, 0.06f},
    };
    for (const Snap& s : snaps) {
        SCOPED_TRACE(s.angle);
        const float got = BaseOfficeDocumentFrameView::SnapTo90Degrees(s.angle);
        // An angle left alone may differ by float rounding, but a snapped one must equal the
        // quarter turn exactly, because the rotation test further down compares the model's angle
        // with float(pi / 2) for equality.
        if (s.expected == s.angle) EXPECT_FLOAT_EQ(got, s.angle);
        else if (s.expected == 0) EXPECT_EQ(got, 0.0f);
        else EXPECT_EQ(got, s.expected);
    }
    // 6.30 - 2 pi is 0.0168, within the window of 0.
    EXPECT_EQ(BaseOfficeDocumentFrameView::SnapTo90Degrees(6.30f), 0.0f);

    struct Bearing {
        Point p1, p2;
        double expected;
    };
    // The angle is that of travelling from p1 to p2, clockwise from straight up, with y growing
    // downwards. From (0, 100) to (100, 100) is due right, a quarter turn; from (0, 0) to (100,
    // 100) is down and right, 3 pi / 4. Equal points have no direction and give 0.
    const Bearing bearings[] = {
        {{100, 200}, {100, 100}, 0},           {{0, 100}, {100, 100}, kPi / 2},       {{100, 0}, {100, 100}, kPi},
        {{200, 100}, {100, 100}, 3 * kPi / 2}, {{0, 0}, {100, 100}, 3 * kPi / 4},     {{0, 200}, {100, 100}, kPi / 4},
        {{200, 0}, {100, 100}, 5 * kPi / 4},   {{200, 200}, {100, 100}, 7 * kPi / 4}, {{100, 100}, {100, 100}, 0},
    };
    for (const Bearing& b : bearings) {
        SCOPED_TRACE(::testing::Message() << b.p1.x << "," << b.p1.y);
        EXPECT_NEAR(PointBearing(b.p1, b.p2), b.expected, 1e-6);
        // The same as the bearing computed the other way.
        double a = std::atan2(b.p2.x - b.p1.x, b.p1.y - b.p2.y);
        // atan2 answers between -pi and pi while the bearing runs from 0 up to a full turn.
        // Heading left gives -pi / 2, which becomes 3 pi / 2.
        if (a < 0) a += 2 * kPi;
        EXPECT_NEAR(PointBearing(b.p1, b.p2), a, 1e-6);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN coordinate must come out as a plain 0. NaN compares unequal to everything, itself
    // included, so a NaN result would fail this check.
    EXPECT_EQ(PointBearing({nan, 1}, {2, 3}), 0.0f);
}

// --- the factory ----------------------------------------------------------------------------

TEST(FloatingItemContainer, MakesTheViewClassOfEachObjectInOrder) {
    Page page;
    TessaryObjectGroup* top = page.top.get();
    // The four numbers are two corners, not a position and a size: from (10, 20) to (110, 70) is
    // 100 x 50, which the margin makes 136 x 86 in the frame check below.
    top->NewRectangle(10, 20, 110, 70);
    TessaryObjectGroup* outer = top->NewGroup();
    outer->NewRectangle(0, 0, 10, 10);
    outer->NewGroup()->NewLine(5, 5, 50, 50);
    top->NewEllipse(0, 0, 40, 20);
    top->NewTriangle(0, 0, 40, 20, 0.5);
    top->NewPolygon(0, 0, 40, 40, 6);
    top->NewComplexShape_(0, 0, 40, 40, String::literal(u"star5").get());
    // Unlike NewRectangle, NewImage takes a position and then a width and height. From (0, 0) the
    // two readings give the same rectangle, so a change of the origin here would also move the far
    // corner.
    TessaryImage* image = top->NewImage(0, 0, 30, 30);
    Ref<ImageAttributes1> picture = make<ImageAttributes1>();
    picture->m_pData_ = Data::create("\x89PNG", 4);
    picture->m_type = 2;
    image->SetImage(picture.get());
    Ref<TessaryTable> table = make<TessaryTable>(top);
    table->SetExtent_(0, 0, 100, 50);
    // The table, the diagram, the chart and the parallelogram are constructed directly, with the
    // top group as parent, and appended by hand. Their place in the list matters, because the
    // expected kinds below follow the order of the sub-objects.
    top->GetSubObjects().push_back(table);
    Ref<TessaryDiagram> diagram = make<TessaryDiagram>(top);
    diagram->SetExtent_(0, 0, 100, 50);
    top->GetSubObjects().push_back(diagram);
    Ref<TessaryBarChart> chart = make<TessaryBarChart>(top);
    chart->SetExtent_(0, 0, 100, 50);
    top->GetSubObjects().push_back(chart);
    // A drawn shape of a kind the factory does not name.
    Ref<QuilletParallelogram> other = make<QuilletParallelogram>(top);
    other->SetExtent_(0, 0, 20, 20);
    top->GetSubObjects().push_back(other);
    page.fill();

    const auto& views = page.container->viewObjects();
    std::vector<std::string> kinds;
    for (const auto& v : views) {
        BaseOfficeDocumentFrameView* p = v.get();
        // The last test asks for the exact type. A rectangle's view also converts to
        // ShapeFrameView, as the touch tests do with it, so a dynamic_cast there could not tell
        // the plain shape view from a more specific one missing from this chain.
        kinds.push_back(dynamic_cast<LineFrameView*>(p)           ? "line"
                        : dynamic_cast<RectangleFrameView*>(p)    ? "rectangle"
                        : dynamic_cast<EllipseFrameView*>(p)      ? "ellipse"
                        : dynamic_cast<TriangleFrameView*>(p)     ? "triangle"
                        : dynamic_cast<PolygonFrameView*>(p)      ? "polygon"
                        : dynamic_cast<ComplexShapeFrameView*>(p) ? "complex"
                        : dynamic_cast<ImageFrameView*>(p)        ? "image"
                        : dynamic_cast<TableFrameView*>(p)        ? "table"
                        : dynamic_cast<DiagramFrameView*>(p)      ? "diagram"
                        : dynamic_cast<ChartFrameView*>(p)        ? "chart"
                        : typeid(*p) == typeid(ShapeFrameView)    ? "shape"
                                                                  : "?");
        EXPECT_EQ(v->delegate(), page.container.get());
        EXPECT_EQ(v->parentFrame(), page.container.get());
        EXPECT_EQ(v->superview(), page.container.get());
    }
    // The walk goes depth first: the second rectangle and the line come from the outer group and
    // the group nested in it, standing where the outer group stands in the model. The groups add
    // no entry themselves.
    EXPECT_EQ(kinds, (std::vector<std::string>{"rectangle", "rectangle", "line", "ellipse", "triangle", "polygon",
                                               "complex", "image", "table", "diagram", "chart", "shape"}));
    // The object's rectangle grown by 18 points; the frame types of the shape kinds.
    expectRect(page.view(0)->frame(), -8, 2, 136, 86);
    EXPECT_EQ(page.view(0)->frameType(), 2);
    EXPECT_EQ(page.view(11)->frameType(), 0);
    auto* imageView = dynamic_cast<ImageFrameView*>(page.view(7));
    ASSERT_NE(imageView, nullptr);
    // Four bytes of a PNG signature decode to nothing: the view keeps no picture.
    EXPECT_EQ(imageView->GetImageRef(), nullptr);
    EXPECT_EQ(page.container->GetFrameFromTessaryObjectBase(image), imageView);
    EXPECT_EQ(page.container->GetFrameFromTessaryObjectBase(page.top.get()), nullptr);
    // A group and an empty group insert nothing of their own.
    EXPECT_EQ(page.container->insertQuilletObject(top->NewGroup()), nullptr);
    EXPECT_EQ(page.container->viewObjects().size(), 12u);
}

TEST(FloatingItemContainer, BackgroundObjectsAreShownButNotTouched) {
    Page page;
    QuilletRectangle* back = page.top->NewRectangle(100, 100, 300, 300);
    back->m_bBackground_ = true;
    page.fill();
    EXPECT_FALSE(page.view(0)->isUserInteractionEnabled());
    // The point is well inside the rectangle, which spans 100 to 300 both ways, so an empty
    // selection means the view let the touch pass and not that the tap missed.
    page.tap({200, 200});
    EXPECT_TRUE(page.container->selectedObjects().empty());
}

TEST(FloatingItemContainer, DeepGroupsAndUnusableExtentsAreBounded) {
    Page page;
    TessaryObjectGroup* group = page.top.get();
    // Members at depth 1 to 70 below the top group.
    for (int depth = 1; depth <= 70; ++depth) {
        group = group->NewGroup();
        group->NewRectangle(depth, depth, depth + 10, depth + 10);
    }
    page.container->insertQuilletObject(page.top.get());
    // Each level holds one rectangle, so the number of views tells how many levels were visited.
    // 63 out of 70 shows that the descent stops at a limit instead of recursing as deep as the
    // model goes.
    EXPECT_EQ(page.container->viewObjects().size(), 63u);

    struct Extent {
        const char* name;
        double x1, y1, x2, y2, rotation;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Extent cases[] = {
        {"infinite end", 0, 0, inf, 10, 0},
        {"huge", 0, 0, 1e30, 1e30, 0.5},
        {"beyond ten million points", -2e7, 0, 10, 10, 0},
    };
    for (const Extent& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        QuilletRectangle* r = p.top->NewRectangle(0, 0, 10, 10);
        r->SetExtent_(c.x1, c.y1, c.x2, c.y2);
        r->SetRotation_(c.rotation);
        p.fill();
        expectRect(p.view(0)->frame(), 0, 0, 0, 0);
        EXPECT_TRUE(TransformIsIdentity(p.view(0)->transform()));
        // Both layout passes run again after the first placement, since either could bring the
        // rejected extent back: the first by growing the container to cover it, the second by
        // reading the object's position anew. The container must keep its 800 x 600 and the view
        // its empty frame.
        p.container->updateFrameSizeIfNecessary();
        p.container->updateSubViewsFromObjectPositions();
        expectRect(p.container->frame(), 0, 0, 800, 600);
        expectRect(p.view(0)->frame(), 0, 0, 0, 0);
    }
}

// --- drawing --------------------------------------------------------------------------------

Rect pathBounds(const graphics::Path& path, double height) {
    // The limits start inverted so that the first point replaces them all. A path without points
    // keeps them and gives a rectangle of negative size, -2e9 each way, which no expectation here
    // would match.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& e : path.elements()) {
        // The number of points an element carries: none for a close, three for a cubic curve, two
        // for a quadratic one, one for the rest. Control points are counted in, so for a curve the
        // result encloses the outline and can be larger than it.
        const int n = e.kind == graphics::PathElement::Kind::Close     ? 0
                      : e.kind == graphics::PathElement::Kind::CurveTo ? 3
                      : e.kind == graphics::PathElement::Kind::QuadTo  ? 2
                                                                       : 1;
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, double(e.p[i].x)), x1 = std::max(x1, double(e.p[i].x));
            // Recorded points have y growing upwards from the bottom edge, while views measure
            // down from the top. In a view 136 points high a recorded y of 118 is 18 from the top.
            const double y = height - e.p[i].y;
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    return RectMake(x0, y0, x1 - x0, y1 - y0);
}

// What one drawing of a view left behind, in the view's own coordinates. dotted and dottedWidths
// run in parallel, as do knobs and knobColours, so the same index describes the same operation in
// both.
struct Drawn {
    std::vector<Rect> dotted;  // dashed strokes
    std::vector<double> dottedWidths;
    std::vector<Rect> knobs;
    std::vector<graphics::Color> knobColours;
};

// Draws the view into a recording context and sorts the operations by their look alone: a stroke
// dashed exactly 1 on, 1 off is a frame, and a fill in either of the two knob colours is a handle.
// An object filled in one of those colours would be counted as a handle too, so the tests must
// avoid that. The context and pathBounds must be given the same height or the flipped y would be
// wrong.
Drawn drawView(BaseOfficeDocumentFrameView* view) {
    const Rect b = view->bounds();
    Ref<graphics::Context> context = graphics::CreateRecordingContext(b.size.height);
    view->drawRect(b, context.get());
    Drawn out;
    for (const auto& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind == graphics::RecordedOperation::Kind::Stroke && op.line.dashes == std::vector<double>{1, 1}) {
            out.dotted.push_back(pathBounds(op.path, b.size.height));
            out.dottedWidths.push_back(op.line.width);
        }
        if (op.kind == graphics::RecordedOperation::Kind::Fill &&
            (op.color == FrameHandleKnobColor(true) || op.color == FrameHandleKnobColor(false))) {
            out.knobs.push_back(pathBounds(op.path, b.size.height));
            out.knobColours.push_back(op.color);
        }
    }
    return out;
}

TEST(FrameViewDrawing, DottedRectangleRaisedTo36PointsAndKnobsOfSelectedShapes) {
    struct Plain {
        float size;
        Rect expected;
    };
    // A view of 46 points leaves 46 - 36 = 10 inside its margins. One of 20 would leave -16; it is
    // treated as 36 points wide and high, so the dotted rectangle shrinks to nothing at (18, 18)
    // instead of turning inside out.
    for (const Plain& c : {Plain{46, RectMake(18, 18, 10, 10)}, Plain{20, RectMake(18, 18, 0, 0)}}) {
        Ref<BaseOfficeDocumentFrameView> view = make<BaseOfficeDocumentFrameView>(RectMake(5, 5, c.size, c.size));
        view->setFrameType(2);
        const Drawn d = drawView(view.get());
        // Fatal on purpose: the next line indexes the list, which may be empty when this fails.
        ASSERT_EQ(d.dotted.size(), 1u);
        expectRect(d.dotted[0], 18, 18, c.expected.size.width, c.expected.size.height);
        EXPECT_TRUE(d.knobs.empty());
    }

    Page page;
    page.top->NewRectangle(100, 100, 300, 200);
    TessaryObjectGroup* group = page.top->NewGroup();
    group->NewRectangle(400, 100, 500, 200);
    group->NewRectangle(400, 300, 500, 400);
    page.fill();
    // Not selected: no frame at all.
    EXPECT_TRUE(drawView(page.view(0)).dotted.empty());
    page.tap({150, 150});
    ASSERT_TRUE(page.container->isSelectedFrame(page.view(0)));
    const Drawn d = drawView(page.view(0));
    ASSERT_EQ(d.dotted.size(), 1u);
    expectRect(d.dotted[0], 18, 18, 200, 100);
    EXPECT_EQ(d.dottedWidths[0], 1.0);
    // Eight frame handles, 12 points across, on the corners and edge middles of the object.
    ASSERT_EQ(d.knobs.size(), 8u);
    std::vector<std::pair<int, int>> centres;
    for (const Rect& k : d.knobs) {
        EXPECT_NEAR(k.size.width, 12, 1e-3);
        EXPECT_NEAR(k.size.height, 12, 1e-3);
        centres.emplace_back(int(std::lround(RectGetMidX(k))), int(std::lround(RectGetMidY(k))));
    }
    // The handles are compared as a set, so the order in which they are drawn is free. Rounding
    // the centres to whole points lets the pairs be compared exactly. The columns are 18, 118 and
    // 218 and the rows 18, 68 and 118; of the nine crossings the middle one, (118, 68), has no
    // handle.
    std::sort(centres.begin(), centres.end());
    EXPECT_EQ(centres, (std::vector<std::pair<int, int>>{
                           {18, 18}, {18, 68}, {18, 118}, {118, 18}, {118, 118}, {218, 18}, {218, 68}, {218, 118}}));
    for (const auto& c : d.knobColours) EXPECT_EQ(c, FrameHandleKnobColor(true));

    // A member of a group: a thicker frame and no handles.
    page.tap({450, 150});
    ASSERT_TRUE(page.container->isSelectedFrame(page.view(1)));
    const Drawn g = drawView(page.view(1));
    ASSERT_EQ(g.dotted.size(), 1u);
    EXPECT_EQ(g.dottedWidths[0], 3.0);
    EXPECT_TRUE(g.knobs.empty());
}

// --- touches --------------------------------------------------------------------------------

TEST(FrameViewTouches, SelectionComesBeforeADragAndTheMoveReachesTheModel) {
    Page page;
    QuilletRectangle* r = page.top->NewRectangle(100, 100, 200, 150);
    page.fill();
    BaseOfficeDocumentFrameView* view = page.view(0);

    // An unselected object moved at once (before the selection timer) stays where it is.
    page.host.touchDown(0, {150, 120});
    EXPECT_TRUE(view->hasSelectionTimer());
    page.host.touchMove(0, {190, 150});
    EXPECT_FALSE(view->hasSelectionTimer());
    // Longer than the 0.02 that is enough for a tap to select, so a timer that had survived the
    // move would have fired by now and the selection below would not be empty.
    page.host.advance(0.05);
    page.host.touchUp(0, {190, 150});
    EXPECT_TRUE(page.container->selectedObjects().empty());
    EXPECT_DOUBLE_EQ(r->GetPosition()->GetX(), 100);

    // A tap selects it and makes it first responder; the drag then moves it.
    page.tap({150, 120});
    EXPECT_EQ(page.container->activeFrameView(), view);
    EXPECT_TRUE(view->isFirstResponder());
    const int before = page.container->positionReports;
    // A move of (40, 30) in eight steps of 5 and 3.75 points. These values are exact in binary,
    // which is why the model's corners can be compared without a tolerance: 100 + 40 = 140 and 100
    // + 30 = 130.
    page.drag({150, 120}, {190, 150});
    EXPECT_DOUBLE_EQ(r->GetPosition()->GetX(), 140);
    EXPECT_DOUBLE_EQ(r->GetPosition()->GetY(), 130);
    EXPECT_DOUBLE_EQ(r->GetEnd()->GetX(), 240);
    EXPECT_DOUBLE_EQ(r->GetEnd()->GetY(), 180);
    // Every step and once more at the end.
    EXPECT_EQ(page.container->positionReports - before, 8 + 1);
    EXPECT_EQ(page.container->count("contentVisuallyChanged"), 1u);
    expectRect(view->frame(), 122, 112, 136, 86);
    EXPECT_FALSE(view->isMoving());
}

TEST(FrameViewTouches, AClickLiftedAtOnceStillSelects) {
    Page page;
    page.top->NewRectangle(100, 100, 200, 150);
    page.fill();
    BaseOfficeDocumentFrameView* view = page.view(0);
    // Down and up at the same instant, as a browser's mouse click arrives: the selection timer
    // outlives the touch and selects once it fires.
    page.host.advance(1);
    page.host.touchDown(0, {150, 120});
    page.host.touchUp(0, {150, 120});
    EXPECT_TRUE(view->hasSelectionTimer());
    page.host.advance(0.02);
    EXPECT_FALSE(view->hasSelectionTimer());
    EXPECT_EQ(page.container->activeFrameView(), view);
    EXPECT_TRUE(page.container->isSelectedFrame(view));
}

// A text view that takes the keys, as the shape's text view does.
class FrameTestKeyTakingText : public UIView {
public:
    using UIView::UIView;
    // A plain UIView refuses to become first responder. That refusal is what makes the inert view
    // in the next test a text view that cannot be edited.
    bool canBecomeFirstResponder() const override { return true; }
};

TEST(FrameViewTouches, ADoubleTapEditsTheShapesTextUntilTheShapeLetsGo) {
    Page page;
    page.top->NewRectangle(100, 100, 200, 150);
    page.fill();
    auto* shape = dynamic_cast<ShapeFrameView*>(page.view(0));
    ASSERT_NE(shape, nullptr);
    // A text view that takes no keys: a double tap starts nothing.
    Ref<UIView> inert = make<UIView>(shape->GetTextFrame());
    // With interaction off, a touch over the text goes to the shape beneath it, which can then
    // select, drag or count taps. The shape turns it on when editing starts.
    inert->setUserInteractionEnabled(false);
    shape->SetShapeTextView(inert);
    page.tap({150, 120});
    // No time passes between the tap above and this touch, so the two form a double tap. An
    // advance of the clock in between would make them two single taps and the check below would
    // prove nothing.
    page.host.touchDown(0, {150, 120});
    page.host.touchUp(0, {150, 120});
    EXPECT_FALSE(shape->IsEditingText());

    Ref<FrameTestKeyTakingText> text = make<FrameTestKeyTakingText>(shape->GetTextFrame());
    text->setUserInteractionEnabled(false);
    shape->SetShapeTextView(text);
    // A single tap selects and takes the shape, not its text.
    page.tap({150, 120});
    EXPECT_FALSE(shape->IsEditingText());
    EXPECT_FALSE(text->isUserInteractionEnabled());
    // The second tap of a pair edits the text: it takes the keys and the touches.
    page.host.advance(1);
    page.host.touchDown(0, {150, 120});
    page.host.touchUp(0, {150, 120});
    page.host.touchDown(0, {150, 120});
    page.host.touchUp(0, {150, 120});
    EXPECT_TRUE(shape->IsEditingText());
    EXPECT_TRUE(text->isFirstResponder());
    EXPECT_TRUE(text->isUserInteractionEnabled());
    // The shape losing the selection ends the editing.
    page.container->setActiveFrameView(nullptr);
    EXPECT_FALSE(shape->IsEditingText());
    EXPECT_FALSE(text->isFirstResponder());
}

TEST(FrameViewTouches, TapsShowAndHideTheMenuAndADoubleTapEditsTheText) {
    Page page;
    page.top->NewRectangle(100, 100, 200, 150);
    page.fill();
    BaseOfficeDocumentFrameView* view = page.view(0);
    page.tap({150, 120});  // selected, first responder
    page.tap({150, 120});  // the menu
    EXPECT_TRUE(view->isShowingMenu());
    EXPECT_EQ(page.container->count("showEditMenu"), 1u);
    // The top centre of the object in the view.
    expectRect(page.container->menuRect, 18 + 50, 18, 0, 0);
    // tap() already advances a second, so this makes the gap longer still; the next touch counts
    // as a single tap and hides the menu.
    page.host.advance(1);
    page.tap({150, 120});
    EXPECT_FALSE(view->isShowingMenu());
    EXPECT_EQ(page.container->count("hideEditMenu"), 1u);

    // The second tap of a double tap starts the selection timer and nothing else.
    page.host.advance(1);
    page.host.touchDown(0, {150, 120});
    page.host.touchUp(0, {150, 120});
    page.host.touchDown(0, {150, 120});
    EXPECT_TRUE(view->hasSelectionTimer());
    EXPECT_FALSE(view->hasDraggingTimer());
    EXPECT_FALSE(view->IsDownOnSelectable());
    // The first tap of the pair showed the menu; the end of the second shows no other and, on a
    // shape that holds text, starts editing that text.
    const size_t shown = page.container->count("showEditMenu");
    EXPECT_TRUE(view->isShowingMenu());
    page.host.touchUp(0, {150, 120});
    EXPECT_EQ(page.container->count("showEditMenu"), shown);
    auto* shape = dynamic_cast<ShapeFrameView*>(view);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->IsEditingText());
    // Starting to edit also takes down the menu that the first tap of the pair had put up.
    EXPECT_FALSE(view->isShowingMenu());
}

TEST(FrameViewTouches, LongPressIsReportedOnceAndCancelledTouchesLeaveNoTimer) {
    Page page;
    page.top->NewRectangle(100, 100, 200, 150);
    page.fill();
    BaseOfficeDocumentFrameView* view = page.view(0);
    page.tap({150, 120});
    page.host.advance(1);
    page.host.touchDown(0, {150, 120});
    page.host.advance(0.1);
    page.host.touchMove(0, {151, 121});  // the report comes even when the finger moved
    page.host.advance(0.5);
    EXPECT_TRUE(view->isLongPressDown());
    // Time for a second report to arrive, should the timer repeat. The count of downOnDraggable is
    // checked after it for that reason.
    page.host.advance(1);
    page.host.touchUp(0, {151, 121});
    EXPECT_EQ(page.container->count("downOnDraggable"), 1u);
    // Both lifts so far are in the log, that of the selecting tap and that of the long press. An
    // up can therefore arrive without a down before it, and the two counts need not match.
    EXPECT_EQ(page.container->count("upOnDraggable"), 2u);
    EXPECT_FALSE(view->isLongPressDown());

    // A long press on an unselected object reports nothing.
    page.container->deselectActiveFrame();
    page.container->log.clear();
    page.host.advance(1);
    page.host.touchDown(0, {150, 120});
    page.container->deselectActiveFrame();
    page.host.touchMove(0, {152, 121});  // before the selection timer
    page.host.advance(0.5);
    page.host.touchUp(0, {150, 120});
    EXPECT_EQ(page.container->count("downOnDraggable"), 0u);

    // A cancelled touch stops both timers and ends the gesture.
    page.host.advance(1);
    page.container->log.clear();
    page.host.touchDown(0, {150, 120});
    EXPECT_TRUE(view->hasSelectionTimer());
    EXPECT_TRUE(view->hasDraggingTimer());
    page.host.touchCancel(0);
    EXPECT_FALSE(view->hasSelectionTimer());
    EXPECT_FALSE(view->hasDraggingTimer());
    EXPECT_FALSE(view->IsDownOnSelectable());
    page.container->deselectActiveFrame();
    // A timer that had survived the cancel would fire within this second and select the object
    // again, so the two checks below cover what the flags alone could not show.
    page.host.advance(1);
    EXPECT_TRUE(page.container->selectedObjects().empty());
    EXPECT_EQ(page.container->count("downOnDraggable"), 0u);
}

TEST(FrameViewTouches, CornerHandleDragReshapesAndTheBackgroundDeselects) {
    Page page;
    QuilletRectangle* r = page.top->NewRectangle(100, 100, 200, 150);
    page.fill();
    BaseOfficeDocumentFrameView* view = page.view(0);
    page.tap({150, 120});
    // The bottom-right corner handle, dragged out by (50, 25).
    page.drag({199, 149}, {249, 174});
    // The corner goes where the finger is.
    EXPECT_NEAR(r->GetEnd()->GetX(), 249, 1e-4);
    EXPECT_NEAR(r->GetEnd()->GetY(), 174, 1e-4);
    EXPECT_DOUBLE_EQ(r->GetPosition()->GetX(), 100);
    // One report for each of the drag's eight moves and none for the lift, unlike position
    // reports, which come once more at the end.
    EXPECT_EQ(page.container->count("frameExtentModified"), 8u);
    expectRect(view->frame(), 82, 82, 185, 110);
    EXPECT_EQ(view->draggedHandle(), nullptr);

    // A tap on the container's own background deselects everything.
    page.tap({700, 500});
    EXPECT_TRUE(page.container->selectedObjects().empty());
}

TEST(FrameViewTouches, TwoFingersRotateAndSnapToAQuarterTurn) {
    Page page;
    QuilletRectangle* r = page.top->NewRectangle(200, 200, 400, 300);
    TessaryLine* line = page.top->NewLine(500, 100, 600, 150);
    page.fill();
    BaseOfficeDocumentFrameView* view = page.view(0);
    page.tap({300, 250});
    // Two fingers 100 points apart across the centre, turned clockwise a quarter and a little.
    const Point c{300, 250};
    // Both fingers go down in a single event, which separate touchDown calls would not give.
    page.host.window()->sendTouches(
        {{0, UITouchPhase::Began, {c.x - 50, c.y}}, {1, UITouchPhase::Began, {c.x + 50, c.y}}});
    EXPECT_EQ(page.container->count("didBeginRotating"), 1u);
    // The angles are measured from the horizontal start. The last two lie on either side of a
    // quarter turn, 1.55 about 0.021 short and 1.60 about 0.029 past it, both within the snapping
    // window, so the model must hold exactly pi / 2 and not 1.60.
    for (double a : {0.3, 0.8, 1.3, 1.55, 1.60}) {
        const float dx = float(50 * std::cos(a)), dy = float(50 * std::sin(a));
        page.host.window()->sendTouches(
            {{0, UITouchPhase::Moved, {c.x - dx, c.y - dy}}, {1, UITouchPhase::Moved, {c.x + dx, c.y + dy}}});
        page.host.advance(0.01);
    }
    EXPECT_EQ(float(r->GetRotation()), float(kPi / 2));
    // The fingers are lifted where the last move left them, so the end of the gesture adds no turn
    // of its own.
    const float dx = float(50 * std::cos(1.6)), dy = float(50 * std::sin(1.6));
    page.host.window()->sendTouches(
        {{0, UITouchPhase::Ended, {c.x - dx, c.y - dy}}, {1, UITouchPhase::Ended, {c.x + dx, c.y + dy}}});
    EXPECT_EQ(page.container->count("didFinishRotating"), 1u);
    EXPECT_FALSE(view->isRotating());
    // The view turns about its centre by the model's rotation.
    EXPECT_NEAR(view->transform().b, 1.0, 1e-6);
    // For a clockwise quarter turn b is the sine, 1, and a the cosine, 0. The tolerance covers the
    // rounding of pi / 2 to a float.
    EXPECT_NEAR(view->transform().a, 0.0, 1e-6);
    // Its unturned geometry is unchanged.
    expectRect(view->unrotatedFrame(), 182, 182, 236, 136);

    // A line does not turn.
    page.tap({550, 125});
    // The fingers plainly turn about the line's middle, and the line was selected just before, so
    // a rotation of exactly 0 comes from the kind of object and not from a gesture that missed it.
    page.host.window()->sendTouches({{0, UITouchPhase::Began, {530, 115}}, {1, UITouchPhase::Began, {570, 135}}});
    page.host.window()->sendTouches({{0, UITouchPhase::Moved, {560, 100}}, {1, UITouchPhase::Moved, {540, 150}}});
    page.host.window()->sendTouches({{0, UITouchPhase::Ended, {560, 100}}, {1, UITouchPhase::Ended, {540, 150}}});
    EXPECT_EQ(line->GetRotation(), 0.0);
}

TEST(FrameViewTouches, MembersOfAGroupTakeTheirInitialFramesTogetherUnlessItIsAControlGroup) {
    for (bool control : {false, true}) {
        SCOPED_TRACE(control ? "control group" : "group");
        Page page;
        Ref<TessaryObjectGroup> group = make<TessaryObjectGroup>(page.top.get(), control);
        page.top->GetSubObjects().push_back(group);
        group->NewRectangle(100, 100, 200, 200);
        group->NewRectangle(300, 100, 400, 200);
        // Not the page's only member, which would take the page's answer.
        page.top->NewRectangle(600, 500, 700, 550);
        page.fill();
        BaseOfficeDocumentFrameView* touched = page.view(0);
        BaseOfficeDocumentFrameView* other = page.view(1);
        // The other member has moved since its initial frame was taken.
        other->setFrame(RectMake(500, 400, 136, 136));
        page.host.touchDown(0, {150, 150});
        EXPECT_EQ(touched->GetInitialFrame(), touched->frame());
        // Touching a member of an ordinary group takes a fresh initial frame for its siblings as
        // well, so the moved one matches its new place at x = 500. In a control group the sibling
        // keeps the earlier one, as members there are handled singly.
        if (control) EXPECT_NE(other->GetInitialFrame(), other->frame());
        else EXPECT_EQ(other->GetInitialFrame(), other->frame());
        page.host.touchUp(0, {150, 150});
    }
}

}  // namespace
}  // namespace tsr
