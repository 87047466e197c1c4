// Bytes read as a pasted light selection, written again and read again: reading must end within
// the data and never crash, and the second tree must hold the texts, styles, pictures and tables
// of the first (apart from the empty block each read puts in front of a paragraph's own). What was
// read is then saved as a word-processing package in memory, which must not fail.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "platform/foundation/Exception.h"
#include "tests/app/wordprocessor/LightFormatTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    using namespace tsr;
    Ref<DocumentObjectContainer> first = make<DocumentObjectContainer>();
    Ref<MutableArray> read = first->documentObjectsFromData(Data::create(data, size).get());
    if (!read) return 0;
    Ref<Data> written = first->dataFromDocumentObjects(read.get());
    if (!written) return 0;
    Ref<DocumentObjectContainer> second = make<DocumentObjectContainer>();
    Ref<MutableArray> again = second->documentObjectsFromData(written.get());
    if (!again) {
        std::fprintf(stderr, "what was written does not read back\n");
        std::abort();
    }
    const std::string before = lighttest::describeLightSelection(read.get(), first->m_colBackground(), false);
    const std::string after = lighttest::describeLightSelection(again.get(), second->m_colBackground(), true);
    if (before != after) {
        std::fprintf(stderr, "the trees differ:\n%s---\n%s", before.c_str(), after.c_str());
        std::abort();
    }
    Ref<Document> document = make<Document>();
    for (uint32_t i = 0; i < read->count(); ++i)
        if (auto* object = cast<DocumentObject>(read->objectAtIndex(i)))
            document->addDocumentObject(Ref<DocumentObject>(cast<DocumentObject>(object->copyObject().get())));
    Ref<DOCXDocument> package = CreateDOCXDocumentFromDocument(document.get());
    if (!package || !package->SaveToData()) {
        std::fprintf(stderr, "what was read is not saved as a package\n");
        std::abort();
    }
    return 0;
}
