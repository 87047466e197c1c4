// The floating objects of a page: one frame view for each record the layout keeps for the page,
// placed from the record's rectangle, and whether its frame views may be moved, resized or
// activated. Writing a move back, inserting and handing views to another page are not here yet.
#include <algorithm>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

FloatingItemInfo* CoreTextPageView::GetFloatingItemInfoFromTessaryObjectBase(const TessaryObjectBase* object) const {
    CoreTextPageInfo* page = pageInfo();
    if (!page || !object) return nullptr;
    for (const Ref<FloatingItemInfo>& record : page->floatingObjects())
        if (record->floatingItem() && record->floatingItem()->GetGraphic() == object) return record.get();
    return nullptr;
}

bool CoreTextPageView::shouldTransferFloatingItem(const FloatingItemInfo* record) const {
    const ObjectAnchor* anchor = record ? record->anchor() : nullptr;
    BaseChildObject1* top = anchor ? const_cast<ObjectAnchor*>(anchor)->GetTopLevelParent_() : nullptr;
    return !cast<HeaderFooter1>(top);
}

namespace {

// The record's anchor lies in the document's body, in a view that may be edited.
bool floatingRecordIsEditableInBody(const FloatingItemInfo* record, const CoreTextScrollView* scrollView) {
    ObjectAnchor* anchor = record ? record->anchor() : nullptr;
    if (!anchor || (scrollView && scrollView->readOnly())) return false;
    Ref<DocumentPosition> start = anchor->startPosition();
    return start && cast<DocumentContent>(start->GetTopLevelParent());
}

}  // namespace

bool CoreTextPageView::frameCanBecomeFirstResponder(BaseOfficeDocumentFrameView* view) {
    return view && floatingRecordIsEditableInBody(
                       GetFloatingItemInfoFromTessaryObjectBase(view->GetQuilletObjectBase()), GetCoreTextScrollView());
}

bool CoreTextPageView::frameMayBeMoved(BaseOfficeDocumentFrameView* view) {
    if (!view) return false;
    const TessaryObjectBase* object = view->GetQuilletObjectBase();
    const FloatingItemInfo* record = GetFloatingItemInfoFromTessaryObjectBase(object);
    // An object this page does not list is asked of the page view of the page that shows it.
    if (!record && documentInfo() && GetCoreTextScrollView())
        if (CoreTextPageView* other = GetCoreTextScrollView()->GetPageViewFromPageInfo(
                documentInfo()->FindPageInfoContainingTessaryObjectBase(object)))
            record = other->GetFloatingItemInfoFromTessaryObjectBase(object);
    return floatingRecordIsEditableInBody(record, GetCoreTextScrollView());
}

bool CoreTextPageView::frameMayBeResized(BaseOfficeDocumentFrameView*) {
    return !GetCoreTextScrollView() || !GetCoreTextScrollView()->readOnly();
}

void CoreTextPageView::setActiveFrameView(BaseOfficeDocumentFrameView* view) {
    if (!view || frameMayBeMoved(view)) FloatingItemContainerView::setActiveFrameView(view);
}

void CoreTextPageView::transferFloatingItems(CoreTextPageView* target) {
    if (!target || target == this) return;
    CoreTextPageInfo* targetPage = target->pageInfo();
    std::vector<BaseOfficeDocumentFrameView*> moved;
    const std::vector<Ref<BaseOfficeDocumentFrameView>> hosted = viewObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& view : hosted) {
        view->setDelegate(target);
        FloatingItemInfo* record = target->GetFloatingItemInfoFromTessaryObjectBase(view->GetQuilletObjectBase());
        if (!shouldTransferFloatingItem(record)) continue;
        moved.push_back(view.get());
        target->addFrame(view.get());
        FloatingItem* item = record ? record->floatingItem() : nullptr;
        if (!item || !targetPage || !record->anchor()) continue;
        // The extent as the model keeps it; the top where the layout now places the object on
        // the target's page, held on the paper by the write.
        const Rect placed = record->GetRect(targetPage, false);
        const Rect rect{
            {float(item->GetLeft() * 72), placed.origin.y},
            {float((item->GetRight() - item->GetLeft()) * 72), float((item->GetBottom() - item->GetTop()) * 72)}};
        record->SetRect(rect, record->anchor()->GetGlyphOffset(), targetPage, true);
    }
    // The views now belong to the target's tree: only this page's list lets go of them.
    for (BaseOfficeDocumentFrameView* view : moved)
        std::erase_if(m_viewObjects,
                      [view](const Ref<BaseOfficeDocumentFrameView>& held) { return held.get() == view; });
}

void CoreTextPageView::UpdateFloatingObjectsFromAnchor() {
    CoreTextPageInfo* page = pageInfo();
    if (!page) return;
    const std::vector<Ref<BaseOfficeDocumentFrameView>> hosted = viewObjects();
    PushTransformations(hosted);
    std::vector<BaseOfficeDocumentFrameView*> removed;
    for (const Ref<BaseOfficeDocumentFrameView>& view : hosted) {
        TessaryObjectBase* object = view->GetQuilletObjectBase();
        FloatingItemInfo* record = GetFloatingItemInfoFromTessaryObjectBase(object);
        if (!record) {
            removed.push_back(view.get());
            continue;
        }
        const Rect r = record->GetRect(page, false);
        object->SetExtent_(r.origin.x / 72.0, r.origin.y / 72.0, (double(r.origin.x) + r.size.width) / 72.0,
                           (double(r.origin.y) + r.size.height) / 72.0);
        view->updateFrameFromObject();
    }
    for (BaseOfficeDocumentFrameView* view : removed) RemoveFrame(view);
    const std::vector<Ref<FloatingItemInfo>> records = page->floatingObjects();
    for (const Ref<FloatingItemInfo>& record : records) {
        TessaryObjectBase* object = record->floatingItem() ? record->floatingItem()->GetGraphic() : nullptr;
        if (!object || GetFrameFromTessaryObjectBase(object)) continue;
        const Rect r = record->GetRect(page, false);
        // At least half of the object stays above the paper's bottom edge.
        const double y = std::min(double(r.origin.y), page->GetPaperHeight() * 72.0 - r.size.height * 0.5);
        object->SetExtent_(r.origin.x / 72.0, y / 72.0, (double(r.origin.x) + r.size.width) / 72.0,
                           (y + r.size.height) / 72.0);
        insertQuilletObject(object);
        setNeedsDisplay();
    }
    PopTransformations(viewObjects());
}

}  // namespace tsr
