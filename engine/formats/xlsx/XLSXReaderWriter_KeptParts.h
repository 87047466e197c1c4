#pragma once
// What a save carries over of the package a workbook was read from: the parts the workbook model
// holds nothing of (drawings, charts, pictures, comments, tables, pivot caches, custom XML, the
// theme and document properties), copied as they were, with the relationships and content types
// that name them. A part is kept when a relationship of the package, of the workbook part or of a
// sheet the workbook still has reaches it; a sheet's elements that refer to its kept parts
// (drawing, legacyDrawing, tableParts, ...) and the workbook's pivotCaches and externalReferences
// go into the new trees with them. What only a sheet the workbook no longer has reached is left
// out and counted, for the caller to name, and so is a chart whose formulas name such a sheet
// (its anchor taken out of its drawing) and a pivot cache of such a sheet's cells with the pivot
// tables drawn from it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/formats/xlsx/XLSXReaderWriter_SheetDrawings.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/Object.h"

namespace tsr {
class Workbook;
class XLSXDocument;
class XLSXWorksheet;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// The charts, comments, pictures, tables and pivot tables among the package's parts, counted by
// the content types it gives them; with a filter, only the parts (names as "/xl/charts/chart1.xml")
// it lets through.
WorkbookPartCounts CountPartsNotHeld(XLSXDocument* package,
                                     const std::function<bool(std::u16string_view partName)>& counted = nullptr);

class KeptPackageParts {
public:
    // Taken while the workbook still holds the package it was read from (or last saved as): the
    // part each sheet came from, by the workbook's sheet order. Empty without such a package.
    static KeptPackageParts Collect(Workbook* workbook);
    bool Empty() const { return !m_source; }

    // Adds the kept parts to the new package, whose sheets the workbook writer made in the
    // workbook's sheet order, and answers what of the source it leaves out.
    WorkbookPartCounts AddTo(XLSXDocument* target) const;
    // What the last AddTo left out of the drawings it wrote again.
    const DroppedDrawingAnchors& DroppedAnchors() const { return m_droppedAnchors; }

private:
    // The sheets (names case-folded) the source's workbook part listed when read whose parts no
    // sheet of the workbook came from.
    std::unordered_set<std::u16string> removedSheetNames() const;
    // The sheets the source's workbook part listed when read: each one's name and part (its key).
    std::vector<std::pair<std::u16string, std::u16string>> listedSheets() const;
    // The sheets renamed since: each one's name as listed (case-folded) and the name it has now.
    std::unordered_map<std::u16string, std::u16string> renamedSheets() const;

    Ref<XLSXDocument> m_source;
    // Null for a sheet that came from no part of the source.
    std::vector<Ref<XLSXWorksheet>> m_sheetParts;
    // The workbook's name for each of those sheets, by the same order.
    std::vector<std::u16string> m_sheetNames;
    mutable DroppedDrawingAnchors m_droppedAnchors;
};

}  // namespace tsr::XLSXReaderWriter
