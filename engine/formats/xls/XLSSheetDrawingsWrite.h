#pragma once
// The pictures and shapes of a workbook's sheets written into a binary workbook: the drawing group
// with the pictures' blip store among the workbook globals, and in each worksheet one OfficeArt
// drawing whose shape containers are spread over drawing records, each shape's container followed
// by the OBJ record that names its kind and id. A record longer than the format's 8,224 data
// bytes goes on in continue records.
//
// What is written is the model's: each sheet's objects handed over from the file it was read from
// (Worksheet::GetFileDrawingObject), moved where the editor moved them (the floating item of the
// same source anchor), then the objects placed in the editor. Pictures (PNG, JPEG), preset shapes
// with their fill, line, turn and flips, and groups of them are written; a free form or a chart
// read from a binary workbook is written as it was read (a chart's records with its references
// pointed at its sheets as saved); a package's charts and free forms are not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"

namespace tsr {
class BaseBinaryOutputStream;
class Data;
class Workbook;
}  // namespace tsr

namespace tsr::XLSSheetDrawings {

// Puts the pictures and shapes read from a file on the sheets of the workbook read from it (by
// the entries' sheet places), replacing what an earlier hand-over put there.
void HandOverFileDrawings(Workbook* workbook, const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                          const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes);
// The same with the charts a binary workbook's read kept.
void HandOverFileDrawings(Workbook* workbook, const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                          const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes,
                          const std::vector<KeptChart>& charts);
// The drawings of the file the workbook was read from (a binary workbook or a package, its bytes
// as read: a protected package's decrypted) read and handed over, as the editor does when it opens
// the file; false (error set) when the bytes do not read as either.
bool HandOverDrawingsOfFile(const Data* bytes, Workbook* workbook, std::string& error);

// What a save of the workbook now writes: picture objects, distinct pictures, charts.
struct WrittenCounts {
    uint32_t pictureObjects = 0;
    uint32_t pictures = 0;
    uint32_t charts = 0;
};
WrittenCounts CountWritten(Workbook* workbook);

// What one save writes, gathered before the globals: the pictures and each sheet's objects.
struct WritePlan;
// forGoogle: the save's option that widens every stored column by a character.
std::shared_ptr<WritePlan> PlanDrawings(Workbook* workbook, bool forGoogle);
// Nothing for a plan without objects; false when a write fails.
bool WriteDrawingGroup(BaseBinaryOutputStream* stream, const WritePlan* plan);
bool WriteSheetDrawing(BaseBinaryOutputStream* stream, const WritePlan* plan, uint32_t sheetIndex);

}  // namespace tsr::XLSSheetDrawings
