// Enhanced metafiles played onto a recording context (exact coordinates, colours and order) and,
// where pixels are the point, onto a bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
    int32_t left, top, right, bottom;
};

uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

EmfPayload& rectL(EmfPayload& payload, const Box& box) {
    return payload.D(uint32_t(box.left)).D(uint32_t(box.top)).D(uint32_t(box.right)).D(uint32_t(box.bottom));
}

// A header record with these bounds and frame: 88 bytes, or 108 with both extensions.
Bytes header(const Box& bounds, const Box& frame, bool extensions = false) {
    EmfPayload body;
    rectL(body, bounds);
    rectL(body, frame);
    body.D(0x464D4520).D(0x10000).D(0).D(0).D(0).D(0).D(0).D(0);
    body.D(1920).D(1080).D(508).D(286);
    if (extensions) body.D(0).D(0).D(0).D(508000).D(286000);
    return EmfRecord(0x01, body);
}

Bytes shape(uint32_t type, const Box& box) {
    EmfPayload payload;
    return EmfRecord(type, rectL(payload, box));
}
Bytes rectangle(const Box& box) { return shape(0x2B, box); }
Bytes pair(uint32_t type, int32_t x, int32_t y) { return EmfRecord(type, EmfPayload().D(uint32_t(x)).D(uint32_t(y))); }
Bytes windowExt(int32_t cx, int32_t cy) { return pair(0x09, cx, cy); }
Bytes windowOrg(int32_t x, int32_t y) { return pair(0x0A, x, y); }
Bytes viewportExt(int32_t cx, int32_t cy) { return pair(0x0B, cx, cy); }
Bytes viewportOrg(int32_t x, int32_t y) { return pair(0x0C, x, y); }
Bytes moveTo(int32_t x, int32_t y) { return pair(0x1B, x, y); }
Bytes lineTo(int32_t x, int32_t y) { return pair(0x36, x, y); }
Bytes single(uint32_t type, uint32_t value) { return EmfRecord(type, EmfPayload().D(value)); }
Bytes fillMode(uint32_t mode) { return single(0x13, mode); }
Bytes textAlign(uint32_t mode) { return single(0x16, mode); }
Bytes selectObject(uint32_t index) { return single(0x25, index); }
Bytes deleteObject(uint32_t index) { return single(0x28, index); }
Bytes saveDC() { return EmfRecord(0x21); }
Bytes restoreDC(int32_t n) { return single(0x22, uint32_t(n)); }
Bytes beginPath() { return EmfRecord(0x3B); }
Bytes endPath() { return EmfRecord(0x3C); }
Bytes closeFigure() { return EmfRecord(0x3D); }
Bytes fillPath() { return shape(0x3E, {0, 0, 0, 0}); }
Bytes strokePath() { return shape(0x40, {0, 0, 0, 0}); }
Bytes selectClipPath() { return single(0x43, 5); }
Bytes textColor(uint8_t r, uint8_t g, uint8_t b) { return EmfRecord(0x18, EmfPayload().B(r).B(g).B(b).B(0)); }
Bytes worldTransform(uint32_t type, float m11, float m12, float m21, float m22, float dx, float dy, uint32_t mode = 4) {
    EmfPayload payload;
    payload.D(floatBits(m11)).D(floatBits(m12)).D(floatBits(m21)).D(floatBits(m22)).D(floatBits(dx)).D(floatBits(dy));
    if (type == 0x24) payload.D(mode);
    return EmfRecord(type, payload);
}
Bytes createPen(uint32_t index, uint32_t style, int32_t width, uint8_t r, uint8_t g, uint8_t b) {
    return EmfRecord(0x26, EmfPayload().D(index).D(style).D(uint32_t(width)).D(0).B(r).B(g).B(b).B(0));
}
Bytes createBrush(uint32_t index, uint32_t style, uint8_t r, uint8_t g, uint8_t b) {
    return EmfRecord(0x27, EmfPayload().D(index).D(style).B(r).B(g).B(b).B(0).D(0));
}
Bytes extCreatePen(uint32_t index, uint32_t style, uint32_t width, const std::vector<uint32_t>& entries = {}) {
    EmfPayload payload;
    payload.D(index).D(52 + 4 * uint32_t(entries.size())).D(0).D(52 + 4 * uint32_t(entries.size())).D(0);
    payload.D(style).D(width).D(0).B(0).B(0).B(128).B(0).D(0).D(uint32_t(entries.size()));
    for (uint32_t entry : entries) payload.D(entry);
    return EmfRecord(0x5F, payload);
}
Bytes createFont(uint32_t index, int32_t height, const std::u16string& face) {
    EmfPayload payload;
    payload.D(index).D(uint32_t(height)).D(0).D(0).D(0).D(400).Zeros(8);
    for (size_t i = 0; i < 32; ++i) payload.W(i < face.size() ? face[i] : 0);
    return EmfRecord(0x52, payload);
}
Bytes textOut(int32_t x, int32_t y, const std::u16string& text, uint32_t graphicsMode = 2, float eyScale = 0) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(graphicsMode).D(floatBits(0)).D(floatBits(eyScale));
    const uint32_t chars = uint32_t(text.size());
    const uint32_t offString = 76, offDx = offString + (2 * chars + 3) / 4 * 4;
    payload.D(uint32_t(x)).D(uint32_t(y)).D(chars).D(offString).D(0);
    rectL(payload, {0, 0, 0, 0}).D(offDx);
    for (char16_t c : text) payload.W(c);
    while (payload.bytes().size() + 8 < offDx) payload.B(0);
    for (uint32_t i = 0; i < chars; ++i) payload.D(10);
    return EmfRecord(0x54, payload);
}
Bytes poly(uint32_t type, const std::vector<std::pair<int32_t, int32_t>>& points, bool small, int64_t count = -1) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(count >= 0 ? uint32_t(count) : uint32_t(points.size()));
    for (const auto& [x, y] : points) {
        if (small) payload.W(uint16_t(x)).W(uint16_t(y));
        else payload.D(uint32_t(x)).D(uint32_t(y));
    }
    return EmfRecord(type, payload);
}
Bytes polyPolygon16(const std::vector<uint32_t>& counts, const std::vector<std::pair<int32_t, int32_t>>& points) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(counts.size())).D(uint32_t(points.size()));
    for (uint32_t count : counts) payload.D(count);
    for (const auto& [x, y] : points) payload.W(uint16_t(x)).W(uint16_t(y));
    return EmfRecord(0x5B, payload);
}
Bytes angleArc(int32_t x, int32_t y, uint32_t radius, float start, float sweep) {
    return EmfRecord(0x29,
                     EmfPayload().D(uint32_t(x)).D(uint32_t(y)).D(radius).D(floatBits(start)).D(floatBits(sweep)));
}

// A DIB's 40-byte header and colour table.
Bytes dibHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize, const Bytes& colors = {}) {
    EmfPayload payload;
    payload.D(40).D(uint32_t(width)).D(uint32_t(height)).W(1).W(bitCount).D(0).D(imageSize).D(0).D(0);
    payload.D(uint32_t(colors.size() / 4)).D(0).Bytes(colors);
    return payload;
}

constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr uint32_t kSourcePaint = 0x00EE0086;
constexpr uint32_t kSourceAnd = 0x008800C6;
constexpr uint32_t kPatternCopy = 0x00F00021;

struct Blit {
    int32_t x = 0, y = 0, cx = 0, cy = 0;  // destination
    int32_t cxSrc = 0, cySrc = 0;
    uint32_t rop = kSourceCopy;
};

Bytes stretchDIBits(const Blit& blit, const Bytes& bmi, const Bytes& bits) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(blit.x)).D(uint32_t(blit.y)).D(0).D(0);
    payload.D(uint32_t(blit.cxSrc)).D(uint32_t(blit.cySrc));
    payload.D(80).D(uint32_t(bmi.size())).D(80 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.D(0).D(blit.rop).D(uint32_t(blit.cx)).D(uint32_t(blit.cy)).Bytes(bmi).Bytes(bits);
    return EmfRecord(0x51, payload);
}
EmfPayload& identityXForm(EmfPayload& payload) { return payload.D(floatBits(1)).D(0).D(0).D(floatBits(1)).D(0).D(0); }
Bytes stretchBlt(const Blit& blit, const Bytes& bmi, const Bytes& bits) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(blit.x)).D(uint32_t(blit.y)).D(uint32_t(blit.cx)).D(uint32_t(blit.cy));
    payload.D(blit.rop).D(0).D(0);
    identityXForm(payload).D(0).D(0);
    payload.D(108).D(uint32_t(bmi.size())).D(108 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.D(uint32_t(blit.cxSrc)).D(uint32_t(blit.cySrc)).Bytes(bmi).Bytes(bits);
    return EmfRecord(0x4D, payload);
}
Bytes bitBlt(const Blit& blit, const Bytes& bmi = {}, const Bytes& bits = {}) {
    EmfPayload payload;
    rectL(payload, {0, 0, 0, 0}).D(uint32_t(blit.x)).D(uint32_t(blit.y)).D(uint32_t(blit.cx)).D(uint32_t(blit.cy));
    payload.D(blit.rop).D(0).D(0);
    identityXForm(payload).D(0).D(0);
    payload.D(100).D(uint32_t(bmi.size())).D(100 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    payload.Bytes(bmi).Bytes(bits);
    return EmfRecord(0x4C, payload);
}
Bytes patternBrush(uint32_t index, const Bytes& bmi, const Bytes& bits) {
    EmfPayload payload;
    payload.D(index).D(0).D(32).D(uint32_t(bmi.size())).D(32 + uint32_t(bmi.size())).D(uint32_t(bits.size()));
    return EmfRecord(0x5E, payload.Bytes(bmi).Bytes(bits));
}

Ref<EMFObject> metafileOf(const std::vector<Bytes>& records, const Box& bounds = {0, 0, 200, 100},
                          const Box& frame = {0, 0, 2000, 1000}, bool extensions = true) {
    Bytes bytes = header(bounds, frame, extensions);
    for (const Bytes& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
    const Bytes eof = testing::EmfEOF();
    bytes.insert(bytes.end(), eof.begin(), eof.end());
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<EMFObject> object = EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), error.get());
    EXPECT_TRUE(object && object->m_pHeaderRecord);
    EXPECT_EQ(object ? object->m_pRecords.size() : 0, records.size() + 1) << "every record reads";
    return object;
}

// The records played onto a recording context of the playback size, and what it drew.
struct Played {
    Ref<graphics::Context> context;
    float height;
    std::vector<RecordedOperation> of(Kind kind) const {
        std::vector<RecordedOperation> found;
        for (const auto& op : graphics::RecordingOf(context.get())->operations)
            if (op.kind == kind) found.push_back(op);
        return found;
    }
    // A path's bounds in the bitmap's pixels (y down).
    Rect pixelBounds(const RecordedOperation& op) const {
        const Rect box = op.path.boundingBox();
        return {{box.origin.x, height - box.origin.y - box.size.height}, box.size};
    }
    // Where an image's pixel corner lands in the bitmap's pixels.
    Point imageCorner(const RecordedOperation& op, double x, double y) const {
        const Point p = op.ctm.apply(Point{float(x), float(y)});
        return {p.x, height - p.y};
    }
};

Played play(const Ref<EMFObject>& object) {
    int64_t width = 0, height = 0;
    EXPECT_TRUE(UIEMFHelper::PlaybackSizeOfEMFObject(object.get(), width, height));
    Played played{graphics::CreateRecordingContext(double(height)), float(height)};
    EXPECT_TRUE(UIEMFHelper::PlayEMFObjectInContext(played.context.get(), object.get()));
    EXPECT_EQ(played.context->savedStateCount(), 0u) << "the context is handed back as it came";
    return played;
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// --- size and mapping -----------------------------------------------------------------------------

TEST(UIEMFHelper, ThePlaybackSizeIsTheBoundsWidthInTheFramesProportions) {
    struct Case {
        const char* name;
        Box bounds, frame;
        bool sized;
        int64_t width, height;
    };
    const Case cases[] = {
        {"the frame's proportions, truncated", {0, 0, 199, 99}, {0, 0, 5000, 2500}, true, 199, 99},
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
    EXPECT_EQ(image->height(), 99u);

    // 2^31 device units a side: a bounded bitmap that the records still fill.
    Ref<EMFObject> huge = metafileOf({createBrush(1, 0, 255, 0, 0), rectangle({0, 0, 2147483647, 2147483647})},
                                     {0, 0, 2147483647, 2147483647}, {0, 0, 1000, 1000});
    image = UIEMFHelper::CGImageFromEMFObjectImageSize(huge.get(), {});
    ASSERT_TRUE(image);
    EXPECT_LE(image->width(), graphics::kMaximumImageSide);
    EXPECT_LE(uint64_t(image->width()) * image->height(), graphics::kMaximumImagePixels);
    uint8_t rgba[4];
    image->pixelAt(image->width() / 2, image->height() / 2, rgba);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[3], 255);

    EXPECT_FALSE(UIEMFHelper::CGImageFromEMFObjectImageSize(make<EMFObject>().get(), {10, 10}));
    EXPECT_FALSE(UIEMFHelper::CGImageFromEMFObjectImageSize(metafileOf({}, {5, 0, 5, 9}).get(), {10, 10}));
}

TEST(UIEMFHelper, MappingRecordsPlaceTheRectangle) {
    struct Case {
        const char* name;
        Box bounds;
        std::vector<Bytes> mapping;
        Box drawn;
        Rect pixels;
    };
    const Case cases[] = {
        {"before any mapping, the bounds' far corner is the bitmap's",
         {50, 25, 250, 125},
         {},
         {0, 0, 300, 150},
         {{0, 0}, {200, 100}}},
        {"window origin then extent",
         {0, 0, 200, 100},
         {windowOrg(100, 50), windowExt(1000, 500)},
         {100, 50, 1100, 550},
         {{0, 0}, {200, 100}}},
        {"a window on a viewport extent maps onto that extent",
         {0, 0, 200, 100},
         {viewportExt(96, 96), windowExt(2540, 2540), windowOrg(0, 0)},
         {0, 0, 2540, 1270},
         {{0, 0}, {96, 48}}},
        {"the origin waits for the next extent",
         {0, 0, 200, 100},
         {windowExt(1000, 500), windowOrg(100, 50)},
         {100, 50, 1100, 550},
         {{20, 10}, {200, 100}}},
        {"bounds whose left and right cancel keep one unit a pixel",
         {-100, -50, 100, 50},
         {},
         {10, 10, 30, 20},
         {{10, 10}, {20, 10}}},
        {"a zero window extent maps nothing",
         {0, 0, 200, 100},
         {windowExt(0, 500)},
         {10, 10, 30, 20},
         {{10, 10}, {20, 10}}},
        {"a viewport origin at the bounds' right edge maps nothing",
         {0, 0, 200, 100},
         {windowExt(200, 100), viewportOrg(200, 0)},
         {10, 10, 30, 20},
         {{10, 10}, {20, 10}}},
        {"a viewport origin scales by the width left of it",
         {0, 0, 200, 100},
         {viewportOrg(100, 10)},
         {0, 0, 10, 10},
         {{100, 10}, {20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records = c.mapping;
        records.push_back(rectangle(c.drawn));
        const Played played = play(metafileOf(records, c.bounds));
        const auto fills = played.of(Kind::Fill);
        ASSERT_EQ(fills.size(), 1u);
        expectRect(played.pixelBounds(fills[0]), c.pixels);
    }
}

TEST(UIEMFHelper, TheViewportExtentMapsTheFrameWithoutTheSecondExtension) {
    // 100 x 100 pixels for a frame of 2000 x 2000: the y-up mapping raised by the frame's bottom
    // in pixels, a viewport of 50 x 100 scaling x by 2.
    const Box bounds{0, 0, 100, 100}, frame{0, 0, 2000, 2000};
    const Played plain = play(metafileOf({viewportExt(50, 100), rectangle({0, 0, 20, 10})}, bounds, frame, false));
    ASSERT_EQ(plain.of(Kind::Fill).size(), 1u);
    expectRect(plain.pixelBounds(plain.of(Kind::Fill)[0]), {{0, 0}, {40, 10}});
    // With both extensions the extent is only kept for the bitmap records.
    const Played extended = play(metafileOf({viewportExt(50, 100), rectangle({0, 0, 20, 10})}, bounds, frame));
    expectRect(extended.pixelBounds(extended.of(Kind::Fill)[0]), {{0, 0}, {20, 10}});
    // A zero extent maps nothing.
    const Played zero = play(metafileOf({viewportExt(0, 100), rectangle({0, 0, 20, 10})}, bounds, frame, false));
    expectRect(zero.pixelBounds(zero.of(Kind::Fill)[0]), {{0, 0}, {20, 10}});
}

TEST(UIEMFHelper, WorldTransformsStartFromTheBaseTransform) {
    const Box bounds{10, 20, 210, 120};
    for (const Bytes& transform : {worldTransform(0x23, 2, 0, 0, 2, 5, 0),
                                   worldTransform(0x24, 2, 0, 0, 2, 5, 0, 1) /* identity mode, still set */}) {
        // A first transform that the second replaces rather than combines with.
        const Played played =
            play(metafileOf({worldTransform(0x23, 3, 0, 0, 3, 0, 0), transform, rectangle({10, 20, 20, 30})}, bounds));
        ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
        expectRect(played.pixelBounds(played.of(Kind::Fill)[0]), {{15, 20}, {20, 20}});
    }
    // A singular matrix is not applied.
    const Played singular = play(metafileOf({worldTransform(0x23, 0, 0, 0, 0, 0, 0), rectangle({10, 20, 20, 30})}));
    EXPECT_EQ(singular.of(Kind::Fill)[0].path.boundingBox().size.width, 10);
}

TEST(UIEMFHelper, RestoringStatesStopsAtTheStatesSaved) {
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        float width;  // of the rectangle (0, 0)–(10, 10) drawn last
    };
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
    // A viewport origin set after the first save survives its restore.
    const Played viewport = play(metafileOf({saveDC(), viewportOrg(100, 0), restoreDC(-1), rectangle({0, 0, 10, 10})}));
    expectRect(viewport.pixelBounds(viewport.of(Kind::Fill)[0]), {{100, 0}, {20, 20}});
}

// --- objects --------------------------------------------------------------------------------------

TEST(UIEMFHelper, ObjectsActWhenCreatedAndWhenSelected) {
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
    ASSERT_EQ(fills.size(), 6u);
    ASSERT_EQ(strokes.size(), 6u);
    EXPECT_EQ(fills[0].color, Color::rgb(1, 1, 1)) << "the initial brush is white";
    EXPECT_EQ(strokes[0].color, Color::rgb(1, 0, 0));
    EXPECT_EQ(fills[1].color, Color::rgb(192 / 255.0, 192 / 255.0, 192 / 255.0));
    EXPECT_EQ(fills[2].color, Color::rgb(1, 1, 1, 0));
    EXPECT_EQ(fills[3].color, Color::rgb(1, 1, 1, 0));
    EXPECT_EQ(fills[4].color, Color::rgb(0, 0, 0));
    EXPECT_EQ(strokes[4].color, Color::rgb(1, 0, 0));
    EXPECT_EQ(strokes[4].line.width, 1);
    EXPECT_EQ(fills[5].color, Color::rgb(0, 0, 0)) << "a deleted brush is not selected again";
    EXPECT_EQ(strokes[5].color, Color::rgb(1, 1, 1, 0)) << "the null pen";
}

TEST(UIEMFHelper, ExtendedPenStylesGiveTheirDashes) {
    // A geometric pen (0x10000) of width 1 at one unit a pixel: w = 64.
    constexpr double w = 64;
    struct Case {
        const char* name;
        uint32_t style;
        std::vector<uint32_t> entries;
        std::vector<double> dashes;
        graphics::LineCap cap;
        graphics::LineJoin join;
    };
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
        {"null dash", 0x10005, {}, {}, graphics::LineCap::Round, graphics::LineJoin::Round},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({extCreatePen(1, c.style, 1, c.entries), rectangle({0, 0, 10, 10})}));
        const auto strokes = played.of(Kind::Stroke);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].line.width, w);
        EXPECT_EQ(strokes[0].line.dashes, c.dashes);
        EXPECT_EQ(strokes[0].line.cap, c.cap);
        EXPECT_EQ(strokes[0].line.join, c.join);
        EXPECT_EQ(strokes[0].color, Color::rgb(0, 0, 128 / 255.0));
    }
    // A cosmetic pen is one unit wide whatever its width says.
    const Played cosmetic = play(metafileOf({extCreatePen(1, 0x00001, 7), rectangle({0, 0, 10, 10})}));
    EXPECT_EQ(cosmetic.of(Kind::Stroke)[0].line.width, 1);
    EXPECT_EQ(cosmetic.of(Kind::Stroke)[0].line.dashes, (std::vector<double>{4, 3}));
}

// --- shapes and paths -----------------------------------------------------------------------------

TEST(UIEMFHelper, PolylinesArePaintedWithTheMode) {
    const Played played = play(metafileOf({
        poly(0x04, {{0, 0}, {10, 0}, {10, 10}}, false),  // filled as well as stroked
        poly(0x57, {{0, 0}, {20, 0}, {20, 20}}, true),
    }));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].rule, graphics::FillRule::EvenOdd);
    EXPECT_EQ(played.of(Kind::Stroke).size(), 2u);
    EXPECT_FLOAT_EQ(fills[1].path.boundingBox().size.width, 20);

    const Played winding = play(metafileOf({fillMode(2), poly(0x56, {{0, 0}, {10, 0}, {10, 10}}, true)}));
    EXPECT_EQ(winding.of(Kind::Fill)[0].rule, graphics::FillRule::Winding);
}

TEST(UIEMFHelper, PolyPolygonCountsPastThePointsEndTheRecordThere) {
    const Played played =
        play(metafileOf({polyPolygon16({3, 50, 4}, {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}, {30, 30}})}));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    size_t moves = 0;
    for (const auto& element : fills[0].path.elements()) moves += element.kind == graphics::PathElement::Kind::MoveTo;
    EXPECT_EQ(moves, 2u) << "the second figure takes the three points left, the third has none";
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.width, 30);
}

TEST(UIEMFHelper, PathBracketsBuildTheFigureAndFillOrStrokeIt) {
    const Played played = play(metafileOf(
        {beginPath(), moveTo(0, 0), lineTo(40, 0),
         poly(0x58, {{40, 10}, {50, 20}, {40, 30}, {0, 30}, {99, 99}}, true),  // the incomplete group is dropped
         closeFigure(), endPath(), fillPath(),
         // After the fill the figure is gone: line-to records draw nothing until the next bracket.
         angleArc(50, 50, 10, 0, 90), beginPath(), moveTo(0, 0), lineTo(5, 5), endPath(), strokePath()}));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.width, 50);
    EXPECT_FLOAT_EQ(fills[0].path.boundingBox().size.height, 30) << "no point of the dropped group";
    const auto strokes = played.of(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_FLOAT_EQ(strokes[0].path.boundingBox().size.width, 5);
}

TEST(UIEMFHelper, AnAngleArcOutsideABracketDrawsNothing) {
    const Played played = play(metafileOf({angleArc(50, 50, 10, 0, 90), strokePath()}));
    EXPECT_TRUE(played.of(Kind::Stroke).empty());
    EXPECT_TRUE(played.of(Kind::Fill).empty());
}

TEST(UIEMFHelper, ALineOutsideABracketIsStrokedAtOnce) {
    const Played played = play(metafileOf({moveTo(10, 10), lineTo(30, 10), lineTo(30, 40)}));
    const auto strokes = played.of(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    expectRect(played.pixelBounds(strokes[0]), {{10, 10}, {20, 0}});
    expectRect(played.pixelBounds(strokes[1]), {{30, 10}, {0, 30}});
}

// --- text -----------------------------------------------------------------------------------------

TEST(UIEMFHelper, TextTakesArialByNameAndIsRaisedForBaselineAlignment) {
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 20);
    struct Case {
        const char* name;
        uint32_t alignment;
        std::u16string face;
        float top;  // of the text drawn at (50, 40) on a frame as high as the bitmap
        const char* postScriptName;
    };
    const Case cases[] = {
        {"baseline alignment raises the text by 0.3 of its size", 24, u"Arial", 34, "LiberationSans"},
        {"bottom alignment too", 8, u"Arial", 34, "LiberationSans"},
        {"top alignment draws it at the point", 0, u"Arial", 40, "LiberationSans"},
        {"the face \"arial bold\" is the bold face", 0, u"arial bold", 40, "LiberationSans-Bold"},
        {"a face without a name is regular Arial", 0, u"", 40, "LiberationSans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf(
            {createFont(1, -20, c.face), textAlign(c.alignment), textColor(0, 0, 255), textOut(50, 40, u"Hi")},
            {0, 0, 200, 100}, {0, 0, 200, 100}));
        const auto runs = played.of(Kind::Glyphs);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].glyphs.text, u"Hi");
        EXPECT_EQ(runs[0].glyphs.pointSize, 20);
        EXPECT_EQ(runs[0].glyphs.face->postScriptName(), c.postScriptName);
        EXPECT_FLOAT_EQ(runs[0].glyphs.positions[0].x, 50);
        EXPECT_NEAR(runs[0].glyphs.positions[0].y, c.top + font->ascender(), 1e-4);
        EXPECT_EQ(runs[0].color, Color::rgb(0, 0, 1));
    }
}

TEST(UIEMFHelper, TextYIsScaledByTheFrameAndGivesTheBrushBackItsFill) {
    // H = 100 on a frame 1000 high: y 400 is drawn at 40; in graphics mode 1 eyScale doubles it.
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 10);
    const Played played =
        play(metafileOf({createFont(1, 10, u"Arial"), createBrush(2, 0, 0, 255, 0), textOut(5, 400, u"a"),
                         textOut(5, 400, u"b", 1, 2), rectangle({0, 0, 4, 4})}));
    const auto runs = played.of(Kind::Glyphs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].glyphs.positions[0].y, 40 + font->ascender(), 1e-4);
    EXPECT_NEAR(runs[1].glyphs.positions[0].y, 80 + font->ascender(), 1e-4);
    EXPECT_EQ(runs[0].color, Color::blackColor()) << "text before any text colour is black";
    ASSERT_EQ(played.of(Kind::Fill).size(), 1u);
    EXPECT_EQ(played.of(Kind::Fill)[0].color, Color::rgb(0, 1, 0)) << "the brush fills shapes again after text";
}

TEST(UIEMFHelper, TextAtANonFinitePositionOrWithoutAFontIsNotDrawn) {
    // A frame of no height makes y infinite; no font gives no size; a huge height is capped.
    EXPECT_TRUE(play(metafileOf({createFont(1, 10, u"Arial"), textOut(5, 40, u"a")}, {0, 0, 200, 100}, {0, 0, 0, 0}))
                    .of(Kind::Glyphs)
                    .empty());
    EXPECT_TRUE(play(metafileOf({textOut(5, 40, u"a")})).of(Kind::Glyphs).empty());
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
    const Case cases[] = {
        {"a header shorter than 40 bytes",
         stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, Bytes(header24.begin(), header24.begin() + 36), Bytes(24))},
        {"rows shorter than three 24-bit pixels", stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, header24, Bytes(16))},
        {"16-bit rows shorter than three pixels, used in place",
         stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, dibHeader(3, 2, 16, 0), Bytes(8))},
        {"no rows", stretchDIBits({0, 0, 3, 2, 3, 0, kSourceCopy}, header24, Bytes(24))},
        {"a negative height", stretchDIBits({0, 0, 3, 2, 3, -2, kSourceCopy}, header24, Bytes(24))},
        {"two bits a pixel", stretchDIBits({0, 0, 3, 2, 3, 2, kSourceCopy}, dibHeader(3, 2, 2, 0), Bytes(8))},
        {"another raster operation", stretchDIBits({0, 0, 3, 2, 3, 2, 0x00330008}, header24, Bytes(24))},
        {"a bit-block transfer that leaves the destination",
         bitBlt({0, 0, 3, 2, 3, 2, 0x00AA0029}, header24, Bytes(24))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played played = play(metafileOf({c.record}));
        EXPECT_TRUE(played.of(Kind::Image).empty());
        EXPECT_TRUE(played.of(Kind::Fill).empty());
    }
}

TEST(UIEMFHelper, ASourcePaintMaskMakesTheNextSourceAndTransparentOnce) {
    const Bytes table = {0, 0, 0, 0, 255, 255, 255, 0};
    // A 4 x 2 one-bit mask, rows of 4 bytes: 1010 then 0110.
    const Bytes mask = {0xA0, 0, 0, 0, 0x60, 0, 0, 0};
    const Bytes picture(4 * 3 * 2, 200);
    const Blit paint{0, 0, 4, 2, 4, 2, kSourcePaint}, sourceAnd{0, 0, 4, 2, 4, 2, kSourceAnd};
    const Played played = play(metafileOf({
        stretchBlt(paint, dibHeader(4, 2, 1, 8, table), mask),
        stretchBlt({0, 0, 4, 2, 4, 2, kSourceCopy}, dibHeader(4, 2, 24, 0), picture),  // copies keep the mask
        stretchBlt(sourceAnd, dibHeader(4, 2, 24, 0), picture),
        stretchBlt(sourceAnd, dibHeader(4, 2, 24, 0), picture),
    }));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 3u) << "the source-paint record draws nothing";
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
    EXPECT_EQ(pixelOf(*image, 0, 1)[3], 0);
    EXPECT_EQ(pixelOf(*image, 7, 1)[3], 0);
    EXPECT_EQ(pixelOf(*image, 8, 0)[3], 0) << "the first row's second byte is the second row's first";
    EXPECT_EQ(pixelOf(*image, 8, 1)[3], 255) << "past the saved mask";
    EXPECT_EQ(pixelOf(*image, 11, 1)[3], 255);
}

TEST(UIEMFHelper, APatternCopyFillsTheNormalisedRectangleWithTheBrush) {
    const Played played =
        play(metafileOf({createBrush(1, 0, 0, 0, 255), bitBlt({100, 10, -50, 20, 0, 0, kPatternCopy})}));
    const auto fills = played.of(Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, Color::rgb(0, 0, 1));
    expectRect(played.pixelBounds(fills[0]), {{50, 10}, {50, 20}});

    // With a one-bit pattern brush selected, its pattern is stretched over the rectangle once.
    const Bytes table = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green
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
    EXPECT_TRUE(flat.of(Kind::Image).empty());
    EXPECT_TRUE(flat.of(Kind::Fill).empty());
}

TEST(UIEMFHelper, TheViewportExtentScalesTheDestination) {
    const Played played = play(metafileOf({viewportExt(1000, 1000), stretchDIBits({0, 0, 500, 500, 1, 1, kSourceCopy},
                                                                                  dibHeader(1, 1, 24, 0), Bytes(4, 0))},
                                          {0, 0, 2000, 2000}, {0, 0, 1000, 1000}));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    const Point a = played.imageCorner(images[0], 0, 0), b = played.imageCorner(images[0], 1, 1);
    EXPECT_NEAR(std::fabs(b.x - a.x), 1000, 1e-3);
}

TEST(UIEMFHelper, ASelectedClipPathHoldsTheImageUntilTheFigureCloses) {
    const Bytes bitmap = dibHeader(1, 1, 24, 0);
    const Played played = play(
        metafileOf({selectClipPath(), stretchDIBits({0, 0, 100, 100, 1, 1, kSourceCopy}, bitmap, {0, 0, 255, 0}),
                    fillMode(2), beginPath(), moveTo(10, 10), lineTo(60, 10), lineTo(60, 40), closeFigure(), endPath(),
                    // A second close has no image clip path left; the pending image is dropped at the end.
                    closeFigure()}));
    const auto images = played.of(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    const auto clips = played.of(Kind::Clip);
    ASSERT_EQ(clips.size(), 1u);
    expectRect(played.pixelBounds(clips[0]), {{10, 10}, {50, 30}});

    // In the even-odd mode the image stays held back.
    const Played evenOdd =
        play(metafileOf({selectClipPath(), stretchDIBits({0, 0, 100, 100, 1, 1, kSourceCopy}, bitmap, {0, 0, 255, 0}),
                         beginPath(), moveTo(10, 10), lineTo(60, 10), closeFigure(), endPath()}));
    EXPECT_TRUE(evenOdd.of(Kind::Image).empty());
}

}  // namespace
}  // namespace tsr::emf_playback_tests
