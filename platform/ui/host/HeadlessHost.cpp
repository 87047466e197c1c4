#include "platform/ui/host/HeadlessHost.h"

#include <cmath>
#include <fstream>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UITextInput.h"

namespace tsr {

namespace {

double& headlessClockSeconds() {
    static double seconds = 0;
    return seconds;
}

double readHeadlessClock() { return headlessClockSeconds(); }

// A loop whose timers keep falling due at the same instant (one that posts itself with no
// delay) is turned this many times at a stop and no more.
constexpr int kMostTurnsAtOneInstant = 10000;

}  // namespace

HeadlessClock::HeadlessClock(double start) {
    headlessClockSeconds() = start;
    SetClockForTesting(&readHeadlessClock);
}

HeadlessClock::~HeadlessClock() { SetClockForTesting(nullptr); }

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

HeadlessHost::HeadlessHost(Size size, double scale) {
    m_scale = scale == 2 ? 2 : 1;
    if (!(size.width >= 1 && size.height >= 1 && size.width <= graphics::kMaximumImageSide / m_scale &&
          size.height <= graphics::kMaximumImageSide / m_scale))
        size = kTabletSize;
    UIScreen::setMainScreen(size, m_scale);
    UIDevice::currentDevice()->setUserInterfaceIdiom(
        std::min(size.width, size.height) < 768 ? UIUserInterfaceIdiom::Phone : UIUserInterfaceIdiom::Pad);
    m_window = make<UIWindow>(Rect{{0, 0}, size});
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
}

void HeadlessHost::ensureSurface() {
    const Size size = m_window->bounds().size;
    if (m_context && size == m_surfaceSize) return;
    m_surfaceSize = size;
    m_context = graphics::CreateBitmapContext(uint32_t(std::ceil(size.width * m_scale)),
                                              uint32_t(std::ceil(size.height * m_scale)));
    if (m_context) m_context->scaleCTM(m_scale, m_scale);
    m_image = nullptr;
    m_window->addDamage(m_window->bounds());
}

std::vector<Rect> HeadlessHost::compose() {
    if (m_window->takeLayoutPending()) m_window->layoutIfNeeded();
    ensureSurface();
    std::vector<Rect> drawn;
    if (!m_context) {
        m_window->takeDamage();
        return drawn;
    }
    for (const Rect& damage : m_window->takeDamage()) {
        const Rect r = RectIntersection(RectIntegral(damage), m_window->bounds());
        if (RectIsEmpty(r)) continue;
        m_context->saveGState();
        m_context->clipToRect(r);
        // The screen behind the windows is black.
        m_context->setFillColor(graphics::Color::blackColor());
        m_context->fillRect(r);
        m_window->drawHierarchyInContext(m_context.get(), r);
        m_context->restoreGState();
        drawn.push_back(r);
    }
    if (!drawn.empty()) m_image = nullptr;
    return drawn;
}

void HeadlessHost::composeAll() {
    m_window->addDamage(m_window->bounds());
    compose();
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
    if (!m_context) return nullptr;
    if (!m_image) m_image = m_context->makeImage();
    return m_image.get();
}

Ref<Data> HeadlessHost::pngData() {
    graphics::Image* shown = image();
    if (!shown) return nullptr;
    Ref<Picture> picture = shown->toPicture();
    return picture::EncodePictureAsPNG(picture.get());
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
    const bool taken = m_window->sendKey(key);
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
