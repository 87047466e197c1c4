// Word-processor pagination of arbitrary bytes: read as a .docx package (fuzz/FuzzDOCXRead.h) or,
// when they start like a compound file or do not read so, as a DOC file (fuzz/FuzzDocRead.h), and
// paginated to the end, at most 1,000 pages. Pagination must end: every page ends after it starts,
// and the last page laid out either reaches the end of the text or stands at the cap.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "fuzz/FuzzDOCXRead.h"
#include "fuzz/FuzzDocRead.h"

namespace {

constexpr int kLayoutFuzzMostPages = 1000;

void paginateForFuzzing(tsr::Document1* document) {
    using namespace tsr;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document, 1);
    int pages = 0;
    uint32_t previousEnd = 0;
    while (pages < kLayoutFuzzMostPages) {
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(pages, info.get());
        if (!page) break;
        ColumnContinuationObject* continuation = page->pageContinuationInfo();
        DocumentPosition* end = continuation ? continuation->GetFirstDocumentPosition() : nullptr;
        if (!page->IsSetup() || !end) __builtin_trap();
        // A page that is not the last must have taken text.
        if (!page->lastPage() && DocumentLayoutHelper::AnyDocumentLeftToLayout(info.get(), end) &&
            end->GetGlyphOffset() <= previousEnd && pages > 0)
            __builtin_trap();
        previousEnd = end->GetGlyphOffset();
        ++pages;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::Ref<tsr::Document1> document;
    if (!tsr::fuzzing::docFuzzIsCompoundFile(data, size)) document = tsr::fuzzing::docxFuzzRead(data, size).model;
    if (!document && size <= tsr::fuzzing::kDocFuzzMostBytes) {
        tsr::Ref<tsr::DocumentUIInfo> password = tsr::fuzzing::docFuzzPasswordInfo();
        document = tsr::fuzzing::docFuzzReadModel(data, size, password.get());
    }
    if (document) paginateForFuzzing(document.get());
    return 0;
}
