#include "engine/spreadsheet/formula/FormulaEvaluation.h"

#include <cstdint>
#include <map>
#include <new>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/spreadsheet/ArrayFormulas.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"

namespace tsr::FormulaEvaluation {

namespace {

// Limits of one run of evaluation below the point where it started: the number of formula cells
// on the evaluation stack and the machine stack used (sanitizer builds use several times more per
// level than optimised ones, so the byte limit is what usually applies).
constexpr uint32_t kMaxStackEntries = 1000;
constexpr uintptr_t kMaxMachineStackBytes = 1u << 20;
// How many parked requests one outermost request may go through before it gives up.
constexpr uint32_t kMaxParkedRequests = 1u << 20;

enum class Kind { Text, Number, Date, Logical, BaseType };

struct Query {
    Kind kind;
    Ref<CellFormat> format;
    bool forceFormat = false;
    uint32_t row = 0;
    uint32_t column = 0;
    bool textIsInvalid = false;
    // A type request carries no place of its own unless a range handed the cell out.
    bool placed = false;
};

struct Answer {
    Ref<Object> object;  // the text or the date
    double number = 0.0;
    bool logical = false;
    int32_t type = CellBase::BaseTypeUnset;
    int32_t error = 0;
};

using Key = std::tuple<const Cell*, int, const CellFormat*, bool, uint32_t, uint32_t, bool>;
Key KeyOf(const Cell* cell, const Query& query) {
    return {cell,         static_cast<int>(query.kind), query.format.get(), query.forceFormat, query.row,
            query.column, query.textIsInvalid};
}

struct Parked {
    Ref<Cell> cell;
    Query query;
    // The cells that were waiting for it when it was parked: they are still under evaluation.
    std::vector<Ref<Cell>> waiting;
};

// The state of the outermost request in progress on this thread.
struct Session {
    bool active = false;
    uintptr_t base = 0;
    bool overflowed = false;
    Parked limit;  // the first cell met at the limit in the current attempt
    std::vector<Ref<Cell>> tainted;  // cells that may have cached an answer cut short
    std::map<Key, Answer> answers;  // answers of parked requests
    // How often each cell waits in a parked request's way down: such a cell met again is a cycle.
    std::unordered_map<const Cell*, uint32_t> waiting;
    // Where the formula cells handed out by position (a range walk) stand: such a cell is
    // evaluated there, not where the formula that walks the range stands.
    std::unordered_map<const Cell*, std::pair<uint32_t, uint32_t>> places;
};

thread_local Session t_session;

// The cell whose text is being made and its top node, while the node makes it.
struct Rendering {
    Cell* cell = nullptr;
    const CalculatedCell* node = nullptr;
};
thread_local Rendering t_rendering;

// The place of the innermost request that has one.
struct Place {
    bool known = false;
    uint32_t row = 0;
    uint32_t column = 0;
};
thread_local Place t_place;

void Wait(const Parked& parked, int32_t delta) {
    for (const Ref<Cell>& cell : parked.waiting) {
        uint32_t& count = t_session.waiting[cell.get()];
        count += static_cast<uint32_t>(delta);
        if (count == 0) t_session.waiting.erase(cell.get());
    }
}

bool IsWaiting(const Cell* cell) { return t_session.waiting.count(cell) != 0; }

uintptr_t Here() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

bool TooDeep(MutableArray* stack) {
    if (stack->count() >= kMaxStackEntries) return true;
    const uintptr_t here = Here();
    return t_session.base > here && t_session.base - here > kMaxMachineStackBytes;
}

Answer EmptyAnswer(int32_t error) {
    Answer answer;
    answer.error = error;
    return answer;
}

Answer Ask(Cell* cell, const Query& query, MutableArray* stack, WorksheetError* error);

// Whether the cell is an operand or an argument written in the formula being evaluated (the
// stack's last cell), rather than a cell of a sheet one of its references reached.
bool IsOperandOfEvaluatedFormula(const Cell* cell, MutableArray* stack) {
    Cell* parent = stack->count() > 0 ? cast<Cell>(stack->lastObject()) : nullptr;
    Ref<CalculatedCell> tree = parent ? parent->GetFormulaNode() : nullptr;
    if (!tree) return false;
    if (tree->GetLHS() == cell || tree->GetRHS() == cell) return true;
    for (uint32_t i = 0; i < tree->GetArgumentCount(); ++i)
        if (tree->GetArgument(i) == cell) return true;
    return false;
}

// Pushes the cell, asks its node, pops.
Answer Direct(Cell* cell, const Query& query, MutableArray* stack, WorksheetError* error) {
    Answer answer;
    Ref<CalculatedCell> node = cell->GetFormulaNode();
    // An array formula is one evaluation down to the operands written in it: {=SUM(A1:A3^2)*2}
    // reads A1:A3^2 element by element as {=SUM(A1:A3^2)} does. A cell its references reach is
    // evaluated as its own formula says.
    const bool arrayFormula = cell->IsArrayFormula_() ||
                              (CalculatedCell::EvaluatesArrayFormula() && IsOperandOfEvaluatedFormula(cell, stack));
    if (IsWaiting(cell) || !WorkbookHelper::PushCell(stack, cell)) {
        error->SetCircularReference();
        return answer;
    }
    struct PlaceScope {
        Place previous = t_place;
        ~PlaceScope() { t_place = previous; }
    } placeScope;
    if (query.kind != Kind::BaseType || query.placed) t_place = {true, query.row, query.column};
    if (node && ArrayFormulas::ShowsElements(cell)) {
        // An array formula's cell shows its element of the array, formatted as the cell is.
        const CalculatedCell::ArrayFormulaScope arrayFormula(true);
        if (Ref<Cell> element = ArrayFormulas::ElementCell(cell, stack, query.row, query.column, error)) {
            Query own = query;
            if (!query.forceFormat) {
                if (CellFormat* format = cell->GetFormat()) own.format = format;
                own.forceFormat = true;
            }
            answer = Ask(element.get(), own, stack, error);
        }
    } else if (node) {
        const CalculatedCell::ArrayFormulaScope arrayScope(arrayFormula);
        switch (query.kind) {
            case Kind::Text: {
                CellFormat* format = query.format;
                if (!query.forceFormat) {
                    if (CellFormat* own = cell->GetFormat()) format = own;
                }
                struct Scope {
                    Rendering previous = t_rendering;
                    ~Scope() { t_rendering = previous; }
                } scope;
                t_rendering = {cell, node.get()};
                answer.object = node->GetValue(format, stack, query.row, query.column, error);
                break;
            }
            case Kind::Number:
                answer.number = node->GetNumberValue(stack, query.row, query.column, query.textIsInvalid, error);
                break;
            case Kind::Date: answer.object = node->GetDateValue(stack, query.row, query.column, error); break;
            case Kind::Logical: answer.logical = node->GetLogicalValue(stack, query.row, query.column, error); break;
            case Kind::BaseType: answer.type = node->GetBaseType(stack, error); break;
        }
    }
    WorkbookHelper::PopCell(stack, cell);
    return answer;
}

// The same request through the cell's cached wrappers, as a fresh evaluation would ask it.
Answer Ask(Cell* cell, const Query& query, MutableArray* stack, WorksheetError* error) {
    Answer answer;
    switch (query.kind) {
        case Kind::Text:
            answer.object = cell->newValue(query.format, query.forceFormat, stack, query.row, query.column, error);
            break;
        case Kind::Number:
            answer.number = cell->GetNumberValue(stack, query.row, query.column, query.textIsInvalid, error);
            break;
        case Kind::Date: answer.object = cell->GetDateValue(stack, query.row, query.column, error); break;
        case Kind::Logical: answer.logical = cell->GetLogicalValue(stack, query.row, query.column, error); break;
        case Kind::BaseType: answer.type = cell->GetBaseType(stack, error); break;
    }
    return answer;
}

// Drops what a cell and the references and ranges of its own node cached. Nested formula cells
// are dropped only when they were on the way down themselves, so a deep tree is not walked again
// for every cell on the way.
void DropOwnAnswers(Cell* cell) {
    cell->CellBase::ClearCache();
    CalculatedCell* node = cell->GetDecodedFormulaNode_();
    if (!node) return;
    auto drop = [](CellBase* value) {
        if (value && (value->GetType() == CellBase::ValueKindReference || value->GetType() == CellBase::ValueKindRange))
            value->ClearCache();
    };
    drop(node->GetLHS());
    drop(node->GetRHS());
    for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) drop(node->GetArgument(i));
}

void DropTaintedAnswers() {
    std::vector<Ref<Cell>> tainted = std::move(t_session.tainted);
    t_session.tainted.clear();
    for (const Ref<Cell>& cell : tainted) DropOwnAnswers(cell);
}

Answer RunSessionRounds(Cell* cell, const Query& query, MutableArray* stack, WorksheetError* error,
                        int32_t initialError);

// The outermost request: evaluated, and, while it runs into the limit, the cell at the limit is
// evaluated on its own first and the request is tried again.
Answer RunSession(Cell* cell, const Query& query, MutableArray* stack, WorksheetError* error) {
    // Whatever ends the request, a raised exception included, ends the session.
    struct End {
        ~End() {
            std::vector<Ref<Cell>> tainted = std::move(t_session.tainted);
            Session& session = t_session;
            // Most requests park nothing and note no place: their maps stayed empty, and only the
            // scalars and the limit need resetting, not a whole session made anew.
            if (session.answers.empty() && session.waiting.empty() && session.places.empty() && !session.limit.cell &&
                session.limit.waiting.empty()) {
                session.active = false;
                session.base = 0;
                session.overflowed = false;
                session.limit.query = Query();
                session.tainted.clear();
            } else {
                session = Session();
            }
            for (const Ref<Cell>& cell : tainted) DropOwnAnswers(cell);
        }
    } end;
    t_session.active = true;
    t_session.base = Here();
    const int32_t initialError = error->GetErrorType();
    const uint32_t depth = stack->count();
    try {
        return RunSessionRounds(cell, query, stack, error, initialError);
    } catch (const std::bad_alloc&) {
        // A formula whose evaluation needs more memory than there is shows an error value, like
        // one too deep to finish, rather than an empty cell; the cells it was inside of come off
        // the stack, and nothing they began caches.
        while (stack->count() > depth) stack->removeLastObject();
        DropTaintedAnswers();
        error->SetErrorType(ErrorTooDeep);
        return EmptyAnswer(ErrorTooDeep);
    }
}

Answer RunSessionRounds(Cell* cell, const Query& query, MutableArray* stack, WorksheetError* error,
                        int32_t initialError) {
    std::vector<Parked> parked;
    Answer answer;
    for (uint32_t rounds = 0;; ++rounds) {
        t_session.overflowed = false;
        t_session.limit = Parked();
        if (rounds > kMaxParkedRequests) {
            DropTaintedAnswers();
            error->SetErrorType(ErrorTooDeep);
            answer = EmptyAnswer(ErrorTooDeep);
            break;
        }
        if (parked.empty()) {
            error->SetErrorType(initialError);
            answer = Direct(cell, query, stack, error);
            if (!t_session.overflowed) break;
        } else {
            Parked& top = parked.back();
            WorksheetError ownError;
            Ref<MutableArray> ownStack = MutableArray::create();
            Answer result = Ask(top.cell, top.query, ownStack, &ownError);
            if (!t_session.overflowed) {
                result.error = ownError.GetErrorType();
                t_session.answers[KeyOf(top.cell, top.query)] = std::move(result);
                Wait(top, -1);
                parked.pop_back();
                continue;
            }
        }
        DropTaintedAnswers();
        Parked limit = std::move(t_session.limit);
        if (!limit.cell) continue;
        if (limit.cell.get() == cell || IsWaiting(limit.cell)) {
            // The cell at the limit is already waiting for this very evaluation: a cycle.
            t_session.answers[KeyOf(limit.cell, limit.query)] = EmptyAnswer(WorksheetError::ErrorCircular);
        } else {
            Wait(limit, 1);
            parked.push_back(std::move(limit));
        }
    }
    return answer;
}

Answer Evaluate(Cell* cell, const Query& asked, MutableArray* stack, WorksheetError* error) {
    // A cell reached through a range gives the value it shows, whichever formula asks: =ABS(A1:A9)
    // in B3 is ABS(A3) to a SUM(B1:B9) anywhere, and ROW() there is 3.
    Query query = asked;
    if (!t_session.places.empty()) {
        auto place = t_session.places.find(cell);
        if (place != t_session.places.end()) {
            std::tie(query.row, query.column) = place->second;
            query.placed = true;
        }
    }
    Ref<MutableArray> ownStack;
    if (!stack) {
        ownStack = MutableArray::create();
        stack = ownStack;
    }
    if (!t_session.active) return RunSession(cell, query, stack, error);
    if (!TooDeep(stack)) return Direct(cell, query, stack, error);
    auto known = t_session.answers.find(KeyOf(cell, query));
    if (known != t_session.answers.end()) {
        if (known->second.error != 0) error->SetErrorType(known->second.error);
        return known->second;
    }
    if (!t_session.overflowed) {
        t_session.overflowed = true;
        t_session.limit.cell = cell;
        t_session.limit.query = query;
        for (const Ref<Object>& entry : stack->objects()) {
            if (Cell* onStack = cast<Cell>(entry.get())) t_session.limit.waiting.push_back(onStack);
        }
    }
    // The cell itself caches the cut-short answer on its way back, as does everything above it.
    t_session.tainted.push_back(cell);
    for (const Ref<Object>& entry : stack->objects()) {
        if (Cell* onStack = cast<Cell>(entry.get())) t_session.tainted.push_back(onStack);
    }
    error->SetErrorType(ErrorTooDeep);
    return EmptyAnswer(ErrorTooDeep);
}

Query MakeQuery(Kind kind, uint32_t row, uint32_t column) {
    Query query;
    query.kind = kind;
    query.row = row;
    query.column = column;
    return query;
}

}  // namespace

Ref<String> Text(Cell* cell, CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                 WorksheetError* error) {
    Query query = MakeQuery(Kind::Text, row, column);
    query.format = format;
    query.forceFormat = forceFormat;
    return cast<String>(Evaluate(cell, query, stack, error).object);
}

double Number(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
              WorksheetError* error) {
    Query query = MakeQuery(Kind::Number, row, column);
    query.textIsInvalid = textIsInvalid;
    return Evaluate(cell, query, stack, error).number;
}

Ref<Date> DateValue(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return cast<Date>(Evaluate(cell, MakeQuery(Kind::Date, row, column), stack, error).object);
}

bool Logical(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return Evaluate(cell, MakeQuery(Kind::Logical, row, column), stack, error).logical;
}

int32_t BaseType(Cell* cell, MutableArray* stack, WorksheetError* error) {
    return Evaluate(cell, MakeQuery(Kind::BaseType, 0, 0), stack, error).type;
}

void NoteCellPlace(const Cell* cell, uint32_t row, uint32_t column) {
    if (t_session.active && cell->GetCellType() == CellBase::CellTypeFormula)
        t_session.places.insert_or_assign(cell, std::make_pair(row, column));
}

bool CurrentPlace(uint32_t* row, uint32_t* column) {
    if (!t_place.known) return false;
    *row = t_place.row;
    *column = t_place.column;
    return true;
}

void KeepRenderedNumber(const CalculatedCell* node, double number) {
    if (t_rendering.node == node && t_rendering.cell) t_rendering.cell->KeepNumberValue(number);
}

}  // namespace tsr::FormulaEvaluation
