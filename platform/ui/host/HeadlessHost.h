#pragma once
// The headless host: a window of a chosen screen size and scale composed into one bitmap, driven
// by the run loop on a clock of its own that moves only when told, and by a person's input fed
// in as it would arrive (fingers down, moved and up, keys, the shake). Each turn runs the run
// loop once, lays out what asked for it and draws again the region the views reported damaged,
// which it answers; a PNG of the window is there on request. Tests and the command line use it.
// A host may instead draw on demand: each turn still lays out and takes the damage, and answers
// it, but the damaged region is drawn only when the window's picture is asked for, once for all
// the turns since. What is shown is the same; what a turn costs is not drawing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/WindowCompositor.h"

namespace tsr {

// The run loop's clock while one of these lives: it stands still until advanced, and moving it
// on fires each timer at its own time, in turn.
class HeadlessClock {
public:
    explicit HeadlessClock(double start = 800000000.0);
    ~HeadlessClock();
    HeadlessClock(const HeadlessClock&) = delete;
    HeadlessClock& operator=(const HeadlessClock&) = delete;
    double now() const;
    // Turns the loop at every timer's date up to now + seconds (negative or not a number: 0),
    // then at the end; each stop runs what is due and what that posts.
    void advance(double seconds);
    // What runs at every stop, after the loop's turn (the host's composition).
    void setAfterTurn(std::function<void()> afterTurn) { m_afterTurn = std::move(afterTurn); }

private:
    void settle();
    std::function<void()> m_afterTurn;
};

class HeadlessHost {
public:
    static constexpr Size kTabletSize{1024, 768};
    static constexpr Size kPhoneSize{320, 568};

    // A window of that size in points at that scale (1 or 2; others are taken as 1), the main
    // screen made so and the device a phone when the screen's shorter side is under 768 points.
    explicit HeadlessHost(Size size = kTabletSize, double scale = 1);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    UIWindow* window() const { return m_window.get(); }
    HeadlessClock& clock() { return m_clock; }
    double scale() const { return m_compositor.scale(); }

    // One turn: the run loop once, layout, then the damaged region composed. Answers the
    // rectangles drawn, in window points (whole points).
    std::vector<Rect> runOnce();
    // Turns until no posted work is left (timers not yet due stay); answers what was drawn.
    std::vector<Rect> runUntilIdle();
    // The clock moved on, composing after each stop; answers everything drawn on the way.
    std::vector<Rect> advance(double seconds);
    // Every view drawn again over the whole window.
    void composeAll();

    // Drawing on demand (above) for this host; the default for hosts made from now on. Turned
    // off, what is pending is drawn at once.
    void setDrawsOnDemand(bool onDemand);
    bool drawsOnDemand() const { return m_drawsOnDemand; }
    static void setDrawsOnDemandByDefault(bool onDemand);

    // The window as it was last composed, one pixel a point times the scale.
    graphics::Image* image();
    Ref<Data> pngData();
    bool writePNG(const std::string& path);

    // Input, in window points, each followed by a turn. Fingers are numbered by the caller.
    void touchDown(uint32_t finger, Point at);
    void touchMove(uint32_t finger, Point to);
    void touchUp(uint32_t finger, Point at);
    void touchCancel(uint32_t finger);
    // A finger down and up at once.
    void tap(Point at);
    // A finger from one point to another in steps, the clock moving evenly over the seconds.
    void drag(Point from, Point to, uint32_t steps, double seconds);
    // A key by its name (UIKey::named): "Enter", "Shift+Left", or the characters typed.
    bool key(const std::string& key);
    void shake();
    // An input method's work, to the first responder when it takes text input: text composed
    // (marked, the selection within it as given), the composition committed as it stands, and
    // text committed in one piece. False when no text input is first.
    bool setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength);
    bool unmarkText();
    bool insertText(const std::u16string& text);

private:
    std::vector<Rect> compose();
    void drawPending();

    HeadlessClock m_clock;
    Ref<UIWindow> m_window;
    WindowCompositor m_compositor;
    std::vector<Rect> m_drawnDuringAdvance;
    bool m_drawsOnDemand = false;
    std::vector<Rect> m_pending;  // damage taken and not yet drawn, when drawing on demand
};

}  // namespace tsr
