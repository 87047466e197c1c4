#include "engine/spreadsheet/cells/CellBase.h"

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"

namespace tsr {

namespace {

// The caller's holder, or a private one when the caller passed none.
class ErrorHolder {
public:
    explicit ErrorHolder(WorksheetError* error) : m_error(error ? error : &m_own) {}
    WorksheetError* get() const { return m_error; }
    void Replay(int32_t code) const {
        if (code != 0) m_error->SetErrorType(code);
    }

private:
    WorksheetError m_own;
    WorksheetError* m_error;
};

}  // namespace

CellBase::CellBase(Worksheet* worksheet) : m_pParentWorksheet(worksheet) {}

Worksheet* CellBase::GetParentWorksheet() const { return m_pParentWorksheet.get(); }

Ref<CellBase> CellBase::copy(Worksheet* /*worksheet*/) { return nullptr; }

bool CellBase::Use1904DateSystem() const {
    Worksheet* sheet = GetParentWorksheet();
    return sheet && sheet->Use1904DateSystem();
}

int32_t CellBase::GetBaseType(MutableArray* stack, WorksheetError* error) {
    if (m_eCachedBaseType != BaseTypeUnset) return m_eCachedBaseType;
    ErrorHolder holder(error);
    m_eCachedBaseType = DoGetBaseType(stack, holder.get());
    return m_eCachedBaseType;
}

Ref<String> CellBase::newValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                               uint32_t column, WorksheetError* error) {
    ErrorHolder holder(error);
    if (m_psCachedValue && !forceFormat) {
        holder.Replay(m_eCachedErrorType);
        return m_psCachedValue;
    }
    Ref<String> result = newDoGetValue(format, forceFormat, stack, row, column, holder.get());
    if (!forceFormat) {
        m_psCachedValue = result ? result->copy() : nullptr;
        m_eCachedErrorType = holder.get()->GetErrorType();
    }
    return result;
}

double CellBase::GetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                WorksheetError* error) {
    ErrorHolder holder(error);
    NumberCache& cache = m_NumberCache[textIsInvalid ? 1 : 0];
    if (cache.cached) {
        holder.Replay(cache.error);
        return cache.value;
    }
    cache.value = DoGetNumberValue(stack, row, column, textIsInvalid, holder.get());
    cache.cached = true;
    cache.error = holder.get()->GetErrorType();
    return cache.value;
}

Ref<Date> CellBase::GetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    ErrorHolder holder(error);
    if (m_bDateCached) {
        holder.Replay(m_eCachedDateError);
        return m_pCachedDate;
    }
    m_pCachedDate = DoGetDateValue(stack, row, column, holder.get());
    m_bDateCached = true;
    m_eCachedDateError = holder.get()->GetErrorType();
    return m_pCachedDate;
}

bool CellBase::GetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    ErrorHolder holder(error);
    if (m_bLogicalCached) {
        holder.Replay(m_eCachedLogicalError);
        return m_bCachedLogical;
    }
    m_bCachedLogical = DoGetLogicalValue(stack, row, column, holder.get());
    m_bLogicalCached = true;
    m_eCachedLogicalError = holder.get()->GetErrorType();
    return m_bCachedLogical;
}

Ref<String> CellBase::GetEditString(bool /*topLevel*/) { return nullptr; }

void CellBase::ClearCache() {
    m_psCachedValue = nullptr;
    m_eCachedErrorType = 0;
    m_NumberCache[0] = NumberCache();
    m_NumberCache[1] = NumberCache();
    m_bDateCached = false;
    m_pCachedDate = nullptr;
    m_eCachedDateError = 0;
    m_bLogicalCached = false;
    m_bCachedLogical = false;
    m_eCachedLogicalError = 0;
    m_eCachedBaseType = BaseTypeUnset;
}

int32_t CellBase::DoGetBaseType(MutableArray*, WorksheetError*) { return BaseTypeUnset; }
Ref<String> CellBase::newDoGetValue(CellFormat*, bool, MutableArray*, uint32_t, uint32_t, WorksheetError*) {
    return nullptr;
}
double CellBase::DoGetNumberValue(MutableArray*, uint32_t, uint32_t, bool, WorksheetError*) { return 0.0; }
Ref<Date> CellBase::DoGetDateValue(MutableArray*, uint32_t, uint32_t, WorksheetError*) { return nullptr; }
bool CellBase::DoGetLogicalValue(MutableArray*, uint32_t, uint32_t, WorksheetError*) { return false; }

}  // namespace tsr
