#pragma once
// The more-colours page: a palette of 8 hue columns by 10 rows (a first row of no colour, black,
// greys and white, then four rows darker and five paler) that a hue slider turns through the hue
// circle. Colours are packed 0xRRGGBBAA; 0xFFFFFF00 is no colour.
#include <cstdint>
#include <functional>
#include <vector>

#include "Classes/UI/foundation/ColorUtilities.h"
#include "platform/ui/UIKit.h"

namespace tsr {

constexpr int32_t kColorPickerColumns = 8;
constexpr int32_t kColorPickerRows = 10;

class ColorPickerView : public UIView {
public:
    // Hue 0 and a step of 45 degrees, so the eight columns span the whole circle; no colour
    // selected.
    explicit ColorPickerView(const Rect& frame);

    void setHue(int32_t degrees) { m_hue = degrees; }
    int32_t getHue() const { return m_hue; }
    int32_t hueStep() const { return m_iHueStep; }
    uint32_t getSelectedColor() const { return m_selectedColor; }
    // Stores the colour and turns the hue offset to the colour's hue modulo the step, which puts
    // the colour's hue inside one column's half-step window.
    void setSelectedColor(uint32_t color);

    static FRGBColor getColorFrom(int32_t hue, int32_t step, int32_t row, int32_t col);
    // The packed value of a cell's colour: each component times 255, truncated.
    static uint32_t packedColorOf(const FRGBColor& color);
    // The cells the selected colour outlines, as row * 8 + col; none when no row matches.
    std::vector<int32_t> selectedCells() const;
    void drawPalette(graphics::Context* context, const Rect& rect);
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // A point outside the palette (a touch lifted past its edge) selects nothing.
    void selectColorFromX(int32_t x, int32_t y);
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    uint32_t m_selectedColor = 0xFFFFFF00;
    int32_t m_hue = 0;
    int32_t m_iHueStep = 45;
};

class ColorChooserViewController : public UIViewController {
public:
    // What the exit action is handed: the chooser leaving the screen.
    using ExitAction = std::function<void(ColorChooserViewController* chooser)>;

    ColorChooserViewController();

    void setColor(uint32_t color);
    // The palette's selected colour; before the page has been built, the colour given to it.
    uint32_t color() const;
    UIResponder* exitPageTarget() const { return m_exitPageTarget; }
    void setExitPageTarget(UIResponder* target) { m_exitPageTarget = target; }
    const ExitAction& exitPageAction() const { return m_exitPageAction; }
    void setExitPageAction(ExitAction action) { m_exitPageAction = std::move(action); }
    ColorPickerView* colorChooserView() const { return m_colorChooserView.get(); }
    void setColorChooserView(Ref<ColorPickerView> view) { m_colorChooserView = std::move(view); }
    tsr::UISlider* alphaSlider() const { return m_alphaSlider.get(); }
    void setAlphaSlider(Ref<tsr::UISlider> slider) { m_alphaSlider = std::move(slider); }

    void loadView() override;
    // 320 by 460 points: a palette of 40-point cells over the slider's row of 60.
    Size contentSizeForViewInPopoverView() const { return {320, 460}; }
    void alphaChanged();
    void redraw();
    void colorSelectionChanged() {}
    void colorSelectionChangedInAlphaView() {}
    void viewWillDisappear(bool animated) override;
    // Every orientation: the page lays itself out to its width.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

private:
    uint32_t m_color = 0xFFFFFF00;
    UIResponder* m_exitPageTarget = nullptr;  // not held
    ExitAction m_exitPageAction;
    Ref<ColorPickerView> m_colorChooserView;
    Ref<tsr::UISlider> m_alphaSlider;
};

}  // namespace tsr
