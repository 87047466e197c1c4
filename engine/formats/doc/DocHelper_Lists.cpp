#include "engine/formats/doc/DocHelper_Lists.h"

#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PX.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/DocHelper_Tables.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {
namespace DocHelper {

namespace {

// Whether the table lies inside the stream; the stream is then at its start.
bool seekListTable(BaseBinaryInputStream* stream, uint32_t fc, uint32_t lcb) {
    return uint64_t(fc) + lcb <= stream->GetLength() && stream->SetOffset(fc);
}

}  // namespace

bool ReadListFormatInfo(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    try {
        if (fib->lcbPlfLst != 0) {
            if (!seekListTable(tableStream, fib->fcPlfLst, fib->lcbPlfLst)) return false;
            if (!document->m_pPlfLst->Read(tableStream, fib->lcbPlfLst)) return false;
            if (!document->m_pPlfLst->ReadLevels(tableStream)) return false;
        }
        if (fib->lcbPlfLfo != 0) {
            if (!seekListTable(tableStream, fib->fcPlfLfo, fib->lcbPlfLfo)) return false;
            if (!document->m_pListInfo->Read(tableStream, fib->lcbPlfLfo)) return false;
        }
        if (!ReadSTTB(tableStream, document->m_pListNames.get(), fib->m_sttbListNames->m_fc,
                      fib->m_sttbListNames->m_lcb))
            return false;
        if (!ReadSTTB(tableStream, document->m_pSttbRgtplc.get(), fib->m_sttbRgtplc->m_fc, fib->m_sttbRgtplc->m_lcb))
            return false;
        if (fib->lcbRgdofr == 0) return true;
        if (!seekListTable(tableStream, fib->fcRgdofr, fib->lcbRgdofr)) return false;
        return document->m_pRgdofr->Read(tableStream, fib->lcbRgdofr);
    } catch (...) {
        return false;
    }
}

namespace {

// Takes the list references out of a group of modifiers: a save of the document must not name
// lists it no longer holds (another reader gives such a paragraph a list of its own).
void dropListReferences(MutableArray* sprms) {
    if (!sprms) return;
    std::vector<Ref<Object>>& objects = sprms->mutableObjects();
    std::erase_if(objects, [](const Ref<Object>& object) {
        const auto* sprm = dynamic_cast<const SPRM*>(object.get());
        return sprm && (sprm->m_usOpCode == sprmPIlfo || sprm->m_usOpCode == sprmPIlvl);
    });
}

}  // namespace

void LeaveOutListTables(DOCDocument* document) {
    const Ref<MutableArray> runs = document->GetOrderedPAPXs();
    for (const Ref<Object>& run : runs->objects())
        if (auto* papx = dynamic_cast<PX*>(run.get())) dropListReferences(papx->m_pSPRMs.get());
    for (const Ref<Object>& slot : document->m_pSTDs->objects())
        if (auto* style = dynamic_cast<DOC_STD*>(slot.get()); style && style->m_pParagraphUPX)
            dropListReferences(style->m_pParagraphUPX->m_sprms.get());
    document->m_pPlfLst = make<PlfLst>();
    document->m_pListInfo = make<PlfLfo>();
    document->m_pListNames = make<STTBListNames>();
    document->m_pSttbRgtplc = make<SttbRgtplc>();
    document->m_pRgdofr = make<DofrhList>();
    document->m_bListTablesLeftOut_ = true;
}

bool WriteListFormatInfo(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    fib->fcPlfLst = tableStream->GetPosition();
    const bool definitionsWritten = document->m_pPlfLst->Write(tableStream);
    fib->lcbPlfLst = tableStream->GetPosition() - fib->fcPlfLst;
    const bool levelsWritten = definitionsWritten && document->m_pPlfLst->WriteLevels(tableStream);

    fib->fcPlfLfo = tableStream->GetPosition();
    const bool overridesWritten = document->m_pListInfo->Write(tableStream);
    fib->lcbPlfLfo = tableStream->GetPosition() - fib->fcPlfLfo;

    const bool namesWritten =
        overridesWritten && WriteSTTB(tableStream, document->m_pListNames.get(), fib->m_sttbListNames.get(), false);
    const bool templatesWritten =
        namesWritten && WriteSTTB(tableStream, document->m_pSttbRgtplc.get(), fib->m_sttbRgtplc.get(), false);

    fib->fcRgdofr = tableStream->GetPosition();
    const bool stylesWritten = document->m_pRgdofr->Write(tableStream);
    fib->lcbRgdofr = tableStream->GetPosition() - fib->fcRgdofr;
    return levelsWritten && templatesWritten && stylesWritten;
}

}  // namespace DocHelper
}  // namespace tsr
