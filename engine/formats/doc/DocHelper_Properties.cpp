#include "engine/formats/doc/DocHelper_Properties.h"

#include <cstdlib>
#include <cstring>

#include "engine/formats/doc/PX.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {
namespace DocHelper {

namespace {

SPRM* firstSPRMWithOpCode(const Array* sprms, uint16_t opCode) {
    for (const Ref<Object>& entry : sprms->objects()) {
        SPRM* sprm = static_cast<SPRM*>(entry.get());
        if (sprm->m_usOpCode == opCode) return sprm;
    }
    return nullptr;
}

// The same, for a caller that changes it: the list's own copy where the modifier is shared.
SPRM* ownFirstSPRMWithOpCode(MutableArray* sprms, uint16_t opCode) {
    const uint32_t count = sprms->count();
    for (uint32_t i = 0; i < count; ++i)
        if (static_cast<const SPRM*>(sprms->objectAtIndex(i))->m_usOpCode == opCode) return OwnSPRMAt(sprms, i);
    return nullptr;
}

// clang-format off
constexpr uint32_t kDocIcoColors[17] = {
    0,          0x000000FF, 0x0000FFFF, 0x00FFFFFF, 0x00FF00FF, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF,
    0xFFFFFFFF, 0x000080FF, 0x008080FF, 0x008000FF, 0x800080FF, 0x800000FF, 0x808000FF, 0x808080FF,
    0xC4C4C4FF,
};
// clang-format on

}  // namespace

bool GetPropertyByte(const PX* px, uint16_t opCode, uint8_t* value) {
    if (!px) return false;
    const SPRM* sprm = firstSPRMWithOpCode(px->m_pSPRMs.get(), opCode);
    if (sprm && value) *value = sprm->m_cbParam;
    return sprm != nullptr;
}

bool GetPropertyWORD(const PX* px, uint16_t opCode, uint16_t* value) {
    const SPRM* sprm = firstSPRMWithOpCode(px->m_pSPRMs.get(), opCode);
    if (sprm && value) *value = sprm->m_wParam;
    return sprm != nullptr;
}

bool GetPropertyDWORD(const PX* px, uint16_t opCode, uint32_t* value) {
    const SPRM* sprm = firstSPRMWithOpCode(px->m_pSPRMs.get(), opCode);
    if (sprm && value) *value = sprm->m_dwParam;
    return sprm != nullptr;
}

bool GetPropertyData(const PX* px, uint16_t opCode, uint8_t** data, uint16_t* size) {
    const SPRM* sprm = px->FindSPRM(opCode);
    if (!sprm) return false;
    if (size) *size = sprm->m_usParamSize;
    *data = sprm->GetData();
    return true;
}

void SetPropertyByte(PX* px, uint16_t opCode, uint8_t value) { DoSetPropertyByte(px->m_pSPRMs.get(), opCode, value); }

void DoSetPropertyByte(MutableArray* sprms, uint16_t opCode, uint8_t value) {
    if (SPRM* sprm = ownFirstSPRMWithOpCode(sprms, opCode)) sprm->m_cbParam = value;
    else sprms->addObject(SPRM::initWithByte(opCode, value));
}

void SetPropertyWORD(PX* px, uint16_t opCode, uint16_t value) { DoSetPropertyWORD(px->m_pSPRMs.get(), opCode, value); }

void DoSetPropertyWORD(MutableArray* sprms, uint16_t opCode, uint16_t value) {
    if (SPRM* sprm = ownFirstSPRMWithOpCode(sprms, opCode)) sprm->m_wParam = value;
    else sprms->addObject(SPRM::initWithWord(opCode, value));
}

void SetPropertyDWORD(PX* px, uint16_t opCode, uint32_t value) {
    if (SPRM* sprm = ownFirstSPRMWithOpCode(px->m_pSPRMs.get(), opCode)) sprm->m_dwParam = value;
    else px->m_pSPRMs->addObject(SPRM::initWithDWord(opCode, value));
}

void SetPropertyBytes(PX* px, uint16_t opCode, uint8_t b0, uint8_t b1, uint8_t b2) {
    SPRM* sprm = ownFirstSPRMWithOpCode(px->m_pSPRMs.get(), opCode);
    if (!sprm) {
        px->m_pSPRMs->addObject(SPRM::initWithBytes(opCode, b0, b1, b2));
        return;
    }
    const uint8_t bytes[3] = {b0, b1, b2};
    uint8_t* buffer = static_cast<uint8_t*>(SafeMalloc(3));
    std::memcpy(buffer, bytes, 3);
    std::free(sprm->m_baParam);
    sprm->m_baParam = buffer;
}

void SetPropertyData(PX* px, uint16_t opCode, const uint8_t* data, uint16_t size) {
    SPRM* sprm = ownFirstSPRMWithOpCode(px->m_pSPRMs.get(), opCode);
    if (!sprm) {
        Ref<SPRM> added = make<SPRM>();
        added->m_usOpCode = opCode;
        sprm = added.get();
        px->m_pSPRMs->addObject(std::move(added));
    }
    sprm->SetData(data, size);
}

void DeleteProperty(PX* px, uint16_t opCode) {
    if (SPRM* sprm = firstSPRMWithOpCode(px->m_pSPRMs.get(), opCode))
        px->m_pSPRMs->removeObjectAtIndex(uint32_t(px->m_pSPRMs->indexOfObjectIdenticalTo(sprm)));
}

bool BoolFromSPRMBYTE(uint8_t operand, bool current) {
    if (operand == 0x80) return current;
    if (operand == 0x81) return !current;
    return operand == 1;
}

int GetContextualSpacingBefore(const PX*) { return 0; }

int GetContextualSpacingAfter(const PX*) { return 0; }

uint32_t ColorFromIco(uint8_t ico, uint32_t autoColor) {
    const uint8_t index = ico & 0x1F;
    return index >= 1 && index <= 16 ? kDocIcoColors[index] : autoColor;
}

uint8_t IcoFromColor(uint32_t color, uint32_t autoColor) {
    if (color == autoColor) return 0;
    for (uint8_t ico = 1; ico <= 16; ++ico) {
        if (kDocIcoColors[ico] == color) return ico;
    }
    return 0;
}

}  // namespace DocHelper
}  // namespace tsr
