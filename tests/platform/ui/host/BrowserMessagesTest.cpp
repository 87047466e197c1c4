// The page's messages read as hostile input (a table of refused messages beside the kinds that are
// taken), the queue that merges what a page sends faster than the host draws and stops at its
// bound, and the host's side: events reaching the window's views, the tiles sent down decoding
// to the window's pixels, and a typed character costing few small tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/containers/ZipRecords.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIDocumentInteractionController.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserHost.h"
#include "platform/ui/host/BrowserMessages.h"
#include "platform/ui/host/DrawnRecord.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

TEST(BrowserMessages, RefusesWhatIsNotAMessageOfAKnownKind) {
    struct Case {
        const char* text;
        BrowserMessageError error;
    };
    const std::string huge = "{\"t\":\"text\",\"text\":\"" + std::string(kMostBrowserMessageBytes, 'a') + "\"}";
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string manyFingers = [] {
        std::string s = "{\"t\":\"touch\",\"touches\":[";
        for (int i = 0; i < 12; ++i)
            s += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"phase\":\"down\",\"x\":1,\"y\":1}";
        return s + "]}";
    }();
    const std::string longLabel =
        "{\"t\":\"find\",\"id\":1,\"label\":\"" + std::string(kMostBrowserLabelUnits + 1, 'a') + "\"}";
    const std::string longText = "{\"t\":\"text\",\"text\":\"" + std::string(kMostBrowserTextUnits + 1, 'a') + "\"}";
    // clang-format off
    const Case cases[] = {
        {"", BrowserMessageError::NotJSON},
        {"{\"t\":\"key\",\"key\":\"a\"", BrowserMessageError::NotJSON},
        {huge.c_str(), BrowserMessageError::TooLarge},
        {deep.c_str(), BrowserMessageError::NotJSON},
        {"[1,2]", BrowserMessageError::NotAnObject},
        {"\"touch\"", BrowserMessageError::NotAnObject},
        {"{}", BrowserMessageError::UnknownKind},
        {"{\"t\":7}", BrowserMessageError::UnknownKind},
        {"{\"t\":\"launchMissiles\"}", BrowserMessageError::UnknownKind},
        // A file comes only as a binary message, with its bytes.
        {"{\"t\":\"file\",\"name\":\"a.txt\"}", BrowserMessageError::UnknownKind},
        {"{\"t\":\"touch\"}", BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[]}", BrowserMessageError::BadField},
        {manyFingers.c_str(), BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"hover\",\"x\":1,\"y\":1}]}", BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"down\",\"x\":1e9,\"y\":1}]}", BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[{\"id\":-1,\"phase\":\"down\",\"x\":1,\"y\":1}]}", BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[{\"id\":1.5,\"phase\":\"down\",\"x\":1,\"y\":1}]}", BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"down\",\"x\":\"1\",\"y\":1}]}", BrowserMessageError::BadField},
        {"{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"down\",\"x\":1,\"y\":1},{\"id\":1,\"phase\":\"up\",\"x\":1,\"y\":1}]}", BrowserMessageError::BadField},
        {"{\"t\":\"key\"}", BrowserMessageError::BadField},
        {"{\"t\":\"key\",\"key\":\"\"}", BrowserMessageError::BadField},
        {"{\"t\":\"key\",\"key\":\"a\",\"mods\":99}", BrowserMessageError::BadField},
        {longText.c_str(), BrowserMessageError::BadField},
        {"{\"t\":\"marked\",\"text\":\"ab\",\"selStart\":3}", BrowserMessageError::BadField},
        {"{\"t\":\"marked\",\"text\":\"ab\",\"selStart\":1,\"selLength\":2}", BrowserMessageError::BadField},
        {"{\"t\":\"size\",\"w\":0,\"h\":768}", BrowserMessageError::BadField},
        {"{\"t\":\"size\",\"w\":1024,\"h\":768,\"dpr\":100}", BrowserMessageError::BadField},
        {"{\"t\":\"pinch\",\"x\":1,\"y\":1,\"scale\":0}", BrowserMessageError::BadField},
        {"{\"t\":\"visibility\",\"visible\":1}", BrowserMessageError::BadField},
        {"{\"t\":\"hover\",\"x\":10}", BrowserMessageError::BadField},
        {"{\"t\":\"key\",\"key\":\"a\",\"ts\":-5}", BrowserMessageError::BadField},
        {"{\"t\":\"find\",\"id\":1}", BrowserMessageError::BadField},
        {"{\"t\":\"find\",\"id\":1,\"label\":\"\"}", BrowserMessageError::BadField},
        {"{\"t\":\"find\",\"id\":-1,\"label\":\"Save\"}", BrowserMessageError::BadField},
        {"{\"t\":\"find\",\"label\":\"Save\"}", BrowserMessageError::BadField},
        {"{\"t\":\"find\",\"id\":1,\"what\":\"everything\"}", BrowserMessageError::BadField},
        {"{\"t\":\"find\",\"id\":1,\"what\":\"words\"}", BrowserMessageError::BadField},
        {longLabel.c_str(), BrowserMessageError::BadField},
    };
    // clang-format on
    for (const Case& c : cases) {
        BrowserEvent event;
        EXPECT_EQ(ParseBrowserMessage(c.text, event), c.error) << std::string(c.text).substr(0, 120);
    }
}

TEST(BrowserMessages, ReadsEachKind) {
    BrowserEvent event;
    ASSERT_EQ(ParseBrowserMessage("{\"t\":\"touch\",\"ts\":12.5,\"touches\":[{\"id\":3,\"phase\":\"down\",\"x\":10,"
                                  "\"y\":20.5},{\"id\":4,\"phase\":\"cancel\",\"x\":0,\"y\":0}]}",
                                  event),
              BrowserMessageError::None);
    EXPECT_EQ(event.kind, BrowserEvent::Kind::Touch);
    EXPECT_EQ(event.timestamp, 12.5);
    ASSERT_EQ(event.touches.size(), 2u);
    EXPECT_EQ(event.touches[0].id, 3u);
    EXPECT_EQ(event.touches[0].phase, UITouchPhase::Began);
    EXPECT_EQ(event.touches[0].location, (Point{10, 20.5f}));
    EXPECT_EQ(event.touches[1].phase, UITouchPhase::Cancelled);

    ASSERT_EQ(ParseBrowserMessage("{\"t\":\"marked\",\"text\":\"\\u304b\\u3093\",\"selStart\":2}", event),
              BrowserMessageError::None);
    EXPECT_EQ(event.kind, BrowserEvent::Kind::MarkedText);
    EXPECT_EQ(event.text, u"\u304b\u3093");
    EXPECT_EQ(event.selectedLocation, 2u);
    EXPECT_EQ(event.selectedLength, 0u);

    ASSERT_EQ(ParseBrowserMessage("{\"t\":\"key\",\"key\":\"Enter\",\"mods\":3}", event), BrowserMessageError::None);
    EXPECT_EQ(event.key, "Enter");
    EXPECT_EQ(event.modifiers, 3u);

    ASSERT_EQ(ParseBrowserMessage("{\"t\":\"size\",\"w\":390,\"h\":844,\"dpr\":3}", event), BrowserMessageError::None);
    EXPECT_EQ(event.size, (Size{390, 844}));
    EXPECT_EQ(event.pixelRatio, 3);

    ASSERT_EQ(ParseBrowserMessage("{\"t\":\"find\",\"id\":2,\"what\":\"drawn\"}", event), BrowserMessageError::None);
    EXPECT_EQ(event.find, BrowserEvent::FindKind::Drawn);
    ASSERT_EQ(ParseBrowserMessage("{\"t\":\"find\",\"id\":3,\"what\":\"words\",\"label\":\"B2\"}", event),
              BrowserMessageError::None);
    EXPECT_EQ(event.find, BrowserEvent::FindKind::Words);
    EXPECT_EQ(event.text, u"B2");
}

std::vector<uint8_t> binaryBrowserMessage(const std::string& head, const std::string& body, uint32_t statedLength) {
    std::vector<uint8_t> bytes = {uint8_t(statedLength), uint8_t(statedLength >> 8), uint8_t(statedLength >> 16),
                                  uint8_t(statedLength >> 24)};
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TEST(BrowserMessages, BinaryMessagesCarryAFileWithItsNameAndBoundTheirHead) {
    const std::string head = "{\"t\":\"file\",\"name\":\"notes.txt\",\"type\":\"text/plain\"}";
    std::vector<uint8_t> bytes = binaryBrowserMessage(head, "hello", uint32_t(head.size()));
    BrowserEvent event;
    ASSERT_EQ(ParseBrowserBinaryMessage(bytes.data(), bytes.size(), event), BrowserMessageError::None);
    EXPECT_EQ(event.kind, BrowserEvent::Kind::File);
    EXPECT_EQ(event.name, "notes.txt");
    EXPECT_EQ(event.type, "text/plain");
    EXPECT_EQ(std::string(event.bytes.begin(), event.bytes.end()), "hello");

    // A head longer than the message, or than any head may be; a file without a name; too short.
    bytes = binaryBrowserMessage(head, "", uint32_t(head.size() + 1));
    EXPECT_EQ(ParseBrowserBinaryMessage(bytes.data(), bytes.size(), event), BrowserMessageError::NotJSON);
    bytes = binaryBrowserMessage(head, "", 0xFFFFFFFFu);
    EXPECT_EQ(ParseBrowserBinaryMessage(bytes.data(), bytes.size(), event), BrowserMessageError::TooLarge);
    const std::string nameless = "{\"t\":\"file\"}";
    bytes = binaryBrowserMessage(nameless, "x", uint32_t(nameless.size()));
    EXPECT_EQ(ParseBrowserBinaryMessage(bytes.data(), bytes.size(), event), BrowserMessageError::BadField);
    const std::string key = "{\"t\":\"key\",\"key\":\"a\"}";
    bytes = binaryBrowserMessage(key, "", uint32_t(key.size()));
    EXPECT_EQ(ParseBrowserBinaryMessage(bytes.data(), bytes.size(), event), BrowserMessageError::UnknownKind);
    EXPECT_EQ(ParseBrowserBinaryMessage(bytes.data(), 3, event), BrowserMessageError::NotJSON);
}

BrowserEvent browserMove(uint32_t id, float x) {
    BrowserEvent event;
    event.kind = BrowserEvent::Kind::Touch;
    event.touches.push_back({id, UITouchPhase::Moved, {x, 0}});
    return event;
}

BrowserEvent browserOfKind(BrowserEvent::Kind kind) {
    BrowserEvent event;
    event.kind = kind;
    return event;
}

TEST(BrowserEventQueue, MergesMovesWheelsAndSizesButKeepsOrderAndEveryPhaseChange) {
    BrowserEventQueue queue;
    BrowserEvent down = browserMove(1, 0);
    down.touches[0].phase = UITouchPhase::Began;
    ASSERT_TRUE(queue.push(down));
    for (int i = 1; i <= 50; ++i) ASSERT_TRUE(queue.push(browserMove(1, float(i))));
    // Another finger's move does not merge into the first's.
    ASSERT_TRUE(queue.push(browserMove(2, 7)));
    ASSERT_TRUE(queue.push(browserMove(1, 60)));
    BrowserEvent up = browserMove(1, 61);
    up.touches[0].phase = UITouchPhase::Ended;
    ASSERT_TRUE(queue.push(up));
    for (int i = 0; i < 10; ++i) {
        BrowserEvent wheel = browserOfKind(BrowserEvent::Kind::Wheel);
        wheel.delta = {0, 3};
        ASSERT_TRUE(queue.push(wheel));
    }
    ASSERT_TRUE(queue.push(browserOfKind(BrowserEvent::Kind::Key)));
    BrowserEvent small = browserOfKind(BrowserEvent::Kind::Resize);
    small.size = {320, 568};
    BrowserEvent large = small;
    large.size = {1280, 800};
    ASSERT_TRUE(queue.push(small));
    ASSERT_TRUE(queue.push(large));

    const std::vector<BrowserEvent> events = queue.takeAll();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].touches[0].phase, UITouchPhase::Began);
    EXPECT_EQ(events[1].touches[0].location.x, 50);
    EXPECT_EQ(events[2].touches[0].id, 2u);
    EXPECT_EQ(events[3].touches[0].location.x, 60);
    EXPECT_EQ(events[4].touches[0].phase, UITouchPhase::Ended);
    EXPECT_EQ(events[5].delta.y, 30);
    EXPECT_EQ(events[6].kind, BrowserEvent::Kind::Key);
    EXPECT_EQ(events[7].size, (Size{1280, 800}));
    EXPECT_TRUE(queue.empty());
}

TEST(BrowserEventQueue, StopsAtItsBoundButStillMergesIntoTheLast) {
    BrowserEventQueue queue;
    size_t taken = 0;
    for (size_t i = 0; i < BrowserEventQueue::kMostQueuedEvents * 4; ++i)
        if (queue.push(browserOfKind(BrowserEvent::Kind::Key))) ++taken;
    EXPECT_EQ(taken, BrowserEventQueue::kMostQueuedEvents);
    EXPECT_TRUE(queue.full());
    EXPECT_FALSE(queue.push(browserMove(1, 1)));
    // A full queue whose last event is a move still takes the same finger's next moves.
    queue.takeAll();
    for (size_t i = 0; i + 1 < BrowserEventQueue::kMostQueuedEvents; ++i)
        queue.push(browserOfKind(BrowserEvent::Kind::Key));
    ASSERT_TRUE(queue.push(browserMove(1, 1)));
    ASSERT_TRUE(queue.full());
    EXPECT_TRUE(queue.push(browserMove(1, 9)));
    EXPECT_EQ(queue.takeAll().back().touches[0].location.x, 9);
}

bool deflateWithZipWriter(const uint8_t* bytes, size_t length, std::vector<uint8_t>& out) {
    ZipFileData data;
    if (!ZipHelper::Deflate(bytes, uint32_t(length), &data)) return false;
    out.assign(data.m_pData, data.m_pData + data.m_ulDataLength);
    return true;
}

struct DecodedBrowserTile {
    uint32_t x, y, width, height, encoding;
    std::vector<uint8_t> rgba;
};

// The tiles message read back as the page reads it.
std::vector<DecodedBrowserTile> decodeBrowserTiles(const std::string& message) {
    auto le = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(message.at(at + i))) << (8 * i);
        return v;
    };
    std::vector<DecodedBrowserTile> tiles;
    EXPECT_EQ(uint8_t(message.at(0)), BrowserHost::kTilesMessage);
    const uint32_t count = le(1, 2);
    size_t at = 3;
    for (uint32_t i = 0; i < count; ++i) {
        DecodedBrowserTile tile{le(at, 2), le(at + 2, 2), le(at + 4, 2), le(at + 6, 2), uint8_t(message.at(at + 8)),
                                {}};
        const uint32_t length = le(at + 9, 4);
        const auto* bytes = reinterpret_cast<const uint8_t*>(message.data() + at + 13);
        if (tile.encoding == BrowserHost::kTilePNG) {
            Ref<Picture> picture = picture::DecodePicture(bytes, length);
            EXPECT_TRUE(picture);
            if (!picture) return tiles;
            EXPECT_EQ(picture->pixelWidth(), tile.width);
            for (size_t p = 0; p < picture->pixels().size(); p += 3)
                tile.rgba.insert(tile.rgba.end(),
                                 {picture->pixels()[p], picture->pixels()[p + 1], picture->pixels()[p + 2], 255});
        } else {
            const uint32_t size = tile.width * tile.height * 4;
            uint8_t* decoded = ZipHelper::Inflate(size, bytes, 0, length);
            EXPECT_TRUE(decoded);
            if (!decoded) return tiles;
            tile.rgba.assign(decoded, decoded + size);
            free(decoded);
        }
        tiles.push_back(std::move(tile));
        at += 13 + length;
    }
    EXPECT_EQ(at, message.size());
    return tiles;
}

class BrowserHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<BrowserHost>(BrowserHost::Layout::FollowTab, deflateWithZipWriter);
        auto controller = make<UIViewController>();
        host->window()->setRootViewController(controller);
        field = make<UITextField>(Rect{{100, 100}, {300, 30}});
        field->setBorderStyle(UITextField::BorderStyle::RoundedRect);
        controller->view()->addSubview(field);
        host->tabConnected();
    }
    void send(const std::string& text) {
        BrowserMessageError error;
        ASSERT_TRUE(host->receiveText(text, error));
        ASSERT_EQ(error, BrowserMessageError::None) << text;
    }
    std::unique_ptr<BrowserHost> host;
    Ref<UITextField> field;
};

TEST_F(BrowserHostFixture, TilesDecodeToTheWindowsPixelsInBothEncodings) {
    std::vector<BrowserOutgoing> out = host->turn();
    ASSERT_FALSE(out.empty());
    ASSERT_TRUE(out[0].binary);
    const graphics::Image* picture = host->compositor().image();
    ASSERT_TRUE(picture);
    std::vector<uint32_t> encodings;
    // A whole window (as PNG, for its size) and two small tiles (as deflated rows) decode to the
    // window's pixels; each tile went in the one encoding its size gives.
    for (const std::string& message :
         {out[0].bytes, BrowserHost::encodeTiles(*picture, {Rect{{3, 5}, {17, 9}}, Rect{{1000, 700}, {50, 90}}}, 1,
                                                 deflateWithZipWriter)}) {
        for (const DecodedBrowserTile& tile : decodeBrowserTiles(message)) {
            encodings.push_back(tile.encoding);
            EXPECT_EQ(tile.encoding, size_t(tile.width) * tile.height <= BrowserHost::kMostDeflatedTilePixels
                                         ? BrowserHost::kTileDeflatedRGBA
                                         : BrowserHost::kTilePNG);
            ASSERT_LE(tile.x + tile.width, picture->width());
            ASSERT_LE(tile.y + tile.height, picture->height());
            for (uint32_t y = 0; y < tile.height; y += 3)
                for (uint32_t x = 0; x < tile.width; x += 3) {
                    uint8_t expected[4];
                    picture->pixelAt(tile.x + x, tile.y + y, expected);
                    const uint8_t* got = &tile.rgba[(size_t(y) * tile.width + x) * 4];
                    ASSERT_EQ(std::memcmp(got, expected, 4), 0) << tile.x + x << "," << tile.y + y;
                }
        }
    }
    EXPECT_NE(std::find(encodings.begin(), encodings.end(), BrowserHost::kTilePNG), encodings.end());
    EXPECT_NE(std::find(encodings.begin(), encodings.end(), BrowserHost::kTileDeflatedRGBA), encodings.end());
    // The second message's tile past the window's edge was cut to it.
    EXPECT_EQ(encodings.size(), 3u);
    // The title follows the tiles once, and not again while it stays.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[1].binary);
    EXPECT_NE(out[1].bytes.find("\"title\""), std::string::npos);
    for (const BrowserOutgoing& later : host->turn()) EXPECT_TRUE(later.binary);
}

// Tiles of every picture form the compositor may hand over, straight from premultiplied words
// (translucent and clear pixels, an unused top byte that must not read as alpha, 16-bit pixels),
// at a corner of the picture, decode to its pixels: PNG keeps the colour, the deflated rows alpha
// too. With a compressor these small tiles go deflated (a PNG's chunks outweigh them), without
// one as PNG.
TEST(BrowserTiles, EveryPictureFormDecodesToItsPixelsInBothEncodings) {
    const uint32_t kWidth = 37, kHeight = 23;
    auto filled = [&](graphics::ImageFormat format) {
        const uint32_t perPixel = graphics::Image::BytesPerPixel(format);
        std::vector<uint8_t> bytes(size_t(kWidth) * perPixel * kHeight);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                uint8_t* p = &bytes[(size_t(y) * kWidth + x) * perPixel];
                const uint32_t r = (x * 7) & 0xFF, g = (y * 11) & 0xFF, b = ((x + y) * 5) & 0xFF;
                if (format == graphics::ImageFormat::RGB555) {
                    const uint16_t word = uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                    std::memcpy(p, &word, 2);
                    continue;
                }
                uint32_t a = 255;
                if (format == graphics::ImageFormat::ARGB32) {
                    const uint32_t alphas[] = {0, 1, 128, 254, 255};
                    a = alphas[(x + y) % 5];
                }
                const uint32_t top = format == graphics::ImageFormat::RGB24 ? 0x5A : a;
                const uint32_t word = (top << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
                std::memcpy(p, &word, 4);
            }
        return graphics::Image::create(kWidth, kHeight, format, kWidth * graphics::Image::BytesPerPixel(format),
                                       bytes.data(), bytes.size());
    };
    const std::vector<Rect> tiles = {Rect{{0, 0}, {2, 2}}, Rect{{30, 20}, {40, 40}}, Rect{{1, 3}, {33, 17}}};
    for (graphics::ImageFormat format :
         {graphics::ImageFormat::ARGB32, graphics::ImageFormat::RGB24, graphics::ImageFormat::RGB555}) {
        const Ref<graphics::Image> picture = filled(format);
        ASSERT_TRUE(picture);
        for (bool withDeflate : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "format " << int(format) << (withDeflate ? ", deflate" : ", PNG only"));
            std::vector<uint32_t> encodings;
            const std::string message = BrowserHost::encodeTiles(
                *picture, tiles, 1, withDeflate ? BrowserDeflate(deflateWithZipWriter) : nullptr);
            const std::vector<DecodedBrowserTile> decoded = decodeBrowserTiles(message);
            ASSERT_EQ(decoded.size(), tiles.size());
            for (const DecodedBrowserTile& tile : decoded) {
                encodings.push_back(tile.encoding);
                ASSERT_LE(tile.x + tile.width, kWidth);
                ASSERT_LE(tile.y + tile.height, kHeight);
                for (uint32_t y = 0; y < tile.height; ++y)
                    for (uint32_t x = 0; x < tile.width; ++x) {
                        uint8_t expected[4];
                        picture->pixelAt(tile.x + x, tile.y + y, expected);
                        if (tile.encoding == BrowserHost::kTilePNG) expected[3] = 255;
                        const uint8_t* got = &tile.rgba[(size_t(y) * tile.width + x) * 4];
                        ASSERT_EQ(std::memcmp(got, expected, 4), 0)
                            << tile.x + x << "," << tile.y + y << ": " << int(got[0]) << " " << int(got[1]) << " "
                            << int(got[2]) << " " << int(got[3]);
                    }
            }
            EXPECT_EQ(std::count(encodings.begin(), encodings.end(), BrowserHost::kTileDeflatedRGBA) > 0, withDeflate);
        }
    }
}

// The tab's picture is the tiles drawn over one another, as the page draws them: after each turn
// it is the window's, though only pixels that changed went down. A view drawn again the same and
// damage given twice send nothing; a typed character sends its glyph and the caret, not the field;
// a new tab, or a page that sized its canvas again, gets the whole window again.
TEST_F(BrowserHostFixture, OnlyChangedPixelsGoDownAndTheTabShowsTheWindow) {
    std::vector<uint8_t> tab;
    uint32_t width = 0, height = 0;
    // Answers the pixels the turn sent, drawn onto the tab's picture.
    const auto turnDrawn = [&] {
        size_t sent = 0;
        for (const BrowserOutgoing& message : host->turn()) {
            if (!message.binary) continue;
            for (const DecodedBrowserTile& tile : decodeBrowserTiles(message.bytes)) {
                for (uint32_t y = 0; y < tile.height; ++y)
                    std::memcpy(&tab[(size_t(tile.y + y) * width + tile.x) * 4], &tile.rgba[size_t(y) * tile.width * 4],
                                size_t(tile.width) * 4);
                sent += size_t(tile.width) * tile.height;
            }
        }
        return sent;
    };
    const auto tabShowsTheWindow = [&] {
        const graphics::Image* picture = host->compositor().image();
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t expected[4];
                picture->pixelAt(x, y, expected);
                if (std::memcmp(&tab[(size_t(y) * width + x) * 4], expected, 3) != 0) return false;
            }
        return true;
    };
    host->compositor().compose();
    host->window()->addDamage(host->window()->bounds());
    width = host->compositor().image()->width(), height = host->compositor().image()->height();
    tab.assign(size_t(width) * height * 4, 0);
    EXPECT_EQ(turnDrawn(), size_t(width) * height);
    EXPECT_TRUE(tabShowsTheWindow());

    field->setNeedsDisplay();
    host->window()->addDamage(Rect{{90, 90}, {400, 60}});
    host->window()->addDamage(Rect{{90, 90}, {400, 60}});
    EXPECT_EQ(turnDrawn(), 0u);

    ASSERT_TRUE(field->becomeFirstResponder());
    turnDrawn();
    EXPECT_TRUE(tabShowsTheWindow());
    send("{\"t\":\"text\",\"text\":\"W\"}");
    const size_t typed = turnDrawn();
    EXPECT_EQ(field->text()->toUTF8(), "W");
    EXPECT_GT(typed, 0u);
    EXPECT_LT(typed, size_t(300 * 30) / 4);
    EXPECT_TRUE(tabShowsTheWindow());

    // A page sizing its canvas again (to the same size) has emptied it, as a new tab holds nothing.
    for (const bool sized : {true, false}) {
        if (sized)
            send("{\"t\":\"size\",\"w\":" + std::to_string(width) + ",\"h\":" + std::to_string(height) + ",\"dpr\":1}");
        else host->tabConnected();
        std::fill(tab.begin(), tab.end(), 0);
        EXPECT_EQ(turnDrawn(), size_t(width) * height) << sized;
        EXPECT_TRUE(tabShowsTheWindow());
    }
}

TEST_F(BrowserHostFixture, ATapFocusesTheFieldAndTypedTextCostsFewSmallTiles) {
    host->turn();
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"down\",\"x\":150,\"y\":115}]}");
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"up\",\"x\":150,\"y\":115}]}");
    // The tab is told once that typed text now has somewhere to go, and again when it has not.
    const auto inputTold = [](const std::vector<BrowserOutgoing>& out) {
        std::string told;
        for (const BrowserOutgoing& message : out)
            if (!message.binary && message.bytes.find("\"input\"") != std::string::npos) told += message.bytes;
        return told;
    };
    EXPECT_NE(inputTold(host->turn()).find("\"1\""), std::string::npos);
    ASSERT_TRUE(field->isFirstResponder());
    send("{\"t\":\"text\",\"text\":\"Hello\"}");
    host->turn();
    EXPECT_EQ(field->text()->toUTF8(), "Hello");

    send("{\"t\":\"marked\",\"text\":\"\\u304b\",\"selStart\":1}");
    send("{\"t\":\"marked\",\"text\":\"\\u304b\\u3093\",\"selStart\":2}");
    send("{\"t\":\"unmark\"}");
    host->turn();
    EXPECT_EQ(field->text()->view(), u"Hello\u304b\u3093");

    send("{\"t\":\"text\",\"text\":\"x\"}");
    const std::vector<BrowserOutgoing> out = host->turn();
    ASSERT_EQ(out.size(), 1u);
    const std::vector<DecodedBrowserTile> tiles = decodeBrowserTiles(out[0].bytes);
    EXPECT_GE(tiles.size(), 1u);
    EXPECT_LE(tiles.size(), 2u);
    EXPECT_LT(out[0].bytes.size(), 20u * 1024);
    field->resignFirstResponder();
    EXPECT_NE(inputTold(host->turn()).find("\"0\""), std::string::npos);
    EXPECT_EQ(inputTold(host->turn()), "");
}

TEST(BrowserMessages, PageKeysGetTheWindowsNames) {
    struct Row {
        const char* page;
        uint32_t modifiers;
        const char* window;
    };
    for (const Row& row : {Row{"ArrowLeft", 0, "Left"}, Row{"ArrowRight", 0, "Right"}, Row{"ArrowUp", 1, "Shift+Up"},
                           Row{"ArrowDown", 4, "Down"}, Row{"Escape", 0, "Escape"}, Row{"PageDown", 1, "PageDown"},
                           Row{"Enter", 0, "Enter"}, Row{"Delete", 0, "Delete"}, Row{"z", 0, "z"},
                           Row{"\xC3\xA9", 1, "\xC3\xA9"}, Row{"\xF0\x9F\x98\x80", 0, "\xF0\x9F\x98\x80"},
                           Row{"z", 2, ""}, Row{"ArrowLeft", 8, ""}, Row{"F12", 0, ""}, Row{"Shift+Left", 0, ""}}) {
        SCOPED_TRACE(std::string(row.page) + " " + std::to_string(row.modifiers));
        EXPECT_EQ(BrowserWindowKey(row.page, row.modifiers).name(), row.window);
    }
}

TEST_F(BrowserHostFixture, ThePagesArrowKeysMoveTheCaretAndShortcutsTypeNothing) {
    host->turn();
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"down\",\"x\":150,\"y\":115}]}");
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"up\",\"x\":150,\"y\":115}]}");
    send("{\"t\":\"text\",\"text\":\"abc\"}");
    send("{\"t\":\"key\",\"key\":\"ArrowLeft\",\"mods\":0}");
    send("{\"t\":\"key\",\"key\":\"z\",\"mods\":2}");
    send("{\"t\":\"text\",\"text\":\"X\"}");
    host->turn();
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text()->toUTF8(), "abXc");
}

// Typing that follows a touch before any text input has come up waits for the one the touch
// brings (here a field made first 0.35 seconds on, as a tap waiting out a double tap does), and
// reaches it whole and in order; past the hold with nowhere to go, it goes as it always went.
TEST_F(BrowserHostFixture, TypingBeforeTheTouchedTextInputIsUpWaitsForIt) {
    HeadlessClock clock;
    host->turn();
    field->removeFromSuperview();
    Ref<UIView> late = make<UIView>(Rect{{0, 0}, {600, 400}});
    host->window()->rootViewController()->view()->addSubview(late);
    late->addSubview(field);
    const Ref<UITapGestureRecognizer> tap = make<UITapGestureRecognizer>([this](UIGestureRecognizer*) {
        RunLoop::mainRunLoop().performBlockAfterDelay(0.35, [this] { field->becomeFirstResponder(); });
    });
    late->addGestureRecognizer(tap);
    field->setUserInteractionEnabled(false);
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"down\",\"x\":150,\"y\":115}]}");
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"up\",\"x\":150,\"y\":115}]}");
    host->turn();
    clock.advance(0.1);
    send("{\"t\":\"text\",\"text\":\"ab\"}");
    send("{\"t\":\"key\",\"key\":\"ArrowLeft\",\"mods\":0}");
    send("{\"t\":\"text\",\"text\":\"X\"}");
    host->turn();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(host->heldTyping(), 3u);
    clock.advance(0.3);
    host->turn();
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(host->heldTyping(), 0u);
    EXPECT_EQ(field->text()->toUTF8(), "aXb");

    // A touch that brings up nothing: what was typed waits out the hold and then goes nowhere,
    // and typing after the hold is not held.
    field->resignFirstResponder();
    late->removeGestureRecognizer(tap.get());
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"down\",\"x\":500,\"y\":300}]}");
    send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"up\",\"x\":500,\"y\":300}]}");
    send("{\"t\":\"text\",\"text\":\"lost\"}");
    host->turn();
    EXPECT_EQ(host->heldTyping(), 1u);
    clock.advance(BrowserHost::kTypingHoldSeconds);
    host->turn();
    EXPECT_EQ(host->heldTyping(), 0u);
    send("{\"t\":\"text\",\"text\":\"later\"}");
    host->turn();
    EXPECT_EQ(host->heldTyping(), 0u);
    field->becomeFirstResponder();
    host->turn();
    EXPECT_EQ(field->text()->toUTF8(), "aXb");
}

TEST_F(BrowserHostFixture, TheTabsWidthPicksTheLayoutAndAFullQueueRefusesMore) {
    std::vector<bool> layouts;
    host->setLayoutChanged([&](bool phone) { layouts.push_back(phone); });
    send("{\"t\":\"size\",\"w\":375,\"h\":667,\"dpr\":2}");
    host->turn();
    EXPECT_TRUE(host->isPhoneLayout());
    EXPECT_EQ(host->window()->bounds().size, (Size{375, 667}));
    EXPECT_EQ(host->compositor().image()->width(), 750u);
    send("{\"t\":\"size\",\"w\":1280,\"h\":800}");
    host->turn();
    EXPECT_FALSE(host->isPhoneLayout());
    EXPECT_EQ(layouts, (std::vector<bool>{true, false}));

    BrowserMessageError error;
    size_t taken = 0;
    while (host->receiveText("{\"t\":\"key\",\"key\":\"a\"}", error) && taken < 10000) ++taken;
    EXPECT_EQ(taken, BrowserEventQueue::kMostQueuedEvents);
    host->turn();
    EXPECT_TRUE(host->receiveText("{\"t\":\"key\",\"key\":\"a\"}", error));
}

// What a tab's size may make the window's picture take is bounded: a size past it at a pixel
// ratio of 2 is drawn at 1, and one past it even so keeps its shape within the bound.
TEST_F(BrowserHostFixture, ATabsSizeTakesNoMoreThanTheBoundedPicture) {
    struct Case {
        const char* message;
        Size window;
        uint32_t pixelWidth, pixelHeight;
    };
    // clang-format off
    const Case cases[] = {
        {"{\"t\":\"size\",\"w\":1280,\"h\":800,\"dpr\":2}", {1280, 800}, 2560, 1600},
        {"{\"t\":\"size\",\"w\":3000,\"h\":2000,\"dpr\":2}", {3000, 2000}, 3000, 2000},
        {"{\"t\":\"size\",\"w\":32768,\"h\":1000}", {8192, 1000}, 8192, 1000},
        {"{\"t\":\"size\",\"w\":32768,\"h\":30000,\"dpr\":2}", {4096, 4096}, 4096, 4096},
        {"{\"t\":\"size\",\"w\":1024,\"h\":768}", {1024, 768}, 1024, 768},
    };
    // clang-format on
    for (const Case& c : cases) {
        send(c.message);
        host->turn();
        EXPECT_EQ(host->window()->bounds().size, c.window) << c.message;
        ASSERT_TRUE(host->compositor().image()) << c.message;
        EXPECT_EQ(host->compositor().image()->width(), c.pixelWidth) << c.message;
        EXPECT_EQ(host->compositor().image()->height(), c.pixelHeight) << c.message;
        EXPECT_LE(double(c.pixelWidth) * c.pixelHeight, BrowserHost::kMostWindowPixels);
    }
}

struct RotationCountingController : UIViewController {
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double) override {
        turns.push_back(orientation);
    }
    std::vector<UIInterfaceOrientation> turns;
};

TEST(BrowserHost, ATabTurnedTheOtherWayRotatesTheWindowOnceAndKeepsTheTabsSize) {
    BrowserHost host;
    auto controller = make<RotationCountingController>();
    host.window()->setRootViewController(controller);
    host.tabConnected();
    host.turn();
    BrowserMessageError error;
    for (const char* size : {"{\"t\":\"size\",\"w\":768,\"h\":1024}", "{\"t\":\"size\",\"w\":800,\"h\":1100}",
                             "{\"t\":\"size\",\"w\":1100,\"h\":800}"}) {
        ASSERT_TRUE(host.receiveText(size, error));
        host.turn();
    }
    EXPECT_EQ(controller->turns, (std::vector<UIInterfaceOrientation>{UIInterfaceOrientation::Portrait,
                                                                      UIInterfaceOrientation::LandscapeRight}));
    EXPECT_EQ(host.window()->bounds().size, (Size{1100, 800}));
    EXPECT_EQ(host.window()->interfaceOrientation(), UIInterfaceOrientation::LandscapeRight);
}

TEST_F(BrowserHostFixture, AClosedTabLeavesTheApplicationInTheBackgroundUntilOneReturns) {
    UIApplication* application = UIApplication::sharedApplication();
    host->turn();
    EXPECT_EQ(application->applicationState(), UIApplicationState::Active);
    send("{\"t\":\"visibility\",\"visible\":false}");
    host->turn();
    EXPECT_EQ(application->applicationState(), UIApplicationState::Background);
    send("{\"t\":\"visibility\",\"visible\":true}");
    host->turn();
    EXPECT_EQ(application->applicationState(), UIApplicationState::Active);
    host->tabDisconnected();
    EXPECT_TRUE(host->turn().empty());
    EXPECT_EQ(application->applicationState(), UIApplicationState::Background);
    host->tabConnected();
    EXPECT_FALSE(host->turn().empty());
    EXPECT_EQ(application->applicationState(), UIApplicationState::Active);
}

// A relaunch (the tab crossed the tablet width) sends the new launch to the background and back:
// the next turn makes it active again and sends the whole window with its title.
TEST_F(BrowserHostFixture, ARelaunchedApplicationBecomesActiveAgainAtTheNextTurn) {
    UIApplication* application = UIApplication::sharedApplication();
    host->turn();
    ASSERT_EQ(application->applicationState(), UIApplicationState::Active);
    host->applicationWillRelaunch();
    EXPECT_EQ(application->applicationState(), UIApplicationState::Background);
    const std::vector<BrowserOutgoing> out = host->turn();
    EXPECT_EQ(application->applicationState(), UIApplicationState::Active);
    ASSERT_EQ(out.size(), 2u);
    const std::vector<DecodedBrowserTile> tiles = decodeBrowserTiles(out[0].bytes);
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles[0].width * tiles[0].height,
              uint32_t(host->window()->bounds().size.width * host->window()->bounds().size.height));
    EXPECT_NE(out[1].bytes.find("\"title\""), std::string::npos);
}

// The tab's title: the root's own, else the top of the first navigation stack on show (a split
// view's browser column), a hidden or folded one passed over; else the application's name.
TEST_F(BrowserHostFixture, TheTitleComesFromTheFirstNavigationStackOnShow) {
    const auto titleSent = [&]() -> std::string {
        for (const BrowserOutgoing& message : host->turn())
            if (!message.binary && message.bytes.find("\"title\"") != std::string::npos) return message.bytes;
        return "";
    };
    auto split = make<UIViewController>();
    host->window()->setRootViewController(split);
    EXPECT_NE(titleSent().find("\"Tessary\""), std::string::npos);
    auto hiddenTop = make<UIViewController>();
    hiddenTop->setTitle(String::literal(u"Hidden"));
    auto hidden = make<UINavigationController>(hiddenTop);
    hidden->view()->setHidden(true);
    split->view()->addSubview(hidden->view());
    auto folder = make<UIViewController>();
    folder->setTitle(String::literal(u"Projects"));
    auto column = make<UINavigationController>(folder);
    split->view()->addSubview(column->view());
    EXPECT_NE(titleSent().find("\"Projects\""), std::string::npos);
    // A document opened full screen folds the column to no width: the document names the tab.
    auto letter = make<UIViewController>();
    letter->setTitle(String::literal(u"Letter"));
    auto document = make<UINavigationController>(letter);
    split->view()->addSubview(document->view());
    column->view()->setFrame(RectMake(0, 0, 0, 768));
    EXPECT_NE(titleSent().find("\"Letter\""), std::string::npos);
    split->setTitle(String::literal(u"Own"));
    EXPECT_NE(titleSent().find("\"Own\""), std::string::npos);
}

// The page finds views by the words a person reads on them: a button by its title (its own
// title label inside it is the same button), a bar item shown as a picture by its title, a
// segment by its own, a label by its text; only what is on show and within reach of a touch,
// front to back. The answer goes down after the turn that handled what came before the question.
TEST_F(BrowserHostFixture, FindsViewsByTheWordsOnThemOnlyWhereATouchReachesThem) {
    UIView* root = host->window()->rootViewController()->view();
    const auto button = [&](const char16_t* title, Rect frame) {
        Ref<UIButton> made = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
        made->setTitle(String::literal(title));
        made->setFrame(frame);
        root->addSubview(made);
        made->layoutIfNeeded();
        return made;
    };
    const Ref<UIButton> save = button(u"Save", {{20, 300}, {100, 40}});
    const Ref<UIButton> again = button(u"Save", {{200, 300}, {100, 40}});
    const Ref<UIButton> hidden = button(u"Hidden", {{20, 400}, {100, 40}});
    hidden->setHidden(true);
    // Clipped away by its superview, and covered by a view lying over it.
    auto clipper = make<UIView>(Rect{{400, 300}, {50, 50}});
    clipper->setClipsToBounds(true);
    root->addSubview(clipper);
    Ref<UIButton> clipped = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    clipped->setTitle(String::literal(u"Clipped"));
    clipped->setFrame({{60, 0}, {80, 40}});
    clipper->addSubview(clipped);
    const Ref<UIButton> covered = button(u"Covered", {{500, 300}, {100, 40}});
    root->addSubview(make<UIView>(Rect{{480, 280}, {200, 100}}));
    auto label = make<UILabel>(Rect{{20, 500}, {200, 20}});
    label->setText(String::literal(u"Projects"));
    label->setUserInteractionEnabled(false);
    root->addSubview(label);
    auto segments = make<UISegmentedControl>(std::vector<Ref<String>>{String::literal(u"B"), String::literal(u"I")});
    segments->setFrame({{300, 500}, {100, 30}});
    // A segment's own words stand for its picture or title.
    segments->setAccessibilityLabelForSegment(String::literal(u"Bold"), 0);
    root->addSubview(segments);
    auto pictured = make<UIBarButtonItem>(String::literal(u"New Folder"), UIBarButtonItem::StylePlain, [] {});
    pictured->setImage(make<UIImage>(
        make<graphics::Image>(16, 16, graphics::ImageFormat::ARGB32, 64, std::vector<uint8_t>(16 * 64, 0xFF)), 1));
    auto item = make<UIBarButtonItemView>(pictured);
    item->setFrame({{20, 600}, {40, 30}});
    root->addSubview(item);
    host->turn();

    const auto inWindow = [](UIView* view) { return view->convertRectToView(view->bounds(), nullptr); };
    const auto framesOf = [&](const char16_t* words) { return host->framesLabelled(words); };
    EXPECT_EQ(framesOf(u"Save"), (std::vector<Rect>{inWindow(again.get()), inWindow(save.get())}))
        << "front to back, each once";
    EXPECT_EQ(framesOf(u"Projects"), (std::vector<Rect>{inWindow(label.get())})) << "a label under no control";
    EXPECT_EQ(framesOf(u"I"),
              (std::vector<Rect>{segments->convertRectToView(segments->rectForSegmentAtIndex(1), nullptr)}));
    EXPECT_EQ(framesOf(u"Bold"),
              (std::vector<Rect>{segments->convertRectToView(segments->rectForSegmentAtIndex(0), nullptr)}));
    EXPECT_EQ(framesOf(u"New Folder"), (std::vector<Rect>{inWindow(item.get())})) << "a picture item by its title";
    for (const char16_t* unseen : {u"Hidden", u"Clipped", u"Covered", u"Sav", u"B", u""})
        EXPECT_TRUE(framesOf(unseen).empty()) << String::create(std::u16string_view(unseen))->toUTF8();
    // An alert over the screen: its own button is found, the screen's under its dimming are not.
    const Ref<UIAlertView> shown =
        UIAlertView::alertWithTitle(String::literal(u"Close"), nullptr, nullptr, String::literal(u"Save"), nullptr);
    shown->show();
    host->turn();
    const std::vector<Rect> withAlert = framesOf(u"Save");
    ASSERT_EQ(withAlert.size(), 1u);
    EXPECT_EQ(withAlert[0], inWindow(shown->buttons()[0].get()));
    shown->dismissWithClickedButtonIndex(0);
    host->turn();

    // The message: a tap hides the button it asks about next, in the same turn.
    save->setTouchUpInsideAction([&] { save->setHidden(true); });
    const Rect tapped = inWindow(save.get());
    const std::string at = ",\"x\":" + std::to_string(int(tapped.origin.x + 50)) +
                           ",\"y\":" + std::to_string(int(tapped.origin.y + 20)) + "}]}";
    send("{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"down\"" + at);
    send("{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"up\"" + at);
    send("{\"t\":\"find\",\"id\":7,\"label\":\"Save\"}");
    std::string answer;
    for (const BrowserOutgoing& message : host->turn())
        if (message.bytes.rfind("{\"t\":\"found\"", 0) == 0) answer = message.bytes;
    const Rect left = inWindow(again.get());
    const auto number = [](float v) { return std::to_string(int(v)) + ".0"; };
    EXPECT_EQ(answer, "{\"t\":\"found\",\"id\":7,\"frames\":[[" + number(left.origin.x) + "," + number(left.origin.y) +
                          ",100.0,40.0]]}");
}

// What the window draws, as the page's checks read it: each text on show with where it stands
// (a text clipped away is not), where given words stand within their run, and a control given a
// picture that draws only its title.
TEST_F(BrowserHostFixture, TellsWhatTheWindowDrawsAndWhereWordsStand) {
    UIView* root = host->window()->rootViewController()->view();
    auto label = make<UILabel>(Rect{{20, 500}, {300, 20}});
    label->setText(String::literal(u"Projects overview"));
    root->addSubview(label);
    auto clipper = make<UIView>(Rect{{400, 300}, {50, 50}});
    clipper->setClipsToBounds(true);
    root->addSubview(clipper);
    auto away = make<UILabel>(Rect{{60, 0}, {200, 20}});
    away->setText(String::literal(u"Clipped words"));
    clipper->addSubview(away);
    const auto picture = [] {
        return make<UIImage>(
            make<graphics::Image>(16, 16, graphics::ImageFormat::ARGB32, 64, std::vector<uint8_t>(16 * 64, 0xFF)), 1);
    };
    auto pictured = make<UIBarButtonItem>(String::literal(u"New Folder"), UIBarButtonItem::StylePlain, [] {});
    pictured->setImage(picture());
    auto item = make<UIBarButtonItemView>(pictured);
    item->setFrame({{20, 600}, {40, 30}});
    root->addSubview(item);
    // A button that draws its title (its label) but never the picture it was given.
    class TitleOnlyButton : public UIButton {
    public:
        TitleOnlyButton() : UIButton(ButtonTypeCustom) {}
        void drawRect(const Rect&, graphics::Context*) override {}
    };
    auto titleOnly = make<TitleOnlyButton>();
    titleOnly->setTitle(String::literal(u"Print"));
    titleOnly->setImage(picture(), UIControlStateNormal);
    titleOnly->setFrame({{200, 600}, {100, 40}});
    root->addSubview(titleOnly);
    // One more, clipped away: nothing of it shows.
    auto hiddenTitleOnly = make<TitleOnlyButton>();
    hiddenTitleOnly->setTitle(String::literal(u"Away"));
    hiddenTitleOnly->setImage(picture(), UIControlStateNormal);
    hiddenTitleOnly->setFrame({{60, 0}, {80, 40}});
    clipper->addSubview(hiddenTitleOnly);
    host->turn();

    const std::vector<DrawnText> texts = WindowDrawnTexts(host->window());
    const auto drawn = [&](std::u16string_view text) {
        return std::find_if(texts.begin(), texts.end(), [&](const DrawnText& d) { return d.text == text; });
    };
    const auto within = [](const Rect& inner, const Rect& outer) {
        return RectContainsRect(RectInset(outer, -2, -2), inner) && inner.size.width > 0;
    };
    ASSERT_NE(drawn(u"Projects overview"), texts.end());
    EXPECT_TRUE(within(drawn(u"Projects overview")->frame, label->frame()));
    ASSERT_NE(drawn(u"Print"), texts.end());
    EXPECT_TRUE(within(drawn(u"Print")->frame, titleOnly->frame()));
    EXPECT_EQ(drawn(u"Clipped words"), texts.end()) << "clipped away by its superview";

    // "overview" stands in the right part of its run, within the label's line.
    const std::vector<Rect> words = WindowFramesOfWords(host->window(), u"overview");
    ASSERT_EQ(words.size(), 1u);
    const Rect whole = drawn(u"Projects overview")->frame;
    EXPECT_GT(RectGetMinX(words[0]), RectGetMinX(whole) + 0.4 * whole.size.width);
    EXPECT_NEAR(RectGetMaxX(words[0]), RectGetMaxX(whole), 1);
    EXPECT_TRUE(within(words[0], label->frame()));
    EXPECT_TRUE(WindowFramesOfWords(host->window(), u"Clipped").empty());

    const std::vector<PicturelessControl> pictureless = WindowPicturelessControls(host->window());
    ASSERT_EQ(pictureless.size(), 1u) << "the bar item draws its picture; one clipped away is not on show";
    EXPECT_EQ(pictureless[0].label, u"Print");
    EXPECT_EQ(pictureless[0].frame, titleOnly->frame());

    // Asked by the page: the same, in one answer.
    send("{\"t\":\"find\",\"id\":9,\"what\":\"drawn\"}");
    send("{\"t\":\"find\",\"id\":10,\"what\":\"words\",\"label\":\"overview\"}");
    std::string all, found;
    for (const BrowserOutgoing& message : host->turn()) {
        if (message.bytes.rfind("{\"t\":\"found\",\"id\":9", 0) == 0) all = message.bytes;
        if (message.bytes.rfind("{\"t\":\"found\",\"id\":10", 0) == 0) found = message.bytes;
    }
    EXPECT_NE(all.find("[\"Projects overview\","), std::string::npos) << all.substr(0, 300);
    EXPECT_NE(all.find("\"pictureless\":[[\"Print\",200.0,600.0,100.0,40.0]]"), std::string::npos)
        << all.substr(0, 300);
    EXPECT_NE(found.find("\"frames\":[["), std::string::npos) << found;
}

// The pointer's shape follows the mouse resting over the window: text over a field that takes
// input, a hand over a button, the arrow elsewhere; sent only when it changes.
TEST_F(BrowserHostFixture, ThePointersShapeFollowsWhatTheMouseRestsOn) {
    Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    button->setFrame(Rect{{100, 300}, {120, 40}});
    host->window()->rootViewController()->view()->addSubview(button);
    host->turn();
    auto cursorAfterHover = [&](float x, float y) {
        send("{\"t\":\"hover\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}");
        std::string shape;
        for (const BrowserOutgoing& message : host->turn())
            if (message.bytes.rfind("{\"t\":\"cursor\"", 0) == 0) shape = message.bytes;
        return shape;
    };
    EXPECT_EQ(cursorAfterHover(150, 110), "{\"t\":\"cursor\",\"shape\":\"text\"}");
    EXPECT_EQ(cursorAfterHover(160, 115), "") << "unchanged: nothing sent";
    EXPECT_EQ(cursorAfterHover(150, 320), "{\"t\":\"cursor\",\"shape\":\"pointer\"}");
    button->setEnabled(false);
    EXPECT_EQ(cursorAfterHover(151, 320), "{\"t\":\"cursor\",\"shape\":\"default\"}");
    EXPECT_EQ(cursorAfterHover(150, 110), "{\"t\":\"cursor\",\"shape\":\"text\"}");
    EXPECT_EQ(cursorAfterHover(600, 600), "{\"t\":\"cursor\",\"shape\":\"default\"}");
}

// A responder with a menu: it offers Copy.
class BrowserTestMenuOwner : public UIView {
public:
    using UIView::UIView;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, Object*) const override { return action == "copy:"; }
};

// An edit menu stays up while the mouse rests over the window (the pointer's shape is looked
// up without the hit test a touch makes, which dismisses a menu), a view under its backdrop is
// found by its words, and a touch outside it still dismisses it.
TEST_F(BrowserHostFixture, AMenuStaysUpUnderTheRestingMouse) {
    Ref<BrowserTestMenuOwner> owner = make<BrowserTestMenuOwner>(Rect{{100, 400}, {200, 100}});
    host->window()->rootViewController()->view()->addSubview(owner);
    ASSERT_TRUE(owner->becomeFirstResponder());
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(owner->bounds(), owner.get());
    menu->setMenuVisible(true, false);
    ASSERT_TRUE(menu->isMenuVisible());
    for (const auto& [x, y] : {std::pair{150, 450}, {600, 600}, {20, 20}}) {
        send("{\"t\":\"hover\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}");
        host->turn();
        host->turn();
        EXPECT_TRUE(menu->isMenuVisible()) << "mouse resting at " << x << ", " << y;
    }
    // A button under the menu's backdrop, which a touch passes through, is found where it shows,
    // and looking leaves the menu up.
    Ref<UIButton> under = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    under->setTitle(String::literal(u"Under"));
    under->setFrame(Rect{{400, 600}, {100, 40}});
    host->window()->rootViewController()->view()->addSubview(under);
    host->turn();
    EXPECT_EQ(host->framesLabelled(u"Under").size(), 1u);
    EXPECT_TRUE(menu->isMenuVisible());
    send("{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"down\",\"x\":600,\"y\":700}]}");
    send("{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"up\",\"x\":600,\"y\":700}]}");
    host->turn();
    host->turn();
    EXPECT_FALSE(menu->isMenuVisible());
    owner->resignFirstResponder();
}

// "Open In" offers the file to the tab as a download, whole and under its own name; with no host
// there is nothing to offer it to.
TEST_F(BrowserHostFixture, OpenInOffersTheFileAsADownload) {
    host->turn();
    const std::string path = ::testing::TempDir() + "/Open In report.xlsx";
    const std::string bytes = std::string("PK\x03\x04", 4) + std::string(3000, 'x');
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    Ref<UIDocumentInteractionController> menu =
        UIDocumentInteractionController::interactionControllerWithURL(String::fromUTF8(path).get());
    ASSERT_TRUE(menu->presentOpenInMenuFromBarButtonItem(nullptr, true));
    const std::vector<BrowserOutgoing> out = host->turn();
    const auto offer =
        std::find_if(out.begin(), out.end(), [](const BrowserOutgoing& m) { return m.download != nullptr; });
    ASSERT_NE(offer, out.end());
    EXPECT_EQ(offer->downloadName, "Open In report.xlsx");
    EXPECT_EQ(std::string(offer->download->begin(), offer->download->end()), bytes);
    EXPECT_NE(offer->bytes.find("\"t\":\"download\""), std::string::npos);
    // A file gone before the menu is shown is offered to no one.
    std::filesystem::remove(path);
    EXPECT_TRUE(menu->presentOpenInMenuFromBarButtonItem(nullptr, true));
    for (const BrowserOutgoing& message : host->turn()) EXPECT_EQ(message.download, nullptr);
    host.reset();
    EXPECT_FALSE(UIDocumentInteractionController::interactionControllerWithURL(String::fromUTF8(path).get())
                     ->presentOpenInMenuFromBarButtonItem(nullptr, true));
}

// What the application opens outside itself goes to the tab as a new tab's address: a web
// view's link to another site among them. Only web and mail addresses are let through.
TEST_F(BrowserHostFixture, AddressesTheApplicationOpensGoToTheTabAsNewTabs) {
    host->turn();
    UIApplication* application = UIApplication::sharedApplication();
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.org/help?page=2", true},
                 {"HTTP://example.org/", true},
                 {"mailto:someone@example.org", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"data:text/html,<b>x</b>", false},
                 {"https://", false},
                 {"https://example.org/a b", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<String> url = String::fromUTF8(c.url);
        EXPECT_EQ(application->canOpenURL(url.get()), c.opens);
        EXPECT_EQ(application->openURL(url.get()), c.opens);
        std::vector<BrowserOutgoing> out = host->turn();
        size_t opened = 0;
        for (const BrowserOutgoing& message : out)
            if (message.bytes.find("\"t\":\"open\"") != std::string::npos) {
                ++opened;
                EXPECT_NE(message.bytes.find("example.org"), std::string::npos) << message.bytes;
            }
        EXPECT_EQ(opened, c.opens ? 1u : 0u);
    }

    Ref<UIWebView> web = make<UIWebView>(Rect{{0, 200}, {400, 200}});
    host->window()->rootViewController()->view()->addSubview(web);
    web->loadHTMLString("<p><a href=\"https://example.org/guide\">The guide online</a></p>");
    host->turn();
    BrowserMessageError error;
    const std::string down = "{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"down\",\"x\":40,\"y\":220}]}";
    const std::string up = "{\"t\":\"touch\",\"touches\":[{\"id\":1,\"phase\":\"up\",\"x\":40,\"y\":220}]}";
    ASSERT_TRUE(host->receiveText(down, error));
    host->turn();
    ASSERT_TRUE(host->receiveText(up, error));
    std::vector<BrowserOutgoing> out = host->turn();
    ASSERT_EQ(web->linksForHost(), (std::vector<std::string>{"https://example.org/guide"}));
    bool opened = false;
    for (const BrowserOutgoing& message : out)
        opened = opened || message.bytes == "{\"t\":\"open\",\"url\":\"https://example.org/guide\"}";
    EXPECT_TRUE(opened);
}

TEST_F(BrowserHostFixture, TheApplicationsCopyAndPrintJobsGoDownButAPasteIsNotEchoed) {
    host->turn();
    UIPasteboard::generalPasteboard()->setString(u"copied text"_s.get());
    std::vector<BrowserOutgoing> out = host->turn();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, "{\"t\":\"clipboard\",\"text\":\"copied text\"}");

    // Pasted text reaches the field and becomes the pasteboard's, without coming back down.
    field->becomeFirstResponder();
    send("{\"t\":\"paste\",\"text\":\"from outside\"}");
    out = host->turn();
    EXPECT_EQ(field->text()->toUTF8(), "from outside");
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string()->toUTF8(), "from outside");
    for (const BrowserOutgoing& message : out) EXPECT_EQ(message.bytes.find("clipboard"), std::string::npos);

    // A pasted picture is the pasteboard's PNG, not typed into the field.
    const std::string head = "{\"t\":\"paste\",\"type\":\"image/png\"}";
    const std::vector<uint8_t> picture = binaryBrowserMessage(head, "\x89PNG-bytes", uint32_t(head.size()));
    BrowserMessageError error;
    ASSERT_TRUE(host->receiveBinary(picture.data(), picture.size(), error));
    ASSERT_EQ(error, BrowserMessageError::None);
    out = host->turn();
    const Ref<Data> png = UIPasteboard::generalPasteboard()->dataForPasteboardType(kUTTypePNG);
    ASSERT_TRUE(png);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png->bytes()), png->length()), "\x89PNG-bytes");
    EXPECT_EQ(field->text()->toUTF8(), "from outside");
    for (const BrowserOutgoing& message : out) EXPECT_EQ(message.bytes.find("clipboard"), std::string::npos);

    // Offers past the bound while no tab takes them keep the newest.
    host->tabDisconnected();
    for (size_t i = 0; i < BrowserHost::kMostPendingDownloads + 2; ++i)
        host->offerDownload("report " + std::to_string(i) + ".pdf", {uint8_t(i)});
    host->tabConnected();
    out = host->turn();
    std::vector<std::string> offered;
    for (const BrowserOutgoing& message : out) {
        if (!message.download) continue;
        offered.push_back(message.downloadName);
        EXPECT_NE(message.bytes.find(message.downloadPath), std::string::npos);
        EXPECT_EQ(message.downloadPath.size(), std::string("/download/").size() + 64);
    }
    ASSERT_EQ(offered.size(), BrowserHost::kMostPendingDownloads);
    EXPECT_EQ(offered.front(), "report 2.pdf");
    EXPECT_EQ(offered.back(), "report 9.pdf");
}

TEST_F(BrowserHostFixture, TheSecondScreensTabShowsTheWindowPutOnIt) {
    host->turn();
    std::vector<Ref<UIWindow>> shows;
    // As a slide show does: a window of its own on the screen that connected.
    const uint64_t observer = NotificationCenter::defaultCenter().addObserver(
        String::create(std::u16string_view(UIScreenDidConnectNotification)), [&](const String*, const Dictionary*) {
            const Ref<UIScreen> screen = UIScreen::screens().back();
            Ref<UIWindow> show = make<UIWindow>(screen->bounds());
            show->setScreen(screen);
            show->setBackgroundColor(UIColor::blackColor());
            Ref<UIView> slide = make<UIView>(Rect{{100, 100}, {200, 150}});
            slide->setBackgroundColor(UIColor::whiteColor());
            show->addSubview(slide);
            show->setHidden(false);
            shows.push_back(show);
        });
    host->secondScreenConnected({800, 600});
    ASSERT_EQ(shows.size(), 1u);
    std::vector<BrowserOutgoing> out = host->turn();
    std::vector<DecodedBrowserTile> tiles;
    for (const BrowserOutgoing& message : out)
        if (message.secondScreen) tiles = decodeBrowserTiles(message.bytes);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].width, 800u);
    EXPECT_EQ(tiles[0].height, 600u);
    // The slide's white inside, the black around it.
    EXPECT_EQ(tiles[0].rgba[(size_t(150) * 800 + 200) * 4], 255);
    EXPECT_EQ(tiles[0].rgba[(size_t(50) * 800 + 50) * 4], 0);
    // The main window's tab got nothing of it.
    for (const BrowserOutgoing& message : out) EXPECT_TRUE(message.secondScreen || !message.binary);

    host->secondScreenResized({1280, 720});
    EXPECT_EQ(shows[0]->bounds().size, (Size{1280, 720}));
    host->turn();
    // The show's window hidden and let go (the show ended): the tab is painted black, once, not
    // left with the last slide, and the window gone is not drawn.
    shows[0]->setHidden(true);
    shows.clear();
    tiles.clear();
    for (const BrowserOutgoing& message : host->turn())
        if (message.secondScreen) tiles = decodeBrowserTiles(message.bytes);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].width, 1280u);
    EXPECT_EQ(tiles[0].height, 720u);
    EXPECT_EQ(tiles[0].rgba[(size_t(150) * 1280 + 200) * 4], 0);
    EXPECT_EQ(tiles[0].rgba[(size_t(150) * 1280 + 200) * 4 + 3], 255);
    for (const BrowserOutgoing& message : host->turn()) EXPECT_FALSE(message.secondScreen);
    host->secondScreenDisconnected();
    EXPECT_EQ(UIScreen::screens().size(), 1u);
    NotificationCenter::defaultCenter().removeObserver(observer);
}

// A screen that asks with an alert or a sheet and is their delegate, as the shell's screens are:
// it goes with the launch that made it.
struct AskingScreen : UIViewController, UIAlertViewDelegate, UIActionSheetDelegate {
    static std::vector<std::string>& calls() {
        static std::vector<std::string> list;
        return list;
    }
    void alertView(UIAlertView*, int32_t i) override { calls().push_back("alert " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(UIAlertView*, int32_t) override { calls().push_back("alert gone"); }
    void actionSheetClickedButtonAtIndex(UIActionSheet*, int32_t i) override {
        calls().push_back("sheet " + std::to_string(i));
    }
    void actionSheetDidDismissWithButtonIndex(UIActionSheet*, int32_t) override { calls().push_back("sheet gone"); }
};

// An alert or a sheet standing when the tab crosses the tablet width and the application launches
// again for the other layout: the relaunch takes it down, and a tap where its button stood reaches
// neither it nor the screen that asked, which went with the old launch.
TEST_F(BrowserHostFixture, AnAlertOrSheetStandingAtARelaunchGoesWithTheScreenThatAsked) {
    enum class Ask : uint8_t { Alert, Sheet };
    for (const Ask ask : {Ask::Alert, Ask::Sheet}) {
        SCOPED_TRACE(ask == Ask::Alert ? "alert" : "sheet");
        AskingScreen::calls().clear();
        bool relaunch = false;
        host->setLayoutChanged([&](bool) { relaunch = true; });
        // A launch's screen in the window, asking.
        Ref<AskingScreen> screen = make<AskingScreen>();
        host->window()->setRootViewController(screen);
        const Ref<MutableArray> others = MutableArray::create();
        others->addObject(String::literal(u"Delete"));
        if (ask == Ask::Alert)
            UIAlertView::alertWithTitle(String::literal(u"Delete?"), nullptr, screen.get(), String::literal(u"Cancel"),
                                        others.get())
                ->show();
        else
            make<UIActionSheet>(String::literal(u"Delete?"), screen.get(), String::literal(u"Cancel"), nullptr,
                                others.get())
                ->showInView(screen->view());
        host->turn();
        const WeakRef<AskingScreen> screenThatAsked = screen.get();
        UIView* asked = nullptr;
        for (const Ref<UIView>& child : host->window()->subviews())
            if (dynamic_cast<UIAlertView*>(child.get()) || dynamic_cast<UIActionSheet*>(child.get()))
                asked = child.get();
        ASSERT_TRUE(asked);
        const Ref<UIView> keptForTheCheck(asked);
        UIButton* button = nullptr;
        if (auto* alert = dynamic_cast<UIAlertView*>(asked)) button = alert->buttons()[1].get();
        if (auto* sheet = dynamic_cast<UIActionSheet*>(asked)) button = sheet->buttons()[0].get();
        ASSERT_TRUE(button);
        const Point at = button->convertPointToView(
            {float(button->bounds().size.width / 2), float(button->bounds().size.height / 2)}, nullptr);

        // Narrower than the tablet width and back, a relaunch for each crossing: the next launch
        // puts a screen of its own in the window, and the one before goes with its delegate.
        for (const char* size : {"{\"t\":\"size\",\"w\":600,\"h\":800}", "{\"t\":\"size\",\"w\":1024,\"h\":768}"}) {
            send(size);
            host->turn();
            ASSERT_TRUE(relaunch);
            relaunch = false;
            host->applicationWillRelaunch();
            screen = make<AskingScreen>();
            host->window()->setRootViewController(screen);
            host->turn();
        }
        EXPECT_FALSE(screenThatAsked.get());
        EXPECT_FALSE(keptForTheCheck->superview());
        EXPECT_FALSE(UIAlertView::currentAlert());
        const std::string x = std::to_string(int(at.x)), y = std::to_string(int(at.y));
        send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"down\",\"x\":" + x + ",\"y\":" + y + "}]}");
        send("{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"up\",\"x\":" + x + ",\"y\":" + y + "}]}");
        host->turn();
        // What it held answered nothing, and was told nothing on the way out either.
        if (auto* alert = dynamic_cast<UIAlertView*>(keptForTheCheck.get())) {
            EXPECT_FALSE(alert->isVisible());
            alert->dismissWithClickedButtonIndex(1);
        }
        EXPECT_TRUE(AskingScreen::calls().empty()) << AskingScreen::calls().front();
    }
    UIAlertView::takeShownAlerts();
}

}  // namespace
}  // namespace tsr
