#include "platform/ui/host/WindowCompositor.h"

#include <cmath>

#include "platform/graphics/PictureCodec.h"

namespace tsr {

WindowCompositor::WindowCompositor(UIWindow* window, double scale) : m_window(window), m_scale(scale == 2 ? 2 : 1) {}

void WindowCompositor::setScale(double scale) {
    const double wanted = scale == 2 ? 2 : 1;
    if (wanted == m_scale) return;
    m_scale = wanted;
    m_context = nullptr;
}

bool WindowCompositor::ensureSurface() {
    const Size size = m_window->bounds().size;
    if (m_context && size == m_surfaceSize) return false;
    m_surfaceSize = size;
    m_context = graphics::CreateBitmapContext(uint32_t(std::ceil(size.width * m_scale)),
                                              uint32_t(std::ceil(size.height * m_scale)));
    if (m_context) m_context->scaleCTM(m_scale, m_scale);
    m_image = nullptr;
    return true;
}

std::vector<Rect> WindowCompositor::compose() {
    std::vector<Rect> drawn = takeDamage();
    draw(drawn);
    return drawn;
}

std::vector<Rect> WindowCompositor::takeDamage() {
    if (m_window->takeLayoutPending()) m_window->layoutIfNeeded();
    const bool fresh = ensureSurface();
    std::vector<Rect> damaged;
    if (!m_context) {
        m_window->takeDamage();
        return damaged;
    }
    // A new surface holds nothing yet: the whole window is drawn on it.
    if (fresh) m_window->addDamage(m_window->bounds());
    for (const Rect& damage : m_window->takeDamage()) {
        const Rect r = RectIntersection(RectIntegral(damage), m_window->bounds());
        if (!RectIsEmpty(r)) damaged.push_back(r);
    }
    return damaged;
}

void WindowCompositor::draw(const std::vector<Rect>& rectangles) {
    // The window may have changed its size or scale since its damage was taken.
    if (ensureSurface() && m_context) {
        drawRect(m_window->bounds());
        return;
    }
    if (!m_context) return;
    for (const Rect& r : rectangles) drawRect(r);
}

void WindowCompositor::drawRect(const Rect& r) {
    m_context->saveGState();
    m_context->clipToRect(r);
    // The screen behind the windows is black.
    m_context->setFillColor(graphics::Color::blackColor());
    m_context->fillRect(r);
    m_window->drawHierarchyInContext(m_context.get(), r);
    m_context->restoreGState();
    m_image = nullptr;
}

void WindowCompositor::composeAll() {
    m_window->addDamage(m_window->bounds());
    compose();
}

graphics::Image* WindowCompositor::image() {
    if (!m_context) return nullptr;
    if (!m_image) m_image = m_context->makeImage();
    return m_image.get();
}

Ref<Data> WindowCompositor::pngData() {
    graphics::Image* shown = image();
    if (!shown) return nullptr;
    Ref<Picture> picture = shown->toPicture();
    return picture::EncodePictureAsPNG(picture.get());
}

}  // namespace tsr
