// The members of the version-10 document records a table row cannot say: the slide list table,
// whose entry count is its size atom's and whose size is its list's.
#include "engine/formats/ppt/records/PPTDocumentExt10Records.h"

namespace tsr {

namespace {

constexpr uint32_t kSlideListEntryLength = 8 + 12;

}  // namespace

bool SlideListTable10Container::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Take(slideListTableSizeAtom.get());
    rgSlideListEntryAtom.clear();
    if (!body.IsOk()) return body.Finish();
    // A count the body cannot hold is none of its entries': nothing is made for it.
    const int32_t count = slideListTableSizeAtom->count;
    if (count > 0) body.Require(uint64_t(count) * kSlideListEntryLength);
    for (int32_t i = 0; i < count && body.IsOk(); ++i)
        body.Take(rgSlideListEntryAtom.emplace_back(make<SlideListEntry10Atom>()).get());
    return body.Finish();
}

bool SlideListTable10Container::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    slideListTableSizeAtom->count = int32_t(rgSlideListEntryAtom.size());
    return PPTWriteRecord(slideListTableSizeAtom.get(), stream, context) &&
           PPTWriteRecords(rgSlideListEntryAtom, stream, context);
}

}  // namespace tsr
