// The drawing layer: its conventions (a flipped context, images' first row at the larger y), its
// state, and the guards that keep Cairo from failing a context for the rest of a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr::graphics {
namespace {

// The channels are int rather than bytes so that tests can subtract them without wrapping and a
// failure prints them as numbers, not characters.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, because it sits in the same namespace as
// Rgba. Without it a failed comparison would print the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Reads one pixel as r, g, b, a. The row counts down from the top of the bitmap, so y here is a
// bitmap row and not a user-space y.
Rgba pixelOf(const Image& image, uint32_t x, uint32_t y) {
    uint8_t rgba[4];
    image.pixelAt(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);

// A recording context of height 100 and its operations.
struct Recorded {
    // The height of 100 sets the flip: a user y becomes 100 - y in base space, which the expected
    // numbers in the tests below rely on.
    Ref<Context> context = CreateRecordingContext(100);
    // Returns a reference to the live list inside the recording, so a test can call it after
    // drawing and see what has been added. It is usable only while the context is alive.
    std::vector<RecordedOperation>& ops() { return RecordingOf(context.get())->operations; }
};

// The recorded path is in base space, with the transform already applied: user y 20 becomes 100 -
// 20 = 80, and 40 becomes 60, while x is unchanged.
TEST(DrawingContext, AFlippedContextPutsUserPointsInTheBaseSpaceUpsideDown) {
    Recorded rec;
    EXPECT_EQ(rec.context->getCTM(), (Transform{1, 0, 0, -1, 0, 100}));
    rec.context->moveToPoint(10, 20);
    rec.context->addLineToPoint(30, 40);
    rec.context->strokePath();
    // Building the path records no operation of its own. The stroke is the single entry, and it
    // carries the whole path.
    ASSERT_EQ(rec.ops().size(), 1u);
    const auto& elements = rec.ops()[0].path.elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_FLOAT_EQ(elements[0].p[0].y, 80);
    EXPECT_FLOAT_EQ(elements[1].p[0].x, 30);
    EXPECT_FLOAT_EQ(elements[1].p[0].y, 60);
}

// Changing the transform halfway through a path must not move the points already in it. The first
// point keeps x = 1 and the second, added under the scale, gets 10.
TEST(DrawingContext, PointsTakeTheTransformInForceWhenTheyAreAdded) {
    Recorded rec;
    rec.context->moveToPoint(1, 1);
    rec.context->scaleCTM(10, 10);
    rec.context->addLineToPoint(1, 1);
    EXPECT_FLOAT_EQ(rec.context->basePath().elements()[0].p[0].x, 1);
    EXPECT_FLOAT_EQ(rec.context->basePath().elements()[1].p[0].x, 10);
    // The current point answers in user space, through the transform now in force.
    EXPECT_FLOAT_EQ(rec.context->getPathCurrentPoint().x, 1);
    // The second point's base y is 100 - 10 × 1 = 90. Going back through the transform gives (90 -
    // 100) / -10 = 1, the value that was passed in.
    EXPECT_FLOAT_EQ(rec.context->getPathCurrentPoint().y, 1);
}

TEST(DrawingContext, FillAndStrokeKeepTheirOwnColoursAndRestoreBringsStateBack) {
    Recorded rec;
    rec.context->setFillColor(kRed);
    rec.context->setStrokeColor(kBlue);
    // The blue fill, the width of 7 and the translation are set between this save and its restore,
    // so none of them may show in the painted operations. The two colours set before it must
    // survive.
    rec.context->saveGState();
    rec.context->setFillColor(kBlue);
    rec.context->setLineWidth(7);
    rec.context->translateCTM(5, 5);
    rec.context->restoreGState();
    rec.context->addRect({{0, 0}, {10, 10}});
    rec.context->drawPath(DrawingMode::EOFillStroke);
    std::vector<RecordedOperation> painted;
    // The recording also lists operations that paint nothing, such as saves and restores, so only
    // fills and strokes are kept before their number and order are checked.
    for (const auto& op : rec.ops())
        if (op.kind == RecordedOperation::Kind::Fill || op.kind == RecordedOperation::Kind::Stroke)
            painted.push_back(op);
    ASSERT_EQ(painted.size(), 2u);
    // One drawPath call gives two operations, the fill first and the stroke over it. The even-odd
    // rule belongs to the fill alone.
    EXPECT_EQ(painted[0].kind, RecordedOperation::Kind::Fill);
    EXPECT_EQ(painted[0].rule, FillRule::EvenOdd);
    EXPECT_EQ(painted[0].color, kRed);
    EXPECT_EQ(painted[1].color, kBlue);
    // The context's starting line width is 1. Finding 7 here would mean that the restore had left
    // the line width out of the state.
    EXPECT_EQ(painted[1].line.width, 1);
    EXPECT_EQ(painted[1].ctm, (Transform{1, 0, 0, -1, 0, 100}));
    // Painting uses up the current path, so the next shape starts from an empty one.
    EXPECT_TRUE(rec.context->isPathEmpty());
}

// The outline is not turned into geometry. The context remembers that the path stands for a
// stroke, and the later fill is recorded as a stroke in the fill colour.
TEST(DrawingContext, AStrokedOutlineIsFilledByStrokingWithTheFillColour) {
    Recorded rec;
    rec.context->setFillColor(kRed);
    rec.context->setLineWidth(6);
    rec.context->moveToPoint(0, 0);
    rec.context->addLineToPoint(50, 0);
    rec.context->replacePathWithStrokedPath();
    // The line width is captured when the path is replaced. This later change must not reach the
    // outline, so the recorded width stays 6.
    rec.context->setLineWidth(1);
    rec.context->fillPath();
    ASSERT_EQ(rec.ops().size(), 1u);
    EXPECT_EQ(rec.ops()[0].kind, RecordedOperation::Kind::Stroke);
    EXPECT_EQ(rec.ops()[0].color, kRed);
    EXPECT_EQ(rec.ops()[0].line.width, 6);
}

// Both cases start at (60, 50) and end at (50, 60), so the end point cannot tell them apart. The
// number of curves does: a quarter turn takes one, and the three quarters the other way round take
// three.
TEST(DrawingContext, ArcsRunTheWayTheirFlagSays) {
    struct Case {
        bool clockwise;
        float endY;  // in user space: the quarter arc from angle 0 to π/2 of the unit circle at (50, 50)
        size_t curves;
    };
    for (const Case& c : {Case{false, 60, 1}, Case{true, 60, 3}}) {
        Path path;
        path.addArc(50, 50, 10, 0, M_PI / 2, c.clockwise);
        SCOPED_TRACE(c.clockwise);
        // The extra 1 is the element that places the starting point, ahead of the curves. A wrong
        // count ends the test here, before the elements are looked at.
        ASSERT_EQ(path.elements().size(), 1 + c.curves);
        EXPECT_NEAR(path.currentPoint().x, 50, 1e-4);
        EXPECT_NEAR(path.currentPoint().y, c.endY, 1e-4);
        // Every point of the arc lies on its circle, within a Bézier's error.
        for (const auto& e : path.elements()) {
            if (e.kind == PathElement::Kind::CurveTo) {
                // p[2] is the end point of a cubic curve, the other two being its control points,
                // which lie off the circle. This therefore measures where the curves join and end.
                EXPECT_NEAR(std::hypot(e.p[2].x - 50, e.p[2].y - 50), 10, 1e-4);
            }
        }
    }
}

// A bitmap of 8 × 8 where a red square is filled after the hazard, and read back: Cairo fails the
// whole context on any of these states if they reach it, and draws nothing more.
TEST(DrawingContext, StatesCairoWouldFailOnNeverReachIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Context&)> hazard;
    };
    // The picture is green so that a pixel left over from the hazard cannot pass for the red that
    // is read back at the end.
    Ref<Image> picture = Image::createFromRGBBytes(1, 1, 3, std::vector<uint8_t>{0, 255, 0}.data(), 3);
    const Case cases[] = {
        {"a scale by 0, then stroke, image, gradient and restore",
         [&](Context& c) {
             // A singular but finite matrix is accepted, so it has to be undone by the matching
             // restore. Otherwise the red square filled afterwards would collapse to nothing.
             c.saveGState();
             c.scaleCTM(0, 0);
             c.strokeRect({{0, 0}, {4, 4}});
             c.drawImage({{0, 0}, {4, 4}}, *picture);
             c.drawLinearGradient({{{0, kRed}, {1, kBlue}}}, {0, 0}, {1, 1});
             c.restoreGState();
         }},
        {"a matrix that is not a number",
         [&](Context& c) {
             // There is no save around this one, nor around the infinite matrix below. The later
             // fill covers the bitmap only if the context refuses the matrix and keeps the one it
             // had.
             c.concatCTM({nan, 0, 0, 1, 0, 0});
         }},
        {"a matrix with an infinite entry",
         [&](Context& c) {
             c.setCTM({1, 0, 0, 1, inf, 0});
         }},
        {"a restore without a save", [](Context& c) { c.restoreGState(); }},
        {"a dash of zero lengths, then a stroke",
         [](Context& c) {
             // Cairo treats a dash pattern whose lengths are all zero as an error, as it does a
             // negative length. The stroke follows because the pattern matters only once a line is
             // drawn with it.
             c.setLineDash(0, {0, 0});
             c.strokeRect({{1, 1}, {2, 2}});
         }},
        {"a negative dash length",
         [](Context& c) {
             c.setLineDash(0, {2, -1});
         }},
        {"path points that are not finite, filled and stroked",
         [&](Context& c) {
             c.moveToPoint(nan, 1);
             c.addLineToPoint(inf, 2);
             c.addCurveToPoint(1, 1, nan, 2, 3, 3);
             c.addArc(4, 4, inf, 0, 1, false);
             c.addRect({{0, 0}, {float(inf), 2}});
             c.fillPath();
             // This second path starts from a good point and its only line is not finite, so the
             // stroke is left with a lone starting point.
             c.moveToPoint(1, 1);
             c.addLineToPoint(nan, nan);
             c.strokePath();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new bitmap, since a Cairo context that has failed stays failed and
        // would drag the following cases down with it.
        Ref<Context> context = CreateBitmapContext(8, 8);
        ASSERT_TRUE(context);
        c.hazard(*context);
        context->setFillColor(kRed);
        // The square covers the whole bitmap, so whatever a hazard managed to paint is hidden and
        // the pixel read depends only on whether this fill still works.
        context->fillRect({{0, 0}, {8, 8}});
        Ref<Image> image = context->makeImage();
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelOf(*image, 4, 4), (Rgba{255, 0, 0, 255}));
    }
}

// An element is dropped whole if one of its coordinates is not finite. The quadratic curve goes
// because of its control point, although its end (3, 3) is fine, which leaves the move to (1, 1)
// and the line to (4, 4).
TEST(DrawingContext, PathPointsThatAreNotFiniteAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Recorded rec;
    rec.context->moveToPoint(1, 1);
    rec.context->addLineToPoint(nan, 5);
    rec.context->addQuadCurveToPoint(2, std::numeric_limits<double>::infinity(), 3, 3);
    rec.context->addLineToPoint(4, 4);
    const auto& elements = rec.context->basePath().elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_FLOAT_EQ(elements[1].p[0].x, 4);
}

TEST(DrawingContext, ATransformThatIsNotFiniteIsNotTaken) {
    Recorded rec;
    // Moving away from the starting transform first lets the comparison tell a refused change from
    // one that resets the matrix.
    rec.context->translateCTM(3, 4);
    const Transform before = rec.context->getCTM();
    rec.context->scaleCTM(std::numeric_limits<double>::infinity(), 1);
    EXPECT_EQ(rec.context->getCTM(), before);
    rec.context->scaleCTM(0, 0);  // singular but finite: taken, as the platform takes it
    EXPECT_EQ(rec.context->getCTM().a, 0);
    // Drawing under the singular transform is dropped before it is recorded, so the list stays
    // empty. The transform calls themselves add no entries either.
    rec.context->strokeRect({{0, 0}, {1, 1}});
    EXPECT_TRUE(rec.ops().empty()) << "a stroke needs the inverse of the transform";
}

TEST(DrawingContext, AnImagesFirstRowLandsAtTheRectanglesLargerY) {
    // Two rows: red then blue. In a flipped context the larger y is lower on the bitmap.
    const uint8_t rows[] = {255, 0, 0, 0, 0, 255};
    Ref<Image> image = Image::createFromRGBBytes(1, 2, 3, rows, sizeof rows);
    ASSERT_TRUE(image);
    Ref<Context> context = CreateBitmapContext(1, 2);
    // With interpolation off each bitmap pixel takes its colour from one image pixel, so the two
    // rows can be compared exactly instead of within a tolerance.
    context->setInterpolationQuality(InterpolationQuality::None);
    context->drawImage({{0, 0}, {1, 2}}, *image);
    Ref<Image> drawn = context->makeImage();
    EXPECT_EQ(pixelOf(*drawn, 0, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(*drawn, 0, 0), (Rgba{0, 0, 255, 255}));
}

TEST(DrawingContext, ImagesOfEachFormatReadBackTheirColours) {
    const uint32_t argb = 0x80FF0000;  // half-transparent red, premultiplied
    // This format has no alpha: its top byte is 0 here, yet the pixel is expected to read back as
    // opaque.
    const uint32_t rgb = 0x0000FF00;
    // Five bits per channel must be stretched to eight, so the full value 31 reads back as 255 and
    // not as 31 or 248.
    const uint16_t rgb555 = 0x001F;  // blue
    struct Case {
        ImageFormat format;
        const uint8_t* bytes;
        size_t length;
        Rgba expected;
    };
    const Case cases[] = {
        {ImageFormat::ARGB32, reinterpret_cast<const uint8_t*>(&argb), 4, {255, 0, 0, 128}},
        {ImageFormat::RGB24, reinterpret_cast<const uint8_t*>(&rgb), 4, {0, 255, 0, 255}},
        {ImageFormat::RGB555, reinterpret_cast<const uint8_t*>(&rgb555), 2, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        // The image is a single row, so the same number serves as the bytes per row and as the
        // total length.
        Ref<Image> image = Image::create(1, 1, c.format, uint32_t(c.length), c.bytes, c.length);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelOf(*image, 0, 0), c.expected) << int(c.format);
        // And drawn onto a bitmap, the same colour (Cairo takes 5-5-5 as 24-bit colour).
        Ref<Context> context = CreateBitmapContext(1, 1);
        context->drawImage({{0, 0}, {1, 1}}, *image);
        const Rgba drawn = pixelOf(*context->makeImage(), 0, 0);
        // Drawing blends in 8-bit channels, so the result may be off by a rounding step or two
        // from the colour read straight from the image.
        EXPECT_NEAR(drawn.r, c.expected.r, 2) << int(c.format);
        EXPECT_NEAR(drawn.a, c.expected.a, 2) << int(c.format);
    }
}

TEST(DrawingContext, ImagesAreRefusedWhenTheirBytesDoNotHoldThem) {
    // Twelve bytes hold exactly two rows of two RGB pixels, 2 × 2 × 3. The accepted image below
    // uses them to the last byte, so the length check must allow equality.
    const std::vector<uint8_t> bytes(12, 0);
    EXPECT_FALSE(Image::createFromRGBBytes(0, 1, 3, bytes.data(), bytes.size()));
    // Two RGB pixels need 6 bytes, one more than the 5 given for a row.
    EXPECT_FALSE(Image::createFromRGBBytes(2, 2, 5, bytes.data(), bytes.size())) << "a row shorter than its pixels";
    // Three rows of 6 bytes need 18, and there are 12.
    EXPECT_FALSE(Image::createFromRGBBytes(2, 3, 6, bytes.data(), bytes.size())) << "fewer bytes than rows";
    EXPECT_TRUE(Image::createFromRGBBytes(2, 2, 6, bytes.data(), bytes.size()));
    EXPECT_FALSE(Image::create(kMaximumImageSide + 1, 1, ImageFormat::RGB24, 0, bytes.data(), bytes.size()));
    EXPECT_FALSE(CreateBitmapContext(kMaximumImageSide, kMaximumImageSide)) << "past the pixels allowed in all";
}

TEST(DrawingContext, AClipKeepsPaintInsideIt) {
    Ref<Context> context = CreateBitmapContext(10, 10);
    // This has to come before the clip, which takes the antialiasing in force when it is made. The
    // edge at x = 5 falls between two pixels, so columns 2 and 7 are clearly inside and outside.
    context->setShouldAntialias(false);
    context->clipToRect({{0, 0}, {5, 10}});
    context->setFillColor(kRed);
    context->fillRect({{0, 0}, {10, 10}});
    Ref<Image> image = context->makeImage();
    EXPECT_EQ(pixelOf(*image, 2, 5), (Rgba{255, 0, 0, 255}));
    // A new bitmap starts fully transparent, so a pixel that the clip protects reads as four
    // zeros.
    EXPECT_EQ(pixelOf(*image, 7, 5), (Rgba{0, 0, 0, 0}));
}

// A clip's edges follow the antialiasing in force when it is set, whatever the fill before it
// used: set with antialiasing, a clip across a fraction of a pixel covers that fraction; set
// without, whole pixels or none. The band lies across rows 4 and 5 (a quarter of each) either
// way up.
// Each clip, a rectangle's and those that bound an image, an image mask and a clip to a mask, is
// as antialiased as the context is when it is made, whatever the fill before it left behind: a
// band half a pixel tall across two rows covers a quarter of each, or all or nothing of each
// without antialiasing.
TEST(DrawingContext, AClipTakesTheAntialiasingInForceNotTheLastFills) {
    // The band runs from 4.75 to 5.25 on a bitmap 10 high. Turned upside down it covers 10 - 5.25
    // = 4.75 to 5.25 again, so the test needs no knowledge of which way up the rows are.
    const Rect band{{0, 4.75f}, {10, 0.5f}};
    Ref<Image> picture = Image::createFromRGBBytes(1, 1, 3, std::vector<uint8_t>{255, 0, 0}.data(), 3);
    // In an image mask a sample of 0 lets the paint through, so this single sample makes the whole
    // band paint.
    const uint8_t paints = 0;
    Ref<Image> mask = Image::createMask(1, 1, 8, 1, &paints, 1);
    ASSERT_TRUE(picture && mask);
    struct Kind {
        const char* name;
        std::function<void(Context&)> draw;
    };
    // Antialiasing is switched on again after the clip is made, so a clip that looked at the
    // setting too late would show soft edges. The fill's own edges lie on the bitmap's border and
    // add no partial coverage.
    const auto fillAll = [](Context& c) {
        c.setShouldAntialias(true);
        c.setFillColor(kRed);
        c.fillRect({{0, 0}, {10, 10}});
    };
    const Kind kinds[] = {
        {"a rectangle",
         [&](Context& c) {
             c.clipToRect(band);
             fillAll(c);
         }},
        {"an image", [&](Context& c) { c.drawImage(band, *picture); }},
        {"an image mask",
         [&](Context& c) {
             c.setFillColor(kRed);
             c.drawImage(band, *mask);
         }},
        {"a clip to a mask",
         [&](Context& c) {
             c.clipToMask(band, *mask);
             fillAll(c);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const bool fillAntialiased : {false, true}) {
            for (const bool clipAntialiased : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", fill antialiased " + (fillAntialiased ? "yes" : "no") +
                             ", clip " + (clipAntialiased ? "yes" : "no"));
                Ref<Context> context = CreateBitmapContext(10, 10);
                context->setShouldAntialias(fillAntialiased);
                context->setFillColor(kBlue);
                // This fill exists to leave its antialiasing setting behind in the backend. It
                // touches a corner only, far from column 5 where the rows are read.
                context->fillRect({{0, 0}, {1, 1}});
                context->setShouldAntialias(clipAntialiased);
                kind.draw(*context);
                Ref<Image> image = context->makeImage();
                for (const uint32_t row : {4u, 5u}) {
                    const int alpha = pixelOf(*image, 5, row).a;
                    if (clipAntialiased) {
                        // A quarter of full coverage is 255 / 4, about 64. The margin of 16 allows
                        // for how coverage is approximated, yet still excludes an empty or a full
                        // row.
                        EXPECT_NEAR(alpha, 64, 16) << "row " << row;
                    } else {
                        // Which of the two rows gets painted is left open, because the band covers
                        // a quarter of each and rounding decides. Only a partial value is wrong.
                        EXPECT_TRUE(alpha == 0 || alpha == 255) << "row " << row << ": " << alpha;
                    }
                }
            }
        }
    }
}

// The axis runs from x = 20 to 80. Pixel 25 has its centre at 25.5, so its grey is about 5.5 / 60
// × 255 = 23, and pixel 75 gives about 236. Pixels 5 and 95 lie beyond the ends and are painted
// only when the gradient is extended.
TEST(DrawingContext, ALinearGradientRunsBetweenItsEndsAndStopsThereUnlessExtended) {
    for (bool extended : {false, true}) {
        Ref<Context> context = CreateBitmapContext(100, 1);
        context->drawLinearGradient({{{0, Color::blackColor()}, {1, Color::whiteColor()}}}, {20, 0}, {80, 0}, extended,
                                    extended);
        Ref<Image> image = context->makeImage();
        EXPECT_LT(pixelOf(*image, 25, 0).r, 40);
        EXPECT_GT(pixelOf(*image, 75, 0).r, 215);
        EXPECT_EQ(pixelOf(*image, 5, 0).a, extended ? 255 : 0);
        EXPECT_EQ(pixelOf(*image, 95, 0).a, extended ? 255 : 0);
    }
}

// A path filled with a gradient shows what a clip to the path and the gradient painted through it
// show, in a rotated and scaled user space, and leaves no clip behind; a recording keeps it as
// that clip and paint.
TEST(DrawingContext, AGradientFillIsTheGradientClippedToThePath) {
    const Gradient gradient{{{0, kRed}, {0.6f, Color::rgb(0, 1, 0)}, {1, kBlue}}};
    const auto triangle = [](Context& c) {
        c.moveToPoint(2, 3);
        c.addLineToPoint(37, 9);
        c.addLineToPoint(15, 28);
        c.closePath();
    };
    // Both contexts are prepared by the same steps in the same order, so a difference between the
    // pictures can come only from how the gradient was painted.
    const auto prepared = [] {
        Ref<Context> context = CreateBitmapContext(40, 32);
        context->translateCTM(3, 1);
        context->rotateCTM(0.2);
        context->scaleCTM(0.9, 1.1);
        return context;
    };
    Ref<Context> clipped = prepared();
    clipped->saveGState();
    triangle(*clipped);
    clipped->clip();
    clipped->drawLinearGradient(gradient, {4, 4}, {30, 20}, true, true);
    clipped->restoreGState();
    Ref<Context> filled = prepared();
    triangle(*filled);
    filled->fillPathWithLinearGradient(gradient, {4, 4}, {30, 20}, true, true);
    // Filling through a clip needs a save and a restore of its own, and the count shows that they
    // balance. The path must be used up as well, as after a plain fill.
    EXPECT_EQ(filled->savedStateCount(), 0u);
    EXPECT_TRUE(filled->isPathEmpty());
    // Nothing clipped afterwards: a later fill reaches outside the triangle.
    for (Context* c : {clipped.get(), filled.get()}) c->fillRect({{30, 25}, {5, 5}});
    Ref<Image> a = clipped->makeImage(), b = filled->makeImage();
    int largest = 0, painted = 0;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            const Rgba p = pixelOf(*a, x, y), q = pixelOf(*b, x, y);
            largest =
                std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            // Counting opaque pixels keeps two blank bitmaps from passing as equal. The triangle's
            // area is 398.5 in user space, about 394 pixels after scaling by 0.9 × 1.1, so 200
            // leaves ample room for its edges.
            painted += q.a == 255;
        }
    // The two routes may round colours and edge coverage differently, so a channel may differ by
    // up to 2.
    EXPECT_LE(largest, 2);
    EXPECT_GT(painted, 200);

    Ref<Context> recording = CreateRecordingContext(32);
    triangle(*recording);
    recording->fillPathWithLinearGradient(gradient, {4, 4}, {30, 20}, true, false);
    std::vector<RecordedOperation::Kind> kinds;
    for (const RecordedOperation& op : RecordingOf(recording.get())->operations) kinds.push_back(op.kind);
    // The order matters: the clip must come after the save and the gradient before the restore, or
    // replaying the recording would leave the clip in place for whatever follows.
    EXPECT_EQ(kinds, (std::vector<RecordedOperation::Kind>{RecordedOperation::Kind::Save, RecordedOperation::Kind::Clip,
                                                           RecordedOperation::Kind::Gradient,
                                                           RecordedOperation::Kind::Restore}));
}

// Pages and bitmaps know their extent in base space; only a bitmap is pixels; a recording has
// neither.
TEST(DrawingContext, SurfacesTellTheirExtentAndWhetherTheyArePixels) {
    const auto writer = [](const uint8_t*, size_t) { return true; };
    struct Case {
        const char* name;
        Ref<Context> context;
        bool bounded, pixels;
    };
    const Case cases[] = {{"bitmap", CreateBitmapContext(30, 20), true, true},
                          {"PDF", CreatePDFContext(writer, 30, 20), true, false},
                          {"SVG", CreateSVGContext(writer, 30, 20), true, false},
                          {"recording", CreateRecordingContext(20), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.context);
        tsr::Rect bounds;
        EXPECT_EQ(c.context->backend()->pictureBounds(bounds), c.bounded);
        EXPECT_EQ(c.context->backend()->isPixelSurface(), c.pixels);
        // A recording reports no bounds, so the rectangle holds nothing to check for it.
        if (!c.bounded) continue;
        EXPECT_EQ(bounds.size.width, 30);
        EXPECT_EQ(bounds.size.height, 20);
        EXPECT_EQ(bounds.origin.x, 0);
    }
}

TEST(DrawingContext, VectorSurfacesWriteTheirFilesAndReportAFailedWrite) {
    struct Case {
        const char* start;
        // The two creating functions share this signature, so one loop body can test both formats.
        Ref<Context> (*make)(VectorWriter, double, double);
    };
    for (const Case& c : {Case{"%PDF", CreatePDFContext}, Case{"<?xml", CreateSVGContext}}) {
        // The writer holds a reference to this string. Declaring it ahead of the context means it
        // is destroyed later, so it is still there if the context writes while being destroyed.
        std::string written;
        Ref<Context> context = c.make(
            [&](const uint8_t* bytes, size_t length) {
                written.append(reinterpret_cast<const char*>(bytes), length);
                return true;
            },
            20, 10);
        ASSERT_TRUE(context);
        context->fillRect({{0, 0}, {5, 5}});
        // The output is checked only after finish, since a surface may hold bytes back until then.
        EXPECT_TRUE(context->finish());
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with the expected text.
        EXPECT_EQ(written.rfind(c.start, 0), 0u) << written.substr(0, 20);

        // A writer that refuses its bytes does not stop the context from being created or drawn
        // on. The failure is reported by finish, so a caller has to look at its result.
        Ref<Context> failing = c.make([](const uint8_t*, size_t) { return false; }, 20, 10);
        ASSERT_TRUE(failing);
        failing->fillRect({{0, 0}, {5, 5}});
        EXPECT_FALSE(failing->finish()) << c.start;
    }
}

TEST(DrawingContext, TheCurrentContextStackTakesImageContextsInAndOut) {
    // The stack is shared beyond this test, so the checks here and at the end show that it is
    // empty before and left empty after.
    EXPECT_EQ(GetCurrentContext(), nullptr);
    // A width of 0.5 is cut down to 0 whole pixels, so no image context begins and nothing is
    // pushed. A caller must not pair a refused begin with an end.
    EXPECT_FALSE(BeginImageContext({0.5f, 10}));
    EXPECT_EQ(GetCurrentContext(), nullptr);
    // Sizes are cut down, not rounded: 3.9 by 2.2 gives the 3 by 2 image checked further down.
    ASSERT_TRUE(BeginImageContext({3.9f, 2.2f}));
    Context* outer = GetCurrentContext();
    ASSERT_NE(outer, nullptr);
    Ref<Context> other = CreateRecordingContext(10);
    PushContext(other.get());
    EXPECT_EQ(GetCurrentContext(), other.get());
    EXPECT_FALSE(GetImageFromCurrentImageContext()) << "a pushed context is no image context";
    // The top of the stack is a pushed context, so this call does nothing. The image context
    // underneath stays open and needs its own end once the pushed one is popped.
    EndImageContext();
    EXPECT_EQ(GetCurrentContext(), other.get()) << "ending an image context leaves other contexts alone";
    PopContext();
    EXPECT_EQ(GetCurrentContext(), outer);
    // Taking the image does not end the context, so the matching end is still needed afterwards.
    Ref<Image> image = GetImageFromCurrentImageContext();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3u);
    EXPECT_EQ(image->height(), 2u);
    EndImageContext();
    EXPECT_EQ(GetCurrentContext(), nullptr);
}

}  // namespace
}  // namespace tsr::graphics
