#include "engine/formats/doc/DocHelper_Fonts.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {
namespace DocHelper {

bool ReadFontTable(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    if (fib->lcbSttbfffn == 0) return true;
    try {
        if (uint64_t(fib->fcSttbfffn) + fib->lcbSttbfffn > tableStream->GetLength()) return false;
        if (!tableStream->SetOffset(fib->fcSttbfffn)) return false;
        return document->m_pFontTable->Read(tableStream);
    } catch (...) {
        return false;
    }
}

bool WriteFontTable(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    const uint32_t start = tableStream->GetPosition();
    fib->fcSttbfffn = start;
    const bool written = document->m_pFontTable->Write(tableStream);
    fib->lcbSttbfffn = tableStream->GetPosition() - start;
    return written;
}

}  // namespace DocHelper
}  // namespace tsr
