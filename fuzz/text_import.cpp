// Arbitrary bytes opened as a plain-text file, saved again and reopened, and converted to the
// engine's rich-text model and back: every step finishes, the saved image is exactly as long as
// its length pass counts (two more bytes for the mark when it is wide), the reopened document has
// as many paragraphs as the first whenever the save was wide, and the round trip through the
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
    TextLengthDocumentIterator length(false);
    length.m_bTextualOutput = true;
    document->Iterate(&length);
    Ref<Data> saved = CreateTextDataFromDocument(document.get());
    if (!saved) __builtin_trap();
    const uint64_t expected = length.m_bUnicode ? 2 * (uint64_t(length.m_ulTextLength) + 1) : length.m_ulTextLength;
    if (saved->length() != expected) __builtin_trap();
    Ref<Document> reopened = CreateDocumentFromTextData(saved.get());
    if (!reopened) __builtin_trap();
    const auto paragraphs = [](Document* d) { return d->objects() ? d->objects()->count() : 0u; };
    if (length.m_bUnicode && paragraphs(reopened.get()) != paragraphs(document.get()) && saved->length() > 2)
        __builtin_trap();
    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    if (!engine) __builtin_trap();
    // The engine's section always holds a paragraph, so an empty file comes back with one.
    Ref<Document> back = CreateDocumentFromEngineDocument(engine.get());
    if (!back || paragraphs(back.get()) != std::max(paragraphs(document.get()), 1u)) __builtin_trap();
    return 0;
}
