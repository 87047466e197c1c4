#pragma once
// The Arrange page of the object style panels: the object's place in its container's stacking
// order, from a slider and one-step back and front buttons, and where text can wrap round
// objects, the list of wrap options. The page holds no model object; it asks and tells its
// listener, which knows the object.
#include <cstdint>

#include "platform/ui/UIKit.h"

namespace tsr {

class GenericChooserViewController;

// Wrap types of floating objects.
enum ObjectWrapType : int32_t { kObjectWrapNone = 0, kObjectWrapAround = 1, kObjectWrapTopAndBottom = 2 };

class ArrangeObjectViewDelegate {
public:
    virtual ~ArrangeObjectViewDelegate() = default;
    virtual void SetZOrder(uint32_t zOrder) = 0;
    virtual bool IsFloating() = 0;
    virtual void SetIsFloating(bool floating, int32_t wrapType) = 0;
    virtual int32_t GetWrapType() = 0;
    virtual void SetWrapType(int32_t wrapType) = 0;
};

class ArrangeObjectChooserView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    ArrangeObjectChooserView();  // the platform's default: zero frame, plain
    ArrangeObjectChooserView(const Rect& frame, Style style);  // initWithFrame
    ~ArrangeObjectChooserView() override;

    // The container that pushes the wrap list.
    UIResponder* viewController() const { return nextResponder(); }

    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    Ref<String> GetWrapOptionText();
    int32_t GetWrapSelectionIndex();
    void SetWrapAttributesFromWrapTypeChooserValue(int32_t value);
    void updateFromWrapTypeChooserPage(GenericChooserViewController* chooser);
    void EnsureSliderCreated();
    void SetNumberOfObjectsInZList(uint32_t count);
    void SetCurrentZOrder(uint32_t zOrder);
    void sliderChanged(tsr::UISlider* slider);
    void moveLower(UIButton* button);
    void moveHigher(UIButton* button);
    void enableButtons();

    bool showWrapOption() const { return m_showWrapOption; }
    void setShowWrapOption(bool show) { m_showWrapOption = show; }
    bool showInlineWrapOption() const { return m_showInlineWrapOption; }
    void setShowInlineWrapOption(bool show) { m_showInlineWrapOption = show; }
    bool disableZOrder() const { return m_disableZOrder; }
    void setDisableZOrder(bool disable) {
        m_disableZOrder = disable;
        enableButtons();
    }
    ArrangeObjectViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ArrangeObjectViewDelegate* delegate) { m_viewDelegate = delegate; }

    tsr::UISlider* slider() const { return m_pSlider.get(); }
    UIButton* moveToBottomImageView() const { return m_moveToBottomImageView.get(); }
    UIButton* moveToTopImageView() const { return m_moveToTopImageView.get(); }
    // No place to report: an empty container, or a current place outside it.
    bool zOrderOutOfRange() const { return m_zOrderOutOfRange; }

protected:
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

private:
    void initArrangeChooser();
    void reportZOrder(double value);

    ArrangeObjectViewDelegate* m_viewDelegate = nullptr;
    Ref<tsr::UISlider> m_pSlider;
    Ref<UIButton> m_moveToBottomImageView;
    Ref<UIButton> m_moveToTopImageView;
    bool m_showWrapOption = false;
    bool m_showInlineWrapOption = true;
    bool m_disableZOrder = false;
    uint32_t m_count = 1;
    bool m_countSet = false;
    bool m_zOrderOutOfRange = false;
};

}  // namespace tsr
