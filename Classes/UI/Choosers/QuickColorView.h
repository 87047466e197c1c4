#pragma once
// The quick colour palette: sixteen fixed colours in a 4 by 4 grid above a "More colors" and a
// "Cancel" button. One tap on a colour picks it and tells the owner; "More colors" tells the owner
// to open the full colour chooser instead. Colours are packed 0xRRGGBBAA.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/UIKit.h"

namespace tsr {

class QuickColorView;

// The owner told when the palette's "Cancel" is pressed.
class QuickColorViewOwner {
public:
    virtual ~QuickColorViewOwner() = default;
    virtual void colorSelectionCancelled() = 0;
};

class QuickColorView : public UIView {
public:
    using ColorSelectedAction = std::function<void()>;

    explicit QuickColorView(const Rect& frame);  // initWithFrame

    // The cell's rectangle; rows and columns run 0 to 3 from the top left.
    Rect rectFromRow(int32_t row, int32_t col) const;
    // The first row whose lower boundary lies beyond y; 0 past the last one. Each boundary is the
    // one above plus a row pitch, truncated to a whole number.
    int32_t rowFromY(float y) const;
    int32_t colFromX(float x) const;
    // The palette colour of index row * 4 + col (so row 0, column 5 is row 1's second); none for
    // an index outside 0 to 15.
    static std::optional<graphics::Color> colorFromRow(int32_t row, int32_t col);
    // Whether the point lies on the grid: from the top-left margin to the last row and column
    // boundaries. A touch off it picks nothing.
    bool pointIsOnPalette(Point point) const;
    // What a single tap at the point does: the colour picked and the action called, or nothing.
    bool pickColorAtPoint(Point point);

    void drawRect(const Rect& rect, graphics::Context* context) override;
    void drawPalette(const Rect& rect, graphics::Context* context);
    static void drawRoundedRect(graphics::Context* context, const Rect& rect, float strokeWidth,
                                const graphics::Color& strokeColor, const graphics::Color& fillColor, float radius);
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void moreColorsButtonPressed();
    void cancelButtonPressed();

    uint32_t color() const { return m_color; }
    void setColor(uint32_t color) { m_color = color; }
    bool moreColors() const { return m_moreColors; }
    void setMoreColors(bool more) { m_moreColors = more; }
    QuickColorViewOwner* viewController() const { return m_viewController; }
    void setViewController(QuickColorViewOwner* owner) { m_viewController = owner; }
    Object* target() const { return m_target; }
    void setTarget(Object* target) { m_target = target; }
    const ColorSelectedAction& colorSelectedAction() const { return m_colorSelectedAction; }
    void setColorSelectedAction(ColorSelectedAction action) { m_colorSelectedAction = std::move(action); }
    UIButton* moreColorsButton() const { return m_moreColorsButton.get(); }
    UIButton* cancelButton() const { return m_cancelButton.get(); }

private:
    double columnPitch() const;
    double rowPitch() const;
    // The k-th boundary (k from 1 to 4) from the margin on.
    static double boundaryOf(double pitch, int32_t k);
    void callColorSelectedAction();

    uint32_t m_color = 0;
    bool m_moreColors = false;
    Object* m_target = nullptr;  // not held
    ColorSelectedAction m_colorSelectedAction;
    QuickColorViewOwner* m_viewController = nullptr;  // not held
    Ref<UIButton> m_moreColorsButton;
    Ref<UIButton> m_cancelButton;
};

class QuickColorViewController : public UIViewController {
public:
    void loadView() override;
    QuickColorView* colorView();
};

}  // namespace tsr
