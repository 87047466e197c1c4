#pragma once
// The review pane of one tracked change or comment: a rounded panel in the author's colours with
// the header (author and date), the body in a text view, and "Reject" and "Accept" for a change
// or "Delete" for a comment, with a round close button at its corner. It never changes the
// document itself: it hands the chosen action to its target with the change and closes. Behind
// it a backing view dims the editor and closes the pane on a tap outside it once it has opened.
#include <cstdint>
#include <functional>

#include "platform/ui/UIView.h"

namespace tsr {

class TrackChangeInfo;
class UIButton;
class UISegmentedControl;
class UITextView;
namespace RirizoReruzu {
class DateFormatter;
}
namespace text {
class TextFont;
}

class RoundCancelButton;

class RoundCancelButtonDelegate {
public:
    virtual ~RoundCancelButtonDelegate() = default;
    virtual void roundCancelButtonTouched(RoundCancelButton* button) = 0;
};

class RoundCancelButton : public UIView {
public:
    RoundCancelButton();
    RoundCancelButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(RoundCancelButtonDelegate* delegate) { m_delegate = delegate; }
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    RoundCancelButtonDelegate* m_delegate = nullptr;  // not held
};

class TrackChangeReviewViewBackingView : public UIView {
public:
    explicit TrackChangeReviewViewBackingView(const Rect& frame);
    bool ready() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    bool m_ready = false;
};

class TrackChangesReviewView : public UIView, public RoundCancelButtonDelegate {
public:
    static constexpr int32_t kCancelButtonTag = 10001;
    // An action of the target, with the pane's change.
    using Action = std::function<void(Object* target, TrackChangeInfo* info)>;

    explicit TrackChangesReviewView(const Rect& frame);
    ~TrackChangesReviewView() override;

    // The change is held: a relayout of its page while the pane is open must not free it.
    TrackChangeInfo* trackChangeInfo() const { return m_info.get(); }
    void setTrackChangeInfo(TrackChangeInfo* info);
    Object* target() const { return m_target.get(); }
    void setTarget(Object* target) { m_target = target; }
    void setAcceptAction(Action action) { m_acceptAction = std::move(action); }
    void setRejectAction(Action action) { m_rejectAction = std::move(action); }
    void setDeleteAction(Action action) { m_deleteAction = std::move(action); }
    bool loaded() const { return m_bLoaded; }

    void didLoad();
    Rect GetTextViewRect() const;
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void SetPageShadow(bool on);
    void acceptChange();
    void rejectChange();
    void deleteComment();
    void roundCancelButtonTouched(RoundCancelButton* button) override;

    // The controls didLoad made; none before.
    UIButton* acceptButton() const { return m_accept.get(); }
    UIButton* rejectButton() const { return m_reject.get(); }
    UISegmentedControl* deleteControl() const { return m_delete.get(); }
    UITextView* textView() const { return m_textView.get(); }

private:
    float headerHeight() const;
    void sendAndClose(const Action& action);

    Ref<TrackChangeInfo> m_info;
    Ref<RirizoReruzu::DateFormatter> m_dateFormatter;
    bool m_bLoaded = false;
    Action m_rejectAction, m_acceptAction, m_deleteAction;
    WeakRef<Object> m_target;
    Ref<UIButton> m_accept, m_reject;
    Ref<UISegmentedControl> m_delete;
    Ref<UITextView> m_textView;
};

}  // namespace tsr
