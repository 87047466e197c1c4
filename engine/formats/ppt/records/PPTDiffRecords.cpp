// The members of the diff records a table row cannot say: a master list's element, a main-master
// or a slide diff chosen by the gmiTag after its header and read and written as a whole container.
#include "engine/formats/ppt/records/PPTDiffRecords.h"

namespace tsr {

bool MasterListDiff10ChildContainer::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    auto headers = make<DiffRecordHeaders>();
    headers->SetupHeader(&rh_);
    if (!headers->ReadBody(stream, context)) return false;
    Ref<DiffContainerBase> diff;
    if (headers->gmiTag == 3) diff = make<MainMasterDiffContainer>();
    else if (headers->gmiTag == 2) diff = make<SlideDiffContainer>();
    else return false;
    diff->SetupRecordHeaders(headers.get());
    return Contain(diff);
}

// The element's body is its container's after the header: the 16 bytes SetupContainedItem reads,
// then the container's own.
bool MasterListDiff10ChildContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return SetupContainedItem(stream, context) && m_pContainedItem_->ReadBody(stream, context);
}

bool MasterListDiff10ChildContainer::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    auto* diff = dynamic_cast<DiffContainerBase*>(m_pContainedItem_.get());
    if (!diff) return false;
    const OfficeBinaryRecordHeaderBase* header = diff->GetHeader();
    rh_.Setup(header->recVer, header->recInstance, header->recType);
    return diff->WriteAfterHeader(stream, context);
}

}  // namespace tsr
