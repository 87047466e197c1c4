/*
 * Converts record headers between their 8 little-endian bytes and separate fields, tracks the
 * records a visitor has open, and hands out shape ids. A record's body is read only after its
 * header succeeded. Visitors push a record when it starts and pop when it ends, and by default
 * pass properties up to their parent. Ids come from one counter on a helper that all calls on the
 * same info object share.
 */
#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

#include <algorithm>

#include "engine/drawing/officeart/OfficeArtBase.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

// A record stream is tens of thousands of headers: each goes through the stream as one 8-byte
// read and one 8-byte write rather than three of its fields.
bool OfficeBinaryRecordHeaderBase::Read(BaseBinaryInputStream* stream) {
    uint8_t bytes[8];
    if (!RirizoReruzu::ReadData(stream, bytes, 0, sizeof bytes, true)) RirizoReruzu::RaiseReadError();
    // The first word packs two fields, version in the low 4 bits and instance in the upper 12:
    // 0x0A32 gives version 2 and instance 0xA3.
    const uint16_t word = LittleEndian::LoadWord(bytes);
    recType = LittleEndian::LoadWord(bytes + 2);
    recLen = LittleEndian::LoadDWord(bytes + 4);
    recVer = uint8_t(word & 0xF);
    recInstance = uint16_t(word >> 4);
    return true;
}

bool OfficeBinaryRecordHeaderBase::Write(BaseBinaryOutputStream* stream) const {
    uint8_t bytes[8];
    // Only 4 bits of the version and 12 of the instance reach the file, so an instance of 0x1234
    // is stored as 0x234.
    LittleEndian::StoreWord(bytes, uint16_t((recVer & 0xF) | (recInstance << 4)));
    LittleEndian::StoreWord(bytes + 2, recType);
    LittleEndian::StoreDWord(bytes + 4, recLen);
    return RirizoReruzu::WriteData(stream, bytes, 0, sizeof bytes);
}

void OfficeBinaryRecordHeaderBase::Setup(const OfficeBinaryRecordHeaderBase& header) {
    Setup(header.recVer, header.recInstance, header.recType);
    recLen = header.recLen;
}

void OfficeBinaryRecordHeaderBase::Setup(uint8_t version, uint16_t instance, uint16_t type) {
    recVer = version;
    recInstance = instance;
    recType = type;
}

bool OfficeBinaryRecordHeaderBase::Match(const OfficeBinaryRecordHeaderBase* other) const {
    return other && recVer == other->recVer && recInstance == other->recInstance && recType == other->recType &&
           recLen == other->recLen;
}

bool MSOfficeRecordBase::ReadFromStream(BaseBinaryInputStream* stream, Object* helper) {
    return ReadHeader(stream, helper) && ReadBody(stream, helper);
}

void OfficeBinaryTraverserBase::ReleaseOfficeArtTraverser(Ref<OfficeBinaryTraverserBase> visitor) {
    // The stack holds unowned pointers, so it is emptied rather than kept after the traversal.
    if (visitor) visitor->m_pStack.clear();
}

void OfficeBinaryTraverserBase::RecordStart(Object* record) { m_pStack.emplace_back(record); }

void OfficeBinaryTraverserBase::RecordEnd(Object*) {
    if (!m_pStack.empty()) m_pStack.pop_back();
}

OfficeArtBase* OfficeBinaryTraverserBase::AsOfficeArtRecord(Object* record) const {
    if (record && record == m_pVisitedRecord) return m_pVisitedRecord;
    return dynamic_cast<OfficeArtBase*>(record);
}

bool OfficeBinaryTraverserBase::HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) {
    return m_pParentTraverser && m_pParentTraverser->HandleProperty(entry, complexData, offset);
}

// Compares with the highest id so far, the counter less one: at 2048, id 100 changes nothing and
// id 3000 moves the counter to 3001.
void OfficeBinaryReadWriteHelper::UpdateNextContainerID(uint32_t shapeId) {
    // Unsigned throughout, as the file's 32-bit ids are: an id of 0xFFFFFFFF wraps the counter to 0.
    m_nextContainerID = std::max(m_nextContainerID - 1, shapeId) + 1;
}

OfficeBinaryReadWriteHelper* OfficeBinaryInfo::readWriteHelper() {
    if (!m_pReadWriteHelper_) m_pReadWriteHelper_ = make<OfficeBinaryReadWriteHelper>();
    return m_pReadWriteHelper_.get();
}

uint32_t OfficeBinaryInfo::GetNextContainerID() {
    OfficeBinaryReadWriteHelper* helper = readWriteHelper();
    const uint32_t id = helper->GetNextContainerID();
    // Reporting the id just taken as used is what advances the counter, here from 2048 to 2049.
    helper->UpdateNextContainerID(id);
    return id;
}

uint32_t OfficeBinaryInfo::GetHighestContainerID() { return readWriteHelper()->GetNextContainerID() - 1; }

Ref<OfficeArtSpgrContainerFileBlock> OfficeBinaryInfo::CreateOfficeArtSpgrContainerFileBlock() { return nullptr; }

}  // namespace tsr
