/*
 * Carries a call's values from its iterator to the handler's callback, and finds the handler for
 * an id or a name. Both lookups first have the registry built, then answer from an index over that
 * one list, remade when the list's address or entry count no longer matches. The indexes hold
 * plain pointers, so it is the list that keeps the handlers alive. Replacing or dropping the list
 * therefore goes through set_pFunctions, which makes both indexes stale. The ready-made handlers
 * at the end answer "#NAME?" or a cell position.
 */
#include "engine/spreadsheet/functions/FunctionHandler.h"

#include <string>
#include <unordered_map>

#include "engine/foundation/ObjectRef.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

// --- iterators ------------------------------------------------------------------------

void ArgumentIterator::IterateNumeric(CellBase*, double*, int32_t, int32_t, MutableArray*, uint32_t, uint32_t, bool,
                                      WorksheetError*) {}
void ArgumentIterator::IterateString(CellBase*, CellFormat*, MutableString*, int32_t, int32_t, MutableArray*, uint32_t,
                                     uint32_t, WorksheetError*) {}
void ArgumentIterator::IterateDateTime(CellBase*, ObjectRef*, int32_t, int32_t, MutableArray*, uint32_t, uint32_t,
                                       WorksheetError*) {}
void ArgumentIterator::IterateLogical(CellBase*, bool*, int32_t, int32_t, MutableArray*, uint32_t, uint32_t,
                                      WorksheetError*) {}

FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator(FunctionHandler* handler, Array* args)
    : m_pFunctionHandler(handler), m_pArgs(args) {}

void FunctionHandlerArgumentIterator::IterateNumeric(CellBase* argument, double* result, int32_t index, int32_t count,
                                                     MutableArray* stack, uint32_t row, uint32_t column,
                                                     bool textIsInvalid, WorksheetError* error) {
    // Without a handler the value is dropped, and result and error keep what the caller put there.
    // Passing this lets a callback reach the state that a derived iterator keeps for the call.
    if (m_pFunctionHandler)
        m_pFunctionHandler->NumberFunctionCallback(argument, result, index, count, this, stack, row, column,
                                                   textIsInvalid, error);
}

void FunctionHandlerArgumentIterator::IterateString(CellBase* argument, CellFormat* format, MutableString* result,
                                                    int32_t index, int32_t count, MutableArray* stack, uint32_t row,
                                                    uint32_t column, WorksheetError* error) {
    if (m_pFunctionHandler)
        m_pFunctionHandler->StringFunctionCallback(argument, format, result, index, count, this, stack, row, column,
                                                   error);
}

void FunctionHandlerArgumentIterator::IterateDateTime(CellBase* argument, ObjectRef* result, int32_t index,
                                                      int32_t count, MutableArray* stack, uint32_t row, uint32_t column,
                                                      WorksheetError* error) {
    if (m_pFunctionHandler)
        m_pFunctionHandler->DateTimeFunctionCallback(argument, result, index, count, this, stack, row, column, error);
}

void FunctionHandlerArgumentIterator::IterateLogical(CellBase* argument, bool* result, int32_t index, int32_t count,
                                                     MutableArray* stack, uint32_t row, uint32_t column,
                                                     WorksheetError* error) {
    if (m_pFunctionHandler)
        m_pFunctionHandler->LogicalFunctionCallback(argument, result, index, count, this, stack, row, column, error);
}

// --- the handler ----------------------------------------------------------------------

namespace {
// Null stays null instead of becoming an empty text; the name lookup treats the two alike.
Ref<String> CopyOfHandlerText(const String* text) { return text ? text->copy() : nullptr; }
}  // namespace

FunctionHandler::FunctionHandler(int32_t group, int32_t function, const String* name, int32_t baseType,
                                 int32_t displayType, uint32_t minArgs, uint32_t maxArgs, const String* description)
    : m_eFunctionGroup(group),
      m_eFunction(function),
      m_psName(CopyOfHandlerText(name)),
      m_psDescription(CopyOfHandlerText(description)),
      m_eBaseType(baseType),
      m_eDisplayType(displayType),
      m_uiMinArgs(minArgs),
      m_uiMaxArgs(maxArgs) {}

// The date format type is not read from the row, so it keeps its default of 0, unlike the time
// format type.
FunctionHandler::FunctionHandler(const FunctionRegistration& registration)
    : m_eFunctionGroup(registration.group),
      m_eFunction(registration.function),
      m_psName(registration.name ? String::literal(registration.name) : nullptr),
      m_psDescription(registration.description ? String::literal(registration.description) : nullptr),
      m_eBaseType(registration.baseType),
      m_eDisplayType(registration.displayType),
      m_eTimeFormatType(registration.timeFormatType),
      m_uiMinArgs(registration.minArgs),
      m_uiMaxArgs(registration.maxArgs),
      m_bPassRangesAsIs(registration.passRangesAsIs) {}

Ref<ArgumentIterator> FunctionHandler::newArgumentIterator(Array* args, int32_t /*count*/) {
    // The handler is shared between calls, so each call gets an iterator of its own. The count is
    // not needed here because every Iterate call brings its own index and count.
    return make<FunctionHandlerArgumentIterator>(this, args);
}

int32_t FunctionHandler::GetType(Array* /*args*/, MutableArray* /*stack*/, CellContext* /*context*/,
                                 int32_t* displayType, WorksheetError* /*error*/) {
    if (displayType) *displayType = m_eDisplayType;
    // Answers the stored type as it is. A handler registered with BaseTypePerCall has to override
    // this, or its caller would get the marker 100 as the type.
    return m_eBaseType;
}

// A handler overrides just the kinds it can compute. For the others these empty versions leave the
// result as the caller set it and report no error.
void FunctionHandler::NumberFunctionCallback(CellBase*, double*, int32_t, int32_t, ArgumentIterator*, MutableArray*,
                                             uint32_t, uint32_t, bool, WorksheetError*) {}
void FunctionHandler::StringFunctionCallback(CellBase*, CellFormat*, MutableString*, int32_t, int32_t,
                                             ArgumentIterator*, MutableArray*, uint32_t, uint32_t, WorksheetError*) {}
void FunctionHandler::DateTimeFunctionCallback(CellBase*, ObjectRef*, int32_t, int32_t, ArgumentIterator*,
                                               MutableArray*, uint32_t, uint32_t, WorksheetError*) {}
void FunctionHandler::LogicalFunctionCallback(CellBase*, bool*, int32_t, int32_t, ArgumentIterator*, MutableArray*,
                                              uint32_t, uint32_t, WorksheetError*) {}

CellBase* FunctionHandler::Argument(Object* value) {
    // The null marker is a real object, so a test for a null pointer alone would let it through to
    // the cast.
    if (!value || value == Null::null()) return nullptr;
    return cast<CellBase>(value);
}

CellBase* FunctionHandler::WrittenArgument(Array* args, uint32_t index) {
    // Indexes start at 0, so with two written arguments index 2 already answers null. An argument
    // left out in between can answer null too; WrittenArgumentCount tells the two cases apart.
    if (!args || index >= args->count()) return nullptr;
    return Argument(args->objectAtIndex(index));
}

// --- the registry ---------------------------------------------------------------------

namespace {

Ref<MutableArray>& Registry() {
    // Made on the first call, so it does not depend on the order in which static objects are
    // initialised. It is handed out by reference so that set_pFunctions can replace the list
    // itself.
    static Ref<MutableArray> functions;
    return functions;
}

// Lookups by id are made for every request on every function node, so they go through an index
// that keeps the first registration of each id. It is rebuilt whenever the list it was made
// for is replaced or has grown.
struct IdIndex {
    // Only compared with the current list's address and never followed, so it may outlast the list
    // it was taken from.
    const MutableArray* list = nullptr;
    uint32_t count = 0;
    std::unordered_map<int32_t, FunctionHandler*> handlers;
};

IdIndex& Index() {
    static IdIndex index;
    return index;
}

void ResetIndex() {
    IdIndex& index = Index();
    index.list = nullptr;
    index.count = 0;
    index.handlers.clear();
}

// Formulas look their function names up one call at a time while a workbook is read, and a
// comparison through the collator costs as much as parsing the rest of the call, so names go
// through an index too: keyed on each name's collation key, which is equal exactly when the
// collator calls two names equal, and so made again when the locale changes as well as when the
// list does. An empty name matches only an empty name, as a comparison would have it.
struct HandlerNameIndexState {
    const MutableArray* list = nullptr;
    uint32_t count = 0;
    // Compared as a pointer, not as text: the index counts as current only while CurrentLocale
    // answers this same address.
    const char* locale = nullptr;
    std::unordered_map<std::string, FunctionHandler*> handlers;
    // Kept outside the map because no collation key is made for an empty or missing name.
    FunctionHandler* emptyNamed = nullptr;
    // Names as they were asked for, with what they found (null: nothing): a workbook's formulas
    // ask for the same few names again and again, and a collation key costs more than the rest of
    // the look-up. Emptied with the index; bounded, as the names asked for come from files.
    std::unordered_map<std::u16string, FunctionHandler*> asked;
};

constexpr size_t kAskedFunctionNamesKept = 4096;

HandlerNameIndexState& HandlerNameIndex() {
    static HandlerNameIndexState index;
    return index;
}

bool IsEmptyHandlerName(const String* name) { return !name || name->length() == 0; }

bool RegistryExists() {
    // The slot may hold the null marker as well as null; both count as no registry, so AddFunction
    // starts a new list in either case.
    const Ref<MutableArray>& functions = Registry();
    return functions && functions.get() != static_cast<Object*>(Null::null());
}

}  // namespace

MutableArray* FunctionHandler::get_pFunctions() { return Registry().get(); }

void FunctionHandler::set_pFunctions(Ref<MutableArray> functions) {
    // This may release the old handlers, so the id index is emptied right after it. The name index
    // still holds their pointers for a while, but its next lookup finds the list changed and
    // clears them before reading any.
    Registry() = std::move(functions);
    ResetIndex();
    // A new list may be made where the old one was, with as many entries: the index must not
    // take it for the one it was made from.
    HandlerNameIndex().list = nullptr;
}

void FunctionHandler::AddFunction(Ref<FunctionHandler> handler) {
    // A creator that answers no handler can be passed straight in: nothing is added.
    if (!handler) return;
    if (!RegistryExists()) set_pFunctions(MutableArray::create());
    // A duplicate id or name is appended, not refused, but the earlier entry goes on answering.
    // The higher count makes both indexes rebuild at their next lookup.
    Registry()->addObject(std::move(handler));
}

void FunctionHandler::CleanUp() {
    // Emptying the list first releases its handlers even if someone else still holds the list.
    if (Registry()) Registry()->removeAllObjects();
    set_pFunctions(nullptr);
}

FunctionHandler* FunctionHandler::FindFunctionHandler(int32_t function) {
    AddFunctions();
    MutableArray* functions = get_pFunctions();
    if (!functions) return nullptr;
    IdIndex& index = Index();
    // Swapping an entry in place changes neither the address nor the count and would go unnoticed,
    // so such a change has to go through set_pFunctions.
    if (index.list != functions || index.count != functions->count()) {
        ResetIndex();
        for (const Ref<Object>& entry : functions->objects()) {
            auto* handler = cast<FunctionHandler>(entry.get());
            if (handler) index.handlers.emplace(handler->m_eFunction, handler);  // the first one stays
        }
        // Recorded only after the map is filled, so a rebuild that is cut short is started again
        // by the next lookup.
        index.list = functions;
        index.count = functions->count();
    }
    auto found = index.handlers.find(function);
    return found == index.handlers.end() ? nullptr : found->second;
}

FunctionHandler* FunctionHandler::FindFunctionHandlerByName(const String* name) {
    AddFunctions();
    MutableArray* functions = get_pFunctions();
    if (!functions) return nullptr;
    HandlerNameIndexState& index = HandlerNameIndex();
    const char* locale = text::CurrentLocale();
    if (index.list != functions || index.count != functions->count() || index.locale != locale) {
        // All three go together, since each points into the old list. Remembered misses must go as
        // well: a name that found nothing before may have been registered since.
        index.handlers.clear();
        index.asked.clear();
        index.emptyNamed = nullptr;
        for (const Ref<Object>& entry : functions->objects()) {
            auto* handler = cast<FunctionHandler>(entry.get());
            if (!handler) continue;
            const String* handlerName = handler->m_psName.get();
            if (!IsEmptyHandlerName(handlerName))
                index.handlers.emplace(text::LocalizedCaseInsensitiveKey(handlerName->view()), handler);
            else if (!index.emptyNamed) index.emptyNamed = handler;  // the first one stays, as above
        }
        index.list = functions;
        index.count = functions->count();
        index.locale = locale;
    }
    if (IsEmptyHandlerName(name)) return index.emptyNamed;
    const std::u16string_view asked = name->view();
    // This first look compares the exact spelling and needs no collation key. "SUM" and "Sum"
    // therefore take an entry each, though both lead to the same handler.
    if (auto known = index.asked.find(std::u16string(asked)); known != index.asked.end()) return known->second;
    auto found = index.handlers.find(text::LocalizedCaseInsensitiveKey(asked));
    FunctionHandler* handler = found == index.handlers.end() ? nullptr : found->second;
    // Cleared before the insert, so the map never exceeds the limit: with 4096 names kept, the
    // next new one empties it and is stored alone. Only speed is lost, as the handlers map still
    // has every answer.
    if (index.asked.size() >= kAskedFunctionNamesKept) index.asked.clear();
    index.asked.emplace(std::u16string(asked), handler);
    return handler;
}

// --- names without a computation ----------------------------------------------------------

bool FunctionHandler::IsUnimplementedFunction(int32_t function) {
    // Asked first because the formula node computes these ids itself: they count as implemented
    // even with no handler or with an unimplemented one.
    if (CalculatedCell::IsBuiltInFunction(function)) return false;
    const FunctionHandler* handler = FindFunctionHandler(function);
    return !handler || handler->GetFunctionGroup() == GroupUnimplemented;
}

// Limits from 0 to UnlimitedArgs accept any number of arguments, so a call gets as far as the
// callback and its name error instead of failing on the count. The temporary description lives
// until the base constructor returns, which is enough because that constructor copies it.
UnimplmenetedFunctionHandler::UnimplmenetedFunctionHandler(int32_t function, const String* name)
    : FunctionHandler(GroupUnimplemented, function, name, CellBase::BaseTypeUnset, 0, 0, UnlimitedArgs,
                      String::literal(u"NOT IMPLEMENTED").get()) {}

void UnimplmenetedFunctionHandler::NumberFunctionCallback(CellBase*, double*, int32_t, int32_t, ArgumentIterator*,
                                                          MutableArray*, uint32_t, uint32_t, bool,
                                                          WorksheetError* error) {
    // Set without looking at the argument, so a call with no values, which still arrives once with
    // a null argument, reports it too.
    if (error) error->SetInvalidName();
}

void UnimplmenetedFunctionHandler::StringFunctionCallback(CellBase*, CellFormat*, MutableString*, int32_t, int32_t,
                                                          ArgumentIterator*, MutableArray*, uint32_t, uint32_t,
                                                          WorksheetError* error) {
    if (error) error->SetInvalidName();
}

void UnimplmenetedFunctionHandler::DateTimeFunctionCallback(CellBase*, ObjectRef*, int32_t, int32_t, ArgumentIterator*,
                                                            MutableArray*, uint32_t, uint32_t, WorksheetError* error) {
    if (error) error->SetInvalidName();
}

void UnimplmenetedFunctionHandler::LogicalFunctionCallback(CellBase*, bool*, int32_t, int32_t, ArgumentIterator*,
                                                           MutableArray*, uint32_t, uint32_t, WorksheetError* error) {
    if (error) error->SetInvalidName();
}

// --- ROW and COLUMN -----------------------------------------------------------------------

GeneralFunctionHandler::GeneralFunctionHandler(const FunctionRegistration& registration)
    : FunctionHandler(registration) {}

void GeneralFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t, int32_t,
                                                    ArgumentIterator*, MutableArray*, uint32_t row, uint32_t column,
                                                    bool, WorksheetError* error) {
    // Without an argument the formula's own position is the answer. These are 0-based, and a
    // double holds every uint32_t exactly.
    double resultRow = row;
    double resultColumn = column;
    if (argument) {
        if (auto* range = cast<CellRange>(argument); range && argument->GetType() == CellBase::ValueKindRange) {
            // An invalid range has no place to tell.
            if (!range->GetValid()) {
                if (error) error->SetInvalidReference();
            } else {
                // A range answers with its top left cell: for B3:D9 this gives row 2 and column 1,
                // so ROW shows 3 and COLUMN shows 2.
                resultRow = range->GetTopRow();
                resultColumn = range->GetLeftCol();
            }
        } else if (auto* reference = cast<CellReference>(argument);
                   reference && argument->GetType() == CellBase::ValueKindReference) {
            if (!reference->GetValid()) {
                if (error) error->SetInvalidReference();
            } else {
                resultRow = reference->GetRow();
                resultColumn = reference->GetCol();
            }
        } else if (error) {
            // Any other kind of value, such as a plain number, has no position.
            error->SetInvalidArgs();
        }
    }
    // Also stops on an error that was already set before this call, and leaves the result
    // unwritten.
    if (error && error->HasError()) return;
    if (!result) return;
    // The step from 0-based to 1-based happens only here, so the values above must stay 0-based.
    // With any other function id the result is left alone.
    if (m_eFunction == FunctionColumn) *result = resultColumn + 1;
    else if (m_eFunction == FunctionRow) *result = resultRow + 1;
}

}  // namespace tsr
