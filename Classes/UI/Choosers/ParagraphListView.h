#pragma once
// The List and Layout pages of the paragraph popover. The List page picks no list, bullets or
// numbering and steps the indent; the Layout page sets alignment, line spacing, space above and
// below and, for the word processor, the number of text columns. Both read the formatting at the
// insertion point from the text view through its delegate and send each change at once; the List
// page remembers only the list kind picked last.
#include <cstdint>
#include <optional>

#include "Classes/UI/Choosers/NumberUpDownView.h"
#include "Classes/UI/Choosers/ParagraphStyleView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

// The column control's tag in the Layout page's footer.
constexpr int32_t kParagraphColumnCountTag = 10000;

// The list kinds the List page shows as picked.
enum ParagraphListKind : int32_t {
    kParagraphListNotChosen = 0,
    kParagraphListNone = 1,
    kParagraphListBullets = 2,
    kParagraphListNumbering = 3,
};

class ParagraphListView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    ParagraphListView();
    ParagraphListView(const Rect& frame, UITableView::Style style);  // initWithFrame

    ParagraphStyleDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphStyleDelegate* delegate) { m_viewDelegate = delegate; }
    int32_t bulletType() const { return m_eBulletType; }
    void SetBulletType(int32_t kind) { m_eBulletType = kind; }
    void indentChanged(tsr::UISegmentedControl* control);

    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int32_t section) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int32_t section) override;
    Ref<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int32_t section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    ParagraphStyleDelegate* m_viewDelegate = nullptr;  // not held
    int32_t m_eBulletType = kParagraphListNotChosen;
};

// What the Layout page asks besides the formatting operations.
class ParagraphLayoutViewDelegate : public virtual ParagraphStyleDelegate {
public:
    virtual float lineSpacingMultiplierFromInsertionPoint() = 0;
    virtual uint32_t columnCountAtInsertionPoint() = 0;
    virtual void setColumnCountAtInsertionPoint(uint32_t count) = 0;
    virtual float paragraphTopMarginFromInsertionPoint() = 0;
    virtual float paragraphBottomMarginFromInsertionPoint() = 0;
};

class ParagraphLayoutView : public UITableView,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public NumberUpDownViewDelegate {
public:
    ParagraphLayoutView();
    ParagraphLayoutView(const Rect& frame, UITableView::Style style);  // initWithFrame
    ~ParagraphLayoutView() override;

    ParagraphLayoutViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphLayoutViewDelegate* delegate) { m_viewDelegate = delegate; }
    bool showColumnCountSelector() const { return _showColumnCountSelector; }
    void setShowColumnCountSelector(bool show) { _showColumnCountSelector = show; }
    UIView* footerView() const { return _footerView.get(); }
    NumberUpDownView* lineSpacingSelector() const { return _lineSpacingSelector.get(); }
    NumberUpDownView* spaceAboveSelector() const { return _spaceAboveSelector.get(); }
    NumberUpDownView* spaceBelowSelector() const { return _spaceBelowSelector.get(); }

    // Codes 0 to 3 (left, centred, right, justified) their own segment, any other the first.
    static int32_t indexFromAlignment(int32_t alignment);
    // What a stepper shows for the value the delegate reports: one that is not a number, is
    // infinite or lies below the stepper's least shows as that least.
    static float shownStepperValue(float value, float least);
    void alignmentChanged(tsr::UISegmentedControl* control);
    void columnCountChanged(tsr::UISegmentedControl* control);
    void handleUpDownViewChanged(NumberUpDownView* stepper);
    void increasedTappedOnNumberUpDownView(NumberUpDownView* view) override { handleUpDownViewChanged(view); }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView* view) override { handleUpDownViewChanged(view); }

    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int32_t section) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int32_t section) override;
    Ref<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int32_t section) override;
    Ref<UIView> tableViewViewForFooterInSection(UITableView* tableView, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath) override {}

private:
    bool _showColumnCountSelector = false;
    ParagraphLayoutViewDelegate* m_viewDelegate = nullptr;  // not held
    Ref<UIView> _footerView;
    Ref<NumberUpDownView> _lineSpacingSelector;
    Ref<NumberUpDownView> _spaceAboveSelector;
    Ref<NumberUpDownView> _spaceBelowSelector;
};

// A horizontal grey gradient over its area.
class DividerBar : public UIView {
public:
    explicit DividerBar(const Rect& frame) : UIView(frame) {}  // initWithFrame
    void drawRect(const Rect& rect, graphics::Context* context) override;
};

}  // namespace tsr
