#pragma once
// The draggable markers of the document ruler: the indent markers (first line, left, right) and
// one marker per tab stop. While one is held a rectangular loupe magnifies the ruler around the
// finger and an orange guide hangs from the marker down over the page.
#include <cstdint>

#include "Classes/UI/NewMagnifierView.h"
#include "platform/ui/UIView.h"

namespace tsr {

class TabStop1;
class RulerBarMoverView;
class TabStopMoverView;

class MoverBaseDelegate {
public:
    virtual ~MoverBaseDelegate() = default;
    virtual void positionWillChange() = 0;
    virtual void positionDidChange() = 0;
    // The view the loupe is added to.
    virtual UIView* loopParentView() const = 0;
};

class RulerBarMoverViewDelegate : public virtual MoverBaseDelegate {
public:
    virtual void positionChanged(RulerBarMoverView* marker) = 0;
};

class TabStopMoverViewDelegate : public virtual MoverBaseDelegate {
public:
    virtual void tabStopPositionChanged(TabStopMoverView* marker) = 0;
    virtual void tabStopTypeChanged(TabStopMoverView* marker) = 0;
    virtual void tabStopRemoved(TabStopMoverView* marker) = 0;
};

// The orange line a held marker hangs over the page; always its marker's subview with this tag.
class MoverGuideView : public UIView {
public:
    static constexpr int32_t kTag = 20001;
    explicit MoverGuideView(const Rect& frame);
    void drawRect(const Rect& rect, graphics::Context* context) override;
};

class MoverBase : public UIView {
public:
    explicit MoverBase(const Rect& frame);
    ~MoverBase() override;

    void showSelectionLoop(bool show);
    void AnimateLoupeGrowth(bool grow);
    void LoupeDidFinishShrinking();
    void willShowLoupe();
    void didHideLoupe();
    Point GetLoupeOffset() const;
    void updateLoopWithLastTouchPoint(Point point);

    NewMagnifierView* loop() const { return m_loop.get(); }
    Point lastTouchedPoint() const { return m_lastTouchedPoint; }
    MoverGuideView* guide() const;
    void removeGuide();
    // The main screen's application frame, turned in landscape.
    static Rect getAppRect();

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;

protected:
    virtual MoverBaseDelegate* moverDelegate() const = 0;
    // Records the touch in the ruler's coordinates and moves the loupe there.
    void recordTouch(const UITouchSet& touches);

private:
    Ref<NewMagnifierView> m_loop;
    Point m_lastTouchedPoint;
};

class RulerBarMoverView : public MoverBase {
public:
    // A marker's position is its frame's left edge plus this; markers are twice it plus one wide.
    static constexpr double kHalfWidth = 11;
    static constexpr double kWidth = 23;

    explicit RulerBarMoverView(const Rect& frame);
    RulerBarMoverViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(RulerBarMoverViewDelegate* delegate) { m_delegate = delegate; }
    bool facingUp() const { return m_facingUp; }
    void setFacingUp(bool up) { m_facingUp = up; }
    bool moved() const { return m_bMoved; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

protected:
    MoverBaseDelegate* moverDelegate() const override { return m_delegate; }

private:
    RulerBarMoverViewDelegate* m_delegate = nullptr;
    bool m_facingUp = true;
    bool m_bMoved = false;
};

class TabStopMoverView : public MoverBase {
public:
    static constexpr double kWidth = 20;
    static constexpr double kGuideDelay = 0.3;

    explicit TabStopMoverView(const Rect& frame);
    ~TabStopMoverView() override;
    TabStopMoverViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TabStopMoverViewDelegate* delegate) { m_delegate = delegate; }

    void SetType(int32_t type) { m_eType = type; }
    int32_t GetType() const { return m_eType; }
    void SetX(float x) { m_fX = x; }
    float GetX() const { return m_fX; }
    TabStop1* tabStop() const { return m_tabStop; }
    void setTabStop(TabStop1* stop) { m_tabStop = stop; }
    uint32_t tabIndex() const { return m_tabIndex; }
    void setTabIndex(uint32_t index) { m_tabIndex = index; }
    bool willDelete() const { return m_bWillDelete; }
    // The ruler marks a stop dragged past the page for deletion as it marks one dragged below.
    void setWillDelete(bool willDelete) { m_bWillDelete = willDelete; }
    bool moved() const { return m_bMoved; }

    void StartGuideTimer();
    void StopGuideTimer();
    void guideTimerFired();
    bool guideTimerPending() const { return m_guideTimer != 0; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

protected:
    MoverBaseDelegate* moverDelegate() const override { return m_delegate; }

private:
    void endGesture();

    TabStopMoverViewDelegate* m_delegate = nullptr;
    bool m_bMoved = false;
    int32_t m_eType = 0;
    float m_fX = 0;
    TabStop1* m_tabStop = nullptr;
    uint32_t m_tabIndex = 0;
    uint64_t m_guideTimer = 0;
    bool m_bWillDelete = false;
};

}  // namespace tsr
