/*
 * Gathers three delegate interfaces, for named styles, tables and paragraph layout, in one object
 * that keeps no formatting state of its own. Its single member is a callable that yields the
 * current page view, and page() is where that callable is asked. Since the view is looked up on
 * each page() call and never stored, one adapter can serve a series of views and may be built
 * before the first exists. Vertical alignment is settled in this header without asking the view at
 * all.
 */
#pragma once
// The word-processor page view as the style panels and the named styles see it: every operation
// is the page view's own, asked of the view the editor shows now (none: nothing happens and the
// queries answer "off"). The page view lives below the panels' layer, so it cannot adopt their
// protocols itself.
#include <cstdint>
#include <functional>

#include "Classes/UI/Choosers/ParagraphListView.h"
#include "Classes/UI/Choosers/ParagraphStyleChooserView.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"

namespace tsr {

// Only pointers to the view appear here, so the name is enough and the panels need not include its
// header.
class CoreTextScrollView;

class PageViewFormattingDelegate : public ParagraphStyleChooserViewDelegate,
                                   public TableStyleViewControllerDelegate,
                                   public ParagraphLayoutViewDelegate {
public:
    // Whatever the callable captures must stay valid for as long as this object can be asked
    // anything.
    explicit PageViewFormattingDelegate(std::function<CoreTextScrollView*()> pageView)
        : m_pageView(std::move(pageView)) {}

    // The named styles.
    DocumentInfo* documentInfo() override;
    void paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* style) override;
    float naturalScaleFactorForPoint(float points) override;

    // Characters.
    void setFontIndex(int32_t index) override;
    void setFontSize(float size) override;
    void setTextColor(uint32_t color) override;
    void setTextBackgroundColor(uint32_t color) override;
    void performBold() override;
    void performItalic() override;
    void performUnderline() override;
    uint32_t textColorFromInsertionPoint() override;
    uint32_t backgroundColorFromInsertionPoint() override;
    int32_t fontIndexFromInsertionPoint() override;
    int32_t boldFromInsertionPoint() override;
    int32_t italicFromInsertionPoint() override;
    int32_t underlineFromInsertionPoint() override;
    int32_t fontSizeFromInsertionPoint() override;

    // Paragraphs.
    void leftAlign() override;
    void centerAlign() override;
    void rightAlign() override;
    void justifyAlign() override;
    void topAlign() override {}
    void middleAlign() override {}
    void bottomAlign() override {}
    // A constant, in step with the three empty setters above: they change nothing that it could
    // report.
    int32_t verticalAlignment() override { return -1; }
    int32_t textAlignmentFromInsertionPoint() override;
    void setLineSpacingMultiplier(float multiplier) override;
    void setParagraphTopMargin(float margin) override;
    void setParagraphBottomMargin(float margin) override;
    void indentLeft() override;
    void indentRight() override;
    void bulletWithToggle(bool toggle) override;
    void numberingWithToggle(bool toggle) override;
    void clearBulleting() override;
    // An optional, so that an absent answer stays distinct from every list type number, zero
    // included.
    std::optional<int32_t> GetListType() override;
    float lineSpacingMultiplierFromInsertionPoint() override;
    uint32_t columnCountAtInsertionPoint() override;
    void setColumnCountAtInsertionPoint(uint32_t count) override;
    float paragraphTopMarginFromInsertionPoint() override;
    float paragraphBottomMarginFromInsertionPoint() override;

    // Tables.
    void tableWasSelected(TableProperties* properties) override;
    uint32_t GetHeaderRowCount() override;
    uint32_t GetHeaderColumnCount() override;
    uint32_t GetFooterRowCount() override;
    void SetHeaderRowCount(uint32_t count) override;
    void SetHeaderColumnCount(uint32_t count) override;
    void SetFooterRowCount(uint32_t count) override;
    uint32_t GetTableRowCount() override;
    uint32_t GetTableColumnCount() override;

private:
    // Calling an empty std::function would throw, hence the test first. An empty callable and one
    // that returns null both come out as nullptr, which leaves callers a single check. The result
    // is for use at once: a later call may yield another view.
    CoreTextScrollView* page() const { return m_pageView ? m_pageView() : nullptr; }

    std::function<CoreTextScrollView*()> m_pageView;
};

}  // namespace tsr
