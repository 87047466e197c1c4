// The members of the slide part records a table row cannot say: the drawing, whose body is one
// OfficeArt record walked by an OfficeArt traverser, and the time stamp's comparison.
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"

#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"

namespace tsr {

bool DrawingContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    bool read = false;
    {
        // The OfficeArt reader bounds itself by its stream: give it this body alone.
        PPTBodyWindow window(body);
        read = OfficeArtDg->Read(window.GetStream());
    }
    if (!read) body.Fail();
    if (read) OfficeArtDg->UpdateNextContainerID(context);
    return body.Finish();
}

bool DrawingContainer::WriteBody(BaseBinaryOutputStream* stream, Object*) { return OfficeArtDg->Write(stream); }

uint32_t DrawingContainer::GetLength() { return PPTRecordBase::GetLength() + OfficeArtDg->GetFullLength(); }

bool DrawingContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const DrawingContainer*>(other);
    return that && PPTRecordBase::Match(other) && OfficeArtDg->Match(that->OfficeArtDg.get());
}

void DrawingContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    Ref<OfficeBinaryTraverserBase> visitor = traverser->CreateOfficeArtTraverser();
    if (!visitor) return;
    OfficeArtDg->Traverse(visitor.get());
    traverser->ReleaseOfficeArtTraverser(std::move(visitor));
}

bool SlideTime10Atom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const SlideTime10Atom*>(other);
    return that && PPTRecordBase::Match(other) && fileTime->dwLowDateTime == that->fileTime->dwLowDateTime &&
           fileTime->dwHighDateTime == that->fileTime->dwHighDateTime;
}

}  // namespace tsr
