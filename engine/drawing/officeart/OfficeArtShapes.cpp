#include "engine/drawing/officeart/OfficeArtShapes.h"

#include <cstdlib>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

// Signed and unsigned 32-bit fields share their bytes; the rows of fields are read as unsigned.
uint32_t* officeArtSignedField(int32_t* value) { return reinterpret_cast<uint32_t*>(value); }

template <class Record>
Ref<Record> readOfficeArtMember(BaseBinaryInputStream* stream, const OfficeBinaryRecordHeaderBase& header,
                                Ref<Record> record, bool* ok) {
    if (!record) {
        *ok = false;
        return nullptr;
    }
    record->SetupHeader(header);
    *ok = OfficeArtBase::ReadChildBody(stream, record.get());
    return record;
}

// Reads a member into its slot; a member met again (a later version writes some twice, before and
// after the client records) is kept with the records the container does not model.
template <class Record>
void readOfficeArtMemberOnce(BaseBinaryInputStream* stream, const OfficeBinaryRecordHeaderBase& header,
                             Ref<Record>& slot, Ref<Record> record, OfficeArtBase* container, bool* ok) {
    if (!slot) {
        slot = readOfficeArtMember(stream, header, std::move(record), ok);
        return;
    }
    container->m_pUnknownOARecords.push_back(readOfficeArtMember(stream, header, make<OfficeArtUnknownRecord>(), ok));
}

}  // namespace

bool OfficeArtFixedFieldsRecord::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    RequireBodyBytes(stream, 4 * uint64_t(fieldCount()), "the fields");
    for (size_t i = 0; i < fieldCount(); ++i) *field(i) = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool OfficeArtFixedFieldsRecord::WriteBody(BaseBinaryOutputStream* stream) {
    if (!OfficeArtBase::WriteBody(stream)) return false;
    for (size_t i = 0; i < fieldCount(); ++i)
        if (!RirizoReruzu::WriteULong(stream, *field(i))) return false;
    return true;
}

Ref<OfficeArtFSP> OfficeArtFSP::initWithShapeType(uint16_t shapeType) {
    auto record = make<OfficeArtFSP>();
    record->SetInstance(shapeType);
    return record;
}

uint32_t OfficeArtFSP::GetFlags() const {
    const bool bits[] = {fGroup, fChild, fPatriarch, fDeleted,    fOleShape,   fHaveMaster,
                         fFlipH, fFlipV, fConnector, fHaveAnchor, fBackground, fHaveSpt};
    uint32_t flags = 0;
    for (size_t i = 0; i < std::size(bits); ++i) flags |= uint32_t(bits[i]) << i;
    return flags;
}

void OfficeArtFSP::SetFlags(uint32_t flags) {
    bool* bits[] = {&fGroup, &fChild, &fPatriarch, &fDeleted,    &fOleShape,   &fHaveMaster,
                    &fFlipH, &fFlipV, &fConnector, &fHaveAnchor, &fBackground, &fHaveSpt};
    for (size_t i = 0; i < std::size(bits); ++i) *bits[i] = (flags >> i) & 1;
}

bool OfficeArtFSP::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    RequireBodyBytes(stream, 8, "the shape id and flags");
    spid = RirizoReruzu::ReadULongX(stream);
    SetFlags(RirizoReruzu::ReadULongX(stream));
    return true;
}

bool OfficeArtFSP::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && RirizoReruzu::WriteULong(stream, spid) &&
           RirizoReruzu::WriteULong(stream, GetFlags());
}

bool OfficeArtFSP::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtFSP*>(other);
    return that && OfficeArtBase::Match(other) && spid == that->spid && GetFlags() == that->GetFlags();
}

uint32_t* OfficeArtFSPGR::field(size_t index) {
    int32_t* sides[] = {&xLeft, &yTop, &xRight, &yBottom};
    return officeArtSignedField(sides[index]);
}

bool OfficeArtFSPGR::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtFSPGR*>(other);
    return that && OfficeArtBase::Match(other) && xLeft == that->xLeft && yTop == that->yTop &&
           xRight == that->xRight && yBottom == that->yBottom;
}

uint32_t* OfficeArtChildAnchor::field(size_t index) {
    int32_t* sides[] = {&xLeft_, &yTop_, &xRight_, &yBottom_};
    return officeArtSignedField(sides[index]);
}

GenericOfficeArtClientAnchor::~GenericOfficeArtClientAnchor() { FreeBodyBytes(m_pData, m_inlineBody); }

bool GenericOfficeArtClientAnchor::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    FreeBodyBytes(m_pData, m_inlineBody);
    m_pData = nullptr;
    m_dwDataLength = rh.recLen;
    m_pData = ReadBodyBytes(stream, m_dwDataLength, m_inlineBody);
    return true;
}

bool GenericOfficeArtClientAnchor::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && RirizoReruzu::WriteData(stream, m_pData, 0, m_dwDataLength);
}

uint32_t* OfficeArtFConnectorRule::field(size_t index) {
    uint32_t* fields[] = {&ruid, &spidA, &spidB, &spidC, &cptiA, &cptiB};
    return fields[index];
}

bool OfficeArtFPSPL::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    RequireBodyBytes(stream, 4, "the former position");
    const uint32_t word = RirizoReruzu::ReadULongX(stream);
    spid = word & 0x3FFFFFFF;
    fLast = (word >> 31) != 0;
    return true;
}

bool OfficeArtFPSPL::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) &&
           RirizoReruzu::WriteULong(stream, (spid & 0x3FFFFFFF) | (fLast ? 0x80000000u : 0));
}

bool OfficeArtFDG::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtFDG*>(other);
    return that && OfficeArtBase::Match(other) && csp == that->csp && spidCur == that->spidCur;
}

Ref<OfficeArtBase> OfficeArtSpContainer::CreateClientAnchor() { return make<GenericOfficeArtClientAnchor>(); }

OfficeArtFSP* OfficeArtSpContainer::GetOrCreateShapeProp(uint16_t shapeType, bool* created) {
    const bool missing = !shapeProp;
    if (missing) shapeProp = OfficeArtFSP::initWithShapeType(shapeType);
    if (created) *created = missing;
    return shapeProp.get();
}

OfficeArtFOPT* OfficeArtSpContainer::GetOrCreateShapePrimaryOptions(bool* created) {
    const bool missing = !shapePrimaryOptions;
    if (missing) shapePrimaryOptions = make<OfficeArtFOPT>();
    if (created) *created = missing;
    return shapePrimaryOptions.get();
}

OfficeArtBase* OfficeArtSpContainer::GetOrCreateClientTextBox(bool* created) {
    const bool missing = !clientTextbox;
    if (missing) clientTextbox = CreateClientTextbox();
    if (created) *created = missing && clientTextbox;
    return clientTextbox.get();
}

OfficeArtBase::RecordList OfficeArtSpContainer::memberSlots() const {
    return {shapeGroup.get(),
            shapeProp.get(),
            deletedShape.get(),
            shapePrimaryOptions.get(),
            shapeSecondaryOptions1.get(),
            shapeTertiaryOptions1.get(),
            childAnchor.get(),
            clientAnchor.get(),
            clientData.get(),
            clientTextbox.get()};
}

bool OfficeArtSpContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint64_t end = m_ulReadBodyEnd;
    m_pUnknownOARecords.clear();
    bool ok = true;
    while (ok && stream->GetOffset() < end) {
        OfficeArtRecordHeader h;
        ReadChildHeader(stream, h, end);
        switch (h.recType) {
            case 0xF009: readOfficeArtMemberOnce(stream, h, shapeGroup, make<OfficeArtFSPGR>(), this, &ok); break;
            case 0xF00A:
                readOfficeArtMemberOnce(stream, h, shapeProp, OfficeArtFSP::initWithShapeType(0), this, &ok);
                break;
            case 0xF00B:
                readOfficeArtMemberOnce(stream, h, shapePrimaryOptions, make<OfficeArtFOPT>(), this, &ok);
                break;
            case 0xF00F:
                readOfficeArtMemberOnce(stream, h, childAnchor, make<OfficeArtChildAnchor>(), this, &ok);
                break;
            case 0xF11D: readOfficeArtMemberOnce(stream, h, deletedShape, make<OfficeArtFPSPL>(), this, &ok); break;
            case 0xF121:
                readOfficeArtMemberOnce(stream, h, shapeSecondaryOptions1, make<OfficeArtSecondaryFOPT>(), this, &ok);
                break;
            case 0xF122:
                readOfficeArtMemberOnce(stream, h, shapeTertiaryOptions1, make<OfficeArtTertiaryFOPT>(), this, &ok);
                break;
            case 0xF010: readOfficeArtMemberOnce(stream, h, clientAnchor, CreateClientAnchor(), this, &ok); break;
            case 0xF011: readOfficeArtMemberOnce(stream, h, clientData, CreateClientData(), this, &ok); break;
            case 0xF00D: readOfficeArtMemberOnce(stream, h, clientTextbox, CreateClientTextbox(), this, &ok); break;
            // Kept as read and written back after the members, so that a save loses nothing.
            default: m_pUnknownOARecords.push_back(readOfficeArtMember(stream, h, make<OfficeArtUnknownRecord>(), &ok));
        }
    }
    return ok;
}

uint32_t OfficeArtSpContainer::GetBodyLength() const {
    return GetRecordsLength(memberSlots()) + GetUnknownRecordsLength();
}

bool OfficeArtSpContainer::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && WriteRecords(stream, memberSlots()) && WriteUnknownRecords(stream);
}

void OfficeArtSpContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    TraverseRecords(traverser, memberSlots());
}

bool OfficeArtSpContainer::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtSpContainer*>(other);
    return that && OfficeArtBase::Match(other) && MatchRecords(memberSlots(), that->memberSlots());
}

bool OfficeArtSpgrContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint64_t end = m_ulReadBodyEnd;
    rgfb.clear();
    while (stream->GetOffset() < end) {
        Ref<OfficeArtSpgrContainerFileBlock> block = CreateOfficeArtSpgrContainerFileBlock();
        if (!block) return false;
        OfficeArtRecordHeader h;
        ReadChildHeader(stream, h, end);
        block->SetupHeader(h);
        if (!ReadChildBody(stream, block.get())) return false;
        rgfb.push_back(block);
    }
    return true;
}

uint32_t OfficeArtSpgrContainer::GetBodyLength() const { return GetRecordsLength(ListOf(rgfb)); }

bool OfficeArtSpgrContainer::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && WriteRecords(stream, ListOf(rgfb));
}

void OfficeArtSpgrContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    TraverseRecords(traverser, ListOf(rgfb));
}

bool OfficeArtSpgrContainer::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtSpgrContainer*>(other);
    return that && OfficeArtBase::Match(other) && MatchRecords(ListOf(rgfb), ListOf(that->rgfb));
}

bool OfficeArtSolverContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint32_t start = stream->GetOffset();
    rgfb.clear();
    // Every rule takes at least its header, so the count is held to what the body can hold.
    for (uint32_t i = 0; i < rh.recInstance; ++i) {
        auto block = make<OfficeArtSolverContainerFileBlock>();
        OfficeArtRecordHeader h;
        ReadChildHeader(stream, h, m_ulReadBodyEnd);
        block->SetupHeader(h);
        if (!ReadChildBody(stream, block.get())) return false;
        rgfb.push_back(block);
    }
    // Records past the counted rules are kept too.
    return SkipToEndOfRecord(stream, start, rh.recLen);
}

uint32_t OfficeArtSolverContainer::GetBodyLength() const {
    return GetRecordsLength(ListOf(rgfb)) + GetUnknownRecordsLength();
}

bool OfficeArtSolverContainer::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && WriteRecords(stream, ListOf(rgfb)) && WriteUnknownRecords(stream);
}

OfficeArtDgContainer::OfficeArtDgContainer() : drawingData(make<OfficeArtFDG>()) { SetupRecordHeader(0xF, 0, 0xF002); }

OfficeArtSpgrContainer* OfficeArtDgContainer::CreateGroupShape() {
    if (!groupShape) groupShape = make<OfficeArtSpgrContainer>();
    return groupShape.get();
}

OfficeArtSpContainer* OfficeArtDgContainer::CreateShapeContainer() {
    if (!shape) shape = make<OfficeArtSpContainer>();
    return shape.get();
}

OfficeArtSpContainer* OfficeArtDgContainer::GetOrCreateShape(bool* created) {
    const bool missing = !shape;
    if (missing) shape = make<OfficeArtSpContainer>();
    if (created) *created = missing;
    return shape.get();
}

bool OfficeArtDgContainer::ReadBody(BaseBinaryInputStream* stream) {
    if (!OfficeArtBase::ReadBody(stream)) return false;
    const uint32_t start = stream->GetOffset();
    const uint64_t end = m_ulReadBodyEnd;
    OfficeArtRecordHeader h;
    ReadChildHeader(stream, h, end);
    drawingData = make<OfficeArtFDG>();
    drawingData->SetupHeader(h);
    if (!ReadChildBody(stream, drawingData.get())) return false;
    // Looks ahead only while a whole header lies inside the drawing.
    auto next = [&]() {
        if (uint64_t(stream->GetOffset()) + 8 > end) return false;
        ReadChildHeader(stream, h, end);
        return true;
    };
    bool have = next();
    if (have && h.recType == 0xF118) {
        regroupItems = make<OfficeArtFRITContainer>();
        regroupItems->SetupHeader(h);
        if (!ReadChildBody(stream, regroupItems.get())) return false;
        have = next();
    }
    if (have && h.recType == 0xF003) {
        OfficeArtSpgrContainer* group = CreateGroupShape();
        group->SetupHeader(h);
        if (!ReadChildBody(stream, group)) return false;
        have = next();
    }
    if (have && h.recType == 0xF004) {
        OfficeArtSpContainer* background = CreateShapeContainer();
        background->SetupHeader(h);
        if (!ReadChildBody(stream, background)) return false;
        have = next();
    }
    deletedShapes.clear();
    while (have && (h.recType == 0xF003 || h.recType == 0xF004)) {
        Ref<OfficeArtSpgrContainerFileBlock> block = CreateGroupShape()->CreateOfficeArtSpgrContainerFileBlock();
        if (!block) return false;
        block->SetupHeader(h);
        if (!ReadChildBody(stream, block.get())) return false;
        deletedShapes.push_back(block);
        have = next();
    }
    if (have && h.recType == 0xF005) {
        solvers2 = make<OfficeArtSolverContainer>();
        solvers2->SetupHeader(h);
        if (!ReadChildBody(stream, solvers2.get())) return false;
        have = next();
    }
    if (have) stream->Rewind(8);
    return SkipToEndOfRecord(stream, start, rh.recLen);
}

OfficeArtBase::RecordList OfficeArtDgContainer::members() const {
    RecordList list = {drawingData.get(), regroupItems.get(), groupShape.get(), shape.get()};
    for (const auto& block : deletedShapes) list.push_back(block.get());
    list.push_back(solvers2.get());
    return list;
}

uint32_t OfficeArtDgContainer::GetBodyLength() const { return GetRecordsLength(members()) + GetUnknownRecordsLength(); }

bool OfficeArtDgContainer::WriteBody(BaseBinaryOutputStream* stream) {
    return OfficeArtBase::WriteBody(stream) && WriteRecords(stream, members()) && WriteUnknownRecords(stream);
}

void OfficeArtDgContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) { TraverseRecords(traverser, members()); }

bool OfficeArtDgContainer::Match(const OfficeArtBase* other) const {
    auto* that = dynamic_cast<const OfficeArtDgContainer*>(other);
    // The lists are of one length only when both have as many deleted shapes.
    return that && OfficeArtBase::Match(other) && MatchRecords(members(), that->members());
}

bool OfficeArtInlineSpContainer::Read(BaseBinaryInputStream* stream) {
    SetupShape();
    if (!shape || !shape->Read(stream)) return false;
    rgfb.clear();
    while (stream->GetBytesRemaining() >= 8) {
        OfficeArtRecordHeader h;
        OfficeArtBase::ReadChildHeader(stream, h, uint64_t(stream->GetOffset()) + stream->GetBytesRemaining());
        if (h.recType == 0xF007) {
            Ref<OfficeArtFBSE> entry = OfficeArtFBSE::initWithBlipType(1);
            entry->SetupHeader(h);
            // Read as itself: a picture it does not hold stays in the stream as the next record.
            if (!entry->ReadBody(stream)) return false;
            rgfb.push_back(entry);
        } else if (h.recType >= 0xF018 && h.recType <= 0xF117) {
            stream->Skip(h.recLen);
            rgfb.push_back(nullptr);
        } else {
            stream->Rewind(8);
            break;
        }
    }
    return true;
}

uint32_t OfficeArtInlineSpContainer::GetLength() const {
    uint32_t total = shape ? shape->GetFullLength() : 0;
    for (const auto& entry : rgfb)
        if (entry) total += entry->GetFullLength();
    return total;
}

bool OfficeArtInlineSpContainer::Write(BaseBinaryOutputStream* stream) {
    if (!shape || !shape->Write(stream)) return false;
    for (const auto& entry : rgfb)
        if (!entry || !entry->Write(stream)) return false;
    return true;
}

}  // namespace tsr
