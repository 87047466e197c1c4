#pragma once
// The value interface of everything a cell or a formula operand holds: display text, number,
// date, logical value and base type, each computed on demand by the subclass's hook and cached in
// the value object until ClearCache.
//
// Each kind of request has a cache of its own (the number one per text-is-invalid flag): a value
// asked for a date and then for a number answers each question as if it were the first, so a
// date request can never leave its rounded serial behind for a later arithmetic request.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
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
    // Cell types and base types.
    static constexpr int32_t CellTypeEmpty = 0;
    static constexpr int32_t CellTypeText = 1;
    static constexpr int32_t CellTypeNumber = 2;
    static constexpr int32_t CellTypeDateTime = 5;
    static constexpr int32_t CellTypeLogical = 6;
    static constexpr int32_t CellTypeError = 7;
    static constexpr int32_t CellTypeFormula = 100;
    static constexpr int32_t BaseTypeUnset = -2;
    // Value kinds.
    static constexpr int32_t ValueKindNone = -1;
    static constexpr int32_t ValueKindCell = 0;
    static constexpr int32_t ValueKindReference = 1;
    static constexpr int32_t ValueKindRange = 2;
    static constexpr int32_t ValueKindArray = 3;

    explicit CellBase(Worksheet* worksheet);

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
    double GetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                          WorksheetError* error);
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
    WeakRef<Worksheet> m_pParentWorksheet;
    bool m_bBracketed = false;

private:
    struct NumberCache {
        bool cached = false;
        double value = 0.0;
        int32_t error = 0;
    };
    Ref<String> m_psCachedValue;
    int32_t m_eCachedErrorType = 0;  // the error that came with the cached text
    NumberCache m_NumberCache[2];    // [0] text read as its leading number, [1] text is invalid
    bool m_bDateCached = false;
    Ref<Date> m_pCachedDate;
    int32_t m_eCachedDateError = 0;
    bool m_bLogicalCached = false;
    bool m_bCachedLogical = false;
    int32_t m_eCachedLogicalError = 0;
    int32_t m_eCachedBaseType = BaseTypeUnset;
};

}  // namespace tsr
