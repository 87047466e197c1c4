// Section records and row-end table properties of a DOC file into sections and table rows of the
// rich-text model.
#include <algorithm>

#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/Sections.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"

namespace tsr::DocHelper1 {

namespace {
constexpr uint16_t sprmSNfcPgn = 0x300E;
constexpr uint16_t sprmSFPgnRestart = 0x3011;
constexpr uint16_t sprmSFEndnote = 0x3012;
constexpr uint16_t sprmSBOrientation = 0x301D;
constexpr uint16_t sprmSFBiDi = 0x3228;
constexpr uint16_t sprmSPgnStart97 = 0x501C;
constexpr uint16_t sprmSPgnStart = 0x7044;

constexpr uint32_t kNoCellColor = 0xFFFFFF00;
// Where the second and third 32-bit cell shading operands start.
constexpr uint32_t kCellsPerShadingOperand = 22;

double sectionInches(const SPRM* sprm) { return int16_t(sprm->m_wParam) / 1440.0; }

void setupCellWidth(TableCell1* cell, const TC80* descriptor) {
    const int32_t unit = descriptor->pTcgrf ? descriptor->pTcgrf->ftsWidth : 0;
    switch (unit) {
        case 3:
        case 0x13: cell->SetWidth_(true, false, int16_t(descriptor->wWidth), 0); break;
        // Fiftieths of a percent, as a fraction of the table's width.
        case 2: cell->SetWidth_(true, true, 0, descriptor->wWidth / 50.0 / 100.0); break;
        case 0: cell->SetWidth_(true, false, 0, 0); break;
        default: cell->SetWidth_(false, false, 0, 0); break;
    }
}

// Points of a cell border of the table definition: eighths of a point; none where the border is
// absent or of no kind.
float cellBorderWidth(const Brc80MayBeNil* border) {
    if (!border || border->m_bNoBorder || border->brcType == 0) return 0;
    return border->dptLineWidth / 8.0f;
}

// Whether the descriptor leaves the border open: one of no kind that is not nil, which the
// table's own border fills.
bool cellBorderOpen(const Brc80MayBeNil* border) { return !border || (!border->m_bNoBorder && border->brcType == 0); }

// The sides of the row's cells that their descriptors leave open take the table's borders, as
// LibreOffice draws them: the outer ones at the table's edges, the inside ones between cells and
// between rows (tables written by the format's later writers keep their lines there, their cells'
// own borders empty). Until a row follows, a row's bottom is the table's; the next row's gives
// the row before it the inside line instead, where its descriptor left that side open too.
void setupCellsFromTableBorders(TableRow1* row, const TAP* tap, const TDefTableOperand* definition,
                                uint32_t descriptors) {
    enum { kTop, kLeft, kBottom, kRight, kInsideH, kInsideV };
    const float* borders = tap->m_tableBorderPoints;
    Table1* table = row->GetTable();
    uint32_t index = 0;
    while (table && index < table->GetRowCount() && table->GetRow(index) != row) ++index;
    const bool first = !table || index == 0;
    const auto descriptorOf = [&](uint32_t i) -> const TC80* {
        if (descriptors == 0) return nullptr;
        return cast<TC80>(definition->m_pTC80s->objectAtIndex(i < descriptors ? i : descriptors - 1));
    };
    const uint32_t cells = row->GetObjectCount();
    for (uint32_t i = 0; i < cells; ++i) {
        TableCell1* cell = row->GetCellAt(i);
        if (!cell) continue;
        const TC80* descriptor = descriptorOf(i);
        const auto open = [&](const Ref<Brc80MayBeNil>& side) { return !descriptor || cellBorderOpen(side.get()); };
        const float top = open(descriptor ? descriptor->pBrcTop : nullptr) ? borders[first ? kTop : kInsideH]
                                                                           : cell->GetTopBorderWidth();
        const float bottom =
            open(descriptor ? descriptor->pBrcBottom : nullptr) ? borders[kBottom] : cell->GetBottomBorderWidth();
        const float left = open(descriptor ? descriptor->pBrcLeft : nullptr) ? borders[i == 0 ? kLeft : kInsideV]
                                                                             : cell->GetLeftBorderWidth();
        const float right = open(descriptor ? descriptor->pBrcRight : nullptr)
                                ? borders[i + 1 == cells ? kRight : kInsideV]
                                : cell->GetRightBorderWidth();
        cell->SetBorderWidths_(top, bottom);
        cell->SetSideBorderWidths_(left, right);
    }
    if (first || borders[kBottom] == borders[kInsideH]) return;
    TableRow1* before = table->GetRow(index - 1);
    for (uint32_t i = 0; before && i < before->GetObjectCount(); ++i) {
        TableCell1* cell = before->GetCellAt(i);
        if (cell && cell->GetBottomBorderWidth() == borders[kBottom])
            cell->SetBorderWidths_(cell->GetTopBorderWidth(), borders[kInsideH]);
    }
}

}  // namespace

void SetupSectionFromSEPX(Section1* section, const SEPX* record) {
    if (!section || !record || !record->m_pPRLs) return;
    // A restarting section without its own start counts from 1.
    section->m_uiPageNumber = 1;
    for (const Ref<Object>& object : record->m_pPRLs->objects()) {
        const auto* sprm = cast<SPRM>(object.get());
        if (!sprm) continue;
        const uint8_t byte = sprm->m_cbParam;
        switch (sprm->m_usOpCode) {
            case sprmSBkc: section->m_breakType_ = OfficeDocumentHelper::SBkcToSectionBreakType(byte); break;
            case sprmSFTitlePage: section->m_bDifferentFirstPage = DocHelper::BoolFromSPRMBYTE(byte, false); break;
            case sprmSFPgnRestart: section->m_bPageNumberRestart = byte != 0; break;
            case sprmSNfcPgn: section->m_pageNumberFormat = DocPlainText::ListStyleOfNumberFormat(byte); break;
            case sprmSFEndnote: section->m_bShowEndNotes = byte != 0; break;
            case sprmSBOrientation: section->GetOrCreatePaperInfo()->SetPortrait_(byte == 1); break;
            case sprmSFBiDi: section->m_b3RTL = byte != 0 ? 1 : 0; break;
            case sprmSCcolumns: section->m_uiColumns = uint32_t(sprm->m_wParam) + 1; break;
            case sprmSPgnStart97: section->m_uiPageNumber = sprm->m_wParam; break;
            case sprmSPgnStart: section->m_uiPageNumber = sprm->m_dwParam; break;
            case sprmSDxaColumns: section->m_columnSpacing = sectionInches(sprm); break;
            case sprmSDyaTop: section->GetOrCreateMarginInfo()->SetTopMargin_(sectionInches(sprm)); break;
            case sprmSDyaBottom: section->GetOrCreateMarginInfo()->SetBottomMargin_(sectionInches(sprm)); break;
            case sprmSDyaHdrTop: section->m_headerDistance = sectionInches(sprm); break;
            case sprmSDyaHdrBottom: section->m_footerDistance = sectionInches(sprm); break;
            case sprmSXaPage: section->GetOrCreatePaperInfo()->SetWidth_(sectionInches(sprm)); break;
            case sprmSYaPage: section->GetOrCreatePaperInfo()->SetHeight_(sectionInches(sprm)); break;
            case sprmSDxaLeft: section->GetOrCreateMarginInfo()->SetLeftMargin_(sectionInches(sprm)); break;
            case sprmSDxaRight: section->GetOrCreateMarginInfo()->SetRightMargin_(sectionInches(sprm)); break;
            case sprmSDzaGutter: section->m_gutterMargin = sectionInches(sprm); break;
            default: break;
        }
    }
}

void SetupRowCellColors80FromPAP(TableRow1* row, const DefTableShd80Operand* operand) {
    if (!row || !operand) return;
    const uint32_t cells = row->GetObjectCount();
    for (uint32_t i = 0; i < operand->m_pShd80s->count() && i < cells; ++i) {
        const auto* shading = cast<Shd80>(operand->m_pShd80s->objectAtIndex(i));
        TableCell1* cell = row->GetCellAt(i);
        if (shading && cell)
            cell->SetBackgroundColor_(shading->IsDotted() ? shading->GetFillColor(kNoCellColor)
                                                          : DocHelper::ColorFromIco(shading->icoBack, kNoCellColor));
    }
}

void SetupRowCellColorsFromPAP(TableRow1* row, const DefTableShdOperand* operand, uint32_t firstCell) {
    if (!row || !operand) return;
    const uint32_t cells = row->GetObjectCount();
    for (uint32_t i = 0; i < operand->m_pShds->count() && firstCell + i < cells; ++i) {
        const auto* shading = cast<Shd>(operand->m_pShds->objectAtIndex(i));
        TableCell1* cell = row->GetCellAt(firstCell + i);
        if (shading && cell) cell->SetBackgroundColor_(shading->GetFillColor(kNoCellColor));
    }
}

void SetupRowFromPAP(TableRow1* row, const PAP* pap) {
    if (!row || !pap || !pap->m_pTap) return;
    const TAP* tap = pap->m_pTap.get();
    row->m_b3RTL = tap->m_fBiDi ? 1 : 0;
    row->m_bRepeatsAsHeader = tap->m_fTableHeader != 0;
    const int16_t height = int16_t(tap->m_dyaRowHeight);
    if (height == 0) row->SetHeight_(false, 0, false);
    else if (height > 0) row->SetHeight_(true, height / 1440.0, false);
    else row->SetHeight_(true, -int32_t(height) / 1440.0, true);
    const TDefTableOperand* definition = tap->m_pTDefTableOperand.get();
    // A row's cells keep the default margins it gives in twips (unit 3), as the cells' text
    // insets; a side it gives none of is half the gap between cells' texts (dxaGapHalf), as the
    // format's older writers meant it and LibreOffice reads it.
    constexpr uint8_t kTwipsUnit = 3;
    const bool leftGiven = tap->m_ftsCellPaddingDefaultLeft == kTwipsUnit;
    const bool rightGiven = tap->m_ftsCellPaddingDefaultRight == kTwipsUnit;
    const double gapHalf = std::clamp<int32_t>(tap->m_dxaGapHalf, 0, INT16_MAX) / 1440.0;
    for (uint32_t i = 0; i < row->GetObjectCount(); ++i) {
        TableCell1* cell = row->GetCellAt(i);
        if (!cell) continue;
        MarginInfo* margins = cell->GetOrCreateMarginInfo();
        margins->SetLeftMargin_(leftGiven ? std::max<int16_t>(0, tap->m_wCellPaddingDefaultLeft) / 1440.0 : gapHalf);
        margins->SetRightMargin_(rightGiven ? std::max<int16_t>(0, tap->m_wCellPaddingDefaultRight) / 1440.0 : gapHalf);
        if (tap->m_ftsCellPaddingDefaultTop == kTwipsUnit)
            margins->SetTopMargin_(std::max<int16_t>(0, tap->m_wCellPaddingDefaultTop) / 1440.0);
        if (tap->m_ftsCellPaddingDefaultBottom == kTwipsUnit)
            margins->SetBottomMargin_(std::max<int16_t>(0, tap->m_wCellPaddingDefaultBottom) / 1440.0);
    }
    // The first row places the table: its left boundary is the table's edge from the margin,
    // and the first cell's text starts that cell's left margin after it (a file of the usual form
    // starts the edge a margin left of the margin, the text at the margin).
    Table1* table = row->GetTable();
    if (definition && !definition->m_pXASs.empty() && table && table->GetRowCount() > 0 && table->GetRow(0) == row)
        table->m_iIndentTwips =
            int32_t(definition->m_pXASs.front()) +
            (leftGiven ? int32_t(std::max<int16_t>(0, tap->m_wCellPaddingDefaultLeft)) : tap->m_dxaGapHalf);
    // Without descriptors there is no width to take, not even a previous one.
    const uint32_t descriptors =
        definition && definition->m_usColumns != 0 ? uint32_t(definition->m_pTC80s->count()) : 0;
    if (descriptors != 0) {
        for (uint32_t i = 0; i < definition->m_usColumns && i < row->GetObjectCount(); ++i) {
            TableCell1* cell = row->GetCellAt(i);
            const auto* descriptor =
                cast<TC80>(definition->m_pTC80s->objectAtIndex(i < descriptors ? i : descriptors - 1));
            if (!cell || !descriptor) continue;
            setupCellWidth(cell, descriptor);
            cell->SetBorderWidths_(cellBorderWidth(descriptor->pBrcTop.get()),
                                   cellBorderWidth(descriptor->pBrcBottom.get()));
            cell->SetSideBorderWidths_(cellBorderWidth(descriptor->pBrcLeft.get()),
                                       cellBorderWidth(descriptor->pBrcRight.get()));
            if (descriptor->pTcgrf && descriptor->pTcgrf->vertMerge == 1) cell->SetMergedWithCellAbove_(true);
            if (descriptor->pTcgrf && (descriptor->pTcgrf->vertAlign == 1 || descriptor->pTcgrf->vertAlign == 2))
                cell->SetVerticalAlignment_(descriptor->pTcgrf->vertAlign == 1
                                                ? TableCell1::VerticalAlignment::kCentre
                                                : TableCell1::VerticalAlignment::kBottom);
        }
    }
    if (tap->m_bTableBorders) setupCellsFromTableBorders(row, tap, definition, descriptors);
    if (pap->m_pDefTableShd80Operand) {
        SetupRowCellColors80FromPAP(row, pap->m_pDefTableShd80Operand.get());
        return;
    }
    const DefTableShdOperand* operands[] = {pap->m_pDefTableShdOperand1.get(), pap->m_pDefTableShdOperand2.get(),
                                            pap->m_pDefTableShdOperand3.get()};
    for (uint32_t k = 0; k < 3; ++k) SetupRowCellColorsFromPAP(row, operands[k], k * kCellsPerShadingOperand);
}

}  // namespace tsr::DocHelper1
