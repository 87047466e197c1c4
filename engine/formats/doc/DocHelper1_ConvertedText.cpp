// The main text and the property runs of a DOC file built from a rich-text document, and the
// statistics of the text such a save writes.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1_FromDocument.h"
#include "engine/formats/doc/DocHelper1_WriterPasses.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"

namespace tsr::DocHelper1 {

void SetupFormatting(DOCDocument* document, Document1* model, MutableArray* chpxs, MutableArray* papxs) {
    SetupCHPXs(model, chpxs, document);
    SetupPAPXs(model, papxs, document);
}

void SetupCHPXs(Document1* model, MutableArray* chpxs, DOCDocument* document) {
    Ref<CHPXDocumentIterator1> runs = CHPXDocumentIterator1::init(
        document, chpxs, int32_t(kConvertedTextStart), document->m_bUnicodeText, document->m_pFontTable.get());
    model->GetDocumentContent()->Iterate(runs.get());
}

void SetupPAPXs(Document1* model, MutableArray* papxs, DOCDocument* document) {
    Ref<PAPXDocumentIterator1> runs =
        PAPXDocumentIterator1::init(papxs, int32_t(kConvertedTextStart), document->m_bUnicodeText);
    runs->m_pDOCDocument = document;
    model->GetDocumentContent()->Iterate(runs.get());
}

bool GetDocumentStats(Document1* model, uint32_t* words, uint32_t* characters, uint32_t* spaces, uint32_t* paragraphs,
                      uint32_t* lines) {
    Ref<DOCDocument> scratch = make<DOCDocument>();
    SetupDocumentText(scratch.get(), model);
    return DocHelper::GetTextStats(scratch->m_szTextBuffer.data(), scratch->m_cpFullTextLength, scratch->m_bUnicodeText,
                                   words, characters, spaces, paragraphs, lines);
}

}  // namespace tsr::DocHelper1
