#pragma once
// The fill chooser: eighteen swatches on three swipeable pages (twelve of four shades each, five
// plain greys and "No Fill"), a touch on a shade picking that exact colour; the paged view that
// holds it, the outer view that writes the pick into a drawing object's fill style, and the
// stand-alone picker over a private rectangle. Colours are packed 0xRRGGBBAA.
#include <cstdint>
#include <optional>
#include <vector>

#include "Classes/UI/Choosers/PageableChooserView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class TessaryFillStyle;
class QuilletRectangle;

constexpr int32_t kFillChooserViewTag = 10002;
constexpr int32_t kFillChooserPagedViewTag = 10003;

class ColorRect : public Object {
public:
    ColorRect(uint32_t startColor, uint32_t endColor, int32_t segments, bool gradientFill,
              const String* text);  // initWithStartColor
    const Rect& rect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    uint32_t startColor() const { return m_startColor; }
    void setStartColor(uint32_t color) { m_startColor = color; }
    uint32_t endColor() const { return m_endColor; }
    void setEndColor(uint32_t color) { m_endColor = color; }
    int32_t segments() const { return m_segments; }
    void setSegments(int32_t segments) { m_segments = segments; }
    bool gradientFill() const { return m_gradientFill; }
    void setGradientFill(bool gradient) { m_gradientFill = gradient; }
    String* text() const { return m_text.get(); }
    void setText(const String* text);

private:
    Rect m_rect;
    uint32_t m_startColor, m_endColor;
    int32_t m_segments;
    bool m_gradientFill;
    Ref<String> m_text;
};

class FillChooserViewDelegate {
public:
    virtual ~FillChooserViewDelegate() = default;
    virtual void colorWasChosen(uint32_t color) = 0;
};

class FillChooserView : public UIView {
public:
    explicit FillChooserView(const Rect& frame);

    int32_t GetNumberOfPages() const;
    Size GetContentSize() const;
    void positionColorRects();
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void drawSegmentedColorRect(graphics::Context* context, ColorRect* swatch);
    Rect rectFromColorRect(ColorRect* swatch) const;
    void drawSelectedMarker(graphics::Context* context);
    // The swatch the hit test assigns to the point; none for a point off the swatch grid.
    ColorRect* colorRectFromPoint(Point point) const;
    int32_t segmentOfColorRect(ColorRect* swatch, Point point) const;
    static uint32_t colorFromColorRect(const ColorRect* swatch, int32_t segment);
    // None off the grid and in the band below a swatch where the shade would be past its last,
    // so no colour beyond the swatch's two ends is ever picked.
    std::optional<uint32_t> colorFromPoint(Point point) const;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // What a touch lifted at the point does: the pick and the listener told, or nothing.
    bool pickColorAtPoint(Point point);

    const std::vector<Ref<ColorRect>>& colorRects() const { return m_colorRects; }
    ColorRect* selectedColorRect() const { return m_pSelectedColorRect; }
    int32_t selectedSegment() const { return m_iSelectedSegment; }
    FillChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(FillChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

    int32_t m_iColumns = 3;
    int32_t m_iRows = 2;

private:
    double parentWidth() const;
    double swatchHeight() const;
    int32_t indexOf(const ColorRect* swatch) const;

    std::vector<Ref<ColorRect>> m_colorRects;
    ColorRect* m_pSelectedColorRect = nullptr;  // into m_colorRects
    int32_t m_iSelectedSegment = -1;
    FillChooserViewDelegate* m_viewDelegate = nullptr;
};

class FillChooserPagedView : public UIScrollView, public FillChooserViewDelegate {
public:
    explicit FillChooserPagedView(const Rect& frame);
    void layoutSubviews() override;
    int32_t GetNumberOfPages() const;
    void colorWasChosen(uint32_t color) override;
    FillChooserView* chooserView() const;
    FillChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(FillChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    FillChooserViewDelegate* m_viewDelegate = nullptr;
};

class PageableFillChooserView;

class PageableFillChooserViewDelegate {
public:
    virtual ~PageableFillChooserViewDelegate() = default;
    virtual void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) = 0;
};

class PageableFillChooserView : public PageableChooserView, public FillChooserViewDelegate {
public:
    PageableFillChooserView();
    void SetFillStyle(TessaryFillStyle* style) { m_pFillStyle = style; }
    TessaryFillStyle* GetFillStyle() const { return m_pFillStyle; }
    void colorWasChosen(uint32_t color) override;
    void pageChanged(tsr::UIPageControl* indicator) override;
    void layoutSubviews() override;
    FillChooserPagedView* pagedView() const;
    PageableFillChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(PageableFillChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

private:
    TessaryFillStyle* m_pFillStyle = nullptr;  // owned by its drawing object
    PageableFillChooserViewDelegate* m_viewDelegate = nullptr;
};

class FillColorViewController : public UIViewController {
public:
    FillColorViewController();
    ~FillColorViewController() override;
    void loadView() override;
    TessaryFillStyle* GetFillStyle();
    void SetFillStyle(TessaryFillStyle* style);
    void SetColor(uint32_t color);
    void SetPageableFillChooserViewDelegate(PageableFillChooserViewDelegate* delegate);
    PageableFillChooserView* chooserView();

private:
    Ref<QuilletRectangle> m_pDummyShape;
};

}  // namespace tsr
