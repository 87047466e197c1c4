// Light paragraphs laid out, edited and laid out again. The input: two bytes of line width, one
// byte choosing an edit and one its place, then UTF-16 units in pairs of bytes, where 0xFFFF starts
// a new text run and 0xFFFE is a picture. Layout must end, and every character must lie on exactly
// one line, before and after the edit. Then the document edits at carets the same bytes place:
// return, steps back and forth, typing, backspace at a paragraph's start and a range over two
// paragraphs; after each, every paragraph's lines still hold its characters, the caret stands
// inside its paragraph, and the paragraphs stand where a whole layout puts them.
#include <cstdint>
#include <vector>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "platform/graphics/Picture.h"

namespace {

using namespace tsr;

void checkLightLines(Paragraph* paragraph);

// Every paragraph re-broken at the width and checked, and the caret on a block of its paragraph
// within the block's text.
void checkLightDocument(Document* document, InsertionPoint* caret, int32_t width) {
    for (uint32_t k = 0; k < document->objects()->count(); ++k) {
        auto* paragraph = cast<Paragraph>(document->objects()->objectAtIndex(k));
        if (!paragraph) continue;
        paragraph->recalculateLines(Rect{Point{}, Size{float(width), 0}}, nullptr, 0);
        checkLightLines(paragraph);
    }
    const DocumentObject* holder = caret->paragraph();
    if (!holder || document->indexOfObject(holder) == kLightNotFound ||
        holder->indexOfObject(caret->block()) == kLightNotFound ||
        int64_t(caret->uiBlockIndex()) > caret->block()->blockLength())
        __builtin_trap();
    // Children placed when asked for, from the last up, stand where a whole layout puts them.
    std::vector<float> asked;
    for (uint32_t k = document->objects()->count(); k-- > 0;)
        asked.push_back(cast<BaseChildObject>(document->objects()->objectAtIndex(k))->YOffsetFromTopLevel());
    document->layoutDocumentObjects();
    for (uint32_t k = document->objects()->count(), i = 0; k-- > 0; ++i)
        if (cast<BaseChildObject>(document->objects()->objectAtIndex(k))->layoutY() != asked[i]) __builtin_trap();
}

void checkLightLines(Paragraph* paragraph) {
    if (paragraph->verifyLines()) return;
    // What the blocks hold, beside what verifyLines logged about the lines, for whoever reads the
    // finding.
    paragraph->logBlocks();
    __builtin_trap();
}

Ref<StyleChange> lightFuzzStyle(bool bold) {
    return make<StyleChange>(bold, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 4096) return 0;
    const int32_t width = int32_t(data[0] | (data[1] << 8));
    const uint8_t edit = data[2], place = data[3];
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    document->registerView(view.get());
    Ref<Paragraph> paragraph = make<Paragraph>();
    document->AddObject(paragraph);
    Ref<TextBlock> run = make<TextBlock>();
    run->setStyle(lightFuzzStyle(false));
    paragraph->AddObject(run);
    for (size_t at = 4; at + 1 < size; at += 2) {
        const char16_t unit = char16_t(data[at] | (data[at + 1] << 8));
        if (unit == 0xFFFF || unit == 0xFFFE) {
            if (unit == 0xFFFE) {
                Ref<Picture> image = make<Picture>(3, 2, PixelLayout::Grey, std::vector<uint8_t>(6, 0));
                paragraph->AddObject(make<ImageBlock>(image, lightFuzzStyle(false)));
            }
            run = make<TextBlock>();
            run->setStyle(lightFuzzStyle(paragraph->blockCount() % 2 == 1));
            paragraph->AddObject(run);
            continue;
        }
        run->appendChar(unit);
    }
    paragraph->setAlignment(edit & 0x80 ? 3 : 0);
    paragraph->setWidth(width);
    paragraph->recalculateLines();
    checkLightLines(paragraph);

    Ref<InsertionPoint> caret = make<InsertionPoint>();
    paragraph->updateInsertionPointFromCharIndex(caret.get(), place % (paragraph->getCharacterCount() + 1));
    // As the container does: an edit at the caret lays out again from the line before the caret's,
    // one over a range the whole paragraph.
    uint32_t fromLine = 0;
    if (edit % 5 < 3) {
        const int64_t caretLine = paragraph->lines()->indexOfObjectIdenticalTo(
            paragraph->getLineFromBlock(caret->block(), caret->uiBlockIndex()));
        if (caretLine >= 1) fromLine = uint32_t(caretLine - 1);
    }
    switch (edit % 5) {
        case 0: paragraph->deleteCharacterBeforeInsertionPoint(caret.get()); break;
        case 1: paragraph->insertString(String::literal(u"ab \u000Bcd").get(), caret.get()); break;
        case 2: {
            Ref<StyleChange> change = lightFuzzStyle(true);
            change->setMask(kStyleChangeBold);
            paragraph->applyStyle(change.get(), caret.get());
            break;
        }
        case 3: {
            Ref<SelectionRange> range = make<SelectionRange>();
            paragraph->moveInsertionPointToStart(range->ipstart());
            range->ipend()->fromInsertionPoint(caret.get());
            Ref<StyleChange> change = lightFuzzStyle(true);
            change->setMask(kStyleChangeBold);
            paragraph->updateStyleForRange(change.get(), range.get());
            break;
        }
        default: {
            Ref<SelectionRange> range = make<SelectionRange>();
            range->ipstart()->fromInsertionPoint(caret.get());
            paragraph->moveInsertionPointToEnd(range->ipend());
            paragraph->deleteCharactersInRange(range.get());
            break;
        }
    }
    // The edit's own caret moves stay within the paragraph.
    if (paragraph->blockCount() == 0) return 0;
    paragraph->recalculateLines(Rect{Point{}, Size{float(width), 0}}, nullptr, fromLine);
    checkLightLines(paragraph);
    paragraph->setWidth(width / 2 + 1);
    paragraph->recalculateLines();
    checkLightLines(paragraph);

    paragraph->updateInsertionPointFromCharIndex(caret.get(), (place * 7) % (paragraph->getCharacterCount() + 1));
    document->writeCharacter(String::literal(u"\n").get(), caret.get());
    checkLightDocument(document.get(), caret.get(), width);
    for (int k = (edit >> 4) & 7; k > 0; --k) document->moveBackwards(caret.get());
    for (int k = place & 7; k > 0; --k) document->moveForwards(caret.get());
    checkLightDocument(document.get(), caret.get(), width);
    document->writeCharacter(String::literal(u"x y").get(), caret.get());
    checkLightDocument(document.get(), caret.get(), width);
    if (auto* second = cast<Paragraph>(document->GetObjectAtIndex(1))) {
        second->moveInsertionPointToStart(caret.get());
        document->deleteCharacterBeforeInsertionPoint(caret.get());
        checkLightDocument(document.get(), caret.get(), width);
    }
    document->writeCharacter(String::literal(u"\n").get(), caret.get());
    auto* first = cast<Paragraph>(document->GetObjectAtIndex(0));
    auto* last = cast<Paragraph>(document->GetObjectAtIndex(int32_t(document->objects()->count()) - 1));
    if (first && last && first != last) {
        Ref<SelectionRange> range = make<SelectionRange>();
        first->updateInsertionPointFromCharIndex(range->ipstart(), place % (first->getCharacterCount() + 1));
        last->updateInsertionPointFromCharIndex(range->ipend(), edit % (last->getCharacterCount() + 1));
        document->deleteCharactersInRange(range.get(), true);
        caret->fromInsertionPoint(range->ipstart());
        checkLightDocument(document.get(), caret.get(), width);
    }
    return 0;
}
