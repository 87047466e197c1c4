#pragma once
// The text formatting page of the paragraph popover (and of the shape and table-cell panels):
// bold, italic and underline buttons over the rows Size, Text Color, Background Color and Font,
// and, for text in shapes, a row of horizontal and vertical alignment. It keeps no formatting of
// its own: every row reads the formatting at the insertion point from its delegate, and every
// change goes to the delegate at once. Colours are packed 0xRRGGBBAA.
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/NumberUpDownView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class ColorPreviewRect;
class GenericChooserViewController;

// What the formatting pages ask of the text view they format.
class ParagraphStyleDelegate {
public:
    virtual ~ParagraphStyleDelegate() = default;
    virtual void setFontIndex(int32_t index) = 0;
    virtual void setFontSize(float size) = 0;
    virtual void setTextColor(uint32_t color) = 0;
    virtual void setTextBackgroundColor(uint32_t color) = 0;
    virtual void performBold() = 0;
    virtual void performItalic() = 0;
    virtual void performUnderline() = 0;
    virtual uint32_t textColorFromInsertionPoint() = 0;
    virtual uint32_t backgroundColorFromInsertionPoint() = 0;
    virtual int32_t fontIndexFromInsertionPoint() = 0;
    virtual int32_t boldFromInsertionPoint() = 0;
    virtual int32_t italicFromInsertionPoint() = 0;
    virtual int32_t underlineFromInsertionPoint() = 0;
    virtual int32_t fontSizeFromInsertionPoint() = 0;
    virtual void leftAlign() = 0;
    virtual void centerAlign() = 0;
    virtual void rightAlign() = 0;
    virtual void justifyAlign() = 0;
    virtual void topAlign() = 0;
    virtual void middleAlign() = 0;
    virtual void bottomAlign() = 0;
    virtual int32_t verticalAlignment() = 0;
    virtual int32_t textAlignmentFromInsertionPoint() = 0;
    virtual void setLineSpacingMultiplier(float multiplier) = 0;
    virtual void setParagraphTopMargin(float margin) = 0;
    virtual void setParagraphBottomMargin(float margin) = 0;
    virtual void indentLeft() = 0;
    virtual void indentRight() = 0;
    virtual void bulletWithToggle(bool toggle) = 0;
    virtual void numberingWithToggle(bool toggle) = 0;
    virtual void clearBulleting() = 0;
    // Optional: a text view that knows the list kind at the insertion point (1 no list, 2
    // bullets, 3 numbering) answers it; the others answer nothing.
    virtual std::optional<int32_t> GetListType() { return std::nullopt; }
};

// What the formatting pages share: their texts, cells, segment art and alignment step.
namespace ParagraphPanels {
// The key's text in the application's string table.
Ref<String> LocalizedText(const char16_t* key);
// The cell of that row: reused by "s%dr%d" of its section and row, else a new value-style cell
// whose label has a clear ground, the bold system font at 17 points and shrinks to fit.
Ref<UITableViewCell> ValueCell(UITableView* tableView, UIIndexPath indexPath);
// Untitled segments showing the application's images of those names.
Ref<tsr::UISegmentedControl> ImageSegments(std::initializer_list<const char16_t*> names);
// Segment 0 to 3 of an alignment control: left, centred, right, justified; others nothing.
void SendHorizontalAlignment(ParagraphStyleDelegate* delegate, int32_t segment);
}  // namespace ParagraphPanels

// The tags of the alignment row's two controls, by which the row finds them again.
constexpr int32_t kParagraphHorizontalAlignmentTag = 10001;
constexpr int32_t kParagraphVerticalAlignmentTag = 10002;

class ParagraphStyleView : public UITableView,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public NumberUpDownViewDelegate,
                           public PageableFillChooserViewDelegate {
public:
    ParagraphStyleView();
    ParagraphStyleView(const Rect& frame, UITableView::Style style);  // initWithFrame

    ParagraphStyleDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphStyleDelegate* delegate) { m_viewDelegate = delegate; }
    bool showAlignmentControls() const { return _showAlignmentControls; }
    void setShowAlignmentControls(bool show) { _showAlignmentControls = show; }
    bool momentaryCharacterStyleButtons() const { return _momentaryCharacterStyleButtons; }
    void setMomentaryCharacterStyleButtons(bool momentary) { _momentaryCharacterStyleButtons = momentary; }
    ColorPreviewRect* textColorView() const { return _textColorView.get(); }
    ColorPreviewRect* textBackgroundColorView() const { return _textBackgroundColorView.get(); }
    NumberUpDownView* fontSizeSelectorView() const { return _fontSizeSelectorView.get(); }
    bool textNotBackgroundSelected() const { return _textNotBackgroundSelected; }

    // The screen that pushes the colour and font choosers: the next responder, the page
    // container of the popover or a stand-alone controller.
    UIResponder* viewController() const { return nextResponder(); }

    // The font chooser's exit action.
    void fontChanged(GenericChooserViewController* chooser);
    void increasedTappedOnNumberUpDownView(NumberUpDownView* view) override;
    void decreasedTappedOnNumberUpDownView(NumberUpDownView* view) override;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override;

    // The bold, italic and underline control's value changed: the segment's style toggled.
    void characterStyleChanged(tsr::UISegmentedControl* control);
    void horizontalAlignmentChanged(tsr::UISegmentedControl* control);
    void verticalAlignmentChanged(tsr::UISegmentedControl* control);

    // The segment an alignment code selects: codes 0 to 3 their own, vertical codes 1 and 2
    // theirs, anything else the first.
    static int32_t horizontalAlignmentSegment(int32_t code);
    static int32_t verticalAlignmentSegment(int32_t code);
    // What the size stepper shows for the size the delegate reports: a size below the stepper's
    // least shows as that least.
    static float shownFontSize(int32_t size);
    // The family index the font row shows and the font chooser marks: the default family for an
    // index outside the family list.
    static int32_t shownFontIndex(int32_t index);

    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int32_t section) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int32_t section) override;
    Ref<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    void pushChooser(Ref<UIViewController> chooser);
    void popChooser();
    Ref<UIView> makeCharacterStyleHeader();

    bool _textNotBackgroundSelected = false;
    bool _showAlignmentControls = false;
    bool _momentaryCharacterStyleButtons = true;
    ParagraphStyleDelegate* m_viewDelegate = nullptr;  // the text view formatted; not held
    Ref<ColorPreviewRect> _textColorView;
    Ref<ColorPreviewRect> _textBackgroundColorView;
    Ref<NumberUpDownView> _fontSizeSelectorView;
};

}  // namespace tsr
