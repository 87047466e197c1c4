#include "engine/formats/xls/XLSSheetDrawings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Exception.h"

namespace tsr::XLSSheetDrawings {

namespace {

constexpr uint16_t kXLSDrawingGroupRecord = 0x00EB;
constexpr uint16_t kXLSDrawingRecord = 0x00EC;
constexpr uint16_t kXLSWorksheetSubstream = 0x0010;
// A drawing or drawing group bigger than this is not read: no sheet's objects come near it, and
// a hostile stream could otherwise make the join copy every record it holds.
constexpr size_t kXLSDrawingMaxBytes = 64u << 20;
// Shape kinds the drawing keeps for what is no floating object of the sheet.
constexpr int32_t kXLSDrawingHostControl = 201;
constexpr int32_t kXLSDrawingTextBox = 202;
constexpr int32_t kXLSDrawingPictureFrame = 75;

Ref<MutableData> xlsDrawingWorkbookStream(const Data* data, std::string& error) {
    if (!data || data->length() == 0 || data->length() > 0xFFFFFFFFu) {
        error = "no workbook stream";
        return nullptr;
    }
    for (const char16_t* name : {u"\\Workbook", u"\\Book"}) {
        MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
        uint32_t length = 0;
        ErrorOb readError;
        Ref<MutableData> bytes;
        try {
            bytes = CompoundFileHelper::ReadStreamFromCompoundStream(
                &stream, String::create(std::u16string_view(name)).get(), &length, &readError);
        } catch (const Exception&) {
            bytes = nullptr;
        }
        if (bytes && bytes->length() > 0) return bytes;
    }
    error = "no workbook stream";
    return nullptr;
}

// The worksheet's OfficeArt drawing bytes and the drawing group's, as the records carry them.
struct XLSDrawingStreams {
    std::vector<uint8_t> group;
    // By worksheet, in the workbook's order of worksheets (charts, macro sheets and modules not
    // counted, as the workbook reader leaves them out).
    std::vector<std::vector<uint8_t>> sheets;
    bool protectedStream = false;
};

XLSDrawingStreams xlsDrawingStreamsOf(const uint8_t* bytes, uint32_t length) {
    XLSDrawingStreams streams;
    const LittleEndianReader stream(bytes, length);
    // Substreams nest (a sheet's embedded charts): the kind of each one open.
    std::vector<uint16_t> open;
    std::vector<uint8_t>* joining = nullptr;
    for (uint64_t at = 0; stream.HasAt(at, 4);) {
        const uint16_t number = stream.WordAt(at);
        const uint16_t size = stream.WordAt(at + 2);
        const uint64_t body = at + 4;
        at = body + size;
        if (!stream.HasAt(body, size)) break;
        std::vector<uint8_t>* target = nullptr;
        if (number == kXLSRecordBOF) {
            const uint16_t kind = size >= 4 ? stream.WordAt(body + 2) : 0;
            open.push_back(kind);
            // Only the outermost substreams after the globals are the workbook's sheets.
            if (open.size() == 1 && kind == kXLSWorksheetSubstream) streams.sheets.emplace_back();
        } else if (number == kXLSRecordEOF) {
            if (!open.empty()) open.pop_back();
        } else if (number == kXLSRecordFilePass && open.size() == 1 && streams.sheets.empty()) {
            streams.protectedStream = true;
            return streams;
        } else if (open.size() == 1 && streams.sheets.empty() && number == kXLSDrawingGroupRecord) {
            target = &streams.group;
        } else if (open.size() == 1 && !streams.sheets.empty() && open.back() == kXLSWorksheetSubstream &&
                   number == kXLSDrawingRecord) {
            target = &streams.sheets.back();
        } else if (number == kXLSRecordContinue && joining) {
            // A long drawing record goes on in the continue records right after it.
            target = joining;
        }
        joining = target;
        if (!target || target->size() + size > kXLSDrawingMaxBytes) continue;
        target->insert(target->end(), bytes + body, bytes + body + size);
    }
    return streams;
}

// The pictures of the blip store, numbered from 1 as the shapes' picture property names them;
// an entry without a picture of its own (kept in another stream) is none.
OfficeArtPictureList xlsDrawingPicturesOf(const OfficeArtDggContainer* group) {
    OfficeArtPictureList pictures;
    if (!group || !group->blipStore) return pictures;
    for (const auto& block : group->blipStore->rgfb) {
        Ref<OfficeArtBlip> picture;
        if (block) {
            if (auto* entry = dynamic_cast<OfficeArtFBSE*>(block->m_pContainedObject_.get()))
                picture = entry->embeddedBlip;
            else if (auto* blip = dynamic_cast<OfficeArtBlip*>(block->m_pContainedObject_.get()))
                picture = Ref<OfficeArtBlip>(blip);
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// One shape container made into its drawing object: its kind, flips, fill, line and picture.
class XLSShapeTraverser : public OfficeTraverser {
public:
    explicit XLSShapeTraverser(const OfficeArtPictureList* pictures)
        : OfficeTraverser(nullptr), m_pPictures(pictures) {}

    void RecordStart(Object* record) override {
        OfficeTraverser::RecordStart(record);
        auto* container = OfficeArtRecordCast<OfficeArtSpContainer>(AsOfficeArtRecord(record));
        if (!container || !container->shapeProp || m_pObject) return;
        const OfficeArtFSP* fsp = container->shapeProp.get();
        const int32_t msospt = fsp->GetInstance();
        // A preset shape is the object its preset's name makes on the SpreadsheetML road; a
        // connector or a free form (no preset), the one its shape type makes.
        Ref<String> preset = OfficeDocumentHelper::PrstFromMSOSPT(msospt);
        if (msospt == kXLSDrawingPictureFrame) m_pObject = make<TessaryImage>(nullptr);
        else if (msospt > 0 && msospt <= kXLSDrawingTextBox && preset && !preset->empty() && !fsp->fConnector)
            m_pObject = OpenXMLReaderWriter::GetShapeFromPrst_(nullptr, preset.get());
        if (!m_pObject)
            m_pObject = TessaryObjectBase::CreateObjectFromType_(OfficeBinaryReaderWriter::ShapeTypeFromMSOSPT(msospt),
                                                                 preset.get(), nullptr);
        auto* shape = cast<TessaryGraphicObjectBase>(m_pObject.get());
        if (!shape) {
            m_pObject = nullptr;
            return;
        }
        shape->m_pShapeContainer = container;
        shape->SetFlipX_(fsp->fFlipH);
        shape->SetFlipY_(fsp->fFlipV);
        m_pCurrentShape = shape;
        SetupShapeFillColor(container->shapePrimaryOptions.get());
    }

    void RecordEnd(Object* record) override {
        OfficeTraverser::RecordEnd(record);
        if (OfficeArtRecordCast<OfficeArtSpContainer>(AsOfficeArtRecord(record))) m_pCurrentShape = nullptr;
    }

    bool HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) override {
        if (OfficeTraverser::HandleProperty(entry, complexData, offset)) return true;
        DoHandleProperty(entry, complexData, offset, m_pPictures);
        return true;
    }

    bool SetCurrentItemImage(TessaryObjectBase* object, OfficeArtBlip* picture) override {
        if (picture) m_pPicture = Ref<OfficeArtBlip>(picture);
        return OfficeTraverser::SetCurrentItemImage(object, picture);
    }

    // Plain RGB only; palette and system colours give the traverser's none.
    uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) override {
        if (!color || color->Ignore() || color->fPaletteIndex || color->fSchemeIndex || color->fSysIndex)
            return OfficeTraverser::GetColorFromOfficeArtCOLORREF(color);
        return uint32_t(color->red) << 24 | uint32_t(color->green) << 16 | uint32_t(color->blue) << 8 | 0xFF;
    }

    Ref<TessaryObjectBase> m_pObject;
    Ref<OfficeArtBlip> m_pPicture;

private:
    const OfficeArtPictureList* m_pPictures;
};

double xlsDrawingColumnInches(const Worksheet* sheet, uint32_t column) { return ColumnInches(sheet, column); }
double xlsDrawingRowInches(const Worksheet* sheet, uint32_t row) { return RowInches(sheet, row); }

// The inches from the start of one column (row) to the start of another, summed cell by cell
// while the budget lasts and by the first cell's size after that, so that a file of many objects
// spanning a million rows costs no more than a bounded walk.
double xlsDrawingSpan(const Worksheet* sheet, uint32_t first, uint32_t last, bool rows, uint64_t& budget) {
    double inches = 0;
    for (uint32_t i = first; i < last; ++i) {
        if (budget == 0)
            return inches +
                   (last - i) * (rows ? xlsDrawingRowInches(sheet, first) : xlsDrawingColumnInches(sheet, first));
        --budget;
        inches += rows ? xlsDrawingRowInches(sheet, i) : xlsDrawingColumnInches(sheet, i);
    }
    return inches;
}

// The place of a shape whose client anchor is the sheet's (18 bytes: flags, then the top-left
// and bottom-right corners as column, offset, row, offset, the offsets in 1/1024 of the column's
// width and 1/256 of the row's height); false for another anchor.
bool xlsDrawingPlace(const OfficeArtSpContainer* container, const Worksheet* sheet, uint32_t sheetIndex,
                     uint64_t& budget, XLSXWorkbookCharts::WorkbookChart& place) {
    auto* anchor = dynamic_cast<const GenericOfficeArtClientAnchor*>(container->clientAnchor.get());
    if (!anchor || anchor->m_dwDataLength < 18 || !anchor->m_pData) return false;
    const LittleEndianReader fields(anchor->m_pData, anchor->m_dwDataLength);
    const uint16_t column = fields.WordAt(2), row = fields.WordAt(6), toColumn = fields.WordAt(10),
                   toRow = fields.WordAt(14);
    // A unit count past the cell's size (writers clamp none) stays inside the cell.
    const double columnShare = std::min<uint16_t>(fields.WordAt(4), 1024) / 1024.0;
    const double rowShare = std::min<uint16_t>(fields.WordAt(8), 256) / 256.0;
    const double toColumnShare = std::min<uint16_t>(fields.WordAt(12), 1024) / 1024.0;
    const double toRowShare = std::min<uint16_t>(fields.WordAt(16), 256) / 256.0;
    if (column >= Worksheet::kMaxCols || toColumn >= Worksheet::kMaxCols || toColumn < column || toRow < row)
        return false;
    place.sheetIndex = sheetIndex;
    place.column = column;
    place.row = row;
    place.columnOffsetInches = xlsDrawingColumnInches(sheet, column) * columnShare;
    place.rowOffsetInches = xlsDrawingRowInches(sheet, row) * rowShare;
    place.widthInches =
        std::max(0.0, xlsDrawingSpan(sheet, column, toColumn, false, budget) +
                          xlsDrawingColumnInches(sheet, toColumn) * toColumnShare - place.columnOffsetInches);
    place.heightInches = std::max(0.0, xlsDrawingSpan(sheet, row, toRow, true, budget) +
                                           xlsDrawingRowInches(sheet, toRow) * toRowShare - place.rowOffsetInches);
    return true;
}

void xlsDrawingReadSheet(const std::vector<uint8_t>& bytes, const OfficeArtPictureList& pictures,
                         const Worksheet* sheet, uint32_t sheetIndex, uint64_t& budget,
                         std::vector<XLSXWorkbookCharts::WorkbookPicture>& readPictures,
                         std::vector<XLSXWorkbookCharts::WorkbookShape>& readShapes) {
    if (bytes.empty()) return;
    ErrorOb error;
    Ref<OfficeArtDgContainer> drawing;
    try {
        drawing = OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), &error);
    } catch (const Exception&) {
        drawing = nullptr;
    }
    if (!drawing || !drawing->groupShape) return;
    // Objects are told apart by their place among the drawing's top-level children.
    uint32_t anchorIndex = 0;
    for (const auto& block : drawing->groupShape->rgfb) {
        ++anchorIndex;
        auto* container = block ? dynamic_cast<OfficeArtSpContainer*>(block->m_pContainedObject_.get()) : nullptr;
        const OfficeArtFSP* fsp = container ? container->shapeProp.get() : nullptr;
        if (!fsp || fsp->fPatriarch || fsp->fGroup || fsp->fDeleted || fsp->fBackground) continue;
        const int32_t msospt = fsp->GetInstance();
        if (msospt == kXLSDrawingHostControl || msospt == kXLSDrawingTextBox) continue;
        XLSXWorkbookCharts::WorkbookChart place;
        if (!xlsDrawingPlace(container, sheet, sheetIndex, budget, place)) continue;
        place.anchorIndex = anchorIndex - 1;
        XLSShapeTraverser traverser(&pictures);
        container->Traverse(&traverser);
        if (!traverser.m_pObject) continue;
        // A shape turned by about a quarter keeps its turned box as its anchor: the frame is that
        // box turned back about its centre.
        if (QuarterTurned(traverser.m_pObject->GetRotation())) {
            const double centreX =
                InchesToCell(sheet, place.column, false) + place.columnOffsetInches + place.widthInches / 2;
            const double centreY =
                InchesToCell(sheet, place.row, true) + place.rowOffsetInches + place.heightInches / 2;
            std::swap(place.widthInches, place.heightInches);
            CellAtInches(sheet, 0, std::max(0.0, centreX - place.widthInches / 2), false, place.column,
                         place.columnOffsetInches);
            CellAtInches(sheet, 0, std::max(0.0, centreY - place.heightInches / 2), true, place.row,
                         place.rowOffsetInches);
        }
        if (dynamic_cast<TessaryImage*>(traverser.m_pObject.get())) {
            Ref<ImageAttributes1> image =
                traverser.m_pPicture ? OfficeDocumentHelper::ImageAttributesFromOABlip(traverser.m_pPicture.get())
                                     : nullptr;
            if (!image || !image->m_pData_ || image->m_pData_->length() == 0) continue;
            XLSXWorkbookCharts::WorkbookPicture picture;
            picture.bytes = image->m_pData_;
            picture.type = image->m_type;
            picture.place = place;
            readPictures.push_back(std::move(picture));
            continue;
        }
        XLSXWorkbookCharts::WorkbookShape shape;
        shape.shape = traverser.m_pObject;
        // The shape's reader keeps a pointer to its container: the drawing stays with it.
        shape.drawingPart = drawing;
        shape.place = place;
        readShapes.push_back(std::move(shape));
    }
}

}  // namespace

// A column's and a row's size in inches as a reader of the file lays them out: the width (tenths
// of a character) in whole pixels of a 7-pixel digit with the 5 pixels of margin, at 96 pixels an
// inch; the height in units of 15 twips. A hidden column or row is none.
double ColumnInches(const Worksheet* sheet, uint32_t column) {
    const double characters = sheet->GetColWidth(column) / 10.0;
    return characters > 0 ? std::floor(characters * 7.0 + 5.0) / 96.0 : 0.0;
}

double RowInches(const Worksheet* sheet, uint32_t row) {
    const double units = sheet->GetRowHeight(row);
    return units > 0 ? units * 15.0 / 1440.0 : 0.0;
}

namespace {
constexpr uint32_t kXLSDrawingLastColumn = 255;
constexpr uint32_t kXLSDrawingLastRow = 65535;
}  // namespace

double InchesToCell(const Worksheet* sheet, uint32_t cell, bool rows) {
    const uint32_t last = rows ? kXLSDrawingLastRow : kXLSDrawingLastColumn;
    double inches = 0;
    for (uint32_t i = 0; i < std::min(cell, last + 1); ++i)
        inches += rows ? RowInches(sheet, i) : ColumnInches(sheet, i);
    return inches;
}

void CellAtInches(const Worksheet* sheet, uint32_t from, double inches, bool rows, uint32_t& cell, double& offset) {
    const uint32_t last = rows ? kXLSDrawingLastRow : kXLSDrawingLastColumn;
    double left = std::isfinite(inches) ? std::max(0.0, inches) : 0.0;
    uint32_t at = from;
    for (; at < last; ++at) {
        const double size = rows ? RowInches(sheet, at) : ColumnInches(sheet, at);
        if (left < size) break;
        left -= size;
    }
    cell = at;
    offset = left;
}

bool QuarterTurned(double radians) {
    if (!std::isfinite(radians)) return false;
    double degrees = std::fmod(radians * 180.0 / 3.14159265358979323846, 360.0);
    if (degrees < 0) degrees += 360.0;
    return (degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315);
}

bool ReadDrawings(const Data* data, Workbook* workbook, std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                  std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, std::string& error) {
    pictures.clear();
    shapes.clear();
    const Ref<MutableData> stream = xlsDrawingWorkbookStream(data, error);
    if (!stream) return false;
    const XLSDrawingStreams streams =
        xlsDrawingStreamsOf(stream->bytes(), uint32_t(std::min<size_t>(stream->length(), 0xFFFFFFFFu)));
    if (streams.protectedStream) return true;
    Ref<OfficeArtDggContainer> group;
    if (!streams.group.empty()) {
        ErrorOb groupError;
        try {
            group =
                OfficeArtReader::ReadDrawingGroup(streams.group.data(), uint32_t(streams.group.size()), &groupError);
        } catch (const Exception&) {
            group = nullptr;
        }
    }
    const OfficeArtPictureList blips = xlsDrawingPicturesOf(group.get());
    const Ref<Worksheet> defaults = make<Worksheet>();
    uint64_t budget = uint64_t(1) << 24;
    for (uint32_t i = 0; i < streams.sheets.size(); ++i) {
        Worksheet* sheet = workbook && i < workbook->GetWorksheetCount() ? workbook->FindWorksheetByIndex(i) : nullptr;
        xlsDrawingReadSheet(streams.sheets[i], blips, sheet ? sheet : defaults.get(), i, budget, pictures, shapes);
    }
    return true;
}

}  // namespace tsr::XLSSheetDrawings
