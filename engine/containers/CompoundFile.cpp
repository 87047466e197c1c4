/*
 * Implements the in-memory compound file: identifiers and time stamps that go to and from streams,
 * directory entry names, and the objects that make up the storage tree. Objects point to their
 * siblings and parent with raw pointers, while CompoundFile holds them in its m_pCFObjects array.
 * A lookup goes through that array, not down the tree: each object builds its path from its parent
 * links, so SetParent must have run before a path inside a storage can match. A stream may own its
 * buffer or borrow it, which decides who frees it.
 */
#include "engine/containers/CompoundFile.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Buffers.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/crypto/Crypto.h"

namespace tsr {

// ---- UID_CLASS

void UID_CLASS::Setup(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                      uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7) {
    m_ulData1 = data1;
    m_usData2 = data2;
    m_usData3 = data3;
    const uint8_t bytes[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
    std::memcpy(m_cbData4, bytes, 8);
}

bool UID_CLASS::Generate() {
    uint8_t uuid[16];
    // When no random bytes can be had, the identifier keeps its earlier value.
    if (!crypto::RandomBytes(uuid, sizeof uuid)) return false;
    uuid[6] = uint8_t((uuid[6] & 0x0F) | 0x40);  // version 4, random
    uuid[8] = uint8_t((uuid[8] & 0x3F) | 0x80);
    // The fields are put together low byte first, the order in which CopyToData takes them apart,
    // so the 16 bytes come out again as they stand in uuid.
    m_ulData1 = uint32_t(uuid[0]) | uint32_t(uuid[1]) << 8 | uint32_t(uuid[2]) << 16 | uint32_t(uuid[3]) << 24;
    m_usData2 = uint16_t(uuid[4] | uuid[5] << 8);
    m_usData3 = uint16_t(uuid[6] | uuid[7] << 8);
    std::memcpy(m_cbData4, uuid + 8, 8);
    return true;
}

// ReadULongX hands back just a value, so a stream that ends early is noticed at the fields after
// it. Those 16-bit fields are set to 0 when they cannot be read, so no old value stays in them.
bool UID_CLASS::ReadFromStream(BaseBinaryInputStream* stream) {
    m_ulData1 = RirizoReruzu::ReadULongX(stream);
    uint16_t value = 0;
    if (!RirizoReruzu::ReadUShort(stream, &value, false)) {
        m_usData2 = 0;
        m_usData3 = 0;
        return false;
    }
    m_usData2 = value;
    value = 0;
    if (!RirizoReruzu::ReadUShort(stream, &value, false)) {
        m_usData3 = 0;
        return false;
    }
    m_usData3 = value;
    return RirizoReruzu::ReadCharArray(stream, m_cbData4, 8, true);
}

// CopyToData alone defines the byte layout; writing and the null test both go through it.
bool UID_CLASS::WriteToStream(BaseBinaryOutputStream* stream) const {
    uint8_t bytes[16];
    CopyToData(bytes);
    return RirizoReruzu::WriteData(stream, bytes, 0, 16);
}

bool UID_CLASS::IsNull() const {
    uint8_t bytes[16];
    CopyToData(bytes);
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

// A null identifier pointer matches nothing, which is not the same as the all-zero identifier that
// IsNull tests for.
bool UID_CLASS::Match(const UID_CLASS* other) const {
    return other && m_ulData1 == other->m_ulData1 && m_usData2 == other->m_usData2 && m_usData3 == other->m_usData3 &&
           std::memcmp(m_cbData4, other->m_cbData4, 8) == 0;
}

bool UID_CLASS::Match(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                      uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7) const {
    UID_CLASS other;
    other.Setup(data1, data2, data3, b0, b1, b2, b3, b4, b5, b6, b7);
    return Match(&other);
}

void UID_CLASS::CopyTo(UID_CLASS* other) const {
    if (!other) return;
    other->m_ulData1 = m_ulData1;
    other->m_usData2 = m_usData2;
    other->m_usData3 = m_usData3;
    std::memcpy(other->m_cbData4, m_cbData4, 8);
}

// The buffer must have room for 16 bytes. Shifting makes the result independent of the machine's
// byte order: an m_ulData1 of 0x00020906 becomes 06 09 02 00.
void UID_CLASS::CopyToData(uint8_t* bytes) const {
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(m_ulData1 >> (8 * i));
    bytes[4] = uint8_t(m_usData2);
    bytes[5] = uint8_t(m_usData2 >> 8);
    bytes[6] = uint8_t(m_usData3);
    bytes[7] = uint8_t(m_usData3 >> 8);
    std::memcpy(bytes + 8, m_cbData4, 8);
}

// ---- TIME_T_CLASS

bool TIME_T_CLASS::ReadFromStream(BaseBinaryInputStream* stream) {
    // The low half lies first in the stream, and WriteToStream keeps the same order.
    m_dwLowDateTime = RirizoReruzu::ReadULongX(stream);
    m_dwHighDateTime = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool TIME_T_CLASS::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, m_dwLowDateTime) && RirizoReruzu::WriteULong(stream, m_dwHighDateTime);
}

// ---- header and directory entry

CStructuredStorageHeader::CStructuredStorageHeader() : m_pCLSID(make<UID_CLASS>()) {}

// The identifier and both time stamps are made here, so code that fills in an entry can use them
// without creating them first.
CStructuredStorageDirectoryEntry::CStructuredStorageDirectoryEntry()
    : m_pCLSID(make<UID_CLASS>()), m_pTimeCreated(make<TIME_T_CLASS>()), m_pTimeModified(make<TIME_T_CLASS>()) {}

DirectoryEntry::DirectoryEntry(uint32_t sid) : m_pEntry(make<CStructuredStorageDirectoryEntry>()), m_ulSid(sid) {}

bool DirectoryEntry::SetName(const String* name) {
    const std::u16string_view units = name ? name->view() : std::u16string_view();
    // The name field has 64 bytes: 31 units take 62 and the terminator the last 2. The test comes
    // before anything is changed, so a refused name leaves the old one whole.
    if (units.size() > 31) return false;
    // Clearing the whole field supplies the terminator and removes the tail of a longer earlier
    // name.
    std::memset(m_pEntry->_ab, 0, sizeof m_pEntry->_ab);
    for (size_t i = 0; i < units.size(); ++i) {
        m_pEntry->_ab[2 * i] = uint8_t(units[i]);
        m_pEntry->_ab[2 * i + 1] = uint8_t(units[i] >> 8);
    }
    // The size is in bytes and includes the terminator: "Book" gives 2 * 4 + 2 = 10, and a null or
    // empty name gives 2.
    m_pEntry->_cb = uint16_t(2 * units.size() + 2);
    return true;
}

// Gives the entry's own name, not a path through storages. The whole 64-byte field is passed on
// and _cb is not consulted.
Ref<MutableString> DirectoryEntry::GetPath() const {
    return CompoundFileHelper::newStringWithLMUnicodeBytes(m_pEntry->_ab, 0, 64);
}

bool DirectoryEntry::Match(const String* name) const {
    Ref<MutableString> own = GetPath();
    return RirizoReruzu::MatchStringNoCase(own.get(), name);
}

// ---- objects

CompoundFileObject::CompoundFileObject(const String* name)
    : m_psName(String::create(name ? name->view() : std::u16string_view())) {}

CompoundFileObject::CompoundFileObject(const String* name, bool black) : CompoundFileObject(name) {
    m_bDefaultColour_ = false;
    m_bBlack_ = black;
}

// A list of pending objects takes the place of recursion, so a long chain of siblings cannot
// exhaust the call stack. Just the sibling links are followed; the children of a storage met on
// the way need a call of their own.
void CompoundFileObject::SetParent(CompoundFileStorage* storage) {
    std::unordered_set<const CompoundFileObject*> visited;
    std::vector<CompoundFileObject*> pending{this};
    while (!pending.empty()) {
        CompoundFileObject* object = pending.back();
        pending.pop_back();
        // Null siblings are pushed without a test and dropped here. An object that already has
        // this parent ends its branch, so siblings added behind it later are not reached from it.
        if (!object || object->m_pParent == storage || !visited.insert(object).second) continue;
        object->m_pParent = storage;
        pending.push_back(object->m_pLeftSibling_);
        pending.push_back(object->m_pRightSibling_);
    }
}

// The names are put together from the object upwards: a stream "Data" in a storage "A" that has no
// parent gives "\Data" first and then "\A\Data".
std::u16string CompoundFileObject::BuildPath() const {
    std::u16string path = u"\\" + m_psName->u16();
    std::unordered_set<const CompoundFileObject*> visited{this};
    for (const CompoundFileStorage* up = m_pParent; up; up = up->m_pParent) {
        // The empty result is free to mean a loop, because a real path begins with a backslash.
        if (!visited.insert(up).second) return {};
        path = u"\\" + up->m_psName->u16() + path;
    }
    return path;
}

bool CompoundFileObject::MatchPath(const String* path) const {
    std::u16string own = BuildPath();
    // An object without a usable path matches nothing, not even an empty path asked for.
    if (own.empty()) return false;
    Ref<String> ownString = String::create(std::move(own));
    return RirizoReruzu::MatchStringNoCase(ownString.get(), path);
}

// The bytes are not copied and not owned, so they must outlive the stream or be kept alive through
// m_pKeptBytes_. The const is cast away because the same member also holds buffers the stream
// owns.
CompoundFileStream::CompoundFileStream(const uint8_t* data, uint32_t length, const String* name)
    : CompoundFileObject(name), m_pData(const_cast<uint8_t*>(data)), m_ulDataLength(length) {}

CompoundFileStream::CompoundFileStream(const uint8_t* data, uint32_t length, const String* name, bool black)
    : CompoundFileObject(name, black), m_pData(const_cast<uint8_t*>(data)), m_ulDataLength(length) {}

CompoundFileStream::~CompoundFileStream() {
    // Owned bytes must come from malloc or its relatives, as they are released with free.
    if (m_bOwnsData) std::free(m_pData);
}

void CompoundFileStream::SetData(uint8_t* data, uint32_t length, bool owns) {
    // The old buffer is freed unless the same pointer is given again, so a caller can change the
    // length or the ownership of the present buffer without losing it.
    if (m_bOwnsData && m_pData != data) std::free(m_pData);
    m_pData = data;
    m_ulDataLength = length;
    m_bOwnsData = owns;
    // With borrowed data the kept object is left as it is; a caller that moves to another borrowed
    // buffer has to set it anew.
    if (owns) m_pKeptBytes_ = nullptr;
}

Ref<MemoryInputStream> CompoundFileStream::GetMemoryInputStream() const {
    return make<MemoryInputStream>(m_pData, m_ulDataLength);
}

Ref<MutableData> CompoundFileStream::GetData() const { return RirizoReruzu::DataWithBytes(m_pData, 0, m_ulDataLength); }

// ---- the file

CompoundFile::CompoundFile() : m_pDirectory(MutableArray::create()), m_pCFObjects(MutableArray::create()) {}

// Each candidate's path is built afresh for the comparison, so the cost grows with the number of
// objects. Case is ignored, and of several objects with the same path the first in the array is
// found.
CompoundFileObject* CompoundFile::FindCompoundFileObject(const String* path) const {
    for (const auto& object : *m_pCFObjects) {
        auto* candidate = static_cast<CompoundFileObject*>(object.get());
        if (candidate->MatchPath(path)) return candidate;
    }
    return nullptr;
}

const uint8_t* CompoundFile::GetStreamData(const String* path, uint32_t* outLength) const {
    // The cast gives null both when nothing has this path and when a storage has it; outLength is
    // then left untouched. The pointer returned is the stream's own buffer, so it must not be
    // freed, and it may go stale once the stream is given new data or released.
    auto* stream = dynamic_cast<CompoundFileStream*>(FindCompoundFileObject(path));
    if (!stream) return nullptr;
    if (outLength) *outLength = stream->m_ulDataLength;
    return stream->m_pData;
}

}  // namespace tsr
