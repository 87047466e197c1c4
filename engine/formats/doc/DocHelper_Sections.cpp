/*
 * Moves a document's section list between its two streams: a table of CP ranges and positions in
 * the table stream, and the property exceptions those positions point to in WordDocument. Reading
 * takes the table first, since the exceptions are found through it. Writing also puts the table
 * first, then goes back to fill in each position once its exception has a place.
 */
#include "engine/formats/doc/DocHelper_Sections.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/doc/Sections.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {
namespace DocHelper {

bool ReadSectionTable(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    // The empty table stands in until a read succeeds, so ReadSectionInfo can use m_pSectionTable
    // without a null check.
    document->m_pSectionTable = make<PLC_SED>();
    if (fib->lcbPlcfsed == 0) return true;
    Ref<PLC_SED> table = make<PLC_SED>();
    try {
        if (!tableStream->SetOffset(fib->fcPlcfsed) || !table->Read(tableStream, fib->lcbPlcfsed)) return true;
    } catch (...) {
        return true;
    }
    document->m_pSectionTable = table;
    return true;
}

bool ReadSectionInfo(BaseBinaryInputStream* wordDocument, DOCDocument* document) {
    PLC_SED* table = document->m_pSectionTable.get();
    Ref<MutableArray> sections = MutableArray::create();
    try {
        for (uint32_t i = 0; i < table->m_pElements->count(); ++i) {
            const SED* descriptor = dynamic_cast<const SED*>(table->m_pElements->objectAtIndex(i));
            if (!descriptor) return false;
            // Neighbouring sections share a boundary, so n descriptors need n + 1 CPs: CPs 0, 100
            // and 250 give the sections 0 to 100 and 100 to 250.
            Ref<SEPX> section = make<SEPX>(table->m_pCPs[i], table->m_pCPs[i + 1]);
            if (descriptor->m_lFCSepX >= 0) {
                if (!wordDocument->SetOffset(uint32_t(descriptor->m_lFCSepX)) || !section->Read(wordDocument))
                    return false;
            }
            sections->addObject(std::move(section));
        }
    } catch (...) {
        return false;
    }
    document->m_pSections = sections;
    return true;
}

bool WriteSectionTable(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    const uint32_t start = tableStream->GetPosition();
    fib->fcPlcfsed = start;
    const bool written = document->m_pSectionTable->Write(tableStream);
    fib->lcbPlcfsed = tableStream->GetPosition() - start;
    return written;
}

bool WriteSectionInfo(DOCDocument* document, BaseBinaryOutputStream* wordDocument,
                      BaseBinaryOutputStream* tableStream) {
    const Array* descriptors = document->m_pSectionTable->m_pElements.get();
    const Array* sections = document->m_pSections.get();
    bool written = descriptors->count() <= sections->count();
    for (uint32_t i = 0; i < descriptors->count(); ++i) {
        SED* descriptor = dynamic_cast<SED*>(descriptors->objectAtIndex(i));
        if (!descriptor) return false;
        // Pads to a 512-byte boundary: from position 1300 the exception goes to 1536.
        written = PadStream(wordDocument, 1) && written;
        descriptor->m_lFCSepX = int32_t(wordDocument->GetPosition());
        const uint32_t back = tableStream->GetPosition();
        if (!written) continue;
        const SEPX* section = dynamic_cast<const SEPX*>(sections->objectAtIndex(i));
        // The position field is overwritten inside the table already written, so WriteSectionTable
        // must have run on this same stream before.
        written = section && tableStream->SetPosition(descriptor->m_fcSepXPosition) &&
                  RirizoReruzu::WriteInt(tableStream, descriptor->m_lFCSepX);
        // Goes back even when the patch failed, so that later table writes do not land inside the
        // section table.
        written = tableStream->SetPosition(back) && written;
        written = written && section->Write(wordDocument);
    }
    return written;
}

}  // namespace DocHelper
}  // namespace tsr
