// The floating objects of a page: one frame view for each record the layout keeps for the page,
// placed from the record's rectangle, and whether its frame views may be moved, resized or
// activated; inserting tables, shapes and pictures; deleting one; writing a move, resize or drop
// back into the model, which anchors the object anew; and handing views to another page.
#include <algorithm>
#include <cmath>

#include "Classes/UI/frames/ShapeFrameView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIEvent.h"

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

namespace {

// Sets the page numbers in the text under the node to the page's, nested no deeper than a reader
// builds text; true when one changed.
bool showPageNumberInText(BaseChildObject1* node, const String* number, uint32_t depth = 0) {
    if (!node || depth > 64) return false;
    if (auto* field = cast<Tsr_Field>(node)) {
        if (field->GetType() != Tsr_Field::kTypePage) return false;
        FieldContent* shown = field->GetFieldContent();
        const Ref<String> text = shown ? shown->GetText(false) : nullptr;
        if (text && text->view() == number->view()) return false;
        field->SetText(number);
        return true;
    }
    bool changed = false;
    for (uint32_t i = 0; i < node->GetObjectCount(); ++i)
        changed = showPageNumberInText(node->GetObject(i), number, depth + 1) || changed;
    return changed;
}

// An object a header or footer holds is one for every page: the page numbers in its text show the
// number of the page that takes it (the text its file stored was one page's). True when one
// changed.
bool showPageNumberInHeaderObject(const FloatingItemInfo* record, TessaryObjectBase* object,
                                  const CoreTextPageInfo* page) {
    const ObjectAnchor* anchor = record->anchor();
    BaseChildObject1* top = anchor ? const_cast<ObjectAnchor*>(anchor)->GetTopLevelParent_() : nullptr;
    auto* graphic = dynamic_cast<TessaryGraphicObjectBase*>(object);
    if (!cast<HeaderFooter1>(top) || !graphic) return false;
    const Ref<TessaryDocumentObject> text = graphic->GetEmbeddedText(false);
    Document1* document = text ? text->GetDocument() : nullptr;
    if (!document) return false;
    const Ref<String> number = String::fromUTF8(std::to_string(int64_t(page->pageNumber()) + 1));
    bool changed = false;
    for (uint32_t s = 0; s < document->GetSectionCount(); ++s)
        changed = showPageNumberInText(document->GetSection(s), number.get()) || changed;
    return changed;
}

}  // namespace

void CoreTextPageView::UpdateFloatingObjectsFromAnchor() {
    CoreTextPageInfo* page = pageInfo();
    if (!page) return;
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    auto draggedObject = [scrollView]() -> const TessaryObjectBase* {
        BaseOfficeDocumentFrameView* dragged = scrollView ? scrollView->GetFrameViewBeingDragged() : nullptr;
        return dragged ? dragged->GetQuilletObjectBase() : nullptr;
    };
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
        if (showPageNumberInHeaderObject(record, object, page))
            if (auto* shape = dynamic_cast<ShapeFrameView*>(view.get())) shape->ReloadEmbeddedText();
    }
    // The view a drag carries stays where the finger holds it, whichever page now lists it.
    for (BaseOfficeDocumentFrameView* view : removed)
        if (!draggedObject() || view->GetQuilletObjectBase() != draggedObject()) RemoveFrame(view);
    const std::vector<Ref<FloatingItemInfo>> records = page->floatingObjects();
    for (const Ref<FloatingItemInfo>& record : records) {
        TessaryObjectBase* object = record->floatingItem() ? record->floatingItem()->GetGraphic() : nullptr;
        if (!object || object == draggedObject() || GetFrameFromTessaryObjectBase(object)) continue;
        const Rect r = record->GetRect(page, false);
        // At least half of the object stays above the paper's bottom edge.
        const double y = std::min(double(r.origin.y), page->GetPaperHeight() * 72.0 - r.size.height * 0.5);
        // A group is only moved: its size is its members', and setting its corners would move
        // each member's corners by as much, not scale them.
        if (auto* group = dynamic_cast<TessaryObjectGroup*>(object)) group->MoveTo_(r.origin.x / 72.0, y / 72.0);
        else
            object->SetExtent_(r.origin.x / 72.0, y / 72.0, (double(r.origin.x) + r.size.width) / 72.0,
                               (y + r.size.height) / 72.0);
        showPageNumberInHeaderObject(record.get(), object, page);
        insertQuilletObject(object);
        setNeedsDisplay();
    }
    SetChartTextSizes(this);
    PopTransformations(viewObjects());
    if (auto* panel = dynamic_cast<TrackChangesViewContainer*>(viewWithTag(kCommentsPanelTag)))
        panel->InvalidateCommentsPane();
}

// --- new objects -------------------------------------------------------------------------------

Point CoreTextPageView::GetAppropriatePositionForNewObject() const {
    const Rect b = bounds();
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

namespace {

// The page's paragraph frame at a point in text units (the nearest column's when none holds it)
// and its origin, (0, 0) without one.
ParagraphFrame* floatingTargetFrame(CoreTextPageInfo* page, Point point, Point* origin) {
    ParagraphFrame* frame = page ? page->GetParagraphFrameFromPoint(point, true) : nullptr;
    *origin = frame ? frame->GetRect().origin : Point{0, 0};
    return frame;
}

// The model changed on the page (and, for a drop, on another): the layout from the earlier of
// them on is stale, since an object moves the text that wraps round it; then the visible pages
// are laid out again, which brings the frame views in line.
void relayoutAfterFloatingChange(CoreTextScrollView* scrollView, CoreTextPageInfo* page,
                                 CoreTextPageInfo* other = nullptr) {
    DocumentInfo* info = scrollView ? scrollView->documentInfo() : nullptr;
    if (!info) return;
    CoreTextPageInfo* from = other && page && other->pageNumber() < page->pageNumber() ? other : page;
    info->invalidateLayoutFrom(from);
    scrollView->ReLayOututVisiblePages();
}

// Twips as the model's signed 16-bit fields hold them, rounded half away from zero.
int16_t floatingTwips16(double inches) {
    const double twips = std::round(inches * 1440.0);
    if (!(twips == twips)) return 0;
    return int16_t(std::clamp(twips, -32768.0, 32767.0));
}

}  // namespace

Table1* CoreTextPageView::insertTableWithProperties(TableProperties* properties) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    DocumentPosition* at = info ? info->insertionPoint() : nullptr;
    if (!document || !at || !properties) return nullptr;
    if (Paragraph1* paragraph = at->GetParagraph()) at->SetTableLevel(paragraph->GetTableLevel());
    const int64_t columns = int64_t(properties->numberOfNormalColumns) + properties->numberOfHeaderColumns;
    const int64_t rows =
        int64_t(properties->numberOfNormalRows) + properties->numberOfHeaderRows + properties->numberOfFooterRows;
    // The model refuses empty and oversized tables itself; negative counts never reach it.
    if (columns <= 0 || rows <= 0 || columns > UINT32_MAX || rows > UINT32_MAX) return nullptr;
    Table1* table = document->CreateTable(at, uint32_t(columns), uint32_t(rows));
    if (!table) return nullptr;
    info->updateTable(table, properties);
    relayoutAfterFloatingChange(GetCoreTextScrollView(), pageInfo());
    setNeedsDisplay();
    return table;
}

BaseOfficeDocumentFrameView* CoreTextPageView::InsertShape(TessaryObjectBase* shapeTemplate) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    CoreTextPageInfo* page = pageInfo();
    if (!document || !page || !shapeTemplate) return nullptr;
    const Point c = GetAppropriatePositionForNewObject();
    const double w = LogicalUnitFromUnit(float(frame().size.width * 0.25));
    const double X = LogicalUnitFromUnit(float(c.x)) - w / 2, Y = LogicalUnitFromUnit(float(c.y)) - w / 2;
    Point origin;
    ParagraphFrame* target = floatingTargetFrame(page, Point{float(X * 72), float(Y * 72)}, &origin);
    const double x = X - origin.x / 72.0, y = Y - origin.y / 72.0;
    shapeTemplate->SetExtent(x, y, x + w, y + w);
    ObjectAnchor* anchor = document->AddFloatingShape(TessaryObjectBase::GetShapeTypeFromObject_(shapeTemplate),
                                                      target ? target->startPosition() : nullptr, x, y, w, w);
    if (!anchor) return nullptr;
    Ref<ObjectAnchor> keep(anchor);
    FloatingItem* item = anchor->GetFloatingItem();
    auto* made = item ? dynamic_cast<TessaryGraphicObjectBase*>(item->GetGraphic()) : nullptr;
    // Everything but the place (bit 0) and the end point (bit 1).
    if (auto* source = dynamic_cast<TessaryGraphicObjectBase*>(shapeTemplate); made && source)
        made->SetupFromShape(source, 0xFFFFFFFCu);
    relayoutAfterFloatingChange(GetCoreTextScrollView(), page);
    return GetFrameFromOfficeAnchor(anchor);
}

BaseOfficeDocumentFrameView* CoreTextPageView::insertImage(graphics::Image* image) {
    BaseOfficeDocumentFrameView* view = NewImageFrameAtPoint(GetAppropriatePositionForNewObject(), image);
    setNeedsDisplay();
    return view;
}

BaseOfficeDocumentFrameView* CoreTextPageView::NewImageFrameAtPoint(Point point, graphics::Image* image) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    CoreTextPageInfo* page = pageInfo();
    // A picture without pixels has no ratio to keep.
    if (!document || !page || !image || image->width() == 0 || image->height() == 0) return nullptr;
    const float scale = getScaleFactor();
    double w = double(image->width()) * scale, h = double(image->height()) * scale;
    const double ratio = h / w;
    const double most = frame().size.width * 0.4;
    if (w > most) {
        w = most;
        h = ratio * most;
    }
    const double X = LogicalUnitFromUnit(float(point.x - w / 2)), Y = LogicalUnitFromUnit(float(point.y - h / 2));
    Ref<Data> png = picture::EncodePictureAsPNG(image->toPicture().get());
    if (!png || png->length() == 0) return nullptr;
    Ref<ImageAttributes1> attributes = make<ImageAttributes1>();
    attributes->m_pData_ = png;
    attributes->m_type = ImageAttributes1::PNG;
    // A picture taller or wider than the fields hold keeps the largest size they can.
    attributes->m_uiOriginalWidth = floatingTwips16(LogicalUnitFromUnit(float(w)));
    attributes->m_uiOriginalHeight = floatingTwips16(LogicalUnitFromUnit(float(h)));
    if (attributes->m_uiOriginalWidth <= 0 || attributes->m_uiOriginalHeight <= 0) return nullptr;
    Point origin;
    ParagraphFrame* target = floatingTargetFrame(page, Point{float(X * 72), float(Y * 72)}, &origin);
    OfficeUndoManager* undo = document->GetUndoManager();
    if (undo) undo->StartTethering();
    ObjectAnchor* anchor = document->AddFloatingImage(target ? target->startPosition() : nullptr, X - origin.x / 72.0,
                                                      Y - origin.y / 72.0, attributes.get());
    Ref<ObjectAnchor> keep(anchor);
    if (FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr) {
        // Only a change is recorded: 0 first, so that 1 is always written.
        item->SetWrapType(0);
        item->SetWrapType(1);
    }
    if (undo) undo->StopTethering(RirizoReruzu::LocalizeString(String::literal(u"Insert Image").get(), 0).get());
    if (!anchor) return nullptr;
    relayoutAfterFloatingChange(GetCoreTextScrollView(), page);
    return GetFrameFromOfficeAnchor(anchor);
}

BaseOfficeDocumentFrameView* CoreTextPageView::GetFrameFromOfficeAnchor(const ObjectAnchor* anchor) const {
    if (!anchor) return nullptr;
    for (const Ref<BaseOfficeDocumentFrameView>& view : viewObjects()) {
        const FloatingItemInfo* record = GetFloatingItemInfoFromTessaryObjectBase(view->GetQuilletObjectBase());
        if (record && record->anchor() == anchor) return view.get();
    }
    return nullptr;
}

bool CoreTextPageView::IsDiagramSelected() const {
    BaseOfficeDocumentFrameView* active = activeFrameView();
    return active && dynamic_cast<TessaryDiagram*>(active->GetQuilletObjectBase());
}

bool CoreTextPageView::IsChartSelected() const {
    BaseOfficeDocumentFrameView* active = activeFrameView();
    return active && dynamic_cast<TessaryChartBase*>(active->GetQuilletObjectBase());
}

Point CoreTextPageView::GetAnchorOffset(const FloatingItemInfo* record) const {
    if (!record) return {};
    DocumentInfo* info = documentInfo();
    ObjectAnchor* anchor = record->anchor();
    Ref<DocumentPosition> start = anchor ? anchor->startPosition() : nullptr;
    if (info && start) {
        const Point p = info->GetPointFromDocumentPosition(start.get(), false, true);
        if (p.x != -1.0f && p.y != -1.0f) return p;
    }
    return record->ptContainerOffset();
}

// --- deleting and writing back -----------------------------------------------------------------

void CoreTextPageView::frameViewShouldBeRemoved(BaseOfficeDocumentFrameView* view) {
    m_selectedObjects.clear();
    if (!view) return;
    Ref<BaseOfficeDocumentFrameView> keep(view);
    FloatingItemInfo* record = GetFloatingItemInfoFromTessaryObjectBase(view->GetQuilletObjectBase());
    const Rect r = record && pageInfo() ? record->GetRect(pageInfo(), false) : Rect{};
    if (FloatingItem* item = record ? record->floatingItem() : nullptr) {
        Ref<FloatingItem> held(item);
        item->Delete();
    }
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (scrollView) {
        relayoutAfterFloatingChange(scrollView, pageInfo());
        if (pageInfo()) scrollView->SetInsertionPointFromPoint(r.origin, pageInfo());
    }
    setNeedsDisplay();
}

void CoreTextPageView::framePositionModified(BaseOfficeDocumentFrameView* view) {
    if (!view) return;
    FloatingItemContainerView::framePositionModified(view);
    const bool rotates = view->ViewMayBeRotated();
    if (rotates) view->setTransform({});
    HandleFloatingObjectPositionExtentChanged(view, false);
    if (rotates) view->applyTransformations();
}

void CoreTextPageView::frameExtentModified(BaseOfficeDocumentFrameView* view) {
    HandleFloatingObjectPositionExtentChanged(view, false);
}

Rect CoreTextPageView::ClampFloatingRectToTwips(const Rect& rect, Point reference) {
    constexpr double kLeast = -32768, kMost = 32767;
    auto twips = [](double points) { return points * 20.0; };
    double left = std::clamp(twips(double(rect.origin.x) - reference.x), kLeast, kMost - 1);
    double top = std::clamp(twips(double(rect.origin.y) - reference.y), kLeast, kMost - 1);
    double right = std::clamp(twips(double(rect.origin.x) + rect.size.width - reference.x), left + 1, kMost);
    double bottom = std::clamp(twips(double(rect.origin.y) + rect.size.height - reference.y), top + 1, kMost);
    if (!(left == left) || !(top == top)) left = top = 0, right = bottom = 1;
    return {float(left / 20 + reference.x), float(top / 20 + reference.y), float((right - left) / 20),
            float((bottom - top) / 20)};
}

void CoreTextPageView::HandleFloatingObjectPositionExtentChanged(BaseOfficeDocumentFrameView* view, bool dropped) {
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    DocumentInfo* info = documentInfo();
    CoreTextPageInfo* here = pageInfo();
    if (!view || !scrollView || !info || !here || !info->document()) return;
    TessaryObjectBase* object = view->GetQuilletObjectBase();
    FloatingItemInfo* record = GetFloatingItemInfoFromTessaryObjectBase(object);
    const Rect T = scrollView->PixelRectToTextRect(GetObjectBaseRect(object));
    const int32_t thisPage = here->pageNumber();
    const int32_t t = scrollView->PageFromY(scrollView->YFromPage(thisPage) + lastTouchPoint().y);
    if (t == CoreTextScrollView::kNoPage) return;
    CoreTextPageInfo* PT = info->GetPageInfo(t);
    if (!record) {
        if (CoreTextPageView* other = scrollView->GetPageViewFromPageInfo(PT))
            record = other->GetFloatingItemInfoFromTessaryObjectBase(object);
        if (!record) {
            PT = info->FindPageInfoContainingTessaryObjectBase(object);
            if (CoreTextPageView* other = scrollView->GetPageViewFromPageInfo(PT))
                record = other->GetFloatingItemInfoFromTessaryObjectBase(object);
        }
    }
    if (!record || !PT || !record->anchor()) return;
    uint32_t g = DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(T.origin, PT, nullptr);
    float top = T.origin.y;
    if (PT != here) {
        top = T.origin.y -
              scrollView->PixelsToTextUnits(scrollView->YFromPage(PT->pageNumber()) - scrollView->YFromPage(thisPage));
        if (PT->pageNumber() > thisPage) {
            Ref<DocumentPosition> first = PT->startingDocumentPositionForInfo(info);
            g = first ? first->GetGlyphOffset() : g;
        } else {
            g = DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(Point{T.origin.x, top}, PT, nullptr);
        }
        if (!dropped && !here->columnInfos().empty()) {
            // A move in place keeps its anchor within this page's text.
            ParagraphFrame* low =
                CoreTextPageInfo::GetFirstParagraphFrameForColumnInfo(here->columnInfos().front().get());
            ParagraphFrame* high =
                CoreTextPageInfo::GetLastParagraphFrameForColumnInfo(here->columnInfos().back().get());
            const uint32_t lo = low && low->startPosition() ? low->startPosition()->GetGlyphOffset() : 0;
            const uint32_t hi = high && high->startPosition() ? high->startPosition()->GetGlyphOffset() : g;
            if (g > hi) g = hi;
            else if (g < lo) g = lo;
        }
    }
    Ref<DocumentPosition> p = info->document()->newStartPosition();
    p->Move(g > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(g));
    CoreTextPageInfo* PF = PT;
    ParagraphFrame* F = PT->GetParagraphFrameFromDocumentPosition(p.get(), true);
    if (!F) {
        PF = info->GetPageInfo(t);
        F = PF ? PF->GetParagraphFrameFromDocumentPosition(p.get(), true) : nullptr;
    }
    if (!F || !F->startPosition()) return;
    Ref<DocumentPosition> s = F->startPosition()->copy();
    const bool inPlace = !dropped || PT == here;
    CoreTextPageInfo* written = inPlace ? here : PF;
    // Edges the model could not hold would wrap to the far side of the page.
    FloatingItem* item = record->floatingItem();
    const Point frameOrigin = F->GetRect().origin;
    // The model keeps page-placed edges from the page's corner, the others from the frame.
    const Point reference{item && item->m_iHorizontalPosition == 1 ? 0.0f : frameOrigin.x,
                          item && item->m_iVerticalPosition == 1 ? 0.0f : frameOrigin.y};
    const Rect placed = ClampFloatingRectToTwips(Rect{{T.origin.x, inPlace ? T.origin.y : top}, T.size}, reference);
    record->SetRect(placed, s->GetGlyphOffset(), written, false);
    info->setInsertionPoint(s.get());
    relayoutAfterFloatingChange(scrollView, here, written);
    setNeedsDisplay();
}

// --- dragging ----------------------------------------------------------------------------------

bool CoreTextPageView::RespondsToFrameViewMessage(FrameViewMessage message) const {
    switch (message) {
        case FrameViewMessage::downOnDraggable:
        case FrameViewMessage::upOnDraggable:
        case FrameViewMessage::frameExtentModified: return true;
        default: return FloatingItemContainerView::RespondsToFrameViewMessage(message);
    }
}

void CoreTextPageView::downOnDraggable(BaseOfficeDocumentFrameView* view) {
    // Drawn over the neighbouring pages while it is carried.
    if (UIView* parent = superview()) parent->bringSubviewToFront(this);
    if (CoreTextScrollView* scrollView = GetCoreTextScrollView()) scrollView->SetFrameViewBeingDragged(view);
    m_bDownOnDraggableFlag = true;
}

void CoreTextPageView::upOnDraggable(BaseOfficeDocumentFrameView* view) {
    Ref<BaseOfficeDocumentFrameView> keep(view);
    if (CoreTextScrollView* scrollView = GetCoreTextScrollView()) scrollView->SetFrameViewBeingDragged(nullptr);
    if (m_bMovedDraggable && view && frameMayBeMoved(view)) {
        HandleFloatingObjectPositionExtentChanged(view, true);
        view->becomeFirstResponder();
    }
    m_bDownOnDraggableFlag = false;
    // Cleared here too: a later long press released without a move is no drop.
    m_bMovedDraggable = false;
}

void CoreTextPageView::touchesEndedOnSubObject() {
    FloatingItemContainerView::touchesEndedOnSubObject();
    if (CoreTextScrollView* scrollView = GetCoreTextScrollView()) scrollView->setScrollEnabled(true);
}

void CoreTextPageView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIView* touched = touches.empty() || !touches[0] ? nullptr : touches[0]->view();
    if (!touched || touched == this) {
        // While a shape's text is edited the page keeps the touch from the document's text.
        if (!IsActiveFrameEditingText()) FloatingItemContainerView::touchesBegan(touches, event);
        return;
    }
    m_lastTouchPoint = touches[0]->locationInView(this);
    if (CoreTextScrollView* scrollView = GetCoreTextScrollView()) scrollView->setScrollEnabled(false);
}

void CoreTextPageView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UIView* touched = touches.empty() || !touches[0] ? nullptr : touches[0]->view();
    if (!touched || touched == this) FloatingItemContainerView::touchesMoved(touches, event);
    else m_lastTouchPoint = touches[0]->locationInView(this);
    if (m_bDownOnDraggableFlag) m_bMovedDraggable = true;
}

// A touch ending on the page itself goes first to the document's text (which places the caret),
// then its count decides: a second tap selects the word, a third the paragraph, and a single tap
// ends the editing of a shape's text while keeping the shape selected, or deselects the object.
void CoreTextPageView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    Ref<CoreTextPageView> self(this);
    UITouch* touch = touches.empty() ? nullptr : touches[0].get();
    UIView* touched = touch ? touch->view() : nullptr;
    if (!touched || touched == this) {
        const bool editing = IsActiveFrameEditingText();
        if (!editing) FloatingItemContainerView::touchesEnded(touches, event);
        CoreTextScrollView* scrollView = GetCoreTextScrollView();
        const uint32_t taps = touch ? touch->tapCount() : 0;
        if ((taps == 2 || taps == 3) && scrollView && m_pageInfo && !(taps == 2 && scrollView->IsFieldSelected())) {
            const Point q = scrollView->PixelPointToTextPoint(touch->locationInView(this));
            scrollView->SetInsertionPointFromPoint(q, m_pageInfo, false);
            scrollView->SetLastTouchedPoint(q);
            if (taps == 3) scrollView->SelectParagraphAtInsertionPoint();
            else scrollView->SelectWordAtInsertionPoint();
            scrollView->becomeFirstResponder();
        } else if (taps == 1) {
            if (editing) {
                Ref<BaseOfficeDocumentFrameView> active(activeFrameView());
                // The shape's own text view keeps the focus through its shape's deselection.
                if (auto* shape = dynamic_cast<ShapeFrameView*>(active.get()))
                    if (UIView* text = shape->GetShapeTextView()) text->resignFirstResponder();
                deselectActiveFrame();
                setActiveFrameView(active.get());
            } else {
                deselectActiveFrame();
            }
        }
    }
    m_bDownOnDraggableFlag = false;
    m_bMovedDraggable = false;
}

bool CoreTextPageView::IsActiveFrameEditingText() const {
    const auto* shape = dynamic_cast<const ShapeFrameView*>(activeFrameView());
    const UIView* text = shape ? shape->GetShapeTextView() : nullptr;
    return text && text->isFirstResponder();
}

}  // namespace tsr
