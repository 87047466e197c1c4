/*
 * Reads, stores, compares, copies and writes one property modifier: a 16-bit opcode followed by an
 * operand whose size the opcode decides. The factories, SetData and both Read overloads end in
 * storeOperand, which picks the single holder for the operand; Write, GetData, Match and copy make
 * the same choice again through keepsOperandInBuffer, so these must stay in agreement. Reading
 * from memory takes a short path when the modifier lies whole in the window and otherwise falls
 * back to the stream path, which hands tab changes and table definitions to their own parsers. The
 * opcode has to be set before the operand is stored, because it takes part in choosing the holder.
 */
#include "engine/formats/doc/SPRM.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

// Doubles as a marker in the size table, so a real operand size must never be compared with it;
// readTableDefinition stops at 65532, well short of it.
constexpr uint16_t kSprmVariableSize = 0xFFFF;

uint8_t sprmSpra(uint16_t opCode) { return uint8_t(opCode >> 13); }

bool isTableDefinitionOpCode(uint16_t opCode) { return opCode == sprmTDefTable || opCode == sprmTDefTable10; }

// Reads count bytes into target after checking that the stream still holds them, so a hostile
// size fails before anything is read or allocated.
void readSprmOperandInto(BaseBinaryInputStream* stream, uint8_t* target, uint32_t count) {
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    if (count) RirizoReruzu::ReadData(stream, target, 0, count, true);
}

std::vector<uint8_t> readSprmOperandBytes(BaseBinaryInputStream* stream, uint32_t count) {
    // Checked here as well as in readSprmOperandInto, because the vector is allocated before that
    // call is made.
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    std::vector<uint8_t> bytes(count);
    readSprmOperandInto(stream, bytes.data(), count);
    return bytes;
}

// The length of a tab change's parsed content at the start of bytes (deleted count, positions
// and close distances, added count, positions and descriptors), or 0 when the counts run past
// the end.
uint32_t measureTabChangeContent(const uint8_t* bytes, uint32_t length) {
    // The smallest content that passes is two bytes, both counts zero, so 0 is free to mean
    // failure. With one deleted and two added tabs, the added count sits at 1 + 4 = 5 and the
    // content ends at 5 + 1 + 6 = 12.
    if (length < 1) return 0;
    const uint32_t addCountAt = 1 + 4u * bytes[0];
    if (addCountAt >= length) return 0;
    const uint32_t end = addCountAt + 1 + 3u * bytes[addCountAt];
    return end <= length ? end : 0;
}

}  // namespace

SPRM::~SPRM() { releaseBuffer(); }

Ref<SPRM> SPRM::initWithByte(uint16_t opCode, uint8_t value) { return initWithData(opCode, &value, 1); }

Ref<SPRM> SPRM::initWithWord(uint16_t opCode, uint16_t value) {
    uint8_t bytes[2];
    LittleEndian::StoreWord(bytes, value);
    return initWithData(opCode, bytes, 2);
}

Ref<SPRM> SPRM::initWithDWord(uint16_t opCode, uint32_t value) {
    uint8_t bytes[4];
    LittleEndian::StoreDWord(bytes, value);
    return initWithData(opCode, bytes, 4);
}

Ref<SPRM> SPRM::initWithBytes(uint16_t opCode, uint8_t b0, uint8_t b1, uint8_t b2) {
    const uint8_t bytes[3] = {b0, b1, b2};
    return initWithData(opCode, bytes, 3);
}

Ref<SPRM> SPRM::initWithData(uint16_t opCode, const uint8_t* data, uint16_t size) {
    Ref<SPRM> sprm = make<SPRM>();
    sprm->m_usOpCode = opCode;
    sprm->storeOperand(data, size);
    return sprm;
}

// Indexes the table by the opcode's top three bits: 0x4A30 gives 2 and so two bytes, 0x6A03 gives
// 3 and so four bytes, 0xC615 gives 6, the variable size.
uint16_t SPRM::GetFixedParamSize(uint16_t opCode) {
    static constexpr uint16_t sizes[8] = {1, 1, 2, 4, 2, 2, kSprmVariableSize, 3};
    return sizes[sprmSpra(opCode)];
}

// Size 0 also counts as kept in the buffer, so a null m_baParam with size 0 is a valid empty
// operand.
bool SPRM::keepsOperandInBuffer() const {
    // The tab change is always kept as its parsed bytes, whatever their count.
    return m_usOpCode == sprmPChgTabs || (m_usParamSize != 1 && m_usParamSize != 2 && m_usParamSize != 4);
}

void SPRM::releaseBuffer() {
    std::free(m_baParam);
    m_baParam = nullptr;
}

// The old buffer is freed before the new bytes are copied, so data must not point into this
// modifier's own m_baParam. It may be null when size is 0.
void SPRM::storeOperand(const uint8_t* data, uint16_t size) {
    releaseBuffer();
    m_cbParam = 0;
    m_wParam = 0;
    m_dwParam = 0;
    // Set before keepsOperandInBuffer is asked, since that reads the size from this field.
    m_usParamSize = size;
    if (keepsOperandInBuffer()) {
        if (size) {
            m_baParam = static_cast<uint8_t*>(SafeMalloc(size));
            std::memcpy(m_baParam, data, size);
        }
    } else if (size == 4) {
        m_dwParam = LittleEndian::LoadDWord(data);
    } else if (size == 2) {
        m_wParam = LittleEndian::LoadWord(data);
    } else {
        m_cbParam = data[0];
    }
}

uint16_t SPRM::GetLength() const {
    const uint16_t size = GetFixedParamSize(m_usOpCode);
    return uint16_t(2 + (size == kSprmVariableSize ? 1 + m_usParamSize : size));
}

uint16_t SPRM::Read(BaseBinaryInputStream* stream) {
    m_usOpCode = RirizoReruzu::ReadUShortX(stream);
    // Drops the previous operand first, so a modifier that is then refused or cut short holds the
    // new opcode with an empty operand rather than stale bytes.
    storeOperand(nullptr, 0);
    uint16_t size = GetFixedParamSize(m_usOpCode);
    uint16_t consumed = 2;
    if (size == kSprmVariableSize) {
        const uint8_t sizeByte = RirizoReruzu::ReadByteX(stream);
        if (m_usOpCode == sprmPChgTabs) return readTabChange(stream, sizeByte);
        if (isTableDefinitionOpCode(m_usOpCode)) return readTableDefinition(stream, sizeByte);
        size = sizeByte;
        consumed = 3;
    }
    // At most a size byte's worth: a page's runs hold tens of thousands of modifiers, and a heap
    // buffer for each operand on its way into the modifier cost more than reading it.
    uint8_t operand[256];
    readSprmOperandInto(stream, operand, size);
    storeOperand(operand, size);
    return uint16_t(consumed + size);
}

uint16_t SPRM::Read(MemoryInputStream* stream) {
    uint32_t length = 0;
    const uint8_t* window = stream->GetWindowBytes(&length);
    const uint32_t at = stream->GetOffset();
    // Three bytes is the least a modifier can take: an opcode with a one-byte operand, or an
    // opcode with a size byte of 0. The test also makes reading bytes[2] valid below.
    if (window && at < length && length - at >= 3) {
        const uint8_t* bytes = window + at;
        const uint32_t available = length - at;
        const uint16_t opCode = LittleEndian::LoadWord(bytes);
        uint32_t size = GetFixedParamSize(opCode);
        uint32_t operandAt = 2;
        // Tab changes and table definitions parse their operands: they take the stream's way.
        if (size == kSprmVariableSize && opCode != sprmPChgTabs && !isTableDefinitionOpCode(opCode)) {
            size = bytes[2];
            operandAt = 3;
        }
        if (size != kSprmVariableSize && operandAt + size <= available) {
            m_usOpCode = opCode;
            storeOperand(bytes + operandAt, uint16_t(size));
            stream->SetOffset(at + operandAt + size);
            return uint16_t(operandAt + size);
        }
    }
    // The stream's offset has not moved yet, so the opcode is read again from its start. Without
    // the cast this overload would call itself forever.
    return Read(static_cast<BaseBinaryInputStream*>(stream));
}

uint16_t SPRM::readTabChange(BaseBinaryInputStream* stream, uint8_t sizeByte) {
    std::vector<uint8_t> operand;
    if (sizeByte != 255) {
        // Parsed within the size byte: counts that run past it would take the following
        // modifiers' bytes for tab stops.
        operand = readSprmOperandBytes(stream, sizeByte);
        // Size bytes 0 and 1 are refused here too, as they cannot hold both counts. Bytes left
        // over after the parsed content are kept with the operand.
        if (measureTabChangeContent(operand.data(), sizeByte) == 0) return 0;
    } else {
        // 255 means "count them": the counts alone give the size.
        operand.push_back(RirizoReruzu::ReadByteX(stream));
        std::vector<uint8_t> part = readSprmOperandBytes(stream, 4u * operand[0]);
        operand.insert(operand.end(), part.begin(), part.end());
        const uint8_t addCount = RirizoReruzu::ReadByteX(stream);
        operand.push_back(addCount);
        part = readSprmOperandBytes(stream, 3u * addCount);
        operand.insert(operand.end(), part.begin(), part.end());
    }
    // At most 1 + 4 * 255 + 1 + 3 * 255 = 1787 bytes, so neither the size nor the returned length
    // overflows 16 bits.
    storeOperand(operand.data(), uint16_t(operand.size()));
    return uint16_t(3 + operand.size());
}

uint16_t SPRM::readTableDefinition(BaseBinaryInputStream* stream, uint8_t lowSizeByte) {
    // The size is two bytes; its high byte is also the first byte of the kept operand, so the
    // operand written after the low byte reproduces both.
    const uint8_t highSizeByte = RirizoReruzu::ReadByteX(stream);
    const uint32_t size = lowSizeByte | uint32_t(highSizeByte) << 8;
    // Size 0 would make size - 1 wrap around, and the upper limit keeps the returned 3 + size
    // within 16 bits.
    if (size == 0 || size > 0xFFFF - 3) return 0;
    // The size includes its own high byte, which is already read. For a size of 300 the low byte
    // is 0x2C and the high byte 0x01; 299 more bytes follow and 303 are consumed.
    std::vector<uint8_t> operand = readSprmOperandBytes(stream, size - 1);
    operand.insert(operand.begin(), highSizeByte);
    storeOperand(operand.data(), uint16_t(size));
    return uint16_t(3 + size);
}

bool SPRM::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteUShort(stream, m_usOpCode)) return false;
    const uint16_t fixedSize = GetFixedParamSize(m_usOpCode);
    // For a table definition this is just the low byte of the size; the high byte goes out as the
    // operand's first byte.
    if (fixedSize == kSprmVariableSize) {
        // A tab change past 255 bytes is written as 255, which readers recount.
        const uint8_t sizeByte = m_usOpCode == sprmPChgTabs && m_usParamSize > 255 ? 255 : uint8_t(m_usParamSize);
        if (!RirizoReruzu::WriteByte(stream, sizeByte)) return false;
    }
    const uint16_t size = fixedSize == kSprmVariableSize ? m_usParamSize : fixedSize;
    if (size == 0) return true;
    // Catches a tab change of two or four bytes, which lies in the buffer although its size would
    // otherwise select a scalar field.
    if (fixedSize == kSprmVariableSize && keepsOperandInBuffer())
        return m_baParam && RirizoReruzu::WriteData(stream, m_baParam, 0, size);
    // For a fixed-size opcode the size comes from the opcode, so the operand must have been stored
    // with that same size to be in the field written here.
    switch (size) {
        case 1: return RirizoReruzu::WriteByte(stream, m_cbParam);
        case 2: return RirizoReruzu::WriteUShort(stream, m_wParam);
        case 4: return RirizoReruzu::WriteUInt(stream, m_dwParam);
        // Reached with three-byte fixed operands; the size test prevents reading past a shorter
        // buffer.
        default: return m_baParam && m_usParamSize >= size && RirizoReruzu::WriteData(stream, m_baParam, 0, size);
    }
}

// An empty operand still yields a one-byte buffer, whose content is left unset.
uint8_t* SPRM::GetData() const {
    uint8_t* data = static_cast<uint8_t*>(SafeMalloc(m_usParamSize ? m_usParamSize : 1));
    if (keepsOperandInBuffer()) {
        if (m_usParamSize && m_baParam) std::memcpy(data, m_baParam, m_usParamSize);
    } else if (m_usParamSize == 4) {
        LittleEndian::StoreDWord(data, m_dwParam);
    } else if (m_usParamSize == 2) {
        LittleEndian::StoreWord(data, m_wParam);
    } else {
        data[0] = m_cbParam;
    }
    return data;
}

void SPRM::SetData(const uint8_t* data, uint16_t size) { storeOperand(data, size); }

// Equal opcodes and sizes mean both sides use the same holder, which lets the rest compare just
// that one. m_bShared plays no part.
bool SPRM::Match(const SPRM* other) const {
    if (!other || m_usOpCode != other->m_usOpCode || m_usParamSize != other->m_usParamSize) return false;
    if (keepsOperandInBuffer()) {
        if (m_usParamSize == 0) return true;
        if (!m_baParam || !other->m_baParam) return m_baParam == other->m_baParam;
        return std::memcmp(m_baParam, other->m_baParam, m_usParamSize) == 0;
    }
    if (m_usParamSize == 4) return m_dwParam == other->m_dwParam;
    if (m_usParamSize == 2) return m_wParam == other->m_wParam;
    return m_cbParam == other->m_cbParam;
}

// The buffer is duplicated because each modifier frees its own, and m_bShared keeps its default of
// false, so the copy may be changed.
Ref<SPRM> SPRM::copy() const {
    Ref<SPRM> sprm = make<SPRM>();
    sprm->m_usOpCode = m_usOpCode;
    sprm->m_usParamSize = m_usParamSize;
    sprm->m_cbParam = m_cbParam;
    sprm->m_wParam = m_wParam;
    sprm->m_dwParam = m_dwParam;
    if (keepsOperandInBuffer() && m_usParamSize && m_baParam) {
        sprm->m_baParam = static_cast<uint8_t*>(SafeMalloc(m_usParamSize));
        std::memcpy(sprm->m_baParam, m_baParam, m_usParamSize);
    }
    return sprm;
}

SPRM* OwnSPRMAt(MutableArray* sprms, uint32_t index) {
    auto* sprm = static_cast<SPRM*>(sprms->objectAtIndex(index));
    if (!sprm || !sprm->m_bShared) return sprm;
    Ref<SPRM> own = sprm->copy();
    // Taken before the move empties own; afterwards the list's reference keeps the copy alive.
    SPRM* owned = own.get();
    sprms->replaceObjectAtIndex(index, std::move(own));
    return owned;
}

}  // namespace tsr
