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

void WindowCompositor::ensureSurface() {
    const Size size = m_window->bounds().size;
    if (m_context && size == m_surfaceSize) return;
    m_surfaceSize = size;
    m_context = graphics::CreateBitmapContext(uint32_t(std::ceil(size.width * m_scale)),
                                              uint32_t(std::ceil(size.height * m_scale)));
    if (m_context) m_context->scaleCTM(m_scale, m_scale);
    m_image = nullptr;
    m_window->addDamage(m_window->bounds());
}

std::vector<Rect> WindowCompositor::compose() {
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
