#pragma once
// The named-style page the word-processor editor puts first in its paragraph popover: seven
// styles from Title to Body, then the document's own paragraph styles (those its paragraphs are
// in and those its style sheet offers first; one of a row's name takes that row in its place),
// each row drawn in its own face at the page's on-screen scale, then a "Style Options"
// row that opens the full character and paragraph panel. Choosing a style hands it to the
// delegate, which applies it; the chooser changes nothing itself.
#include <cstdint>
#include <vector>

#include "engine/richtext/model/NamedStyle.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class Document1;
class DocumentInfo;

// The page view being formatted. The word processor's delegate also takes the formatting
// operations of the style panel (ParagraphStyleDelegate); "Style Options" hands it to that panel.
class ParagraphStyleChooserViewDelegate {
public:
    virtual ~ParagraphStyleChooserViewDelegate() = default;
    virtual DocumentInfo* documentInfo() { return nullptr; }
    virtual void paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle*) {}
    // The on-screen points of a length in document points at the page's zoom.
    virtual float naturalScaleFactorForPoint(float points) { return points; }
};

class ParagraphStyleChooserView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int32_t kNamedStyleCount = 7;
    static constexpr double kMinimumRowHeight = 40;

    ParagraphStyleChooserView();
    ParagraphStyleChooserView(const Rect& frame, UITableView::Style style);  // initWithFrame
    ~ParagraphStyleChooserView() override;

    ParagraphStyleChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    // Stores the delegate, then appends the seven styles made for its document and the
    // document's own.
    void setViewDelegate(ParagraphStyleChooserViewDelegate* delegate);
    const std::vector<Ref<NamedStyle>>& styles() const { return _styles; }
    void setStyles(std::vector<Ref<NamedStyle>> styles) { _styles = std::move(styles); }

    // The face and nominal size a style's row is drawn in: its font family with its bold and
    // italic, 12 points where it sets no size.
    static Ref<String> faceNameOfStyle(const NamedStyle* style, float* nominalSize);

    int32_t numberOfSectionsInTableView(UITableView*) override { return 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    // The document's paragraph styles the chooser lists, in its style sheet's order.
    static std::vector<Ref<NamedStyle>> documentParagraphStyles(Document1* document);

private:
    float scale() const;

    ParagraphStyleChooserViewDelegate* m_viewDelegate = nullptr;  // not held
    std::vector<Ref<NamedStyle>> _styles;
};

}  // namespace tsr
