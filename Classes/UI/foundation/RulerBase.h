#pragma once
// A ruler strip along another view (the associated view), whose extent it measures: graduations
// with a number at every whole unit, horizontal (optionally numbered right to left) or vertical.
// It draws its own dark background, or in the modern style lets a toolbar behind it be the
// background and draws only the graduations, on a RulerView above that toolbar. The word
// processor's paragraph ruler and the slide rulers build on it.
#include <cstdint>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIView.h"

namespace tsr {

class UIToolbar;

// What a ruler needs of the screens above this folder: whether the modern style is available,
// the bar style of its toolbar, and the shared reporter of failed checks. The shell fills them in
// (InstallRulerPlatformHooks); without that a ruler draws itself and reports to the log.
struct RulerPlatformHooks {
    bool (*modernStyleAvailable)() = nullptr;
    void (*styleToolbar)(UIToolbar* toolbar) = nullptr;
    void (*reportAssertFailure)(const char* condition, const char* path, int32_t line, const char* operation) = nullptr;
};

class RulerView;

class RulerBase : public UIView {
public:
    // Drawing option bits.
    static constexpr uint32_t kDrawSelf = 1;
    static constexpr uint32_t kFlatBackground = 2;

    static void SetPlatformHooks(const RulerPlatformHooks& hooks);
    static const RulerPlatformHooks& PlatformHooks();

    RulerBase(const Rect& frame, uint32_t drawOptions);  // initWithFrame:drawOptions:
    ~RulerBase() override;
    static Ref<RulerBase> viewWithFrame(const Rect& frame, uint32_t drawOptions) {
        return make<RulerBase>(frame, drawOptions);
    }
    // A ruler needs its draw options: reports the failed check and makes none.
    static Ref<RulerBase> initWithFrame(const Rect& frame);

    void SetStartingNumber(float value) { m_fStartingNumber = value; }
    void SetEndingNumber(float value) { m_fEndingNumber = value; }
    void SetVertical(bool vertical) { m_bVertical = vertical; }
    void SetRTL(bool rightToLeft) { m_bRightToLeft = rightToLeft; }
    bool GetRTL() const { return m_bRightToLeft; }
    // Where the associated view's origin lies in the ruler's coordinates (zero without one).
    virtual Point GetViewOffset() const;
    // The associated view's frame; the zero rectangle without one.
    virtual Rect GetAssociatedViewFrame() const;
    void drawBackground(const Rect& rect, graphics::Context* context);
    void drawGraduations(const Rect& rect, graphics::Context* context);
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void setNeedsDisplay();

    uint32_t drawOptions() const { return m_drawOptions; }
    void setDrawOptions(uint32_t options) { m_drawOptions = options; }
    bool isModernStyle() const { return m_bModernStyle; }
    bool isVertical() const { return m_bVertical; }
    void setVertical(bool vertical) {
        SetVertical(vertical);
        setNeedsDisplay();
    }
    // The view the marks measure; not held.
    UIView* associatedView() const { return m_associatedView; }
    void setAssociatedView(UIView* view) { m_associatedView = view; }
    UIColor* textColor() const { return m_textColor.get(); }
    void setTextColor(Ref<UIColor> color) { m_textColor = std::move(color); }
    RulerView* rulerView() const { return m_rulerView.get(); }
    UIToolbar* toolbar() const { return m_toolbar.get(); }

    // The interval count of the span: (end - start) x sub-graduations, truncated toward zero.
    int64_t GraduationIntervalCount() const;

    // clang-format off
    bool  m_bVertical = false;
    bool  m_bAddBezeledCorners = true;
    float m_fFontSize = 9.0f;
    float m_fStartingNumber = -5.0f;
    float m_fEndingNumber = 5.0f;
    int32_t m_iSubGraduationsPerUnit = 10;
    int32_t m_iUnitMultiplier = 10;
    bool  m_bRightToLeft = false;
    bool  m_bShortGraduations = false;
    uint8_t m_eHorizontalRulerTextCenteredVertically = 0;
    bool  m_bIndentedText = false;
    // clang-format on

private:
    Ref<UIColor> m_textColor;
    UIView* m_associatedView = nullptr;
    uint32_t m_drawOptions;
    bool m_bModernStyle = false;
    Ref<RulerView> m_rulerView;
    Ref<UIToolbar> m_toolbar;
};

// Carries the graduations in the modern style: it asks the ruler under it to draw them.
class RulerView : public UIView {
public:
    explicit RulerView(const Rect& frame) : UIView(frame) {}
    void drawRect(const Rect& rect, graphics::Context* context) override;
};

}  // namespace tsr
