// The slide editor's edit menu on the headless host: which commands the shared menu offers on the
// slide's empty area, on a selected shape and in a shape's text being edited (with and without a
// selection, with an empty pasteboard, during a show); its items performed through taps on them:
// text cut from a shape of the first slide and pasted into a shape of the second, the deck saved
// as .pptx and read back by our reader and by LibreOffice
// (tests/fixtures/presentation/editing/list_slide_texts.py); and the caret of a shape edited on a
// zoomed slide kept above the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

const std::string kEditMenuDeck = std::string(TSR_FIXTURES_DIR) + "/frameviews/text/text.pptx";

Ref<PresentationDocument> editMenuDeck() {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> source = String::fromUTF8(kEditMenuDeck);
    return PPTXReaderWriter::PresentationFromPPTXFile(source.get(), error.get(), nullptr);
}

// The text of a shape view's text view, paragraphs joined by line feeds.
std::u16string editMenuViewText(const ShapeFrameView* shape) {
    auto* text = shape ? dynamic_cast<ShapeTextView*>(shape->GetShapeTextView()) : nullptr;
    std::u16string out;
    Document* d = text ? text->document() : nullptr;
    for (DocumentObject* o = d ? d->firstDocumentObject() : nullptr; o; o = d->nextDocumentObject(o)) {
        if (!out.empty()) out += u'\n';
        if (auto* p = cast<Paragraph>(o))
            if (Ref<String> s = p->textFromDocumentObject()) out += s->view();
    }
    return out;
}

// The shape view whose text begins with prefix.
ShapeFrameView* editMenuShapeWithText(UIView* view, std::u16string_view prefix) {
    if (auto* shape = dynamic_cast<ShapeFrameView*>(view); shape && editMenuViewText(shape).starts_with(prefix))
        return shape;
    for (const Ref<UIView>& sub : view->subviews())
        if (ShapeFrameView* found = editMenuShapeWithText(sub.get(), prefix)) return found;
    return nullptr;
}

// The text of a model object's embedded text, paragraphs joined by line feeds.
std::u16string editMenuModelText(TessaryObjectBase* object) {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
    Ref<TessaryDocumentObject> embedded = shape ? shape->embeddedText(false) : nullptr;
    Ref<Document> light =
        embedded && embedded->GetDocument() ? CreateDocumentFromEngineDocument(embedded->GetDocument()) : nullptr;
    std::u16string out;
    for (DocumentObject* o = light ? light->firstDocumentObject() : nullptr; o; o = light->nextDocumentObject(o)) {
        if (!out.empty()) out += u'\n';
        if (auto* p = cast<Paragraph>(o))
            if (Ref<String> s = p->textFromDocumentObject()) out += s->view();
    }
    return out;
}

// Every slide's shape texts in the model, in order.
std::vector<std::vector<std::u16string>> editMenuDeckTexts(PresentationDocument* deck) {
    std::vector<std::vector<std::u16string>> out;
    for (uint32_t i = 0; i < deck->GetSlideCount(); ++i) {
        out.emplace_back();
        SlideBase* slide = deck->slideAtIndex(i);
        for (uint32_t k = 0; k < slide->GetObjectCount(); ++k)
            out.back().push_back(editMenuModelText(slide->GetObjectAtIndex(k)));
    }
    return out;
}

std::vector<std::string> shownMenu() {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    return menu->isMenuVisible() ? menu->shownActions() : std::vector<std::string>{};
}

// A tap on the shown item of the action; false when it is not shown.
bool tapMenuItem(HeadlessHost& host, const std::string& action) {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    const std::vector<std::string> actions = menu->shownActions();
    const std::vector<UIView*> views = menu->itemViews();
    for (size_t i = 0; i < actions.size() && i < views.size(); ++i) {
        if (actions[i] != action) continue;
        const Rect b = views[i]->bounds();
        host.tap(views[i]->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr));
        host.runUntilIdle();
        return true;
    }
    return false;
}

// A tap, and time enough after it for the next one not to count as a double tap.
void editMenuTap(HeadlessHost& host, Point at) {
    host.tap(at);
    host.advance(0.6);
    host.runUntilIdle();
}

// Two quick taps on the shape's text rectangle near its first line's right end: editing starts
// with the caret at the end of that line.
void editShapeTextAtLineEnd(HeadlessHost& host, ShapeFrameView* shape) {
    const Rect box = shape->convertRectToView(shape->GetTextFrame(), nullptr);
    const Point at{float(box.origin.x + box.size.width - 6), float(box.origin.y + 12)};
    for (int tap = 0; tap < 2; ++tap) {
        host.touchDown(0, at);
        host.advance(0.03);
        host.touchUp(0, at);
        host.advance(0.05);
    }
    host.advance(0.6);
    host.runUntilIdle();
}

// A finger held on the text: the caret goes under it and the menu comes up when it lifts.
void longPressText(HeadlessHost& host, ShapeFrameView* shape, Point inText) {
    const Point at = shape->GetShapeTextView()->convertPointToView(inText, nullptr);
    host.touchDown(0, at);
    host.advance(0.7);
    host.touchUp(0, at);
    host.advance(0.5);
    host.runUntilIdle();
}

struct EditMenuSlideOwner : SingleSlideViewDelegate {
    std::vector<Rect> backgroundChooserAt;
    void contentChangedInSingleSlideView(SingleSlideView*) override {}
    void frameSelectionChanged(BaseOfficeDocumentFrameView*) override {}
    void showNextSlideInPlayList(SingleSlideView*) override {}
    void exitPlayMode(SingleSlideView*) override {}
    void framePositionModified(BaseOfficeDocumentFrameView*) override {}
    void frameExtentModified(BaseOfficeDocumentFrameView*) override {}
    void downOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void upOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void showPreviousSlideInPlayList(SingleSlideView*) override {}
    void showSlideBackgroundChooserAtRect(const Rect& rect) override { backgroundChooserAt.push_back(rect); }
};

// A slide view of the text deck on the host's window, 800 x 600 points.
struct EditMenuSlideOnHost {
    HeadlessHost host;
    EditMenuSlideOwner owner;
    Ref<PresentationDocument> deck = editMenuDeck();
    Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, 800, 600));

    EditMenuSlideOnHost() {
        RegisterShapeTextView();
        Pasteboard::generalPasteboard()->clear();
        view->setViewDelegate(&owner);
        view->setSlideWidth(deck->slideWidth());
        view->setSlideHeight(deck->slideHeight());
        view->setPage(deck->slideAtIndex(0));
        host.window()->addSubview(view);
        host.runUntilIdle();
        host.advance(1);
    }
    ~EditMenuSlideOnHost() {
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        Pasteboard::generalPasteboard()->clear();
    }
    ShapeFrameView* shape(std::u16string_view prefix) { return editMenuShapeWithText(view.get(), prefix); }
    Point centreOf(ShapeFrameView* s) const {
        const Rect r = s->convertRectToView(s->GetTextFrame(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
};

TEST(SlideEditMenu, OffersWhatTheFirstResponderCanDoInEachState) {
    EditMenuSlideOnHost slide;
    HeadlessHost& host = slide.host;
    ShapeFrameView* right = slide.shape(u"Right mono line");
    ASSERT_NE(right, nullptr);
    auto* text = static_cast<ShapeTextView*>(right->GetShapeTextView());
    const Point emptyCorner{790, 590};
    const uint32_t objects = slide.deck->slideAtIndex(0)->GetObjectCount();

    struct Row {
        const char* state;
        std::vector<std::string> shown;
    };
    std::vector<Row> seen;
    // The empty area: the first tap makes the slide first responder, the second shows its menu.
    editMenuTap(host, emptyCorner);
    editMenuTap(host, emptyCorner);
    seen.push_back({"nothing selected", shownMenu()});
    ASSERT_TRUE(tapMenuItem(host, "setBackground"));
    ASSERT_EQ(slide.owner.backgroundChooserAt.size(), 1u);
    EXPECT_EQ(slide.owner.backgroundChooserAt[0].origin.x, emptyCorner.x);
    EXPECT_EQ(slide.owner.backgroundChooserAt[0].origin.y, emptyCorner.y);
    EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());

    // A shape: the first tap selects it, the second shows its menu, a third hides it.
    editMenuTap(host, slide.centreOf(right));
    ASSERT_EQ(slide.view->activeFrameView(), right);
    editMenuTap(host, slide.centreOf(right));
    seen.push_back({"shape selected", shownMenu()});
    editMenuTap(host, slide.centreOf(right));
    seen.push_back({"shape selected, tapped again", shownMenu()});

    // Its text edited, nothing on the pasteboard: a long press on the text brings the menu.
    editShapeTextAtLineEnd(host, right);
    ASSERT_TRUE(right->IsEditingText());
    longPressText(host, right, {30, 12});
    seen.push_back({"text edited, no selection, empty pasteboard", shownMenu()});
    // Paste is offered whatever the pasteboard holds; with nothing on it nothing changes.
    ASSERT_TRUE(tapMenuItem(host, "paste:"));
    EXPECT_EQ(editMenuViewText(right), u"Right mono line");
    longPressText(host, right, {30, 12});
    ASSERT_TRUE(tapMenuItem(host, "selectAll:"));
    host.advance(0.5);
    host.runUntilIdle();
    EXPECT_TRUE(text->selectedRange()->selected());
    seen.push_back({"text edited, all selected", shownMenu()});
    // The editor's keyboard command ends the editing: the text's menu goes with it.
    slide.view->resignActiveFrame();
    host.runUntilIdle();
    EXPECT_FALSE(right->IsEditingText());
    EXPECT_EQ(slide.view->activeFrameView(), right);
    seen.push_back({"text editing ended", shownMenu()});

    // A show: the slide's menu shows nothing.
    slide.view->setPlayMode(true);
    slide.view->becomeFirstResponder();
    slide.view->showMenu();
    seen.push_back({"play mode", shownMenu()});
    slide.view->setPlayMode(false);
    host.runUntilIdle();

    const std::vector<Row> expected = {
        {"nothing selected", {"setBackground"}},
        {"shape selected", {"delete:"}},
        {"shape selected, tapped again", {}},
        {"text edited, no selection, empty pasteboard", {"paste:", "select:", "selectAll:"}},
        {"text edited, all selected", {"cut:", "copy:", "paste:"}},
        {"text editing ended", {}},
        {"play mode", {}},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i].shown, expected[i].shown) << expected[i].state;

    // Delete on a selected shape takes its object off the slide.
    editMenuTap(host, emptyCorner);
    ShapeFrameView* centred = slide.shape(u"Centred serif");
    ASSERT_NE(centred, nullptr);
    TessaryObjectBase* gone = centred->GetQuilletObjectBase();
    editMenuTap(host, slide.centreOf(centred));
    editMenuTap(host, slide.centreOf(centred));
    // The shape stands at the window's top: its menu opens below it rather than out of sight.
    const Rect menuFrame = UIMenuController::sharedMenuController()->menuFrame();
    EXPECT_GE(menuFrame.origin.y, 0);
    EXPECT_GE(menuFrame.origin.y, centred->convertRectToView(centred->GetRectForMenu(), nullptr).origin.y);
    ASSERT_TRUE(tapMenuItem(host, "delete:"));
    SlideBase* first = slide.deck->slideAtIndex(0);
    EXPECT_EQ(first->GetObjectCount(), objects - 1);
    for (uint32_t k = 0; k < first->GetObjectCount(); ++k) EXPECT_NE(first->GetObjectAtIndex(k), gone);
    EXPECT_EQ(slide.shape(u"Centred serif"), nullptr);
}

TEST(SlideEditMenu, TextCutOnOneSlideIsPastedOnAnotherAndSaved) {
    EditMenuSlideOnHost slide;
    HeadlessHost& host = slide.host;
    const Point emptyCorner{790, 590};

    // Slide 1: all of "Right mono line" selected and cut.
    ShapeFrameView* right = slide.shape(u"Right mono line");
    ASSERT_NE(right, nullptr);
    editMenuTap(host, slide.centreOf(right));
    editShapeTextAtLineEnd(host, right);
    ASSERT_TRUE(right->IsEditingText());
    longPressText(host, right, {30, 12});
    ASSERT_TRUE(tapMenuItem(host, "selectAll:"));
    host.advance(0.5);
    host.runUntilIdle();
    ASSERT_TRUE(tapMenuItem(host, "cut:"));
    EXPECT_EQ(editMenuViewText(right), u"");
    TessaryObjectBase* cutFrom = right->GetQuilletObjectBase();
    editMenuTap(host, emptyCorner);
    EXPECT_FALSE(right->IsEditingText());
    EXPECT_EQ(editMenuModelText(cutFrom), u"");

    // Slide 2: pasted at the end of "Anchored top", twice (the pasteboard keeps what was cut).
    slide.view->setPage(slide.deck->slideAtIndex(1));
    host.runUntilIdle();
    ShapeFrameView* top = slide.shape(u"Anchored top");
    ASSERT_NE(top, nullptr);
    editMenuTap(host, slide.centreOf(top));
    editShapeTextAtLineEnd(host, top);
    ASSERT_TRUE(top->IsEditingText());
    for (int k = 0; k < 2; ++k) {
        auto* text = static_cast<ShapeTextView*>(top->GetShapeTextView());
        text->showMenu();
        host.runUntilIdle();
        ASSERT_TRUE(tapMenuItem(host, "paste:")) << k;
    }
    EXPECT_EQ(editMenuViewText(top), u"Anchored topRight mono lineRight mono line");
    TessaryObjectBase* pastedInto = top->GetQuilletObjectBase();
    editMenuTap(host, emptyCorner);
    EXPECT_EQ(editMenuModelText(pastedInto), u"Anchored topRight mono lineRight mono line");

    // Pasted into a text anchored in the middle until it wraps: the text's top stays where
    // placing it afresh puts it, centred in the shape.
    ShapeFrameView* middle = slide.shape(u"Anchored middle");
    ASSERT_NE(middle, nullptr);
    UIView* middleText = middle->GetShapeTextView();
    const double heightBefore = middleText->frame().size.height;
    editMenuTap(host, slide.centreOf(middle));
    editShapeTextAtLineEnd(host, middle);
    ASSERT_TRUE(middle->IsEditingText());
    for (int k = 0; k < 3; ++k) {
        static_cast<ShapeTextView*>(middleText)->showMenu();
        host.runUntilIdle();
        ASSERT_TRUE(tapMenuItem(host, "paste:")) << k;
    }
    const Rect pastedFrame = middleText->frame();
    EXPECT_GT(pastedFrame.size.height, heightBefore);
    middle->DoPositionShapeTextView(true);
    EXPECT_EQ(middleText->frame().origin.y, pastedFrame.origin.y);
    editMenuTap(host, emptyCorner);

    testing::TemporaryFolder folder;
    const std::string out = folder.native("edited.pptx");
    Ref<String> path = String::fromUTF8(out);
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXFile(slide.deck.get(), path.get(), error.get(), nullptr));

    // Our reader finds the same texts on the same slides.
    Ref<ErrorOb> readError = make<ErrorOb>();
    Ref<PresentationDocument> back = PPTXReaderWriter::PresentationFromPPTXFile(path.get(), readError.get(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(editMenuDeckTexts(back.get()), editMenuDeckTexts(slide.deck.get()));

    const testing::ToolRun listing = testing::RunPythonChecker(
        std::string(TSR_FIXTURES_DIR) + "/presentation/editing/list_slide_texts.py '" + out + "'");
    if (listing.status == 77 || listing.status == testing::kToolMissing)
        GTEST_SKIP() << "LibreOffice or lxml is missing: " << listing.output;
    ASSERT_EQ(listing.status, 0) << listing.output;
    const size_t second = listing.output.find("slide 2:");
    ASSERT_NE(second, std::string::npos) << listing.output;
    EXPECT_EQ(listing.output.substr(0, second).find("Right mono line"), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("  Anchored topRight mono lineRight mono line\n", second), std::string::npos)
        << listing.output;
    EXPECT_NE(listing.output.find("  Anchored middleRight mono lineRight mono lineRight mono line\n", second),
              std::string::npos)
        << listing.output;
}

TEST(SlideEditMenu, TheCaretOfTextEditedOnAZoomedSlideIsScrolledAboveTheKeyboard) {
    RegisterShapeTextView();
    Ref<PresentationDocument> deck = editMenuDeck();
    ASSERT_TRUE(deck);
    testing::ShowEditorOnHost editor(deck);
    HeadlessHost& host = editor.host;
    PresentationViewController* controller = editor.editor.get();
    controller->zoomScrollViewToScale(2.0f, 0);
    host.advance(1);
    host.runUntilIdle();
    SingleSlideView* view = controller->singleSlideView();
    UIScrollView* scroll = controller->scrollView();
    ASSERT_TRUE(view && scroll);
    ASSERT_GT(view->convertRectToView(view->bounds(), nullptr).size.width, scroll->bounds().size.width * 1.5);

    // The lowest text of the first slide, edited from the editor's command, its caret at its end.
    ShapeFrameView* lowest = editMenuShapeWithText(view, u"First paragraph");
    ASSERT_NE(lowest, nullptr);
    view->setActiveFrameView(lowest);
    lowest->EditShapeText();
    auto* text = static_cast<ShapeTextView*>(lowest->GetShapeTextView());
    text->document()->moveInsertionPointToEnd(text->insertionPoint());
    text->updateInsertionPointPosition();
    host.runUntilIdle();
    ASSERT_TRUE(lowest->IsEditingText());

    // The keyboard came up with the editing: it and nothing else covers the slide's foot.
    ASSERT_TRUE(controller->keyboardVisible());
    const float covered = view->combinedKeyboardAndToolbarHeight();
    EXPECT_EQ(covered, float(controller->keyboardHeight()) + (IsIPhone() ? 44.0f : 0.0f));
    ASSERT_GT(covered, 0);
    view->setAllowScrollAnimations(false);
    const Rect visible = scroll->convertRectToView(scroll->bounds(), nullptr);
    const double keyboardTop = visible.origin.y + visible.size.height - covered;
    auto caretInWindow = [&] {
        const Point p = text->insertionPoint()->pt();
        const float h = text->heightOfLineAtInsertionPoint(text->insertionPoint());
        return text->convertRectToView(RectMake(p.x, p.y, 2, h), nullptr);
    };
    const Rect before = caretInWindow();
    ASSERT_GT(before.origin.y + before.size.height, keyboardTop) << "the caret must start under the keyboard";

    // A new line typed reaches the slide view through the text's scroll request.
    ASSERT_TRUE(host.insertText(u"\n"));
    host.runUntilIdle();
    const Rect after = caretInWindow();
    EXPECT_NEAR(after.origin.y + after.size.height, keyboardTop - 20, 1.0);
    EXPECT_GE(after.origin.y, visible.origin.y);
    EXPECT_GT(scroll->contentOffset().y, 0);

    // Once in view, a further change does not scroll again.
    const Point offset = scroll->contentOffset();
    view->scrollActiveObjectIntoView();
    EXPECT_EQ(scroll->contentOffset().y, offset.y);

    // The keyboard gone, nothing covers the slide.
    view->resignActiveFrame();
    host.runUntilIdle();
    EXPECT_FALSE(controller->keyboardVisible());
    EXPECT_EQ(view->combinedKeyboardAndToolbarHeight(), IsIPhone() ? 44.0f : 0.0f);
}

}  // namespace
}  // namespace tsr
