// The members of a shape's client records a table row cannot say: the placeholder's role given to
// the drawing object being built, the recolouring's entries and padding, and the choice of a
// shape binary tag's record by its name from the shape level's list.
#include "engine/formats/ppt/records/PPTShapeRecords.h"

#include <algorithm>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTRecolorEntry.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

constexpr uint32_t kRecolorInfoFixedLength = 12;

}  // namespace

void PlaceholderAtom::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    auto* drawing = dynamic_cast<OfficeTraverser*>(traverser ? traverser->m_pParentTraverser : nullptr);
    if (TessaryGraphicObjectBase* shape = drawing ? drawing->GetCurrentShape() : nullptr)
        shape->SetShapeType_(PPTHelper::ShapeTypeFromPlaceholderEnum(placementId));
}

// The padding is what the body held after its entries, kept by count only: the recLen read, or
// written last, fixes it, so that a save does not change it.
static uint32_t recolorInfoPadding(const RecolorInfoAtom* atom) {
    const uint64_t used = kRecolorInfoFixedLength + uint64_t(RecolorEntry::kLength) * atom->rgRecolorEntry.size();
    return atom->rh_.recLen > used ? uint32_t(atom->rh_.recLen - used) : 0;
}

bool RecolorInfoAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    const uint16_t flags = body.ReadWord();
    fShouldRecolor = (flags & 0x1) != 0;
    fMissingColors = (flags & 0x2) != 0;
    fMissingFills = (flags & 0x4) != 0;
    fMonoRecolor = (flags & 0x10) != 0;
    cColors = body.ReadWord();
    cFills = body.ReadWord();
    body.Require(WideColorStruct::kLength);
    if (!monoColor.ReadFromStream(stream, context)) return false;
    // Counts that claim more entries than the body holds take only the entries it holds: the
    // others would be read from the records after the atom.
    const uint32_t fitting = body.GetRemaining() / RecolorEntry::kLength;
    const uint32_t count = std::min<uint32_t>(uint32_t(cColors) + cFills, fitting);
    rgRecolorEntry.clear();
    rgRecolorEntry.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!rgRecolorEntry.emplace_back(make<RecolorEntry>())->ReadBody(stream, context)) return false;
    }
    body.Skip(recolorInfoPadding(this));
    return body.Finish();
}

bool RecolorInfoAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    const uint32_t padding = recolorInfoPadding(this);
    uint16_t flags = 0;
    flags |= uint16_t(fShouldRecolor);
    flags |= uint16_t(fMissingColors) << 1;
    flags |= uint16_t(fMissingFills) << 2;
    flags |= uint16_t(fMonoRecolor) << 4;
    if (!RirizoReruzu::WriteWord(stream, flags) || !RirizoReruzu::WriteWord(stream, cColors) ||
        !RirizoReruzu::WriteWord(stream, cFills) || !monoColor.WriteToStream(stream, context))
        return false;
    for (const Ref<RecolorEntry>& entry : rgRecolorEntry)
        if (!entry->WriteBody(stream, context)) return false;
    PPTWriteZeros(stream, padding);
    return true;
}

uint32_t RecolorInfoAtom::GetLength() {
    uint32_t entries = 0;
    for (const Ref<RecolorEntry>& entry : rgRecolorEntry) entries += entry->GetLength();
    return PPTRecordBase::GetLength() + kRecolorInfoFixedLength + entries + recolorInfoPadding(this);
}

bool ShapeProgBinaryTagSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    bool named = false;
    Contain(PPTChooseBinaryTag(PPTBinaryTagLevel::Shape, this, stream, context, &named));
    return named;
}

bool ShapeProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadBinaryTagContainerBody(PPTBinaryTagLevel::Shape, rec.get(), &rec->m_pContainedItem_, rh_.recLen,
                                         stream, context);
}

// The extensions' style entries run to the end of the body; one that would run past it is a read
// error, never the next record's bytes.
bool StyleTextProp9Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgStyleTextProp9, stream, context);
}

bool StyleTextProp10Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgStyleTextProp10, stream, context);
}

bool StyleTextProp11Atom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgStyleTextProp11, stream, context);
}

}  // namespace tsr
