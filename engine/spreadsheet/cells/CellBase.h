#pragma once
// The value interface of everything a cell or a formula operand holds: display text, number,
// date, logical value and base type, each computed on demand by the subclass's hook and cached in
// the value object until ClearCache.
//
// Each kind of request has a cache of its own (the number one per text-is-invalid flag): a value
// asked for a date and then for a number answers each question as if it were the first, so a
// date request can never leave its rounded serial behind for a later arithmetic request.
#include <cstdint>
#include <memory>

#include "engine/spreadsheet/cells/CellType.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class CellFormat;
class ShiftReferencesContext;
class WBReadContext;
class Worksheet;
class WorksheetError;

class CellBase : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    // Cell types and base types (CellType.h).
    using enum CellType;
    // Value kinds.
    static constexpr int32_t ValueKindNone = -1;
    static constexpr int32_t ValueKindCell = 0;
    static constexpr int32_t ValueKindReference = 1;
    static constexpr int32_t ValueKindRange = 2;
    static constexpr int32_t ValueKindArray = 3;

    explicit CellBase(Worksheet* worksheet);
    ~CellBase() override;
    CellBase(const CellBase&) = delete;
    CellBase& operator=(const CellBase&) = delete;

    virtual Ref<CellBase> copy(Worksheet* worksheet);
    // Not owned: null once the sheet is gone.
    Worksheet* GetParentWorksheet() const;
    bool GetBracketed() const { return m_bBracketed; }
    void SetBracketed(bool bracketed) { m_bBracketed = bracketed; }
    virtual int32_t GetType() const { return ValueKindNone; }
    virtual int32_t GetValueCount() { return 1; }
    virtual void ShiftReferences(ShiftReferencesContext* /*shift*/) {}
    virtual void InvalidateReferenceToWorksheet(Worksheet* /*worksheet*/) {}

    // The cached wrappers. A null stack or error holder is allowed: a private one is used.
    int32_t GetBaseType(MutableArray* stack, WorksheetError* error);
    // With forceFormat set the given format is used and the cache is neither read nor written.
    Ref<String> newValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                         WorksheetError* error);
    // The text newValue gives (format not forced), read from the cache when there is one but never
    // left in it: for a writer that asks each cell once, where keeping every text would double
    // the memory a sheet takes.
    Ref<String> newValueUncached(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error);
    double GetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                          WorksheetError* error);
    // Keeps a number found without an error while the cell's text was made, as GetNumberValue
    // (text not invalid) would have kept it, unless one is kept already: a writer asks each cell
    // for its text once, and the formulas after it that refer to it then ask for its number.
    void KeepNumberValue(double value);
    Ref<Date> GetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    bool GetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

    virtual Ref<String> GetEditString(bool topLevel);
    virtual void ClearCache();

    // The value's stream record: the bracketed flag here, the subclasses' fields after it.
    virtual bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context);
    virtual bool WriteToStream_(BaseBinaryOutputStream* stream);

    // The 1904 date system of the parent worksheet (false without one).
    bool Use1904DateSystem() const;

    // The hooks, called by the wrappers with a non-null error holder.
    virtual int32_t DoGetBaseType(MutableArray* stack, WorksheetError* error);
    virtual Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                                      uint32_t column, WorksheetError* error);
    virtual double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                    WorksheetError* error);
    virtual Ref<Date> DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    virtual bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

protected:
    // Fields of a subclass that few of its objects use. They share the block of the rarely kept
    // cache answers, so that an object pays one pointer for both; ClearCache leaves them.
    struct SideFields {
        virtual ~SideFields() = default;
    };
    SideFields* GetSideFields_() const;
    // Null drops them.
    void SetSideFields_(std::unique_ptr<SideFields> fields);

private:
    // First, so that they fill the word in which the object's count ends.
    uint16_t m_CachedErrors = 0;  // a nibble per slot before SlotBaseType
    int8_t m_CachedBaseType = static_cast<int8_t>(BaseTypeUnset);
    uint8_t m_CacheFlags = 0;

protected:
    WeakRef<Worksheet> m_pParentWorksheet;

private:
    // The caches sit in every cell and every formula operand, of which a workbook holds hundreds
    // of thousands, so the common answers live here in narrow fields: the error codes that came
    // with the text, the two numbers and the logical value take four bits each, the base type a
    // byte, and one number the first of the two number requests asked. What is rarely asked or
    // rarely kept (the text, which is mostly asked once by a writer; dates; the other number
    // when it differs from the first) or rarely fits (a code past those widths) lives in a block
    // made on first use. The fields end on a byte boundary short of a word, which the subclasses
    // fill with their own narrow fields.
    struct RareCache;
    void StoreNumber(double value, bool textIsInvalid, int32_t code);
    enum CodeSlot : uint8_t { SlotText, SlotNumber, SlotNumberTextInvalid, SlotLogical, SlotBaseType, SlotCount };
    enum CacheFlag : uint8_t {
        NumberCached = 1 << 0,
        NumberTextInvalidCached = 1 << 1,
        DateCached = 1 << 2,
        LogicalCached = 1 << 3,
        CachedLogical = 1 << 4,
        InlineNumberTextInvalid = 1 << 5,  // m_dCachedNumber answers the text-is-invalid request
    };
    static constexpr uint16_t kWideNibble = 0xF;  // an error code kept in the rare block
    static constexpr int8_t kWideBaseType = INT8_MIN;  // a base type kept in the rare block

    int32_t CachedCode(CodeSlot slot) const;
    void SetCachedCode(CodeSlot slot, int32_t code);
    RareCache& Rare();
    bool RareCacheInUse() const;
    String* CachedText() const;

    double m_dCachedNumber = 0.0;
    RareCache* m_pRareCache = nullptr;

protected:
    bool m_bBracketed = false;
};

}  // namespace tsr
