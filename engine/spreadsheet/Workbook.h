#pragma once
// The spreadsheet document: the worksheets in tab order, the selected sheet, the named values,
// the country code and the default font read from a file.
//
// Each sheet operation runs in layers: a check (a failed check skips the edit silently), an undo
// hook (no workbook edit records an undo step), then Do, which changes the model and marks the
// workbook dirty. File readers call the Do and HighLevel operations directly.
#include <cstdint>
#include <vector>

#include "engine/foundation/OfficeDocument.h"
#include "engine/foundation/UndoAction.h"
#include "engine/spreadsheet/DependencyIndex.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class CellBase;
class CellFormat;
class ShiftReferencesContext;
class UnitTestHelper;

// One named value of a workbook: a name and a cell value (a cell, reference, range or array).
// A defined name: the workbook's, or one sheet's own (its scope), which formulas of that sheet
// find before a workbook name of the same spelling.
class NamedValue : public Object {
public:
    NamedValue(const String* name, CellBase* value, Worksheet* scope = nullptr);
    ~NamedValue() override;
    String* GetName() const { return m_psName.get(); }
    // Null for a name whose definition the engine cannot read (several areas, "#REF!"): it keeps
    // the definition's file text instead, so a save writes it back; its uses are "#NAME?".
    CellBase* GetValue() const { return m_pCellBase.get(); }
    String* GetUnreadDefinition() const { return m_psUnreadDefinition.get(); }
    // For a reader that holds a name's place before it reads its definition.
    void SetValue_(CellBase* value);
    void SetUnreadDefinition(const String* text) {
        m_psUnreadDefinition = text ? String::create(text->view()) : nullptr;
    }
    // The sheet the name belongs to; null for a name of the whole workbook.
    Worksheet* GetScope() const { return m_pScope.get(); }

private:
    Ref<String> m_psName;
    Ref<CellBase> m_pCellBase;
    Ref<Worksheet> m_pScope;
    Ref<String> m_psUnreadDefinition;
};

class Workbook : public OfficeDocument {
public:
    // Workbook::init.
    Workbook();
    ~Workbook() override;

    // --- the sheet list ----------------------------------------------------------------------------
    uint32_t GetWorksheetCount() const { return m_pWorksheets_->count(); }
    Worksheet* FindWorksheetByIndex(uint32_t index) const;
    // The position of that very sheet object, or -1.
    int32_t FindWorksheetIndex(const Worksheet* worksheet) const;
    // The first sheet whose name matches ignoring case, or null.
    Worksheet* FindWorksheetByName(const String* name) const;
    void GetSheetNames(MutableArray* names) const;
    Ref<String> GetSheetName(uint32_t index) const;
    uint32_t GetSelectedWorksheetIndex() const { return m_uiSelectedWorksheet; }

    // --- sheet operations --------------------------------------------------------------------------
    Ref<Worksheet> CreateWorksheet(const String* name, uint32_t columnHint, uint32_t rowHint);
    Ref<Worksheet> CreateEmptyWorksheet(const String* name) { return CreateWorksheet(name, 0, 0); }
    // A valid sheet name that no sheet of the workbook carries yet, in any letter case.
    bool CheckCreateWorksheetArguments(const String* name) const;
    void CreateNewWorksheetUndo() {}
    Ref<Worksheet> DoCreateWorksheet(const String* name, uint32_t columnHint, uint32_t rowHint, bool skipWriteBack);
    Ref<Worksheet> HighLevelCreateWorksheet(const String* name, uint32_t columnHint, uint32_t rowHint);

    void DeleteWorksheet(uint32_t index);
    bool CheckDeleteWorksheetArguments(uint32_t index) const { return index < GetWorksheetCount(); }
    void CreateDeleteWorksheetUndo(uint32_t /*index*/) {}
    void DoDeleteWorksheet(uint32_t index);
    void HighLevelDeleteWorksheet(uint32_t index);
    void InvalidateReferenceToWorksheet(uint32_t index);

    // to is an insertion point in the order before the move (the count appends).
    bool MoveWorksheet(uint32_t from, uint32_t to);
    bool CheckMoveWorksheetArguments(uint32_t from, uint32_t to) const;
    void CreateMoveWorksheetUndo(uint32_t /*from*/, uint32_t /*to*/) {}
    void DoMoveWorksheet(uint32_t from, uint32_t to);
    void HighLevelMoveWorksheet(uint32_t from, uint32_t to);

    void SelectWorksheet(uint32_t index);
    bool CheckSelectWorksheetArguments(uint32_t index) const { return index < GetWorksheetCount(); }
    void DoSelectWorksheet(uint32_t index);
    void HighLevelSelectWorksheet(uint32_t index);

    // Appends a sheet made elsewhere and takes it over; no check and no write-back.
    void AddWorksheet_(Worksheet* worksheet);

    // --- named values ------------------------------------------------------------------------------
    // Replaces any entry of that name (in any letter case) and scope; the new entry goes last. A
    // scope is a sheet of this workbook whose own name it is; null, the workbook's.
    void AddNamedValue(const String* name, CellBase* value, Worksheet* scope = nullptr);
    // A name defined by formula text without its "=" ("Sheet1!$A$1", "0.07", "OFFSET(Data!$A$1,0,0,3)"),
    // read as a formula of the scope's sheet (the first sheet for a workbook name) in the syntax in
    // force: a definition that is one reference or range is kept as it, any other as its formula.
    // A text that is no formula the engine reads is kept as that text (GetUnreadDefinition), but
    // for one that names another workbook or a table ("[1]Sheet!A1", "T[Col]"), which nothing
    // would write back with what it needs: false, adding nothing.
    bool AddNamedValueFromText(const String* name, const String* definition, Worksheet* scope);
    // The name as a formula of the sheet reads it: the sheet's own, else the workbook's. Without a
    // sheet, the workbook's only.
    NamedValue* FindNamedValue(const String* name, Worksheet* sheet = nullptr) const;
    // The entry of exactly that scope, or -1.
    int32_t FindNamedValueIndex(const String* name, Worksheet* scope = nullptr) const;
    void DeleteNamedValue(const String* name, Worksheet* scope = nullptr);
    uint32_t GetNamedValueCount() const { return m_pNamedValues->count(); }
    // Null past the end; entries in the order they were added.
    NamedValue* GetNamedValue(uint32_t index) const {
        return index < GetNamedValueCount() ? static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(index)) : nullptr;
    }

    // --- the function picker's catalogue (Workbook_Functions.cpp) -----------------------------------
    static Ref<String> GetFunctionGroupName(int32_t group);
    // Appends the listed groups in picker order.
    static void GetFunctionGroups(MutableArray* groups);
    // Appends the group's functions and sorts the whole list by name.
    static void GetGroupFunctions(int32_t group, MutableArray* functions);
    static void SortFunctions(MutableArray* functions);
    // Sorts positions low..high (inclusive) of the index block by the names they point to.
    static void SortFunctionsEx(MutableArray* functions, int32_t* block, int32_t low, int32_t high);
    static int32_t DoCompareFunctions(MutableArray* functions, int32_t a, int32_t b);

    // --- workbook-wide services --------------------------------------------------------------------
    // The file's date system: the one its reader found, or the attached modifier's; 1900 for a
    // new workbook. The workbook keeps it itself because every save replaces the modifier, and a
    // workbook saved and then saved again (or saved in the other format) must keep its serials.
    bool Use1904DateSystem() const;
    void SetUse1904DateSystem(bool flag) { m_bUse1904DateSystem = flag; }
    void ClearCache();
    // Between these, a clearing of every sheet's cached answers is noted and done once, at the
    // end: a reader turns each sheet's caching off and on again as it reads it, and each turn
    // cleared every sheet, so a workbook of thousands of sheets read in the square of their count.
    // Nothing may ask for a cached answer in between.
    void DeferCacheClearing();
    void EndDeferredCacheClearing();
    // After a cell of the sheet was stored by the cell-entry road: drops the answers that depend on
    // it (the whole workbook's when the dependency index has to be rebuilt first).
    void ClearCacheFrom(Worksheet* worksheet, uint32_t column, uint32_t row);
    DependencyIndex& GetDependencyIndex() { return m_Dependencies; }

    uint16_t GetCountry() const { return m_usCountry; }
    void SetCountry(uint16_t country) { m_usCountry = country; }
    CellFormat* GetDefaultFont() const { return m_pDefaultFont.get(); }
    void SetDefaultFont(CellFormat* font);

    // --- write-back to the structures of the file the workbook came from ---------------------------
    SpreadsheetModifier* GetSpreadsheetModifier() const;
    // The workbook owns the modifier; null detaches without telling the sheets.
    void SetSpreadsheetModifier(Ref<SpreadsheetModifier> modifier);
    Ref<LowLevelWorksheet> LowLevelCreateWorksheet(Worksheet* worksheet);
    void LowLevelDeleteWorksheet(uint32_t index);
    void LowLevelMoveWorksheet(uint32_t from, uint32_t to);
    void LowLevelSelectWorksheet(uint32_t index);
    // From now on edits change only the model.
    void DetachLowLevelWorkbook();

    // Every sheet's cells, then every named value, follow a movement of cells.
    void ShiftReferences(ShiftReferencesContext* context);
    // The ids of the functions at the top of the workbook's formulas, each once, in order of first
    // use; count (when given) receives their number.
    std::vector<int32_t> GetFunctionsUsed(uint32_t* count) const;

    // The sheet list itself, for undo records that put sheets back where they were: no check, no
    // write-back, no dirty marking. A removed sheet no longer belongs to the workbook.
    void InsertWorksheet_(Worksheet* worksheet, uint32_t index);
    Ref<Worksheet> RemoveWorksheet_(uint32_t index);

    // Built-in self-test of the function catalogue: the group list, group 0's name and functions.
    static void Test(UnitTestHelper* helper);
    static void testTest();

    // --- undo and redo ------------------------------------------------------------------------------
    void EnableUndo() { m_bUndoEnabled = true; }
    // The undo stack takes the record over; the redo stack is emptied.
    void AddUndo(Ref<UndoAction> record);
    bool Undo();
    bool Redo();
    // Null unless undo is enabled and a record waits.
    Ref<String> GetUndoDescription() const;
    Ref<String> GetRedoDescription() const;
    void TetherLastUndo();
    void TetherNextRedo();
    uint32_t GetUndoCount() const { return m_pUndoStack->count(); }
    uint32_t GetRedoCount() const { return m_pRedoStack->count(); }
    uint32_t GetUndoActionLimit() const { return m_uiUndoActionLimit; }

    // --- the model's byte stream (Workbook_Stream.cpp) -------------------------------------------
    // A new workbook from a stream of versions 0 to 20, or null; extra is handed to each sheet.
    static Ref<Workbook> LoadFromStream(BaseBinaryInputStream* stream, void* extra);

    // --- comma-separated text out (Worksheet_CSV.cpp) ----------------------------------------------
    // The file is written to a temporary sibling that replaces it only when complete, so a failed
    // save leaves the previous file as it was. False on any failure, with a message in errorText.
    static bool WriteWorksheetToCSVFile(Worksheet* worksheet, const String* fileName, MutableString* errorText);
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    Ref<Worksheet> addEmptyWorksheet(const String* name);
    Ref<String> newSheetName(uint32_t index) const;
    Ref<String> sheetNameAtIndex(uint32_t index) const;
    void deleteWorksheetAtIndex(uint32_t index);
    void markDirty();
    static bool saveDocumentToCSVFile(Worksheet* worksheet, const String* path, MutableString* errorText);
    static bool WriteWorksheetToCSVStream(Worksheet* worksheet, WSBaseOutputStream* stream, MutableString* errorText);

private:
    // The selection must always name a sheet (or be 0 when there is none).
    void ClampSelection();

    bool m_bUndoEnabled = false;
    uint32_t m_uiUndoActionLimit = 100;
    Ref<MutableArray> m_pUndoStack;
    Ref<MutableArray> m_pRedoStack;

    Ref<MutableArray> m_pWorksheets_;
    Ref<MutableArray> m_pNamedValues;
    uint16_t m_usCountry;
    Ref<CellFormat> m_pDefaultFont;
    uint32_t m_uiSelectedWorksheet = 0;
    DependencyIndex m_Dependencies;
    uint32_t m_uiCacheClearingDeferrals = 0;
    bool m_bCacheClearingDeferred = false;
    bool m_bUse1904DateSystem = false;
};

}  // namespace tsr
