#include "Classes/UI/spreadsheet/WorksheetTitleView.h"

#include <cmath>

#include "platform/text/TextFont.h"
#include "platform/ui/UIControls.h"

namespace tsr {

namespace {

Ref<UILabel> makeWorksheetTitleLabel(int32_t tag, Ref<text::TextFont> font) {
    Ref<UILabel> label = make<UILabel>(Rect{});
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(UILabel::TextAlignment::Center);
    label->setFont(std::move(font));
    label->setTag(tag);
    return label;
}

}  // namespace

WorksheetTitleView::WorksheetTitleView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    addSubview(makeWorksheetTitleLabel(kMainTextTag, text::TextFont::fontWithName(u"Arial-BoldMT", kMainTextSize)));
    addSubview(makeWorksheetTitleLabel(kSubTextTag, UISystemFont(kSubTextSize)));
    placeLabels();
}

void WorksheetTitleView::placeLabels() {
    const double width = std::trunc(frame().size.width), half = frame().size.height / 2;
    if (UILabel* main = mainLabel()) main->setFrame(RectMake(0, 0, width, half));
    if (UILabel* sub = subLabel()) sub->setFrame(RectMake(0, half, width, half));
}

void WorksheetTitleView::layoutSubviews() {
    UIView::layoutSubviews();
    placeLabels();
}

UILabel* WorksheetTitleView::mainLabel() const {
    return cast<UILabel>(const_cast<WorksheetTitleView*>(this)->viewWithTag(kMainTextTag));
}

UILabel* WorksheetTitleView::subLabel() const {
    return cast<UILabel>(const_cast<WorksheetTitleView*>(this)->viewWithTag(kSubTextTag));
}

void WorksheetTitleView::setMainText(Ref<String> text) {
    if (UILabel* label = mainLabel()) label->setText(std::move(text));
}

void WorksheetTitleView::setSubText(Ref<String> text) {
    if (UILabel* label = subLabel()) label->setText(std::move(text));
}

void WorksheetTitleView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Held across the action, which may take the title view off the bar.
    Ref<WorksheetTitleView> keep(this);
    if (Ref<Object> receiver = m_target.lock(); receiver && m_action) m_action(receiver.get());
    UIView::touchesEnded(touches, event);
}

}  // namespace tsr
