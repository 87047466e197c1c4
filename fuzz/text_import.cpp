// Arbitrary bytes opened as a plain-text file, saved again and reopened, and converted to the
// engine's rich-text model and back: every step finishes; saved in the file's own form, the image
// reopens to as many paragraphs and saves to the same bytes again; saved in the export's form for
// new text, it is exactly as long as its length pass counts (two more bytes for the mark when it
// is wide) and reopens to as many paragraphs whenever it was wide; and the round trip through the
// engine's model keeps the paragraphs (an imported line holds no break for it to split at).
#include <algorithm>
#include <cstdint>

#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/TextDocumentIterators.h"
#include "engine/richtext/edit/Document1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size > (1u << 20)) return 0;
    Ref<Data> bytes = Data::create(data, size);
    Ref<Document> document = CreateDocumentFromTextData(bytes.get());
    if (!document) __builtin_trap();
    const auto paragraphs = [](Document* d) { return d->objects() ? d->objects()->count() : 0u; };
    // The file's own form: written back, read again and written again, the bytes stand.
    Ref<Data> kept = CreateTextDataFromDocument(document.get());
    if (!kept) __builtin_trap();
    Ref<Document> keptReopened = CreateDocumentFromTextData(kept.get());
    if (!keptReopened || paragraphs(keptReopened.get()) != paragraphs(document.get())) __builtin_trap();
    Ref<Data> keptAgain = CreateTextDataFromDocument(keptReopened.get());
    if (!keptAgain || !keptAgain->isEqual(kept.get())) __builtin_trap();
    // The export's form for new text.
    document->m_textFileForm.reset();
    TextLengthDocumentIterator length(false);
    length.m_bTextualOutput = true;
    document->Iterate(&length);
    Ref<Data> saved = CreateTextDataFromDocument(document.get());
    if (!saved) __builtin_trap();
    const uint64_t expected = length.m_bUnicode ? 2 * (uint64_t(length.m_ulTextLength) + 1) : length.m_ulTextLength;
    if (saved->length() != expected) __builtin_trap();
    Ref<Document> reopened = CreateDocumentFromTextData(saved.get());
    if (!reopened) __builtin_trap();
    if (length.m_bUnicode && paragraphs(reopened.get()) != paragraphs(document.get()) && saved->length() > 2)
        __builtin_trap();
    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    if (!engine) __builtin_trap();
    // The engine's section always holds a paragraph, so an empty file comes back with one.
    Ref<Document> back = CreateDocumentFromEngineDocument(engine.get());
    if (!back || paragraphs(back.get()) != std::max(paragraphs(document.get()), 1u)) __builtin_trap();
    return 0;
}
