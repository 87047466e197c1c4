#include "engine/spreadsheet/functions/LogicalFunctionHandlers.h"

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {


// What a value counts as where a logical is wanted. Numbers and dates count by being non-zero;
// an error-typed value raises its error.
enum class LogicalReading { Value, Empty, Text, Failed };

LogicalReading ReadLogical(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error,
                           bool* out) {
    *out = false;
    if (!value) return LogicalReading::Empty;
    const int32_t baseType = value->GetBaseType(stack, error);
    if (Failed(error)) return LogicalReading::Failed;
    switch (baseType) {
        case CellBase::CellTypeEmpty: return LogicalReading::Empty;
        case CellBase::CellTypeLogical: *out = value->GetLogicalValue(stack, row, column, error); break;
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime:
            *out = RirizoReruzu::CompareDoubles(value->GetNumberValue(stack, row, column, false, error), 0.0) != 0;
            break;
        case CellBase::CellTypeError:
            FunctionArguments::RaiseErrorOf(value, stack, row, column, error);
            return LogicalReading::Failed;
        case CellBase::CellTypeText: return LogicalReading::Text;
        default:
            if (error) error->SetInvalidValue();
            return LogicalReading::Failed;
    }
    return Failed(error) ? LogicalReading::Failed : LogicalReading::Value;
}

enum class LogicalJoin { And, Or, Xor };

// AND, OR and XOR evaluate every argument, as spreadsheets do, so an error anywhere is the
// result. Texts and empty cells met through references and ranges are skipped; a text written in
// the call is refused. XOR is TRUE when an odd number of the values are.
void AndOrCallback(LogicalJoin join, CellBase* argument, bool* result, int32_t index, int32_t count,
                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                   WorksheetError* error) {
    auto* call = static_cast<LogicalArgumentIterator*>(iterator);
    const bool isAnd = join == LogicalJoin::And;
    if (index == 0 && result) *result = isAnd;
    bool value = false;
    switch (ReadLogical(argument, stack, row, column, error, &value)) {
        case LogicalReading::Failed: return;
        case LogicalReading::Empty: break;
        case LogicalReading::Text:
            if (FunctionArguments::IsWrittenValue(iterator, argument)) {
                if (error) error->SetInvalidValue();
                return;
            }
            break;
        case LogicalReading::Value:
            call->m_bAnyLogical = true;
            if (result && join == LogicalJoin::Xor) *result = *result != value;
            else if (result && value != isAnd) *result = value;
            break;
    }
    if (index >= count - 1 && !call->m_bAnyLogical && error) error->SetInvalidValue();
}

// The condition of IF: empty is FALSE, a number or a date TRUE when not zero, a logical itself,
// the texts "TRUE" and "FALSE" in any case what they spell, as in other spreadsheets; any other text
// or anything else "#VALUE!".
bool ReadCondition(CellBase* written, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error,
                   bool* condition) {
    Ref<CellBase> keep;
    CellBase* value = FunctionArguments::SingleValue(written, keep, error);
    if (Failed(error)) return false;
    switch (ReadLogical(value, stack, row, column, error, condition)) {
        case LogicalReading::Failed: return false;
        case LogicalReading::Text: {
            Ref<String> text = value->newValue(nullptr, true, stack, row, column, error);
            if (Failed(error)) return false;
            const std::u16string_view spelled = text ? text->view() : std::u16string_view();
            if (text::EqualIgnoringCase(spelled, u"TRUE") || text::EqualIgnoringCase(spelled, u"FALSE")) {
                *condition = text::EqualIgnoringCase(spelled, u"TRUE");
                return true;
            }
            if (error) error->SetInvalidValue();
            return false;
        }
        default: return true;
    }
}

// The value of one kind a chosen argument answers with, written into the call's result.
struct ResultOfKind {
    enum Kind { Number, Text, Date, Logical } kind;
    double* number = nullptr;
    bool textIsInvalid = false;
    MutableString* text = nullptr;
    CellFormat* format = nullptr;
    ObjectRef* date = nullptr;
    bool* logical = nullptr;

    static ResultOfKind OfNumber(double* result, bool textIsInvalid) {
        ResultOfKind kind{Number};
        kind.number = result;
        kind.textIsInvalid = textIsInvalid;
        return kind;
    }
    static ResultOfKind OfText(MutableString* result, CellFormat* format) {
        ResultOfKind kind{Text};
        kind.text = result;
        kind.format = format;
        return kind;
    }
    static ResultOfKind OfDate(ObjectRef* result) {
        ResultOfKind kind{Date};
        kind.date = result;
        return kind;
    }
    static ResultOfKind OfLogical(bool* result) {
        ResultOfKind kind{Logical};
        kind.logical = result;
        return kind;
    }

    void Clear() const {
        if (number) *number = 0.0;
        if (text) text->setString(u"");
        if (date) date->ReleaseRef();
        if (logical) *logical = false;
    }

    void Write(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) const {
        if (!value) return;
        switch (kind) {
            case Number: {
                const double v = value->GetNumberValue(stack, row, column, textIsInvalid, error);
                if (number) *number = v;
                break;
            }
            case Text: {
                Ref<String> v = value->newValue(format, true, stack, row, column, error);
                if (text) text->setString(v ? v->view() : std::u16string_view());
                break;
            }
            case Date: {
                Ref<tsr::Date> v = value->GetDateValue(stack, row, column, error);
                if (date) date->SetRef(std::move(v));
                break;
            }
            case Logical: {
                const bool v = value->GetLogicalValue(stack, row, column, error);
                if (logical) *logical = v;
                break;
            }
        }
    }
};

}  // namespace

// --- AND, OR, NOT, TRUE, FALSE ----------------------------------------------------------------

Ref<ArgumentIterator> AndFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<LogicalArgumentIterator>(this, args);
}

void AndFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                 uint32_t column, WorksheetError* error) {
    AndOrCallback(LogicalJoin::And, argument, result, index, count, iterator, stack, row, column, error);
}

Ref<ArgumentIterator> OrFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<LogicalArgumentIterator>(this, args);
}

void OrFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                uint32_t column, WorksheetError* error) {
    AndOrCallback(LogicalJoin::Or, argument, result, index, count, iterator, stack, row, column, error);
}

void XorFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                 uint32_t column, WorksheetError* error) {
    AndOrCallback(LogicalJoin::Xor, argument, result, index, count, iterator, stack, row, column, error);
}

void NotFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t, ArgumentIterator*,
                                                 MutableArray* stack, uint32_t row, uint32_t column,
                                                 WorksheetError* error) {
    bool value = false;
    switch (ReadLogical(argument, stack, row, column, error, &value)) {
        case LogicalReading::Failed: return;
        case LogicalReading::Text:
            if (error) error->SetInvalidValue();
            return;
        case LogicalReading::Empty:
        case LogicalReading::Value:
            if (result) *result = !value;
            return;
    }
}

void TrueFunctionHandler::LogicalFunctionCallback(CellBase*, bool* result, int32_t, int32_t, ArgumentIterator*,
                                                  MutableArray*, uint32_t, uint32_t, WorksheetError*) {
    if (result) *result = true;
}

void FalseFunctionHandler::LogicalFunctionCallback(CellBase*, bool* result, int32_t, int32_t, ArgumentIterator*,
                                                   MutableArray*, uint32_t, uint32_t, WorksheetError*) {
    if (result) *result = false;
}

// --- IF ---------------------------------------------------------------------------------------
// IF works on its written arguments, so that a range among them can neither shift which argument
// is the condition nor be read as several conditions.

Ref<ArgumentIterator> IfFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<IfArgumentIterator>(this, args);
}

CellBase* IfFunctionHandler::GetResultArgument(Array* args, MutableArray* stack, CellContext* context,
                                               Ref<CellBase>& keep, WorksheetError* error) {
    const uint32_t row = context ? context->m_uiRow : 0;
    const uint32_t column = context ? context->m_uiCol : 0;
    bool condition = false;
    if (!ReadCondition(WrittenArgument(args, 0), stack, row, column, error, &condition)) return nullptr;
    CellBase* chosen = WrittenArgument(args, condition ? 1 : 2);
    CellBase* value = FunctionArguments::SingleValue(chosen, keep, error);
    return Failed(error) ? nullptr : value;
}

int32_t IfFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                                   WorksheetError* error) {
    Ref<CellBase> keep;
    WorksheetError own;
    WorksheetError* holder = error ? error : &own;
    CellBase* chosen = GetResultArgument(args, stack, context, keep, holder);
    if (holder->HasError()) return CellBase::BaseTypeUnset;
    if (!chosen) {
        // No argument to answer with: IF(FALSE, 1) is the logical FALSE, while an argument written
        // empty, IF(FALSE, 1, ), is the number 0. A one-cell range over a cell that does not exist
        // is an empty value.
        bool condition = false;
        ReadCondition(WrittenArgument(args, 0), stack, context ? context->m_uiRow : 0, context ? context->m_uiCol : 0,
                      holder, &condition);
        const uint32_t chosenIndex = condition ? 1 : 2;
        if (!WrittenArgument(args, chosenIndex)) {
            if (!args || chosenIndex >= args->count()) return CellTypeLogical;
            if (displayType) *displayType = m_eDisplayType;
            return CellTypeNumber;
        }
        if (displayType) *displayType = m_eDisplayType;
        return CellBase::CellTypeEmpty;
    }
    if (displayType) *displayType = m_eDisplayType;
    return chosen->GetBaseType(stack, holder);
}

namespace {

void IfValue(const ResultOfKind& result, int32_t index, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
             uint32_t column, WorksheetError* error) {
    if (index != 0) return;
    auto* call = static_cast<IfArgumentIterator*>(iterator);
    bool condition = false;
    if (!ReadCondition(FunctionHandler::WrittenArgument(call->m_pArgs, 0), stack, row, column, error, &condition))
        return;
    call->m_bCondition = condition;
    Ref<CellBase> keep;
    CellBase* chosen =
        FunctionArguments::SingleValue(FunctionHandler::WrittenArgument(call->m_pArgs, condition ? 1 : 2), keep, error);
    if (Failed(error)) return;
    result.Write(chosen, stack, row, column, error);
}

}  // namespace

void IfFunctionHandler::NumberFunctionCallback(CellBase*, double* result, int32_t index, int32_t,
                                               ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                               uint32_t column, bool textIsInvalid, WorksheetError* error) {
    IfValue(ResultOfKind::OfNumber(result, textIsInvalid), index, iterator, stack, row, column, error);
}

void IfFunctionHandler::StringFunctionCallback(CellBase*, CellFormat* format, MutableString* result, int32_t index,
                                               int32_t, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                               uint32_t column, WorksheetError* error) {
    IfValue(ResultOfKind::OfText(result, format), index, iterator, stack, row, column, error);
}

void IfFunctionHandler::DateTimeFunctionCallback(CellBase*, ObjectRef* result, int32_t index, int32_t,
                                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                 uint32_t column, WorksheetError* error) {
    IfValue(ResultOfKind::OfDate(result), index, iterator, stack, row, column, error);
}

void IfFunctionHandler::LogicalFunctionCallback(CellBase*, bool* result, int32_t index, int32_t,
                                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                uint32_t column, WorksheetError* error) {
    IfValue(ResultOfKind::OfLogical(result), index, iterator, stack, row, column, error);
}

// --- IFERROR ------------------------------------------------------------------------------------
// An error raised while evaluating the first argument, and an error value it holds (NA()), both
// count as failing.

Ref<ArgumentIterator> IfErrorFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<IfErrorArgumentIterator>(this, args);
}

namespace {

// The base type of a written argument of IFERROR: -2 when it is missing.
int32_t IfErrorArgumentType(CellBase* written, MutableArray* stack, WorksheetError* error) {
    if (!written) return CellBase::BaseTypeUnset;
    Ref<CellBase> keep;
    CellBase* value = FunctionArguments::SingleValue(written, keep, error);
    if (Failed(error)) return CellBase::BaseTypeUnset;
    return value ? value->GetBaseType(stack, error) : CellBase::CellTypeEmpty;
}

}  // namespace

int32_t IfErrorFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                                        WorksheetError* error) {
    if (displayType) *displayType = m_eDisplayType;
    // A value whose type is known may still fail (1/0 is a number until it is computed): the first
    // argument is evaluated here so that a failing one hands the result, and its type, to the second.
    WorksheetError own;
    CellBase* written = WrittenArgument(args, 0);
    const int32_t first = IfErrorArgumentType(written, stack, &own);
    if (!own.HasError() && first != CellBase::CellTypeError) {
        Ref<CellBase> keep;
        CellBase* value = FunctionArguments::SingleValue(written, keep, &own);
        const uint32_t row = context ? context->m_uiRow : 0;
        const uint32_t column = context ? context->m_uiCol : 0;
        if (value && !own.HasError()) (void)value->newValue(nullptr, false, stack, row, column, &own);
        if (!own.HasError()) return first;
    }
    return IfErrorArgumentType(WrittenArgument(args, 1), stack, error);
}

namespace {

void IfErrorValue(const ResultOfKind& result, int32_t index, ArgumentIterator* iterator, MutableArray* stack,
                  uint32_t row, uint32_t column, WorksheetError* error) {
    if (index != 0) return;
    auto* call = static_cast<IfErrorArgumentIterator*>(iterator);
    WorksheetError own;
    Ref<CellBase> keep;
    CellBase* first = FunctionArguments::SingleValue(FunctionHandler::WrittenArgument(call->m_pArgs, 0), keep, &own);
    int32_t baseType = CellBase::BaseTypeUnset;
    if (!own.HasError() && first) baseType = first->GetBaseType(stack, &own);
    if (!own.HasError()) result.Write(first, stack, row, column, &own);
    call->m_bError = own.HasError() || baseType == CellBase::CellTypeError;
    if (!call->m_bError) return;
    result.Clear();
    Ref<CellBase> keepSecond;
    CellBase* second =
        FunctionArguments::SingleValue(FunctionHandler::WrittenArgument(call->m_pArgs, 1), keepSecond, error);
    if (Failed(error)) return;
    result.Write(second, stack, row, column, error);
}

}  // namespace

void IfErrorFunctionHandler::NumberFunctionCallback(CellBase*, double* result, int32_t index, int32_t,
                                                    ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                    uint32_t column, bool textIsInvalid, WorksheetError* error) {
    IfErrorValue(ResultOfKind::OfNumber(result, textIsInvalid), index, iterator, stack, row, column, error);
}

void IfErrorFunctionHandler::StringFunctionCallback(CellBase*, CellFormat* format, MutableString* result, int32_t index,
                                                    int32_t, ArgumentIterator* iterator, MutableArray* stack,
                                                    uint32_t row, uint32_t column, WorksheetError* error) {
    IfErrorValue(ResultOfKind::OfText(result, format), index, iterator, stack, row, column, error);
}

void IfErrorFunctionHandler::DateTimeFunctionCallback(CellBase*, ObjectRef* result, int32_t index, int32_t,
                                                      ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                      uint32_t column, WorksheetError* error) {
    IfErrorValue(ResultOfKind::OfDate(result), index, iterator, stack, row, column, error);
}

void IfErrorFunctionHandler::LogicalFunctionCallback(CellBase*, bool* result, int32_t index, int32_t,
                                                     ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                     uint32_t column, WorksheetError* error) {
    IfErrorValue(ResultOfKind::OfLogical(result), index, iterator, stack, row, column, error);
}

// --- the family -----------------------------------------------------------------------------

namespace FunctionFamilies {

Ref<FunctionHandler> newLogicalFunctionHandler(const FunctionRegistration& registration) {
    switch (registration.function) {
        case 250: return make<IfFunctionHandler>(registration);
        case 251: return make<AndFunctionHandler>(registration);
        case 252: return make<OrFunctionHandler>(registration);
        case 2012: return make<XorFunctionHandler>(registration);
        case 253: return make<NotFunctionHandler>(registration);
        case 254: return make<TrueFunctionHandler>(registration);
        case 255: return make<FalseFunctionHandler>(registration);
        case 256: return make<IfErrorFunctionHandler>(registration);
        default: return nullptr;
    }
}

}  // namespace FunctionFamilies

}  // namespace tsr
