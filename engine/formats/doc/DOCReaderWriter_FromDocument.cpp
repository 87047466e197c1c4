// DOCReaderWriter's building of a new DOC file from a rich-text document that has none behind it.
// The tables are filled one after the other, each step relying on the ones before it: the text
// before the sections and runs that count in it, the paragraph runs before the lists that add to
// them, every run before the pages that pack them, and the file header last.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper1_Dop.h"
#include "engine/formats/doc/DocHelper1_FromDocument.h"
#include "engine/formats/doc/DocHelper1_ListInfo.h"
#include "engine/formats/doc/DocHelper1_WriterPasses.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentInfo_.h"

namespace tsr::DOCReaderWriter {

namespace {

constexpr uint32_t kConvertedDataStreamCapacity = 10240;
constexpr uint32_t kConvertedDataStreamBoundary = 4096;

}  // namespace

Ref<DOCDocument> DOCDocumentFromDocument(Document1* model) {
    if (!model || !model->GetDocumentContent()) return nullptr;
    Ref<DOCDocument> document = make<DOCDocument>();
    DOCDocument* doc = document.get();
    doc->m_pDocumentInfo_ = model->m_pDocumentInfo;
    Ref<MutableArray> chpxs = MutableArray::create();
    Ref<MutableArray> papxs = MutableArray::create();
    MemoryOutputStream dataStream(kConvertedDataStreamCapacity);

    DocHelper1::SetupDataStream(model, &dataStream);
    DocHelper1::SetupDocumentText(doc, model);
    DocHelper1::SetupFontTable(doc, model);
    DocHelper1::SetupStyleSheet(doc, model);
    DocHelper1::SetupSectionTable(doc, model);
    DocHelper1::SetupFormatting(doc, model, chpxs.get(), papxs.get());
    DocHelper1::SetupClx(doc, model);
    DocHelper1::SetupAssociatedStrings(doc, model);
    DocHelper1::SetupDop(doc, model);
    DocHelper1::SetupRevisionMarks(doc, model);
    DocHelper1::SetupRmdThreading(doc, model);
    DocHelper1::SetupFieldInfo(doc, model);
    DocHelper1::SetupListInfo(doc, model);
    DocHelper1::SetupFormattingFKPs(doc, chpxs.get(), papxs.get(), &dataStream);
    DocHelper1::SetupFIB(doc, model);

    dataStream.PadToBoundary(0, kConvertedDataStreamBoundary);
    Ref<MutableData> bytes = dataStream.TakeData();
    if (bytes && bytes->length() > 0) doc->m_dataStream = std::move(bytes);
    DocHelper1::SetupNotes(doc, model);
    DocHelper1::SetupHeaderStories(doc, model);
    // The text-box story follows the header document, so the boxes' texts go in last.
    for (const auto& [shape, text] : doc->m_convertedShapeTexts) doc->SetShapeText(shape, text);
    doc->m_convertedShapeTexts.clear();
    // The anchors were set while the main text had no size yet, and the stories added after it
    // moved their plex's end: that closing CP is the main text's end, or readers take the last
    // anchor for one that runs past the text and drop it.
    if (PLC* anchors = doc->m_pPlcspaMom.get(); anchors && anchors->m_uiElements != 0 && anchors->m_pCPs)
        anchors->m_pCPs[anchors->m_uiElements] = doc->GetMainDocumentSize();
    return document;
}

}  // namespace tsr::DOCReaderWriter
