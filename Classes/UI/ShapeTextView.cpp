#include "Classes/UI/ShapeTextView.h"

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/view/InsertionPoint.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

ShapeTextView::ShapeTextView(const Rect& frame) : DocumentNoteView(frame) { setScaleFactor(noteInitialScaleFactor()); }

Ref<StyleChange> ShapeTextView::defaultParagraphStyle() const {
    return make<StyleChange>(false, false, false, FontManager::GetDefaultFontIndex(), 22.0f, 0x000000FFu, 0xFFFFFF00u);
}

bool ShapeTextView::pointInside(Point point, UIEvent* event) const {
    const UIView* over = superview();
    if (!over) return DocumentNoteView::pointInside(point, event);
    // The whole shape view (object and margin) catches touches for its text.
    const Rect area = over->convertRectToView(over->bounds(), this);
    return point.x >= area.origin.x && point.y >= area.origin.y && point.x < area.origin.x + area.size.width &&
           point.y < area.origin.y + area.size.height;
}

void ShapeTextView::setDocument(Ref<Document> text) {
    DocumentNoteView::setDocument(text);
    if (document()) document()->moveInsertionPointToEnd(insertionPoint());
}

void ShapeTextView::drawParagraph(Paragraph* paragraph, int32_t x, int32_t y) {
    paragraph->setScaleLeftAndRightMargins(true);
    DocumentNoteView::drawParagraph(paragraph, x, y);
}

void ShapeTextView::textChanged() {
    if (ShapeTextViewDelegate* owner = delegate()) owner->textChangedInShapeTextView();
}

template <class Change>
void ShapeTextView::overWholeTextUnlessEditing(Change change) {
    Document* text = document();
    if (!text) return;
    if (isFirstResponder()) {
        change();
        return;
    }
    Ref<InsertionPoint> start = make<InsertionPoint>(), end = make<InsertionPoint>();
    text->moveInsertionPointToStart(start.get());
    text->moveInsertionPointToEnd(end.get());
    selectRange(start.get(), end.get());
    change();
    selectedRange()->setSelected(false);
}

void ShapeTextView::applyStyle(StyleChange* style) {
    overWholeTextUnlessEditing([&] { applyStyle(style, true); });
    UpdateDocument();
}

void ShapeTextView::alignAll(int32_t alignment, bool update) {
    overWholeTextUnlessEditing([&] { setAlignment(alignment, true); });
    if (update) UpdateDocument();
}

int32_t ShapeTextView::verticalAlignment() const { return delegate() ? delegate()->GetVerticalAlign() : 0; }

void ShapeTextView::setVertical(int32_t alignment) {
    if (ShapeTextViewDelegate* owner = delegate()) owner->SetVerticalAlign(alignment);
}

void ShapeTextView::UpdateDocument() {
    ShapeTextViewDelegate* owner = delegate();
    TessaryGraphicObjectBase* object = owner ? owner->GetShapeModelObject() : nullptr;
    if (!object || !document()) return;
    Ref<TessaryDocumentObject> embedded = object->embeddedText(true);
    Ref<Document1> converted = CreateEngineDocumentFromDocument(document());
    if (embedded && converted) embedded->SetDocument(converted.get());
    SetDirty(false);
}

void ShapeTextView::applyUnsavedChanges() {
    if (IsDirty()) UpdateDocument();
}

bool ShapeTextView::resignFirstResponder() {
    // Written back before anything else, so that typed text outlives the view.
    applyUnsavedChanges();
    if (ShapeTextViewDelegate* owner = delegate()) owner->shapeTextViewDidResignFirstResponder(this);
    const bool resigned = DocumentNoteView::resignFirstResponder();
    setUserInteractionEnabled(false);
    return resigned;
}

int32_t ShapeTextView::PlacedDocumentTopMargin() const { return document() ? document()->topMargin() : 0; }

float ShapeTextView::PlacedDocumentContentHeight() const { return document() ? document()->contentHeight() : 0; }

void ShapeTextView::SetPlacedDocumentWidth(int32_t width) {
    if (document()) document()->setWidth(width);
}

void ShapeTextView::PlacedViewMoved() {
    if (isFirstResponder()) updateInsertionPointPosition();
}

}  // namespace tsr
