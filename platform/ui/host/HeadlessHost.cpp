#include "platform/ui/host/HeadlessHost.h"

#include <cmath>
#include <fstream>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UITextInput.h"

namespace tsr {

namespace {

double& headlessClockSeconds() {
    static double seconds = 0;
    return seconds;
}

double readHeadlessClock() { return headlessClockSeconds(); }

bool& headlessHostsDrawOnDemand() {
    static bool onDemand = false;
    return onDemand;
}

// Pending damage is kept as few rectangles: one inside another is dropped, and past this many
// they become their bounding box (drawing a little more once beats drawing many pieces).
constexpr size_t kMostPendingRectangles = 16;

void addPendingRectangle(std::vector<Rect>& pending, const Rect& r) {
    for (const Rect& held : pending)
        if (RectContainsRect(held, r)) return;
    std::erase_if(pending, [&](const Rect& held) { return RectContainsRect(r, held); });
    pending.push_back(r);
    if (pending.size() <= kMostPendingRectangles) return;
    Rect all = pending.front();
    for (const Rect& held : pending) all = RectUnion(all, held);
    pending.assign(1, all);
}

// A loop whose timers keep falling due at the same instant (one that posts itself with no
// delay) is turned this many times at a stop and no more.
constexpr int kMostTurnsAtOneInstant = 10000;

}  // namespace

HeadlessClock::HeadlessClock(double start) {
    UIViewAnimator::shared().abandonForNewClock();
    headlessClockSeconds() = start;
    SetClockForTesting(&readHeadlessClock);
}

HeadlessClock::~HeadlessClock() {
    UIViewAnimator::shared().abandonForNewClock();
    SetClockForTesting(nullptr);
}

double HeadlessClock::now() const { return headlessClockSeconds(); }

void HeadlessClock::settle() {
    RunLoop& loop = RunLoop::mainRunLoop();
    for (int turns = 0; turns < kMostTurnsAtOneInstant; ++turns) {
        loop.runUntilIdle();
        double next = 0;
        if (!loop.nextTimerDate(next) || next > headlessClockSeconds()) break;
    }
    if (m_afterTurn) m_afterTurn();
}

void HeadlessClock::advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    const double end = headlessClockSeconds() + seconds;
    RunLoop& loop = RunLoop::mainRunLoop();
    settle();
    for (;;) {
        double next = 0;
        if (!loop.nextTimerDate(next) || next > end) break;
        headlessClockSeconds() = std::max(headlessClockSeconds(), next);
        settle();
    }
    headlessClockSeconds() = end;
    settle();
}

namespace {

Size headlessWindowSize(Size size, double scale) {
    const double side = graphics::kMaximumImageSide / (scale == 2 ? 2 : 1);
    if (!(size.width >= 1 && size.height >= 1 && size.width <= side && size.height <= side))
        return HeadlessHost::kTabletSize;
    return size;
}

// Each host makes the device and the main screen its window's; the last host to go gives back
// what was there before the first, so that one host's phone is not the device of whatever runs
// after it in the process. Counted rather than kept per host: hosts do not always go in the
// reverse of the order they came (a test makes the next host before the last one goes).
struct HeadlessHostDevice {
    int hosts = 0;
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::Pad;
    Size screenSize;
    double screenScale = 1;
};

HeadlessHostDevice& headlessHostDevice() {
    static HeadlessHostDevice device;
    return device;
}

void headlessHostArrives() {
    HeadlessHostDevice& device = headlessHostDevice();
    if (device.hosts++ > 0) return;
    device.idiom = UIDevice::currentDevice()->userInterfaceIdiom();
    device.screenSize = UIScreen::mainScreen()->bounds().size;
    device.screenScale = UIScreen::mainScreen()->scale();
}

void headlessHostLeaves() {
    HeadlessHostDevice& device = headlessHostDevice();
    if (--device.hosts > 0) return;
    UIDevice::currentDevice()->setUserInterfaceIdiom(device.idiom);
    UIScreen::setMainScreen(device.screenSize, device.screenScale);
}

}  // namespace

HeadlessHost::HeadlessHost(Size size, double scale)
    : m_window(make<UIWindow>(Rect{{0, 0}, headlessWindowSize(size, scale)})),
      m_compositor(m_window.get(), scale),
      m_drawsOnDemand(headlessHostsDrawOnDemand()) {
    size = m_window->bounds().size;
    headlessHostArrives();
    UIScreen::setMainScreen(size, m_compositor.scale());
    UIDevice::currentDevice()->setUserInterfaceIdiom(
        std::min(size.width, size.height) < 768 ? UIUserInterfaceIdiom::Phone : UIUserInterfaceIdiom::Pad);
    m_window->makeKeyAndVisible();
    m_clock.setAfterTurn([this] {
        const std::vector<Rect> drawn = compose();
        m_drawnDuringAdvance.insert(m_drawnDuringAdvance.end(), drawn.begin(), drawn.end());
    });
}

HeadlessHost::~HeadlessHost() {
    m_clock.setAfterTurn(nullptr);
    m_window->setRootViewController(nullptr);
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(m_window->subviews())) child->removeFromSuperview();
    // What the window's views left on the loop belongs to this host.
    RunLoop::mainRunLoop().runUntilIdle();
    headlessHostLeaves();
}

void HeadlessHost::composeAll() {
    m_pending.clear();
    m_compositor.composeAll();
}

void HeadlessHost::setDrawsOnDemand(bool onDemand) {
    m_drawsOnDemand = onDemand;
    if (!onDemand) drawPending();
}

void HeadlessHost::setDrawsOnDemandByDefault(bool onDemand) { headlessHostsDrawOnDemand() = onDemand; }

std::vector<Rect> HeadlessHost::compose() {
    if (!m_drawsOnDemand) return m_compositor.compose();
    // Drawing notes the views that cast shadows, and damage is widened by them; nothing is drawn
    // here, so they are noted by looking.
    if (m_window->takeLayoutPending()) m_window->layoutIfNeeded();
    if (m_window->hasDamage()) m_window->noteShadowedViewsShown();
    std::vector<Rect> damaged = m_compositor.takeDamage();
    // A scroll moved pixels not yet drawn again: where they went waits to be drawn too.
    if (!m_compositor.lastPixelMoves().empty()) {
        std::vector<Rect> moved = m_pending;
        WindowCompositor::movePendingDamage(moved, m_compositor.lastPixelMoves());
        for (size_t i = m_pending.size(); i < moved.size(); ++i) addPendingRectangle(m_pending, moved[i]);
    }
    for (const Rect& r : damaged) addPendingRectangle(m_pending, r);
    return damaged;
}

void HeadlessHost::drawPending() {
    if (m_pending.empty()) return;
    std::vector<Rect> pending;
    pending.swap(m_pending);
    m_compositor.draw(pending);
}

std::vector<Rect> HeadlessHost::runOnce() {
    RunLoop::mainRunLoop().runOnce();
    return compose();
}

std::vector<Rect> HeadlessHost::runUntilIdle() {
    RunLoop::mainRunLoop().runUntilIdle();
    return compose();
}

std::vector<Rect> HeadlessHost::advance(double seconds) {
    m_drawnDuringAdvance.clear();
    m_clock.advance(seconds);
    std::vector<Rect> drawn;
    drawn.swap(m_drawnDuringAdvance);
    return drawn;
}

graphics::Image* HeadlessHost::image() {
    drawPending();
    return m_compositor.image();
}

Ref<Data> HeadlessHost::pngData() {
    drawPending();
    return m_compositor.pngData();
}

bool HeadlessHost::writePNG(const std::string& path) {
    Ref<Data> png = pngData();
    if (!png) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png->bytes()), std::streamsize(png->length()));
    return bool(out.flush());
}

void HeadlessHost::touchDown(uint32_t finger, Point at) {
    m_window->touchBegan(finger, at);
    runUntilIdle();
}

void HeadlessHost::touchMove(uint32_t finger, Point to) {
    m_window->touchMoved(finger, to);
    runUntilIdle();
}

void HeadlessHost::touchUp(uint32_t finger, Point at) {
    m_window->touchEnded(finger, at);
    runUntilIdle();
}

void HeadlessHost::touchCancel(uint32_t finger) {
    m_window->touchCancelled(finger);
    runUntilIdle();
}

void HeadlessHost::tap(Point at) {
    touchDown(0, at);
    touchUp(0, at);
}

void HeadlessHost::drag(Point from, Point to, uint32_t steps, double seconds) {
    if (steps == 0) steps = 1;
    touchDown(0, from);
    for (uint32_t i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        const double t = double(i) / steps;
        touchMove(0, {float(from.x + (to.x - from.x) * t), float(from.y + (to.y - from.y) * t)});
    }
    touchUp(0, to);
}

bool HeadlessHost::key(const std::string& key) {
    const bool taken = m_window->sendKey(UIKey::named(key));
    runUntilIdle();
    return taken;
}

namespace {

UITextInput* firstTextInput() { return dynamic_cast<UITextInput*>(UIResponder::currentFirstResponder()); }

}  // namespace

bool HeadlessHost::setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength) {
    UITextInput* input = firstTextInput();
    if (!input) return false;
    input->setMarkedText(text, selectedLocation, selectedLength);
    runUntilIdle();
    return true;
}

bool HeadlessHost::unmarkText() {
    UITextInput* input = firstTextInput();
    if (!input) return false;
    input->unmarkText();
    runUntilIdle();
    return true;
}

bool HeadlessHost::insertText(const std::u16string& text) {
    UITextInput* input = firstTextInput();
    if (!input) return false;
    input->insertText(text);
    runUntilIdle();
    return true;
}

void HeadlessHost::shake() {
    m_window->sendShake();
    runUntilIdle();
}

}  // namespace tsr
