#include "Classes/UI/Choosers/ColorPickerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

FRGBColor colorFromHSBValues(float h, float s, float b, float a) {
    FRGBColor rgb = ColorUtilities::RGBFromHSB({h, s, b, a});
    rgb.alpha = a;
    return rgb;
}

FRGBColor rgbOfPacked(uint32_t packed) {
    return {float((packed >> 24) & 0xFF) / 255.0f, float((packed >> 16) & 0xFF) / 255.0f,
            float((packed >> 8) & 0xFF) / 255.0f, float(packed & 0xFF) / 255.0f};
}

}  // namespace

ColorPickerView::ColorPickerView(const Rect& frame) : UIView(frame) {}

void ColorPickerView::setSelectedColor(uint32_t color) {
    m_selectedColor = color;
    const FHSBColor hsb = ColorUtilities::HSBFromRGB(rgbOfPacked(color));
    const int32_t degrees = std::clamp(int32_t(hsb.hue * 360.0f), 0, 359);
    m_hue = m_iHueStep > 0 ? degrees % m_iHueStep : 0;
}

FRGBColor ColorPickerView::getColorFrom(int32_t hue, int32_t step, int32_t row, int32_t col) {
    if (row == 0) {
        if (col == 0) return colorFromHSBValues(0, 0, 1, 0);
        return colorFromHSBValues(0, 0, float(col - 1) / 6.0f, 1);
    }
    // Integer degrees brought into 0-359 (an offset below zero comes round by whole turns).
    const int64_t degrees = ((int64_t(hue) + int64_t(step) * col) % 360 + 360) % 360;
    const float h = float(degrees) / 360.0f;
    if (row <= 4) return colorFromHSBValues(h, 1, float(row) / 5.0f, 1);
    return colorFromHSBValues(h, 1.0f - float(row - 5) / 5.0f, 1, 1);
}

uint32_t ColorPickerView::packedColorOf(const FRGBColor& color) {
    auto byteOf = [](float component) { return uint32_t(std::clamp(component, 0.0f, 1.0f) * 255.0f); };
    return byteOf(color.red) << 24 | byteOf(color.green) << 16 | byteOf(color.blue) << 8 | byteOf(color.alpha);
}

std::vector<int32_t> ColorPickerView::selectedCells() const {
    const FHSBColor hsb = ColorUtilities::HSBFromRGB(rgbOfPacked(m_selectedColor));
    std::vector<int32_t> cells;
    if (hsb.saturation > 0) {
        int32_t row = -1;
        for (int32_t r = 0; r < kColorPickerRows && row < 0; ++r) {
            const float distance = r <= 4 ? std::fabs(float(r) / 5.0f - hsb.brightness)
                                          : std::fabs(1.0f - float(r - 5) / 5.0f - hsb.saturation);
            if (distance < 0.1f) row = r;
        }
        if (row < 0) return cells;
        const float degrees = hsb.hue * 360.0f;
        const int32_t half = m_iHueStep / 2;
        for (int32_t col = 0; col < kColorPickerColumns; ++col) {
            const int64_t columnHue = row == 0 ? 0 : int64_t(m_hue) + int64_t(m_iHueStep) * col;
            if (float(columnHue) >= degrees - float(half) && float(columnHue) < degrees + float(half))
                cells.push_back(row * kColorPickerColumns + col);
        }
        return cells;
    }
    const int32_t col = (m_selectedColor & 0xFF) == 0 ? 0 : std::min(int32_t(hsb.brightness * 7.0f) + 1, 7);
    cells.push_back(col);
    return cells;
}

void ColorPickerView::drawPalette(graphics::Context* context, const Rect& rect) {
    if (!context) return;
    const Ref<String> black = RirizoReruzu::LocalizeString(String::literal(u"Black").get(), 0);
    const Ref<String> white = RirizoReruzu::LocalizeString(String::literal(u"White").get(), 0);
    const Ref<String> none = RirizoReruzu::LocalizeString(String::literal(u"None").get(), 0);
    const Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 11);
    const double cellWidth = std::trunc(rect.size.width / kColorPickerColumns);
    const double cellHeight = std::trunc(rect.size.height / kColorPickerRows);
    auto insetCell = [&](int32_t row, int32_t col) {
        return Rect{{col * cellWidth + 1, row * cellHeight + 1}, {cellWidth - 2, cellHeight - 2}};
    };
    const int32_t firstNumber = m_iHueStep > 0 ? m_hue / m_iHueStep : 0;
    for (int32_t row = 0; row < kColorPickerRows; ++row)
        for (int32_t col = 0; col < kColorPickerColumns; ++col) {
            const Rect cell = insetCell(row, col);
            const FRGBColor colour = getColorFrom(m_hue, m_iHueStep, row, col);
            context->setFillColor(graphics::Color::rgb(colour.red, colour.green, colour.blue, 1));
            context->fillRect(cell);
            std::u16string label;
            bool whiteText = false;
            if (row == 0) {
                if (col == 0) label = none->view();
                else if (col == 1) label = black->view(), whiteText = true;
                else if (col == 7) label = white->view();
            } else {
                const std::string number = std::to_string((int64_t(firstNumber) + col) * 9 + row);
                label.assign(number.begin(), number.end());
                whiteText = row <= 4;
            }
            if (label.empty()) continue;
            context->saveGState();
            context->clipToRect(cell);
            context->setFillColor(whiteText ? graphics::Color::rgb(1, 1, 1, 1) : graphics::Color::blackColor());
            text::DrawStringInRect(context, label, font.get(), cell, text::LineBreakMode::CharacterWrap,
                                   text::TextAlignment::Left);
            context->restoreGState();
        }
    context->saveGState();
    context->setStrokeColor(graphics::Color::rgb(1, 1, 0, 1));
    context->setLineWidth(3);
    for (int32_t index : selectedCells())
        context->strokeRect(insetCell(index / kColorPickerColumns, index % kColorPickerColumns));
    context->restoreGState();
}

void ColorPickerView::drawRect(const Rect& rect, graphics::Context* context) { drawPalette(context, rect); }

void ColorPickerView::selectColorFromX(int32_t x, int32_t y) {
    const Rect own = frame();
    if (own.size.width <= 0 || own.size.height <= 0) return;
    const int32_t col = int32_t(float(x) / float(own.size.width) * float(kColorPickerColumns));
    const int32_t row = int32_t(float(y) / float(own.size.height) * float(kColorPickerRows));
    if (x < 0 || y < 0 || col >= kColorPickerColumns || row >= kColorPickerRows) return;
    m_selectedColor = packedColorOf(getColorFrom(m_hue, m_iHueStep, row, col));
}

void ColorPickerView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.size() == 1 && touches.front()->tapCount() == 1) {
        const Point at = touches.front()->locationInView(this);
        if (std::isfinite(at.x) && std::isfinite(at.y) && std::fabs(at.x) < 1e9 && std::fabs(at.y) < 1e9) {
            selectColorFromX(int32_t(at.x), int32_t(at.y));
            setNeedsDisplay();
        }
    }
    UIView::touchesEnded(touches, event);
}

ColorChooserViewController::ColorChooserViewController() {
    setContentSizeForViewInPopover(contentSizeForViewInPopoverView());
}

void ColorChooserViewController::setColor(uint32_t color) {
    m_color = color;
    if (m_colorChooserView) m_colorChooserView->setSelectedColor(color);
}

uint32_t ColorChooserViewController::color() const {
    return m_colorChooserView ? m_colorChooserView->getSelectedColor() : m_color;
}

void ColorChooserViewController::loadView() {
    const Size size = contentSizeForViewInPopoverView();
    Ref<UIView> root = ext::UIView::viewWithFrame(Rect{{0, 0}, size});
    root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.93, 1));
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);

    // The palette takes what the slider's row leaves, so its cells follow the page's size.
    Ref<ColorPickerView> palette =
        ext::UIView::viewWithFrame<ColorPickerView>(Rect{{0, 0}, {size.width, size.height - 60}});
    palette->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    palette->setSelectedColor(m_color);
    root->addSubview(palette);
    setColorChooserView(palette);

    Ref<tsr::UILabel> caption = ext::UIView::viewWithFrame<tsr::UILabel>(Rect{{10, size.height - 45}, {40, 30}});
    caption->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    caption->setText(RirizoReruzu::LocalizeString(String::literal(u"Hue").get(), 0));
    caption->setBackgroundColor(UIColor::clearColor());
    root->addSubview(caption);

    Ref<tsr::UISlider> slider =
        ext::UIView::viewWithFrame<tsr::UISlider>(Rect{{50, size.height - 45}, {size.width - 60, 30}});
    slider->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    slider->setMinimumValue(0);
    slider->setMaximumValue(359);
    slider->setValue(palette->getHue());
    slider->addTarget([this](UIControl*, UIEvent*) { alphaChanged(); }, UIControlEventValueChanged);
    slider->setThumbImage(ApplicationBundleImageNamed(String::literal(u"colour_slide_button.png").get()),
                          UIControlStateNormal);
    // The track halves stretch between their rounded ends.
    for (const bool left : {true, false}) {
        const Ref<tsr::UIImage> track = ApplicationBundleImageNamed(
            String::literal(left ? u"left_track_image.png" : u"right_track_image.png").get());
        if (!track) continue;
        Ref<tsr::UIImage> stretchable = track->stretchableImageWithLeftCapWidth(5, 0);
        if (left) slider->setMinimumTrackImage(stretchable, UIControlStateNormal);
        else slider->setMaximumTrackImage(stretchable, UIControlStateNormal);
    }
    root->addSubview(slider);
    setAlphaSlider(slider);
    ext::UIViewController::setModernEdgesForExtendedLayout(this, 0);
}

void ColorChooserViewController::alphaChanged() {
    if (!m_colorChooserView || !m_alphaSlider) return;
    m_colorChooserView->setHue(int32_t(m_alphaSlider->value()));
    redraw();
}

void ColorChooserViewController::redraw() {
    if (m_colorChooserView) m_colorChooserView->setNeedsDisplay();
}

void ColorChooserViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (m_exitPageTarget && m_exitPageAction) m_exitPageAction(this);
}

}  // namespace tsr
