// Enhanced metafiles played onto a recording context (exact coordinates, colours and order) and,
// where pixels are the point, onto a bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/drawing/UIEMFHelper.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"
#include "tests/engine/drawing/emf/EMFBytes.h"

// A namespace of its own: the area's tests share one unity batch with the Windows-metafile ones.
namespace tsr::emf_playback_tests {
namespace {

using graphics::Color;
using graphics::RecordedOperation;
using testing::EmfPayload;
using testing::EmfRecord;
using Bytes = std::vector<uint8_t>;
using Kind = RecordedOperation::Kind;

// --- records --------------------------------------------------------------------------------------

struct Box {
    // Edges rather than sizes, in the order that rectL writes them, so {10, 10, 30, 20} is 20 wide
    // and 10 high. Rect, which holds the expected values, is an origin and a size instead: the
    // same area there is {{10, 10}, {20, 10}}. Keep the two apart when adding cases.
    int32_t left, top, right, bottom;
};

// Gives the bit pattern, because the payload's D takes an integer and would turn 0.5f into 0 by
// conversion. The copy through memcpy avoids reading a float through a pointer of another type,
// which is undefined. 1.0f comes out as 0x3F800000.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Appends 16 bytes and hands the same payload back, so that a call can be followed by more fields
// in one chain. The parameter is a non-const reference, so a temporary payload cannot be passed,
// which is why the builders below name theirs first. The casts keep negative coordinates as two's
// complement: -10 is written as 0xFFFFFFF6.
EmfPayload& rectL(EmfPayload& payload, const Box& box) {
    return payload.D(uint32_t(box.left)).D(uint32_t(box.top)).D(uint32_t(box.right)).D(uint32_t(box.bottom));
}

// A header record with these bounds and frame: 88 bytes, or 108 with both extensions.
Bytes header(const Box& bounds, const Box& frame, bool extensions = false) {
    // The length follows from the fields: 16 bytes of bounds, 16 of frame, eight values from the
    // signature on (32) and four for the device (16) make 80, and the record's type and size add
    // 8, which gives 88. The extensions are five more values, 20 bytes, hence 108.
    EmfPayload body;
    rectL(body, bounds);
    rectL(body, frame);
    // After the signature and the version, the fields for the file's size, record count, handles,
    // description and palette stay 0, so no test here can depend on totals declared by the header.
    body.D(0x464D4520).D(0x10000).D(0).D(0).D(0).D(0).D(0).D(0);
    // The reference device in pixels, then in millimetres. The mapping tests compute their
    // expected sizes from the same four numbers, so a change here has to be made in the
    // kPixelsPerMillimetre constants as well.
    body.D(1920).D(1080).D(508).D(286);
    // The last two values repeat the device size in thousandths of a millimetre: 508 mm is 508000.
    // They must agree with the millimetres above, or a reader that prefers the finer unit would
    // arrive at another scale.
    if (extensions) body.D(0).D(0).D(0).D(508000).D(286000);
    return EmfRecord(0x01, body);
}

// Serves the records whose whole payload is one box: rectangles, the path painting records and,
// further down, the clip rectangles.
Bytes shape(uint32_t type, const Box& box) {
    EmfPayload payload;
    return EmfRecord(type, rectL(payload, box));
}
Bytes rectangle(const Box& box) { return shape(0x2B, box); }
// Two signed values after the type. Extents, origins, the move, the line and the clip offset all
// have this layout and differ in their type alone.
Bytes pair(uint32_t type, int32_t x, int32_t y) { return EmfRecord(type, EmfPayload().D(uint32_t(x)).D(uint32_t(y))); }
Bytes windowExt(int32_t cx, int32_t cy) { return pair(0x09, cx, cy); }
Bytes mapMode(uint32_t mode) { return EmfRecord(0x11, EmfPayload().D(mode)); }
// Numerator and denominator alternate, x before y. With a viewport extent of 100 x 100, the values
// (1, 2, 3, 2) give 50 x 150.
Bytes scaleExt(uint32_t type, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    return EmfRecord(type, EmfPayload().D(uint32_t(xNum)).D(uint32_t(xDenom)).D(uint32_t(yNum)).D(uint32_t(yDenom)));
}
Bytes scaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    return scaleExt(0x1F, xNum, xDenom, yNum, yDenom);
}
Bytes scaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    return scaleExt(0x20, xNum, xDenom, yNum, yDenom);
}
Bytes windowOrg(int32_t x, int32_t y) { return pair(0x0A, x, y); }
Bytes viewportExt(int32_t cx, int32_t cy) { return pair(0x0B, cx, cy); }
Bytes viewportOrg(int32_t x, int32_t y) { return pair(0x0C, x, y); }
Bytes moveTo(int32_t x, int32_t y) { return pair(0x1B, x, y); }
Bytes lineTo(int32_t x, int32_t y) { return pair(0x36, x, y); }
Bytes single(uint32_t type, uint32_t value) { return EmfRecord(type, EmfPayload().D(value)); }
Bytes fillMode(uint32_t mode) { return single(0x13, mode); }
Bytes textAlign(uint32_t mode) { return single(0x16, mode); }
// Indices below 0x80000000 name objects created by earlier records of the metafile. With the top
// bit set, the index names a stock object, as in 0x80000005 for the null brush.
Bytes selectObject(uint32_t index) { return single(0x25, index); }
Bytes deleteObject(uint32_t index) { return single(0x28, index); }
Bytes saveDC() { return EmfRecord(0x21); }
// A negative count goes back relative to the current state, so -1, written as 0xFFFFFFFF, undoes
// the latest save. A positive one is treated as a number of saved states to keep, as the test of
// restored states shows.
Bytes restoreDC(int32_t n) { return single(0x22, uint32_t(n)); }
Bytes beginPath() { return EmfRecord(0x3B); }
Bytes endPath() { return EmfRecord(0x3C); }
Bytes closeFigure() { return EmfRecord(0x3D); }
// The box stays zero, and the painted figure must come from the bracket's path all the same: the
// path test expects a fill 50 wide and 30 high from this record.
Bytes fillPath() { return shape(0x3E, {0, 0, 0, 0}); }
Bytes strokePath() { return shape(0x40, {0, 0, 0, 0}); }
// Mode 5 is the copy mode that selectClipRegion uses as well: the new clip replaces the old one
// instead of being combined with it.
Bytes selectClipPath() { return single(0x43, 5); }
Bytes textColor(uint8_t r, uint8_t g, uint8_t b) { return EmfRecord(0x18, EmfPayload().B(r).B(g).B(b).B(0)); }
// Type 0x23 sets the matrix and 0x24 modifies the current one, with a mode of 1 for identity, 2
// for left multiply, 3 for right multiply and 4 for set. A point goes to x' = m11 x + m21 y + dx
// and y' = m12 x + m22 y + dy, so (2, 0, 0, 2, 5, 0) takes x from 0..10 to 5..25.
Bytes worldTransform(uint32_t type, float m11, float m12, float m21, float m22, float dx, float dy, uint32_t mode = 4) {
    EmfPayload payload;
    payload.D(floatBits(m11)).D(floatBits(m12)).D(floatBits(m21)).D(floatBits(m22)).D(floatBits(dx)).D(floatBits(dy));
    // The set record ends after the six floats. The mode belongs to the modify record's layout
    // alone, so the parameter has no effect for type 0x23.
    if (type == 0x24) payload.D(mode);
    return EmfRecord(type, payload);
}
// The width is the x of a point structure, and the 0 written after it is that point's y. The
// colour follows as four bytes, with the last one unused.
Bytes createPen(uint32_t index, uint32_t style, int32_t width, uint8_t r, uint8_t g, uint8_t b) {
    return EmfRecord(0x26, EmfPayload().D(index).D(style).D(uint32_t(width)).D(0).B(r).B(g).B(b).B(0));
}
Bytes createBrush(uint32_t index, uint32_t style, uint8_t r, uint8_t g, uint8_t b) {
    return EmfRecord(0x27, EmfPayload().D(index).D(style).B(r).B(g).B(b).B(0).D(0));
}
// The fixed part is 52 bytes: type and size 8, index 4, four bitmap fields 16, and style, width,
// brush style, colour, hatch and entry count 24. Each dash entry adds 4, so with two entries both
// offsets are 60, the record's end, where a bitmap of size 0 would begin. The colour is fixed at
// blue 128, which the pen test expects in its strokes.
Bytes extCreatePen(uint32_t index, uint32_t style, uint32_t width, const std::vector<uint32_t>& entries = {}) {
    EmfPayload payload;
    payload.D(index).D(52 + 4 * uint32_t(entries.size())).D(0).D(52 + 4 * uint32_t(entries.size())).D(0);
    payload.D(style).D(width).D(0).B(0).B(0).B(128).B(0).D(0).D(uint32_t(entries.size()));
    for (uint32_t entry : entries) payload.D(entry);
    return EmfRecord(0x5F, payload);
}
// The tests pass the height as a negative number: -20 yields glyphs with a point size of 20 at one
// unit a pixel. The escapement is in tenths of a degree, so 900 is a quarter turn.
Bytes createFont(uint32_t index, int32_t height, const std::u16string& face, uint32_t weight = 400, uint8_t italic = 0,
                 uint8_t charSet = 0, int32_t escapement = 0) {
    EmfPayload payload;
    payload.D(index).D(uint32_t(height)).D(0).D(uint32_t(escapement)).D(0).D(weight);
    payload.B(italic).B(0).B(0).B(charSet).Zeros(4);
    // The face name fills a fixed field of 32 UTF-16 units. Shorter names are padded with zeros
    // and longer ones cut off; a name of 32 units or more would leave no terminator.
    for (size_t i = 0; i < 32; ++i) payload.W(i < face.size() ? face[i] : 0);
    return EmfRecord(0x52, payload);
}
// EMR_EXTTEXTOUTW; with spacing, 30 units a character.
Bytes textOut(int32_t x, int32_t y, const std::u16string& text, uint32_t graphicsMode = 2, float eyScale = 0,
              bool spacing = true) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(graphicsMode).D(floatBits(0)).D(floatBits(eyScale));
    const uint32_t chars = uint32_t(text.size());
    // The text starts after 8 bytes of type and size, 16 of bounds, 12 of mode and scales, 20 of
    // position, length, offset and options, 16 of rectangle and 4 for the spacing offset: 76. The
    // spacing follows the text rounded up to four bytes: three characters take 6 bytes, rounded to
    // 8, so it starts at 84. An offset of 0 says there is no spacing.
    const uint32_t offString = 76, offDx = spacing ? offString + (2 * chars + 3) / 4 * 4 : 0;
    payload.D(uint32_t(x)).D(uint32_t(y)).D(chars).D(offString).D(0);
    rectL(payload, {0, 0, 0, 0}).D(offDx);
    // The zero bytes after the characters bring the payload to a multiple of four. They must match
    // the rounding in offDx, or the spacing values would not lie where the offset points. The 8
    // bytes of type and size do not disturb this, being a multiple of four themselves.
    for (char16_t c : text) payload.W(c);
    while (payload.bytes().size() % 4) payload.B(0);
    if (spacing)
        for (uint32_t i = 0; i < chars; ++i) payload.D(30);
    return EmfRecord(0x54, payload);
}
// EMR_EXTTEXTOUTA: the bytes in the font's character set, no spacing.
Bytes textOutA(int32_t x, int32_t y, const Bytes& bytes) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(2).D(floatBits(0)).D(floatBits(0));
    payload.D(uint32_t(x)).D(uint32_t(y)).D(uint32_t(bytes.size())).D(76).D(0);
    rectL(payload, {0, 0, 0, 0}).D(0).Bytes(bytes);
    while (payload.bytes().size() % 4) payload.B(0);
    return EmfRecord(0x53, payload);
}
// A count of zero or more is written in place of the real number of points, so a record can claim
// more or fewer than it holds. The parameter is 64 bits wide so that -1, meaning the real number,
// stays distinct from each 32-bit count.
Bytes poly(uint32_t type, const std::vector<std::pair<int32_t, int32_t>>& points, bool small, int64_t count = -1) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(count >= 0 ? uint32_t(count) : uint32_t(points.size()));
    for (const auto& [x, y] : points) {
        // The small form keeps the low 16 bits of each coordinate: -1 becomes 0xFFFF, and a value
        // outside the signed 16-bit range would arrive as a different one.
        if (small) payload.W(uint16_t(x)).W(uint16_t(y));
        else payload.D(uint32_t(x)).D(uint32_t(y));
    }
    return EmfRecord(type, payload);
}
// The total comes from the points and the counts are written as given, with no check that they add
// up. The test of counts past the end relies on this: it announces 3 + 50 + 4 points and supplies
// six.
Bytes polyPolygon16(const std::vector<uint32_t>& counts, const std::vector<std::pair<int32_t, int32_t>>& points) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(counts.size())).D(uint32_t(points.size()));
    for (uint32_t count : counts) payload.D(count);
    for (const auto& [x, y] : points) payload.W(uint16_t(x)).W(uint16_t(y));
    return EmfRecord(0x5B, payload);
}
// Both angles are in degrees and stored as floats, whereas the centre and the radius are integers.
// Angle 0 lies to the right of the centre and a positive sweep runs counter-clockwise on the
// picture.
Bytes angleArc(int32_t x, int32_t y, uint32_t radius, float start, float sweep) {
    return EmfRecord(0x29,
                     EmfPayload().D(uint32_t(x)).D(uint32_t(y)).D(radius).D(floatBits(start)).D(floatBits(sweep)));
}

// A DIB's 40-byte header and colour table.
Bytes dibHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize, const Bytes& colors = {}) {
    // Each table entry is four bytes in the order blue, green, red and unused, so {0, 0, 255, 0}
    // is red, and the number of colours is the table's length divided by four. The image size may
    // be 0, as most of the callers leave it. A positive height means that the rows are stored from
    // the bottom up.
    EmfPayload payload;
    payload.D(40).D(uint32_t(width)).D(uint32_t(height)).W(1).W(bitCount).D(0).D(imageSize).D(0).D(0);
    payload.D(uint32_t(colors.size() / 4)).D(0).Bytes(colors);
    return payload;
}

// The raster operation codes that the bitmap records carry. They are constants because several
// tests share them; the codes that one test alone needs are written out in its cases.
constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr uint32_t kSourcePaint = 0x00EE0086;
constexpr uint32_t kSourceAnd = 0x008800C6;
constexpr uint32_t kPatternCopy = 0x00F00021;

// Filled by position throughout: destination corner, destination size, source size, operation.
// {10, 20, 30, 20, 3, 2, kSourceCopy} stretches a 3 x 2 bitmap over 30 x 20 units at (10, 20). A
// negative cx or cy is allowed and mirrors the destination; operations without a source leave the
// source size at 0.
struct Blit {
    int32_t x = 0, y = 0, cx = 0, cy = 0;  // destination
    int32_t cxSrc = 0, cySrc = 0;
    uint32_t rop = kSourceCopy;
};

// The bitmap header starts at 80: type and size 8, bounds 16, destination and source corners 16,
// source size 8, four bitmap fields 16, then usage, operation and destination size 16. The pixels
// follow straight after the header and its table, so a plain 40-byte header puts them at 120.
Bytes stretchDIBits(const Blit& blit, const Bytes& bmi, const Bytes& bits) {
    EmfPayload payload;
    // The two zeros after the destination corner are the source corner. The destination size comes
    // much later in this record, after the operation, unlike in stretchBlt and bitBlt, where it
    // follows the corner.
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(blit.x)).D(uint32_t(blit.y)).D(0).D(0);
    payload.D(uint32_t(blit.cxSrc)).D(uint32_t(blit.cySrc));
    payload.D(80).D(uint32_t(bmi.size())).D(80 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.D(0).D(blit.rop).D(uint32_t(blit.cx)).D(uint32_t(blit.cy)).Bytes(bmi).Bytes(bits);
    return EmfRecord(0x51, payload);
}
// The source's own transform, 24 bytes, in the field order that worldTransform uses. The two ones
// are m11 and m22.
EmfPayload& identityXForm(EmfPayload& payload) { return payload.D(floatBits(1)).D(0).D(0).D(floatBits(1)).D(0).D(0); }
// The offset 108 is 8 for type and size, 16 bounds, 16 destination, 12 operation and source
// corner, 24 transform, 8 background colour and usage, 16 bitmap fields and 8 source size. The
// source size sits after the offsets, just before the bitmap.
Bytes stretchBlt(const Blit& blit, const Bytes& bmi, const Bytes& bits) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(blit.x)).D(uint32_t(blit.y)).D(uint32_t(blit.cx)).D(uint32_t(blit.cy));
    payload.D(blit.rop).D(0).D(0);
    identityXForm(payload).D(0).D(0);
    payload.D(108).D(uint32_t(bmi.size())).D(108 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.D(uint32_t(blit.cxSrc)).D(uint32_t(blit.cySrc)).Bytes(bmi).Bytes(bits);
    return EmfRecord(0x4D, payload);
}
// Like stretchBlt without the source size at the end, which makes the fixed part 100 bytes; the
// cxSrc and cySrc of the blit are not written. With the default arguments both bitmap sizes are 0,
// which is how the pattern copy and the other operations without a source are built.
Bytes bitBlt(const Blit& blit, const Bytes& bmi = {}, const Bytes& bits = {}) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(blit.x)).D(uint32_t(blit.y)).D(uint32_t(blit.cx)).D(uint32_t(blit.cy));
    payload.D(blit.rop).D(0).D(0);
    identityXForm(payload).D(0).D(0);
    payload.D(100).D(uint32_t(bmi.size())).D(100 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.Bytes(bmi).Bytes(bits);
    return EmfRecord(0x4C, payload);
}
// The bitmap starts at 32: type and size 8, index 4, usage 4 and four bitmap fields 16.
Bytes patternBrush(uint32_t index, const Bytes& bmi, const Bytes& bits) {
    EmfPayload payload;
    payload.D(index).D(0).D(32).D(uint32_t(bmi.size())).D(32 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    return EmfRecord(0x5E, payload.Bytes(bmi).Bytes(bits));
}

// With the default arguments one device pixel is one pixel of the picture. The bounds are 200 wide
// and the frame is 2 to 1, so the picture is 200 x 100. The frame of 20 mm is about 76 device
// pixels, less than the bounds, so the bounds are what the picture shows. Most expected values in
// these tests are plain record coordinates for this reason.
Ref<EMFObject> metafileOf(const std::vector<Bytes>& records, const Box& bounds = {0, 0, 200, 100},
                          const Box& frame = {0, 0, 2000, 1000}, bool extensions = true) {
    Bytes bytes = header(bounds, frame, extensions);
    for (const Bytes& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    const Bytes eof = testing::EmfEOF();
    bytes.insert(bytes.end(), eof.begin(), eof.end());
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<EMFObject> object = EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), error.get());
    // These checks do not stop the test, so the object can come back null after a failure. The
    // count below guards against that case before it looks at the records.
    EXPECT_TRUE(object && object->m_pHeaderRecord);
    // The object must hold one entry more than the records passed in. A record whose size or
    // layout the reader rejects shows up here, before any playback result can mislead.
    EXPECT_EQ(object ? object->m_pRecords.size() : 0, records.size() + 1) << "every record reads";
    return object;
}

// The records played onto a recording context of the playback size, and what it drew.
struct Played {
    // Holding the context keeps the recorded operations alive for as long as the result is used.
    // The height has to be the one the context was created with, because both conversions below
    // turn y over with it.
    Ref<graphics::Context> context;
    float height;
    // Returns copies in the order of drawing, so index 0 is the first operation of that kind.
    // Operations of other kinds do not count towards the index.
    std::vector<RecordedOperation> of(Kind kind) const {
        std::vector<RecordedOperation> found;
        for (const auto& op : graphics::RecordingOf(context.get())->operations)
            if (op.kind == kind) found.push_back(op);
        return found;
    }
    // A path's bounds in the bitmap's pixels (y down).
    Rect pixelBounds(const RecordedOperation& op) const {
        // Recorded paths run y up and are taken here without applying a transform. The box's upper
        // edge is origin.y + height, and its distance from the top becomes the new y: on a picture
        // 100 high, a box from y 40 to 90 has its top at 10.
        const Rect box = op.path.boundingBox();
        return {{box.origin.x, height - box.origin.y - box.size.height}, box.size};
    }
    // Where an image's pixel corner lands in the bitmap's pixels.
    Point imageCorner(const RecordedOperation& op, double x, double y) const {
        // An image has to go through the transform in force when it was drawn, unlike a path. The
        // y is then turned over in the same way.
        const Point p = op.ctm.apply(Point{float(x), float(y)});
        return {p.x, height - p.y};
    }
};

// The size comes first because the context needs the picture's height before the playback starts.
// Each test that uses this helper also checks that the playback undoes the states it saved, even
// when the metafile itself leaves a save open.
Played play(const Ref<EMFObject>& object) {
    int64_t width = 0, height = 0;
    EXPECT_TRUE(UIEMFHelper::PlaybackSizeOfEMFObject(object.get(), width, height));
    Played played{graphics::CreateRecordingContext(double(height)), float(height)};
    EXPECT_TRUE(UIEMFHelper::PlayEMFObjectInContext(played.context.get(), object.get()));
    EXPECT_EQ(played.context->savedStateCount(), 0u) << "the context is handed back as it came";
    return played;
}

// The default tolerance of a thousandth of a pixel absorbs single-precision rounding. Callers pass
// a wider one where the expected value is itself rounded or very large.
void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-3) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// --- size and mapping -----------------------------------------------------------------------------

TEST(UIEMFHelper, ThePlaybackSizeIsTheBoundsWidthInTheFramesProportions) {
    struct Case {
        const char* name;
        Box bounds, frame;
        bool sized;
        int64_t width, height;
    };
    // Height is width times the frame's height over its width: 199 * 2500 / 5000 = 99.5 gives 100,
    // and 240 * 4233 / 6350 = 159.99 gives 160. In the large case the width is 2147483647 +
    // 2147483648 = 4294967295, and its product with the frame's height lies just below 2^63, so 64
    // bits are enough. The last two cases are refused, yet both outputs are still written.
    const Case cases[] = {
        {"the frame's proportions, a half rounded up", {0, 0, 199, 99}, {0, 0, 5000, 2500}, true, 199, 100},
        {"a frame in hundredths of a millimetre short of whole pixels",
         {0, 0, 240, 160},
         {0, 0, 6350, 4233},
         true,
         240,
         160},
        {"a frame of no width takes the bounds' height", {0, 0, 300, 120}, {0, 0, 0, 2500}, true, 300, 120},
        {"a product past 32 bits",
         {-2147483647 - 1, 0, 2147483647, 10},
         {0, 0, 2147483647, 2147483647},
         true,
         4294967295,
         4294967295},
        {"bounds of no width", {10, 0, 10, 50}, {0, 0, 100, 100}, false, 0, 0},
        {"a frame upside down", {0, 0, 100, 50}, {0, 100, 100, 0}, false, 100, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<EMFObject> object = metafileOf({}, c.bounds, c.frame);
        // Starting from -1 shows whether the outputs were written at all, since no case expects
        // that value. The refused cases count too: bounds without width must give 0 and 0.
        int64_t width = -1, height = -1;
        EXPECT_EQ(UIEMFHelper::PlaybackSizeOfEMFObject(object.get(), width, height), c.sized);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    int64_t width = 0, height = 0;
    EXPECT_FALSE(UIEMFHelper::PlaybackSizeOfEMFObject(make<EMFObject>().get(), width, height)) << "no header";
}

TEST(UIEMFHelper, TheBitmapIsThePlaybackSizeBoundedByThePixelCap) {
    Ref<graphics::Image> image =
        UIEMFHelper::CGImageFromEMFObjectImageSize(metafileOf({}, {0, 0, 199, 99}, {0, 0, 5000, 2500}).get(), {1, 1});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 199u);
    EXPECT_EQ(image->height(), 100u) << "199 wide in a frame of 2 to 1: 99.5, rounded";

    // 2^31 device units a side: a bounded bitmap that the records still fill.
    Ref<EMFObject> huge = metafileOf({createBrush(1, 0, 255, 0, 0), rectangle({0, 0, 2147483647, 2147483647})},
                                     {0, 0, 2147483647, 2147483647}, {0, 0, 1000, 1000});
    // Passing an empty size still yields a full bitmap, and the 1 x 1 requested above gives 199 x
    // 100. The size comes from the metafile, not from this argument.
    image = UIEMFHelper::CGImageFromEMFObjectImageSize(huge.get(), {});
    ASSERT_TRUE(image);
    EXPECT_LE(image->width(), graphics::kMaximumImageSide);
    // Both limits are checked because a bitmap can keep each side within its cap and still hold
    // too many pixels. The cast makes the product 64 bits wide, so that it cannot wrap around to a
    // small number.
    EXPECT_LE(uint64_t(image->width()) * image->height(), graphics::kMaximumImagePixels);
    uint8_t rgba[4];
    // The centre pixel being opaque red shows that the drawing was scaled down with the bitmap. If
    // the size alone were capped, the records' coordinates would no longer match the picture.
    image->pixelAt(image->width() / 2, image->height() / 2, rgba);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[3], 255);

    // A metafile without a header and one whose bounds have no width give a null image, matching
    // the refusals of the size function.
    EXPECT_FALSE(UIEMFHelper::CGImageFromEMFObjectImageSize(make<EMFObject>().get(), {10, 10}));
    EXPECT_FALSE(UIEMFHelper::CGImageFromEMFObjectImageSize(metafileOf({}, {5, 0, 5, 9}).get(), {10, 10}));
}

// The reference device of header(): 1920 x 1080 pixels on 508 x 286 millimetres.
constexpr double kPixelsPerMillimetreX = 1920.0 / 508, kPixelsPerMillimetreY = 1080.0 / 286;

// Each case plays its mapping records and then a single rectangle, whose fill is compared in
// pixels. Since the fill is recorded with its final coordinates, one box tests scale, direction
// and origin together.
TEST(UIEMFHelper, MappingModesPlaceTheFigure) {
    // Each case draws one rectangle after its mapping records, on bounds of 200 x 100 device
    // pixels from (0, 0) unless it says otherwise; the expected rectangle is in picture pixels.
    struct Case {
        const char* name;
        std::vector<Bytes> mapping;
        Box drawn;
        Rect pixels;
        Box bounds = {0, 0, 200, 100};
    };
    // One inch on the reference device: 508 mm is 20 inches, so 1920 pixels make 96 to the inch
    // across, and 25.4 * 1080 / 286 makes about 95.92 down. The metric cases each draw one inch in
    // their own unit: 2540, 254, 100, 1000 and 1440.
    const double inchX = 25.4 * kPixelsPerMillimetreX, inchY = 25.4 * kPixelsPerMillimetreY;
    // A coordinate becomes (x - window origin) * viewport extent / window extent + viewport
    // origin: with both origins, 1100 gives 1000 * 100 / 1000 + 20 = 120. Scaling the window by
    // (2, 1, 1, 2) makes it 200 x 50, so 20 units become 10 and 40 pixels. With a shift of 10 and
    // a doubling, the left product doubles first (0..10 to 10..30), and the right one shifts first
    // (0..10 to 20..40).
    const Case cases[] = {
        {"MM_TEXT: logical units are device pixels, from the bounds' corner",
         {},
         {60, 35, 160, 85},
         {{10, 10}, {100, 50}},
         {50, 25, 250, 125}},
        {"MM_TEXT ignores the extents but moves by the origins",
         {windowExt(1000, 500), viewportExt(10, 10), windowOrg(10, 10), viewportOrg(5, 0)},
         {10, 10, 30, 20},
         {{5, 0}, {20, 10}}},
        {"MM_ANISOTROPIC maps the window onto the viewport",
         {mapMode(8), windowExt(1000, 500), viewportExt(200, 100)},
         {0, 0, 1000, 500},
         {{0, 0}, {200, 100}}},
        {"MM_ANISOTROPIC with both origins",
         {mapMode(8), windowOrg(100, 50), windowExt(1000, 500), viewportOrg(20, 10), viewportExt(100, 50)},
         {100, 50, 1100, 550},
         {{20, 10}, {100, 50}}},
        {"the records may come in any order",
         {viewportExt(100, 50), windowExt(1000, 500), viewportOrg(20, 10), windowOrg(100, 50), mapMode(8)},
         {100, 50, 1100, 550},
         {{20, 10}, {100, 50}}},
        {"a negative viewport extent turns y up",
         {mapMode(8), windowExt(100, 100), viewportExt(100, -100), viewportOrg(0, 100)},
         {0, 0, 50, 50},
         {{0, 50}, {50, 50}}},
        {"MM_ISOTROPIC takes the smaller scale both ways",
         {mapMode(7), windowExt(100, 100), viewportExt(200, 100)},
         {0, 0, 100, 100},
         {{0, 0}, {100, 100}}},
        {"MM_ISOTROPIC keeps each axis' direction",
         {mapMode(7), windowExt(100, 100), viewportExt(200, -100), viewportOrg(0, 100)},
         {0, 0, 50, 50},
         {{0, 50}, {50, 50}}},
        {"MM_HIMETRIC: hundredths of a millimetre, y up",
         {mapMode(3)},
         {0, -2540, 2540, 0},
         {{0, 0}, {float(inchX), float(inchY)}}},
        {"MM_LOMETRIC: tenths of a millimetre",
         {mapMode(2)},
         {0, -254, 254, 0},
         {{0, 0}, {float(inchX), float(inchY)}}},
        {"MM_LOENGLISH: hundredths of an inch",
         {mapMode(4)},
         {0, -100, 100, 0},
         {{0, 0}, {float(inchX), float(inchY)}}},
        {"MM_HIENGLISH: thousandths of an inch",
         {mapMode(5)},
         {0, -1000, 1000, 0},
         {{0, 0}, {float(inchX), float(inchY)}}},
        {"MM_TWIPS: twentieths of a point", {mapMode(6)}, {0, -1440, 1440, 0}, {{0, 0}, {float(inchX), float(inchY)}}},
        {"a metric mode ignores the extents",
         {mapMode(3), windowExt(10, 10), viewportExt(1000, 1000)},
         {0, -2540, 2540, 0},
         {{0, 0}, {float(inchX), float(inchY)}}},
        {"MM_ANISOTROPIC after a metric mode starts from its extents",
         {mapMode(3), mapMode(8)},
         {0, -2540, 2540, 0},
         {{0, 0}, {float(inchX), float(inchY)}}},
        {"MM_TEXT again takes the extents back to one",
         {mapMode(8), windowExt(10, 10), viewportExt(20, 20), mapMode(1), mapMode(8)},
         {10, 10, 30, 20},
         {{10, 10}, {20, 10}}},
        {"the viewport extent scaled",
         {mapMode(8), windowExt(100, 100), viewportExt(100, 100), scaleViewportExt(1, 2, 3, 2)},
         {0, 0, 20, 20},
         {{0, 0}, {10, 30}}},
        {"the window extent scaled",
         {mapMode(8), windowExt(100, 100), viewportExt(100, 100), scaleWindowExt(2, 1, 1, 2)},
         {0, 0, 20, 20},
         {{0, 0}, {10, 40}}},
        {"a scale with a zero denominator changes nothing",
         {mapMode(8), windowExt(100, 100), viewportExt(200, 200), scaleViewportExt(1, 0, 1, 1)},
         {0, 0, 10, 10},
         {{0, 0}, {20, 20}}},
        {"a zero extent is refused",
         {mapMode(8), windowExt(100, 100), viewportExt(200, 200), windowExt(0, 500), viewportExt(10, 0)},
         {0, 0, 10, 10},
         {{0, 0}, {20, 20}}},
        {"the world transform applies before the mapping",
         {mapMode(8), windowExt(100, 100), viewportExt(200, 200), worldTransform(0x23, 1, 0, 0, 1, 10, 0)},
         {0, 0, 10, 10},
         {{20, 0}, {20, 20}}},
        {"a world transform replaces the one before",
         {worldTransform(0x23, 3, 0, 0, 3, 0, 0), worldTransform(0x23, 2, 0, 0, 2, 5, 0)},
         {0, 0, 10, 10},
         {{5, 0}, {20, 20}}},
        {"a singular world transform is refused",
         {worldTransform(0x23, 2, 0, 0, 2, 0, 0), worldTransform(0x23, 0, 0, 0, 0, 0, 0)},
         {0, 0, 10, 10},
         {{0, 0}, {20, 20}}},
        {"modify, identity",
         {worldTransform(0x23, 2, 0, 0, 2, 5, 0), worldTransform(0x24, 3, 0, 0, 3, 0, 0, 1)},
         {0, 0, 10, 10},
         {{0, 0}, {10, 10}}},
        {"modify, left multiply: the record's matrix first",
         {worldTransform(0x23, 1, 0, 0, 1, 10, 0), worldTransform(0x24, 2, 0, 0, 2, 0, 0, 2)},
         {0, 0, 10, 10},
         {{10, 0}, {20, 20}}},
        {"modify, right multiply: the record's matrix last",
         {worldTransform(0x23, 1, 0, 0, 1, 10, 0), worldTransform(0x24, 2, 0, 0, 2, 0, 0, 3)},
         {0, 0, 10, 10},
         {{20, 0}, {20, 20}}},
        {"modify, set", {worldTransform(0x24, 2, 0, 0, 2, 5, 0, 4)}, {0, 0, 10, 10}, {{5, 0}, {20, 20}}},
        {"restoring a state brings its mapping back",
         {saveDC(), mapMode(8), windowExt(10, 10), viewportExt(20, 20), worldTransform(0x23, 1, 0, 0, 1, 5, 5),
          restoreDC(-1)},
         {10, 10, 30, 20},
         {{10, 10}, {20, 10}}},
        {"a restore keeps the mapping of the state restored, not the first",
         {mapMode(8), windowExt(10, 10), viewportExt(20, 20), saveDC(), viewportExt(40, 40), restoreDC(-1)},
         {0, 0, 10, 10},
         {{0, 0}, {20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so its records are copied before the rectangle is added. The
        // rectangle must come last, because a mapping record acts on what follows it.
        std::vector<Bytes> records = c.mapping;
        records.push_back(rectangle(c.drawn));
        const Played played = play(metafileOf(records, c.bounds));
        const auto fills = played.of(Kind::Fill);
        // A fill is recorded even though no case creates a brush, because the initial brush
        // paints. Without this check a missing fill would make the index on the next line read
        // past the end.
        ASSERT_EQ(fills.size(), 1u);
        expectRect(played.pixelBounds(fills[0]), c.pixels);
    }
}

TEST(UIEMFHelper, TheBoundsHeightSpansThePictureHeight) {
    // Bounds 200 x 50 on a frame of 2 : 1: the picture is 100 high, so a device pixel is 2 high.
    const Played played = play(metafileOf({rectangle({0, 0, 10, 10})}, {0, 0, 200, 50}, {0, 0, 2000, 1000}));
    // The rectangle keeps its width of 10, since 200 device pixels fill a picture 200 wide, and
    // its height becomes 10 * 100 / 50 = 20.
    ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
    expectRect(played.pixelBounds(played.of(Kind::Fill)[0]), {{0, 0}, {10, 20}});
}

TEST(UIEMFHelper, AFrameThatHoldsTheBoundsIsWhatThePictureShows) {
    // A frame of 5292 by 2648 hundredths of a millimetre is 200 by 100 device pixels: where the
    // bounds are part of it (an embedded document's preview drawn on half its frame), the
    // picture, the bounds' width in the frame's proportions, shows the whole frame, as
    // LibreOffice draws it. Before, the bounds were stretched over the picture.
    struct Case {
        const char* name;
        Box bounds, frame, drawn;
        Rect pixels;
    };
    // In the first two cases the bounds are 100 wide and the picture is 100 x 50, while the frame
    // covers 200 x 100 device pixels, so everything is halved: the right half starts at 100 / 2 =
    // 50. In the third the frame is about 100 x 50 device pixels, less than the bounds of 200 x
    // 100, and the drawing keeps its scale of one.
    const Case cases[] = {
        {"the bounds the frame's left half", {0, 0, 100, 100}, {0, 0, 5292, 2648}, {0, 0, 100, 100}, {{0, 0}, {50, 50}}},
        {"the bounds the frame's right half",
         {100, 0, 200, 100},
         {0, 0, 5292, 2648},
         {100, 0, 200, 100},
         {{50, 0}, {50, 50}}},
        {"a frame smaller than the bounds is not believed",
         {0, 0, 200, 100},
         {0, 0, 2646, 1324},
         {0, 0, 100, 100},
         {{0, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({rectangle(c.drawn)}, c.bounds, c.frame));
        ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
        // The frame is close to 200 x 100 device pixels but not equal: 52.92 mm * 1920 / 508 is
        // 200.01. The expected whole numbers are therefore met to a few thousandths, which the
        // default tolerance would not allow.
        expectRect(played.pixelBounds(played.of(Kind::Fill)[0]), c.pixels, 0.05);
    }
}

TEST(UIEMFHelper, RestoringStatesStopsAtTheStatesSaved) {
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        // The width reveals which scale is in force at the end, as the rectangle is 10 units wide.
        // The transforms use the record that replaces the matrix, so scales do not multiply: 2
        // followed by 3 is 3, not 6.
        float width;  // of the rectangle (0, 0)–(10, 10) drawn last
    };
    // In the third case two states are saved, with scales 1 and 2, and the current scale is 3.
    // Restoring to one saved state takes off the later one and brings back scale 2, so the width
    // is 20. The first state remains saved at the end of the metafile, and play still requires the
    // context to come back with none.
    const Case cases[] = {
        {"-1 restores the scale saved", {saveDC(), worldTransform(0x23, 2, 0, 0, 2, 0, 0), restoreDC(-1)}, 10},
        {"a huge count restores what there is",
         {worldTransform(0x23, 2, 0, 0, 2, 0, 0), saveDC(), worldTransform(0x23, 3, 0, 0, 3, 0, 0),
          restoreDC(-2147483647 - 1)},
         20},
        {"a positive count restores down to that many",
         {saveDC(), worldTransform(0x23, 2, 0, 0, 2, 0, 0), saveDC(), worldTransform(0x23, 3, 0, 0, 3, 0, 0),
          restoreDC(1)},
         20},
        {"a restore without a save changes nothing", {worldTransform(0x23, 2, 0, 0, 2, 0, 0), restoreDC(-1)}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records = c.records;
        records.push_back(rectangle({0, 0, 10, 10}));
        const Played played = play(metafileOf(records));
        ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
        EXPECT_FLOAT_EQ(played.of(Kind::Fill)[0].path.boundingBox().size.width, c.width);
    }
}

// --- objects --------------------------------------------------------------------------------------

TEST(UIEMFHelper, ObjectsActWhenCreatedAndWhenSelected) {
    // Creating an object puts it in force without a select record, so pen 1 draws the first
    // outline. In the fifth step brush 2 and pen 3 take effect on creation and are replaced at
    // once by pen 1 and the stock black brush. In the last step brush 2 has been deleted, so
    // selecting it leaves the black brush in place.
    const Played played = play(metafileOf({
        createPen(1, 0, 1, 255, 0, 0), rectangle({0, 0, 10, 10}),  // created, not selected: in force
        selectObject(0x80000001), rectangle({0, 0, 10, 10}),  // light grey brush
        selectObject(0x80000005), rectangle({0, 0, 10, 10}),  // null brush
        selectObject(0x80000009), rectangle({0, 0, 10, 10}),  // not a stock object: nothing changes
        createBrush(2, 0, 0, 0, 255), createPen(3, 0, 1, 0, 255, 0), selectObject(1), selectObject(0x80000004),
        rectangle({0, 0, 10, 10}),  // pen 1 again, black brush
        selectObject(0x80000008), deleteObject(2), selectObject(2), rectangle({0, 0, 10, 10}),  // null pen
    }));
    const auto fills = played.of(Kind::Fill);
    const auto strokes = played.of(Kind::Stroke);
    // Six of each, one for every rectangle, though one brush and one pen are null. Null objects
    // draw with an alpha of 0 instead of skipping the operation, which keeps the indices below in
    // step with the rectangles.
    ASSERT_EQ(fills.size(), 6u);
    ASSERT_EQ(strokes.size(), 6u);
    EXPECT_EQ(fills[0].color, Color::rgb(1, 1, 1)) << "the initial brush is white";
    EXPECT_EQ(strokes[0].color, Color::rgb(1, 0, 0));
    EXPECT_EQ(fills[1].color, Color::rgb(192 / 255.0, 192 / 255.0, 192 / 255.0));
    EXPECT_EQ(fills[2].color, Color::rgb(1, 1, 1, 0));
    // The index that is no stock object must leave the null brush selected, so this fill repeats
    // the one before it.
    EXPECT_EQ(fills[3].color, Color::rgb(1, 1, 1, 0));
    EXPECT_EQ(fills[4].color, Color::rgb(0, 0, 0));
    EXPECT_EQ(strokes[4].color, Color::rgb(1, 0, 0));
    EXPECT_EQ(strokes[4].line.width, 1);
    EXPECT_EQ(fills[5].color, Color::rgb(0, 0, 0)) << "a deleted brush is not selected again";
    EXPECT_EQ(strokes[5].color, Color::rgb(1, 1, 1, 0)) << "the null pen";
}

TEST(UIEMFHelper, ExtendedPenStylesGiveTheirDashes) {
    // A geometric pen (0x10000) of width 8 at one unit a pixel: as wide in pixels.
    constexpr double w = 8;
    struct Case {
        const char* name;
        // The parts of the style combine by addition: 0x12202 is geometric (0x10000) with mitre
        // joins (0x2000), flat caps (0x200) and the dot pattern (2). Where the cap and join digits
        // are 0, both are round.
        uint32_t style;
        std::vector<uint32_t> entries;
        std::vector<double> dashes;
        graphics::LineCap cap;
        graphics::LineJoin join;
    };
    // The built-in patterns are multiples of the pen's width: a dash is 4 widths, a gap 3 and a
    // dot 1, so at width 8 a dash pen alternates 32 and 24. The plain dot pattern uses gaps of one
    // width. User entries are lengths already and are not multiplied: {5, 2} stays {5, 2}.
    const Case cases[] = {
        {"dash", 0x10001, {}, {4 * w, 3 * w}, graphics::LineCap::Round, graphics::LineJoin::Round},
        {"dot, flat caps, mitre joins", 0x12202, {}, {w, w}, graphics::LineCap::Butt, graphics::LineJoin::Miter},
        {"dash dot, square caps, bevel joins",
         0x11103,
         {},
         {4 * w, 3 * w, w, 3 * w},
         graphics::LineCap::Square,
         graphics::LineJoin::Bevel},
        {"dash dot dot",
         0x10004,
         {},
         {4 * w, 3 * w, w, 3 * w, w, 3 * w},
         graphics::LineCap::Round,
         graphics::LineJoin::Round},
        {"user style", 0x10007, {5, 2}, {5, 2}, graphics::LineCap::Round, graphics::LineJoin::Round},
        {"user style without entries is solid", 0x10007, {}, {}, graphics::LineCap::Round, graphics::LineJoin::Round},
        {"user style of zero lengths is solid",
         0x10007,
         {0, 0},
         {},
         graphics::LineCap::Round,
         graphics::LineJoin::Round},
        {"null: an invisible line", 0x10005, {}, {}, graphics::LineCap::Round, graphics::LineJoin::Round},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pen is not selected by a record; being created is enough to bring it into force for
        // the rectangle that follows.
        const Played played = play(metafileOf({extCreatePen(1, c.style, 8, c.entries), rectangle({0, 0, 10, 10})}));
        const auto strokes = played.of(Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].line.width, w);
        EXPECT_EQ(strokes[0].line.dashes, c.dashes);
        EXPECT_EQ(strokes[0].line.cap, c.cap);
        EXPECT_EQ(strokes[0].line.join, c.join);
        // The low four bits of the style hold the pattern, and 5 is the null pen. Its stroke is
        // still recorded, with the pen's colour at an alpha of 0.
        EXPECT_EQ(strokes[0].color, Color::rgb(0, 0, 128 / 255.0, (c.style & 0xF) == 5 ? 0 : 1));
    }
    // A cosmetic pen is one pixel wide whatever its width says, under any mapping; so is a
    // geometric pen thinner than a pixel, and one of the older record's pens of width 0.
    struct Width {
        const char* name;
        std::vector<Bytes> records;
        double width;
        std::vector<double> dashes;
    };
    // Widths are recorded in logical units, so one pixel at a scale of 4 is 1 / 4 = 0.25, and the
    // dash pattern of 4 and 3 widths becomes 1 and 0.75. The geometric pen of width 3 stays 3 and
    // grows with the mapping. In the last case the pen is created before the scale of 2 is set and
    // still measures 0.5: the width has to be worked out when drawing, not when the pen is
    // created.
    const Width widths[] = {
        {"cosmetic", {extCreatePen(1, 0x00001, 7)}, 1, {4, 3}},
        {"cosmetic at a scale of 4",
         {mapMode(8), windowExt(1, 1), viewportExt(4, 4), extCreatePen(1, 0x00001, 7)},
         0.25,
         {1, 0.75}},
        {"geometric at a scale of 4: in logical units",
         {mapMode(8), windowExt(1, 1), viewportExt(4, 4), extCreatePen(1, 0x10000, 3)},
         3,
         {}},
        {"geometric, thinner than a pixel", {extCreatePen(1, 0x10000, 0)}, 1, {}},
        {"the older record's width in logical units",
         {mapMode(8), windowExt(1, 1), viewportExt(2, 2), createPen(1, 0, 5, 0, 0, 0)},
         5,
         {}},
        {"the pen's width follows a later mapping",
         {createPen(1, 0, 0, 0, 0, 0), mapMode(8), windowExt(1, 1), viewportExt(2, 2)},
         0.5,
         {}},
    };
    for (const Width& c : widths) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records = c.records;
        records.push_back(rectangle({0, 0, 10, 10}));
        const Played played = play(metafileOf(records));
        ASSERT_EQ(played.of(Kind::Stroke).size(), 1u);
        EXPECT_DOUBLE_EQ(played.of(Kind::Stroke)[0].line.width, c.width);
        EXPECT_EQ(played.of(Kind::Stroke)[0].line.dashes, c.dashes);
    }
}

// --- shapes and paths -----------------------------------------------------------------------------

TEST(UIEMFHelper, OpenShapesAreStrokedAndClosedOnesFilledWithTheMode) {
    const Played played = play(metafileOf({
        poly(0x04, {{0, 0}, {10, 0}, {10, 10}}, false),  // a polyline: stroked only
        poly(0x57, {{0, 0}, {20, 0}, {20, 20}}, true),
        poly(0x02, {{0, 0}, {5, 5}, {10, 5}, {15, 0}}, false),  // a Bézier curve: stroked only
        poly(0x56, {{0, 0}, {30, 0}, {30, 30}}, true),  // a polygon: filled and stroked
    }));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // No fill mode record has been played here, so this is the initial rule. The width of 30 on
    // the next line identifies the fill as the polygon's, since the open shapes are 10, 20 and 15
    // wide.
    EXPECT_EQ(fills[0].rule, graphics::FillRule::EvenOdd);
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.width, 30);
    const auto strokes = played.of(Kind::Stroke);
    // The polygon contributes the fourth stroke: it is both filled and outlined. Index 2 is the
    // Bézier curve, third in the order of the records.
    ASSERT_EQ(strokes.size(), 4u);
    EXPECT_NE(strokes[2].path.elements().back().kind, graphics::PathElement::Kind::Close) << "the curve stays open";

    const Played winding = play(metafileOf({fillMode(2), poly(0x56, {{0, 0}, {10, 0}, {10, 10}}, true)}));
    EXPECT_EQ(winding.of(Kind::Fill)[0].rule, graphics::FillRule::Winding);
}

TEST(UIEMFHelper, PolyPolygonCountsPastThePointsEndTheRecordThere) {
    const Played played =
        play(metafileOf({polyPolygon16({3, 50, 4}, {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}, {30, 30}})}));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    size_t moves = 0;
    // Each figure begins with one move, so counting the moves counts the figures. The comparison
    // adds 1 for a move and 0 for anything else.
    for (const auto& element : fills[0].path.elements()) moves += element.kind == graphics::PathElement::Kind::MoveTo;
    EXPECT_EQ(moves, 2u) << "the second figure takes the three points left, the third has none";
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.width, 30);
}

TEST(UIEMFHelper, PathBracketsBuildTheFigureAndFillOrStrokeIt) {
    // The first bracket takes (40, 10), (50, 20) and (40, 30) as one Bézier group and drops the
    // two points left over. The second collects a line and a rectangle in one path. Neither the
    // line nor the rectangle may be drawn on its own, so a single fill and a single stroke are
    // expected from the whole metafile.
    const Played played = play(metafileOf(
        {beginPath(), moveTo(0, 0), lineTo(40, 0),
         poly(0x58, {{40, 10}, {50, 20}, {40, 30}, {0, 30}, {99, 99}}, true),  // the incomplete group is dropped
         closeFigure(), endPath(), fillPath(),
         // Shapes inside a bracket join its figure instead of being drawn; a stroke leaves the
         // open figure open.
         beginPath(), moveTo(0, 0), lineTo(5, 5), rectangle({0, 0, 2, 2}), endPath(), strokePath()}));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // The box covers the curve's control points too: the curve itself stays left of its control
    // point at x = 50, and still the width is 50. Had the dropped point (99, 99) been used, both
    // sides would be 99.
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.width, 50);
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.height, 30) << "no point of the dropped group";
    const auto strokes = played.of(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_FLOAT_EQ(strokes[0].path.boundingBox().size.width, 5);
    ASSERT_GE(strokes[0].path.elements().size(), 2u);
    EXPECT_EQ(strokes[0].path.elements()[1].kind, graphics::PathElement::Kind::LineTo);
    EXPECT_NE(strokes[0].path.elements()[2].kind, graphics::PathElement::Kind::Close);
}

// The two points after the box are not points on the arc. Each gives the direction of a ray from
// the box's centre, and the arc runs from the first ray to the second.
Bytes arcRecord(uint32_t type, const Box& box, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    EmfPayload payload;
    rectL(payload, box).D(uint32_t(x1)).D(uint32_t(y1)).D(uint32_t(x2)).D(uint32_t(y2));
    return EmfRecord(type, payload);
}
// Direction 2 is clockwise, as the arc test uses it. Without this record arcs run
// counter-clockwise.
Bytes arcDirection(uint32_t direction) { return single(0x39, direction); }

TEST(UIEMFHelper, ArcsPiesAndChordsRunFromTheStartRayToTheEndRay) {
    // The circle in (0, 0)–(100, 100); start ray to the right, end ray upwards on the picture.
    const std::vector<Bytes> yUp = {mapMode(8), windowExt(100, 100), viewportExt(100, -100), viewportOrg(0, 100)};
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        bool filled;
        Rect pixels;  // of what is drawn
    };
    // On the picture (100, 50) lies to the right of the centre and (50, 0) above it.
    // Counter-clockwise that is the upper right quarter, a box of 50 x 50 at (50, 0). Clockwise
    // the arc passes the bottom and the left side as well, so its box is the whole circle. In the
    // last case y is turned up, so logical (50, 100) lands at the top and gives the same quarter.
    const Case cases[] = {
        {"an arc runs counter-clockwise on the picture",
         {arcRecord(0x2D, {0, 0, 100, 100}, 100, 50, 50, 0)},
         false,
         {{50, 0}, {50, 50}}},
        {"clockwise after EMR_SETARCDIRECTION",
         {arcDirection(2), arcRecord(0x2D, {0, 0, 100, 100}, 100, 50, 50, 0)},
         false,
         {{0, 0}, {100, 100}}},
        {"the rays need not touch the ellipse",
         {arcRecord(0x2D, {0, 0, 100, 100}, 500, 50, 50, -300)},
         false,
         {{50, 0}, {50, 50}}},
        {"one ray twice is the whole ellipse",
         {arcRecord(0x2D, {0, 0, 100, 100}, 100, 50, 100, 50)},
         false,
         {{0, 0}, {100, 100}}},
        {"a chord closes the arc with a line",
         {arcRecord(0x2E, {0, 0, 100, 100}, 100, 50, 50, 0)},
         true,
         {{50, 0}, {50, 50}}},
        {"a pie closes it through the centre",
         {arcRecord(0x2F, {0, 0, 100, 100}, 0, 50, 50, 100)},
         true,
         {{0, 50}, {50, 50}}},
        {"counter-clockwise on the picture when the mapping turns y up",
         [&] {
             std::vector<Bytes> records = yUp;
             records.push_back(arcRecord(0x2F, {0, 0, 100, 100}, 100, 50, 50, 100));
             return records;
         }(),
         true,
         {{50, 0}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf(c.records));
        const auto strokes = played.of(Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        const Rect box = played.pixelBounds(strokes[0]);
        EXPECT_NEAR(box.origin.x, c.pixels.origin.x, 0.5);
        EXPECT_NEAR(box.origin.y, c.pixels.origin.y, 0.5);
        EXPECT_NEAR(box.size.width, c.pixels.size.width, 0.5);
        EXPECT_NEAR(box.size.height, c.pixels.size.height, 0.5);
        // An arc is an open curve and is stroked without a fill, whereas the chord and the pie are
        // closed and get both.
        EXPECT_EQ(played.of(Kind::Fill).size(), c.filled ? 1u : 0u);
    }
    // A box of no area draws nothing.
    const Played flat = play(metafileOf({arcRecord(0x2E, {0, 10, 100, 10}, 100, 10, 0, 10)}));
    // The box has a width of 100 but a height of 0, so there is no ellipse to cut. Not even a flat
    // line is stroked.
    EXPECT_TRUE(flat.of(Kind::Stroke).empty());
}

TEST(UIEMFHelper, AnAngleArcDrawsFromTheCurrentPosition) {
    // A line from (0, 50) to the arc's start at angle 0, then a quarter counter-clockwise (up).
    const Played played = play(metafileOf({moveTo(0, 50), angleArc(50, 50, 10, 0, 90), lineTo(50, 0)}));
    const auto strokes = played.of(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    const Rect box = played.pixelBounds(strokes[0]);
    EXPECT_NEAR(box.origin.x, 0, 1e-3);
    EXPECT_NEAR(box.origin.y, 40, 1e-3);
    EXPECT_NEAR(box.size.width, 60, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
    // The next line starts where the arc ended.
    expectRect(played.pixelBounds(strokes[1]), {{50, 0}, {0, 40}});
}

// The kinds are single bytes after the points, one for each, and are padded to a multiple of four.
// Five points give 20 + 20 + 5 = 45 bytes of payload, which the loop fills up to 48. The points
// are written in the 16-bit form.
Bytes polyDraw(const std::vector<std::pair<int32_t, int32_t>>& points, const Bytes& types) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(points.size()));
    for (const auto& [x, y] : points) payload.W(uint16_t(x)).W(uint16_t(y));
    payload.Bytes(types);
    while (payload.bytes().size() % 4) payload.B(0);
    return EmfRecord(0x5C, payload);
}

TEST(UIEMFHelper, PolyDrawTakesEachPointsKind) {
    using PK = graphics::PathElement::Kind;
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> points;
        Bytes types;
        std::vector<PK> kinds;  // after the move to the current position
    };
    // A kind of 6 moves, 2 draws a line and 4 belongs to a Bézier group; adding 1 closes the
    // figure after the point, as in 3 and 5. Three points of kind 4 make a single curve, so five
    // points give four elements in the first case. Where a group is short or the kind is 0, what
    // came before it is kept and the remaining points are ignored.
    const Case cases[] = {
        {"move, line, a Bézier group that closes",
         {{10, 10}, {20, 10}, {30, 20}, {30, 30}, {20, 40}},
         {0x06, 0x02, 0x04, 0x04, 0x05},
         {PK::MoveTo, PK::LineTo, PK::CurveTo, PK::Close}},
        {"lines from the current position", {{5, 5}, {6, 6}}, {0x02, 0x03}, {PK::LineTo, PK::LineTo, PK::Close}},
        {"a Bézier group short of its points ends the record",
         {{10, 10}, {20, 20}, {30, 30}},
         {0x06, 0x04, 0x04},
         {PK::MoveTo}},
        {"a point of no kind ends the record", {{10, 10}, {20, 20}, {30, 30}}, {0x02, 0x00, 0x02}, {PK::LineTo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({moveTo(1, 1), polyDraw(c.points, c.types)}));
        const auto strokes = played.of(Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_TRUE(played.of(Kind::Fill).empty());
        std::vector<PK> kinds;
        for (const auto& element : strokes[0].path.elements()) kinds.push_back(element.kind);
        ASSERT_FALSE(kinds.empty());
        // The path opens with a move to (1, 1), the current position set by the record before. It
        // is the same in each case, so it is removed before comparing, and a MoveTo among the
        // expected kinds comes from the record itself.
        kinds.erase(kinds.begin());
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST(UIEMFHelper, ALineOutsideABracketIsStrokedAtOnce) {
    const Played played = play(metafileOf({moveTo(10, 10), lineTo(30, 10), lineTo(30, 40)}));
    const auto strokes = played.of(Kind::Stroke);
    // Each line record gives a stroke of its own. The second starts at (30, 10), where the first
    // one ended, so the current position has to move along although no path is being collected.
    ASSERT_EQ(strokes.size(), 2u);
    expectRect(played.pixelBounds(strokes[0]), {{10, 10}, {20, 0}});
    expectRect(played.pixelBounds(strokes[1]), {{30, 10}, {0, 30}});
}

// --- text -----------------------------------------------------------------------------------------

// Where a glyph run's first pen position lands on the picture, in pixels (y down).
Point glyphOrigin(const Played& played, const RecordedOperation& op) {
    // The positions are in the glyphs' own space, so they pass through the operation's transform
    // before y is turned over. The run must hold at least one position.
    const Point p = op.ctm.apply(op.glyphs.positions[0]);
    return {p.x, played.height - p.y};
}

TEST(UIEMFHelper, TextIsAlignedOnTheReferencePointInTheFaceTheFontNames) {
    struct Case {
        const char* name;
        // The flags combine: 24 is the baseline, 0 the top and 8 the bottom, while 6 centres and 2
        // aligns to the right. So 24 | 6 is centred text standing on its baseline.
        uint32_t alignment;
        std::u16string face;
        uint32_t weight;
        uint8_t italic;
        const char* postScriptName;
        int baseline;  // 0 at the reference, 1 an ascent below it, -1 a descent above it
        int horizontal;  // 0 from the reference, 1 centred on it, 2 ending there
    };
    const Case cases[] = {
        {"baseline alignment puts the baseline on the point", 24, u"Arial", 400, 0, "LiberationSans", 0, 0},
        {"top alignment puts the top on it", 0, u"Arial", 400, 0, "LiberationSans", 1, 0},
        {"bottom alignment the bottom", 8, u"Arial", 400, 0, "LiberationSans", -1, 0},
        {"centred", 24 | 6, u"Arial", 400, 0, "LiberationSans", 0, 1},
        {"right", 24 | 2, u"Arial", 400, 0, "LiberationSans", 0, 2},
        {"a weight of 700 is the bold face", 24, u"Arial", 700, 0, "LiberationSans-Bold", 0, 0},
        {"any family by its name: a metric-compatible substitute", 24, u"Times New Roman", 400, 0, "LiberationSerif", 0,
         0},
        {"italic", 24, u"Courier New", 400, 1, "LiberationMono-Italic", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({createFont(1, -20, c.face, c.weight, c.italic), textAlign(c.alignment),
                                               textColor(0, 0, 255), textOut(50, 40, u"Hi", 2, 0, false)},
                                              {0, 0, 200, 100}, {0, 0, 200, 100}));
        const auto runs = played.of(Kind::Glyphs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].glyphs.text, u"Hi");
        EXPECT_FLOAT_EQ(runs[0].glyphs.pointSize, 20);
        // The face is compared by its PostScript name, since the family named in the record is
        // replaced: Arial resolves to LiberationSans and Times New Roman to LiberationSerif.
        EXPECT_EQ(text::FaceOf(runs[0].glyphs.face)->postScriptName(), c.postScriptName);
        const std::string name = c.postScriptName;
        // Expected metrics come from the same face at the same size, so the test holds no measured
        // numbers. Copying the name character by character into UTF-16 is correct because these
        // names are plain ASCII.
        Ref<text::TextFont> font = text::TextFont::fontWithName(std::u16string(name.begin(), name.end()), 20);
        const double width = font->widthOfString(u"Hi");
        // On the picture y grows downwards, so text hung from its top has its baseline an ascent
        // below the reference at y = 40.
        const double baseline = c.baseline == 0 ? 40 : c.baseline > 0 ? 40 + font->ascender() : 40 - font->descender();
        const Point origin = glyphOrigin(played, runs[0]);
        EXPECT_NEAR(origin.y, baseline, 1e-3);
        // Half a width for each step of the horizontal value: for a text 16 wide, the origin is at
        // 50, 42 or 34. The record carries no spacing values, because those would set the text's
        // width in place of the font's own advances.
        EXPECT_NEAR(origin.x, 50 - c.horizontal * width / 2, 1e-3);
        EXPECT_EQ(runs[0].color, Color::rgb(0, 0, 1));
    }
}

TEST(UIEMFHelper, TextFollowsTheMappingAndStandsUpright) {
    // A window of 200 logical units on 100 pixels, y up: a font 40 units high is 20 pixels, its
    // reference (20, 160) lands at (10, 20), and the glyphs stand upright.
    const Played played = play(metafileOf({mapMode(8), windowExt(200, 200), viewportExt(100, -100), viewportOrg(0, 100),
                                           createFont(1, -40, u"Arial"), createBrush(2, 0, 0, 255, 0), textAlign(24),
                                           textOut(20, 160, u"a"), rectangle({0, 0, 4, 4})}));
    const auto runs = played.of(Kind::Glyphs);
    ASSERT_EQ(runs.size(), 1u);
    // The factor is 100 / 200 = 0.5 with y reversed, so the reference (20, 160) lands at x = 10
    // and y = 100 - 80 = 20.
    const Point origin = glyphOrigin(played, runs[0]);
    EXPECT_NEAR(origin.x, 10, 1e-3);
    EXPECT_NEAR(origin.y, 20, 1e-3);
    // One unit down the glyphs' own space is half a pixel down the picture.
    const Point below = runs[0].ctm.apply(Point{runs[0].glyphs.positions[0].x, runs[0].glyphs.positions[0].y + 1});
    // Turning y up in the mapping must not turn the letters over. A step down in glyph space still
    // goes down the picture, by 0.5 for one unit, and a mirrored run would give -0.5.
    EXPECT_NEAR(played.height - below.y - origin.y, 0.5, 1e-4);
    EXPECT_EQ(runs[0].color, Color::blackColor()) << "text before any text colour is black";
    ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
    // Text takes its colour from the text colour and not from the brush, so drawing it must not
    // leave that colour behind for the shapes that follow.
    EXPECT_EQ(played.of(Kind::Fill)[0].color, Color::rgb(0, 1, 0)) << "the brush fills shapes again after text";
}

TEST(UIEMFHelper, TextSpacingPlacesEachCharacterAndEscapementTurnsIt) {
    // With spacing values each character is drawn at its own place: 30 units apart.
    const Played spaced =
        play(metafileOf({createFont(1, -20, u"Arial"), textAlign(24), textOut(10, 50, u"ab", 2, 0, true)}));
    const auto runs = spaced.of(Kind::Glyphs);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].glyphs.positions.size(), 2u);
    // The distance between the two places must be the 30 units of the record, at one unit a pixel,
    // whatever the advance of the letter a is in this font.
    const Point a = runs[0].ctm.apply(runs[0].glyphs.positions[0]), b = runs[0].ctm.apply(runs[0].glyphs.positions[1]);
    EXPECT_NEAR(b.x - a.x, 30, 1e-3);
    EXPECT_NEAR(glyphOrigin(spaced, runs[0]).x, 10, 1e-3);
    // An escapement of 90 degrees runs the text up the picture.
    const Played turned = play(
        metafileOf({createFont(1, -20, u"Arial", 400, 0, 0, 900), textAlign(24), textOut(50, 80, u"ab", 2, 0, false)}));
    ASSERT_EQ(turned.of(Kind::Glyphs).size(), 1u);
    const auto run = turned.of(Kind::Glyphs)[0];
    // Positions are compared after the transform, so it makes no difference whether the turn is
    // applied to the positions or to the transform.
    const Point start = run.ctm.apply(run.glyphs.positions[0]), along = run.ctm.apply(run.glyphs.positions[1]);
    EXPECT_NEAR(along.x - start.x, 0, 1e-3);
    EXPECT_GT(along.y - start.y, 0) << "up the picture (base space runs y up)";
}

TEST(UIEMFHelper, EightBitTextIsDecodedInTheFontsCharacterSet) {
    struct Case {
        const char* name;
        uint8_t charSet;
        Bytes bytes;
        std::u16string text;
    };
    // The same kind of bytes means different characters by character set: 0xE9 is é in code page
    // 1252, while 0xCF becomes a Cyrillic letter in 1251. In Shift-JIS the two bytes together are
    // one character. Symbol fonts have no code page, and 0xB7 stays U+00B7.
    const Case cases[] = {
        {"ANSI: code page 1252", 0, {0x80, 0xE9}, u"\u20AC\u00E9"},
        {"RUSSIAN: 1251", 204, {0xCF, 0xF0}, u"\u041F\u0440"},
        {"GREEK: 1253", 161, {0xC1, 0xE2}, u"\u0391\u03B2"},
        {"EASTEUROPE: 1250", 238, {0x8A, 0xB9}, u"\u0160\u0105"},
        {"SHIFTJIS: 932", 128, {0x82, 0xA0}, u"\u3042"},
        {"SYMBOL: the codes as they are", 2, {0x61, 0xB7}, u"a\u00B7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played =
            play(metafileOf({createFont(1, -20, u"Arial", 400, 0, c.charSet), textOutA(10, 50, c.bytes)}));
        const auto runs = played.of(Kind::Glyphs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].glyphs.text, c.text);
    }
}

TEST(UIEMFHelper, TextWithoutAFontIsNotDrawnAndAHugeHeightIsCapped) {
    // There is no default font: without a font record the text is left out and the playback still
    // succeeds.
    EXPECT_TRUE(play(metafileOf({textOut(5, 40, u"a")})).of(Kind::Glyphs).empty());
    // The height is the smallest 32-bit integer, whose magnitude does not fit in 32 signed bits,
    // so taking its absolute value in that type would overflow. The size must come out capped and
    // the text must still be drawn.
    const Played huge = play(metafileOf({createFont(1, -2147483647 - 1, u"Arial"), textOut(5, 40, u"a")}));
    ASSERT_EQ(huge.of(Kind::Glyphs).size(), 1u);
    EXPECT_LE(huge.of(Kind::Glyphs)[0].glyphs.pointSize, graphics::kMaximumImageSide);
}

// --- bitmaps --------------------------------------------------------------------------------------

// The straight RGBA of an image's pixel.
std::vector<int> pixelOf(const graphics::Image& image, uint32_t x, uint32_t y) {
    uint8_t rgba[4];
    image.pixelAt(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// A wrong number of images is reported without stopping the test, and the result is null when
// there are none. Callers therefore assert the image before reading pixels from it.
Ref<graphics::Image> onlyImage(const Played& played) {
    const auto images = played.of(Kind::Image);
    EXPECT_EQ(images.size(), 1u);
    return images.empty() ? nullptr : images[0].image;
}

TEST(UIEMFHelper, DIBsOfEachDepthConvert) {
    const Bytes table = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
    struct Case {
        const char* name;
        uint16_t bitCount;
        Bytes colors;
        Bytes bits;  // two rows of 3 pixels
        std::vector<int> first, last;  // pixels (0, 0) and (2, 1)
    };
    // The 24-bit rows are 3 * 3 = 9 bytes padded to 12. In the 16-bit case 20 bytes over two rows
    // make rows of 10, and pixel (2, 1) lies at 10 + 4 = 14, where 0x1F stands. The 32-bit pixel
    // holds green 128 with alpha 128: stored colours are premultiplied, so reading it back gives
    // green 255. In the 1-bit case 0x20 is 0010 0000, which makes the third pixel index 1, blue.
    const Case cases[] = {
        {"24 bits: blue, green, red bytes, opaque",
         24,
         {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0},
         {3, 2, 1, 255},
         {18, 17, 16, 255}},
        {"32 bits: the fourth byte is the alpha",
         32,
         {},
         {0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 0, 128},
         {255, 0, 0, 255},
         {0, 255, 0, 128}},
        {"16 bits: 0x7FFF white, 0x001F blue",
         16,
         {},
         {0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0, 0, 0},
         {255, 255, 255, 255},
         {0, 0, 255, 255}},
        {"8 bits: table entries; an index past the table is black",
         8,
         table,
         {0, 1, 1, 0, 1, 1, 7, 0},
         {255, 0, 0, 255},
         {0, 0, 0, 255}},
        {"4 bits: the high nibble first",
         4,
         table,
         {0x01, 0x00, 0, 0, 0x11, 0x10, 0, 0},
         {255, 0, 0, 255},
         {0, 0, 255, 255}},
        {"1 bit: the top bit first", 1, table, {0x40, 0, 0, 0, 0x20, 0, 0, 0}, {255, 0, 0, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf(
            {stretchDIBits({10, 20, 30, 20, 3, 2, kSourceCopy}, dibHeader(3, 2, c.bitCount, 0, c.colors), c.bits)}));
        Ref<graphics::Image> image = onlyImage(played);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), 3u);
        EXPECT_EQ(image->height(), 2u);
        EXPECT_EQ(pixelOf(*image, 0, 0), c.first);
        EXPECT_EQ(pixelOf(*image, 2, 1), c.last);
        // In stored order, the first row at the rectangle's larger y: the picture's bottom.
        const auto op = played.of(Kind::Image)[0];
        // The destination is 20 high from y = 20, so its lower edge is at 40. Pixel (0, 0) is the
        // first stored row, which is why that corner belongs at the bottom.
        const Point bottomLeft = played.imageCorner(op, 0, 0);
        EXPECT_NEAR(bottomLeft.x, 10, 1e-3);
        EXPECT_NEAR(bottomLeft.y, 40, 1e-3);
    }
}

TEST(UIEMFHelper, BitmapsThatDoNotHoldTheirPicturesAreNotDrawn) {
    const Bytes header24 = dibHeader(3, 2, 24, 0);
    struct Case {
        const char* name;
        Bytes record;
    };
    // Three 24-bit pixels need 9 bytes, but 16 bytes over two rows leave 8; three 16-bit pixels
    // need 6, but 8 bytes leave 4. The other cases have enough data and are turned away for their
    // header, their source size, their depth or their operation.
    const Case cases[] = {
        {"a header shorter than 40 bytes",
         stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, Bytes(header24.begin(), header24.begin() + 36), Bytes(24))},
        {"rows shorter than three 24-bit pixels", stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, header24, Bytes(16))},
        {"16-bit rows shorter than three pixels, used in place",
         stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, dibHeader(3, 2, 16, 0), Bytes(8))},
        {"no rows", stretchDIBits({0, 0, 3, 2, 3, 0, kSourceCopy}, header24, Bytes(24))},
        {"a negative height", stretchDIBits({0, 0, 3, 2, 3, -2, kSourceCopy}, header24, Bytes(24))},
        {"two bits a pixel", stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, dibHeader(3, 2, 2, 0), Bytes(8))},
        {"a raster operation not drawn (merge paint)",
         stretchDIBits({0, 0, 3, 2, 3, 2, 0x00BB0226}, header24, Bytes(24))},
        {"a bit-block transfer that leaves the destination",
         bitBlt({0, 0, 3, 2, 3, 2, 0x00AA0029}, header24, Bytes(24))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({c.record}));
        EXPECT_TRUE(played.of(Kind::Image).empty());
        // A refused bitmap must not be replaced by a filled rectangle either.
        EXPECT_TRUE(played.of(Kind::Fill).empty());
    }
}

TEST(UIEMFHelper, ASourcePaintMaskMakesTheNextSourceAndTransparentOnce) {
    const Bytes table = {0, 0, 0, 0, 255, 255, 255, 0};
    // A 4 x 2 one-bit mask, rows of 4 bytes: 1010 then 0110.
    const Bytes mask = {0xA0, 0, 0, 0, 0x60, 0, 0, 0};
    // Eight pixels of three bytes: a row of four takes 12 bytes, which needs no padding. The
    // picture has no alpha of its own, so whatever transparency appears must come from the mask.
    const Bytes picture(4 * 3 * 2, 200);
    const Blit paint{0, 0, 4, 2, 4, 2, kSourcePaint}, sourceAnd{0, 0, 4, 2, 4, 2, kSourceAnd};
    // The order is the point here. The paint record stores its one-bit bitmap as a mask, the copy
    // in between neither uses nor drops it, the first source-and takes it and the second finds
    // none left. So the three images come from the copy and the two source-and records.
    const Played played = play(metafileOf({
        stretchBlt(paint, dibHeader(4, 2, 1, 8, table), mask),
        stretchBlt({0, 0, 4, 2, 4, 2, kSourceCopy}, dibHeader(4, 2, 24, 0), picture),  // copies keep the mask
        stretchBlt(sourceAnd, dibHeader(4, 2, 24, 0), picture),
        stretchBlt(sourceAnd, dibHeader(4, 2, 24, 0), picture),
    }));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 3u) << "the source-paint record draws nothing";
    // A set mask bit keeps the pixel and a clear one makes it transparent: the first row 1010
    // gives 255, 0, 255, 0 and the second 0110 gives 0, 255, 255, 0.
    const int expectedAlpha[2][4] = {{255, 0, 255, 0}, {0, 255, 255, 0}};
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(pixelOf(*images[0].image, x, y)[3], 255);
            EXPECT_EQ(pixelOf(*images[1].image, x, y)[3], expectedAlpha[y][x]) << x << ", " << y;
            EXPECT_EQ(pixelOf(*images[2].image, x, y)[3], 255) << "the mask served one record";
        }

    // A mask narrower than the picture keeps the pixels it does not cover.
    const Played narrow = play(metafileOf({
        stretchDIBits({0, 0, 4, 2, 4, 2, kSourcePaint}, dibHeader(4, 2, 1, 2, table), {0x00, 0x00}),
        stretchBlt({0, 0, 12, 2, 12, 2, kSourceAnd}, dibHeader(12, 2, 24, 0), Bytes(36 * 2, 9)),
    }));
    Ref<graphics::Image> image = onlyImage(narrow);
    ASSERT_TRUE(image);
    // This mask has one byte for each of its two rows, both zero. A pixel looks up byte y * 1 + x
    // / 8: (7, 1) finds byte 1, (8, 0) also byte 1, and (8, 1) would need byte 2, which is past
    // the two that were saved, so that pixel stays opaque.
    EXPECT_EQ(pixelOf(*image, 0, 1)[3], 0);
    EXPECT_EQ(pixelOf(*image, 7, 1)[3], 0);
    EXPECT_EQ(pixelOf(*image, 8, 0)[3], 0) << "the first row's second byte is the second row's first";
    EXPECT_EQ(pixelOf(*image, 8, 1)[3], 255) << "past the saved mask";
    EXPECT_EQ(pixelOf(*image, 11, 1)[3], 255);
}

TEST(UIEMFHelper, RasterOperationsCombineTheSourceWithWhatIsThere) {
    // A blue rectangle under (0, 0)–(20, 20), then a 1 x 1 bitmap of the source colour stretched
    // over it with the operation: the pixel at (10, 10) after it, and away from the rectangle
    // (where nothing was) at (30, 10) for the operations drawn over a 40 x 20 destination.
    const Bytes one = dibHeader(1, 1, 24, 0);
    struct Case {
        const char* name;
        uint32_t rop;
        Bytes source;  // blue, green, red, pad
        std::vector<int> over, alone;
    };
    // The operations work on each component: cyan and blue give blue, red or blue gives magenta,
    // and white exclusive-or blue gives yellow. Where nothing was drawn, and, or and exclusive or
    // all leave the source as it is, while inverting the destination gives white. The result is
    // opaque in each case, also over the untouched part.
    const Case cases[] = {
        {"SRCCOPY: the source", kSourceCopy, {0, 0, 255, 0}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"SRCAND: each component's and", kSourceAnd, {255, 255, 0, 0}, {0, 0, 255, 255}, {0, 255, 255, 255}},
        {"SRCPAINT: each component's or", kSourcePaint, {0, 0, 255, 0}, {255, 0, 255, 255}, {255, 0, 0, 255}},
        {"SRCINVERT: exclusive or", 0x00660046, {255, 255, 255, 0}, {255, 255, 0, 255}, {255, 255, 255, 255}},
        {"NOTSRCCOPY: the source inverted", 0x00330008, {255, 255, 0, 0}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"BLACKNESS", 0x00000042, {}, {0, 0, 0, 255}, {0, 0, 0, 255}},
        {"WHITENESS", 0x00FF0062, {}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"DSTINVERT: blue becomes yellow", 0x00550009, {}, {255, 255, 0, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty source stands for an operation that needs none. It is sent as a bit-block
        // transfer without a bitmap, over the same 40 x 20 destination as the stretched ones.
        const Bytes blit = c.source.empty() ? bitBlt({0, 0, 40, 20, 0, 0, c.rop})
                                            : stretchDIBits({0, 0, 40, 20, 1, 1, c.rop}, one, c.source);
        // These operations depend on the pixels already there, so they are checked on a bitmap and
        // not on a recording. Selecting the null pen keeps an outline from colouring the
        // rectangle's edge.
        Ref<graphics::Image> image = UIEMFHelper::CGImageFromEMFObjectImageSize(
            metafileOf({createBrush(1, 0, 0, 0, 255), selectObject(0x80000008), rectangle({0, 0, 20, 20}), blit}).get(),
            {});
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelOf(*image, 10, 10), c.over);
        EXPECT_EQ(pixelOf(*image, 30, 10), c.alone);
    }
}

// EMR_ALPHABLEND or EMR_TRANSPARENTBLT of a bitmap over (0, 0)-(20, 20): four bytes after the
// destination (the blend function, or the transparent colour), then the source fields.
Bytes blendRecord(uint32_t type, const Bytes& four, const Bytes& bmi, const Bytes& bits, int32_t cxSrc, int32_t cySrc) {
    // The four bytes stand where stretchBlt has its operation, so the remaining fields and the
    // offset of 108 are the same. For a blend they are operation, flags, constant alpha and alpha
    // format; for a transparent transfer they are a colour as red, green, blue and an unused byte.
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(0).D(0).D(20).D(20).Bytes(four).D(0).D(0);
    identityXForm(payload).D(0).D(0);
    payload.D(108).D(uint32_t(bmi.size())).D(108 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.D(uint32_t(cxSrc)).D(uint32_t(cySrc)).Bytes(bmi).Bytes(bits);
    return EmfRecord(type, payload);
}

TEST(UIEMFHelper, AlphaBlendsAndTransparentTransfersLeaveOutWhatTheySay) {
    // Two pixels in a row: blue at alpha 255 and red at alpha 0 (premultiplied: black), 32 bits.
    const Bytes bits = {255, 0, 0, 255, 0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes record;
        std::vector<int> left, right;  // pixels (2, 10) and (17, 10)
    };
    // In the blend {0, 0, 255, 1} the last byte turns on the bitmap's own alpha, so the red pixel
    // with alpha 0 vanishes. With {0, 0, 128, 0} that alpha is ignored: both pixels count as
    // opaque and get 128 from the constant. In the transparent transfer the bits begin with blue,
    // which matches the colour given and is left out, and the second pixel is red.
    const Case cases[] = {
        {"the bitmap's alpha (AC_SRC_ALPHA) at a constant alpha of 255",
         blendRecord(0x72, {0, 0, 255, 1}, dibHeader(2, 1, 32, 8), bits, 2, 1),
         {0, 0, 255, 255},
         {0, 0, 0, 0}},
        {"no alpha of its own: opaque, then half by the constant alpha",
         blendRecord(0x72, {0, 0, 128, 0}, dibHeader(2, 1, 32, 8), bits, 2, 1),
         {0, 0, 255, 128},
         {0, 0, 0, 128}},
        {"a transparent colour (blue) left out",
         blendRecord(0x74, {0, 0, 255, 0}, dibHeader(2, 1, 24, 8), {255, 0, 0, 0, 0, 255, 0, 0}, 2, 1),
         {0, 0, 0, 0},
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<graphics::Image> image = UIEMFHelper::CGImageFromEMFObjectImageSize(metafileOf({c.record}).get(), {});
        ASSERT_TRUE(image);
        // Each source pixel covers 10 of the 20 destination pixels, so the columns 2 and 17 lie
        // well away from the border between them. The tolerance of 2 allows for rounding when
        // alpha is multiplied in and taken out again.
        const auto near = [](const std::vector<int>& actual, const std::vector<int>& expected) {
            for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(actual[k], expected[k], 2) << k;
        };
        near(pixelOf(*image, 2, 10), c.left);
        near(pixelOf(*image, 17, 10), c.right);
    }
}

TEST(UIEMFHelper, APatternCopyFillsTheNormalisedRectangleWithTheBrush) {
    const Played played =
        play(metafileOf({createBrush(1, 0, 0, 0, 255), bitBlt({100, 10, -50, 20, 0, 0, kPatternCopy})}));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, Color::rgb(0, 0, 1));
    // A width of -50 from x = 100 covers 50 to 100, so the rectangle comes out with its left edge
    // at 50 and a positive width.
    expectRect(played.pixelBounds(fills[0]), {{50, 10}, {50, 20}});

    // With a one-bit pattern brush selected, its pattern is stretched over the rectangle once.
    const Bytes table = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green
    // The pattern byte 0x40 is 0100 0000: the first pixel is index 0, red, and the second index 1,
    // green. The brush is expected to appear as its own 2-pixel image, stretched over the 40 x 20
    // rectangle, and not as a fill.
    const Played patterned = play(metafileOf({patternBrush(1, dibHeader(2, 1, 1, 4, table), {0x40, 0, 0, 0}),
                                              selectObject(1), bitBlt({0, 0, 40, 20, 0, 0, kPatternCopy})}));
    Ref<graphics::Image> pattern = onlyImage(patterned);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->width(), 2u);
    EXPECT_EQ(pixelOf(*pattern, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(*pattern, 1, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_TRUE(patterned.of(Kind::Fill).empty());
    // A pattern of height 0 draws nothing.
    const Played flat = play(metafileOf({patternBrush(1, dibHeader(2, 0, 1, 4, table), {0x40, 0, 0, 0}),
                                         selectObject(1), bitBlt({0, 0, 40, 20, 0, 0, kPatternCopy})}));
    // A pattern without rows leaves the rectangle untouched: it does not fall back to a plain
    // colour.
    EXPECT_TRUE(flat.of(Kind::Image).empty());
    EXPECT_TRUE(flat.of(Kind::Fill).empty());
}

TEST(UIEMFHelper, BitmapsAreDrawnThroughTheMapping) {
    const Bytes bitmap = dibHeader(1, 1, 24, 0);
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        Point firstRow, lastRow;  // where the image's corners (0, 0) and (1, 1) land on the picture
    };
    // In each case the first stored row lies at logical y + cy and the last at y. That is 20 + 20
    // = 40 in the first case, (40 + 60) / 2 = 50 under the halving window, 40 - 20 = 20 with the
    // negative height, and 80 - 20 = 60, which is pixel 100 - 60 = 40, when y runs up. Reversing
    // both the height and the mapping therefore leaves the picture upright.
    const Case cases[] = {
        {"a bottom-up picture: its first row at the bottom",
         {stretchDIBits({10, 20, 30, 20, 1, 1, kSourceCopy}, bitmap, Bytes(4, 0))},
         {10, 40},
         {40, 20}},
        {"half the size under a window twice the viewport",
         {mapMode(8), windowExt(200, 200), viewportExt(100, 100),
          stretchDIBits({20, 40, 100, 60, 1, 1, kSourceCopy}, bitmap, Bytes(4, 0))},
         {10, 50},
         {60, 20}},
        {"a negative height stands it on its head",
         {stretchDIBits({10, 40, 30, -20, 1, 1, kSourceCopy}, bitmap, Bytes(4, 0))},
         {10, 20},
         {40, 40}},
        {"a mapping that turns y up keeps it upright",
         {mapMode(8), windowExt(100, 100), viewportExt(100, -100), viewportOrg(0, 100),
          stretchDIBits({10, 80, 30, -20, 1, 1, kSourceCopy}, bitmap, Bytes(4, 0))},
         {10, 40},
         {40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf(c.records));
        const auto images = played.of(Kind::Image);
        ASSERT_EQ(images.size(), 1u);
        const Point a = played.imageCorner(images[0], 0, 0), b = played.imageCorner(images[0], 1, 1);
        EXPECT_NEAR(a.x, c.firstRow.x, 1e-3);
        EXPECT_NEAR(a.y, c.firstRow.y, 1e-3);
        EXPECT_NEAR(b.x, c.lastRow.x, 1e-3);
        EXPECT_NEAR(b.y, c.lastRow.y, 1e-3);
    }
}

// --- clipping -------------------------------------------------------------------------------------

Bytes clipRect(uint32_t type, const Box& box) { return shape(type, box); }
// EMR_EXTSELECTCLIPRGN with a region of these rectangles (none: a record without region data).
Bytes selectClipRegion(uint32_t mode, const std::vector<Box>& rects, bool withData = true) {
    // The region data is a header of 32 bytes (its own size, the type, the number of rectangles,
    // their size in bytes and a box left at zero) followed by 16 bytes for each rectangle. A
    // region with no rectangles is still 32 bytes long and clips everything away; without data the
    // length is 0, and in copy mode the clip is removed.
    EmfPayload region;
    if (withData) {
        region.D(32).D(1).D(uint32_t(rects.size())).D(16 * uint32_t(rects.size())).Zeros(16);
        for (const Box& box : rects) rectL(region, box);
    }
    EmfPayload payload;
    payload.D(uint32_t(region.bytes().size())).D(mode).Bytes(region.bytes());
    return EmfRecord(0x4B, payload);
}

TEST(UIEMFHelper, ClipRecordsClipWhatFollows) {
    // The records of one bracket, placed one by one in the case that turns it into a clip. The
    // figure is closed before the bracket ends.
    const Bytes triangle[] = {beginPath(), moveTo(10, 10), lineTo(60, 10), lineTo(60, 40), closeFigure(), endPath()};
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        std::vector<Rect> clips;  // the clip layers applied to the rectangle drawn last, in pixels
        std::vector<graphics::FillRule> rules;
    };
    using graphics::FillRule;
    // An exclusion is recorded as a huge square with the rectangle as a hole in it, which needs
    // the even-odd rule. The square runs from -far to far in both directions, so after y is turned
    // over on a picture 100 high, its top is at 100 - far.
    const float far = 4e6f;
    // Successive intersections stay separate layers, whereas joining a region to the clip gives
    // one layer, 60 wide for (0, 0)–(10, 10) and (50, 0)–(60, 10). An intersection is in logical
    // units, so 20..100 under a window twice the viewport becomes 10..50. The empty region has a
    // box of no size at (0, 0), and turning y over on a picture 100 high puts it at y = 100.
    const Case cases[] = {
        {"no clip", {}, {}, {}},
        {"an intersection in logical units",
         {mapMode(8), windowExt(2, 2), viewportExt(1, 1), clipRect(0x1E, {20, 20, 100, 100})},
         {{{10, 10}, {40, 40}}},
         {FillRule::Winding}},
        {"two intersections, both kept",
         {clipRect(0x1E, {0, 0, 50, 50}), clipRect(0x1E, {10, 10, 80, 80})},
         {{{0, 0}, {50, 50}}, {{10, 10}, {70, 70}}},
         {FillRule::Winding, FillRule::Winding}},
        {"an exclusion: everything but the rectangle",
         {clipRect(0x1D, {10, 10, 20, 20})},
         {{{-far, 100 - far}, {2 * far, 2 * far}}},
         {FillRule::EvenOdd}},
        {"a region in device units, from the bounds' corner, replacing the clip",
         {clipRect(0x1E, {0, 0, 5, 5}), selectClipRegion(5, {{20, 20, 60, 60}})},
         {{{20, 20}, {40, 40}}},
         {FillRule::Winding}},
        {"a region joined to the clip",
         {clipRect(0x1E, {0, 0, 10, 10}), selectClipRegion(2, {{50, 0, 60, 10}})},
         {{{0, 0}, {60, 10}}},
         {FillRule::Winding}},
        {"a copy without a region takes the clip away",
         {clipRect(0x1E, {0, 0, 10, 10}), selectClipRegion(5, {}, false)},
         {},
         {}},
        {"an empty region shows nothing", {selectClipRegion(5, {})}, {{{0, 100}, {0, 0}}}, {FillRule::Winding}},
        {"the path of a bracket",
         {triangle[0], triangle[1], triangle[2], triangle[3], triangle[4], triangle[5], selectClipPath()},
         {{{10, 10}, {50, 30}}},
         {FillRule::EvenOdd}},
        {"restoring a state brings its clip back", {saveDC(), clipRect(0x1E, {0, 0, 10, 10}), restoreDC(-1)}, {}, {}},
        {"an offset moves the clip",
         {clipRect(0x1E, {0, 0, 10, 10}), pair(0x1A, 5, 7)},
         {{{5, 7}, {10, 10}}},
         {FillRule::Winding}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records = c.records;
        records.push_back(rectangle({0, 0, 100, 100}));
        const Played played = play(metafileOf(records, {0, 0, 200, 100}, {0, 0, 2000, 1000}));
        const auto clips = played.of(Kind::Clip);
        // The number of layers is asserted before the loop because it indexes both lists. For the
        // cases that remove the clip or restore a state without one, the zero itself is the
        // result.
        ASSERT_EQ(clips.size(), c.clips.size());
        for (size_t i = 0; i < clips.size(); ++i) {
            // Single precision at millions of pixels is a pixel or so.
            expectRect(played.pixelBounds(clips[i]), c.clips[i], c.clips[i].size.width > 1e6 ? 2 : 1e-3);
            EXPECT_EQ(clips[i].rule, c.rules[i]);
        }
        // Whatever the clip, the rectangle's fill is recorded exactly once: clipping limits where
        // it shows and does not drop the operation. A second fill would mean that the bracket's
        // path had been painted too.
        ASSERT_EQ(played.of(Kind::Fill).size(), 1u) << "the clip path is not painted";
    }
}

TEST(UIEMFHelper, ClipsShowOnThePicture) {
    // A red rectangle over the whole picture, drawn with a hole excluded and inside a region.
    Ref<graphics::Image> image = UIEMFHelper::CGImageFromEMFObjectImageSize(
        metafileOf({createBrush(1, 0, 255, 0, 0), selectClipRegion(5, {{0, 0, 100, 100}}),
                    clipRect(0x1D, {20, 20, 40, 40}), rectangle({-10, -10, 300, 300})})
            .get(),
        {});
    // The rectangle reaches beyond the picture on each side, so what is missing from it is the
    // work of the clips. The three pixels lie inside the region, in the hole cut from it, and
    // right of its edge at x = 100.
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelOf(*image, 10, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(*image, 30, 30)[3], 0) << "the excluded hole";
    EXPECT_EQ(pixelOf(*image, 150, 50)[3], 0) << "outside the region";
}

// --- what is not drawn ----------------------------------------------------------------------------

TEST(UIEMFHelper, TheReportCountsDrawingRecordsAndTheKindsNotDrawn) {
    MetafilePlaybackReport report;
    EmfPayload paint;
    // An empty box and a region size of 0 make a well-formed record that reads like the others, so
    // it reaches the playback and is counted there.
    const Bytes paintRegion = EmfRecord(0x4A, rectL(paint, {0, 0, 0, 0}).D(0));
    Ref<EMFObject> object =
        metafileOf({rectangle({0, 0, 10, 10}), paintRegion, paintRegion, mapMode(8), textColor(1, 2, 3)});
    Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
    ASSERT_TRUE(UIEMFHelper::PlayEMFObjectInContext(context.get(), object.get(), &report));
    // The rectangle and both region records count as drawing, whether or not they were drawn. The
    // mapping mode and the text colour change state and are left out, which gives 3 of the 5
    // records.
    EXPECT_EQ(report.drawingRecords, 3u);
    // The map is keyed by the record's name and holds how often it occurred, so the two region
    // records appear as one entry with the value 2.
    EXPECT_EQ(report.notDrawn, (std::map<std::string, uint32_t>{{"EMR_PAINTRGN", 2}}));

    // EMF+ records (in comments) are not played: they count among the kinds not drawn.
    MetafilePlaybackReport plus;
    // A comment of 16 bytes: the EMF+ identifier and an EMF+ end-of-file record.
    const Bytes comment = EmfRecord(0x46, EmfPayload().D(16).D(0x2B464D45).W(0x4002).W(0).D(12).D(0));
    // The 16 bytes are the identifier (4), then a type (2), flags (2), a size of 12 (4) and a data
    // size of 0 (4). The size of 12 covers the inner record alone, without the identifier before
    // it.
    Ref<EMFObject> dual = metafileOf({comment});
    // Nothing is read from the context afterwards, so a temporary is enough: it lives until the
    // end of the whole statement and thus outlasts the playback.
    ASSERT_TRUE(UIEMFHelper::PlayEMFObjectInContext(graphics::CreateRecordingContext(100).get(), dual.get(), &plus));
    // The key names the EMF+ content as well as the comment record, so these records have an entry
    // of their own in the report.
    EXPECT_EQ(plus.notDrawn, (std::map<std::string, uint32_t>{{"EMR_COMMENT (EMF+)", 1}}));
}

}  // namespace
}  // namespace tsr::emf_playback_tests
