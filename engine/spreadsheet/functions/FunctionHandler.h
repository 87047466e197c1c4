#pragma once
// Worksheet functions as shared handler objects. A handler carries a function's identity and
// limits (id, name, group, result type, argument counts) and the callbacks that fold the call's
// arguments into a result; it keeps nothing between calls. Whatever one call must remember lives
// in the call iterator that newArgumentIterator makes for that call.
//
// A working handler is made from its row of the function table (FunctionCatalogue), which holds
// the function's identity and limits; see README.md in this folder.
//
// The formula node drives a call: it finds the handler by id, asks GetType, checks the number of
// written arguments against m_uiMinArgs..m_uiMaxArgs, flattens ranges and array constants into
// their cells (unless m_bPassRangesAsIs) and hands the values one by one to the iterator, which
// forwards each to the callback of the requested kind. With no values the iterator is called once
// with a null argument, index 0 and count 0. A callback ends the call only by setting an error.
//
// The registry is one process-wide ordered list, built on first use; lookups answer the first
// registration of an id or a name.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CellBase;
class CellContext;
class CellFormat;
class FunctionHandler;
class ObjectRef;
struct FunctionRegistration;
class WorksheetError;

// The base of the call iterators: each operation does nothing.
class ArgumentIterator : public Object {
public:
    virtual void IterateNumeric(CellBase* argument, double* result, int32_t index, int32_t count, MutableArray* stack,
                                uint32_t row, uint32_t column, bool textIsInvalid, WorksheetError* error);
    virtual void IterateString(CellBase* argument, CellFormat* format, MutableString* result, int32_t index,
                               int32_t count, MutableArray* stack, uint32_t row, uint32_t column,
                               WorksheetError* error);
    virtual void IterateDateTime(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                 MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    virtual void IterateLogical(CellBase* argument, bool* result, int32_t index, int32_t count, MutableArray* stack,
                                uint32_t row, uint32_t column, WorksheetError* error);
};

// The iterator every call uses: forwards each value to the handler's callback of the same kind,
// with itself as the call's state. Handlers that keep state during a call derive from it.
class FunctionHandlerArgumentIterator : public ArgumentIterator {
public:
    // Neither is owned: both outlive the call.
    FunctionHandlerArgumentIterator(FunctionHandler* handler, Array* args);

    void IterateNumeric(CellBase* argument, double* result, int32_t index, int32_t count, MutableArray* stack,
                        uint32_t row, uint32_t column, bool textIsInvalid, WorksheetError* error) override;
    void IterateString(CellBase* argument, CellFormat* format, MutableString* result, int32_t index, int32_t count,
                       MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
    void IterateDateTime(CellBase* argument, ObjectRef* result, int32_t index, int32_t count, MutableArray* stack,
                         uint32_t row, uint32_t column, WorksheetError* error) override;
    void IterateLogical(CellBase* argument, bool* result, int32_t index, int32_t count, MutableArray* stack,
                        uint32_t row, uint32_t column, WorksheetError* error) override;

    FunctionHandler* m_pFunctionHandler;
    // The node's written arguments, before flattening.
    Array* m_pArgs;
};

class FunctionHandler : public Object {
public:
    // Function groups.
    static constexpr int32_t GroupGeneral = 0;
    static constexpr int32_t GroupMathematical = 1;
    static constexpr int32_t GroupStatistical = 2;
    static constexpr int32_t GroupTrigonometric = 3;
    static constexpr int32_t GroupString = 4;
    static constexpr int32_t GroupLogical = 5;
    static constexpr int32_t GroupDateTime = 6;
    static constexpr int32_t GroupFinancial = 7;
    static constexpr int32_t GroupBaseConversion = 8;
    static constexpr int32_t GroupUnimplemented = 9;
    static constexpr int32_t GroupEngineering = 10;
    // Result base type decided per call by the handler's GetType.
    static constexpr int32_t BaseTypePerCall = 100;
    static constexpr uint32_t UnlimitedArgs = 0xFFFFFFFFu;

    // init: name and description are copied (either may be null).
    FunctionHandler(int32_t group, int32_t function, const String* name, int32_t baseType, int32_t displayType,
                    uint32_t minArgs, uint32_t maxArgs, const String* description);
    // A working function's handler, from its row of the function table.
    explicit FunctionHandler(const FunctionRegistration& registration);

    // --- the registry -----------------------------------------------------------------
    // Builds the registry when there is none; otherwise nothing.
    static void AddFunctions();
    // Appends to the registry (which keeps the handler), creating an empty one when there is none.
    static void AddFunction(Ref<FunctionHandler> handler);
    // The first registration of the id / the name (case-insensitive); null when there is none.
    static FunctionHandler* FindFunctionHandler(int32_t function);
    static FunctionHandler* FindFunctionHandlerByName(const String* name);
    // Whether the id names a function that nothing computes, so that every call of it shows
    // "#NAME?": an unimplemented handler answers it, or no handler does and the formula node does
    // not compute it either.
    static bool IsUnimplementedFunction(int32_t function);
    // The registry list; null before it is built and after CleanUp.
    static MutableArray* get_pFunctions();
    static void set_pFunctions(Ref<MutableArray> functions);
    // Drops the registry; the next lookup builds it again.
    static void CleanUp();

    // --- the call protocol ------------------------------------------------------------
    // A new iterator for one call over count values.
    virtual Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count);
    // The result's base type; writes m_eDisplayType through displayType when it is given.
    virtual int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                            WorksheetError* error);
    // The callbacks; the base versions do nothing. result may be null.
    virtual void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                        ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                        bool textIsInvalid, WorksheetError* error);
    virtual void StringFunctionCallback(CellBase* argument, CellFormat* format, MutableString* result, int32_t index,
                                        int32_t count, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                        uint32_t column, WorksheetError* error);
    virtual void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                          ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                          uint32_t column, WorksheetError* error);
    virtual void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                         ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                         WorksheetError* error);

    int32_t GetFunctionGroup() const { return m_eFunctionGroup; }
    int32_t GetFunction() const { return m_eFunction; }
    String* GetName() const { return m_psName.get(); }
    String* GetDescription() const { return m_psDescription.get(); }
    int32_t GetBaseType() const { return m_eBaseType; }
    int32_t GetDisplayType() const { return m_eDisplayType; }
    int32_t GetDateFormatType() const { return m_eDateFormatType; }
    int32_t GetTimeFormatType() const { return m_eTimeFormatType; }
    uint32_t GetMinArgs() const { return m_uiMinArgs; }
    uint32_t GetMaxArgs() const { return m_uiMaxArgs; }
    bool GetPassRangesAsIs() const { return m_bPassRangesAsIs; }
    // True when the number of written arguments lies within the handler's limits.
    bool AcceptsArgumentCount(uint32_t count) const { return count >= m_uiMinArgs && count <= m_uiMaxArgs; }

    int32_t m_eFunctionGroup;
    int32_t m_eFunction;
    Ref<String> m_psName;
    Ref<String> m_psDescription;
    int32_t m_eBaseType;
    int32_t m_eDisplayType;
    int32_t m_eDateFormatType = 0;
    int32_t m_eTimeFormatType = 0;
    uint32_t m_uiMinArgs;
    uint32_t m_uiMaxArgs;
    bool m_bPassRangesAsIs = false;

    // A present argument: neither null nor the null marker.
    static CellBase* Argument(Object* value);
    // The written argument at index, or null.
    static CellBase* WrittenArgument(Array* args, uint32_t index);
    static uint32_t WrittenArgumentCount(Array* args) { return args ? args->count() : 0; }
};

// Every name the library accepts in formulas but does not compute: group 9, base type -2, any
// number of arguments, and each callback sets "#NAME?".
class UnimplmenetedFunctionHandler : public FunctionHandler {
public:
    UnimplmenetedFunctionHandler(int32_t function, const String* name);

    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    void StringFunctionCallback(CellBase* argument, CellFormat* format, MutableString* result, int32_t index,
                                int32_t count, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                uint32_t column, WorksheetError* error) override;
    void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                  WorksheetError* error) override;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ROW (51) and COLUMN (52): the 1-based row or column of the argument reference or range, or of
// the formula itself without an argument. Ranges reach it as written.
class GeneralFunctionHandler : public FunctionHandler {
public:
    static constexpr int32_t FunctionRow = 51;
    static constexpr int32_t FunctionColumn = 52;

    explicit GeneralFunctionHandler(const FunctionRegistration& registration);

    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

}  // namespace tsr
