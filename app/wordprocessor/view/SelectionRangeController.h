#pragma once
// The selection handles: four views in the scroll view's own coordinates. The ordinary start and
// end handles stand over the glyph boxes of a range's ends; while the selection snaps to whole
// paragraphs, two knobs on the middle of the first paragraph's top edge and the last one's bottom
// edge stand in for them.
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class CoreTextScrollView;
class DocumentInfo;
class DocumentRange;
class SelectionHandleView;
class UIView;

class SelectionRangeController : public Object {
public:
    explicit SelectionRangeController(CoreTextScrollView* parent);
    ~SelectionRangeController() override;
    static Ref<SelectionRangeController> initWithParent(CoreTextScrollView* parent) {
        return make<SelectionRangeController>(parent);
    }

    void setDocumentInfo(DocumentInfo* info) { m_pDocumentInfo = info; }
    DocumentInfo* documentInfo() const { return m_pDocumentInfo; }
    // offset: the pages' horizontal origin in the scroll view.
    void SetSelectionRange(const DocumentRange* range, float offset);
    void SetVisible(bool visible);
    bool GetVisible() const { return m_bVisible; }
    void ShowHandles(bool show);
    // Points in view pixels; each handle's frame grown by 8 on every side.
    bool PointOverSelectionStart(Point point) const;
    bool PointOverSelectionEnd(Point point) const;
    SelectionHandleView* GetSelectionStartHandle() const { return m_handles[0].get(); }
    SelectionHandleView* GetSelectionEndHandle() const { return m_handles[1].get(); }
    SelectionHandleView* GetParagraphSelectionStartHandle() const { return m_handles[2].get(); }
    SelectionHandleView* GetParagraphSelectionEndHandle() const { return m_handles[3].get(); }

private:
    CoreTextScrollView* m_parent;
    DocumentInfo* m_pDocumentInfo = nullptr;
    Ref<SelectionHandleView> m_handles[4];
    bool m_bVisible = false;
};

}  // namespace tsr
