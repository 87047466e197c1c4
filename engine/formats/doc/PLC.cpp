/*
 * Keeps a table of ranges: n elements and n + 1 ascending positions, where element i runs from
 * position i up to position i + 1 and the last position closes the table. In the stream all
 * positions come first, then the elements. The positions sit in one heap array that is rebuilt on
 * each insertion or deletion, while the elements sit in an object array. m_uiElements tells how
 * long the position array is, so an insertion must place the position before AddElement raises
 * that count.
 */
#include "engine/formats/doc/PLC.h"

#include <cstdlib>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

uint32_t* allocatePlcPositions(uint32_t count) {
    return static_cast<uint32_t*>(SafeMalloc(size_t(count) * sizeof(uint32_t)));
}

}  // namespace

bool PLCElement::Read(BaseBinaryInputStream*) { return false; }

bool PLCElement::Write(BaseBinaryOutputStream*) { return false; }

PLC::PLC() : m_pElements(MutableArray::create()) {}

PLC::~PLC() { replacePositions(nullptr); }

// Takes ownership of the new array and frees the old one, so callers finish copying out of m_pCPs
// before they call it. Null is fine on either side.
void PLC::replacePositions(uint32_t* positions) {
    std::free(m_pCPs);
    m_pCPs = positions;
}

uint32_t PLC::GetElementCount() { return m_pElements->count(); }

// A length of 0 means a table of positions alone; Read then stops after the positions.
uint32_t PLC::GetElementLength() { return 0; }

Ref<PLCElement> PLC::CreateElement() { return nullptr; }

// Null stands both for no element created and for a failed read; Read gives up on either.
Ref<PLCElement> PLC::ReadElement(BaseBinaryInputStream* stream) {
    Ref<PLCElement> element = CreateElement();
    if (!element || !element->Read(stream)) return nullptr;
    return element;
}

bool PLC::WriteElement(PLCElement* element, BaseBinaryOutputStream* stream) { return element->Write(stream); }

bool PLC::Read(BaseBinaryInputStream* stream, uint32_t length) {
    // Checked before the count is derived: a hostile length would otherwise size the array.
    if (length < 4 || length > stream->GetBytesRemaining()) return false;
    const uint32_t elementLength = GetElementLength();
    CalculateElementCount(length);
    const uint32_t count = m_uiElements;
    replacePositions(allocatePlcPositions(count + 1));
    RirizoReruzu::ReadDWordArray(stream, m_pCPs, count + 1, true);
    if (elementLength == 0) return true;
    for (uint32_t i = 0; i < count; ++i) {
        Ref<PLCElement> element = ReadElement(stream);
        if (!element) return false;
        m_pElements->addObject(std::move(element));
    }
    return true;
}

// The following positions are not shifted. InsertCP copies from the present array, so that array
// must exist and index must not exceed m_uiElements.
uint32_t PLC::AddCPAndElement(uint32_t position, Ref<PLCElement> element, uint32_t index) {
    InsertCP(position, index, 0);
    return AddElement(std::move(element), index);
}

uint32_t PLC::AddElement(Ref<PLCElement> element, uint32_t index) {
    // A missing element is stored as a Null object, which keeps later elements lined up with their
    // positions.
    Ref<Object> entry = element ? Ref<Object>(std::move(element)) : Ref<Object>(Null::null());
    if (index >= m_pElements->count()) m_pElements->addObject(std::move(entry));
    else m_pElements->insertObject(std::move(entry), index);
    return ++m_uiElements;
}

// Inserts in position order and moves the positions after it by delta. With positions 0, 10, 20,
// inserting 10 with a delta of 5 gives 0, 10, 10, 25, or 0, 10, 15, 25 when beforeEqual is set. A
// position beyond the last one still goes in ahead of it, so the closing position stays last.
uint32_t PLC::AddElementEx(uint32_t position, Ref<PLCElement> element, uint32_t initialLastPosition, bool beforeEqual,
                           int32_t delta) {
    if (!m_pCPs) {
        // An empty table still needs its closing position, which InsertCP then pushes behind the
        // new one.
        replacePositions(allocatePlcPositions(1));
        m_pCPs[0] = initialLastPosition;
    }
    const uint32_t count = GetElementCount();
    uint32_t index = count;
    for (uint32_t k = 0; k <= count; ++k) {
        if (m_pCPs[k] > position || (beforeEqual && m_pCPs[k] == position)) {
            index = k;
            break;
        }
    }
    InsertCP(position, index, delta);
    AddElement(std::move(element), index);
    return index;
}

void PLC::InsertCP(uint32_t position, uint32_t index, int32_t delta) {
    const uint32_t count = m_uiElements;
    uint32_t* positions = allocatePlcPositions(size_t(count) + 2);
    for (uint32_t k = 0; k < index; ++k) positions[k] = m_pCPs[k];
    positions[index] = position;
    // Unsigned addition wraps, so a negative delta moves the positions down.
    for (uint32_t k = index; k <= count; ++k) positions[k + 1] = m_pCPs[k] + uint32_t(delta);
    replacePositions(positions);
}

// Passes the element's own width as delta, which closes the gap: deleting the first element of 0,
// 10, 25 leaves 0, 15.
uint32_t PLC::DeleteElement(uint32_t index) {
    return DeleteElementEx(index, int32_t(m_pCPs[index + 1] - m_pCPs[index]));
}

uint32_t PLC::DeleteElementEx(uint32_t index, int32_t delta) {
    const uint32_t count = m_uiElements;
    // A table of positions alone holds no element objects, so there may be nothing to remove here.
    if (index < m_pElements->count()) m_pElements->removeObjectAtIndex(index);
    m_uiElements = count - 1;
    uint32_t* positions = allocatePlcPositions(count);
    for (uint32_t k = 0; k < index; ++k) positions[k] = m_pCPs[k];
    for (uint32_t k = index; k < count; ++k) positions[k] = m_pCPs[k + 1] - uint32_t(delta);
    replacePositions(positions);
    return m_uiElements;
}

// Takes off the closing position, then divides by one position plus one element: 40 bytes with
// 8-byte elements give 36 / 12 = 3. A remainder is dropped, so 42 bytes also give 3.
void PLC::CalculateElementCount(uint32_t length) {
    // In 64 bits: an element length near 2^32 must not wrap the divisor to 0.
    m_uiElements = uint32_t((uint64_t(length) - 4) / (uint64_t(GetElementLength()) + 4));
}

uint32_t PLC::GetLength() { return GetElementCount() * (GetElementLength() + 4) + 4; }

bool PLC::Write(BaseBinaryOutputStream* stream) {
    const uint32_t count = GetElementCount();
    if (count == 0) return true;
    if (!RirizoReruzu::WriteDWordArray(stream, m_pCPs, 0, count + 1)) return false;
    for (const Ref<Object>& entry : m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        if (!WriteElement(static_cast<PLCElement*>(entry.get()), stream)) return false;
    }
    return true;
}

// Ranges include their start but not their end: with 0, 10, 20, position 10 finds element 1 and
// position 20 finds none (-1). An element of zero width is found only with exactStart.
int32_t PLC::FindElementByPosition(uint32_t position, bool exactStart) {
    const uint32_t count = GetElementCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (exactStart ? m_pCPs[i] == position : m_pCPs[i] <= position && position < m_pCPs[i + 1]) return int32_t(i);
    }
    return -1;
}

// Only the first element starting at the position counts; if its slot holds a Null object the
// result is null, the same as for no match.
PLCElement* PLC::GetElementByPosition(uint32_t position) {
    const uint32_t size = m_pElements->count();
    for (uint32_t i = 0; i < size; ++i) {
        if (m_pCPs[i] != position) continue;
        Object* entry = m_pElements->objectAtIndex(i);
        return RirizoReruzu::IsNull(entry) ? nullptr : static_cast<PLCElement*>(entry);
    }
    return nullptr;
}

uint32_t PLC::GetElementPosition(uint32_t index) {
    // An index equal to the count is valid and gives the closing position.
    if (index > GetElementCount()) return 0xFFFFFFFF;
    return m_pCPs ? m_pCPs[index] : 0;
}

// The position array is kept, so a later AddElementEx builds on its first entry and ignores
// initialLastPosition.
void PLC::Empty() {
    m_pElements->removeAllObjects();
    m_uiElements = 0;
}

}  // namespace tsr
