#include "Classes/UI/Choosers/StyleChooserView.h"

#include <cmath>

#include "Classes/UI/Choosers/ObjectStyleChooserCells.h"
#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"

namespace tsr {

using objectstyle::LocalizedText;

namespace {

// A light document's text, empty for none.
bool lightDocumentHasText(Document* document) {
    if (!document) return false;
    for (DocumentObject* object = document->firstDocumentObject(); object;
         object = document->nextDocumentObject(object)) {
        const Ref<String> text = object->textFromDocumentObject();
        if (text && !text->view().empty()) return true;
    }
    return false;
}

// The real shape's text as the person sees it: its text view's document, else the model's.
Ref<Document> styleVariationRealText(ShapeFrameView* frameView) {
    if (!frameView) return nullptr;
    if (auto* view = dynamic_cast<DocumentView*>(frameView->GetShapeTextView()); view && view->document())
        return Ref<Document>(view->document());
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(frameView->GetQuilletObjectBase());
    Ref<TessaryDocumentObject> embedded = object ? object->embeddedText(false) : nullptr;
    Document1* engine = embedded ? embedded->GetDocument() : nullptr;
    return engine ? CreateDocumentFromEngineDocument(engine) : nullptr;
}

ShapeTextView* styleVariationTextView(ShapeFrameView* view) {
    return view ? dynamic_cast<ShapeTextView*>(view->GetShapeTextView()) : nullptr;
}

// Gives a shape without a text view of its own one over its model's text for the time of a
// change, so a chosen text style reaches the shape's embedded text.
class StyleVariationTextOwner : public ShapeTextViewDelegate {
public:
    explicit StyleVariationTextOwner(TessaryGraphicObjectBase* object) : m_object(object) {}
    TessaryGraphicObjectBase* GetShapeModelObject() override { return m_object; }

private:
    TessaryGraphicObjectBase* m_object;
};

Ref<StyleChange> styleVariationTextStyle(bool bold, bool italic, uint32_t color, int32_t mask) {
    const int32_t arial = GetFontFamilyIndex(String::literal(u"ArialMT").get());
    Ref<StyleChange> style = make<StyleChange>(bold, italic, false, arial, 18.0f, color, kLightNoColor);
    style->setMask(mask);
    return style;
}

}  // namespace

StyleVariationHeaderView::StyleVariationHeaderView(StyleChooserView* chooser)
    : BaseOfficeDocumentFrameView(Rect{}), m_chooser(chooser) {
    setBackgroundColor(UIColor::clearColor());
}

bool StyleVariationHeaderView::RespondsToFrameViewMessage(FrameViewMessage message) const {
    return message == FrameViewMessage::frameViewWasSelected || message == FrameViewMessage::frameMayBeMoved;
}

void StyleVariationHeaderView::frameViewWasSelected(BaseOfficeDocumentFrameView* view) {
    if (m_chooser) m_chooser->frameViewWasSelected(view);
}

StyleChooserView::StyleChooserView() : UITableView(StylePlain) { initStyleChooser(); }

StyleChooserView::StyleChooserView(const Rect& frame, Style style) : UITableView(frame, style) { initStyleChooser(); }

StyleChooserView::~StyleChooserView() {
    if (m_sectionHeader) m_sectionHeader->forgetChooser();
    m_sectionHeader = nullptr;
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void StyleChooserView::initStyleChooser() {
    setDataSource(this);
    setDelegate(this);
}

BaseOfficeDocumentFrameView* StyleChooserView::sectionHeader() {
    if (!m_sectionHeader) m_sectionHeader = make<StyleVariationHeaderView>(this);
    return m_sectionHeader.get();
}

float StyleChooserView::GetShapeWidth() const { return float((frame().size.width - 90) * 0.5); }

void StyleChooserView::AddVariations() {
    BaseOfficeDocumentFrameView* header = sectionHeader();
    // Built again: the copies of the last build go with their previews.
    for (const Ref<UIView>& old : std::vector<Ref<UIView>>(header->subviews())) old->removeFromSuperview();
    for (int32_t v = 0; v < kStyleVariationCount; ++v) {
        Ref<ShapeFrameView> preview = ExampleShapeFromShape(m_shapeFrameView);
        if (!preview) continue;
        preview->setDelegate(header);
        VaryShape(preview.get(), v);
        preview->setParentFrame(header);
        header->addSubview(preview);
    }
}

Ref<ShapeFrameView> StyleChooserView::ExampleShapeFromShape(ShapeFrameView* frameView) {
    TessaryObjectBase* real = frameView ? frameView->GetQuilletObjectBase() : nullptr;
    Ref<TessaryObjectBase> copy = real ? real->copyInternal() : nullptr;
    if (!copy) return nullptr;
    Ref<ShapeFrameView> preview;
    TessaryObjectBase* c = copy.get();
    if (dynamic_cast<QuilletRectangle*>(c)) {
        preview = make<ExampleRectangle>(Rect{});
    } else if (dynamic_cast<QuilletEllipse*>(c)) {
        preview = make<ExampleEllipse>(Rect{});
    } else if (dynamic_cast<TessaryImage*>(c)) {
        Ref<ExampleImage> image = make<ExampleImage>(Rect{});
        if (auto* realImage = dynamic_cast<ImageFrameView*>(frameView)) image->CopyImageFromImageFrameView(realImage);
        preview = image;
    } else if (dynamic_cast<QuilletParallelogram*>(c)) {
        return nullptr;
    } else if (dynamic_cast<QuilletPolygon*>(c)) {
        preview = make<ExamplePolygon>(Rect{});
    } else if (dynamic_cast<QuilletTriangle*>(c)) {
        preview = make<ExampleTriangle>(Rect{});
    } else if (dynamic_cast<TessaryLine*>(c)) {
        preview = make<ExampleLine>(Rect{});
    } else if (dynamic_cast<TessaryComplexShape*>(c)) {
        preview = make<ExampleComplexShape>(Rect{});
    } else {
        return nullptr;
    }
    preview->SetQuilletObjectBase(c);
    c->SetPosition_(10, 5);
    if (auto* graphic = dynamic_cast<TessaryGraphicObjectBase*>(c)) graphic->SetEnd_(100, 90);
    if (dynamic_cast<TessaryImage*>(c)) {
        c->SetPosition_(0, 0);
        static_cast<TessaryGraphicObjectBase*>(c)->SetEnd_(110, 95);
    }
    PossiblyAddTextToExampleShape(preview.get(), frameView);
    return preview;
}

void StyleChooserView::PossiblyAddTextToExampleShape(ShapeFrameView* preview, ShapeFrameView* frameView) {
    if (!preview || !frameView || !frameView->SupportsEmbeddedText()) return;
    Ref<ShapeTextView> text = make<ShapeTextView>(Rect{});
    text->setUserInteractionEnabled(false);
    preview->SetShapeTextView(text);
    Ref<Document> document = make<Document>();
    document->addParagraph();
    text->setDocument(document);
    document->setTopMargin(0);
    document->setLeftMargin(0);
    if (!lightDocumentHasText(styleVariationRealText(frameView).get())) return;
    Ref<InsertionPoint> start = make<InsertionPoint>(), end = make<InsertionPoint>();
    document->moveInsertionPointToStart(start.get());
    document->moveInsertionPointToEnd(end.get());
    text->selectRange(start.get(), end.get());
    text->writeCharacterAtCurrentInsertionPoint(LocalizedText(u"TEXT").get(), false);
    document->moveInsertionPointToStart(start.get());
    document->moveInsertionPointToEnd(end.get());
    text->selectRange(start.get(), end.get());
    text->DocumentView::applyStyle(styleVariationTextStyle(false, false, kLightOpaqueBlack, 0x18).get(), false);
    document->setWidth(int32_t(GetShapeWidth()));
    if (Paragraph* paragraph = dynamic_cast<Paragraph*>(document->lastDocumentObject())) paragraph->recalculateLines();
    preview->DoPositionShapeTextView(true);
}

void StyleChooserView::VaryShape(ShapeFrameView* preview, int32_t variation) {
    auto* object = preview ? dynamic_cast<TessaryGraphicObjectBase*>(preview->GetQuilletObjectBase()) : nullptr;
    if (!object) return;
    TessaryLineStyle* L = object->GetLineStyle();
    TessaryFillStyle* F = object->GetFillStyle();
    auto line = [&](uint32_t colour, double thickness, int32_t dash) {
        L->SetColor_(colour);
        L->SetThickness_(thickness);
        L->SetStyle_(dash);
    };
    if (dynamic_cast<TessaryLine*>(object)) {
        line(0x000000FF, 1.0, 0);
        switch (variation) {
            case 1: L->SetColor_(0x808080FF); break;
            case 2: line(0x808080FF, 3.0, 0); break;
            case 3: line(0x000000FF, 5.0, 4); break;
            case 4: line(0x000000FF, 5.0, 2); break;
            case 5: line(0x000000FF, 5.0, 1); break;
            default: break;
        }
        return;
    }
    if (dynamic_cast<TessaryImage*>(object)) {
        // clang-format off
        struct Frame { double thickness; bool on; int32_t dash; };
        static constexpr Frame frames[kStyleVariationCount] = {
            {1.0, false, 0}, {5.0, true, 0}, {10.0, true, 0}, {5.0, true, 4}, {5.0, true, 1}, {5.0, true, 2},
        };
        // clang-format on
        if (variation < 0 || variation >= kStyleVariationCount) return;
        line(0x000000FF, frames[variation].thickness, frames[variation].dash);
        L->SetHasLine_(frames[variation].on);
        return;
    }
    line(0x000000FF, 0.0, 0);
    L->SetHasLine_(false);
    ShapeTextView* text = styleVariationTextView(preview);
    if (preview->SupportsEmbeddedText() && text && lightDocumentHasText(text->document())) {
        Ref<StyleChange> style;
        switch (variation) {
            case 0: style = styleVariationTextStyle(false, false, kLightOpaqueBlack, 0x23); break;
            case 1: style = styleVariationTextStyle(true, true, 0xA0A0A0FF, kStyleChangeBold); break;
            case 2: style = styleVariationTextStyle(true, true, 0xA0A0A0FF, kStyleChangeItalic); break;
            case 3: style = styleVariationTextStyle(true, true, 0xA0A0A0FF, kStyleChangeColor); break;
            case 4:
                line(0xFFFFFFFF, 3.0, 0);
                L->SetHasLine_(true);
                break;
            case 5:
                F->SetColor_(0xFFFFFF00);
                line(0x000000FF, 1.0, 0);
                L->SetHasLine_(true);
                break;
            default: break;
        }
        if (!style) style = styleVariationTextStyle(true, true, 0xA0A0A0FF, 0);
        text->applyStyle(style.get());
        return;
    }
    // clang-format off
    static constexpr uint32_t fills[4] = {0x008080FF, 0x008000FF, 0x800000FF, 0x8040C8FF};
    // clang-format on
    if (variation >= 0 && variation < 4) {
        F->SetColor_(fills[variation]);
        F->SetFillType_(kTessaryFillSolid);
    } else if (variation == 4) {
        line(0xFFFFFFFF, 3.0, 0);
        L->SetHasLine_(true);
        F->SetFillType_(kTessaryFillSolid);
    } else if (variation == 5) {
        line(0x000000FF, 1.0, 0);
        L->SetHasLine_(true);
        F->SetFillType_(kTessaryFillNone);
    }
}

void StyleChooserView::layoutSubviews() {
    UITableView::layoutSubviews();
    if (!m_bNeedsLayout) return;
    AddVariations();
    m_bNeedsLayout = false;
    const double w = std::trunc(GetShapeWidth());
    const std::vector<Ref<UIView>> previews = sectionHeader()->subviews();
    for (size_t n = 0; n < previews.size(); ++n) {
        const size_t k = n % kStyleVariationCount;
        const double row = double(k / 2), column = double(k % 2);
        UIView* preview = previews[n].get();
        preview->setFrame(RectMake(30 + column * (w + 30), 27 + row * 127, w, 100));
        preview->setTransform(Transform::scaling(0.2, 1.0));
        UIView::animateWithDuration(0.2, [preview] { preview->setTransform(Transform{}); });
    }
}

void StyleChooserView::frameViewWasSelected(BaseOfficeDocumentFrameView* tapped) {
    auto* preview = dynamic_cast<ShapeFrameView*>(tapped);
    auto* from = preview ? dynamic_cast<TessaryGraphicObjectBase*>(preview->GetQuilletObjectBase()) : nullptr;
    auto* real =
        m_shapeFrameView ? dynamic_cast<TessaryGraphicObjectBase*>(m_shapeFrameView->GetQuilletObjectBase()) : nullptr;
    if (!from || !real) return;
    Ref<ShapeFrameView> keep(preview);
    TessaryLineStyle* line = real->GetLineStyle();
    TessaryLineStyle* pickedLine = from->GetLineStyle();
    line->SetThickness(pickedLine->GetThickness());
    line->SetColor(pickedLine->GetColor());
    line->SetStyle(pickedLine->GetStyle());
    line->SetHasLine(pickedLine->GetHasLine());
    TessaryFillStyle* fill = real->GetFillStyle();
    fill->SetColor(from->GetFillStyle()->GetColor());
    fill->SetFillType(from->GetFillStyle()->GetFillType());
    real->SetParentDirty();
    ShapeTextView* previewText = styleVariationTextView(preview);
    Document* previewDocument = previewText ? previewText->document() : nullptr;
    auto* last = previewDocument && preview->SupportsEmbeddedText() && lightDocumentHasText(previewDocument)
                     ? dynamic_cast<Paragraph*>(previewDocument->lastDocumentObject())
                     : nullptr;
    Block* first = last && last->blockCount() > 0 ? last->blockAtIndex(0) : nullptr;
    if (first && first->style()) {
        Ref<StyleChange> style(first->style());
        if (ShapeTextView* realText = styleVariationTextView(m_shapeFrameView)) {
            realText->applyStyle(style.get());
        } else if (Ref<Document> document = styleVariationRealText(m_shapeFrameView)) {
            StyleVariationTextOwner owner(real);
            Ref<ShapeTextView> temporary = make<ShapeTextView>(Rect{});
            temporary->setDelegate(&owner);
            temporary->setDocument(document);
            temporary->applyStyle(style.get());
            temporary->setDelegate(nullptr);
        }
    }
    if (m_viewDelegate) m_viewDelegate->propertiesChangedInBorderChooserView(this, kStyleVariationChangeMask);
    animateBulgeForView(preview);
}

void StyleChooserView::animateBulgeForView(ShapeFrameView* preview) {
    if (!preview) return;
    // The animation holds the preview only weakly: a popover closed meanwhile releases it, and
    // the stages that follow then find nothing to finish.
    WeakRef<ShapeFrameView> weak(preview);
    WeakRef<StyleChooserView> chooser(this);
    UIView::animateWithDuration(
        0.2, [preview] { preview->setTransform(Transform::scaling(1.2, 1.2)); },
        [weak, chooser](bool) {
            Ref<ShapeFrameView> alive = weak.lock();
            Ref<StyleChooserView> owner = chooser.lock();
            if (alive && owner) owner->growAnimationDidStop(alive.get());
        });
}

void StyleChooserView::growAnimationDidStop(ShapeFrameView* preview) {
    WeakRef<ShapeFrameView> weak(preview);
    WeakRef<StyleChooserView> chooser(this);
    UIView::animateWithDuration(
        0.2, [preview] { preview->setTransform(Transform{}); },
        [weak, chooser](bool) {
            Ref<ShapeFrameView> alive = weak.lock();
            Ref<StyleChooserView> owner = chooser.lock();
            if (alive && owner) owner->growAnimationDidStopFully(alive.get());
        });
}

void StyleChooserView::growAnimationDidStopFully(ShapeFrameView* preview) {
    if (preview) preview->setNeedsDisplay();
}

int32_t StyleChooserView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) { return section == 0; }

Ref<UIView> StyleChooserView::tableViewViewForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? Ref<UIView>(sectionHeader()) : nullptr;
}

double StyleChooserView::tableViewHeightForHeaderInSection(UITableView*, int32_t section) {
    return section == 0 ? kHeaderHeight : 0.0;
}

Ref<UITableViewCell> StyleChooserView::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    Ref<UITableViewCell> cell = objectstyle::ReusedCell(table, path, UITableViewCell::CellStyleValue1);
    objectstyle::StyleRowTitle(cell.get());
    if (path.section == 0 && path.row == 0) {
        cell->setText(LocalizedText(u"Style Options"));
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    }
    return cell;
}

void StyleChooserView::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section != 0 || path.row != 0) return;
    Ref<StyleViewController> panel = make<StyleViewController>(m_shapeFrameView, m_viewDelegate);
    // Its segments stand in its navigation item's title view, which the bar takes when the panel
    // is pushed: the view that makes them must exist by then.
    panel->view();
    if (IsIPad()) {
        if (auto* container = dynamic_cast<SwitchableViewContainer*>(superview()))
            container->pushViewController(panel, true);
    } else if (tsr::UIViewController* owner = superview() ? ext::UIView::viewController(superview()) : nullptr) {
        if (tsr::UINavigationController* navigation = owner->navigationController())
            ext::UINavigationController::loadAndPushViewController(navigation, panel, true);
    }
    deselectRowAtIndexPath(path, true);
}

StyleViewController::StyleViewController(ShapeFrameView* frameView, ObjectStyleListener* listener)
    : m_pFrameView(frameView) {
    setContentSizeForViewInPopover({320, 480});
    auto* object = frameView ? dynamic_cast<TessaryGraphicObjectBase*>(frameView->GetQuilletObjectBase()) : nullptr;
    const auto flexible = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_bHasFillPage = !dynamic_cast<ImageFrameView*>(frameView) && !dynamic_cast<LineFrameView*>(frameView);
    if (m_bHasFillPage) {
        Ref<PageableFillChooserView> fill = make<PageableFillChooserView>();
        fill->setAutoresizesSubviews(true);
        fill->setAutoresizingMask(flexible);
        fill->setViewDelegate(listener);
        if (object) fill->SetFillStyle(object->GetFillStyle());
        appendView(fill);
    }
    Ref<BorderChooserView> border = make<BorderChooserView>();
    border->setAutoresizesSubviews(true);
    border->setAutoresizingMask(flexible);
    border->setViewDelegate(listener);
    if (object) border->SetLineStyle(object->GetLineStyle());
    border->setHandleArrowHeads(dynamic_cast<TessaryLine*>(object) != nullptr);
    appendView(border);
    Ref<EffectsChooserView> effects = make<EffectsChooserView>();
    effects->setAutoresizesSubviews(true);
    effects->setAutoresizingMask(flexible);
    effects->setViewDelegate(listener);
    effects->SetTessaryGraphicObjectBase(object);
    appendView(effects);
}

void StyleViewController::loadView() {
    SwitchableViewController::loadView();
    tsr::UISegmentedControl* control = GetSegmentedControl();
    size_t index = 0;
    if (m_bHasFillPage) control->insertSegmentWithTitle(LocalizedText(u"Fill"), index++);
    control->insertSegmentWithTitle(LocalizedText(u"Border"), index++);
    control->insertSegmentWithTitle(LocalizedText(u"Effects"), index++);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

}  // namespace tsr
