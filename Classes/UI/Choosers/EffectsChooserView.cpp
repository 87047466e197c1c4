#include "Classes/UI/Choosers/EffectsChooserView.h"

#include <cmath>
#include <string>

#include "Classes/UI/Choosers/ObjectStyleChooserCells.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

namespace tsr {

EffectsChooserView::EffectsChooserView() : UITableView(StylePlain) { initEffectsChooser(); }

EffectsChooserView::EffectsChooserView(const Rect& frame, Style style) : UITableView(frame, style) {
    initEffectsChooser();
}

EffectsChooserView::~EffectsChooserView() {
    setDataSource(nullptr);
    setDelegate(nullptr);
}

bool EffectsChooserView::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) {
    return !objectstyle::TouchIsOnSlider(touch, this) &&
           UITableView::gestureRecognizerShouldReceiveTouch(recognizer, touch);
}

void EffectsChooserView::initEffectsChooser() {
    setDataSource(this);
    setDelegate(this);
}

void EffectsChooserView::EnsureSliderCreated() {
    if (m_pSlider) return;
    m_pSlider = make<tsr::UISlider>();
    m_pSlider->setContinuous(true);
    m_pSlider->addTarget([this](UIControl* s, UIEvent*) { sliderChanged(static_cast<tsr::UISlider*>(s)); },
                         UIControlEventValueChanged);
    m_label = make<UILabel>();
    m_label->setBackgroundColor(UIColor::clearColor());
}

void EffectsChooserView::SetTessaryGraphicObjectBase(TessaryGraphicObjectBase* object) {
    EnsureSliderCreated();
    m_pSlider->setMaximumValue(1.0);
    m_pSlider->setMinimumValue(0.0);
    if (object) SetSliderValue(float(object->GetFillStyle()->GetOpacity()));
}

void EffectsChooserView::SetSliderValue(float value) {
    EnsureSliderCreated();
    m_pSlider->setValue(value);
    // Truncated, so a nearly opaque object never reads as fully opaque.
    const float percent = value * 100;
    const int32_t whole = std::isfinite(percent) ? int32_t(std::trunc(std::fmax(-1e9f, std::fmin(percent, 1e9f)))) : 0;
    m_label->setText(String::fromUTF8(std::to_string(whole) + "%"));
}

void EffectsChooserView::sliderChanged(tsr::UISlider* slider) {
    if (!slider) return;
    SetSliderValue(float(slider->value()));
    if (m_viewDelegate) m_viewDelegate->TransparencyChanged(float(slider->value()), this);
}

int32_t EffectsChooserView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) { return section == 0; }

Ref<String> EffectsChooserView::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? objectstyle::LocalizedText(u"Opacity") : nullptr;
}

std::optional<UIIndexPath> EffectsChooserView::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath) {
    return std::nullopt;
}

Ref<UITableViewCell> EffectsChooserView::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    Ref<UITableViewCell> cell = objectstyle::ReusedCell(table, path, UITableViewCell::CellStyleDefault);
    if (path.section != 0 || path.row != 0) return cell;
    EnsureSliderCreated();
    UIView* content = cell->contentView();
    if (m_pSlider->superview() == content) return cell;
    const Size cs = content->frame().size;
    m_pSlider->setFrame(RectMake(20, 0, cs.width - 120, cs.height));
    m_label->setFrame(RectMake(20 + cs.width - 120 + 10, 0, 100, cs.height));
    m_pSlider->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    m_label->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    content->addSubview(m_pSlider);
    content->addSubview(m_label);
    return cell;
}

}  // namespace tsr
