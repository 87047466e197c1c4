// The document view's text input driven by arbitrary calls: the first byte is the length of a
// script, then the script, then a word-processing package bound to the view on the headless host.
// Each script byte picks a call (typing, composition, backspace, replacement, a selection set from
// offsets the input system might hand over, the selection commands, arrow keys) and its
// arguments follow it. After every call the selection, the insertion point and the marked range
// must lie inside the text, and the caret and the handles must not both show; at the end the
// document must save and read back into the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "fuzz/FuzzRunOptions.h"
#include "fuzz/FuzzZipLimits.h"
#include "platform/foundation/Data.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

constexpr int kTextInputMostCalls = 64;

[[noreturn]] void textInputFailure(const std::string& problem) {
    std::fprintf(stderr, "docview_text_input: %s\n", problem.c_str());
    std::abort();
}

struct TextInputScript {
    const uint8_t* data;
    size_t size, at = 0;
    bool atEnd() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t offset() {  // 16 bits, signed, so that offsets past both ends come up
        const uint16_t v = uint16_t(byte() | (byte() << 8));
        return int16_t(v);
    }
    // A short text of units from a small alphabet: letters, space, return, tab, a control
    // character, halves of a surrogate pair, a letter that composes.
    std::u16string text() {
        static const char16_t alphabet[] = {u'a',   u'b',   u' ',   u'\n',  u'\t',  0x01,
                                            0xD83D, 0xDE00, 0x00E9, 0xD55C, 0x65E5, u'.'};
        const uint8_t n = byte() % 6;
        std::u16string out;
        for (uint8_t i = 0; i < n; ++i) out.push_back(alphabet[byte() % (sizeof alphabet / sizeof *alphabet)]);
        return out;
    }
};

void checkTextInputState(tsr::CoreTextScrollView* view, tsr::Document1* document) {
    tsr::DocumentInfo* info = view->documentInfo();
    const uint32_t length = document->GetGlyphLength();
    tsr::DocumentRange* selection = info->GetSelectionRange();
    if (!selection || !info->insertionPoint()) textInputFailure("no selection or insertion point");
    if (selection->GetStart()->GetGlyphOffset() > length || selection->GetEnd()->GetGlyphOffset() > length ||
        info->insertionPoint()->GetGlyphOffset() > length)
        textInputFailure("the selection lies past the text");
    if (selection->GetStart()->GetGlyphOffset() > selection->GetEnd()->GetGlyphOffset())
        textInputFailure("the selection is reversed");
    if (tsr::CoreTextRange* marked = view->rangeOfMarkedText()) {
        tsr::Ref<tsr::DocumentRange> r = marked->GetDocumentRange();
        if (!r || r->GetEnd()->GetGlyphOffset() > length) textInputFailure("the marked range lies past the text");
    }
    const bool caret = view->cursorController() && view->cursorController()->GetVisible();
    const bool handles = view->selectionRangeController() && view->selectionRangeController()->GetVisible();
    if (caret && handles) textInputFailure("the caret and the handles show together");
}

void runTextInputCall(tsr::CoreTextScrollView* view, tsr::Document1* document, TextInputScript& script) {
    using tsr::CoreTextRange;
    using tsr::CoreTextScrollView;
    const uint8_t call = script.byte();
    switch (call % 12) {
        case 0: view->insertText(script.text()); break;
        case 1: view->deleteBackward(); break;
        case 2: {
            const std::u16string t = script.text();
            view->setMarkedText(t, script.byte() % 2 ? uint32_t(t.size()) : CoreTextScrollView::kNotFound, 0);
            break;
        }
        case 3: view->unmarkText(); break;
        case 4:
        case 5: {
            // Offsets from the input system, moved from the document's start.
            tsr::Ref<tsr::UITextPosition> begin = view->beginningOfDocument();
            tsr::Ref<tsr::UITextPosition> a = view->positionFromPosition(begin.get(), script.offset());
            tsr::Ref<tsr::UITextPosition> b = view->positionFromPosition(begin.get(), script.offset());
            tsr::Ref<tsr::UITextRange> r = view->textRangeFromPosition(a.get(), b.get());
            if (call % 12 == 4) view->setSelectedTextRange(r.get());
            else view->replaceRange(r.get(), script.text());
            break;
        }
        case 6: view->SelectWordAtInsertionPoint(); break;
        case 7: view->SelectParagraphAtInsertionPoint(); break;
        case 8: view->SelectDocument(); break;
        case 9: {
            static const char* keys[] = {"Left",       "Right",       "Up",       "Down",
                                         "Shift+Left", "Shift+Right", "Shift+Up", "Shift+Down"};
            tsr::Ref<tsr::UIEvent> e =
                tsr::make<tsr::UIEvent>(tsr::UIEvent::Type::Key, tsr::UIEvent::Subtype::None, 0.0);
            e->setKey(tsr::UIKey::named(keys[script.byte() % 8]));
            view->keyPressed(e.get());
            break;
        }
        case 10: {
            tsr::Ref<tsr::UITextPosition> begin = view->beginningOfDocument();
            tsr::Ref<tsr::UITextPosition> p = view->positionFromPosition(begin.get(), script.offset());
            const int32_t granularity = script.byte() % 6, direction = script.byte() % 6;
            tsr::Ref<tsr::UITextPosition> q =
                view->positionFromPositionToBoundaryInDirection(p.get(), granularity, direction);
            tsr::Ref<tsr::UITextRange> word = view->rangeEnclosingPosition(p.get(), granularity, direction);
            if (word) (void)view->textInRange(word.get());
            if (q) (void)view->firstRectForRange(view->textRangeFromPosition(p.get(), q.get()).get());
            break;
        }
        default: {
            tsr::Ref<tsr::UITextRange> all =
                view->textRangeFromPosition(view->beginningOfDocument().get(), view->endOfDocument().get());
            (void)view->textInRange(all.get());
            (void)view->selectionAffinity();
            break;
        }
    }
    (void)document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const size_t scriptSize = data[0];
    if (1 + scriptSize + 4 > size) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data + 1 + scriptSize, size - 1 - scriptSize);
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::Document1> document = tsr::DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), nullptr);
    if (!document || document->GetGlyphLength() == 0) return 0;
    {
        tsr::HeadlessHost host(tsr::HeadlessHost::kTabletSize);
        tsr::Ref<tsr::CoreTextScrollView> view =
            tsr::make<tsr::CoreTextScrollView>(tsr::Rect{{0, 0}, tsr::HeadlessHost::kTabletSize});
        host.window()->addSubview(view);
        view->SetDocument(document.get());
        view->setPixelsPerLogicalUnit(tsr::HeadlessHost::kTabletSize.width / 8.5f);
        view->loadPage(0);
        view->CalculatePageCount();
        TextInputScript script{data + 1, scriptSize};
        for (int i = 0; i < kTextInputMostCalls && !script.atEnd(); ++i) {
            runTextInputCall(view.get(), document.get(), script);
            checkTextInputState(view.get(), document.get());
        }
        view->removeFromSuperview();
    }
    const std::string text =
        tsr::DOCXPlainText::BodyTextUTF8(document.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading);
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    if (!saved) {
        // A kept part that does not decompress refuses the save by design, rather than writing the
        // package without it; the package has noted which.
        const tsr::DOCXDocument* package = document->GetDOCXDocument();
        if (package && package->GetReadProblem()) return 0;
        textInputFailure(std::string("the typed document does not save: ") +
                         (error->ErrorString() ? error->ErrorString()->toUTF8() : std::string("no reason given")));
    }
    tsr::Ref<tsr::Document1> again = tsr::DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    if (!again) textInputFailure("the typed document saved does not read");
    const std::string read =
        tsr::DOCXPlainText::BodyTextUTF8(again.get(), tsr::DOCXPlainText::BodyTextPurpose::Reading);
    if (read != text) textInputFailure("the typed document reads into another text\n" + text + "\n---\n" + read);
    return 0;
}
