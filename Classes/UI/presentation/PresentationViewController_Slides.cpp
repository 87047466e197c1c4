// The slide-level commands of the presentation editor: the strip's requests turned into edits of
// the deck, the new-slide chooser's answer, the placeholders a layout puts on a new slide, and
// keeping the strip's records and thumbnails in step with the deck.
#include <cstdint>
#include <vector>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"

namespace tsr {

namespace {

// The shapes of a page in drawing order, the members of its groups in place of the groups. A
// slide show's drawing background shape is the page's background, which the slide copy carries
// as that and makes no shape of.
void collectSlideShapes(TessaryObjectGroup* group, std::vector<TessaryGraphicObjectBase*>& shapes) {
    if (!group) return;
    for (const Ref<TessaryObjectBase>& member : group->m_pSubObjects) {
        if (auto* inner = cast<TessaryObjectGroup>(member.get())) collectSlideShapes(inner, shapes);
        else if (auto* shape = cast<TessaryGraphicObjectBase>(member.get()); shape && !IsDrawingBackgroundShape(shape))
            shapes.push_back(shape);
    }
}

// The slide copy makes each shape again with its geometry and styles but not its text: the text
// of each source shape goes to its copy, both pages' shapes taken in drawing order (a page drawing
// from slide-show records keeps a group of its own, which holds no shape). When the copy did not
// make every shape again, nothing is guessed.
void copyEmbeddedTextOfSlide(SlideBase* source, SlideBase* target) {
    std::vector<TessaryGraphicObjectBase*> from, to;
    collectSlideShapes(source->m_pTopLevelObjects.get(), from);
    collectSlideShapes(target->m_pTopLevelObjects.get(), to);
    if (from.size() != to.size()) return;
    for (size_t k = 0; k < from.size(); ++k) {
        Ref<TessaryDocumentObject> text = from[k]->embeddedText(false);
        if (!text || !text->GetDocument()) continue;
        const CopyParams params = CopyParams::init();
        Ref<Document1> duplicate = text->GetDocument()->copy(&params);
        Ref<TessaryDocumentObject> into = to[k]->embeddedText(true);
        if (!duplicate || !into) continue;
        into->SetDocument(duplicate.get());
        into->SetTextAlignment(text->GetTextAlignment());
    }
}

// One placeholder of a layout, in fractions of the slide's width and height.
struct PlaceholderBox {
    int32_t layout;
    double left, top, right, bottom;
    int32_t fontSize;
    uint32_t color;
    int32_t anchoring;
    int32_t alignment;
    bool bulleted;
    int32_t shapeType;
};

// The shape types are the drawing model's placeholder kinds: 1 title, 18 subtitle, 2 body. With 0
// for the subtitle and bodies they were saved as plain boxes, which no reader lays out as the
// layout's placeholders.
constexpr int32_t kTitlePlaceholder = 1, kSubtitlePlaceholder = 18, kBodyPlaceholder = 2;

// clang-format off
constexpr PlaceholderBox kPlaceholderBoxes[] = {
    {1, 0.075, 0.3,  0.925, 0.45, 44, 0x000000FF, 4, 1, false, kTitlePlaceholder},
    {1, 0.15,  0.48, 0.85,  0.65, 32, 0xA0A0A0FF, 3, 1, false, kSubtitlePlaceholder},
    {2, 0.05,  0.05, 0.95,  0.2,  44, 0x000000FF, 4, 1, false, kTitlePlaceholder},
    {2, 0.05,  0.22, 0.95,  0.95, 32, 0x000000FF, 0, 0, true,  kBodyPlaceholder},
    {3, 0.05,  0.05, 0.95,  0.2,  44, 0x000000FF, 4, 1, false, kTitlePlaceholder},
    {3, 0.05,  0.22, 0.48,  0.95, 32, 0x000000FF, 0, 0, true,  kBodyPlaceholder},
    {3, 0.52,  0.22, 0.95,  0.95, 32, 0x000000FF, 0, 0, true,  kBodyPlaceholder},
};
// clang-format on

void addLayoutPlaceholders(Slide* slide, int32_t layout, double width, double height) {
    if (!slide) return;
    for (const PlaceholderBox& box : kPlaceholderBoxes) {
        if (box.layout != layout) continue;
        QuilletRectangle* shape =
            slide->addRectangleAtX(box.left * width, box.top * height, box.right * width, box.bottom * height);
        if (!shape) continue;
        FormatPlaceholderTextBox(shape, box.fontSize, box.color, box.anchoring, box.alignment, box.bulleted);
        shape->SetShapeType(box.shapeType);
    }
}

}  // namespace

void FormatPlaceholderTextBox(TessaryGraphicObjectBase* shape, int32_t fontSize, uint32_t color, int32_t anchoring,
                              int32_t alignment, bool bulleted) {
    if (!shape) return;
    if (auto* rectangle = dynamic_cast<QuilletRectangle*>(shape)) rectangle->SetTextBox(true);
    shape->GetFillStyle()->SetFillType(kTessaryFillNone);
    shape->SetHasLine(false);
    Ref<TessaryDocumentObject> textObject = shape->embeddedText(true);
    if (!textObject) return;
    textObject->SetTextAlignment(anchoring);
    Ref<Document1> document(textObject->GetDocument());
    if (!document) return;
    if (Section1* section = document->GetSection(0)) {
        if (auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(0));
            paragraph && !paragraph->GetFirstObject())
            paragraph->NewTextRun(0);
    }
    Ref<DocumentPosition> start = document->newStartPosition();
    Ref<DocumentPosition> end = start->NewDocumentPosition(int32_t(document->GetGlyphLength()), 1);

    Ref<CharacterStyle> characters = make<CharacterStyle>();
    characters->SetBold_(false);
    characters->SetItalic_(false);
    characters->SetUnderline_(false);
    characters->SetFontName_(String::literal(u"Arial").get());
    characters->SetFontSize(fontSize);
    characters->SetTextColor_(color);
    characters->SetHighlightColor_(0xFFFFFF00);
    document->SetTextStyle(start.get(), end.get(), characters.get());

    Ref<ParagraphStyle1> paragraphs = make<ParagraphStyle1>();
    paragraphs->SetAlignment_(alignment);
    paragraphs->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.0, 0);
    if (bulleted) {
        paragraphs->SetList_(true);
        paragraphs->SetNumbered_(false);
        paragraphs->SetIndentLevel_(1);
        paragraphs->GetOrCreateMarginInfo()->SetLeftMargin_(0.4);
    }
    document->SetParagraphStyleEx(start.get(), end.get(), paragraphs.get());
    textObject->SetDocument(document.get());
}

void PresentationViewController::addMainSubTitlesToBlankPresentation(PresentationDocument* document) {
    if (!document || document->GetSlideCount() == 0) return;
    addLayoutPlaceholders(document->slideAtIndex(0), kSlideLayoutTitleSlide, document->m_slideWidth,
                          document->m_slideHeight);
}

// --- the strip's records --------------------------------------------------------------------------

void PresentationViewController::addSlide(Slide* slide) {
    if (!slide || !_scrollingSlideList) return;
    Ref<SlideObject> record = make<SlideObject>();
    record->SetHidden(slide->GetHidden());
    _scrollingSlideList->addSlide(std::move(record));
}

void PresentationViewController::setPage(SlideBase* slide, SingleSlideView* view) {
    if (view) view->setPage(slide);
    // The slide being edited is named by its number, as its thumbnail in the strip is.
    if (view && view == _singleSlideView.get())
        if (PresentationDocument* document = presentationDocument()) {
            const std::vector<Ref<Slide>>& slides = document->GetSlides();
            for (size_t i = 0; i < slides.size(); ++i)
                if (static_cast<SlideBase*>(slides[i].get()) == slide) view->setAccessibilityLabel(SlideLabel(i));
        }
    if (view && _playInExternalScreen && view->playMode()) setPageInExternalScreen(slide);
}

void PresentationViewController::selectSlideAtIndex(uint32_t index) {
    PresentationDocument* document = presentationDocument();
    if (!document || !_singleSlideView || index >= document->GetSlideCount()) return;
    _singleSlideView->setSlideWidth(document->slideWidth());
    _singleSlideView->setSlideHeight(document->slideHeight());
    setPage(document->slideAtIndex(index), _singleSlideView.get());
}

// --- the strip's requests -------------------------------------------------------------------------

void PresentationViewController::slideAdded() {
    if (!_scrollingSlideList || !presentationDocument()) return;
    m_newSlideChooser = make<NewSlideChooser>();
    m_newSlideChooser->view();
    m_newSlideChooser->setViewDelegate(this);
    if (IsIPhone()) {
        if (UINavigationController* navigation = navigationController())
            navigation->loadAndPushViewController(m_newSlideChooser, true);
    } else {
        Ref<UIPopoverController> popover = make<UIPopoverController>(Ref<UIViewController>(m_newSlideChooser));
        popover->setPopoverContentSize(NewSlideChooser::kContentSize);
        setPopover(popover, 0, 0);
        popover->presentPopoverFromRect(_scrollingSlideList->addSlideButtonRect(), _scrollingSlideList.get(),
                                        UIPopoverArrowDirectionAny, true);
    }
    notifyDocumentChanged(1);
}

void PresentationViewController::NewSlideLayoutChosen(int32_t layoutType) {
    Ref<PresentationViewController> keep(this);
    if (IsIPhone()) {
        if (UINavigationController* navigation = navigationController();
            navigation && !navigation->viewControllers().empty() &&
            navigation->viewControllers().back().get() == m_newSlideChooser.get())
            navigation->popViewControllerAnimated(true);
    } else {
        dismissExistingPopovers();
    }
    if (m_newSlideChooser) m_newSlideChooser->setViewDelegate(nullptr);
    m_newSlideChooser = nullptr;
    PresentationDocument* document = presentationDocument();
    if (!document || !_scrollingSlideList) return;
    // Kept as the editor has always done it: a new slide goes at the end, not after the current one.
    const uint32_t n = document->GetSlideCount();
    Slide* slide = document->CreateSlide(n, document->masterSlideAtIndex(0));
    if (!slide) return;
    addLayoutPlaceholders(slide, layoutType, document->m_slideWidth, document->m_slideHeight);
    addSlide(slide);
    setPage(slide, _singleSlideView.get());
    fillThumbnailFromSlideView(int32_t(n));
    _scrollingSlideList->SelectSlideIndex(int32_t(n));
}

void PresentationViewController::slideDeleted() {
    PresentationDocument* document = presentationDocument();
    if (!document || !_scrollingSlideList) return;
    const int32_t i = _scrollingSlideList->selectedSlideIndex();
    if (i < 0 || uint32_t(i) >= document->GetSlideCount() || i >= _scrollingSlideList->slideCount()) return;
    document->DeleteSlide(uint32_t(i));
    _scrollingSlideList->deleteSlideAtIndex(i);
    if (_singleSlideView) _singleSlideView->setActiveFrameView(nullptr);
    if (_scrollingSlideList->selectedSlideIndex() >= 0)
        selectSlideAtIndex(uint32_t(_scrollingSlideList->selectedSlideIndex()));
    notifyDocumentChanged(1);
    if (document->GetSlideCount() == 0) {
        // The editor always has a slide to show: the last one deleted gives way to a blank one.
        Slide* blank = document->CreateSlide(0, document->masterSlideAtIndex(0));
        if (!blank) return;
        addSlide(blank);
        setPage(blank, _singleSlideView.get());
        fillThumbnailFromSlideView(0);
        _scrollingSlideList->SelectSlideIndex(0);
    }
}

void PresentationViewController::slideOrderChanged() {
    PresentationDocument* document = presentationDocument();
    if (!document || !_scrollingSlideList) return;
    const int32_t n = int32_t(document->GetSlideCount());
    const int32_t from = _scrollingSlideList->lastSelectedSlideIndex();
    int32_t to = _scrollingSlideList->selectedSlideIndex();
    // Indexes the strip reports are checked against the deck before anything moves.
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    // The deck counts the insertion point before the slide is taken out.
    if (from < to) to = to + 1;
    document->moveSlideFrom(uint32_t(from), uint32_t(to));
    notifyDocumentChanged(1);
}

void PresentationViewController::slideSelected() {
    if (!_scrollingSlideList) return;
    const int32_t i = _scrollingSlideList->selectedSlideIndex();
    if (i >= 0) selectSlideAtIndex(uint32_t(i));
    enableButtons();
}

void PresentationViewController::slideDuplicated() {
    PresentationDocument* document = presentationDocument();
    if (document && _scrollingSlideList) {
        const int32_t i = _scrollingSlideList->selectedSlideIndex();
        Slide* source = slideAt(i);
        if (source && i < _scrollingSlideList->slideCount()) {
            if (Slide* clone = document->CloneSlide(source, uint32_t(i + 1))) {
                copyEmbeddedTextOfSlide(source, clone);
                setPage(clone, _singleSlideView.get());
                Ref<SlideObject> record = make<SlideObject>();
                record->SetHidden(clone->GetHidden());
                if (_singleSlideView) record->updateThumbnailImageFromView(_singleSlideView.get());
                _scrollingSlideList->insertSlide(record, i + 1);
                _scrollingSlideList->thumbnailWasUpdatedAtIndex(i + 1);
            }
        }
    }
    notifyDocumentChanged(1);
}

void PresentationViewController::slideHidden() {
    if (!_scrollingSlideList) return;
    const int32_t i = _scrollingSlideList->selectedSlideIndex();
    if (Slide* slide = slideAt(i); slide && _scrollingSlideList->slideObjectAtIndex(i)) {
        slide->SetHidden(true);
        _scrollingSlideList->slideObjectAtIndex(i)->SetHidden(true);
    }
    contentChangedInSingleSlideView(_singleSlideView.get());
}

void PresentationViewController::slideUnhidden() {
    if (!_scrollingSlideList) return;
    const int32_t i = _scrollingSlideList->selectedSlideIndex();
    if (Slide* slide = slideAt(i); slide && _scrollingSlideList->slideObjectAtIndex(i)) {
        slide->SetHidden(false);
        _scrollingSlideList->slideObjectAtIndex(i)->SetHidden(false);
    }
    contentChangedInSingleSlideView(_singleSlideView.get());
}

// --- the slide view's reports ---------------------------------------------------------------------

void PresentationViewController::slideViewChanged(bool objectsToo) {
    if (!_singleSlideView) return;
    _singleSlideView->setNeedsDisplay();
    if (objectsToo)
        for (const Ref<BaseOfficeDocumentFrameView>& view : _singleSlideView->viewObjects())
            if (view) view->setNeedsDisplay();
    contentChangedInSingleSlideView(_singleSlideView.get());
}

void PresentationViewController::contentChangedInSingleSlideView(SingleSlideView* view) {
    if (_scrollingSlideList && view) _scrollingSlideList->updateSelectedThumbnailImageFromView(view);
    notifyDocumentChanged(1);
}

void PresentationViewController::frameSelectionChanged(BaseOfficeDocumentFrameView*) {
    enableButtons();
    popSemiModalViewController();
}

}  // namespace tsr
