/*
 * Registers the abstract definitions and instances of a numbering part, finds them by id text and
 * hands out unused ids. Adding an entry raises the counter of its kind, and the handing-out loop
 * then checks the counter against the entries listed so far. Finding compares id texts, while
 * handing out compares numbers, so "007" blocks 7 but is not found as "7".
 */
#include "engine/formats/docx/DOCXNumbering.h"

#include <optional>

#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {

namespace {

// The value of an id's leading decimal digits, saturated past 32 bits; 0 for none or no digits.
uint64_t numberingIdLeadingValue(const String* id) {
    uint64_t value = 0;
    if (!id) return 0;
    for (char16_t c : id->view()) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + static_cast<uint64_t>(c - u'0');
        // Stopping here keeps a long digit string from overflowing the 64-bit value, and the
        // result equals no 32-bit counter.
        if (value > UINT32_MAX) return uint64_t(UINT32_MAX) + 1;
    }
    return value;
}

// The number an id written wholly in digits stands for ("007" is 7); none for any other text.
std::optional<uint64_t> numberingIdNumber(const String* id) {
    if (!id || id->length() == 0) return std::nullopt;
    for (char16_t c : id->view())
        if (c < u'0' || c > u'9') return std::nullopt;
    return numberingIdLeadingValue(id);
}

// Raises the counter above the id, as far as 32 bits allow; ids it cannot be raised over are
// stepped over when handed out.
void raiseNumberingCounter(uint32_t& counter, const String* id) {
    const uint64_t value = numberingIdLeadingValue(id);
    // "12a" moves a counter of 5 to 13. UINT32_MAX itself is left out because adding 1 would wrap
    // the counter to 0.
    if (value < UINT32_MAX && counter <= value) counter = static_cast<uint32_t>(value) + 1;
}

template <typename Entry, typename IdOf>
uint32_t handOutNumberingId(uint32_t& counter, const MutableArray* entries, IdOf idOf) {
    // With the counter at 7 and entries "007" and "8", two passes are taken and the third answers
    // 9, leaving the counter at 10.
    for (;;) {
        bool taken = false;
        for (const Ref<Object>& object : *entries) {
            const std::optional<uint64_t> number = numberingIdNumber(idOf(static_cast<Entry*>(object.get())));
            if (number && *number == counter) {
                taken = true;
                break;
            }
        }
        // The counter moves on even when the number is taken, which is what advances the loop;
        // past UINT32_MAX it wraps to 0.
        const uint32_t answer = counter++;
        if (!taken) return answer;
    }
}

}  // namespace

DOCXListNum::DOCXListNum(DOCXNumbering* numbering) : m_pNumbering(numbering) {}

DOCXNumbering::DOCXNumbering() : m_pNums(MutableArray::create()), m_pAbstractNums(MutableArray::create()) {}

uint32_t DOCXNumbering::GetAndUpdateNextAbstractListNumber() {
    // The number is not listed here, yet a second call answers another one because the counter has
    // moved.
    return handOutNumberingId<DOCXListAbstractNum>(
        m_uiNextAbstractListNumber, m_pAbstractNums.get(),
        [](DOCXListAbstractNum* entry) { return entry->m_psAbstractNumId.get(); });
}

uint32_t DOCXNumbering::GetAndUpdateNextListNumber_() {
    return handOutNumberingId<DOCXListNum>(m_uiNextListNumber_, m_pNums.get(),
                                           [](DOCXListNum* entry) { return entry->m_psNumId.get(); });
}

void DOCXNumbering::AddListAbstractNum(Ref<DOCXListAbstractNum> abstractNum) {
    if (!abstractNum) return;
    // The id has to be read before the entry is moved into the list, which leaves the reference
    // empty.
    raiseNumberingCounter(m_uiNextAbstractListNumber, abstractNum->m_psAbstractNumId.get());
    m_pAbstractNums->addObject(std::move(abstractNum));
}

void DOCXNumbering::AddListNum(Ref<DOCXListNum> num) {
    if (!num) return;
    raiseNumberingCounter(m_uiNextListNumber_, num->m_psNumId.get());
    m_pNums->addObject(std::move(num));
}

DOCXListAbstractNum* DOCXNumbering::FindListAbstractNum(const String* abstractNumId) const {
    for (const Ref<Object>& object : *m_pAbstractNums) {
        auto* entry = static_cast<DOCXListAbstractNum*>(object.get());
        // Duplicate ids are not refused on adding, so the earliest added entry wins.
        if (RirizoReruzu::MatchString(entry->m_psAbstractNumId.get(), abstractNumId)) return entry;
    }
    return nullptr;
}

DOCXListNum* DOCXNumbering::FindListNum(const String* numId) const {
    for (const Ref<Object>& object : *m_pNums) {
        auto* entry = static_cast<DOCXListNum*>(object.get());
        if (RirizoReruzu::MatchString(entry->m_psNumId.get(), numId)) return entry;
    }
    return nullptr;
}

}  // namespace tsr
