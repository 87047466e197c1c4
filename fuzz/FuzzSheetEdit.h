#pragma once
// The edit check of the spreadsheet's two file forms: a script of the edits a person makes on a
// workbook (typing a number or a text into a cell, inserting and deleting rows and columns,
// adding, renaming, moving and deleting sheets, saving), applied to the workbook model one after
// the other. The script keeps its own record of every sheet's name and cells; after each edit the
// model must hold what the record says, and at each save (and at the end) the book is written as
// .xlsx or .xls, read again by our reader, and the book read must hold the same. The book read
// goes on as the edited one, as a document does once it is saved and opened again.
//
// The input: the first byte's low bit chooses the form (0 .xlsx, 1 .xls), then one byte an edit
// chooses it and the next bytes give its arguments (EditScript: past the end every read is 0).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "fuzz/FuzzEditCheck.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr::fuzzing {

class SheetEditCheck : public EditCheckReport {
public:
    bool Start(bool xls) {
        m_xls = xls;
        m_book = m_xls ? XLSReaderWriter::NewWorkbookForXLS() : XLSXReaderWriter::NewWorkbookForXLSX();
        if (!m_book) return fail("no new book"), false;
        // A new book may come with a sheet of its own.
        for (uint32_t i = 0; i < m_book->GetWorksheetCount(); ++i)
            if (Ref<String> name = m_book->GetSheetName(i)) m_sheets.push_back({name->u16(), {}});
        for (const char16_t* name : {u"First", u"Second"}) addSheet(name);
        return true;
    }

    void Compare(const std::string& when) { compare(m_book.get(), when); }
    void SaveAndReadBack(const std::string& when) { saveAndReadBack(when); }
    void Edit(EditScript& script) { edit(script); }

private:
    using Cells = std::map<std::pair<uint32_t, uint32_t>, std::u16string>;  // (column, row) to text
    struct SheetRecord {
        std::u16string name;
        Cells cells;
    };

    void addSheet(const std::u16string& name) {
        Ref<String> text = String::create(name);
        if (!m_book->CheckCreateWorksheetArguments(text.get())) return;
        Ref<Worksheet> added = m_book->CreateEmptyWorksheet(text.get());
        if (!added) return fail("a sheet could not be added");
        // The book places a new sheet where it places it (beside the selected one); the record
        // follows.
        const int32_t at = m_book->FindWorksheetIndex(added.get());
        if (at < 0 || uint32_t(at) > m_sheets.size()) return fail("a sheet added is not in the book");
        m_sheets.insert(m_sheets.begin() + at, {name, {}});
    }

    std::u16string sheetName(EditScript& script) {
        std::u16string name = u"S";
        name += std::u16string(1, char16_t(u'a' + script.Byte() % 6));
        name += std::u16string(1, char16_t(u'0' + script.Byte() % 10));
        return name;
    }

    void edit(EditScript& script) {
        const uint8_t kind = script.Byte() % 10;
        const uint32_t sheetIndex = m_sheets.empty() ? 0 : script.Byte() % m_sheets.size();
        Worksheet* sheet = m_book->FindWorksheetByIndex(sheetIndex);
        if (!sheet) return fail("the record's sheet " + std::to_string(sheetIndex) + " is not in the book");
        SheetRecord& record = m_sheets[sheetIndex];
        switch (kind) {
            case 0:
            case 1:
            case 2: {  // a number or a text typed into a cell
                const uint32_t column = script.Byte() % 10, row = script.Byte() % 20;
                std::u16string text;
                if (kind == 0) {
                    text = std::u16string(1, char16_t(u'1' + script.Byte() % 9));
                    for (uint8_t i = script.Byte() % 4; i > 0; --i) text.push_back(char16_t(u'0' + script.Byte() % 10));
                } else {
                    // Letters after a q: never a number, date, truth value or formula.
                    text = u"q" + script.Text(false);
                    while (!text.empty() && text.back() == u' ') text.pop_back();
                    for (char16_t& c : text)
                        if (c == u' ' || c > 0x7F) c = u'x';
                }
                WorksheetError error;
                sheet->SetCellValue(column, row, String::create(text).get(), &error);
                record.cells[{column, row}] = text;
                break;
            }
            case 3:
            case 4:
            case 5:
            case 6: {  // rows or columns inserted or deleted
                const bool rows = kind % 2 == 1, insert = kind < 5;
                const uint32_t first = script.Byte() % (rows ? 24 : 12), count = 1 + script.Byte() % 3;
                if (rows && insert) sheet->InsertRows(first, count);
                else if (rows) sheet->DeleteRows(first, count);
                else if (insert) sheet->InsertCols(first, count);
                else sheet->DeleteCols(first, count);
                shift(record.cells, rows, first, count, insert);
                break;
            }
            case 7: {  // a sheet renamed, or a sheet added
                const std::u16string name = sheetName(script);
                if (script.Byte() % 2 == 0) {
                    addSheet(name);
                    break;
                }
                Ref<String> text = String::create(name);
                if (!sheet->CheckSetNameArguments(text.get())) break;
                sheet->SetName(text.get());
                record.name = name;
                break;
            }
            case 8: {  // a sheet moved, or deleted while another stays
                // The place before which it goes, counted before it leaves its own (0 to the count).
                const uint32_t to = script.Byte() % (m_sheets.size() + 1);
                if (script.Byte() % 3 == 0) {
                    if (m_sheets.size() < 2) break;
                    m_book->DeleteWorksheet(sheetIndex);
                    m_sheets.erase(m_sheets.begin() + sheetIndex);
                    break;
                }
                if (!m_book->CheckMoveWorksheetArguments(sheetIndex, to)) break;
                if (!m_book->MoveWorksheet(sheetIndex, to)) break;
                SheetRecord moved = std::move(record);
                m_sheets.erase(m_sheets.begin() + sheetIndex);
                m_sheets.insert(m_sheets.begin() + (sheetIndex < to ? to - 1 : to), std::move(moved));
                break;
            }
            case 9: saveAndReadBack("at a save"); break;
        }
    }

    // Inserting count rows (or columns) at first moves the later ones on; deleting them takes
    // their cells away and moves the later ones back.
    static void shift(Cells& cells, bool rows, uint32_t first, uint32_t count, bool insert) {
        Cells moved;
        for (auto& [place, text] : cells) {
            auto [column, row] = place;
            uint32_t& at = rows ? row : column;
            if (at >= first) {
                if (insert) at += count;
                else if (at < first + count) continue;
                else at -= count;
            }
            moved[{column, row}] = text;
        }
        cells = std::move(moved);
    }

    void compare(Workbook* book, const std::string& when) {
        if (book->GetWorksheetCount() != m_sheets.size())
            return fail(when + ": " + std::to_string(book->GetWorksheetCount()) + " sheets, the record has " +
                        std::to_string(m_sheets.size()));
        for (uint32_t i = 0; i < m_sheets.size(); ++i) {
            const SheetRecord& record = m_sheets[i];
            Worksheet* sheet = book->FindWorksheetByIndex(i);
            Ref<String> name = book->GetSheetName(i);
            if (!sheet || !name || name->u16() != record.name)
                return fail(when + ": sheet " + std::to_string(i) + " is named \"" +
                            (name ? name->toUTF8() : std::string("(none)")) + "\", the record \"" +
                            String::create(record.name)->toUTF8() + "\"");
            uint32_t columns = 12, rows = 24;
            for (const auto& [place, text] : record.cells) {
                columns = std::max(columns, place.first + 4);
                rows = std::max(rows, place.second + 4);
            }
            for (uint32_t column = 0; column < columns; ++column) {
                for (uint32_t row = 0; row < rows; ++row) {
                    Ref<Cell> cell = sheet->GetCell(column, row);
                    Ref<String> shown = cell ? cell->GetEditString(true) : nullptr;
                    const std::u16string held = shown ? shown->u16() : std::u16string();
                    const auto expected = record.cells.find({column, row});
                    const std::u16string wanted = expected == record.cells.end() ? u"" : expected->second;
                    if (held != wanted)
                        return fail(when + ": sheet " + std::to_string(i) + " column " + std::to_string(column) +
                                    " row " + std::to_string(row) + " holds \"" + String::create(held)->toUTF8() +
                                    "\", the record \"" + String::create(wanted)->toUTF8() + "\"");
                }
            }
        }
    }

    // The record as read_saves.py lists a book: "sheet|NAME" a sheet, then "cell|COLUMN|ROW|TEXT"
    // for each of its cells, by row then column.
    std::string listing() const {
        std::string lines;
        for (const SheetRecord& sheet : m_sheets) {
            lines += "sheet|" + String::create(sheet.name)->toUTF8() + "\n";
            std::map<std::pair<uint32_t, uint32_t>, std::u16string> byRow;
            for (const auto& [place, text] : sheet.cells) byRow[{place.second, place.first}] = text;
            for (const auto& [place, text] : byRow)
                lines += "cell|" + std::to_string(place.second) + "|" + std::to_string(place.first) + "|" +
                         String::create(text)->toUTF8() + "\n";
        }
        return lines;
    }

    void saveAndReadBack(const std::string& when) {
        ErrorOb error;
        WorkbookUIInfo ui;
        Ref<Data> saved = m_xls ? Ref<Data>(XLSReaderWriter::WorkbookToXLSData(m_book.get(), &error, &ui))
                                : XLSXReaderWriter::WorkbookToXLSXData(m_book.get(), &error, &ui);
        const auto read = [this](const Data* bytes) {
            ErrorOb readError;
            WorkbookUIInfo readUi;
            return m_xls ? XLSReaderWriter::WorkbookFromXLSData(bytes, &readError, &readUi)
                         : XLSXReaderWriter::WorkbookFromXLSXData(bytes, &readError, &readUi);
        };
        TakeSave(
            when, saved.get(), read, [this](Workbook* book, const std::string& w) { compare(book, w); }, &m_book,
            m_xls ? ".xls" : ".xlsx", listing());
    }

    bool m_xls = false;
    Ref<Workbook> m_book;
    std::vector<SheetRecord> m_sheets;
};

inline EditCheckOutcome RunSheetEditScript(const uint8_t* data, size_t size, SaveWitness* witness = nullptr) {
    return RunEditCheck<SheetEditCheck>(data, size, witness);
}

}  // namespace tsr::fuzzing
