#pragma once
// The Effects page of the full style panel: the object's opacity on a slider from 0 to 1 with
// the value as a whole percentage beside it, every movement reported at once.
#include "platform/ui/UIKit.h"

namespace tsr {

class EffectsChooserView;
class TessaryGraphicObjectBase;

class EffectsViewDelegate {
public:
    virtual ~EffectsViewDelegate() = default;
    virtual void TransparencyChanged(float value, EffectsChooserView* chooser) = 0;
};

class EffectsChooserView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    EffectsChooserView();  // the platform's default: zero frame, plain
    EffectsChooserView(const Rect& frame, Style style);  // initWithFrame
    ~EffectsChooserView() override;

    void SetTessaryGraphicObjectBase(TessaryGraphicObjectBase* object);
    void EnsureSliderCreated();
    void SetSliderValue(float value);
    void sliderChanged(tsr::UISlider* slider);

    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    EffectsViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(EffectsViewDelegate* delegate) { m_viewDelegate = delegate; }
    tsr::UISlider* slider() const { return m_pSlider.get(); }
    UILabel* label() const { return m_label.get(); }

protected:
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

private:
    void initEffectsChooser();

    EffectsViewDelegate* m_viewDelegate = nullptr;
    Ref<tsr::UISlider> m_pSlider;
    Ref<UILabel> m_label;
};

}  // namespace tsr
