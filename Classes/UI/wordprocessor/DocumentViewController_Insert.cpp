// What the word-processing editor inserts on the user's request (tabs and tab stops, breaks,
// notes and comments, pictures, tables and shapes from the insert chooser) and how it edits the
// selected floating object for the style panels: transparency, stacking, wrapping, floating or
// inline, and the shape's style. The page views do the object work; the editor closes the undo
// steps around it, closes the choosers and reports the change.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/Choosers/InsertBreakViewController.h"
#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/InsertTextViewController.h"
#include "Classes/iPhone/DocumentRuler.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"

namespace tsr {

namespace {

Ref<String> insertLocalizedText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// An object's wrap, stacking or form changed: the text round it is laid out again from the page
// being edited on.
void relayoutAfterObjectEdit(CoreTextScrollView* page) {
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    if (DocumentInfo* info = page ? page->documentInfo() : nullptr; info && active)
        info->invalidateLayoutFrom(active->pageInfo());
    if (page) page->ReLayOututVisiblePages();
}

void insertAnalyticsAction(const char16_t* action) {
    SendAnalyticsEvent(String::literal(u"Action").get(), String::literal(action).get(), nullptr, 0);
}

}  // namespace

// --- breaks and tab stops ------------------------------------------------------------------------

void DocumentViewController::InsertBreakOfType(int32_t type) { breakWasInserted(type); }

void DocumentViewController::iPadBreakChanged() {
    Ref<InsertBreakViewController> chooser = make<InsertBreakViewController>(UITableView::StylePlain);
    chooser->setViewDelegate(this);
    chooser->setContentSizeForViewInPopover(kBreakChooserSize);
    chooser->setTitle(DialogText(u"Insert"));
    Ref<UINavigationController> navigation = make<TintedNavigationController>(chooser);
    Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
    setPopover(popover, kBreakButtonIndex, -1);
    if (UIBarButtonItem* item = formatBarItemAt(kBreakButtonIndex))
        popover->presentPopoverFromBarButtonItem(item, UIPopoverArrowDirectionUp, true);
}

void DocumentViewController::breakWasInserted(int32_t type) {
    dismissExistingPopovers();
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    Document1* document = info ? info->document() : nullptr;
    DocumentPosition* at = info ? info->insertionPoint() : nullptr;
    if (document && at) {
        auto typeReturn = [page] { page->insertTextAtCurrentInsertionPoint(String::literal(u"\r").get()); };
        switch (type) {
            case 0: page->insertTextAtCurrentInsertionPoint(String::literal(u"\t").get()); break;
            case 1: insertNonConflictingTabStop(); break;
            case 2:
            case 3:
                if (type == 2) document->AddPageBreak(at);
                else document->AddColumnBreak(at);
                info->setInsertionPoint(at);
                // A break is followed by a paragraph, so that the caret has somewhere to stand.
                if (at->IsAtEndOfDocument()) typeReturn();
                page->paragraphStyleDidChange();
                break;
            case 4:
            case 5: {
                const int32_t code = type == 4 ? 0 : 2;
                document->AddSectionBreak(at, code);
                info->setInsertionPoint(at);
                if (Section1* section = info->insertionPoint()->GetSection()) section->SetBreakType_(code);
                if (type == 5 && info->insertionPoint()->IsAtEndOfDocument()) typeReturn();
                if (type == 4) info->UpdateSelectionRangeFromInsertionPoint();
                page->paragraphStyleDidChange();
                break;
            }
            default: break;
        }
    }
    notifyDocumentChanged(0);
}

double DocumentViewController::NonConflictingTabStopPosition(const std::vector<double>& stops, double printableWidth) {
    if (stops.empty()) return 0.25;
    double base = 0.25, candidate = base;
    // Each round moves the candidate on by 0.5 or the base by 0.2; a width that is not a
    // positive number would never send the search back, so the rounds are bounded.
    const double width = std::isfinite(printableWidth) && printableWidth > 0.25 ? printableWidth : 1e9;
    for (uint32_t round = 0; round < 100000; ++round) {
        if (std::find(stops.begin(), stops.end(), candidate) == stops.end()) return candidate;
        candidate += 0.5;
        if (candidate >= width) {
            base += 0.2;
            candidate = base;
        }
    }
    return candidate;
}

void DocumentViewController::insertNonConflictingTabStop() {
    DocumentRuler* r = documentRuler();
    ParagraphStyle1* style = r ? r->GetParagraphStyle() : nullptr;
    CoreTextScrollView* page = pageView();
    if (!style || !page) return;
    TabInfo* tabs = style->GetTabInfo_() ? style->GetTabInfo_() : style->GetOrCreateTabInfo();
    std::vector<double> stops;
    if (MutableArray* list = tabs ? tabs->GetTabStops_() : nullptr)
        for (uint32_t i = 0; i < list->count(); ++i)
            if (auto* stop = dynamic_cast<TabStop1*>(list->objectAtIndex(i))) stops.push_back(stop->GetPosition());
    CoreTextPageView* active = page->GetActivePageView();
    CoreTextPageInfo* pageInfo = active ? active->pageInfo() : nullptr;
    tabStopInsertedAt(NonConflictingTabStopPosition(stops, pageInfo ? pageInfo->GetPrintableWidth() : 0));
}

// --- notes and comments --------------------------------------------------------------------------

void DocumentViewController::showInsertEndFootnoteAt(DocumentPosition* position, bool endnote) {
    showInsertTextDialog(endnote ? InsertTextViewController::kEndnote : InsertTextViewController::kFootnote, position);
}

void DocumentViewController::showInsertCommentAt(DocumentRange* range) {
    showInsertTextDialog(InsertTextViewController::kComment, range ? range->GetEnd() : nullptr);
}

void DocumentViewController::showInsertTextDialog(int32_t type, DocumentPosition* position) {
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info || !info->GetSelectionRange()) return;
    Ref<InsertTextViewController> dialog = make<InsertTextViewController>();
    const char16_t* title = type == InsertTextViewController::kEndnote    ? u"Insert Endnote"
                            : type == InsertTextViewController::kFootnote ? u"Insert Footnote"
                                                                          : u"Insert Comment";
    dialog->setTitle(insertLocalizedText(title));
    dialog->setType(type);
    dialog->setDelegate(this);
    dialog->SetSelectionRange(info->GetSelectionRange());
    dialog->setContentSizeForViewInPopover(kInsertTextDialogSize);
    const Point at = position ? page->GetPointFromDocumentPosition(position) : Point{0, 0};
    dismissExistingPopovers();
    Ref<UINavigationController> navigation = make<TintedNavigationController>(dialog);
    if (IsIPad()) {
        Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
        setPopover(popover, 0, 0);
        popover->presentPopoverFromRect(RectMake(at.x, at.y, 10, 10), page, UIPopoverArrowDirectionDown, true);
    } else {
        presentModalViewController(navigation, true);
    }
}

void DocumentViewController::didInsertTextItem(InsertTextViewController* dialog) {
    if (!dialog) return;
    insertTextItem(dialog->type(), dialog->GetText().get(), dialog->GetSelectionRange());
}

void DocumentViewController::insertTextItem(int32_t type, const String* text, DocumentRange* range) {
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    Document1* document = info ? info->document() : nullptr;
    if (!document || !range || !range->GetEnd()) return;
    Ref<DocumentPosition> at = range->GetEnd()->copy();
    switch (type) {
        case InsertTextViewController::kFootnote: document->AddFootnote(at.get(), text); break;
        case InsertTextViewController::kEndnote: document->AddEndnote(at.get(), text); break;
        case InsertTextViewController::kComment:
            document->AddComment(range, text);
            // The new comment's bubble is shown.
            SetShouldShowTrackChanges(true);
            ShowOrHideTrackChangeCommentsPanelAsNecessary();
            break;
        default: break;
    }
    contentAdded();
    SetUndoBoundary();
    page->ReLayOututVisiblePages();
    dismissExistingPopovers();
}

// --- pictures, tables and shapes -----------------------------------------------------------------

void DocumentViewController::showNoteObjectChooser() { showNoteObjectChooserFromButton(insertObjectButton(), 0, 0); }

namespace {

void dismissInsertChooser(DocumentViewController* editor) {
    if (IsIPhone()) {
        if (UINavigationController* navigation = editor->navigationController())
            if (navigation->topViewController() != editor) navigation->popViewControllerAnimated(true);
    } else {
        editor->dismissExistingPopovers();
    }
}

void activateNewFrame(CoreTextPageView* pageView, BaseOfficeDocumentFrameView* frame) {
    if (!frame || !pageView || IsIPhone()) return;
    frame->becomeFirstResponder();
    pageView->setActiveFrameView(frame);
}

}  // namespace

void DocumentViewController::imageAdded(UIImage* image) {
    if (!IsFeatureAllowed(kFeatureInsertPictures)) {
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle(insertLocalizedText(u"Feature disabled"),
                                                             insertLocalizedText(u"IMPORT_PHOTOS_DISABLED"), nullptr,
                                                             insertLocalizedText(u"OK"), nullptr);
        alert->show();
        return;
    }
    graphics::Image* picture = image ? image->CGImage() : nullptr;
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    // A picture without pixels, or one larger than is sensible to hold, is not taken.
    if (!picture || !active || picture->width() == 0 || picture->height() == 0 || picture->width() > kMostPictureSide ||
        picture->height() > kMostPictureSide || uint64_t(picture->width()) * picture->height() > kMostPicturePixels)
        return;
    Ref<graphics::Image> scaled = ScaleImageToWidth(picture, kInsertedPictureWidth);
    if (!scaled) return;
    SetUndoBoundary();
    BaseOfficeDocumentFrameView* frame = active->insertImage(scaled.get());
    SetUndoBoundary();
    if (IsIPhone()) dismissInsertChooser(this);
    else dismissExistingPopovers();
    activateNewFrame(active, frame);
    notifyDocumentChanged(0);
    insertAnalyticsAction(u"Image added to document");
}

void DocumentViewController::tableChosen(TableProperties* properties) {
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    if (!active || !properties) return;
    SetUndoBoundary();
    Table1* table = active->insertTableWithProperties(properties);
    dismissInsertChooser(this);
    insertAnalyticsAction(u"Table added to document");
    if (table && !IsIPhone()) {
        Ref<DocumentPosition> start = loadedDocument()->newOffsetPosition(table->GetGlyphOffset());
        CoreTextPageInfo* info = active->pageInfo();
        if (TableFrame* frame = info ? info->GetTableFrameFromDocumentPosition(start.get(), true) : nullptr)
            page->selectTable(frame, start.get());
    }
    SetUndoBoundary();
}

void DocumentViewController::shapeChosen(TessaryObjectBase* shape) {
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    if (!active || !shape) return;
    Ref<TessaryObjectBase> keep(shape);
    SetUndoBoundary();
    BaseOfficeDocumentFrameView* frame = active->InsertShape(shape);
    if (IsIPhone()) dismissInsertChooser(this);
    else dismissExistingPopovers();
    activateNewFrame(active, frame);
    insertAnalyticsAction(u"Shape added to document");
    SetUndoBoundary();
}

// --- the selected floating object ----------------------------------------------------------------

FloatingItem* DocumentViewController::FloatingItemForFrameView(BaseOfficeDocumentFrameView* frameView) {
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    if (!frameView || !active) return nullptr;
    FloatingItemInfo* record = active->GetFloatingItemInfoFromTessaryObjectBase(frameView->GetQuilletObjectBase());
    return record ? record->floatingItem() : nullptr;
}

void DocumentViewController::TransparencyChanged(float value, BaseOfficeDocumentFrameView*) {
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    // A panel value that is no number changes nothing; others are held to fully clear ... opaque.
    if (!active || !std::isfinite(value)) return;
    const float opacity = std::clamp(value, 0.0f, 1.0f);
    const std::vector<Ref<BaseOfficeDocumentFrameView>> selected = active->selectedObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& view : selected) {
        if (auto* shape = dynamic_cast<ShapeFrameView*>(view.get())) shape->SetOpacity(opacity);
        if (FloatingItem* item = FloatingItemForFrameView(view.get())) item->SetOpacity(opacity);
    }
    page->ReLayOututVisiblePages();
}

void DocumentViewController::SetZOrder(uint32_t zOrder, BaseOfficeDocumentFrameView* frameView) {
    FloatingItem* item = FloatingItemForFrameView(frameView);
    if (!frameView || !item) return;
    if (UIView* parent = frameView->superview()) {
        Ref<BaseOfficeDocumentFrameView> keep(frameView);
        frameView->removeFromSuperview();
        parent->insertSubviewAtIndex(keep, size_t(zOrder));
    }
    // The model ignores place 0; the back-most place is under the text.
    item->SetBelowText(zOrder == 0);
    item->SetZOrder(zOrder);
    relayoutAfterObjectEdit(pageView());
}

int32_t DocumentViewController::GetWrapType(BaseOfficeDocumentFrameView* frameView) {
    FloatingItem* item = FloatingItemForFrameView(frameView);
    return item ? item->GetWrapType() : 0;
}

void DocumentViewController::SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView* frameView) {
    FloatingItem* item = FloatingItemForFrameView(frameView);
    if (!item) return;
    item->SetWrapType(wrapType);
    relayoutAfterObjectEdit(pageView());
}

void DocumentViewController::SetIsFloating(bool floating, BaseOfficeDocumentFrameView* frameView, int32_t wrapType) {
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    if (page && active) {
        if (floating && !IsFloating(frameView)) {
            InlineImageInfo* selected = page->GetSelectedInlineImage();
            // The layout may have dropped the record: an item no longer in the document is left.
            InlineItem* item = selected ? selected->image() : nullptr;
            if (ObjectAnchor* anchor = item && item->GetParent() ? item->ConvertToFloatingItem(0.0, 0.0) : nullptr) {
                if (FloatingItem* made = anchor->GetFloatingItem(); made && wrapType >= 0) made->SetWrapType(wrapType);
                page->SetSelectedInlineImage(nullptr);
                relayoutAfterObjectEdit(page);
                active->setActiveFrameView(nullptr);
            }
        } else if (!floating && IsFloating(frameView)) {
            FloatingItem* item = FloatingItemForFrameView(frameView);
            if (InlineItem* made = item ? item->ConvertToInlineItem() : nullptr) {
                Ref<InlineItem> keep(made);
                page->deselectActiveFrame();
                relayoutAfterObjectEdit(page);
                page->SetSelectedInlineImage1(made);
                if (InlineImageInfo* shown = page->GetSelectedInlineImage()) page->selectInlineImageInfo(shown);
            }
        }
    }
    if (IsIPhone()) popSemiModalViewController();
    else dismissExistingPopovers();
}

void DocumentViewController::propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController*,
                                                                                uint32_t mask) {
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->GetActivePageView() : nullptr;
    BaseOfficeDocumentFrameView* frame = active ? active->activeFrameView() : nullptr;
    FloatingItem* item = FloatingItemForFrameView(frame);
    auto* source = frame ? dynamic_cast<TessaryGraphicObjectBase*>(frame->GetQuilletObjectBase()) : nullptr;
    auto* target = item ? dynamic_cast<TessaryGraphicObjectBase*>(item->GetGraphic()) : nullptr;
    if (!source || !target) return;
    SetUndoBoundary();
    // The view may show the item's own object; copying it onto itself changes nothing.
    if (source != target) target->SetupFromShape(source, mask);
    SetUndoBoundary();
    for (uint32_t i = 0; i < page->GetNumberOfCoreTextViews(); ++i)
        if (CoreTextPageView* shown = page->pageViewInSlot(i))
            for (const Ref<BaseOfficeDocumentFrameView>& view : shown->viewObjects()) view->setNeedsDisplay();
}

}  // namespace tsr
