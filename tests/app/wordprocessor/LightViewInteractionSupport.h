#pragma once
// A light text view in a headless window on the virtual clock, over a document of plain
// paragraphs, with the loupe installed: the keyboard, the input methods and the fingers reach it
// as they would on a device, and the timers fire as the clock is advanced.
#include <string>
#include <vector>

#include "Classes/UI/NewMagnifierView.h"
#include "app/wordprocessor/view/UndoManager.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr::lighttest {

// What the view tells its owner, counted.
struct CountingLightDelegate : DocumentViewProtocol {
    int fontChanges = 0, caretMoves = 0, taps = 0, caretLines = 0;
    void fontChanged() override { ++fontChanges; }
    void insertionPointChanged() override { ++caretMoves; }
    void tapped() override { ++taps; }
    void caretLineChanged() override { ++caretLines; }
    Rect getAppRect() override { return RectMake(0, 0, 768, 1024); }
};

struct InteractiveLightView {
    HeadlessHost host;
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view;
    CountingLightDelegate delegate;

    explicit InteractiveLightView(const std::vector<std::u16string>& paragraphs, Size size = {768, 1024})
        : host(size), view(make<PinnedFontView>(RectMake(0, 0, size.width, size.height))) {
        NewMagnifierView::InstallAsTextLoupe();
        view->setScaleFactor(1.0f);
        for (const std::u16string& text : paragraphs) {
            Ref<Paragraph> paragraph = make<Paragraph>();
            paragraph->AddObject(
                textBlock(text, make<StyleChange>(false, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor)));
            document->addDocumentObject(paragraph);
        }
        view->setDocumentViewDelegate(&delegate);
        host.window()->addSubview(view);
        view->loopParentView = host.window();
        view->setDocument(document);
        host.runUntilIdle();
    }
    ~InteractiveLightView() {
        view->stopCaretTimer();
        view->resignFirstResponder();
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        UIMenuController::sharedMenuController()->setMenuItems({});
        view->removeFromSuperview();
        TextLoupeView::SetMaker(nullptr);
    }

    Paragraph* paragraph(int32_t index) const { return cast<Paragraph>(document->GetObjectAtIndex(index)); }
    // The paragraphs' texts joined by line feeds.
    std::u16string text() const {
        std::u16string out;
        for (uint32_t k = 0; k < document->objects()->count(); ++k) {
            if (k) out += u'\n';
            if (auto* p = cast<Paragraph>(document->GetObjectAtIndex(int32_t(k))))
                out += std::u16string(p->textFromDocumentObject()->view());
        }
        return out;
    }
    // The caret at the character index of the paragraph, placed.
    void caretAt(int32_t paragraphIndex, int32_t characterIndex) {
        Paragraph* p = paragraph(paragraphIndex);
        view->insertionPoint()->setParagraph(p);
        p->updateInsertionPointFromCharIndex(view->insertionPoint(), characterIndex);
        document->updateInsertionPointPosition(view->insertionPoint());
        view->selectedRange()->fromInsertionPoint(view->insertionPoint());
        view->selectedRange()->setSelected(false);
    }
    // A range over two character indexes of one paragraph, shown as the selection.
    void select(int32_t paragraphIndex, int32_t from, int32_t to) {
        Paragraph* p = paragraph(paragraphIndex);
        SelectionRange* range = view->selectedRange();
        range->ipstart()->setParagraph(p);
        range->ipend()->setParagraph(p);
        p->updateInsertionPointFromCharIndex(range->ipstart(), from);
        p->updateInsertionPointFromCharIndex(range->ipend(), to);
        document->updateInsertionPointPosition(range->ipstart());
        document->updateInsertionPointPosition(range->ipend());
        range->setSelected(true);
        view->insertionPoint()->fromInsertionPoint(range->ipend());
    }
    // The paragraphs from first to last whole, shown as the selection.
    void selectParagraphs(int32_t first, int32_t last) {
        SelectionRange* range = view->selectedRange();
        range->ipstart()->setParagraph(paragraph(first));
        paragraph(first)->moveInsertionPointToStart(range->ipstart());
        range->ipend()->setParagraph(paragraph(last));
        paragraph(last)->moveInsertionPointToEnd(range->ipend());
        range->setSelected(true);
    }
    int32_t caretIndex() const {
        auto* p = cast<Paragraph>(view->insertionPoint()->paragraph());
        return p ? p->charIndexOfInsertionPoint(view->insertionPoint()) : -1;
    }
    int32_t paragraphIndexOf(const InsertionPoint* point) const {
        return int32_t(document->hintedIndexOf(point->paragraph()));
    }
    // The selection as "paragraph:from-paragraph:to".
    std::string selection() const {
        SelectionRange* range = view->selectedRange();
        auto index = [this](InsertionPoint* point) {
            auto* p = cast<Paragraph>(point->paragraph());
            return std::to_string(paragraphIndexOf(point)) + ":" +
                   std::to_string(p ? p->charIndexOfInsertionPoint(point) : -1);
        };
        return index(range->ipstart()) + "-" + index(range->ipend());
    }
    size_t undoSteps() const { return view->undoManager()->undoStack()->count(); }
    // The window point over a character of a paragraph: at its left edge, half a line down.
    Point pointOf(int32_t paragraphIndex, int32_t characterIndex) {
        Ref<InsertionPoint> at = make<InsertionPoint>();
        Paragraph* p = paragraph(paragraphIndex);
        at->setParagraph(p);
        p->updateInsertionPointFromCharIndex(at.get(), characterIndex);
        document->updateInsertionPointPosition(at.get());
        const Point inView{at->pt().x + 1, at->pt().y + view->heightOfLineAtInsertionPoint(at.get()) / 2};
        return view->convertPointToView(inView, nullptr);
    }
    // Taps in quick succession at one place (the host counts them).
    void taps(Point at, int count) {
        for (int k = 0; k < count; ++k) {
            host.touchDown(1, at);
            host.touchUp(1, at);
            host.advance(0.05);
        }
    }
};

}  // namespace tsr::lighttest
