// Windows metafiles played onto a recording context (exact coordinates, colours and order) and,
// where pixels are the point, onto a bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/drawing/DCSelector.h"
#include "app/drawing/SelectObjArray.h"
#include "app/drawing/UIWMFHelper.h"
#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"
#include "tests/engine/drawing/wmf/WMFBytes.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using graphics::Color;
using graphics::RecordedOperation;
using testing::WmfPayload;
using testing::WmfRecord;
using Bytes = std::vector<uint8_t>;
using Kind = RecordedOperation::Kind;

// --- records --------------------------------------------------------------------------------------

Bytes rectangle(int16_t l, int16_t t, int16_t r, int16_t b) {
    // Rectangle parameters are stored last to first: bottom, right, top, left. So rectangle(2, 3,
    // 8, 7) writes 7, 8, 3, 2. The casts keep a negative coordinate's bits, -1 becoming 0xFFFF.
    return WmfRecord(0x041B, WmfPayload().W(uint16_t(b)).W(uint16_t(r)).W(uint16_t(t)).W(uint16_t(l)));
}
// y goes before x in the payload: windowOrg(100, 50) writes 50, then 100. Writing them in the
// order of the C++ arguments would swap the axes in each mapping test.
Bytes windowOrg(int16_t x, int16_t y) { return WmfRecord(0x020B, WmfPayload().W(uint16_t(y)).W(uint16_t(x))); }
Bytes windowExt(int16_t x, int16_t y) { return WmfRecord(0x020C, WmfPayload().W(uint16_t(y)).W(uint16_t(x))); }
// Two fractions, each stored denominator first and the vertical one before the horizontal.
// scaleViewport(1, 2, 1, 3) would write 3, 1, 2, 1.
Bytes scaleViewport(int16_t xNum, int16_t xDenom, int16_t yNum, int16_t yDenom) {
    return WmfRecord(0x0412, WmfPayload().W(uint16_t(yDenom)).W(uint16_t(yNum)).W(uint16_t(xDenom)).W(uint16_t(xNum)));
}
// Shared layout of the records that carry one coordinate pair, y first. The clip tests also call
// it directly with 0x0220 to offset the clip.
Bytes wmfPair(uint16_t function, int16_t x, int16_t y) {
    return WmfRecord(function, WmfPayload().W(uint16_t(y)).W(uint16_t(x)));
}
Bytes offsetWindowOrg(int16_t x, int16_t y) { return wmfPair(0x020F, x, y); }
Bytes viewportOrg(int16_t x, int16_t y) { return wmfPair(0x020D, x, y); }
Bytes viewportExt(int16_t x, int16_t y) { return wmfPair(0x020E, x, y); }
Bytes offsetViewportOrg(int16_t x, int16_t y) { return wmfPair(0x0211, x, y); }
Bytes scaleWindowExt(int16_t xNum, int16_t xDenom, int16_t yNum, int16_t yDenom) {
    return WmfRecord(0x0410, WmfPayload().W(uint16_t(yDenom)).W(uint16_t(yNum)).W(uint16_t(xDenom)).W(uint16_t(xNum)));
}
Bytes mapMode(uint16_t mode) { return WmfRecord(0x0103, WmfPayload().W(mode)); }
// A negative n counts back from the latest save, so -1 is stored as 0xFFFF and undoes one saveDC.
Bytes restoreDC(int16_t n) { return WmfRecord(0x0127, WmfPayload().W(uint16_t(n))); }
Bytes lineTo(int16_t x, int16_t y) { return WmfRecord(0x0213, WmfPayload().W(uint16_t(y)).W(uint16_t(x))); }
// The width is a point in the format: its x holds the pen's width, and the word of 0 after it is
// the y. The colour follows as red, green, blue and a reserved byte, the opposite order to the
// bytes of a DIB pixel.
Bytes createPen(uint16_t style, int16_t width, uint8_t r, uint8_t g, uint8_t b) {
    return WmfRecord(0x02FA, WmfPayload().W(style).W(uint16_t(width)).W(0).B(r).B(g).B(b).B(0));
}
// The final word is the hatch, which has a meaning for the hatched style alone, so every brush
// here leaves it 0.
Bytes createBrush(uint16_t style, uint8_t r, uint8_t g, uint8_t b) {
    return WmfRecord(0x02FC, WmfPayload().W(style).B(r).B(g).B(b).B(0).W(0));
}
// The font takes an index in the same object table as pens and brushes, so it must be selected
// before a text record can use it. Callers pass -12 or 12 as the height; a negative one asks for
// the character height rather than the cell height.
Bytes createFont(int16_t height, const std::string& face, uint16_t weight = 400, uint8_t charSet = 0) {
    WmfPayload payload;
    // Five words come first (height, width, escapement, orientation, weight), then one byte each
    // for italic, underline, strike-out and character set. The four zero bytes are the precisions,
    // quality and pitch; the face name must start straight after them.
    payload.W(uint16_t(height)).W(0).W(0).W(0).W(weight).B(0).B(0).B(0).B(charSet).Zeros(4);
    for (char c : face) payload.B(uint8_t(c));
    payload.B(0);
    return WmfRecord(0x02FB, payload);
}
Bytes selectObject(uint16_t index) { return WmfRecord(0x012D, WmfPayload().W(index)); }
Bytes deleteObject(uint16_t index) { return WmfRecord(0x01F0, WmfPayload().W(index)); }
// The second word is reserved; the mode alone carries the alignment bits.
Bytes textAlign(uint16_t mode) { return WmfRecord(0x012E, WmfPayload().W(mode).W(0)); }
Bytes textColor(uint8_t r, uint8_t g, uint8_t b) { return WmfRecord(0x0209, WmfPayload().B(r).B(g).B(b).B(0)); }
// The length counts the text's bytes without padding. It comes first, since the reader needs it to
// find where the y and x after the text begin.
Bytes textOut(int16_t x, int16_t y, const std::string& text) {
    WmfPayload payload;
    payload.W(uint16_t(text.size()));
    for (char c : text) payload.B(uint8_t(c));
    // Pads odd text to a whole word so that y and x stay on word boundaries. "Hi" needs nothing;
    // the single Hebrew byte "\xF9" gets one zero, which the length of 1 leaves out of the text.
    if (text.size() % 2) payload.B(0);
    return WmfRecord(0x0521, payload.W(uint16_t(y)).W(uint16_t(x)));
}
Bytes saveDC() { return WmfRecord(0x001E); }

// A DIB with an info header; rows as stored (the bottom row first for a positive height).
Bytes dib(int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize, const Bytes& colors,
          const Bytes& pixels) {
    // The header's fields are taken as given and not checked against the pixel bytes, so a test
    // can state a height or an image size that the data does not bear out.
    WmfPayload payload;
    // In order: header size 40, width, height, one plane, bits a pixel, compression 0 (none),
    // image size, and two resolutions left at 0. The cast lets a negative height through with its
    // sign bit, which marks a top-down bitmap.
    payload.D(40).D(uint32_t(width)).D(uint32_t(height)).W(1).W(bitCount).D(0).D(imageSize).D(0).D(0);
    // A colour entry takes four bytes (blue, green, red, reserved), so 8 bytes of colours state 2
    // entries. A 24-bit bitmap passes an empty table and states 0.
    payload.D(uint32_t(colors.size() / 4)).D(0).Bytes(colors).Bytes(pixels);
    return payload;
}
Bytes stretchDIB(uint32_t rop, int16_t srcW, int16_t srcH, int16_t x, int16_t y, int16_t dstW, int16_t dstH,
                 const Bytes& bitmap) {
    // After the operation and a colour usage of 0, the parameters run backwards: source height and
    // width, source y and x (both 0 here), destination height and width, then y and x. The bitmap
    // must follow directly, since the record gives no offset to it.
    return WmfRecord(0x0F43, WmfPayload()
                                 .D(rop)
                                 .W(0)
                                 .W(uint16_t(srcH))
                                 .W(uint16_t(srcW))
                                 .W(0)
                                 .W(0)
                                 .W(uint16_t(dstH))
                                 .W(uint16_t(dstW))
                                 .W(uint16_t(y))
                                 .W(uint16_t(x))
                                 .Bytes(bitmap));
}

// The raster operation that replaces the destination with the source, whatever is there already.
constexpr uint32_t kSourceCopy = 0x00CC0020;

// A file with a placeable header of (0, 0)–(width, height), room for objects, and the records.
Ref<WMFObject> metafileOf(const std::vector<Bytes>& records, int16_t width = 1000, int16_t height = 500,
                          uint16_t objects = 4) {
    // The box must come before the standard header, as the reader meets them in that order. The
    // object count sets the room for created objects: with the default of 4, a test that keeps
    // more than four at once has to ask for more.
    Bytes bytes = testing::ConcatBytes({testing::WmfPlaceableBox(0, 0, width, height), testing::WmfHeader(objects)});
    for (const Bytes& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    // The end record is added here, so callers pass drawing records alone and an empty list still
    // makes a complete file.
    const Bytes eof = testing::WmfEOF();
    bytes.insert(bytes.end(), eof.begin(), eof.end());
    Ref<ErrorOb> error = make<ErrorOb>();
    // The bytes go through the real reader, so a test built on this helper checks reading and
    // playing together.
    Ref<WMFObject> object = WMFHelper::ReadFromWMFData(bytes.data(), uint32_t(bytes.size()), error.get());
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. After a failure here the null object still goes back to the caller.
    EXPECT_TRUE(object);
    return object;
}

// The records played onto a recording context of the metafile's size, and what it drew.
struct Played {
    // Holds the recording that of() reads, so a Played can be queried as often as a test likes
    // after the metafile itself is gone.
    Ref<graphics::Context> context;
    float height;
    // Copies the operations of one kind in the order they were drawn, so index 0 is the earliest.
    // Order between different kinds is lost; a test that needs it has to read the recording
    // itself.
    std::vector<RecordedOperation> of(Kind kind) const {
        std::vector<RecordedOperation> found;
        for (const auto& op : graphics::RecordingOf(context.get())->operations)
            if (op.kind == kind) found.push_back(op);
        return found;
    }
    // A path's bounds in the bitmap's pixels (y down).
    Rect pixelBounds(const RecordedOperation& op) const {
        // The context's y runs up, so the top edge in pixels is the height less the box's upper
        // edge. A box at y 200 and 250 high in a context of 500 gives 500 - 200 - 250 = 50.
        const Rect box = op.path.boundingBox();
        return {{box.origin.x, height - box.origin.y - box.size.height}, box.size};
    }
};

// The default size equals metafileOf's default box, which is why an unmapped coordinate reads
// directly as a pixel in most expectations. A metafile made with another box needs the same size
// passed here to keep that.
Played play(const Ref<WMFObject>& object, float width = 1000, float height = 500) {
    Played played{graphics::CreateRecordingContext(height), height};
    EXPECT_TRUE(UIWMFHelper::PlayWMFObjectInContext(played.context.get(), object.get(), {width, height}));
    return played;
}

// Coordinates pass through float transforms and a flip, so exact equality would be too strict; a
// thousandth of a pixel still shows any real mapping error.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// --- size and mapping -----------------------------------------------------------------------------

TEST(UIWMFHelper, TheBitmapIsTheBoundingBoxOrTheTruncatedImageSize) {
    // The placeable box wins over the size passed in: {10, 10} leaves no trace in the 1000 x 500
    // result.
    Ref<WMFObject> placeable = metafileOf({}, 1000, 500);
    Ref<graphics::Image> image = UIWMFHelper::CGImageFromWMFObjectImageSize(placeable.get(), {10, 10});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1000u);
    EXPECT_EQ(image->height(), 500u);

    // No placeable header this time, so the box is missing and the size argument decides.
    const Bytes plain = testing::WmfFile({testing::WmfEOF()});
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<WMFObject> withoutBox = WMFHelper::ReadFromWMFData(plain.data(), uint32_t(plain.size()), error.get());
    // The fractions are cut off, not rounded: 300.7 gives 300, where rounding would give 301.
    image = UIWMFHelper::CGImageFromWMFObjectImageSize(withoutBox.get(), {300.7f, 200.2f});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 300u);
    EXPECT_EQ(image->height(), 200u);
    // 0.5 is cut to 0 columns, and the result is a null image rather than one widened to a pixel.
    EXPECT_FALSE(UIWMFHelper::CGImageFromWMFObjectImageSize(withoutBox.get(), {0.5f, 20})) << "no context of 0 pixels";
    // An object that was never read from data has no header, and that alone is enough for a null
    // image even though the size is usable.
    EXPECT_FALSE(UIWMFHelper::CGImageFromWMFObjectImageSize(make<WMFObject>().get(), {20, 20})) << "no header";
}

TEST(UIWMFHelper, AHugeBoundingBoxIsDrawnIntoABoundedBitmap) {
    // The size of a drawing saved in hundredths of a millimetre: 2.1 G pixels at one a unit.
    Ref<WMFObject> object =
        metafileOf({createBrush(0, 255, 0, 0), selectObject(0), rectangle(0, 0, 19000, 27700)}, 19000, 27700);
    // The empty size is harmless because the placeable box supplies one.
    Ref<graphics::Image> image = UIWMFHelper::CGImageFromWMFObjectImageSize(object.get(), {});
    ASSERT_TRUE(image);
    EXPECT_LE(image->height(), graphics::kMaximumImageSide);
    EXPECT_LE(uint64_t(image->width()) * image->height(), graphics::kMaximumImagePixels);
    // Both sides must shrink by one factor. 19000 / 27700 is about 0.686, and the tolerance of
    // 0.01 covers rounding each side to whole pixels.
    EXPECT_NEAR(double(image->width()) / image->height(), 19000.0 / 27700, 0.01);
    // Near the far corner: the last column and row are only partly covered at this scale.
    uint8_t corner[4];
    // Were the bitmap reduced without scaling the drawing to match, a pixel this far out could
    // miss the rectangle or show a wrong part of it; the rectangle covers the box, so red is
    // expected right up to here.
    image->pixelAt(image->width() - 2, image->height() - 2, corner);
    EXPECT_EQ(corner[0], 255) << "the records still fill the whole bitmap";
}

// Sizes within the limits are rounded to the nearest pixel and never fall below 1, while a size
// that has to shrink is scaled by one factor and cut down, so that rounding can't push it back
// over a limit.
TEST(UIWMFHelper, PixelSizesAreRoundedAndBounded) {
    struct Case {
        double width, height;
        Size pixels;
    };
    // Traced: 20000 x 100 shrinks by 16384 / 20000 = 0.8192, and 81.92 is cut to 81. For 20000 x
    // 29157.9 the factor is about 0.3392, giving 6784.6 x 9891.3. Cut down that is 67,100,544
    // pixels, under the 16384 x 4096 = 67,108,864 that the third case keeps; 6785 x 9891 would be
    // 67,110,435.
    const Case cases[] = {
        {100.4, 50.6, {100, 51}},       {0.2, 0.2, {1, 1}}, {16384, 4096, {16384, 4096}},  // 64 M pixels exactly
        {20000, 100, {16384, 81}},  // a side too long
        {20000, 29157.9, {6784, 9891}},  // too many pixels: rounded down, or 6785 x 9891 would pass
    };
    for (const Case& c : cases) {
        const Size pixels = UIWMFHelper::PixelSizeWithinBounds(c.width, c.height);
        EXPECT_EQ(pixels.width, c.pixels.width) << c.width << " x " << c.height;
        EXPECT_EQ(pixels.height, c.pixels.height) << c.width << " x " << c.height;
    }
}

// With a window set, a logical x lands at (x - origin) / extent x 1000 and a y at (y - origin) /
// extent x 500. For the window (100, 50) + (500, 250) that is two pixels a unit, so x = 600 lands
// at 1000.
TEST(UIWMFHelper, TheWindowIsMappedOntoTheBitmap) {
    struct Case {
        const char* name;
        // Records played before the rectangle, in this order. Order counts: the first viewport
        // record sets the reference that later ones are measured against.
        std::vector<Bytes> mapping;
        Rect pixels;  // where the rectangle (100, 50)–(600, 300) lands
    };
    // Viewport traces. The first extent (250, 125) stands for the whole bitmap; a second of (125,
    // 125) halves x and keeps y, so 500 x 250 units at two pixels each become 500 x 500 pixels. An
    // origin offset of 25 in a viewport 250 wide is a tenth of 1000 pixels, hence 100. With the
    // window at y 500 and an extent of -500, y 50 lands at 450 and y 300 at 200, so the top edge
    // is 200. A record holding one bad number is dropped whole: neither the 300 of windowExt(0,
    // 300) nor the valid half in y takes effect.
    const Case cases[] = {
        {"no mapping: one unit a pixel", {}, {{100, 50}, {500, 250}}},
        {"origin and extent", {windowOrg(100, 50), windowExt(500, 250)}, {{0, 0}, {1000, 500}}},
        {"a viewport scale of a half",
         {windowOrg(100, 50), windowExt(500, 250), scaleViewport(1, 2, 1, 2)},
         {{0, 0}, {500, 250}}},
        {"an extent of 0 is ignored",
         {windowOrg(100, 50), windowExt(500, 250), windowExt(0, 300)},
         {{0, 0}, {1000, 500}}},
        {"a zero denominator leaves the mapping",
         {windowOrg(100, 50), windowExt(500, 250), scaleViewport(1, 0, 1, 2)},
         {{0, 0}, {1000, 500}}},
        {"a later origin replaces the earlier", {windowOrg(100, 50), windowOrg(0, 0)}, {{100, 50}, {500, 250}}},
        {"the window origin offset", {windowOrg(50, 0), offsetWindowOrg(50, 50)}, {{0, 0}, {500, 250}}},
        {"the window extent scaled", {windowExt(500, 250), scaleWindowExt(2, 1, 2, 1)}, {{100, 50}, {500, 250}}},
        {"a viewport set once with the window changes nothing",
         {windowOrg(100, 50), windowExt(500, 250), viewportOrg(10, 10), viewportExt(250, 125)},
         {{0, 0}, {1000, 500}}},
        {"a later viewport extent scales against the first",
         {windowOrg(100, 50), windowExt(500, 250), viewportExt(250, 125), viewportExt(125, 125)},
         {{0, 0}, {500, 500}}},
        {"a later viewport origin moves against the first, in its units",
         {windowOrg(100, 50), windowExt(500, 250), viewportExt(250, 125), viewportOrg(0, 0), offsetViewportOrg(25, 0)},
         {{100, 0}, {1000, 500}}},
        {"a negative window extent turns y up", {windowOrg(0, 500), windowExt(1000, -500)}, {{100, 200}, {500, 250}}},
        {"the isotropic mode takes the smaller scale",
         {mapMode(7), windowExt(500, 500), viewportExt(1000, 500), viewportExt(1000, 1000)},
         {{200, 100}, {1000, 500}}},
        {"a restore brings the window back", {saveDC(), windowExt(500, 250), restoreDC(-1)}, {{100, 50}, {500, 250}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the mapping so the shared rectangle can be added last; it has to follow the
        // records whose effect it measures.
        std::vector<Bytes> records = c.mapping;
        records.push_back(rectangle(100, 50, 600, 300));
        const Played played = play(metafileOf(records));
        const auto fills = played.of(Kind::Fill);
        // Stops this test before fills[0] is read if nothing was drawn.
        ASSERT_EQ(fills.size(), 1u);
        expectRect(played.pixelBounds(fills[0]), c.pixels);
        EXPECT_EQ(fills[0].rule, graphics::FillRule::EvenOdd) << "even-odd until a fill mode says otherwise";
    }
}

// Intersecting (0x0416) and excluding (0x0415) share one layout, again stored bottom, right, top,
// left, so the function number alone tells them apart.
Bytes clipRect(uint16_t function, int16_t l, int16_t t, int16_t r, int16_t b) {
    return WmfRecord(function, WmfPayload().W(uint16_t(b)).W(uint16_t(r)).W(uint16_t(t)).W(uint16_t(l)));
}
// META_CREATEREGION of one band with one rectangle.
Bytes createRegion(int16_t l, int16_t t, int16_t r, int16_t b) {
    WmfPayload payload;
    // The region's stated size of 34 bytes is this payload's own length: 22 bytes up to the end of
    // the bounding rectangle and 12 for the single band. Adding a band or a rectangle means
    // changing the size and the counts with it.
    payload.W(0).W(6).D(0).W(34).W(1).W(1).W(uint16_t(l)).W(uint16_t(t)).W(uint16_t(r)).W(uint16_t(b));
    // One band: the count of x values (left and right, so 2), its top and bottom, the x values,
    // and the same count again to close it. The band gives top and bottom before left and right,
    // unlike the bounds above.
    payload.W(2).W(uint16_t(t)).W(uint16_t(b)).W(uint16_t(l)).W(uint16_t(r)).W(2);
    return WmfRecord(0x06FF, payload);
}
// A region shares the object table with pens and brushes, so the index is the slot it took when
// created: 0 in the test below.
Bytes selectClipRegion(uint16_t index) { return WmfRecord(0x012C, WmfPayload().W(index)); }

// Each case expects one clip at most, even after two clip records: what reaches the context is the
// clip in force when the rectangle is drawn. Offsetting (10, 10)–(60, 60) by 5 gives a single clip
// at (15, 15), and a selected region leaves nothing of the earlier rectangle.
TEST(UIWMFHelper, ClipRecordsClipWhatFollows) {
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        std::vector<Rect> clips;  // in pixels
        // Runs parallel to clips: rules[i] belongs to clips[i], so both lists need the same length
        // in every case.
        std::vector<graphics::FillRule> rules;
    };
    using graphics::FillRule;
    // The first case doubles its numbers because the window of 500 x 250 fills 1000 x 500: 10
    // lands at 20 and 50 units become 100 pixels. For the exclusion, the bounds are those of a
    // square reaching 4e6 either way from the context's origin; the even-odd rule is what lets a
    // rectangle inside it count as a hole.
    const Case cases[] = {
        {"an intersection in logical units",
         {windowExt(500, 250), clipRect(0x0416, 10, 10, 60, 60)},
         {{{20, 20}, {100, 100}}},
         {FillRule::Winding}},
        {"an exclusion",
         {clipRect(0x0415, 10, 10, 60, 60)},
         {{{-4e6f, 500 - 4e6f}, {8e6f, 8e6f}}},
         {FillRule::EvenOdd}},
        {"an offset moves it",
         {clipRect(0x0416, 10, 10, 60, 60), wmfPair(0x0220, 5, 5)},
         {{{15, 15}, {50, 50}}},
         {FillRule::Winding}},
        {"a region replaces it",
         {clipRect(0x0416, 0, 0, 5, 5), createRegion(100, 100, 200, 150), selectClipRegion(0)},
         {{{100, 100}, {100, 50}}},
         {FillRule::Winding}},
        {"a restore takes it back", {saveDC(), clipRect(0x0416, 10, 10, 60, 60), restoreDC(-1)}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records = c.records;
        records.push_back(rectangle(0, 0, 300, 300));
        const Played played = play(metafileOf(records));
        const auto clips = played.of(Kind::Clip);
        ASSERT_EQ(clips.size(), c.clips.size());
        for (size_t i = 0; i < clips.size(); ++i) {
            const Rect box = played.pixelBounds(clips[i]);
            // Floats near 4e6 are a quarter apart and near 8e6 a half, so a thousandth of a pixel
            // can't be asked of the exclusion's huge square; two pixels is ample there.
            const double tolerance = c.clips[i].size.width > 1e6 ? 2 : 1e-3;
            EXPECT_NEAR(box.origin.x, c.clips[i].origin.x, tolerance);
            EXPECT_NEAR(box.origin.y, c.clips[i].origin.y, tolerance);
            EXPECT_NEAR(box.size.width, c.clips[i].size.width, tolerance);
            EXPECT_NEAR(box.size.height, c.clips[i].size.height, tolerance);
            EXPECT_EQ(clips[i].rule, c.rules[i]);
        }
        // The fill is recorded whole even where the clip would hide part of it, because the
        // recording lists clip and fill as separate operations.
        EXPECT_EQ(played.of(Kind::Fill).size(), 1u);
    }
}

Bytes arcRecord(uint16_t function, int16_t l, int16_t t, int16_t r, int16_t b, int16_t x1, int16_t y1, int16_t x2,
                int16_t y2) {
    // Reversed like the other shapes: the end ray's point comes first, then the start ray's, then
    // the box. Each ray runs from the box's centre through its point, so the point need not lie on
    // the ellipse.
    return WmfRecord(function, WmfPayload()
                                   .W(uint16_t(y2))
                                   .W(uint16_t(x2))
                                   .W(uint16_t(y1))
                                   .W(uint16_t(x1))
                                   .W(uint16_t(b))
                                   .W(uint16_t(r))
                                   .W(uint16_t(t))
                                   .W(uint16_t(l)));
}

// The bounds reveal the direction. In the box (0, 0)–(100, 100), going counter-clockwise from the
// right ray to the top one covers a quarter, bounded by (50, 0) and 50 x 50. Going clockwise would
// cover the other three quarters and fill the whole 100 x 100.
TEST(UIWMFHelper, ArcsPiesAndChordsRunCounterClockwiseOnThePicture) {
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        // An arc is an open curve and gets a stroke alone; a chord, closed by a straight line, and
        // a pie, closed through the centre, are filled as well.
        bool filled;
        Rect pixels;
    };
    // In the last case the window maps y 500 to the bitmap's top and y 400 to 100 pixels below it.
    // The start point (100, 450) is therefore still on the right and the end point (50, 500) at
    // the top, so the expected quarter is the first case's.
    const Case cases[] = {
        {"an arc from the right ray to the top one",
         {arcRecord(0x0817, 0, 0, 100, 100, 100, 50, 50, 0)},
         false,
         {{50, 0}, {50, 50}}},
        {"a chord", {arcRecord(0x0830, 0, 0, 100, 100, 100, 50, 50, 0)}, true, {{50, 0}, {50, 50}}},
        {"a pie from the left ray to the bottom one",
         {arcRecord(0x081A, 0, 0, 100, 100, 0, 50, 50, 100)},
         true,
         {{0, 50}, {50, 50}}},
        {"still counter-clockwise when the window turns y up",
         {windowOrg(0, 500), windowExt(1000, -500), arcRecord(0x081A, 0, 400, 100, 500, 100, 450, 50, 500)},
         true,
         {{50, 0}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf(c.records));
        const auto strokes = played.of(Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        const Rect box = played.pixelBounds(strokes[0]);
        // Half a pixel leaves room for how the curve is built, yet easily tells a quarter 50
        // pixels wide from a wrong sweep 100 wide.
        EXPECT_NEAR(box.origin.x, c.pixels.origin.x, 0.5);
        EXPECT_NEAR(box.origin.y, c.pixels.origin.y, 0.5);
        EXPECT_NEAR(box.size.width, c.pixels.size.width, 0.5);
        EXPECT_NEAR(box.size.height, c.pixels.size.height, 0.5);
        EXPECT_EQ(played.of(Kind::Fill).size(), c.filled ? 1u : 0u);
    }
}

TEST(UIWMFHelper, APolylineIsStrokedOnlyAndPensAreAtLeastAPixelWide) {
    WmfPayload points;
    // A count of 3, then (0, 0), (10, 0) and (10, 10). Points in an array are stored x first,
    // unlike the single coordinates of the other records.
    points.W(3).W(0).W(0).W(10).W(0).W(10).W(10);
    const Played played = play(metafileOf({createPen(0, 0, 0, 0, 0), selectObject(0), WmfRecord(0x0325, points)}));
    ASSERT_EQ(played.of(Kind::Stroke).size(), 1u);
    EXPECT_TRUE(played.of(Kind::Fill).empty());
    EXPECT_DOUBLE_EQ(played.of(Kind::Stroke)[0].line.width, 1) << "a pen of width 0 is a pixel wide";
    // The window is twice the bitmap's size, so a unit covers half a pixel and the one-pixel
    // minimum has to be recorded as a line width of 2.
    const Played scaled =
        play(metafileOf({windowExt(2000, 1000), createPen(0, 0, 0, 0, 0), selectObject(0), WmfRecord(0x0325, points)}));
    EXPECT_DOUBLE_EQ(scaled.of(Kind::Stroke)[0].line.width, 2) << "in logical units, two a pixel";
}

// No record sets the current position first, so the segment must run from logical (0, 0), which
// its bounds show.
TEST(UIWMFHelper, ALineWithoutAMoveStartsAtTheOrigin) {
    const Played played = play(metafileOf({lineTo(10, 10)}));
    const auto strokes = played.of(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    expectRect(played.pixelBounds(strokes[0]), {{0, 0}, {10, 10}});
    EXPECT_TRUE(played.of(Kind::Fill).empty()) << "a line is stroked, never filled";
}

// --- objects --------------------------------------------------------------------------------------

TEST(UIWMFHelper, ObjectsActOnlyOnceSelected) {
    // Two equal rectangles stand either side of the selection, so the difference between the
    // strokes comes from selectObject alone. The pen takes index 0 because the table is empty.
    const Played played = play(
        metafileOf({createPen(0, 3, 255, 0, 0), rectangle(0, 0, 10, 10), selectObject(0), rectangle(0, 0, 10, 10)}));
    const auto strokes = played.of(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, Color::blackColor()) << "the surface's default until the pen is selected";
    EXPECT_EQ(strokes[0].line.width, 1);
    EXPECT_EQ(strokes[1].color, Color::rgb(1, 0, 0));
    EXPECT_EQ(strokes[1].line.width, 3);
}

// The first pen takes 0 and the brush 1; deleting 0 frees it, and the blue pen moves in. Were new
// objects added at the end instead, the blue pen would be at 2 and selecting 0 would not give a
// blue stroke.
TEST(UIWMFHelper, CreatedObjectsTakeTheLowestFreeIndex) {
    const Played played =
        play(metafileOf({createPen(0, 1, 255, 0, 0), createBrush(0, 0, 255, 0), deleteObject(0),
                         createPen(0, 1, 0, 0, 255), selectObject(0), selectObject(1), rectangle(0, 0, 10, 10)}));
    const auto strokes = played.of(Kind::Stroke);
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(strokes.size(), 1u);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(strokes[0].color, Color::rgb(0, 0, 1)) << "the second pen took the deleted one's index";
    EXPECT_EQ(fills[0].color, Color::rgb(0, 1, 0));
}

TEST(UIWMFHelper, BrushAndPenStylesSetTheirColours) {
    struct Case {
        const char* name;
        std::vector<Bytes> objects;
        Color fill;
        Color stroke;
    };
    // Style 1 is the null brush, 2 a hatched one, and 5 the null pen. The null styles still draw,
    // with an alpha of 0, so an operation is recorded for them and its colour can be compared.
    const Case cases[] = {
        {"a null brush fills with transparent white",
         {createBrush(1, 9, 9, 9)},
         Color::rgb(1, 1, 1, 0),
         Color::blackColor()},
        {"a hatched brush changes nothing", {createBrush(2, 9, 9, 9)}, Color::blackColor(), Color::blackColor()},
        {"a null pen strokes its colour transparent",
         {createPen(5, 1, 0, 255, 0)},
         Color::blackColor(),
         Color::rgb(0, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records = c.objects;
        records.push_back(selectObject(0));
        records.push_back(rectangle(0, 0, 10, 10));
        const Played played = play(metafileOf(records));
        ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
        EXPECT_EQ(played.of(Kind::Fill)[0].color, c.fill);
        EXPECT_EQ(played.of(Kind::Stroke)[0].color, c.stroke);
    }
}

// Metafile records name objects by slot number, so a slot must keep its number while others come
// and go. That is why deletion leaves a gap instead of closing it up.
TEST(SelectObjArray, SlotsFillFromTheLowestAndIndexesOutsideAreIgnored) {
    Ref<SelectObjArray> table = make<SelectObjArray>(2);
    Ref<Object> a = make<Object>(), b = make<Object>(), c = make<Object>();
    table->addSelectObj(a.get());
    table->addSelectObj(b.get());
    table->addSelectObj(c.get());  // full: not stored
    EXPECT_EQ(table->getSelectObj(0), a.get());
    EXPECT_EQ(table->getSelectObj(1), b.get());
    // Index 2 is past a table of two: reading there gives null, just as an emptied slot does
    // further down.
    EXPECT_EQ(table->getSelectObj(2), nullptr);
    // Deleting outside the table must change nothing; if it did, the lookups and the count below
    // would show it.
    table->deleteSelectObj(7);
    table->deleteSelectObj(0);
    EXPECT_EQ(table->getSelectObj(0), nullptr);
    // The array still counts 2 after a deletion: the slot stays, emptied, so b remains at index 1.
    EXPECT_EQ(table->selObjArray()->count(), 2u);
    table->addSelectObj(c.get());
    EXPECT_EQ(table->getSelectObj(0), c.get());
}

// A negative argument goes back that many saves, and one of 0 or more names the number of saves to
// keep. Two saves and -1 leave 1; one save and -3 stop at 0; three saves and 1 leave 1; one save
// and 4 change nothing, since there is no fourth state to return to.
TEST(DCSelector, RestoresNeverPassTheSavesMade) {
    struct Case {
        uint32_t saves;
        int32_t restore;
        uint32_t countAfter;
    };
    for (const Case& c : {Case{2, -1, 1}, Case{2, 0, 0}, Case{1, -3, 0}, Case{3, 1, 1}, Case{1, 4, 1}}) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(10);
        DCSelector selector(context.get());
        for (uint32_t i = 0; i < c.saves; ++i) selector.saveDC();
        selector.restoreDC(c.restore);
        EXPECT_EQ(selector.dcCount(), c.countAfter) << c.saves << " saves, restore " << c.restore;
        // The selector's count and the context's have to agree; if they drifted apart, a later
        // restore would undo states that belong to the caller.
        EXPECT_EQ(context->savedStateCount(), c.countAfter);
    }
}

TEST(UIWMFHelper, SavedStatesLeftOpenAreRestoredAtTheEnd) {
    Ref<graphics::Context> context = graphics::CreateRecordingContext(500);
    // Taken before playing, because the window record changes the mapping and the caller must get
    // its own transform back.
    const graphics::Transform before = context->getCTM();
    // Two saves and no restore: the player itself has to close both, or the caller's later drawing
    // would run in the metafile's coordinates.
    UIWMFHelper::PlayWMFObjectInContext(context.get(), metafileOf({saveDC(), saveDC(), windowExt(10, 10)}).get(),
                                        {1000, 500});
    EXPECT_EQ(context->savedStateCount(), 0u);
    EXPECT_EQ(context->getCTM(), before);
}

// --- text -----------------------------------------------------------------------------------------

// Where a glyph run's first pen position lands on the picture, in pixels (y down).
Point glyphOrigin(const Played& played, const RecordedOperation& op) {
    // The run's positions are in its own space; the transform recorded with it takes them to the
    // context's y-up base, and the flip to pixels comes after that.
    const Point p = op.ctm.apply(op.glyphs.positions[0]);
    return {p.x, played.height - p.y};
}

// There is no mapping record, so a unit is a pixel and the font's metrics at 12 points can be
// added to the text's point (50, 40) directly.
TEST(UIWMFHelper, TextIsAlignedOnItsPointInTheFaceTheFontNames) {
    struct Case {
        const char* name;
        uint16_t alignment;
        std::string face;
        uint16_t weight;
        // The names are those of the installed substitutes and not of the faces asked for, so
        // these expectations depend on the fonts the tests run with.
        const char* postScriptName;
        int baseline;  // 0 at the point, 1 an ascent below it, -1 a descent above it
    };
    const Case cases[] = {
        {"baseline alignment puts the baseline on the point", 0x0018, "Arial", 400, "LiberationSans", 0},
        {"bottom alignment the bottom", 0x0008, "Arial", 400, "LiberationSans", -1},
        {"top alignment the top", 0, "Arial", 400, "LiberationSans", 1},
        {"a weight of 700 is bold", 0, "Arial", 700, "LiberationSans-Bold", 1},
        {"the face \"arial bold\" is the bold face", 0, "arial bold", 400, "LiberationSans-Bold", 1},
        {"a face without a name is regular Arial", 0, "", 400, "LiberationSans", 1},
        {"any family: a metric-compatible substitute", 0, "Times New Roman", 400, "LiberationSerif", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({createFont(-12, c.face, c.weight), selectObject(0),
                                               textAlign(c.alignment), textColor(0, 0, 255), textOut(50, 40, "Hi")}));
        const auto runs = played.of(Kind::Glyphs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].glyphs.text, u"Hi");
        EXPECT_EQ(runs[0].glyphs.pointSize, 12);
        EXPECT_EQ(text::FaceOf(runs[0].glyphs.face)->postScriptName(), c.postScriptName);
        // Widened one char at a time into UTF-16, which holds because these names are plain ASCII.
        const std::string name = c.postScriptName;
        // The metrics come from the expected face itself, so the test needs no hard-coded ascent
        // and keeps working if the face's metrics change.
        Ref<text::TextFont> font = text::TextFont::fontWithName(std::u16string(name.begin(), name.end()), 12);
        const Point origin = glyphOrigin(played, runs[0]);
        EXPECT_NEAR(origin.x, 50, 1e-3);
        // Pixels count downwards here: with top alignment the point is the text's top, so the
        // baseline lies an ascent further down, at a larger y.
        const double baseline = c.baseline == 0 ? 40 : c.baseline > 0 ? 40 + font->ascender() : 40 - font->descender();
        EXPECT_NEAR(origin.y, baseline, 1e-3);
        EXPECT_EQ(runs[0].color, Color::rgb(0, 0, 1));
    }
}

TEST(UIWMFHelper, TextIsDecodedInTheFontsCharacterSetAndGivesTheBrushBackItsFill) {
    // A metafile that never selects a font draws no text at all, rather than falling back to a
    // default face.
    EXPECT_TRUE(play(metafileOf({textOut(5, 5, "Hi")})).of(Kind::Glyphs).empty()) << "no font, no text";
    struct Case {
        const char* name;
        uint8_t charSet;
        std::string bytes;
        std::u16string text;
    };
    // The character set number in the font record picks the code page. In the GB2312 case two
    // bytes make one character, so the expected text is shorter than the byte string.
    const Case cases[] = {
        {"ANSI: code page 1252", 0, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
        {"RUSSIAN: 1251", 204, "\xCF\xF0", u"\u041F\u0440"},
        {"HEBREW: 1255", 177, "\xF9", u"\u05E9"},
        {"GB2312: 936", 134, "\xC4\xE3", u"\u4F60"},
        {"OEM: 437", 255, "\x82", u"\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The font takes index 0 and the brush index 1, and both are selected before the text. The
        // rectangle comes last on purpose: its fill shows whether drawing the text left its black
        // behind in place of the brush's green.
        const Played played =
            play(metafileOf({createFont(12, "Arial", 400, c.charSet), createBrush(0, 0, 255, 0), selectObject(0),
                             selectObject(1), textOut(5, 5, c.bytes), rectangle(0, 0, 4, 4)}));
        const auto runs = played.of(Kind::Glyphs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].glyphs.text, c.text);
        EXPECT_EQ(runs[0].color, Color::blackColor()) << "text before any text colour is black";
        ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
        EXPECT_EQ(played.of(Kind::Fill)[0].color, Color::rgb(0, 1, 0)) << "the brush fills shapes again after text";
    }
}

// A symbol face's codes, which no face of the font configuration holds, are drawn as what they
// stand for: the dingbats faces' marks (LibreOffice's PDF of 45541_Header.pptx draws its metafile's
// Webdings "n" as a black circle and "g" as a square), the Symbol face's Greek letters by
// its encoding; before, they were the letters of the same codes in a stand-in face. Each glyph
// keeps its character's place in the text, so that a PDF maps it to its own characters.
TEST(UIWMFHelper, ASymbolFacesCodesAreDrawnAsTheMarksTheyStandFor) {
    struct Case {
        const char* face;
        // 2 is the symbol character set, and 0 the ANSI one that Arial uses. The Arial case
        // repeats the bytes "npx" to show that ordinary faces keep their letters.
        uint8_t charSet;
        std::string bytes;
        std::u16string text;
        // Null where the case makes no claim about the face that draws the text.
        const char* postScriptName;
    };
    const Case cases[] = {
        {"Wingdings", 2, "npx", u"\u25A0\u25FB\u2327", "DejaVuSans"},
        {"Wingdings", 2, "\xFC\xFE", u"\u2714\u2611", "DejaVuSans"},
        {"Wingdings", 2, "JL\x9F", u"\u263A\u2639\u2022", "DejaVuSans"},
        {"Webdings", 2, "ng", u"\u25CF\u25A0", "DejaVuSans"},
        {"Symbol", 2, "abg", u"\u03B1\u03B2\u03B3", "DejaVuSans"},
        {"Wingdings 2", 2, "n", u"n", nullptr},  // numbers other marks: as it stands
        {"Arial", 0, "npx", u"npx", "LiberationSans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.bytes);
        const Played played =
            play(metafileOf({createFont(-12, c.face, 400, c.charSet), selectObject(0), textOut(5, 20, c.bytes)}));
        const auto runs = played.of(Kind::Glyphs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].glyphs.text, c.text);
        if (c.postScriptName) EXPECT_EQ(text::FaceOf(runs[0].glyphs.face)->postScriptName(), c.postScriptName);
        // Expects glyph i to point at character i: 0, 1, 2 for "npx". Every expected character is
        // a single UTF-16 unit, so the text's size is also the number of glyphs.
        std::vector<uint32_t> places;
        for (uint32_t i = 0; i < c.text.size(); ++i) places.push_back(i);
        EXPECT_EQ(runs[0].glyphs.clusters, places);
        // Glyph 0 is a font's missing-glyph box, so any other number shows that the face really
        // has the mark.
        for (uint32_t glyph : runs[0].glyphs.glyphs) EXPECT_NE(glyph, 0u) << "a glyph the face lacks";
    }
}

// --- bitmaps --------------------------------------------------------------------------------------

// A 2 × 2 24-bit DIB, bottom row stored first: bottom red, green; top blue, white. Rows of 6 bytes
// padded to 8.
Bytes twoByTwo24(int32_t height = 2, uint32_t imageSize = 16) {
    // Pixels are stored blue, green, red: 0, 0, 255 is red and 0, 255, 0 green, then two bytes of
    // padding; blue, white and two more follow. The height and image size parameters change the
    // header alone, so callers can make it disagree with these 16 bytes.
    const Bytes pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    return dib(2, height, 24, imageSize, {}, pixels);
}

TEST(UIWMFHelper, A24BitDIBIsDrawnUprightInItsTrueColours) {
    const Played played = play(metafileOf({stretchDIB(kSourceCopy, 2, 2, 10, 20, 40, 60, twoByTwo24())}));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    const graphics::Image& image = *images[0].image;
    uint8_t rgba[4];
    // The image keeps its rows as stored, so row 0 is the bottom one. The transform and not the
    // pixel data turns the picture upright, which is why the test checks both.
    image.pixelAt(0, 0, rgba);  // the first stored row, the picture's bottom
    EXPECT_EQ((Bytes{rgba[0], rgba[1], rgba[2]}), (Bytes{255, 0, 0}));
    image.pixelAt(1, 1, rgba);
    EXPECT_EQ((Bytes{rgba[0], rgba[1], rgba[2]}), (Bytes{255, 255, 255}));
    // The image's first row lands at the destination's bottom (y 80 in the flipped bitmap).
    const graphics::Transform& toBase = images[0].ctm;
    // Image coordinates count its own pixels, so (0, 0) and (2, 2) are opposite corners. They land
    // at x 10 and 10 + 40 = 50, and at y 20 + 60 = 80 and 20.
    const Point firstRow = toBase.apply(Point{0, 0});
    EXPECT_NEAR(firstRow.x, 10, 1e-4);
    EXPECT_NEAR(played.height - firstRow.y, 80, 1e-4);
    const Point lastRowEnd = toBase.apply(Point{2, 2});
    EXPECT_NEAR(lastRowEnd.x, 50, 1e-4);
    EXPECT_NEAR(played.height - lastRowEnd.y, 20, 1e-4);
}

// A one-bit DIB in its two colours, its rows from the source's top: an icon's mask is the upper half
// of a bitmap twice the icon's height. Here 2 x 4, rows stored bottom first: the lower half all
// colour 0 (black), the upper half's bottom row 1, 0 and its top row 0, 1 (colour 1 red).
TEST(UIWMFHelper, AOneBitDIBIsDrawnInItsTwoColoursFromItsSourcesTop) {
    // Two entries of blue, green, red and a reserved byte: entry 0 is black, entry 1 red.
    const Bytes colours = {0, 0, 0, 0, 0, 0, 255, 0};
    // Each row takes four bytes although two bits are enough. The leftmost pixel is the highest
    // bit, so 0x80 reads 1, 0 and 0x40 reads 0, 1.
    const Bytes pixels = {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x40, 0, 0, 0};
    const Played played =
        play(metafileOf({stretchDIB(kSourceCopy, 2, 2, 0, 0, 20, 20, dib(2, 4, 1, 16, colours, pixels))}));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    const graphics::Image& image = *images[0].image;
    ASSERT_EQ(image.width(), 2u);
    ASSERT_EQ(image.height(), 2u);
    // Image row 0 is the lower of the two rows taken, 1, 0 (red, black), and row 1 is the upper,
    // 0, 1 (black, red). Had the bitmap's lower half been taken instead, all four would be black.
    const struct {
        uint32_t x, y;
        Bytes rgb;
    } points[] = {{0, 0, {255, 0, 0}}, {1, 0, {0, 0, 0}}, {0, 1, {0, 0, 0}}, {1, 1, {255, 0, 0}}};
    for (const auto& point : points) {
        uint8_t rgba[4];
        image.pixelAt(point.x, point.y, rgba);
        EXPECT_EQ((Bytes{rgba[0], rgba[1], rgba[2]}), point.rgb) << point.x << ", " << point.y;
    }
}

// An uncompressed DIB may state no image size (0): its rows are the width's whole 32-bit words,
// and it draws as the same bitmap stating its size does (a slide's picture of its text was such a
// bitmap). Before, it drew nothing.
TEST(UIWMFHelper, AnUncompressedDIBThatStatesNoImageSizeIsDrawnAsOneThatDoes) {
    const Played stated = play(metafileOf({stretchDIB(kSourceCopy, 2, 2, 10, 20, 40, 60, twoByTwo24())}));
    // Same bytes, with 0 in the size field. The size has to be worked out: 2 pixels of 24 bits are
    // 48 bits, or two 32-bit words, so 8 bytes a row and 16 in all.
    const Played unstated = play(metafileOf({stretchDIB(kSourceCopy, 2, 2, 10, 20, 40, 60, twoByTwo24(2, 0))}));
    const auto a = stated.of(Kind::Image), b = unstated.of(Kind::Image);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(b[0].image->width(), 2u);
    ASSERT_EQ(b[0].image->height(), 2u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x) {
            uint8_t p[4], q[4];
            a[0].image->pixelAt(x, y, p);
            b[0].image->pixelAt(x, y, q);
            EXPECT_EQ((Bytes{p[0], p[1], p[2]}), (Bytes{q[0], q[1], q[2]})) << x << ", " << y;
        }
}

TEST(UIWMFHelper, DIBsThatCannotBeDrawnAsTheyAreDrawNothing) {
    struct Case {
        const char* name;
        Bytes record;
    };
    // Two cases come down to arithmetic on a buffer of 16 bytes. Three pixels of 24 bits are 9
    // bytes, padded to 12, so two rows need 24. Three rows of the 2-pixel bitmap need 3 x 8 = 24.
    // Drawing either would read past the data.
    const Case cases[] = {
        {"a raster operation not drawn (merge paint)", stretchDIB(0x00BB0226, 2, 2, 0, 0, 2, 2, twoByTwo24())},
        {"a top-down DIB (negative height)", stretchDIB(kSourceCopy, 2, 2, 0, 0, 2, 2, twoByTwo24(-2))},
        {"rows shorter than the width its header gives",
         stretchDIB(kSourceCopy, 3, 2, 0, 0, 2, 2,
                    dib(3, 2, 24, 16, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}))},
        {"more rows than the buffer holds", stretchDIB(kSourceCopy, 2, 3, 0, 0, 2, 2, twoByTwo24(3))},
        {"a 4-bit DIB", stretchDIB(kSourceCopy, 8, 1, 0, 0, 8, 1, dib(8, 1, 4, 4, Bytes(64, 0), Bytes(4, 0xFF)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file itself is still expected to be read; what must be missing is the image
        // operation.
        EXPECT_TRUE(play(metafileOf({c.record})).of(Kind::Image).empty());
    }
}

// A source rectangle wider or taller than its bitmap reaches past the bitmap's pixels: the bitmap is
// drawn over its share of the destination and nothing past it, as LibreOffice draws a slide show's
// photograph stretched from 340 columns of a 337-column bitmap. Before, such a bitmap drew nothing.
TEST(UIWMFHelper, ASourcePastTheBitmapDrawsTheBitmapOverItsShare) {
    // The bitmap covers its part of the source rectangle in proportion. With 2 of 4 columns it
    // gets half of the 40-pixel width and its right edge lands at 10 + 20 = 30; with 2 of 4 rows,
    // half of the 60-pixel height, so the bottom lands at 20 + 30 = 50.
    struct Case {
        const char* name;
        int16_t srcWidth, srcHeight;
        float right, bottom;  // where the bitmap's right and bottom edges land; left 10 and top 20 stay
    };
    const Case cases[] = {
        {"wider", 4, 2, 30, 80},
        {"taller", 2, 4, 50, 50},
        {"both", 4, 4, 30, 50},
        {"neither", 2, 2, 50, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played =
            play(metafileOf({stretchDIB(kSourceCopy, c.srcWidth, c.srcHeight, 10, 20, 40, 60, twoByTwo24())}));
        const auto images = played.of(Kind::Image);
        ASSERT_EQ(images.size(), 1u);
        // The image stays the bitmap's own size: the missing columns and rows are left out, not
        // filled in with padding.
        EXPECT_EQ(images[0].image->width(), 2u);
        EXPECT_EQ(images[0].image->height(), 2u);
        // The image's first row is the picture's bottom.
        const graphics::Transform& toBase = images[0].ctm;
        const Point bottomLeft = toBase.apply(Point{0, 0});
        const Point topRight = toBase.apply(Point{2, 2});
        EXPECT_NEAR(bottomLeft.x, 10, 1e-4);
        EXPECT_NEAR(played.height - bottomLeft.y, c.bottom, 1e-4);
        EXPECT_NEAR(topRight.x, c.right, 1e-4);
        EXPECT_NEAR(played.height - topRight.y, 20, 1e-4);
    }
}

TEST(UIWMFHelper, RasterOperationsCombineTheSourceWithWhatIsThere) {
    // A blue rectangle, then the operation over it: the bitmap operations with a 2 x 2 source of
    // one colour, the others as META_PATBLT; the pixel in the middle afterwards.
    auto oneColour = [](uint8_t b, uint8_t g, uint8_t r) {
        return dib(2, 2, 24, 16, {}, {b, g, r, b, g, r, 0, 0, b, g, r, b, g, r, 0, 0});
    };
    // The operation, then height and width of 100, then y and x of 0. There is no source bitmap,
    // so the result can depend only on the brush and on what is already drawn.
    auto patBlt = [](uint32_t rop) { return WmfRecord(0x061D, WmfPayload().D(rop).W(100).W(100).W(0).W(0)); };
    struct Case {
        const char* name;
        Bytes record;
        std::vector<int> pixel;
    };
    // Traced channel by channel over blue (0, 0, 255): AND with cyan leaves blue, OR with red
    // gives (255, 0, 255), XOR with white gives (255, 255, 0), and inverting blue gives the same
    // yellow. The alpha stays 255 throughout, so the operations must act on the colour channels
    // and leave the picture opaque.
    const Case cases[] = {
        {"SRCAND", stretchDIB(0x008800C6, 2, 2, 0, 0, 100, 100, oneColour(255, 255, 0)), {0, 0, 255, 255}},
        {"SRCPAINT", stretchDIB(0x00EE0086, 2, 2, 0, 0, 100, 100, oneColour(0, 0, 255)), {255, 0, 255, 255}},
        {"SRCINVERT", stretchDIB(0x00660046, 2, 2, 0, 0, 100, 100, oneColour(255, 255, 255)), {255, 255, 0, 255}},
        {"BLACKNESS", patBlt(0x00000042), {0, 0, 0, 255}},
        {"WHITENESS", patBlt(0x00FF0062), {255, 255, 255, 255}},
        {"DSTINVERT", patBlt(0x00550009), {255, 255, 0, 255}},
        {"PATCOPY: the brush", patBlt(0x00F00021), {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn into a real bitmap, as the outcome depends on the pixels underneath, which a
        // recording does not compute.
        Ref<graphics::Image> image = UIWMFHelper::CGImageFromWMFObjectImageSize(
            metafileOf({createBrush(0, 0, 0, 255), selectObject(0), rectangle(0, 0, 100, 100), c.record}, 100, 100)
                .get(),
            {});
        ASSERT_TRUE(image);
        uint8_t rgba[4];
        // The middle is well clear of the rectangle's edge, where the default black pen has also
        // drawn.
        image->pixelAt(image->width() / 2, image->height() / 2, rgba);
        EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), c.pixel);
    }
}

TEST(UIWMFHelper, An8BitDIBTakesItsColoursFromTheTableAndLeavesOtherIndexesBlack) {
    // Two colour entries (blue, green, red, reserved): red and green. Index 5 has no entry.
    const Bytes colors = {0, 0, 255, 0, 0, 255, 0, 0};
    // Three one-byte indexes and a byte of padding to reach a whole 32-bit word, which gives the
    // stated image size of 4.
    const Bytes pixels = {0, 1, 5, 0};
    const Played played =
        play(metafileOf({stretchDIB(kSourceCopy, 3, 1, 0, 0, 3, 1, dib(3, 1, 8, 4, colors, pixels))}));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    // Index 5 lies past the table's two entries and must come out black, not be looked up in
    // whatever bytes follow the table.
    const Bytes expected[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 0}};
    for (uint32_t x = 0; x < 3; ++x) {
        uint8_t rgba[4];
        images[0].image->pixelAt(x, 0, rgba);
        EXPECT_EQ((Bytes{rgba[0], rgba[1], rgba[2]}), expected[x]) << x;
    }
}

TEST(UIWMFHelper, APolyPolygonCountPastItsPointsEndsTheFigure) {
    // The record is built by hand because its counts contradict each other: the polygons claim 3 +
    // 60000 points, while the record holds 4.
    Ref<META_POLYPOLYGONRecord> record = make<META_POLYPOLYGONRecord>();
    record->RecordFunction = 0x0538;
    PolyPolygon_& polygons = *record->PolyPolygon;
    polygons.NumberOfPolygons = 2;
    polygons.aPointsPerPolygon.reset(static_cast<uint16_t*>(std::malloc(2 * sizeof(uint16_t))));
    polygons.aPointsPerPolygon[0] = 3;
    polygons.aPointsPerPolygon[1] = 60000;  // only one point left
    // Four x, y pairs. The first three make the first polygon, and (20, 20) is all that is left
    // for the second.
    const int16_t points[] = {0, 0, 10, 0, 10, 10, 20, 20};
    polygons.NumberOfPoints = 4;
    polygons.aPoints.reset(static_cast<uint16_t*>(std::malloc(sizeof points)));
    // The record stores unsigned words, so the signed coordinates are copied bit for bit.
    std::memcpy(polygons.aPoints.get(), points, sizeof points);
    Ref<WMFObject> object = metafileOf({});
    // Added after reading, so the bad count reaches the player without passing through the reader.
    object->m_pRecords.push_back(record);
    const Played played = play(object);
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // Bounds that reach (20, 20) show that the second polygon used the one point left to it and
    // stopped there. The single fill shows that both polygons belong to one path.
    expectRect(played.pixelBounds(fills[0]), {{0, 0}, {20, 20}});
}

// --- pixels ---------------------------------------------------------------------------------------

TEST(UIWMFHelper, ARedRectangleWithANullPenIsExactlyRedInsideAndTransparentOutside) {
    // The null pen matters: without it the default black pen would draw over the edge pixels, and
    // the exact comparison below would fail. It takes index 0 and the brush index 1.
    Ref<WMFObject> object = metafileOf(
        {createPen(5, 1, 0, 0, 0), createBrush(0, 255, 0, 0), selectObject(0), selectObject(1), rectangle(2, 3, 8, 7)},
        10, 10);
    Ref<graphics::Image> image = UIWMFHelper::CGImageFromWMFObjectImageSize(object.get(), {});
    ASSERT_TRUE(image);
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 10; ++x) {
            uint8_t rgba[4];
            image->pixelAt(x, y, rgba);
            // The right and bottom edges are exclusive: the rectangle (2, 3)–(8, 7) covers columns
            // 2 to 7 and rows 3 to 6.
            const bool inside = x >= 2 && x < 8 && y >= 3 && y < 7;
            const Bytes expected = inside ? Bytes{255, 0, 0, 255} : Bytes{0, 0, 0, 0};
            EXPECT_EQ((Bytes{rgba[0], rgba[1], rgba[2], rgba[3]}), expected) << x << ", " << y;
        }
}

// The hand-made metafiles of tests/fixtures/drawing/render, read from their files.
Ref<graphics::Image> imageOfFixture(const std::string& name) {
    Ref<ErrorOb> error = make<ErrorOb>();
    const Ref<String> path = String::createFromUTF8(testing::FixturePath("drawing/render/" + name));
    Ref<WMFObject> object = WMFHelper::ReadFromWMFFile(path.get(), error.get());
    EXPECT_TRUE(object) << name;
    // Hands back null if the file could not be read, so each caller asserts the image before using
    // it.
    return object ? UIWMFHelper::CGImageFromWMFObjectImageSize(object.get(), {}) : nullptr;
}

// Keeps the alpha byte, so that a transparent pixel (0, 0, 0, 0) differs from an opaque black one.
Bytes pixelOf(const graphics::Image& image, uint32_t x, uint32_t y) {
    uint8_t rgba[4];
    image.pixelAt(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

TEST(UIWMFHelper, TheHandMadeFixturesHitTheirPixelsExactly) {
    // A red rectangle (20, 10)-(80, 50) with a null pen: no edge, nothing blended.
    Ref<graphics::Image> image = imageOfFixture("red_null_pen.wmf");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 100u);
    ASSERT_EQ(image->height(), 60u);
    for (uint32_t y = 0; y < 60; ++y) {
        for (uint32_t x = 0; x < 100; ++x) {
            const bool inside = x >= 20 && x < 80 && y >= 10 && y < 50;
            // ASSERT stops at the first wrong pixel; an EXPECT here could report up to 6000 of
            // them.
            ASSERT_EQ(pixelOf(*image, x, y), inside ? (Bytes{255, 0, 0, 255}) : (Bytes{0, 0, 0, 0})) << x << ", " << y;
        }
    }
    // The window (100, 50) + (500, 250) fills the 1000 x 500 box in blue; at a viewport scale of a
    // half the same rectangle fills its top-left quarter in red.
    image = imageOfFixture("mapping.wmf");
    ASSERT_TRUE(image);
    const Bytes red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
    struct Probe {
        uint32_t x, y;
        // A reference to red or blue above, both of which outlive the loop over the probes.
        const Bytes& colour;
    };
    // The probes sit on both sides of the quarter's corner. Red must end at column 499 and row
    // 249, so (499, 249) is red, while its neighbours to the right and below are already blue.
    for (const Probe& probe : {Probe{0, 0, red}, Probe{499, 249, red}, Probe{500, 249, blue}, Probe{499, 250, blue},
                               Probe{999, 499, blue}, Probe{0, 499, blue}}) {
        EXPECT_EQ(pixelOf(*image, probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    // A stretched 4 x 4 DIB of four rows, top to bottom red, green, blue, yellow (the right half
    // of each darker), upright, in 24 bits and through an 8-bit colour table alike. The picture is
    // scaled smoothly: block centres are within a few levels of their pixel's colour.
    for (const char* name : {"dib24.wmf", "dib8.wmf"}) {
        image = imageOfFixture(name);
        ASSERT_TRUE(image);
        struct Block {
            uint32_t x, y;
            Bytes colour;
        };
        // The y values 10, 30, 50 and 70 step through the four rows, and x switches between the
        // bright left half and the darker right. Rows drawn upside down or halves swapped would
        // therefore change the colours found.
        for (const Block& block : {Block{10, 10, {255, 0, 0, 255}}, Block{70, 30, {0, 128, 0, 255}},
                                   Block{10, 50, {0, 0, 255, 255}}, Block{70, 70, {128, 128, 0, 255}}}) {
            const Bytes drawn = pixelOf(*image, block.x, block.y);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(drawn[c], block.colour[c], 8) << name << " " << block.x << ", " << block.y;
        }
    }
}

TEST(UIWMFHelper, AMetafileWithoutRecordsIsATransparentPicture) {
    Ref<WMFObject> object = metafileOf({}, 4, 4);
    // Removes whatever the reader stored, the end record included, so the player gets an empty
    // list. That must count as a valid, blank picture and not as a failure.
    object->m_pRecords.clear();
    Ref<graphics::Image> image = UIWMFHelper::CGImageFromWMFObjectImageSize(object.get(), {});
    ASSERT_TRUE(image);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            uint8_t rgba[4];
            image->pixelAt(x, y, rgba);
            EXPECT_EQ(rgba[3], 0);
        }
}

}  // namespace
}  // namespace tsr
