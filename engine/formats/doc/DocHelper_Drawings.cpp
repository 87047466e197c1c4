/*
 * Reads and writes a document's drawing content and keeps a damaged one from being saved.
 * ReadDggInfo records trouble as a message in m_psDrawingsReadInPart_ and still lets the document
 * open; WriteDggInfo takes that message as its signal to refuse.
 */
#include "engine/formats/doc/DocHelper_Drawings.h"

#include <new>
#include <string>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "platform/foundation/Exception.h"

namespace tsr {
namespace DocHelper {

namespace {

// The message doubles as the flag: non-null means read in part. A later call replaces an earlier
// reason.
void markDocDrawingsReadInPart(DOCDocument* document, const std::string& why) {
    document->m_psDrawingsReadInPart_ =
        String::fromUTF8("The drawings of this document could not be read whole (" + why +
                         "); saving it would lose shapes or pictures, so it cannot be saved.");
}

}  // namespace

bool ReadDggInfo(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, DOCDocument* document,
                 Object* drawingInfo) {
    const FIB* fib = document->m_pFIB.get();
    // No drawings in the file: the document stays unmarked and can be saved.
    if (fib->lcbDggInfo == 0) return true;
    // Gives null when drawingInfo is of another class, and that null is passed on to Read.
    auto* info = dynamic_cast<OfficeBinaryInfo*>(drawingInfo);
    try {
        if (!tableStream->SetOffset(fib->fcDggInfo)) {
            markDocDrawingsReadInPart(document, "the drawing content lies outside the table stream");
            return true;
        }
        document->m_pOAContent = make<OfficeArtContent>();
        // A failed read does not stop here: the pictures of what was read are still loaded below.
        if (!document->m_pOAContent->Read(tableStream, fib->lcbDggInfo, info)) {
            markDocDrawingsReadInPart(document, "a drawing could not be read");
        }
        // A picture the stream does not hold is missing from the file itself: a save keeps its
        // entry, without a picture. One left unread would be lost.
        if (!document->m_pOAContent->ReadImageData(wordDocument) && !document->m_psDrawingsReadInPart_) {
            // Reached only while no reason is set, so the message of a failed Read is not
            // replaced.
            markDocDrawingsReadInPart(document, "its pictures take more bytes than the WordDocument stream holds");
        }
    } catch (const Exception& e) {
        markDocDrawingsReadInPart(document, e.reason());
    } catch (const std::bad_alloc&) {
        markDocDrawingsReadInPart(document, "Out of memory");
    }
    return true;
}

bool WriteDggInfo(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    if (document->m_psDrawingsReadInPart_) return false;
    FIB* fib = document->m_pFIB.get();
    fib->fcDggInfo = tableStream->GetPosition();
    // Cleared first, so a document without content does not keep the pair it was opened with.
    fib->lcbDggInfo = 0;
    if (!document->m_pOAContent) return true;
    const bool written = document->m_pOAContent->Write(tableStream);
    // The length is the distance written: from 12000 to 12850 gives 850.
    fib->lcbDggInfo = tableStream->GetPosition() - fib->fcDggInfo;
    return written;
}

}  // namespace DocHelper
}  // namespace tsr
