/*
 * Packs and unpacks the tab-stop operand in a caller's byte buffer: a count and the positions to
 * remove, then a count, the positions and one descriptor byte for each stop to add. Each part
 * returns the offset just past itself, where the next one starts, or the refusal value when a read
 * would leave the buffer. Writing is given no size, so the buffer must have room for GetLength
 * bytes.
 */
#include "engine/formats/doc/TabOperands.h"

#include "engine/formats/doc/DocOperands.h"
#include "engine/foundation/LittleEndian.h"

namespace tsr {

namespace {

// Makes no bounds check: the caller must already have shown that 2 × count bytes follow offset.
// The cast keeps negative positions, so 0xFD30 becomes −720.
void loadTabPositions(const uint8_t* bytes, uint32_t offset, uint8_t count, std::vector<int16_t>& positions) {
    positions.resize(count);
    for (uint32_t i = 0; i < count; ++i) positions[i] = int16_t(LittleEndian::LoadWord(bytes + offset + 2 * i));
}

// Writes count positions whatever the vector holds, filling with zeros, so the bytes agree with
// the stored count and GetLength.
uint32_t storeTabPositions(uint8_t* bytes, uint32_t offset, uint8_t count, const std::vector<int16_t>& positions) {
    for (uint32_t i = 0; i < count; ++i, offset += 2)
        LittleEndian::StoreWord(bytes + offset, uint16_t(i < positions.size() ? positions[i] : 0));
    return offset;
}

}  // namespace

uint32_t TBD::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    jc = bytes[offset] & 0x7;
    // For example, 0x0B gives jc 3 and tlc 1; bits 6 and 7 are dropped.
    tlc = (bytes[offset] >> 3) & 0x7;
    return offset + GetLength();
}

uint32_t TBD::Write(uint8_t* bytes, uint32_t offset) const {
    bytes[offset] = uint8_t((jc & 0x7) | (tlc & 0x7) << 3);
    return offset + GetLength();
}

uint32_t PChgTabsDel::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    // The first test must pass before the count byte may be read; the second then covers the
    // positions. A count of 3 needs 1 + 6 bytes.
    if (!OperandBytesFit(size, offset, 1) || !OperandBytesFit(size, offset + 1, 2u * bytes[offset]))
        return kOperandReadRefused;
    cTabs = bytes[offset];
    loadTabPositions(bytes, offset + 1, cTabs, rgdxaDel);
    return offset + GetLength();
}

uint32_t PChgTabsDel::Write(uint8_t* bytes, uint32_t offset) const {
    bytes[offset] = cTabs;
    return storeTabPositions(bytes, offset + 1, cTabs, rgdxaDel);
}

uint16_t PChgTabsDel::GetLength() const { return uint16_t(2 * cTabs + 1); }

PChgTabsAdd::PChgTabsAdd() : rgtbdAdd(MutableArray::create()) {}

uint32_t PChgTabsAdd::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, 1) || !OperandBytesFit(size, offset + 1, 3u * bytes[offset]))
        return kOperandReadRefused;
    cTabs = bytes[offset];
    loadTabPositions(bytes, offset + 1, cTabs, rgdxaAdd);
    rgtbdAdd->removeAllObjects();
    // The descriptors follow all the positions: from offset 0 with 4 stops, they start at byte 9.
    // The check above already covers them.
    uint32_t at = offset + 1 + 2u * cTabs;
    for (uint32_t i = 0; i < cTabs; ++i) {
        Ref<TBD> stop = make<TBD>();
        at = stop->Read(bytes, size, at);
        rgtbdAdd->addObject(std::move(stop));
    }
    return at;
}

uint32_t PChgTabsAdd::Write(uint8_t* bytes, uint32_t offset) const {
    bytes[offset] = cTabs;
    offset = storeTabPositions(bytes, offset + 1, cTabs, rgdxaAdd);
    for (uint32_t i = 0; i < cTabs; ++i) {
        // A stop with no descriptor object gets a zero byte, which reads back as jc 0 and tlc 0.
        if (i < rgtbdAdd->count()) offset = static_cast<const TBD*>(rgtbdAdd->objectAtIndex(i))->Write(bytes, offset);
        else bytes[offset++] = 0;
    }
    return offset;
}

uint16_t PChgTabsAdd::GetLength() const { return uint16_t(cTabs * TBD::GetLength() + 2 * cTabs + 1); }

PChgTabsPapxOperand::PChgTabsPapxOperand() : PChgTabsDel_(make<PChgTabsDel>()), PChgTabsAdd_(make<PChgTabsAdd>()) {}

bool PChgTabsPapxOperand::Read(const uint8_t* bytes, uint32_t size) {
    // Both parts are read into new objects and kept only when both fit.
    Ref<PChgTabsDel> deleted = make<PChgTabsDel>();
    Ref<PChgTabsAdd> added = make<PChgTabsAdd>();
    const uint32_t addedAt = deleted->Read(bytes, size, 0);
    // The order matters: addedAt is an offset only once the first part has been accepted.
    if (addedAt == kOperandReadRefused || added->Read(bytes, size, addedAt) == kOperandReadRefused) return false;
    PChgTabsDel_ = std::move(deleted);
    PChgTabsAdd_ = std::move(added);
    return true;
}

bool PChgTabsPapxOperand::Write(uint8_t* bytes) const {
    PChgTabsAdd_->Write(bytes, PChgTabsDel_->Write(bytes, 0));
    return true;
}

uint16_t PChgTabsPapxOperand::GetLength() const {
    return uint16_t(PChgTabsDel_->GetLength() + PChgTabsAdd_->GetLength());
}

}  // namespace tsr
