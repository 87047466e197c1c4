#pragma once
// The worksheet editor's title in the navigation bar: the document's name over the name of the
// sheet shown, both in white and centred; a touch on it sends its action to its target.
#include <functional>

#include "platform/foundation/String.h"
#include "platform/ui/UIView.h"

namespace tsr {

class UILabel;

class WorksheetTitleView : public UIView {
public:
    static constexpr int32_t kMainTextTag = 1;
    static constexpr int32_t kSubTextTag = 2;
    static constexpr float kMainTextSize = 17;
    static constexpr float kSubTextSize = 14;

    explicit WorksheetTitleView(const Rect& frame);

    void layoutSubviews() override;
    void setMainText(Ref<String> text);
    void setSubText(Ref<String> text);
    UILabel* mainLabel() const;
    UILabel* subLabel() const;

    // The action goes to the target only while the target lives; the view does not keep it.
    using Action = std::function<void(Object* target)>;
    Object* target() const { return m_target.lock().get(); }
    void setTarget(Object* target) { m_target = target; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // Nothing of its own: the two labels are all it shows.
    void drawRect(const Rect&, graphics::Context*) override {}

private:
    // The main text's half on top, the sub text's below, each the whole width.
    void placeLabels();
    WeakRef<Object> m_target;
    Action m_action;
};

}  // namespace tsr
