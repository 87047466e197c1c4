/*
 * Answers requests for text, number, date, logical value and base type from a cache, and calls the
 * subclass's hook on a miss. Text, number, date and logical answers are kept with the error code
 * found after the hook ran, and a hit replays that code into the caller's holder. Small codes and
 * one number sit in the object, while the rest goes to a block made by Rare(). Marker values in
 * the narrow fields say that a code is in that block, so the block must exist as long as a marker
 * or the date flag is set. ClearCache resets the fields and the block together.
 */
#include "engine/spreadsheet/cells/CellBase.h"

#include <cstring>
#include <optional>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"

namespace tsr {

namespace {

// The caller's holder, or a private one made only when the caller passed none.
class ErrorHolder {
public:
    explicit ErrorHolder(WorksheetError* error) : m_error(error) {
        if (!m_error) m_error = &m_own.emplace();
    }
    WorksheetError* get() const { return m_error; }
    // Zero means no error, and then the caller's holder is left as it is.
    void Replay(int32_t code) const {
        if (code != 0) m_error->SetErrorType(code);
    }

private:
    std::optional<WorksheetError> m_own;
    // May point into m_own, so a copied holder would still refer to the first one's error.
    WorksheetError* m_error;
};

}  // namespace

struct CellBase::RareCache {
    Ref<String> text;
    Ref<Date> date;
    double otherNumber = 0.0;  // the number request m_dCachedNumber does not answer
    bool hasOtherNumber = false;  // else that answer is the same number
    int32_t dateError = 0;
    // Indexed by CodeSlot; an element counts only while the matching narrow field holds its
    // marker.
    int32_t wideCodes[SlotCount] = {};
    std::unique_ptr<SideFields> side;
};

CellBase::CellBase(Worksheet* worksheet) : m_pParentWorksheet(worksheet) {}

// The block has one owner, as the class cannot be copied. The delete needs the full RareCache
// type, which is defined in this file.
CellBase::~CellBase() { delete m_pRareCache; }

Worksheet* CellBase::GetParentWorksheet() const { return m_pParentWorksheet.get(); }

Ref<CellBase> CellBase::copy(Worksheet* /*worksheet*/) { return nullptr; }

bool CellBase::Use1904DateSystem() const {
    Worksheet* sheet = GetParentWorksheet();
    return sheet && sheet->Use1904DateSystem();
}

CellBase::RareCache& CellBase::Rare() {
    // Makes the block on first use, so it is called for storing; the reading paths test the
    // pointer instead and allocate nothing.
    if (!m_pRareCache) m_pRareCache = new RareCache();
    return *m_pRareCache;
}

bool CellBase::RareCacheInUse() const {
    if (!m_pRareCache) return false;
    if (m_pRareCache->text || m_pRareCache->hasOtherNumber || (m_CacheFlags & DateCached) != 0) return true;
    if (m_CachedBaseType == kWideBaseType) return true;
    // Checks the four error nibbles for the marker. Freeing the block while one is still set would
    // make CachedCode read through a null pointer.
    for (int slot = 0; slot < SlotBaseType; ++slot) {
        if (((m_CachedErrors >> (4 * slot)) & 0xF) == kWideNibble) return true;
    }
    return false;
}

CellBase::SideFields* CellBase::GetSideFields_() const { return m_pRareCache ? m_pRareCache->side.get() : nullptr; }

void CellBase::SetSideFields_(std::unique_ptr<SideFields> fields) {
    if (fields) {
        Rare().side = std::move(fields);
        return;
    }
    if (!m_pRareCache) return;
    m_pRareCache->side.reset();
    // The block is shared with the cached answers, so it goes only when none of them needs it.
    if (!RareCacheInUse()) {
        delete m_pRareCache;
        m_pRareCache = nullptr;
    }
}

String* CellBase::CachedText() const { return m_pRareCache ? m_pRareCache->text.get() : nullptr; }

int32_t CellBase::CachedCode(CodeSlot slot) const {
    if (slot == SlotBaseType) {
        return m_CachedBaseType == kWideBaseType ? m_pRareCache->wideCodes[slot] : m_CachedBaseType;
    }
    // With m_CachedErrors at 0x0070, SlotNumber (1) shifts by 4 and yields 7.
    const uint16_t nibble = (m_CachedErrors >> (4 * slot)) & 0xF;
    return nibble == kWideNibble ? m_pRareCache->wideCodes[slot] : nibble;
}

void CellBase::SetCachedCode(CodeSlot slot, int32_t code) {
    if (slot == SlotBaseType) {
        // INT8_MIN is the marker, so a type of -128 goes to the block just like one that does not
        // fit, such as 200.
        if (code > INT8_MIN && code <= INT8_MAX) {
            m_CachedBaseType = static_cast<int8_t>(code);
        } else {
            Rare().wideCodes[slot] = code;
            m_CachedBaseType = kWideBaseType;
        }
        return;
    }
    uint16_t nibble = static_cast<uint16_t>(code);
    // Codes 0 to 14 fit a nibble. Code 23 for SlotNumberTextInvalid (2) is stored in wideCodes[2],
    // and the marker 15 goes into bits 8 to 11.
    if (code < 0 || code >= kWideNibble) {
        Rare().wideCodes[slot] = code;
        nibble = kWideNibble;
    }
    const int shift = 4 * slot;
    // Clears the slot's old nibble before setting the new one and leaves the other three slots
    // alone.
    m_CachedErrors = static_cast<uint16_t>((m_CachedErrors & ~(0xF << shift)) | (nibble << shift));
}

int32_t CellBase::GetBaseType(MutableArray* stack, WorksheetError* error) {
    const int32_t cached = CachedCode(SlotBaseType);
    // Unset doubles as "not asked yet", so a hook that answers unset runs again on each request.
    // No error code is kept with the type.
    if (cached != BaseTypeUnset) return cached;
    ErrorHolder holder(error);
    const int32_t type = DoGetBaseType(stack, holder.get());
    SetCachedCode(SlotBaseType, type);
    return type;
}

Ref<String> CellBase::newValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                               WorksheetError* error) {
    ErrorHolder holder(error);
    if (!forceFormat) {
        if (String* cached = CachedText()) {
            holder.Replay(CachedCode(SlotText));
            return cached;
        }
    }
    Ref<String> result = newDoGetValue(format, forceFormat, stack, row, column, holder.get());
    if (!forceFormat) {
        // A null answer is not kept: the next request asks again.
        if (result) {
            Rare().text = result->copy();
        } else if (m_pRareCache) {
            // Goes through the existing pointer rather than Rare(), so a null answer does not
            // create a block.
            m_pRareCache->text = nullptr;
        }
        SetCachedCode(SlotText, holder.get()->GetErrorType());
    }
    return result;
}

Ref<String> CellBase::newValueUncached(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                       WorksheetError* error) {
    ErrorHolder holder(error);
    if (String* cached = CachedText()) {
        holder.Replay(CachedCode(SlotText));
        return cached;
    }
    return newDoGetValue(format, false, stack, row, column, holder.get());
}

double CellBase::GetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                WorksheetError* error) {
    ErrorHolder holder(error);
    const uint8_t flag = textIsInvalid ? NumberTextInvalidCached : NumberCached;
    const CodeSlot slot = textIsInvalid ? SlotNumberTextInvalid : SlotNumber;
    // True when the inline number was stored for the same kind of request as this one.
    const bool inlineAnswers = ((m_CacheFlags & InlineNumberTextInvalid) != 0) == textIsInvalid;
    if ((m_CacheFlags & flag) != 0) {
        holder.Replay(CachedCode(slot));
        // Without a separate other number, both kinds share the inline one. If the first request
        // gave 3 and the other kind also gave 3, both read it here; had the other given 0, that 0
        // would come from otherNumber.
        if (inlineAnswers || !m_pRareCache || !m_pRareCache->hasOtherNumber) return m_dCachedNumber;
        return m_pRareCache->otherNumber;
    }
    const double value = DoGetNumberValue(stack, row, column, textIsInvalid, holder.get());
    StoreNumber(value, textIsInvalid, holder.get()->GetErrorType());
    return value;
}

void CellBase::KeepNumberValue(double value) {
    // Looks at the text-not-invalid flag alone. If the other kind was asked first, StoreNumber
    // leaves its inline number in place and compares this one with it.
    if ((m_CacheFlags & NumberCached) == 0) StoreNumber(value, false, 0);
}

void CellBase::StoreNumber(double value, bool textIsInvalid, int32_t code) {
    const uint8_t flag = textIsInvalid ? NumberTextInvalidCached : NumberCached;
    const CodeSlot slot = textIsInvalid ? SlotNumberTextInvalid : SlotNumber;
    if ((m_CacheFlags & (NumberCached | NumberTextInvalidCached)) == 0) {
        // The first number asked takes the inline slot.
        m_dCachedNumber = value;
        m_CacheFlags = static_cast<uint8_t>((m_CacheFlags & ~InlineNumberTextInvalid) |
                                            (textIsInvalid ? InlineNumberTextInvalid : 0));
    } else if (std::memcmp(&value, &m_dCachedNumber, sizeof value) != 0) {
        // Bit for bit, so that -0.0 and each NaN come back as they were computed.
        RareCache& rare = Rare();
        rare.otherNumber = value;
        rare.hasOtherNumber = true;
    }
    m_CacheFlags |= flag;
    SetCachedCode(slot, code);
}

Ref<Date> CellBase::GetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    ErrorHolder holder(error);
    // The flag, not the pointer, marks a hit, so a null date is remembered too. It is set only
    // after Rare() has made the block, which is why the block is read here without a test.
    if ((m_CacheFlags & DateCached) != 0) {
        holder.Replay(m_pRareCache->dateError);
        return m_pRareCache->date;
    }
    Ref<Date> date = DoGetDateValue(stack, row, column, holder.get());
    RareCache& rare = Rare();
    rare.date = date;
    rare.dateError = holder.get()->GetErrorType();
    m_CacheFlags |= DateCached;
    return date;
}

bool CellBase::GetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    ErrorHolder holder(error);
    if ((m_CacheFlags & LogicalCached) != 0) {
        holder.Replay(CachedCode(SlotLogical));
        return (m_CacheFlags & CachedLogical) != 0;
    }
    const bool value = DoGetLogicalValue(stack, row, column, holder.get());
    // Two bits are needed to tell a cached false from no answer: false sets LogicalCached alone,
    // true sets CachedLogical as well.
    m_CacheFlags = static_cast<uint8_t>((m_CacheFlags & ~CachedLogical) | LogicalCached | (value ? CachedLogical : 0));
    SetCachedCode(SlotLogical, holder.get()->GetErrorType());
    return value;
}

Ref<String> CellBase::GetEditString(bool /*topLevel*/) { return nullptr; }

void CellBase::ClearCache() {
    m_dCachedNumber = 0.0;
    // Zeroing the nibbles also removes any markers that refer to the block, which is reset or
    // freed below.
    m_CachedErrors = 0;
    m_CachedBaseType = static_cast<int8_t>(BaseTypeUnset);
    m_CacheFlags = 0;
    if (m_pRareCache) {
        if (m_pRareCache->side) {
            // The side fields are not cache answers, so they are moved out while the block is
            // reset and then put back; the assignment would otherwise destroy them.
            std::unique_ptr<SideFields> side = std::move(m_pRareCache->side);
            *m_pRareCache = RareCache();
            m_pRareCache->side = std::move(side);
        } else {
            delete m_pRareCache;
            m_pRareCache = nullptr;
        }
    }
}

// Defaults for subclasses that do not support a request. The unset type and the null text are
// asked for again each time, while 0.0, the null date and false are cached like any other answer.
int32_t CellBase::DoGetBaseType(MutableArray*, WorksheetError*) { return BaseTypeUnset; }
Ref<String> CellBase::newDoGetValue(CellFormat*, bool, MutableArray*, uint32_t, uint32_t, WorksheetError*) {
    return nullptr;
}
double CellBase::DoGetNumberValue(MutableArray*, uint32_t, uint32_t, bool, WorksheetError*) { return 0.0; }
Ref<Date> CellBase::DoGetDateValue(MutableArray*, uint32_t, uint32_t, WorksheetError*) { return nullptr; }
bool CellBase::DoGetLogicalValue(MutableArray*, uint32_t, uint32_t, WorksheetError*) { return false; }

}  // namespace tsr
