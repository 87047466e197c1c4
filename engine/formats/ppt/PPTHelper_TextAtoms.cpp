// The text atoms an outline text reference names: text kept in the slide list after the slide's
// persist atom rather than in the shape's own text box.
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/SlideBase.h"

namespace tsr::PPTHelper {

// Walks the slide list once to find the outline text a shape refers to. The slide's persist atom
// opens the block, text headers within it are numbered from 0, and the records after the wanted
// header go to the output references until the next header or persist atom. Null means no such
// header, and the outputs are then untouched. GetTextAtomsByRef does the same for the traverser's
// current slide.
TextHeaderAtom* GetTextAtomsByRefEx(DocumentContainer* document, uint32_t persistId, OutlineTextRefAtom* reference,
                                    ObjectRef* charsOut, ObjectRef* bytesOut, ObjectRef* styleOut) {
    if (!document || !document->slideList || !reference || reference->index < 0) return nullptr;
    const int64_t wanted = reference->index;
    bool inBlock = false;
    int64_t headerNumber = -1;
    TextHeaderAtom* found = nullptr;
    for (const Ref<SlideListWithTextSubContainerOrAtom>& child : document->slideList->rgChildRec) {
        MSOfficeRecordBase* item = child ? child->m_pContainedItem_.get() : nullptr;
        if (auto* persist = cast<SlidePersistAtom>(item)) {
            // The next slide's persist atom ends the block that was asked for.
            if (inBlock) break;
            inBlock = persist->persistIdRef == persistId;
            continue;
        }
        if (!inBlock) continue;
        if (auto* header = cast<TextHeaderAtom>(item)) {
            ++headerNumber;
            // For index 1 in header, chars, header, chars, style, header, the second header is
            // kept, the chars and style after it are handed out, and the third header ends the
            // walk.
            if (headerNumber == wanted) found = header;
            else if (headerNumber > wanted) break;
            continue;
        }
        // Text standing before the wanted header belongs to an earlier reference.
        if (!found) continue;
        if (auto* chars = cast<TextCharsAtom>(item)) {
            if (charsOut) charsOut->SetRef(Ref<Object>(chars));
        } else if (auto* bytes = cast<TextBytesAtom>(item)) {
            if (bytesOut) bytesOut->SetRef(Ref<Object>(bytes));
        } else if (auto* style = cast<StyleTextPropAtom>(item)) {
            if (styleOut) styleOut->SetRef(Ref<Object>(style));
        }
    }
    return found;
}

TextHeaderAtom* GetTextAtomsByRef(PPTTraverser* traverser, OutlineTextRefAtom* reference, ObjectRef* charsOut,
                                  ObjectRef* bytesOut, ObjectRef* styleOut) {
    SlideBase* slide = traverser ? traverser->GetCurrentSlide() : nullptr;
    // Without a current slide there is no persist id to choose a block by.
    if (!slide) return nullptr;
    return GetTextAtomsByRefEx(traverser->GetDocumentContainer(), slide->m_persistIdRef, reference, charsOut, bytesOut,
                               styleOut);
}

}  // namespace tsr::PPTHelper
