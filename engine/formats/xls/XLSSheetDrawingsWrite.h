#pragma once
// The pictures and shapes of a workbook's sheets written into a binary workbook: the drawing group
// with the pictures' blip store among the workbook globals, and in each worksheet one OfficeArt
// drawing whose shape containers are spread over drawing records, each shape's container followed
// by the OBJ record that names its kind and id. A record longer than the format's 8,224 data
// bytes goes on in continue records.
//
// What is written is the model's: each sheet's objects handed over from the file it was read from
// (Worksheet::GetFileDrawingObject), moved where the editor moved them (the floating item of the
// same source anchor), then the objects placed in the editor. Pictures (PNG, JPEG) and preset
// shapes with their fill, line, turn and flips are written; charts, groups and free forms are not.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/formats/xlsx/XLSXWorkbookCharts.h"

namespace tsr {
class BaseBinaryOutputStream;
class Workbook;
}  // namespace tsr

namespace tsr::XLSSheetDrawings {

// Puts the pictures and shapes read from a file on the sheets of the workbook read from it (by
// the entries' sheet places), replacing what an earlier hand-over put there.
void HandOverFileDrawings(Workbook* workbook, const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                          const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes);

// What one save writes, gathered before the globals: the pictures and each sheet's objects.
struct WritePlan;
// forGoogle: the save's option that widens every stored column by a character.
std::shared_ptr<WritePlan> PlanDrawings(Workbook* workbook, bool forGoogle);
// Nothing for a plan without objects; false when a write fails.
bool WriteDrawingGroup(BaseBinaryOutputStream* stream, const WritePlan* plan);
bool WriteSheetDrawing(BaseBinaryOutputStream* stream, const WritePlan* plan, uint32_t sheetIndex);

}  // namespace tsr::XLSSheetDrawings
