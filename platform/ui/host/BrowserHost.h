#pragma once
// The browser host's application side: one window, shown in a browser tab. What the page sends
// (BrowserMessages.h) is queued as it arrives and handed to the window between turns of the run
// loop, which runs on the real clock; after each turn the damaged part of the window goes down as
// tiles (BrowserHost::encodeTiles), with the title when it changed, the general pasteboard's text
// when the application copied, files offered for download (print jobs go there) and the addresses
// the application opens outside itself (a new tab each, {"t":"open","url":…}), the files "Open In"
// offers (downloads too), and the pointer's
// shape where the mouse rests when it changes ({"t":"cursor","shape":…}), and whether a text input
// takes the keys when that changes ({"t":"input","active":"1"} or "0"). The sockets are
// BrowserHostServer's; this class knows none, so tests drive it with messages and read what it
// would send.
//
// Tiles, one binary message a turn, only of what was damaged: the byte 1, a 16-bit count, then per
// tile its x, y, width and height in pixels (16 bits each), its encoding (0: PNG, 1: RGBA rows
// deflated, no zlib or gzip wrapping; one for each tile, by its size) and its length (32 bits),
// then its bytes; all little-endian.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UIWindow.h"
#include "platform/ui/host/BrowserMessages.h"
#include "platform/ui/host/WindowCompositor.h"

namespace tsr {

// Deflates the bytes into out (raw deflate); false when it cannot. The host is given one so that
// the platform needs no compressor of its own.
using BrowserDeflate = std::function<bool(const uint8_t* bytes, size_t length, std::vector<uint8_t>& out)>;

// A rectangle of a picture in whole pixels.
struct BrowserPixelBox {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const BrowserPixelBox&) const = default;
};

// The pixels of a window's picture the tab was last sent. Damage is drawn generously (a view that
// draws itself again the same, a shadow's whole caster, one area damaged twice in a turn): of the
// damaged rectangles only the pixels that really changed go down, so a typed glyph costs its own
// few pixels to encode, send and decode whatever the views damaged around it.
class BrowserSentPicture {
public:
    // Rows looked at together: a changed area is cut into boxes of at most this height, each as
    // wide as its own changed pixels.
    static constexpr uint32_t kBandRows = 16;
    // The boxes of the rectangles (window points, at the scale) whose pixels differ from those
    // last sent, tight around them by bands of rows, and the sent pixels updated there. A picture
    // the tab holds none of (the first, one of another size or form, or after forget()) is sent
    // as damaged and kept whole.
    std::vector<BrowserPixelBox> takeChanged(const graphics::Image& picture, const std::vector<Rect>& rects,
                                             double scale);
    // The tab holds nothing of the picture (a new tab).
    void forget();

private:
    std::vector<uint8_t> m_pixels;
    uint32_t m_width = 0, m_height = 0, m_bytesPerRow = 0;
    graphics::ImageFormat m_format = graphics::ImageFormat::ARGB32;
};

struct BrowserOutgoing {
    bool binary = false;
    std::string bytes;
    // A file the message offers for download at downloadPath (the server serves it there once).
    std::string downloadPath;
    std::string downloadName;
    std::shared_ptr<const std::vector<uint8_t>> download;
    // For the second screen's tab rather than the window's.
    bool secondScreen = false;

    static BrowserOutgoing text(std::string bytes) { return {false, std::move(bytes), {}, {}, nullptr, false}; }
    static BrowserOutgoing binaryBytes(std::string bytes) { return {true, std::move(bytes), {}, {}, nullptr, false}; }
};

class BrowserHost {
public:
    enum class Layout : uint8_t { FollowTab, Phone, Tablet };
    static constexpr uint8_t kTilesMessage = 1;
    static constexpr uint8_t kTilePNG = 0;
    static constexpr uint8_t kTileDeflatedRGBA = 1;
    // The tab's width from which the tablet layout is shown, in points.
    static constexpr float kTabletWidth = 768;
    static constexpr Size kTabletSize{1024, 768};
    static constexpr size_t kMostBrowserClipboardUnits = 1 << 20;
    static constexpr size_t kMostPendingDownloads = 8;
    // The largest file "Open In" offers the tab.
    static constexpr uint64_t kMostBrowserOfferedBytes = uint64_t(512) << 20;
    // Tiles of at most this many pixels go as deflated rows, larger ones as PNG.
    static constexpr size_t kMostDeflatedTilePixels = 64 * 64;
    // Typing that arrives with nowhere to go this soon after a touch waits for the text input the
    // touch is still bringing up (an editor opening, a tap waiting to know it is no double tap).
    static constexpr double kTypingHoldSeconds = 1.5;
    static constexpr size_t kMostHeldTyping = 512;
    // The most a tab's size may make the window's picture take: a side of 8,192 pixels and
    // 16,777,216 pixels in all (64 MB). A tab asking for more at a pixel ratio of 2 is drawn at 1;
    // past that the window stops at the bound (a side cut to its most, then both sides alike),
    // in the tab's top left corner.
    static constexpr double kMostWindowPixelSide = 8192;
    static constexpr double kMostWindowPixels = 16777216;
    // The window's size in points and its scale for a tab of that size and pixel ratio.
    static Size windowSizeForTab(Size tab, double pixelRatio, double& scale);
    // A tab's size that has not changed for this long has settled: the memory of the sizes before
    // it is given back.
    static constexpr double kResizeSettleSeconds = 0.5;

    explicit BrowserHost(Layout layout = Layout::FollowTab, BrowserDeflate deflate = nullptr);
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    UIWindow* window() const { return m_window.get(); }
    WindowCompositor& compositor() { return m_compositor; }
    bool isPhoneLayout() const { return m_phone; }

    // A tab came or went. A new tab is sent the whole window at the next turn; the application
    // is active while a visible tab is connected, inactive and in the background otherwise.
    void tabConnected();
    void tabDisconnected();
    // The application is about to be launched again (for the other layout): it is told it left
    // the foreground, and the next turn makes the new launch active while the tab is there.
    void applicationWillRelaunch();

    // A second tab (the page at /screen2) is the external screen of a slide show: connected at
    // the tab's size, it shows the window the application puts on it and does not hide (as the
    // platform shows an external screen's window once unhidden); its size follows
    // the tab's. Gone, the screen is disconnected.
    void secondScreenConnected(Size size);
    void secondScreenResized(Size size);
    void secondScreenDisconnected();
    UIScreen* secondScreen() const { return m_secondScreen.get(); }

    // A message from the page; false when the queue is full (offer it again after a turn), with
    // error set when the message was refused (and dropped).
    bool receiveText(std::string_view text, BrowserMessageError& error);
    bool receiveBinary(const uint8_t* bytes, size_t length, BrowserMessageError& error);
    bool queueFull() const { return m_queue.full(); }
    size_t queuedEvents() const { return m_queue.size(); }
    // Typing held for a text input still to come; a turn hands it on once one is first, or as it
    // would have gone once the hold is over.
    size_t heldTyping() const { return m_heldTyping.size(); }

    // One turn: the queued events handed on, the run loop's due work, layout and the damage
    // drawn. Answers what goes down to the tab.
    std::vector<BrowserOutgoing> turn();

    // The layout changed with the tab's width (phone: true); the application builds its screens
    // again for it.
    void setLayoutChanged(std::function<void(bool phone)> handler) { m_layoutChanged = std::move(handler); }
    // A file dropped or chosen in the tab.
    void setFileReceived(std::function<void(const std::string& name, const std::vector<uint8_t>& bytes)> handler) {
        m_fileReceived = std::move(handler);
    }

    // Where the window shows views or parts of views named by the words (their accessibility
    // label, exactly), in window points, front to back: only those on show (not hidden, faded
    // out, folded to nothing or clipped away) that a touch at their middle would reach, each
    // once (a button's own title label within it is the button). At most kMostFoundFrames.
    // A find message is answered so at the end of its turn: {"t":"found","id":…,"frames":[[x,
    // y,w,h],…]}.
    static constexpr size_t kMostFoundFrames = 32;
    std::vector<Rect> framesLabelled(std::u16string_view label) const;
    // With "what":"words", where the words are drawn (WindowFramesOfWords), at most
    // kMostFoundFrames, answered as above. With "what":"drawn", no words: every text the window
    // draws and the controls given a picture that drew none (DrawnRecord.h), answered as
    // {"t":"found","id":…,"texts":[[text,x,y,w,h],…],"pictureless":[[label,x,y,w,h],…],
    // "missing":[name,…]}, at most kMostDrawnTexts texts; missing: the pictures the application
    // asked for and found nowhere (resources::MissingPictures).
    static constexpr size_t kMostDrawnTexts = 4096;

    // A file for the tab to download (a print job's PDF, an export): offered after the next turn.
    void offerDownload(const std::string& name, std::vector<uint8_t> bytes);

    // The tiles message for the rectangles (window points) of the picture, each tile encoded once:
    // as deflated rows when it is small and a compressor is given, else as PNG.
    static std::string encodeTiles(const graphics::Image& picture, const std::vector<Rect>& rects, double scale,
                                   const BrowserDeflate& deflate);
    static std::string encodeTiles(const graphics::Image& picture, const std::vector<BrowserPixelBox>& boxes,
                                   const BrowserDeflate& deflate);

private:
    void leaveForeground();
    void handle(BrowserEvent& event);
    // Typing (text, composition, keys, pastes) either handed on now or held for its text input.
    bool shouldHoldTyping(const BrowserEvent& event) const;
    void deliverTyping(BrowserEvent& event);
    void releaseHeldTyping(bool whatever);
    void resize(Size size, double pixelRatio);
    void scrollAt(Point location, Point delta);
    void pinchAt(Point location, double scale);
    std::string currentTitle() const;
    // The second screen's tab painted black (its window went away).
    BrowserOutgoing blankSecondScreenTiles() const;
    // The pointer's shape over the view at the point: "text" over text that takes input, "pointer"
    // over an enabled control, "default" elsewhere.
    std::string cursorAt(Point point) const;

    Ref<UIWindow> m_window;
    WindowCompositor m_compositor;
    BrowserSentPicture m_sentPicture;
    BrowserEventQueue m_queue;
    BrowserDeflate m_deflate;
    Layout m_layout;
    bool m_phone = false;
    bool m_connected = false;
    bool m_visible = true;
    bool m_active = false;
    std::string m_sentTitle;
    // Whether a text input held the keys when the tab was last told (a new tab assumes none).
    int m_sentTextInput = 0;
    int64_t m_sentPasteboardChange = -1;
    std::vector<BrowserOutgoing> m_downloads;
    std::vector<std::string> m_openedURLs;
    std::vector<BrowserEvent> m_heldTyping;
    // Find messages of this turn, answered once it has run.
    struct PendingFind {
        uint32_t id;
        BrowserEvent::FindKind kind;
        std::u16string text;
    };
    std::vector<PendingFind> m_finds;
    double m_lastTouchAt = -1e300;
    // Where the mouse last rested with no button down, and the pointer shape the tab was sent.
    std::optional<Point> m_hover;
    std::string m_sentCursor = "default";
    Ref<UIScreen> m_secondScreen;
    WeakRef<UIWindow> m_secondWindow;
    std::unique_ptr<WindowCompositor> m_secondCompositor;
    std::function<void(bool)> m_layoutChanged;
    std::function<void(const std::string&, const std::vector<uint8_t>&)> m_fileReceived;
};

}  // namespace tsr
