// Bytes read as a script of text-input, selection, formatting and undo calls on a small light
// document in a view on screen: each byte picks a call, the next bytes its arguments. After every
// call the caret and the selection must name places inside the document (each paragraph attached,
// each index within its block), the document must keep a first object, and the plain text must
// read; the calls must never crash or run past the text. The seeds (fuzz/seeds/light_text_input)
// are the scripted sessions' steps: typing, composing, backspaces across a join, word selection,
// bold and bigger, centring and numbering, line moves, undo and redo.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"

namespace {

using namespace tsr;

bool lightFuzzPointHolds(const Document* document, const InsertionPoint* point) {
    const DocumentObject* paragraph = point->paragraph();
    if (!paragraph) return false;
    for (const BaseChildObject* node = paragraph; node != document; node = node->parent())
        if (!node || !node->parent() || node->parent()->indexOfObject(node) == kLightNotFound) return false;
    const Block* block = point->block();
    const auto* text = dynamic_cast<const Paragraph*>(paragraph);
    if (!block) return text == nullptr || text->blockCount() == 0;
    return paragraph->indexOfObject(block) != kLightNotFound && point->uiBlockIndex() <= uint32_t(block->blockLength());
}

void lightFuzzCheck(const DocumentView* view, const char* step) {
    Document* document = view->document();
    const char* wrong = nullptr;
    if (!document || !document->firstDocumentObject()) wrong = "the document has no first object";
    else if (!lightFuzzPointHolds(document, view->insertionPoint())) wrong = "the caret";
    else if (view->selectedRange()->selected() && !lightFuzzPointHolds(document, view->selectedRange()->ipstart()))
        wrong = "the selection's start";
    else if (view->selectedRange()->selected() && !lightFuzzPointHolds(document, view->selectedRange()->ipend()))
        wrong = "the selection's end";
    if (wrong) {
        std::fprintf(stderr, "after %s %s lies outside the document\n", step, wrong);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    Ref<Document> document = make<Document>();
    for (const char16_t* text : {u"alpha beta", u"gamma, delta", u""}) {
        Ref<Paragraph> paragraph = document->NewParagraph();
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(std::u16string(text)).get());
    }
    Ref<DocumentView> view = make<DocumentView>(RectMake(0, 0, 320, 200));
    view->setScaleFactor(1.0f);
    view->setDocument(document);
    static const char16_t* const kTexts[] = {u"a", u" ", u"\n", u"\u00e9", u"\u65e5\u672c", u"word ", u"x\ny", u""};
    size_t at = 0;
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const uint8_t op = next();
        const char* step = "?";
        switch (op % 16) {
            case 0: view->insertText(kTexts[next() % 8]), step = "insertText"; break;
            case 1: view->deleteBackward(), step = "deleteBackward"; break;
            case 2: view->setMarkedText(kTexts[next() % 8], next(), 0), step = "setMarkedText"; break;
            case 3: view->unmarkText(), step = "unmarkText"; break;
            case 4: {
                Ref<UITextPosition> from =
                    view->positionFromPosition(view->beginningOfDocument().get(), int8_t(next()));
                Ref<UITextPosition> to = view->positionFromPosition(from.get(), int8_t(next()));
                view->setSelectedTextRange(view->textRangeFromPosition(from.get(), to.get()).get());
                step = "setSelectedTextRange";
                break;
            }
            case 5: view->selectWordAtInsertionPoint(view->insertionPoint()), step = "selectWord"; break;
            case 6: view->selectParagraphAtInsertionPoint(view->insertionPoint()), step = "selectParagraph"; break;
            case 7: view->performBold(), step = "performBold"; break;
            case 8: view->biggerFont(), step = "biggerFont"; break;
            case 9: view->centerAlign(), step = "centerAlign"; break;
            case 10: view->numberingWithToggle(next() & 1), step = "numbering"; break;
            case 11: (next() & 1 ? view->cursorDown() : view->cursorUp()), step = "cursor up or down"; break;
            case 12: (next() & 1 ? view->cursorLeft() : view->cursorRight()), step = "cursor left or right"; break;
            case 13: view->performUndo(), step = "performUndo"; break;
            case 14: view->performRedo(), step = "performRedo"; break;
            default: {
                Ref<UITextPosition> position = view->positionFromPosition(view->beginningOfDocument().get(), next());
                view->replaceRange(view->textRangeFromPosition(position.get(), position.get()).get(),
                                   kTexts[next() % 8]);
                step = "replaceRange";
                break;
            }
        }
        lightFuzzCheck(view.get(), step);
    }
    (void)view->textInRange(
        view->textRangeFromPosition(view->beginningOfDocument().get(), view->endOfDocument().get()).get());
    view->stopCaretTimer();
    return 0;
}
