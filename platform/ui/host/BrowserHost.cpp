#include "platform/ui/host/BrowserHost.h"

#include <malloc.h>

#include <cctype>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "platform/foundation/ApplicationResources.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/CoverageGuidance.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/net/JSONSerialization.h"
#include "platform/services/UIPasteboard.h"
#include "platform/services/URL.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDocumentInteractionController.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/host/DrawnRecord.h"

namespace tsr {

namespace {

UITextInput* browserTextInput() { return dynamic_cast<UITextInput*>(UIResponder::currentFirstResponder()); }

std::string browserJSON(std::initializer_list<std::pair<const char16_t*, std::string>> fields) {
    Ref<MutableDictionary> message = MutableDictionary::create();
    for (const auto& [key, value] : fields)
        message->setObjectForKey(String::fromUTF8(value), String::create(std::u16string_view(key)));
    return JSONSerialization::stringWithJSONObject(message.get());
}

// A path no one can guess, for a download's one fetch.
std::string browserDownloadPath() {
    static std::random_device device;
    static const char* const digits = "0123456789abcdef";
    std::string path = "/download/";
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = device();
        for (int k = 0; k < 8; ++k) path.push_back(digits[(word >> (4 * k)) & 15]);
    }
    return path;
}

// A regular file of at most kMostBrowserOfferedBytes, whole; false for anything else.
bool readBrowserOfferedFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error) || size > BrowserHost::kMostBrowserOfferedBytes)
        return false;
    bytes.resize(size_t(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    return in.gcount() == std::streamsize(size);
}

void appendBrowserLE(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// One row of a 32-bit picture as straight RGB and, for the deflated form, RGBA. The loops are
// made apart per case so that a pixel costs no test of the picture's format or of the forms asked:
// every turn converts each damaged pixel, most of a turn's time.
template <bool Opaque, bool WithRGBA>
TSR_PIXEL_LOOP void browserTileRow(const uint8_t* in, uint32_t width, uint8_t* rgb, uint8_t* rgba) {
    for (const uint8_t* end = in + size_t(width) * 4; in != end; in += 4, rgb += 3) {
        uint32_t word;
        std::memcpy(&word, in, 4);
        uint32_t r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
        uint32_t a = 255;
        if constexpr (!Opaque) {
            a = word >> 24;
            if (a != 255 && a != 0) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
        }
        rgb[0] = uint8_t(r), rgb[1] = uint8_t(g), rgb[2] = uint8_t(b);
        if constexpr (WithRGBA) {
            rgba[0] = uint8_t(r), rgba[1] = uint8_t(g), rgba[2] = uint8_t(b), rgba[3] = uint8_t(a);
            rgba += 4;
        }
    }
}

// The tile's pixels as straight RGB rows (the PNG form: the screen is black behind the windows, so
// tiles are opaque) and, where `rgba` is given, as straight RGBA rows (the deflated form).
void browserTilePixels(const graphics::Image& picture, uint32_t x0, uint32_t y0, uint32_t width, uint32_t height,
                       std::vector<uint8_t>& rgb, std::vector<uint8_t>* rgba) {
    rgb.assign(size_t(width) * height * 3, 0);
    if (rgba) rgba->assign(size_t(width) * height * 4, 0);
    const bool argb = picture.format() == graphics::ImageFormat::ARGB32;
    const bool opaque = picture.format() == graphics::ImageFormat::RGB24;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* rgbRow = rgb.data() + size_t(y) * width * 3;
        uint8_t* rgbaRow = rgba ? rgba->data() + size_t(y) * width * 4 : nullptr;
        if (!argb && !opaque) {
            for (uint32_t x = 0; x < width; ++x, rgbRow += 3) {
                uint8_t pixel[4];
                picture.pixelAt(x0 + x, y0 + y, pixel);
                std::memcpy(rgbRow, pixel, 3);
                if (rgbaRow) std::memcpy(rgbaRow + size_t(x) * 4, pixel, 4);
            }
            continue;
        }
        const uint8_t* in = picture.bytes() + size_t(y0 + y) * picture.bytesPerRow() + size_t(x0) * 4;
        if (opaque && rgbaRow) browserTileRow<true, true>(in, width, rgbRow, rgbaRow);
        else if (opaque) browserTileRow<true, false>(in, width, rgbRow, nullptr);
        else if (rgbaRow) browserTileRow<false, true>(in, width, rgbRow, rgbaRow);
        else browserTileRow<false, false>(in, width, rgbRow, nullptr);
    }
}

// The pixel box of a rectangle in window points at the scale, within the picture.
BrowserPixelBox browserPixelBox(const Rect& rect, double scale, uint32_t width, uint32_t height) {
    const double x0 = std::max(0.0, std::floor(rect.origin.x * scale));
    const double y0 = std::max(0.0, std::floor(rect.origin.y * scale));
    const double x1 = std::min<double>(width, std::ceil((rect.origin.x + rect.size.width) * scale));
    const double y1 = std::min<double>(height, std::ceil((rect.origin.y + rect.size.height) * scale));
    if (!(x1 > x0 && y1 > y0)) return {};
    return {uint32_t(x0), uint32_t(y0), uint32_t(x1 - x0), uint32_t(y1 - y0)};
}

}  // namespace

std::vector<BrowserPixelBox> BrowserSentPicture::takeChanged(const graphics::Image& picture,
                                                             const std::vector<Rect>& rects, double scale) {
    std::vector<BrowserPixelBox> boxes;
    const uint32_t width = picture.width(), height = picture.height(), stride = picture.bytesPerRow();
    const bool words =
        picture.format() == graphics::ImageFormat::ARGB32 || picture.format() == graphics::ImageFormat::RGB24;
    const bool held = words && width == m_width && height == m_height && stride == m_bytesPerRow &&
                      picture.format() == m_format && !m_pixels.empty();
    if (!held) {
        for (const Rect& rect : rects)
            if (const BrowserPixelBox box = browserPixelBox(rect, scale, width, height); box.width)
                boxes.push_back(box);
        if (words) {
            m_pixels.assign(picture.bytes(), picture.bytes() + size_t(stride) * height);
            m_width = width, m_height = height, m_bytesPerRow = stride, m_format = picture.format();
        } else {
            forget();
        }
        return boxes;
    }
    const uint8_t* now = picture.bytes();
    for (const Rect& rect : rects) {
        const BrowserPixelBox area = browserPixelBox(rect, scale, width, height);
        if (!area.width) continue;
        const size_t firstOfRect = boxes.size();
        for (uint32_t band = area.y; band < area.y + area.height; band += kBandRows) {
            const uint32_t bandEnd = std::min(area.y + area.height, band + kBandRows);
            uint32_t left = UINT32_MAX, right = 0, top = UINT32_MAX, bottom = 0;
            for (uint32_t y = band; y < bandEnd; ++y) {
                const uint32_t* a = reinterpret_cast<const uint32_t*>(now + size_t(y) * stride) + area.x;
                uint32_t* b = reinterpret_cast<uint32_t*>(m_pixels.data() + size_t(y) * stride) + area.x;
                if (std::memcmp(a, b, size_t(area.width) * 4) == 0) continue;
                uint32_t first = 0, last = area.width - 1;
                while (a[first] == b[first]) ++first;
                while (a[last] == b[last]) --last;
                left = std::min(left, first), right = std::max(right, last);
                top = std::min(top, y), bottom = y;
                std::memcpy(b + first, a + first, size_t(last - first + 1) * 4);
            }
            if (top == UINT32_MAX) continue;
            const BrowserPixelBox box{area.x + left, top, right - left + 1, bottom - top + 1};
            // A glyph across two bands is one box where joining them adds little that did not change.
            if (!boxes.empty() && boxes.size() > firstOfRect) {
                BrowserPixelBox& above = boxes.back();
                const uint32_t x0 = std::min(above.x, box.x), x1 = std::max(above.x + above.width, box.x + box.width);
                const uint64_t joined = uint64_t(x1 - x0) * (box.y + box.height - above.y);
                if (joined <= 2 * (uint64_t(above.width) * above.height + uint64_t(box.width) * box.height)) {
                    above = {x0, above.y, x1 - x0, box.y + box.height - above.y};
                    continue;
                }
            }
            boxes.push_back(box);
        }
    }
    return boxes;
}

void BrowserSentPicture::forget() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_width = m_height = m_bytesPerRow = 0;
}

BrowserHost::BrowserHost(Layout layout, BrowserDeflate deflate)
    : m_window(make<UIWindow>(Rect{{0, 0}, {1024, 768}})),
      m_compositor(m_window.get(), 1),
      m_deflate(std::move(deflate)),
      m_layout(layout) {
    m_phone = layout == Layout::Phone;
    if (m_phone) m_window->setFrame({{0, 0}, {320, 568}});
    UIScreen::setMainScreen(m_window->bounds().size, 1);
    UIDevice::currentDevice()->setUserInterfaceIdiom(m_phone ? UIUserInterfaceIdiom::Phone : UIUserInterfaceIdiom::Pad);
    m_window->makeKeyAndVisible();
    m_sentPasteboardChange = UIPasteboard::generalPasteboard()->changeCount();
    // Print jobs go to the tab as downloads.
    UIPrintInteractionController::setPrintHost(
        [this](const std::vector<uint8_t>& pdf, const UIPrintInfo& info, std::string*) {
            offerDownload(UIPrintInteractionController::fileNameForJob(info.jobName) + ".pdf", pdf);
            return true;
        });
    // What the application opens outside itself (a help page's link, a service's site) opens in a
    // new tab of the person's browser: web and mail addresses only, so that no address the
    // application was handed can run script in the tab or reach its files.
    UIApplication::sharedApplication()->setURLHandler([this](const String* url, bool open) {
        if (!url || !IsWebOrMailAddress(url->toUTF8())) return false;
        if (open && m_openedURLs.size() < kMostPendingDownloads) m_openedURLs.push_back(url->toUTF8());
        return true;
    });
    // "Open In" hands the file to the person's browser as a download: the programs of the
    // person's own machine open it from there.
    UIDocumentInteractionController::setOpenInHandler([this](const std::string& path, std::string* application) {
        std::vector<uint8_t> bytes;
        if (!readBrowserOfferedFile(path, bytes)) return false;
        const size_t slash = path.find_last_of('/');
        offerDownload(slash == std::string::npos ? path : path.substr(slash + 1), std::move(bytes));
        if (application) *application = "browser download";
        return true;
    });
}

namespace {

// The view under the resting mouse, found by the rule a touch's hit test follows but without
// asking the views' own hit tests: some act on being asked (an edit menu's backdrop dismisses the
// menu, as a touch outside it should), and a mouse resting over the window is no touch.
const UIView* browserViewUnderPointer(const UIView* view, Point point) {
    if (view->isHidden() || !view->isUserInteractionEnabled() || view->alpha() < 0.01 || view->letsTouchesThrough())
        return nullptr;
    if (!view->pointInside(point, nullptr)) return nullptr;
    const std::vector<Ref<UIView>>& children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const std::optional<Transform> back = TransformInvert((*it)->transformToSuperview());
        if (!back) continue;
        if (const UIView* hit = browserViewUnderPointer(it->get(), back->apply(point))) return hit;
    }
    return view;
}

}  // namespace

namespace {

// The parts labelled so under the view, front to back: a view's subviews lie over it, the later
// ones over the earlier. clip: what of the window the view's superviews leave on show.
void browserFindLabelled(const UIView* view, const UIWindow* window, std::u16string_view label, const Rect& clip,
                         std::vector<Rect>& found, int depth = 0) {
    if (depth > 64 || view->isHidden() || view->alpha() < 0.01) return;
    const Rect shown = view->convertRectToView(view->bounds(), window);
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    const Rect inside = view->clipsToBounds() ? RectIntersection(clip, shown) : clip;
    const std::vector<Ref<UIView>>& children = view->subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        browserFindLabelled(it->get(), window, label, inside, found, depth + 1);
    std::vector<UIView::AccessibilityPart> parts;
    view->appendAccessibilityParts(parts);
    for (const UIView::AccessibilityPart& part : parts) {
        if (!part.label || part.label->view() != label) continue;
        const Rect visible = RectIntersection(clip, view->convertRectToView(part.frame, window));
        if (visible.size.width <= 0 || visible.size.height <= 0) continue;
        // A touch at its middle must reach it, not a view lying over it (an alert's dimming).
        const Point middle{visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
        const UIView* under = browserViewUnderPointer(window, middle);
        if (!under || !(under == view || under->isDescendantOfView(view) || view->isDescendantOfView(under))) continue;
        // The button first found by its title label's words is the same one.
        found.erase(
            std::remove_if(found.begin(), found.end(), [&](const Rect& r) { return RectContainsRect(visible, r); }),
            found.end());
        found.push_back(visible);
    }
}

}  // namespace

std::vector<Rect> BrowserHost::framesLabelled(std::u16string_view label) const {
    std::vector<Rect> found;
    if (label.empty()) return found;
    browserFindLabelled(m_window.get(), m_window.get(), label, m_window->bounds(), found);
    if (found.size() > kMostFoundFrames) found.resize(kMostFoundFrames);
    return found;
}

std::string BrowserHost::cursorAt(Point point) const {
    const UIView* hit = browserViewUnderPointer(m_window.get(), point);
    for (const UIView* view = hit; view; view = view->superview()) {
        if (view->isTextInputResponder()) return "text";
        if (auto* control = dynamic_cast<const UIControl*>(view); control && control->isEnabled()) return "pointer";
    }
    return "default";
}


BrowserHost::~BrowserHost() {
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    secondScreenDisconnected();
    UIPrintInteractionController::setPrintHost(nullptr);
    UIApplication::sharedApplication()->setURLHandler(nullptr);
    UIDocumentInteractionController::setOpenInHandler(nullptr);
    m_window->setRootViewController(nullptr);
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(m_window->subviews())) child->removeFromSuperview();
    RunLoop::mainRunLoop().runUntilIdle();
}

void BrowserHost::tabConnected() {
    m_connected = true;
    m_visible = true;
    m_sentTitle.clear();
    m_sentTextInput = 0;
    m_finds.clear();
    m_sentPicture.forget();
    m_window->addDamage(m_window->bounds());
}

void BrowserHost::tabDisconnected() {
    m_connected = false;
    leaveForeground();
}

void BrowserHost::leaveForeground() {
    if (!m_active) return;
    UIApplication::sharedApplication()->resignActive();
    UIApplication::sharedApplication()->enterBackground();
    m_active = false;
}

void BrowserHost::applicationWillRelaunch() {
    leaveForeground();
    // The screens of this launch go with its delegate: what they left standing in the window
    // would answer a tap with calls to them.
    UIAlertView::takeDownAlertsOfWindow(m_window.get());
    UIActionSheet::takeDownSheetsOfWindow(m_window.get());
    m_sentTitle.clear();
    m_sentPicture.forget();
    m_window->addDamage(m_window->bounds());
}

void BrowserHost::secondScreenConnected(Size size) {
    secondScreenDisconnected();
    m_secondScreen = UIScreen::connectScreen(size, 1);
}

void BrowserHost::secondScreenResized(Size size) {
    if (!m_secondScreen || m_secondScreen->bounds().size == size) return;
    m_secondScreen->setSize(size);
    if (UIWindow* window = m_secondWindow.get()) {
        window->setFrame({{0, 0}, size});
        window->addDamage(window->bounds());
    }
}

void BrowserHost::secondScreenDisconnected() {
    if (!m_secondScreen) return;
    m_secondCompositor = nullptr;
    m_secondWindow = nullptr;
    const Ref<UIScreen> gone = m_secondScreen;
    m_secondScreen = nullptr;
    UIScreen::disconnectScreen(gone.get());
}

bool BrowserHost::receiveText(std::string_view text, BrowserMessageError& error) {
    BrowserEvent event;
    error = ParseBrowserMessage(text, event);
    if (error != BrowserMessageError::None) return true;
    return m_queue.push(std::move(event));
}

bool BrowserHost::receiveBinary(const uint8_t* bytes, size_t length, BrowserMessageError& error) {
    BrowserEvent event;
    error = ParseBrowserBinaryMessage(bytes, length, event);
    if (error != BrowserMessageError::None) return true;
    return m_queue.push(std::move(event));
}

Size BrowserHost::windowSizeForTab(Size tab, double pixelRatio, double& scale) {
    const auto fits = [](double width, double height, double k) {
        return width * k <= kMostWindowPixelSide && height * k <= kMostWindowPixelSide &&
               width * k * height * k <= kMostWindowPixels;
    };
    double width = std::max(1.0, std::floor(double(tab.width))), height = std::max(1.0, std::floor(double(tab.height)));
    scale = pixelRatio >= 1.5 && fits(width, height, 2) ? 2 : 1;
    if (fits(width, height, scale)) return {float(width), float(height)};
    width = std::min(width, kMostWindowPixelSide);
    height = std::min(height, kMostWindowPixelSide);
    if (width * height > kMostWindowPixels) {
        const double shrink = std::sqrt(kMostWindowPixels / (width * height));
        width = std::max(1.0, std::floor(width * shrink));
        height = std::max(1.0, std::floor(height * shrink));
    }
    return {float(width), float(height)};
}

void BrowserHost::resize(Size tab, double pixelRatio) {
    double scale = 1;
    const Size size = windowSizeForTab(tab, pixelRatio, scale);
    const bool phone = m_layout == Layout::Phone || (m_layout == Layout::FollowTab && size.width < kTabletWidth);
    m_compositor.setScale(scale);
    // The device turned as the tab is, which rotates the key window; a window that is not key, or a
    // device already held that way, is rotated here. Landscape is the device turned left, its
    // interface turned right, as the platform has it.
    const bool landscape = size.width > size.height;
    UIDevice::currentDevice()->setOrientation(landscape ? UIDeviceOrientation::LandscapeLeft
                                                        : UIDeviceOrientation::Portrait);
    if (UIInterfaceOrientationIsLandscape(m_window->interfaceOrientation()) != landscape)
        m_window->rotateToInterfaceOrientation(
            landscape ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait, 0);
    UIScreen::setMainScreen(size, m_compositor.scale());
    m_window->setFrame({{0, 0}, size});
    m_window->setNeedsLayout();
    m_window->addDamage(m_window->bounds());
    if (phone != m_phone) {
        m_phone = phone;
        UIDevice::currentDevice()->setUserInterfaceIdiom(phone ? UIUserInterfaceIdiom::Phone
                                                               : UIUserInterfaceIdiom::Pad);
        if (m_layoutChanged) m_layoutChanged(phone);
    }
    // Each size's picture is freed when the next is made, but the allocator keeps the pages of
    // blocks that large for its next ones: once the sizes stop coming, what is free goes back.
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kResizeSettleSeconds, [] { malloc_trim(0); }, this);
}

void BrowserHost::scrollAt(Point location, Point delta) {
    for (UIView* view = m_window->hitTest(location, nullptr); view; view = view->superview()) {
        auto* scroller = dynamic_cast<UIScrollView*>(view);
        if (!scroller || !scroller->isScrollEnabled()) continue;
        const Point low = scroller->minimumContentOffset();
        const Point high = scroller->maximumContentOffset();
        const Point from = scroller->contentOffset();
        const Point to{std::clamp(from.x + delta.x, low.x, std::max(low.x, high.x)),
                       std::clamp(from.y + delta.y, low.y, std::max(low.y, high.y))};
        if (to == from) continue;
        scroller->setContentOffset(to);
        return;
    }
}

void BrowserHost::pinchAt(Point location, double scale) {
    for (UIView* view = m_window->hitTest(location, nullptr); view; view = view->superview()) {
        auto* scroller = dynamic_cast<UIScrollView*>(view);
        if (!scroller || scroller->maximumZoomScale() <= scroller->minimumZoomScale()) continue;
        scroller->setZoomScale(
            std::clamp(scroller->zoomScale() * scale, scroller->minimumZoomScale(), scroller->maximumZoomScale()));
        return;
    }
}

namespace {

bool isBrowserTyping(const BrowserEvent& event) {
    using Kind = BrowserEvent::Kind;
    return event.kind == Kind::Key || event.kind == Kind::Text || event.kind == Kind::Paste ||
           event.kind == Kind::MarkedText || event.kind == Kind::Unmark;
}

}  // namespace

bool BrowserHost::shouldHoldTyping(const BrowserEvent& event) const {
    if (!m_heldTyping.empty()) return m_heldTyping.size() < kMostHeldTyping;
    if (Date::currentTimeIntervalSinceReferenceDate() - m_lastTouchAt >= kTypingHoldSeconds) return false;
    // A key goes on wherever something takes it (a list's arrows); text only into a text input.
    if (event.kind == BrowserEvent::Kind::Key) return UIResponder::currentFirstResponder() == nullptr;
    return browserTextInput() == nullptr;
}

void BrowserHost::releaseHeldTyping(bool whatever) {
    if (m_heldTyping.empty()) return;
    if (!whatever && !browserTextInput() &&
        Date::currentTimeIntervalSinceReferenceDate() - m_lastTouchAt < kTypingHoldSeconds)
        return;
    std::vector<BrowserEvent> held = std::move(m_heldTyping);
    m_heldTyping.clear();
    for (BrowserEvent& event : held) deliverTyping(event);
}

void BrowserHost::handle(BrowserEvent& event) {
    using Kind = BrowserEvent::Kind;
    if (isBrowserTyping(event)) {
        if (shouldHoldTyping(event)) m_heldTyping.push_back(std::move(event));
        else deliverTyping(event);
        return;
    }
    switch (event.kind) {
        case Kind::Touch: {
            // What was typed before this touch goes first, where it would have gone.
            releaseHeldTyping(true);
            m_lastTouchAt = Date::currentTimeIntervalSinceReferenceDate();
            std::vector<UIWindow::TouchChange> changes;
            for (const BrowserTouchPoint& point : event.touches)
                changes.push_back({point.id, point.phase, point.location});
            m_window->sendTouches(changes);
            break;
        }
        case Kind::Hover: m_hover = event.location; break;
        case Kind::Wheel: scrollAt(event.location, event.delta); break;
        case Kind::Pinch: pinchAt(event.location, event.scale); break;
        case Kind::File:
            if (m_fileReceived) m_fileReceived(event.name, event.bytes);
            break;
        case Kind::Find:
            if (m_finds.size() < BrowserEventQueue::kMostQueuedEvents)
                m_finds.push_back({event.queryId, event.find, event.text});
            break;
        case Kind::Resize:
            // The page's canvas was made again for its size, empty: it is sent whole.
            m_sentPicture.forget();
            resize(event.size, event.pixelRatio);
            break;
        case Kind::Visibility: m_visible = event.visible; break;
        default: break;
    }
}

void BrowserHost::deliverTyping(BrowserEvent& event) {
    using Kind = BrowserEvent::Kind;
    switch (event.kind) {
        case Kind::Key:
            if (const UIKey key = BrowserWindowKey(event.key, event.modifiers); !key.empty()) m_window->sendKey(key);
            break;
        case Kind::Paste:
            // A pasted picture is the pasteboard's, for the application to paste.
            if (!event.bytes.empty() && event.type == "image/png") {
                const Ref<Data> png = Data::create(event.bytes.data(), event.bytes.size());
                UIPasteboard::generalPasteboard()->setDataForPasteboardType(png.get(), kUTTypePNG);
                m_sentPasteboardChange = UIPasteboard::generalPasteboard()->changeCount();
                break;
            }
            // What the person pasted is the pasteboard's from now on, as a copy in another program
            // would have made it; not sent back as the application's copy.
            if (!event.text.empty()) {
                UIPasteboard::generalPasteboard()->setString(String::create(std::u16string_view(event.text)).get());
                m_sentPasteboardChange = UIPasteboard::generalPasteboard()->changeCount();
            }
            [[fallthrough]];
        case Kind::Text:
            if (UITextInput* input = browserTextInput(); input && !event.text.empty()) input->insertText(event.text);
            break;
        case Kind::MarkedText:
            if (UITextInput* input = browserTextInput())
                input->setMarkedText(event.text, event.selectedLocation, event.selectedLength);
            break;
        case Kind::Unmark:
            if (UITextInput* input = browserTextInput()) input->unmarkText();
            break;
        default: break;
    }
}

namespace {

std::string browserTitleOf(UIViewController* controller) {
    if (auto* navigation = dynamic_cast<UINavigationController*>(controller))
        controller = navigation->topViewController() ? navigation->topViewController() : controller;
    return controller && controller->title() && controller->title()->length() ? controller->title()->toUTF8()
                                                                              : std::string();
}

// The first navigation controller whose view is on show under the view, depth first. A view
// folded to no width or height is not on show: the browser column behind a document opened full
// screen is, and the document's stack beside it names the tab.
UINavigationController* browserFirstNavigationShown(UIView* view, int depth = 0) {
    if (!view || view->isHidden() || depth > 64) return nullptr;
    if (view->frame().size.width <= 0 || view->frame().size.height <= 0) return nullptr;
    if (auto* navigation = dynamic_cast<UINavigationController*>(view->viewController())) return navigation;
    for (const Ref<UIView>& subview : view->subviews())
        if (UINavigationController* found = browserFirstNavigationShown(subview.get(), depth + 1)) return found;
    return nullptr;
}

}  // namespace

// The root's title, or the top of its navigation stack; a root without one (a split view) gives
// the first navigation stack on show (the browser column's folder); else the application's name.
std::string BrowserHost::currentTitle() const {
    UIViewController* root = m_window->rootViewController();
    std::string title = browserTitleOf(root);
    if (title.empty() && root && root->isViewLoaded())
        if (UINavigationController* navigation = browserFirstNavigationShown(root->view()))
            title = browserTitleOf(navigation);
    return title.empty() ? std::string("Tessary") : title;
}

std::vector<BrowserOutgoing> BrowserHost::turn() {
    // An event that changes the layout ends this launch after the turn: the events after it are
    // kept for the next launch's window, where the tab aimed them.
    std::vector<BrowserEvent> events = m_queue.takeAll();
    for (size_t i = 0; i < events.size(); ++i) {
        const bool phone = m_phone;
        handle(events[i]);
        if (m_phone != phone) {
            m_queue.putBack(std::vector<BrowserEvent>(std::make_move_iterator(events.begin() + ptrdiff_t(i) + 1),
                                                      std::make_move_iterator(events.end())));
            break;
        }
    }
    UIApplication* application = UIApplication::sharedApplication();
    const bool shouldBeActive = m_connected && m_visible;
    if (shouldBeActive && !m_active) {
        if (application->applicationState() == UIApplicationState::Background) application->enterForeground();
        application->becomeActive();
        m_active = true;
    } else if (!shouldBeActive) {
        leaveForeground();
    }
    RunLoop::mainRunLoop().runUntilIdle();
    if (!m_heldTyping.empty()) {
        releaseHeldTyping(false);
        RunLoop::mainRunLoop().runUntilIdle();
    }
    std::vector<BrowserOutgoing> out;
    const std::vector<Rect> drawn = m_compositor.compose();
    if (!m_connected) return out;
    const graphics::Image* picture = m_compositor.image();
    if (!drawn.empty() && picture) {
        const std::vector<BrowserPixelBox> changed = m_sentPicture.takeChanged(*picture, drawn, m_compositor.scale());
        if (!changed.empty()) out.push_back(BrowserOutgoing::binaryBytes(encodeTiles(*picture, changed, m_deflate)));
    }
    for (const PendingFind& find : m_finds) {
        const auto frameOf = [](const Rect& r) {
            Ref<MutableArray> frame = MutableArray::create();
            for (const float value : {r.origin.x, r.origin.y, r.size.width, r.size.height})
                frame->addObject(Number::withDouble(value));
            return frame;
        };
        const auto labelledFrame = [&](std::u16string_view words, const Rect& r) {
            Ref<MutableArray> entry = frameOf(r);
            entry->insertObject(String::create(words), 0);
            return entry;
        };
        Ref<MutableDictionary> answer = MutableDictionary::create();
        answer->setObjectForKey(String::fromUTF8("found"), String::fromUTF8("t"));
        answer->setObjectForKey(Number::withInt(find.id), String::fromUTF8("id"));
        if (find.kind == BrowserEvent::FindKind::Drawn) {
            Ref<MutableArray> texts = MutableArray::create();
            for (const DrawnText& drawn : WindowDrawnTexts(m_window.get())) {
                if (texts->count() >= kMostDrawnTexts) break;
                texts->addObject(labelledFrame(drawn.text, drawn.frame));
            }
            Ref<MutableArray> pictureless = MutableArray::create();
            for (const PicturelessControl& control : WindowPicturelessControls(m_window.get()))
                pictureless->addObject(labelledFrame(control.label, control.frame));
            answer->setObjectForKey(texts, String::fromUTF8("texts"));
            answer->setObjectForKey(pictureless, String::fromUTF8("pictureless"));
            Ref<MutableArray> missing = MutableArray::create();
            for (const std::string& name : resources::MissingPictures()) missing->addObject(String::fromUTF8(name));
            answer->setObjectForKey(missing, String::fromUTF8("missing"));
        } else {
            std::vector<Rect> found = find.kind == BrowserEvent::FindKind::Words
                                          ? WindowFramesOfWords(m_window.get(), find.text)
                                          : framesLabelled(find.text);
            if (found.size() > kMostFoundFrames) found.resize(kMostFoundFrames);
            Ref<MutableArray> frames = MutableArray::create();
            for (const Rect& r : found) frames->addObject(frameOf(r));
            answer->setObjectForKey(frames, String::fromUTF8("frames"));
        }
        out.push_back(BrowserOutgoing::text(JSONSerialization::stringWithJSONObject(answer.get())));
    }
    m_finds.clear();
    const std::string title = currentTitle();
    if (title != m_sentTitle) {
        m_sentTitle = title;
        out.push_back(BrowserOutgoing::text(browserJSON({{u"t", "title"}, {u"title", title}})));
    }
    // Whether typed text has somewhere to go: a page on a touch device raises its keyboard only
    // then, and a page that types waits for it after the tap that placed the caret.
    const int textInput = browserTextInput() ? 1 : 0;
    if (textInput != m_sentTextInput) {
        m_sentTextInput = textInput;
        out.push_back(BrowserOutgoing::text(browserJSON({{u"t", "input"}, {u"active", textInput ? "1" : "0"}})));
    }
    UIPasteboard* pasteboard = UIPasteboard::generalPasteboard();
    if (pasteboard->changeCount() != m_sentPasteboardChange) {
        m_sentPasteboardChange = pasteboard->changeCount();
        // A copy larger than a page would take in is left on the pasteboard, not sent.
        if (const Ref<String> text = pasteboard->string(); text && text->view().size() <= kMostBrowserClipboardUnits)
            out.push_back(BrowserOutgoing::text(browserJSON({{u"t", "clipboard"}, {u"text", text->toUTF8()}})));
    }
    for (BrowserOutgoing& download : m_downloads) out.push_back(std::move(download));
    m_downloads.clear();
    for (const std::string& url : m_openedURLs)
        out.push_back(BrowserOutgoing::text(browserJSON({{u"t", "open"}, {u"url", url}})));
    m_openedURLs.clear();
    if (m_hover) {
        const std::string cursor = cursorAt(*m_hover);
        if (cursor != m_sentCursor) {
            m_sentCursor = cursor;
            out.push_back(BrowserOutgoing::text(browserJSON({{u"t", "cursor"}, {u"shape", cursor}})));
        }
    }
    if (m_secondScreen) {
        UIWindow* shown = nullptr;
        for (UIWindow* window : UIApplication::sharedApplication()->windows())
            if (window != m_window.get() && window->screen() == m_secondScreen.get() && !window->isHidden())
                shown = window;
        // (A window released since the last turn leaves the weak reference empty but the
        // compositor still made for it.)
        if (shown != m_secondWindow.get() || (!shown && m_secondCompositor)) {
            // A screen left with no window shows nothing: the tab is painted black rather than
            // keep the last slide of a show that has ended.
            if (!shown && m_secondCompositor) out.push_back(blankSecondScreenTiles());
            m_secondWindow = shown;
            m_secondCompositor = shown ? std::make_unique<WindowCompositor>(shown, 1) : nullptr;
            if (shown) shown->addDamage(shown->bounds());
        }
        if (m_secondCompositor) {
            const std::vector<Rect> screenDrawn = m_secondCompositor->compose();
            if (const graphics::Image* screenPicture = m_secondCompositor->image();
                screenPicture && !screenDrawn.empty()) {
                BrowserOutgoing tiles =
                    BrowserOutgoing::binaryBytes(encodeTiles(*screenPicture, screenDrawn, 1, m_deflate));
                tiles.secondScreen = true;
                out.push_back(std::move(tiles));
            }
        }
    }
    return out;
}

BrowserOutgoing BrowserHost::blankSecondScreenTiles() const {
    const Size size = m_secondScreen ? m_secondScreen->bounds().size : Size{};
    const uint32_t width = uint32_t(std::max(1.0, std::ceil(double(size.width))));
    const uint32_t height = uint32_t(std::max(1.0, std::ceil(double(size.height))));
    const graphics::Image black(width, height, graphics::ImageFormat::RGB24, width * 4,
                                std::vector<uint8_t>(size_t(width) * height * 4, 0));
    BrowserOutgoing tiles;
    tiles.binary = true;
    tiles.bytes = encodeTiles(black, {Rect{{0, 0}, {float(width), float(height)}}}, 1, m_deflate);
    tiles.secondScreen = true;
    return tiles;
}

void BrowserHost::offerDownload(const std::string& name, std::vector<uint8_t> bytes) {
    BrowserOutgoing message;
    message.downloadPath = browserDownloadPath();
    message.downloadName = name;
    message.download = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    message.bytes = browserJSON({{u"t", "download"}, {u"name", name}, {u"url", message.downloadPath}});
    // Offers a tab never took (none connected) are dropped oldest first.
    if (m_downloads.size() >= kMostPendingDownloads) m_downloads.erase(m_downloads.begin());
    m_downloads.push_back(std::move(message));
}

std::string BrowserHost::encodeTiles(const graphics::Image& picture, const std::vector<Rect>& rects, double scale,
                                     const BrowserDeflate& deflate) {
    std::vector<BrowserPixelBox> boxes;
    for (const Rect& rect : rects)
        if (const BrowserPixelBox box = browserPixelBox(rect, scale, picture.width(), picture.height()); box.width)
            boxes.push_back(box);
    return encodeTiles(picture, boxes, deflate);
}

std::string BrowserHost::encodeTiles(const graphics::Image& picture, const std::vector<BrowserPixelBox>& boxes,
                                     const BrowserDeflate& deflate) {
    std::string out;
    out.push_back(char(kTilesMessage));
    appendBrowserLE(out, 0, 2);
    uint32_t count = 0;
    for (const BrowserPixelBox& box : boxes) {
        if (!box.width || !box.height || count == 0xFFFF) continue;
        const uint32_t x = box.x, y = box.y, w = box.width, h = box.height;
        // One encoding a tile, chosen by its size: a small one (a caret, a typed glyph) as deflated
        // rows, which carry none of a PNG's chunks and filters; a larger one as PNG, whose filters
        // pay for themselves over a picture's rows.
        const bool small = deflate && size_t(w) * h <= kMostDeflatedTilePixels;
        std::vector<uint8_t> rgb, rgba;
        browserTilePixels(picture, x, y, w, h, rgb, small ? &rgba : nullptr);
        std::vector<uint8_t> deflated;
        const bool haveDeflated = small && deflate(rgba.data(), rgba.size(), deflated);
        Ref<Data> png;
        if (!haveDeflated) {
            const Ref<Picture> tile = make<Picture>(w, h, PixelLayout::RGB, std::move(rgb));
            png = picture::EncodePictureAsPNG(tile.get());
        }
        const bool usePNG = png != nullptr;
        if (!usePNG && !haveDeflated) continue;
        appendBrowserLE(out, x, 2);
        appendBrowserLE(out, y, 2);
        appendBrowserLE(out, w, 2);
        appendBrowserLE(out, h, 2);
        out.push_back(char(usePNG ? kTilePNG : kTileDeflatedRGBA));
        if (usePNG) {
            appendBrowserLE(out, png->length(), 4);
            out.append(reinterpret_cast<const char*>(png->bytes()), png->length());
        } else {
            appendBrowserLE(out, deflated.size(), 4);
            out.append(reinterpret_cast<const char*>(deflated.data()), deflated.size());
        }
        ++count;
    }
    out[1] = char(count & 0xFF);
    out[2] = char(count >> 8);
    return out;
}

}  // namespace tsr
