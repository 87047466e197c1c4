#include "Classes/UI/ShapeTextView.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Classes/UI/NewMagnifierView.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

// The shape view's answers to the text view it holds: the frames cannot know the text view, so
// this stands in for the shape view as its delegate.
class ShapeFrameTextOwner : public ShapeTextViewDelegate {
public:
    explicit ShapeFrameTextOwner(ShapeFrameView* owner) : m_owner(owner) {}
    void forget() { m_owner = nullptr; }
    int32_t GetVerticalAlign() override { return m_owner ? m_owner->m_eVerticalAlign : 0; }
    void SetVerticalAlign(int32_t alignment) override {
        if (!m_owner) return;
        m_owner->m_eVerticalAlign = alignment;
        if (auto* text = dynamic_cast<TessaryGraphicObjectBase*>(m_owner->GetQuilletObjectBase()))
            if (Ref<TessaryDocumentObject> embedded = text->embeddedText(true)) embedded->SetTextAlignment(alignment);
        m_owner->DoPositionShapeTextView(true);
    }
    void textChangedInShapeTextView() override {
        if (!m_owner) return;
        m_owner->FitShapeTextToFrame();
        m_owner->DoPositionShapeTextView(true);
    }
    // The shape draws again without the text's caret and selection.
    void shapeTextViewDidResignFirstResponder(ShapeTextView*) override {
        if (m_owner) m_owner->setNeedsDisplay();
    }
    TessaryGraphicObjectBase* GetShapeModelObject() override {
        return m_owner ? dynamic_cast<TessaryGraphicObjectBase*>(m_owner->GetQuilletObjectBase()) : nullptr;
    }
    bool isWidthFixed() override { return true; }
    UIView* GetShapeView() override { return m_owner; }
    bool respondsToPossibleScrollCaret() const override { return true; }
    void possibleScrollCaret() override {
        if (m_owner) m_owner->possibleScrollCaret();
    }

private:
    ShapeFrameView* m_owner;
};

Ref<UIView> makeShapeTextViewForFrame(ShapeFrameView* owner, TessaryObjectBase* object) {
    return ShapeTextView::MakeForShapeFrame(owner, object);
}

const bool shapeTextViewRegistered = (RegisterShapeTextView(), true);

}  // namespace

void RegisterShapeTextView() { ShapeFrameView::SetShapeTextViewMaker(makeShapeTextViewForFrame); }

Ref<ShapeTextView> ShapeTextView::MakeForShapeFrame(ShapeFrameView* owner, TessaryObjectBase* object) {
    (void)shapeTextViewRegistered;
    Ref<ShapeTextView> view = make<ShapeTextView>(owner->GetTextFrame());
    view->setOwnedDelegate(std::make_unique<ShapeFrameTextOwner>(owner));
    view->setUserInteractionEnabled(false);
    view->setClipsToBounds(false);
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
    Ref<TessaryDocumentObject> embedded = shape ? shape->embeddedText(false) : nullptr;
    const BaseOfficeDocumentFrameView* container = owner->delegate();
    const uint32_t slideNumber = container ? container->ShownSlideNumber() : 0;
    const std::u16string number = slideNumber ? utf::decodeUTF8Lossy(std::to_string(slideNumber)) : std::u16string();
    const std::u16string date = container ? container->ShownSlideDate(object) : std::u16string();
    Ref<Document> text = embedded && embedded->GetDocument()
                             ? CreateDocumentFromEngineDocument(embedded->GetDocument(), number, true, date)
                             : nullptr;
    if (text) {
        if (embedded->GetSlideShowTextLayout()) {
            text->setFontIndependentLineHeights(true);
            if (auto* first = dynamic_cast<Paragraph*>(text->firstDocumentObject())) first->setTopMargin(0);
        }
        view->setDocument(text);
        owner->m_eVerticalAlign = embedded->GetTextAlignment();
    } else {
        if (auto* rectangle = dynamic_cast<QuilletRectangle*>(object); rectangle && rectangle->IsTextBox())
            owner->m_eVerticalAlign = 0;
        else view->centerAlignInternal();
        Ref<Document> own(view->document());
        view->setDocument(own);
        if (view->document()) view->document()->setDefaultParagraphStyle(view->defaultParagraphStyle());
    }
    if (Document* d = view->document()) {
        d->setTopMargin(0);
        d->setBottomMargin(15);
        d->setLeftMargin(3);
        d->setRightMargin(0);
    }
    view->SetDirty(false);
    return view;
}

void ShapeTextView::setOwnedDelegate(std::unique_ptr<ShapeTextViewDelegate> owned) {
    m_ownedDelegate = std::move(owned);
    setDelegate(m_ownedDelegate.get());
}

void ShapeTextView::PlacedOwnerGone() {
    if (auto* owner = dynamic_cast<ShapeFrameTextOwner*>(m_ownedDelegate.get())) owner->forget();
}

void ShapeTextView::SetPlacedScaleFactor(float scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return;
    // The shape view hands the scale on at every place and scale change; measuring every line
    // again at the scale it already has was nearly all of a slide's building.
    if (getScaleFactor() == noteInitialScaleFactor() * scale) return;
    setNoteScaleFactor(scale);
    resizeLines();
}

void ShapeTextView::RewrapPlacedDocument(int32_t width) {
    Document* text = document();
    if (!text || width <= 0) return;
    text->setWidth(width);
    // Every paragraph at the frame's width, whatever width it was last broken at.
    text->recalculateLinesForceWidth(Rect{{0, 0}, {float(width), 0}}, false);
    resizeLines();
    updateDocumentSize();
    m_caretPlacedFor.reset();
}

namespace {

// The lines of the text's paragraphs as last laid out, and whether any paragraph has more than one.
uint32_t shapeTextLineCount(Document* text, bool* multiLine = nullptr) {
    uint32_t lines = 0;
    for (uint32_t i = 0; text->objects() && i < text->objects()->count(); ++i)
        if (auto* paragraph = dynamic_cast<Paragraph*>(text->objects()->objectAtIndex(i))) {
            const uint32_t own = paragraph->lines() ? paragraph->lines()->count() : 0;
            if (multiLine && own > 1) *multiLine = true;
            lines += own;
        }
    return lines;
}

// Wider than any slide's text (points at the largest zoom): a width no line breaks at.
constexpr int32_t kShapeTextUnbrokenWidth = 1 << 20;

}  // namespace

int32_t ShapeTextView::WidenPlacedDocumentUntilUnbroken(int32_t width) {
    Document* text = document();
    if (!text || width <= 0 || width >= kShapeTextUnbrokenWidth) return width;
    // Laid out anew at the width: a layout left at a wider one would keep its lines.
    RewrapPlacedDocument(width);
    // Paragraphs of one line each break nowhere: the usual text, laid out once.
    bool multiLine = false;
    const uint32_t atWidth = shapeTextLineCount(text, &multiLine);
    if (!multiLine) return width;
    RewrapPlacedDocument(kShapeTextUnbrokenWidth);
    const uint32_t own = shapeTextLineCount(text);
    if (atWidth <= own) {
        RewrapPlacedDocument(width);
        return width;
    }
    // The count of lines only falls as the width grows: halved until the two widths meet.
    int32_t broken = width, whole = kShapeTextUnbrokenWidth;
    while (whole - broken > 1) {
        const int32_t middle = broken + (whole - broken) / 2;
        RewrapPlacedDocument(middle);
        (shapeTextLineCount(text) <= own ? whole : broken) = middle;
    }
    RewrapPlacedDocument(whole);
    return whole;
}

int32_t ShapeTextView::PlacedDocumentAlignment() const {
    Document* text = document();
    auto* first = text && text->objects() && text->objects()->count()
                      ? dynamic_cast<Paragraph*>(text->objects()->objectAtIndex(0))
                      : nullptr;
    return first ? first->alignment() : 0;
}

void ShapeTextView::RescalePlacedText(double fromScale, double toScale, double fromReduction, double toReduction) {
    rescaleText(fromScale, toScale, fromReduction, toReduction);
    if (Document* text = document()) RewrapPlacedDocument(text->width());
}

void ShapeTextView::rescaleText(double fromScale, double toScale, double fromReduction, double toReduction) {
    Document* text = document();
    if (!text || !(fromScale > 0) || !(toScale > 0) || !(fromReduction < 1) || !(toReduction < 1)) return;
    // Blocks may share a style: each is scaled once.
    std::set<StyleObject*> styles{text->defaultParagraphStyle()};
    for (uint32_t i = 0; text->objects() && i < text->objects()->count(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph*>(text->objects()->objectAtIndex(i));
        if (!paragraph) continue;
        styles.insert(paragraph->currentStyle());
        for (uint32_t b = 0; paragraph->objects() && b < paragraph->objects()->count(); ++b)
            if (auto* block = dynamic_cast<Block*>(paragraph->objects()->objectAtIndex(b)))
                styles.insert(block->ownStyle());
        if (paragraph->bLineSpacingIsMultiplier())
            paragraph->setLineSpacing(uint32_t(
                std::max(1.0, std::round(paragraph->lineSpacing() / (1 - fromReduction) * (1 - toReduction)))));
    }
    // The size kept for a style unless it was changed since; a style met first (the copy a new
    // block of typed text got) takes that of a style drawn at its size; else the half point
    // nearest the unscaled size. Whole points are drawn, as this text keeps them.
    const auto unscaledSize = [&](const StyleObject* style) {
        const float drawn = style->fontSize();
        if (const auto kept = m_unscaledFontSizes.find(style);
            kept != m_unscaledFontSizes.end() && kept->second.second == drawn)
            return double(kept->second.first);
        for (const auto& [other, sizes] : m_unscaledFontSizes)
            if (sizes.second == drawn) return double(sizes.first);
        return std::round(drawn / fromScale * 2) / 2;
    };
    std::map<StyleObject*, std::pair<float, float>> sizes;
    for (StyleObject* style : styles) {
        if (!style || !(style->fontSize() > 0)) continue;
        const double own = unscaledSize(style);
        sizes[style] = {float(own), float(std::max(1.0, std::trunc(own * toScale)))};
    }
    for (const auto& [style, size] : sizes) style->setFontSize(size.second);
    // Only the styles still in the text: a freed one's place may be taken by a new one.
    m_unscaledFontSizes.clear();
    for (const auto& [style, size] : sizes) m_unscaledFontSizes[style] = size;
}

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

void ShapeTextView::pasteFinished() {
    DocumentNoteView::pasteFinished();
    textChanged();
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
    // The runs are handed on at the sizes they had before the autofit shrank them, with its scale.
    const double scale = embedded ? embedded->GetFitFontScale() : 1.0;
    const double reduction = embedded ? embedded->GetFitLineSpacingReduction() : 0.0;
    const bool fitted = scale != 1.0 || reduction != 0.0;
    if (fitted) rescaleText(scale, 1.0, reduction, 0.0);
    Ref<Document1> converted = CreateEngineDocumentFromDocument(document());
    if (fitted) rescaleText(1.0, scale, 0.0, reduction);
    if (embedded && converted) embedded->ApplyTextFitTo(converted.get());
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
    m_caretPlacedFor.reset();
    return resigned;
}

void ShapeTextView::willShowLoupe() {
    ShapeTextViewDelegate* owner = delegate();
    Ref<UIView> shape(owner ? owner->GetShapeView() : nullptr);
    TextLoupeView* loupe = loop();
    if (!shape || !shape->superview() || !loupe) {
        DocumentNoteView::willShowLoupe();
        return;
    }
    // The wrapper takes the shape's place and turn; the shape inside it stands upright, so the
    // loupe's copy of it is the text as typed.
    Ref<UIView> wrapper = make<UIView>(shape->frame());
    const graphics::Transform turn = shape->transform();
    shape->setTransform(graphics::Transform{});
    const Rect place = shape->frame();
    wrapper->setFrame(place);
    shape->superview()->insertSubviewAboveSubview(wrapper, shape.get());
    wrapper->addSubview(shape);
    shape->setFrame(wrapper->bounds());
    wrapper->setTransform(turn);
    loopParentView = wrapper.get();
    loupe->setViewref(shape.get());
    const Point offset = GetLoupeOffset();
    loupe->setXOffset(float(offset.x));
    loupe->setYOffset(float(offset.y));
    auto* magnifier = dynamic_cast<NewMagnifierView*>(loupe);
    auto* object = owner->GetShapeModelObject();
    if (auto* slide = magnifier && object ? dynamic_cast<SlideBase*>(object->GetRootParent()) : nullptr) {
        TessaryFillStyle* background = slide->GetBackgroundToUse();
        magnifier->setBackgroundLoopColor(background && background->GetFillType() == kTessaryFillSolid
                                              ? background->GetColor_()
                                              : RGBAFromCGColor(graphics::Color::clearColor()));
    }
}

void ShapeTextView::didHideLoupe() {
    ShapeTextViewDelegate* owner = delegate();
    Ref<UIView> shape(owner ? owner->GetShapeView() : nullptr);
    Ref<UIView> wrapper(shape ? shape->superview() : nullptr);
    if (!wrapper || wrapper.get() != loopParentView || !wrapper->superview()) {
        DocumentNoteView::didHideLoupe();
        return;
    }
    UIView* outer = wrapper->superview();
    outer->insertSubviewAboveSubview(shape, wrapper.get());
    const graphics::Transform turn = wrapper->transform();
    wrapper->setTransform(graphics::Transform{});
    shape->setFrame(wrapper->frame());
    shape->setTransform(turn);
    wrapper->removeFromSuperview();
    loopParentView = nullptr;
    if (TextLoupeView* loupe = loop()) loupe->setViewref(nullptr);
}

int32_t ShapeTextView::PlacedDocumentTopMargin() const { return document() ? document()->topMargin() : 0; }

float ShapeTextView::PlacedDocumentContentHeight() const { return document() ? document()->contentHeight() : 0; }

void ShapeTextView::SetPlacedDocumentWidth(int32_t width) {
    if (document()) document()->setWidth(width);
}

void ShapeTextView::PlaceCaretAtPoint(Point point) {
    if (document()) updateInsertionPointFromPoint(point);
}

void ShapeTextView::PlacedViewMoved() {
    if (!isFirstResponder()) {
        m_caretPlacedFor.reset();
        return;
    }
    // The caret stands in the text's own coordinates, which only a new width or scale (or a
    // layout that changed the height) moves; an edit places it itself. The shape view places its
    // text view twice at every key, so placing the caret again there each time was wasted.
    const CaretPlacement now{frame(), document() ? document()->width() : 0, getScaleFactor(),
                             PlacedDocumentContentHeight()};
    if (m_caretPlacedFor == now) return;
    updateInsertionPointPosition();
    m_caretPlacedFor = now;
}

bool ShapeTextView::PlacedCaretLine(Point& caret, float& lineHeight) const {
    if (!document()) return false;
    SelectionRange* range = selectedRange();
    InsertionPoint* at = range && range->selected() ? range->ipstart() : insertionPoint();
    if (!at) return false;
    caret = at->pt();
    lineHeight = heightOfLineAtInsertionPoint(at);
    return true;
}

void ShapeTextView::HideMenuUntilScrolled() {
    hideMenu();
    setReshowMenuAfterScroll(true);
}

}  // namespace tsr
