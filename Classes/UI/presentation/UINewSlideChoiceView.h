#pragma once
// The new-slide chooser's picture: four layouts in a two-by-two grid (Blank, Title slide, Title
// and content, Two content), each a white slide with its placeholders outlined and its caption
// below. A lifted touch chooses the layout of the cell it falls in.
#include <cstdint>

#include "platform/ui/UIView.h"

namespace tsr {

class String;

// The slide layouts a new slide may take.
enum SlideLayoutType : int32_t {
    kSlideLayoutBlank = 0,
    kSlideLayoutTitleSlide = 1,
    kSlideLayoutTitleAndContent = 2,
    kSlideLayoutTwoContent = 3,
};

class UINewSlideChoiceViewProtocol {
public:
    virtual ~UINewSlideChoiceViewProtocol() = default;
    virtual void NewSlideLayoutChosen(int32_t layoutType) = 0;
};

class UINewSlideChoiceView : public UIView {
public:
    using UIView::UIView;

    UINewSlideChoiceViewProtocol* delegate() const { return m_delegate; }
    void setDelegate(UINewSlideChoiceViewProtocol* delegate) { m_delegate = delegate; }

    static Ref<String> DescriptionFromSlideLayoutType(int32_t type);
    static int32_t SlideLayoutFromIndex(int32_t index);
    Rect GetSlideRect(int32_t row, int32_t column) const;
    int32_t GetSlideLayoutTypeFromPoint(Point point) const;

    void drawRect(const Rect& rect, graphics::Context* context) override;
    void drawSlideOption(graphics::Context* context, const Rect& rect, int32_t type);
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    struct OptionGeometry {
        double width;
        double height;
        double x0;
    };
    OptionGeometry optionGeometry() const;

    UINewSlideChoiceViewProtocol* m_delegate = nullptr;  // not held
};

}  // namespace tsr
