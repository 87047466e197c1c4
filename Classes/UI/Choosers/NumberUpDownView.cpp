#include "Classes/UI/Choosers/NumberUpDownView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

constexpr int32_t kMostDecimalPlaces = 6;
constexpr double kStepperCornerRadius = 9;

// Rounds a plain decimal text ("-12.345") to the places, half to even on its digits.
std::string roundDecimalText(const std::string& text, int32_t places) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    if (fraction.size() > size_t(places)) {
        const std::string rest = fraction.substr(size_t(places));
        fraction.resize(size_t(places));
        const bool beyondHalf =
            rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool exactlyHalf = rest[0] == '5' && !beyondHalf;
        std::string kept = whole + fraction;
        const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        if (beyondHalf || (exactlyHalf && lastOdd)) {
            int i = int(kept.size()) - 1;
            while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
            if (i < 0) kept.insert(kept.begin(), '1');
            else ++kept[size_t(i)];
        }
        whole = kept.substr(0, kept.size() - fraction.size());
        fraction = kept.substr(kept.size() - fraction.size());
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    if (whole.empty()) whole = "0";
    std::string out = whole;
    if (!fraction.empty()) out += "." + fraction;
    if (negative && out.find_first_not_of("0.") != std::string::npos) out.insert(out.begin(), '-');
    return out;
}

graphics::Color greyOf(double white) { return graphics::Color::grey(white, 1); }

}  // namespace

NumberUpDownView::NumberUpDownView(const Rect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

Ref<NumberUpDownView> NumberUpDownView::initAtPoint(Point point) {
    return make<NumberUpDownView>(Rect{point, {80, 70}});
}

void NumberUpDownView::increase() {
    if (!(m_number < m_max)) return;
    m_number += m_increment;
    if (m_delegate) m_delegate->increasedTappedOnNumberUpDownView(this);
    setNeedsDisplay();
}

void NumberUpDownView::decrease() {
    if (!(m_number > m_min)) return;
    m_number -= m_increment;
    if (m_delegate) m_delegate->decreasedTappedOnNumberUpDownView(this);
    setNeedsDisplay();
}

void NumberUpDownView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (!touches.empty()) {
        const Point at = touches.front()->locationInView(this);
        if (at.y < frame().size.height / 2) increase();
        else decrease();
    }
    UIView::touchesEnded(touches, event);
}

std::u16string NumberUpDownView::FormattedNumber(float number, int32_t decimalPlaces) {
    const int32_t places = std::clamp(decimalPlaces, 0, kMostDecimalPlaces);
    if (!std::isfinite(number)) number = 0;
    // The float's shortest decimal form, so 2.25 rounds as 2.25 and not as its binary neighbour.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    const std::string text = roundDecimalText(std::string(buffer, written.ptr), places);
    return std::u16string(text.begin(), text.end());
}

void NumberUpDownView::drawRect(const Rect& rect, graphics::Context* context) {
    (void)rect;
    if (!context) return;
    const Rect box = bounds();
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    const bool modern = IsIOS7OrLater();

    context->saveGState();
    if (modern) {
        UIColor* tint = tintColor();
        const graphics::Color base = tint ? tint->color() : UIColor::darkTintColor()->color();
        context->setFillColor(graphics::Color::rgb(base.red, base.green, base.blue, 0.2));
    } else {
        context->setShadow({0, 3}, 5);
        context->setFillColor(graphics::Color::blackColor());
    }
    AddRoundedRectPath(context, box, kStepperCornerRadius);
    context->fillPath();
    context->restoreGState();

    context->saveGState();
    AddRoundedRectPath(context, box, kStepperCornerRadius);
    context->clip();
    if (!modern) {
        const float top[4] = {0.9f, 0.9f, 0.93f, 1}, bottom[4] = {0.8f, 0.8f, 0.83f, 1};
        DrawLinearGradientInRect(box, top, bottom, true);
    }
    context->setShouldAntialias(false);
    context->setStrokeColor(greyOf(0.6));
    context->moveToPoint(x, y + h / 2);
    context->addLineToPoint(x + w, y + h / 2);
    context->strokePath();
    if (!modern) {
        context->setStrokeColor(greyOf(1));
        context->moveToPoint(x, y + h / 2 + 1);
        context->addLineToPoint(x + w, y + h / 2 + 1);
        context->strokePath();
    }
    context->setStrokeColor(greyOf(0.4));
    context->setLineWidth(1.1);
    StrokeRoundedRect(context, box, kStepperCornerRadius);
    context->setShouldAntialias(true);

    const double t = y + (h - 26) / 2;
    context->setFillColor(greyOf(m_number < m_max ? 0.4 : 0.6));
    context->moveToPoint(x + w - 20, t + 6);
    context->addLineToPoint(x + w - 10, t + 6);
    context->addLineToPoint(x + w - 15, t);
    context->closePath();
    context->fillPath();
    context->setFillColor(greyOf(m_number > m_min ? 0.4 : 0.6));
    context->moveToPoint(x + w - 20, t + 20);
    context->addLineToPoint(x + w - 10, t + 20);
    context->addLineToPoint(x + w - 15, t + 26);
    context->closePath();
    context->fillPath();

    context->setFillColor(graphics::Color::blackColor());
    const std::u16string number = FormattedNumber(m_number, m_decimalPlaces);
    const Ref<text::TextFont> numberFont = text::TextFont::fontWithName(u"Arial-BoldMT", float(5 * h / 8));
    const Ref<text::TextFont> suffixFont = text::TextFont::fontWithName(u"ArialMT", float(3 * h / 8));
    const bool hasSuffix = !RirizoReruzu::IsEmptySafe(m_suffix.get());
    const Size suffixSize = hasSuffix ? text::SizeWithFont(m_suffix->view(), suffixFont.get()) : Size{};
    const double s = hasSuffix ? std::trunc(suffixSize.width / 2) : 0;
    const Size numberSize = text::SizeWithFont(number, numberFont.get());
    const double nw = numberSize.width, nh = numberSize.height;
    const Rect numberRect{{(w - nw) / 2 - s, y + (h - nh) / 2}, {w - 20, nh}};
    context->saveGState();
    context->clipToRect(numberRect);
    text::DrawStringInRect(context, number, numberFont.get(), numberRect, text::LineBreakMode::CharacterWrap,
                           text::TextAlignment::Left);
    context->restoreGState();
    if (hasSuffix) {
        const Rect suffixRect{{(w - nw) / 2 - s + nw + 10, y + (h - suffixSize.height) / 2}, {w - 20, nh}};
        context->saveGState();
        context->clipToRect(suffixRect);
        text::DrawStringInRect(context, m_suffix->view(), suffixFont.get(), suffixRect,
                               text::LineBreakMode::CharacterWrap, text::TextAlignment::Left);
        context->restoreGState();
    }
    context->restoreGState();
}

}  // namespace tsr
