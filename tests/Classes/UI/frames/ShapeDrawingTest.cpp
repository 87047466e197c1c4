// Shapes drawn from their model outlines, checked on the recording context: the path drawing
// action's fills (solid with shade, gradients, patterns, pictures) and dashed strokes, the shape
// view's passes by each path's flags and its opacity, lines with arrowheads, the triangle's text
// rectangle and the empty text box's placeholder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "Classes/UI/frames/PathAction.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/support/GeneratorCheck.h"

namespace tsr {
namespace {

using Kind = graphics::RecordedOperation::Kind;
constexpr double kHeight = 400;  // of every recording context here

// A point of base space (y up) back in the view's y-down space; gradients keep their points in
// user space with the transform beside them.
Point unflip(Point p) { return {p.x, float(kHeight - p.y)}; }

std::vector<Point> pathPoints(const graphics::Path& path) {
    std::vector<Point> out;
    for (const auto& e : path.elements()) {
        const int n = e.kind == graphics::PathElement::Kind::Close     ? 0
                      : e.kind == graphics::PathElement::Kind::CurveTo ? 3
                      : e.kind == graphics::PathElement::Kind::QuadTo  ? 2
                                                                       : 1;
        for (int i = 0; i < n; ++i) out.push_back(unflip(e.p[i]));
    }
    return out;
}

std::vector<graphics::RecordedOperation> operationsOf(graphics::Context* context, Kind kind) {
    std::vector<graphics::RecordedOperation> out;
    for (const auto& op : graphics::RecordingOf(context)->operations)
        if (op.kind == kind) out.push_back(op);
    return out;
}

Ref<TessaryFillStyle> fillStyle(int32_t type) {
    Ref<TessaryFillStyle> fill = make<TessaryFillStyle>(nullptr);
    fill->SetFillType_(type);
    return fill;
}

// The action filling a rectangle path with the style.
Ref<graphics::Context> fillRectangle(TessaryFillStyle* fill, const Rect& r, float shade = 0) {
    Ref<graphics::Context> context = graphics::CreateRecordingContext(kHeight);
    Ref<PathAction> action = make<PathAction>();
    action->m_rect = r;
    action->scaleFactor = 1;
    context->beginPath();
    context->addRect(r);
    action->FillWithFillStyle(context.get(), fill, r, shade);
    return context;
}

TEST(PathAction, DashesFollowTheLineStyleAndBadLengthsDrawSolid) {
    struct Case {
        int32_t style;
        double thickness;
        float scale;
        double width;
        std::vector<double> dashes;
        graphics::LineCap cap;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1, 2, 1.5f, 3, {3, 3}, graphics::LineCap::Butt},
        {2, 2, 1.5f, 3, {6, 6}, graphics::LineCap::Butt},
        {3, 2, 1.5f, 3, {12, 12}, graphics::LineCap::Butt},
        {4, 2, 1.5f, 3, {0, 6}, graphics::LineCap::Round},  // round dots 3 wide, 6 apart
        {0, 2, 1.5f, 3, {}, graphics::LineCap::Butt},
        {9, 2, 1.5f, 3, {}, graphics::LineCap::Butt},
        {2, nan, 1, 0, {}, graphics::LineCap::Butt},  // not a number: no width, and solid
        {2, -4, 1, 0, {}, graphics::LineCap::Butt},
        {4, 0, 1, 0, {}, graphics::LineCap::Butt},  // a dash of zeros would draw nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " thickness " << c.thickness);
        Ref<TessaryLineStyle> line = make<TessaryLineStyle>(nullptr);
        line->SetStyle_(c.style);
        line->SetThickness_(c.thickness);
        line->SetColor_(0x112233FF);
        Ref<PathAction> action = make<PathAction>();
        action->m_pLineStyle = line.get();
        action->scaleFactor = c.scale;
        Ref<graphics::Context> context = graphics::CreateRecordingContext(kHeight);
        context->beginPath();
        context->moveToPoint(0, 0);
        context->addLineToPoint(50, 0);
        action->performActionWithPath(nullptr, context.get());
        const auto strokes = operationsOf(context.get(), Kind::Stroke);
        if (c.width == 0) {
            // A stroke of no width paints nothing; the context stays usable.
            for (const auto& s : strokes) EXPECT_TRUE(s.line.dashes.empty());
            continue;
        }
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_DOUBLE_EQ(strokes[0].line.width, c.width);
        EXPECT_EQ(strokes[0].line.dashes, c.dashes);
        EXPECT_EQ(strokes[0].line.cap, c.cap);
        EXPECT_EQ(strokes[0].color, graphics::Color::rgb(0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0));
    }
}

TEST(PathAction, SolidShadeClampsAndUnknownFillsPaintNothing) {
    struct Case {
        uint32_t colour;
        float shade;
        graphics::Color expected;
    };
    const Case cases[] = {
        {0x202020FF, -0.2f, graphics::Color::rgb(0, 0, 0)},
        {0xF0F0F0FF, 0.2f, graphics::Color::rgb(1, 1, 1)},
        {0x336699FF, 0.1f, graphics::Color::rgb((0x33 + 25) / 255.0, (0x66 + 25) / 255.0, (0x99 + 25) / 255.0)},
    };
    for (const Case& c : cases) {
        Ref<TessaryFillStyle> fill = fillStyle(kTessaryFillSolid);
        fill->SetColor_(c.colour);
        Ref<graphics::Context> context = fillRectangle(fill.get(), RectMake(10, 10, 50, 50), c.shade);
        const auto fills = operationsOf(context.get(), Kind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_NEAR(fills[0].color.red, c.expected.red, 1e-9);
        EXPECT_NEAR(fills[0].color.green, c.expected.green, 1e-9);
        EXPECT_NEAR(fills[0].color.blue, c.expected.blue, 1e-9);
        EXPECT_EQ(fills[0].color.alpha, 1);
    }
    for (int32_t type : {int32_t(kTessaryFillNone), 7, -1}) {
        Ref<graphics::Context> context = fillRectangle(fillStyle(type).get(), RectMake(10, 10, 50, 50));
        EXPECT_TRUE(graphics::RecordingOf(context.get())->operations.empty()) << type;
        EXPECT_TRUE(context->isPathEmpty());
    }
}

Ref<TessaryFillStyle> gradientFill(int32_t style, int32_t direction, double angle,
                                   std::vector<std::pair<double, uint32_t>> stops) {
    Ref<TessaryFillStyle> fill = fillStyle(kTessaryFillGradient);
    fill->m_pGradient = make<TessaryGradient>(fill.get());
    fill->m_pGradient->SetGradientStyle_(style);
    fill->m_pGradient->m_direction = direction;
    fill->m_pGradient->m_angle_ = angle;
    for (const auto& [at, colour] : stops)
        fill->m_pGradient->m_pGraduationColors.push_back(make<TessaryGraduationColor>(at, colour));
    return fill;
}

TEST(PathAction, GradientAxesFociAndStops) {
    // Linear at 90 degrees: top to bottom through the centre.
    {
        Ref<graphics::Context> c =
            fillRectangle(gradientFill(0, 0, 90, {{0, 0xFF0000FF}, {1, 0x0000FFFF}}).get(), RectMake(10, 10, 100, 50));
        const auto g = operationsOf(c.get(), Kind::Gradient);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_NEAR(g[0].start.x, 60, 1e-4);
        EXPECT_NEAR(g[0].start.y, 10, 1e-4);
        EXPECT_NEAR(g[0].end.x, 60, 1e-4);
        EXPECT_NEAR(g[0].end.y, 60, 1e-4);
        EXPECT_TRUE(g[0].extendStart && g[0].extendEnd);
    }
    // Radial from the centre: focus (68, 68), radius half the diagonal.
    {
        Ref<graphics::Context> c =
            fillRectangle(gradientFill(1, 2, 0, {{0, 0xFF0000FF}, {1, 0x0000FFFF}}).get(), RectMake(18, 18, 100, 100));
        const auto g = operationsOf(c.get(), Kind::RadialGradient);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_NEAR(g[0].start.x, 68, 1e-4);
        EXPECT_NEAR(g[0].start.y, 68, 1e-4);
        EXPECT_NEAR(g[0].startRadius, 0, 1e-9);
        EXPECT_NEAR(g[0].endRadius, 70.7107, 1e-3);
        EXPECT_FALSE(g[0].extendStart);
        EXPECT_TRUE(g[0].extendEnd);
    }
    // Rectangular: four triangles, each its own axis from near the focus to its edge.
    {
        Ref<graphics::Context> c =
            fillRectangle(gradientFill(2, 2, 0, {{0, 0xFF0000FF}, {1, 0x0000FFFF}}).get(), RectMake(0, 0, 100, 60));
        const auto g = operationsOf(c.get(), Kind::Gradient);
        ASSERT_EQ(g.size(), 4u);
        const Point axes[4][2] = {{{0, 40}, {0, 0}}, {{0, 20}, {0, 60}}, {{60, 0}, {0, 0}}, {{40, 0}, {100, 0}}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(g[i].start.x, axes[i][0].x, 1e-4);
            EXPECT_NEAR(g[i].start.y, axes[i][0].y, 1e-4);
            EXPECT_NEAR(g[i].end.x, axes[i][1].x, 1e-4);
            EXPECT_NEAR(g[i].end.y, axes[i][1].y, 1e-4);
            EXPECT_FALSE(g[i].extendStart || g[i].extendEnd);
        }
        // Each drawn inside the shape's clip and its own triangle.
        EXPECT_GE(operationsOf(c.get(), Kind::Clip).size(), 5u);
    }
    // Stops out of order or outside 0..1 are sorted and clamped; shaded within 0..1.
    {
        Ref<graphics::Context> c =
            fillRectangle(gradientFill(0, 0, 0, {{1.5, 0x0000FFFF}, {-0.5, 0xFF000080}, {0.5, 0x00FF00FF}}).get(),
                          RectMake(0, 0, 10, 10), 0.5f);
        const auto g = operationsOf(c.get(), Kind::Gradient);
        ASSERT_EQ(g.size(), 1u);
        ASSERT_EQ(g[0].gradient.stops.size(), 3u);
        EXPECT_EQ(g[0].gradient.stops[0].location, 0);
        EXPECT_EQ(g[0].gradient.stops[1].location, 0.5);
        EXPECT_EQ(g[0].gradient.stops[2].location, 1);
        EXPECT_EQ(g[0].gradient.stops[0].color.red, 1);
        EXPECT_NEAR(g[0].gradient.stops[0].color.green, 0.5, 1e-9);
        EXPECT_NEAR(g[0].gradient.stops[0].color.alpha, 128 / 255.0, 1e-9);
    }
    // A radial gradient of no size paints its last colour.
    {
        Ref<graphics::Context> c =
            fillRectangle(gradientFill(1, 2, 0, {{0, 0xFF0000FF}, {1, 0x0000FFFF}}).get(), RectMake(5, 5, 0, 0));
        EXPECT_TRUE(operationsOf(c.get(), Kind::RadialGradient).empty());
        const auto fills = operationsOf(c.get(), Kind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].color, graphics::Color::rgb(0, 0, 1));
    }
    // The shape-path style and a gradient without stops paint nothing.
    for (const auto& fill : {gradientFill(3, 0, 0, {{0, 0xFF0000FF}}), gradientFill(0, 0, 0, {})}) {
        Ref<graphics::Context> c = fillRectangle(fill.get(), RectMake(0, 0, 10, 10));
        EXPECT_TRUE(operationsOf(c.get(), Kind::Gradient).empty());
        EXPECT_TRUE(operationsOf(c.get(), Kind::Fill).empty());
    }
}

TEST(PathAction, PatternTilesByPresetAndTheirGuards) {
    struct Tile {
        int32_t type;
        const char* name;
    };
    for (const Tile& t : {Tile{32, "1.png"}, Tile{-1, "1.png"}, Tile{54, "1.png"}, Tile{0, "43.png"},
                          Tile{43, "43.png"}, Tile{6, "5.png"}, Tile{53, "31.png"}, Tile{27, "2.png"}})
        EXPECT_EQ(PatternTileNameForType(t.type), t.name) << t.type;
    // Every tile the table names is among the resources, 8 x 8.
    for (int32_t type = 0; type <= 53; ++type) {
        graphics::Image* tile = PatternTileNamed(PatternTileNameForType(type));
        ASSERT_NE(tile, nullptr) << PatternTileNameForType(type);
        EXPECT_EQ(tile->width(), 8u);
        EXPECT_EQ(tile->height(), 8u);
    }
    if (testing::HavePython3()) {
        const testing::GeneratorRun run =
            testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/pattern_tiles.py");
        EXPECT_EQ(run.status, 0) << run.output;
    }

    Ref<TessaryFillStyle> fill = fillStyle(kTessaryFillPattern);
    fill->m_pPattern = make<TessaryPattern>(fill.get());
    fill->m_pPattern->SetPatternType_(33);  // pct50
    fill->m_pPattern->SetForegroundColor_(0x000000FF);
    fill->m_pPattern->SetBackgroundColor_(0xFFFFFFFF);
    {
        Ref<graphics::Context> c = fillRectangle(fill.get(), RectMake(0, 0, 64, 32));
        const auto fills = operationsOf(c.get(), Kind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].color, graphics::Color::rgb(1, 1, 1, 1));
        const auto tiles = operationsOf(c.get(), Kind::TiledImageMask);
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0].color, graphics::Color::rgb(0, 0, 0));
        // One tile eight user units a side.
        EXPECT_NEAR(std::fabs(tiles[0].ctm.a) * 8, 8, 1e-9);
    }
    // Cells smaller than a pixel: their average colour, not a tiling.
    {
        Ref<graphics::Context> c = graphics::CreateRecordingContext(kHeight);
        c->scaleCTM(0.05, 0.05);
        Ref<PathAction> action = make<PathAction>();
        c->beginPath();
        c->addRect(RectMake(0, 0, 1000, 1000));
        action->FillWithFillStyle(c.get(), fill.get(), RectMake(0, 0, 1000, 1000), 0);
        EXPECT_TRUE(operationsOf(c.get(), Kind::TiledImageMask).empty());
        const auto fills = operationsOf(c.get(), Kind::Fill);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[1].color, graphics::Color::rgb(0, 0, 0));
        EXPECT_NEAR(fills[1].alpha, 0.5, 1e-9);  // half the cell paints the foreground
    }
}

// A PNG of a w x h grey picture, or its header alone (a picture too large to decode).
std::vector<uint8_t> greyPNG(uint32_t w, uint32_t h) {
    std::vector<uint8_t> pixels(size_t(w) * h, 200);
    Ref<Picture> picture = make<Picture>(w, h, PixelLayout::Grey, pixels);
    Ref<Data> png = picture::EncodePictureAsPNG(picture.get());
    return {png->bytes(), png->bytes() + png->length()};
}

TEST(PathAction, PictureFillsDecodeWithinTheirCaps) {
    Ref<TessaryFillStyle> fill = fillStyle(kTessaryFillPicture);
    Ref<ImageAttributes1> image = make<ImageAttributes1>();
    const std::vector<uint8_t> small = greyPNG(4, 3);
    image->m_pData_ = Data::create(small.data(), small.size());
    fill->SetImage_(image.get());
    {
        Ref<graphics::Context> c = fillRectangle(fill.get(), RectMake(10, 20, 40, 30));
        const auto images = operationsOf(c.get(), Kind::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].image->width(), 4u);
        EXPECT_FALSE(operationsOf(c.get(), Kind::Clip).empty());
    }
    // A header that announces 20,000 x 20,000 pixels: nothing is decoded or drawn.
    std::vector<uint8_t> huge = greyPNG(1, 1);
    const uint8_t side[4] = {0x00, 0x00, 0x4E, 0x20};
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    image->m_pData_ = Data::create(huge.data(), huge.size());
    Ref<graphics::Context> c = fillRectangle(fill.get(), RectMake(10, 20, 40, 30));
    EXPECT_TRUE(operationsOf(c.get(), Kind::Image).empty());
    EXPECT_EQ(c->savedStateCount(), 0u);
}

// --- the shape view's passes ----------------------------------------------------------------

struct DrawnShape {
    Ref<graphics::Context> context = graphics::CreateRecordingContext(kHeight);
    std::vector<graphics::RecordedOperation> fills, strokes;
};

DrawnShape drawShape(BaseOfficeDocumentFrameView* view) {
    DrawnShape d;
    view->drawRect(view->bounds(), d.context.get());
    d.fills = operationsOf(d.context.get(), Kind::Fill);
    d.strokes = operationsOf(d.context.get(), Kind::Stroke);
    return d;
}

struct ShapePage {
    Ref<TessaryObjectGroup> top = make<TessaryObjectGroup>(nullptr, true);
    Ref<FloatingItemContainerView> container = make<FloatingItemContainerView>(RectMake(0, 0, 800, 600));
    BaseOfficeDocumentFrameView* insert(TessaryObjectBase* object) { return container->insertQuilletObject(object); }
};

// A shape drawn by paths of its own: the first filled and not outlined, the second the reverse,
// the third both.
TessaryComplexShape* threePathShape(TessaryObjectGroup* top) {
    TessaryComplexShape* shape = top->NewComplexShape_(100, 100, 100, 100, String::literal(u"").get());
    shape->ResetPaths();
    const bool flags[3][2] = {{true, false}, {false, true}, {true, true}};
    for (int i = 0; i < 3; ++i) {
        TessaryPath* p = shape->CreatePath();
        p->MoveToPoint(0.1 * i, 0);
        p->LineToPoint(0.1 * i + 0.1, 0);
        p->LineToPoint(0.1 * i + 0.1, 1);
        p->Close();
        p->m_bFill = flags[i][0];
        p->m_bBorders = flags[i][1];
        p->m_dShadeAdjust = i == 2 ? -0.1 : 0;
    }
    shape->SetFillColor_(0x808080FF);
    shape->SetLineStyles_(0x000000FF, 2, 0);
    shape->SetHasLine_(true);
    return shape;
}

TEST(ShapeFrameViewDrawing, PathsAreFilledAndStrokedByTheirOwnFlags) {
    ShapePage page;
    TessaryComplexShape* shape = threePathShape(page.top.get());
    BaseOfficeDocumentFrameView* view = page.insert(shape);
    ASSERT_NE(view, nullptr);
    DrawnShape d = drawShape(view);
    // Filled: the first and third; the third darker by its shade. Stroked: the second and third.
    ASSERT_EQ(d.fills.size(), 2u);
    EXPECT_NEAR(pathPoints(d.fills[0].path)[0].x, 18, 1e-4);
    EXPECT_NEAR(pathPoints(d.fills[1].path)[0].x, 18 + 20, 1e-4);
    EXPECT_NEAR(d.fills[0].color.red, 0x80 / 255.0, 1e-9);
    EXPECT_NEAR(d.fills[1].color.red, (0x80 - 25) / 255.0, 1e-9);
    ASSERT_EQ(d.strokes.size(), 2u);
    EXPECT_NEAR(pathPoints(d.strokes[0].path)[0].x, 18 + 10, 1e-4);
    EXPECT_NEAR(pathPoints(d.strokes[1].path)[0].x, 18 + 20, 1e-4);

    // With fill type 0 nothing is filled, and the paths are still stroked one by one.
    shape->SetFillType_(kTessaryFillNone);
    d = drawShape(view);
    EXPECT_TRUE(d.fills.empty());
    EXPECT_EQ(d.strokes.size(), 2u);
}

// The editor's opacity halves the shape's fill and outline, not the selection frame drawn over
// them; a fill's own opacity (a file's picture or colour seen through) leaves the outline opaque,
// as LibreOffice draws it (its outline was drawn at the fill's opacity).
TEST(ShapeFrameViewDrawing, OpacityHalvesTheShapeButNotItsFrame) {
    for (const bool edited : {true, false}) {
        SCOPED_TRACE(edited ? "set in the editor" : "the fill's own");
        ShapePage page;
        QuilletRectangle* r = page.top->NewRectangle(100, 100, 200, 150);
        r->SetFillColor_(0x3366CCFF);
        r->SetHasLine_(true);
        if (!edited) r->SetFillOpacity_(0.5);
        auto* view = dynamic_cast<ShapeFrameView*>(page.insert(r));
        ASSERT_NE(view, nullptr);
        if (edited) view->SetOpacity(0.5f);
        EXPECT_FLOAT_EQ(view->GetShapeOpacity(), 0.5f);
        page.container->setActiveFrameView(view);
        const DrawnShape d = drawShape(view);
        ASSERT_FALSE(d.fills.empty());
        EXPECT_EQ(d.fills[0].alpha, 0.5);
        size_t dotted = 0, outlines = 0;
        for (const auto& s : d.strokes) {
            if (s.line.dashes == std::vector<double>{1, 1}) {
                ++dotted;
                EXPECT_EQ(s.alpha, 1);
            } else {
                ++outlines;
                EXPECT_EQ(s.alpha, edited ? 0.5 : 1);
            }
        }
        EXPECT_EQ(dotted, 1u);
        EXPECT_GT(outlines, 0u);
        // The handle knobs are drawn at full opacity too.
        EXPECT_EQ(d.fills.back().alpha, 1);
    }
}

TEST(ShapeFrameViewDrawing, ArcsStartFromTheCurrentPointWithTheirAngleBelowTwoPi) {
    ShapePage page;
    auto makeArc = [&](double start) {
        TessaryComplexShape* shape = page.top->NewComplexShape_(0, 0, 100, 50, String::literal(u"").get());
        shape->ResetPaths();
        TessaryPath* p = shape->CreatePath();
        p->MoveToPoint(1, 0.5);
        p->ArcTo(0.5, 0.5, start, 1.0);
        shape->SetHasLine_(true);
        return page.insert(shape);
    };
    const auto seven = pathPoints(drawShape(makeArc(7)).strokes.at(0).path);
    const auto reduced = pathPoints(drawShape(makeArc(7 - 2 * std::numbers::pi)).strokes.at(0).path);
    ASSERT_EQ(seven.size(), reduced.size());
    ASSERT_GT(seven.size(), 2u);
    for (size_t i = 0; i < seven.size(); ++i) {
        EXPECT_NEAR(seven[i].x, reduced[i].x, 1e-3);
        EXPECT_NEAR(seven[i].y, reduced[i].y, 1e-3);
    }
    // The arc continues from the point the path was at: (18 + 100, 18 + 25).
    EXPECT_NEAR(seven[1].x, 118, 1e-3);
    EXPECT_NEAR(seven[1].y, 43, 1e-3);
}

// A line's outline runs out and back again; dashed, only the way out is stroked, or the way back
// would dash the gaps and the line would show solid. Solid lines and outlines that do not retrace
// themselves are stroked whole.
TEST(ShapeFrameViewDrawing, DashedOutlinesThatRunBackAreStrokedOnlyTheWayOut) {
    const struct {
        const char* name;
        int32_t style;
        std::vector<std::pair<double, double>> corners;  // a move, then lines, then a close
        size_t stroked;
    } cases[] = {
        {"straight, dashed", 2, {{0, 0}, {1, 1}, {1, 1}, {0, 0}}, 2},
        {"bent, dotted", 4, {{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}, {1, 1}, {0.5, 1}, {0.5, 0}, {0, 0}}, 4},
        {"straight, solid", 0, {{0, 0}, {1, 1}, {1, 1}, {0, 0}}, 4},
        {"triangle, dashed", 2, {{0, 0}, {1, 0}, {0.5, 1}, {0, 0}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapePage page;
        TessaryComplexShape* shape = page.top->NewComplexShape_(0, 0, 100, 50, String::literal(u"").get());
        shape->ResetPaths();
        TessaryPath* p = shape->CreatePath();
        for (size_t k = 0; k < c.corners.size(); ++k)
            k == 0 ? p->MoveToPoint(c.corners[k].first, c.corners[k].second)
                   : p->LineToPoint(c.corners[k].first, c.corners[k].second);
        p->Close();
        p->m_bFill = false;
        shape->SetLineStyles_(0x000000FF, 2, c.style);
        shape->SetHasLine_(true);
        const DrawnShape d = drawShape(page.insert(shape));
        ASSERT_EQ(d.strokes.size(), 1u);
        const auto points = pathPoints(d.strokes[0].path);
        ASSERT_EQ(points.size(), c.stroked);
        // The way out ends at the outline's far corner: (18 + 100, 18 + 50) for the lines.
        if (c.stroked < c.corners.size()) {
            EXPECT_NEAR(points.back().x, 118, 1e-3);
            EXPECT_NEAR(points.back().y, 68, 1e-3);
        }
    }
}

// --- lines ----------------------------------------------------------------------------------

TEST(LineFrameViewDrawing, ArrowheadsByStyleAndDirection) {
    const double pi = std::numbers::pi;
    // The direction a line leaves each end, into the line.
    struct Angle {
        int32_t type;
        bool flipX, flipY, vertical;
        double start;
    };
    const Angle angles[] = {
        {0, false, false, false, pi / 2},  // straight, left to right
        {2, false, false, false, pi / 2}, {2, true, false, false, -pi / 2}, {2, false, false, true, pi},
        {2, false, true, true, 0},        {1, false, false, false, pi / 2}, {7, true, true, true, pi / 2},
    };
    for (const Angle& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.type << a.flipX << a.flipY << a.vertical);
        EXPECT_NEAR(LineEndAngle(0, 0, 100, 0, a.type, a.flipX, a.flipY, a.vertical, true), a.start, 1e-6);
        EXPECT_NEAR(LineEndAngle(0, 0, 100, 0, a.type, a.flipX, a.flipY, a.vertical, false), a.start + pi, 1e-6);
    }

    // A line from (0, 0) to (100, 0) with a triangle at its end, 2 points thick, its length
    // setting 10 points: the head is trunc((10 + 2) x 0.4) = 4 long.
    ShapePage page;
    TessaryLine* line = page.top->NewLine(18, 18, 118, 18);
    line->SetLineStyles_(0x000000FF, 2, 4);  // dotted
    line->SetHasLine_(true);
    line->SetEndArrowheadStyle_(1);
    line->SetEndArrowLength_(10);
    line->SetStartArrowheadStyle_(0);
    BaseOfficeDocumentFrameView* view = page.insert(line);
    ASSERT_NE(dynamic_cast<LineFrameView*>(view), nullptr);
    const DrawnShape d = drawShape(view);
    ASSERT_EQ(d.fills.size(), 1u);
    const auto head = pathPoints(d.fills[0].path);
    ASSERT_EQ(head.size(), 3u);
    const double ox = view->frame().origin.x, oy = view->frame().origin.y;
    EXPECT_NEAR(head[0].x + ox, 118, 1e-3);
    EXPECT_NEAR(head[0].y + oy, 18, 1e-3);
    EXPECT_NEAR(head[1].x + ox, 118 - 4 * std::cos(pi / 6), 1e-3);
    EXPECT_NEAR(std::fabs(head[1].y + oy - 18), 4 * std::sin(pi / 6), 1e-3);
    EXPECT_NEAR(head[2].y + oy - 18, -(head[1].y + oy - 18), 1e-3);
    // The line dotted, its arrowhead's outline solid.
    ASSERT_EQ(d.strokes.size(), 2u);
    EXPECT_EQ(d.strokes[0].line.dashes, (std::vector<double>{0, 4}));
    EXPECT_TRUE(d.strokes[1].line.dashes.empty());

    // An open arrow: two barbs stroked, nothing filled with any area.
    line->SetEndArrowheadStyle_(5);
    const DrawnShape open = drawShape(view);
    for (const auto& f : open.fills) {
        // Each subpath of the barbs is one segment: no area.
        size_t points = 0;
        for (const auto& e : f.path.elements()) {
            if (e.kind == graphics::PathElement::Kind::MoveTo) points = 1;
            else if (e.kind == graphics::PathElement::Kind::LineTo) EXPECT_LE(++points, 2u);
            else ADD_FAILURE() << "a barb is a straight segment";
        }
    }
    ASSERT_EQ(open.strokes.size(), 2u);
    EXPECT_EQ(pathPoints(open.strokes[1].path).size(), 4u);

    // A length that is not a number counts as none: only the thickness is left.
    line->SetEndArrowheadStyle_(1);
    line->SetEndArrowLength_(std::numeric_limits<double>::quiet_NaN());
    const auto nanHead = pathPoints(drawShape(view).fills.at(0).path);
    EXPECT_NEAR(std::fabs(nanHead[1].x - nanHead[0].x), std::trunc(2 * 0.4) * std::cos(pi / 6), 1e-3);
}

// --- basic shapes ---------------------------------------------------------------------------

TEST(BasicShapeFrameViews, TriangleTextRectangleAndTheEmptyTextBoxHint) {
    ShapePage page;
    QuilletTriangle* t = page.top->NewTriangle(100, 100, 300, 200, 50);  // apex at 25 % of the width
    auto* triangle = dynamic_cast<TriangleFrameView*>(page.insert(t));
    ASSERT_NE(triangle, nullptr);
    const Rect text = triangle->GetTextFrame();
    EXPECT_NEAR(text.origin.x, 43, 1e-3);
    EXPECT_NEAR(text.origin.y, 18, 1e-3);
    EXPECT_NEAR(text.size.width, 100, 1e-3);
    EXPECT_NEAR(text.size.height, 100, 1e-3);

    // The placeholder of an empty text box: on the page and in a control group, not in an
    // ordinary group nor in a table cell.
    Ref<TessaryCell> cell = make<TessaryCell>(nullptr, 1, false, 1, false);
    struct Place {
        const char* name;
        Object* parent;
        bool hint;
    };
    Ref<TessaryObjectGroup> plain = make<TessaryObjectGroup>(page.top.get(), false);
    Ref<TessaryObjectGroup> control = make<TessaryObjectGroup>(page.top.get(), true);
    page.top->GetSubObjects().push_back(plain);
    page.top->GetSubObjects().push_back(control);
    for (const Place& p : {Place{"page", page.top.get(), true}, Place{"group", plain.get(), false},
                           Place{"control group", control.get(), true}, Place{"table cell", cell.get(), false}}) {
        SCOPED_TRACE(p.name);
        Ref<QuilletRectangle> box = make<QuilletRectangle>(p.parent);
        box->SetExtent_(100, 100, 300, 200);
        box->SetTextBox_(true);
        box->SetHasLine_(false);
        auto* view = dynamic_cast<RectangleFrameView*>(page.insert(box.get()));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ShowsEmptyTextBoxHint(), p.hint);
        EXPECT_EQ(view->GetVerticalAlign(), 0);  // a text box's text starts at the top
        size_t hintBorders = 0;
        for (const auto& s : drawShape(view).strokes)
            if (s.line.dashes == std::vector<double>{1, 3}) ++hintBorders;
        EXPECT_EQ(hintBorders, p.hint ? 1u : 0u);
        page.container->RemoveFrame(view);
    }
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

TEST(ComplexShapeFrameViewDrawing, ShadedFacesAreFilledLighterAndDarker) {
    // The cube's top face lighter, its side darker, its front as the fill is.
    ShapePage page;
    TessaryComplexShape* cube = page.top->NewComplexShape_(100, 100, 200, 100, String::literal(u"cube").get());
    cube->SetFillColor_(0x808080FF);
    BaseOfficeDocumentFrameView* view = page.insert(cube);
    ASSERT_NE(dynamic_cast<ComplexShapeFrameView*>(view), nullptr);
    const DrawnShape d = drawShape(view);
    ASSERT_EQ(d.fills.size(), 3u);
    EXPECT_NEAR(d.fills[0].color.red, (0x80 + 25) / 255.0, 1e-9);
    EXPECT_NEAR(d.fills[1].color.red, (0x80 - 25) / 255.0, 1e-9);
    EXPECT_NEAR(d.fills[2].color.red, 0x80 / 255.0, 1e-9);
    EXPECT_EQ(view->frameType(), 2);
}

}  // namespace
}  // namespace tsr
