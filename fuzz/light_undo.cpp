// Light documents edited through the editor view with undo recorded, then undone and redone. The
// input is an edit script (fuzz/FuzzEditScript.h): per step a byte choosing the step, then its own
// bytes: typing (line feeds among the text), a caret or a selection on any paragraph (in the body
// or in a cell, nested tables included), deleting it, backspace, pasting a copy of a range,
// pictures, tables, bold, alignment, indents, a row and a cell colour where the caret is in a
// table, and undo or redo in between. Every step ends the undo step. Afterwards every paragraph's
// lines must hold its characters, and undoing every step must give back the text the document
// began with, redoing them the text after the script, and undoing again the first text.
#include <cstdint>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "fuzz/FuzzEditScript.h"
#include "fuzz/FuzzLightEdit.h"
#include "fuzz/FuzzRunOptions.h"
#include "platform/graphics/Picture.h"

namespace {

using namespace tsr;

// The text of the container, tables cell by cell, with a mark between objects.
std::u16string lightUndoFuzzText(const DocumentObjectContainer* container) {
    std::u16string text;
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        BaseChildObject* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child)) {
            text += paragraph->textFromDocumentObject()->view();
        } else if (auto* table = cast<Table>(child)) {
            text += u'[';
            for (uint32_t r = 0; table->objects() && r < table->objects()->count(); ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                for (int32_t c = 0; row && c < row->cellCount(); ++c)
                    text += lightUndoFuzzText(row->cellAtIndex(c)) + u'|';
                text += u';';
            }
            text += u']';
        }
        text += u'\n';
    }
    return text;
}

void checkLightUndoLines(const DocumentObjectContainer* container) {
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        BaseChildObject* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child)) {
            if (!paragraph->verifyLines()) __builtin_trap();
        } else if (auto* table = cast<Table>(child)) {
            for (uint32_t r = 0; table->objects() && r < table->objects()->count(); ++r)
                if (auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r))))
                    for (int32_t c = 0; c < row->cellCount(); ++c) checkLightUndoLines(row->cellAtIndex(c));
        }
    }
}

// A paragraph in reading order, cells and nested tables included, chosen by the byte, and a
// character in it by the next.
Paragraph* lightUndoFuzzPlace(Document* document, fuzzing::EditScript& script, InsertionPoint* point) {
    std::vector<Paragraph*> paragraphs;
    fuzzing::lightParagraphsInto(document, paragraphs);
    const uint8_t which = script.Byte(), at = script.Byte();
    if (paragraphs.empty()) return nullptr;
    Paragraph* paragraph = paragraphs[which % paragraphs.size()];
    point->setParagraph(paragraph);
    paragraph->updateInsertionPointFromCharIndex(point, at % (paragraph->getCharacterCount() + 1));
    return paragraph;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 512) return 0;
    fuzzing::EditScript script(data, size);
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    for (const char16_t* text : {u"alpha beta gamma", u"delta", u"epsilon zeta eta theta"})
        cast<TextBlock>(document->NewParagraph()->blockAtIndex(0))->setText(String::create(std::u16string(text)).get());
    view->setDocument(document);
    document->setWidth(120);
    document->recalculateLines();
    const std::u16string original = lightUndoFuzzText(document.get());
    Ref<Picture> picture = make<Picture>(3, 2, PixelLayout::Grey, std::vector<uint8_t>(6, 0x80));

    for (int step = 0; step < 24 && !script.AtEnd(); ++step) {
        const uint8_t choice = script.Byte();
        switch (choice % 12) {
            case 0: {
                std::u16string text = script.Text(true);
                for (char16_t& unit : text)
                    if (unit == u'\r') unit = u'\n';
                view->writeCharacterAtCurrentInsertionPoint(String::create(text).get(), true);
                break;
            }
            case 1:
                if (lightUndoFuzzPlace(document.get(), script, view->insertionPoint()))
                    view->selectionRange()->setSelected(false);
                break;
            case 2: {
                Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
                Paragraph* pa = lightUndoFuzzPlace(document.get(), script, a.get());
                Paragraph* pb = lightUndoFuzzPlace(document.get(), script, b.get());
                if (!pa || !pb) break;
                if (document->insertionPoint1(b.get(), a.get())) std::swap(a, b);
                view->selectRange(a.get(), b.get());
                view->insertionPoint()->fromInsertionPoint(a.get());
                if (choice & 0x80) view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
                break;
            }
            case 3: view->deleteCharacterBeforeCurrentInsertionPoint(true, false); break;
            case 4: {
                Ref<SelectionRange> range = make<SelectionRange>();
                Paragraph* pa = lightUndoFuzzPlace(document.get(), script, range->ipstart());
                Paragraph* pb = lightUndoFuzzPlace(document.get(), script, range->ipend());
                if (!pa || !pb) break;
                if (document->insertionPoint1(range->ipend(), range->ipstart())) {
                    Ref<InsertionPoint> start = range->ipstart()->copy();
                    range->ipstart()->fromInsertionPoint(range->ipend());
                    range->ipend()->fromInsertionPoint(start.get());
                }
                Ref<MutableArray> copied = MutableArray::create();
                document->copySelectionToArray(range.get(), copied.get());
                view->pasteObjects(copied.get(), true);
                break;
            }
            case 5: view->insertImage(picture.get(), uint16_t(25 + script.Byte()), true); break;
            case 6: {
                const int32_t rows = 1 + script.Byte() % 3, columns = 1 + script.Byte() % 3;
                view->insertTable(rows, columns, true);
                break;
            }
            case 7: {
                Ref<StyleChange> bold = make<StyleChange>();
                bold->setBold(true);
                bold->setMask(kStyleChangeBold);
                view->applyStyle(bold.get(), true);
                break;
            }
            case 8: view->setAlignment(script.Byte() % 4, true); break;
            case 9:
                if (choice & 0x80) view->indentLeft(true);
                else view->indentRight(true);
                break;
            case 10:
                if (choice & 0x80) view->addTableRow(true);
                else view->setCellBackgroundColour(script.DWord(), true);
                break;
            default:
                if (choice & 0x80) view->redo();
                else view->undo();
                break;
        }
        view->endUndoStep();
        if (document->objects()->count() == 0) __builtin_trap();
    }
    checkLightUndoLines(document.get());
    // Undo and redo from here on cover every step the stacks hold.
    while (view->undoManager()->canRedo()) view->redo();
    const std::u16string edited = lightUndoFuzzText(document.get());
    const bool allKept = view->undoManager()->undoStack()->count() < UndoManager::kUndoLimit;
    while (view->undoManager()->canUndo()) view->undo();
    checkLightUndoLines(document.get());
    if (allKept && lightUndoFuzzText(document.get()) != original) __builtin_trap();
    while (view->undoManager()->canRedo()) view->redo();
    if (lightUndoFuzzText(document.get()) != edited) __builtin_trap();
    while (view->undoManager()->canUndo()) view->undo();
    if (allKept && lightUndoFuzzText(document.get()) != original) __builtin_trap();
    // The words' widths kept for the process would otherwise grow with every input that typed
    // a new word, and libFuzzer runs every input that ends holding more than it began with a
    // second time to look for a leak: that second run was a fifth of the process's time. Each
    // input now also starts measuring from nothing, as it does when replayed alone.
    TextBlock::forgetMeasuredWidths();
    return 0;
}
