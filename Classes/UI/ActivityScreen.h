#pragma once
// The busy overlay that covers a screen while a document loads or saves: a translucent cover, a
// turning activity indicator in its middle and the action ("Opening...", "Saving...") under it.
// Its users make it hidden, give it their bounds and show it while the work runs.
#include "platform/ui/UIKit.h"

namespace tsr {

class ActivityScreen : public UIView {
public:
    explicit ActivityScreen(const Rect& frame);
    String* actionText() const { return m_actionText.get(); }
    // Copied; none shows no text.
    void setActionText(const String* text);
    UIActivityIndicatorView* indicator() const { return m_indicator.get(); }
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

protected:
    // The indicator turns only while the overlay is shown.
    void didMoveToWindow() override;

private:
    Ref<String> m_actionText;
    Ref<UIActivityIndicatorView> m_indicator;
};

}  // namespace tsr
