#include "engine/formats/xls/XLSSheetDrawingsWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr::XLSSheetDrawings {

namespace {

constexpr uint16_t kXLSWriteDrawingGroupRecord = 0x00EB;
constexpr uint16_t kXLSWriteDrawingRecord = 0x00EC;
constexpr uint16_t kXLSWriteObjRecord = 0x005D;
constexpr uint16_t kXLSWriteContinueRecord = 0x003C;
// The data bytes one record of the format holds.
constexpr size_t kXLSWriteRecordRoom = 8224;
// Each drawing numbers its shapes in a cluster of 1,024 ids, the first the drawing's own group.
constexpr uint32_t kXLSWriteClusterSize = 1024;
constexpr uint32_t kXLSWriteMostObjects = kXLSWriteClusterSize - 1;
constexpr int32_t kXLSWritePictureFrame = 75;
constexpr int32_t kXLSWriteLine = 20;
// OBJ kinds.
constexpr uint16_t kXLSObjLine = 0x01, kXLSObjRectangle = 0x02, kXLSObjOval = 0x03, kXLSObjPicture = 0x08,
                   kXLSObjDrawing = 0x1E;

// The sheet's client anchor: flags, then the corners' cells and offsets (1/1024 of a column's
// width, 1/256 of a row's height).
class XLSWriteClientAnchor : public OfficeArtClientAnchor {
public:
    uint32_t GetBodyLength() const override { return 18; }
    bool WriteBody(BaseBinaryOutputStream* stream) override {
        for (uint16_t field : fields)
            if (!RirizoReruzu::WriteWord(stream, field)) return false;
        return true;
    }
    uint16_t fields[9] = {};
};

// The hand-over's item keeps the drawing a read shape points into.
class XLSHandedOverItem : public FloatingWorksheetItem {
public:
    using FloatingWorksheetItem::FloatingWorksheetItem;
    Ref<Object> m_pKeep;
};

struct XLSWrittenObject {
    Ref<TessaryObjectBase> graphic;
    int32_t shapeType = 0;
    uint16_t objKind = kXLSObjDrawing;
    // The blip-store entry of a picture, from 1.
    uint32_t blip = 0;
    // A free form read from a binary drawing keeps the properties it was read with (its outline
    // is in them, which the model does not rebuild).
    Ref<OfficeArtSpContainer> kept;
    uint16_t anchor[9] = {};
};

}  // namespace

struct WritePlan {
    std::vector<Ref<OfficeArtFBSE>> entries;
    std::vector<std::vector<uint8_t>> digests;
    std::vector<std::vector<XLSWrittenObject>> sheets;
    // By sheet: the drawing's id, from 1, or 0 for a sheet without objects.
    std::vector<uint32_t> drawingIds;
    uint32_t drawings = 0;
    uint32_t shapes = 0;
};

namespace {

// The OfficeArt shape type of a drawing object this writer writes, 0 for one it does not.
int32_t xlsWriteShapeTypeOf(const TessaryObjectBase* object) {
    if (auto* rectangle = dynamic_cast<const QuilletRectangle*>(object)) return rectangle->GetHasCornerRadius() ? 2 : 1;
    if (dynamic_cast<const QuilletEllipse*>(object)) return 3;
    if (dynamic_cast<const QuilletTriangle*>(object)) return 5;
    if (dynamic_cast<const QuilletParallelogram*>(object)) return 7;
    if (auto* polygon = dynamic_cast<const QuilletPolygon*>(object))
        return OfficeBinaryHelper::ShapeTypeOfRegularPolygon(polygon->GetSides());
    if (dynamic_cast<const TessaryLine*>(object)) return kXLSWriteLine;
    if (auto* complex = dynamic_cast<const TessaryComplexShape*>(object)) {
        int32_t type = 0;
        const String* preset = complex->GetPresetShapeType();
        if (preset && !preset->empty() && OfficeDocumentHelper::MSOSPTFromPrst(preset, &type) && type > 0 &&
            type < kXLSWritePictureFrame)
            return type;
    }
    return 0;
}

uint16_t xlsWriteObjKindOf(int32_t shapeType) {
    switch (shapeType) {
        case 1: return kXLSObjRectangle;
        case 3: return kXLSObjOval;
        case kXLSWriteLine: return kXLSObjLine;
        case kXLSWritePictureFrame: return kXLSObjPicture;
        default: return kXLSObjDrawing;
    }
}

uint16_t xlsWriteShare(double offset, double size, double units) {
    if (!(size > 0) || !(offset > 0)) return 0;
    return uint16_t(std::clamp(std::lround(offset / size * units), 0L, long(units) - 1));
}

// The anchor of a frame (its cell, its offset into it and its size, in inches, unturned) as the
// file keeps it: a frame turned by about a quarter is anchored by its turned box.
void xlsWriteAnchorOf(const Worksheet* sheet, const FloatingWorksheetItem* item, double radians, uint16_t* anchor) {
    double width = std::isfinite(item->m_luWidth) ? std::max(0.0, item->m_luWidth) : 0.0;
    double height = std::isfinite(item->m_luHeight) ? std::max(0.0, item->m_luHeight) : 0.0;
    const double columnOffset = std::isfinite(item->m_luColOff) ? std::max(0.0, item->m_luColOff) : 0.0;
    const double rowOffset = std::isfinite(item->m_luRowOff) ? std::max(0.0, item->m_luRowOff) : 0.0;
    uint32_t column = item->m_uiCol, row = item->m_uiRow, toColumn = 0, toRow = 0;
    double dx = columnOffset, dy = rowOffset, toDx = 0, toDy = 0;
    if (QuarterTurned(radians)) {
        const double x = std::max(0.0, InchesToCell(sheet, column, false) + dx + (width - height) / 2);
        const double y = std::max(0.0, InchesToCell(sheet, row, true) + dy + (height - width) / 2);
        std::swap(width, height);
        CellAtInches(sheet, 0, x, false, column, dx);
        CellAtInches(sheet, 0, y, true, row, dy);
    }
    // The far corner from the near one's cell, so that a flat frame never ends before it starts.
    CellAtInches(sheet, column, dx + width, false, toColumn, toDx);
    CellAtInches(sheet, row, dy + height, true, toRow, toDy);
    // Move with the cells, keep the size, as a placed picture does.
    anchor[0] = 0x0002;
    anchor[1] = uint16_t(column);
    anchor[2] = xlsWriteShare(dx, ColumnInches(sheet, column), 1024);
    anchor[3] = uint16_t(row);
    anchor[4] = xlsWriteShare(dy, RowInches(sheet, row), 256);
    anchor[5] = uint16_t(toColumn);
    anchor[6] = xlsWriteShare(toDx, ColumnInches(sheet, toColumn), 1024);
    anchor[7] = uint16_t(toRow);
    anchor[8] = xlsWriteShare(toDy, RowInches(sheet, toRow), 256);
}

std::vector<uint8_t> xlsWriteDigestOf(const Data* bytes) {
    uint8_t* digest = RirizoReruzu::Digest_MD5_Data(bytes->bytes(), uint32_t(bytes->length()));
    std::vector<uint8_t> value(16, 0);
    if (digest) {
        std::memcpy(value.data(), digest, 16);
        std::free(digest);
    }
    return value;
}

// The blip-store entry of a picture, one per distinct picture; 0 for a kind the store cannot hold.
uint32_t xlsWriteBlipOf(WritePlan& plan, const ImageAttributes1* picture) {
    const Data* bytes = picture ? picture->m_pData_.get() : nullptr;
    if (!bytes || bytes->length() == 0 || bytes->length() > 0x7FFFFFF0u) return 0;
    const bool png = picture->m_type == ImageAttributes1::PNG;
    if (!png && picture->m_type != ImageAttributes1::JPEG) return 0;
    std::vector<uint8_t> digest = xlsWriteDigestOf(bytes);
    for (size_t i = 0; i < plan.digests.size(); ++i)
        if (plan.digests[i] == digest) {
            plan.entries[i]->cRef += 1;
            return uint32_t(i + 1);
        }
    Ref<OfficeArtBlip> blip;
    if (png) blip = make<OfficeArtBlipPNG>();
    else blip = make<OfficeArtBlipJPEG>();
    std::memcpy(blip->rgbUid1.data, digest.data(), 16);
    blip->tag = 0xFF;
    blip->SetData(bytes->bytes(), uint32_t(bytes->length()), true);
    Ref<OfficeArtFBSE> entry = OfficeArtFBSE::initWithBlipType(png ? 6 : 5);
    std::memcpy(entry->rgbUid.data, digest.data(), 16);
    entry->tag = 0xFF;
    entry->cRef = 1;
    entry->embeddedBlip = blip;
    plan.entries.push_back(entry);
    plan.digests.push_back(std::move(digest));
    return uint32_t(plan.entries.size());
}

void xlsWriteAddObject(WritePlan& plan, std::vector<XLSWrittenObject>& objects, const Worksheet* sheet,
                       const FloatingWorksheetItem* place, Object* graphic) {
    if (objects.size() >= kXLSWriteMostObjects) return;
    auto* object = dynamic_cast<TessaryObjectBase*>(graphic);
    if (!object || dynamic_cast<TessaryObjectGroup*>(object)) return;
    XLSWrittenObject written;
    written.graphic = Ref<TessaryObjectBase>(object);
    if (auto* image = dynamic_cast<TessaryImage*>(object)) {
        written.blip = xlsWriteBlipOf(plan, image->GetImage());
        if (!written.blip) return;
        written.shapeType = kXLSWritePictureFrame;
    } else {
        written.shapeType = xlsWriteShapeTypeOf(object);
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
        OfficeArtSpContainer* source = shape ? shape->m_pShapeContainer : nullptr;
        if (!written.shapeType && source && source->shapeProp && source->shapePrimaryOptions) {
            written.kept = Ref<OfficeArtSpContainer>(source);
            written.shapeType = source->shapeProp->GetInstance();
        } else if (!written.shapeType) {
            return;
        }
    }
    written.objKind = xlsWriteObjKindOf(written.shapeType);
    if (place->m_uiCol > 255 || place->m_uiRow > 65535) return;
    xlsWriteAnchorOf(sheet, place, object->GetRotation(), written.anchor);
    objects.push_back(std::move(written));
}

uint32_t xlsWriteColorRef(uint32_t rgba) {
    return ((rgba >> 24) & 0xFF) | ((rgba >> 16) & 0xFF) << 8 | ((rgba >> 8) & 0xFF) << 16;
}

// The shape's properties: its picture, turn, corner or apex, fill and line.
Ref<OfficeArtFOPT> xlsWritePropertiesOf(const XLSWrittenObject& object) {
    Ref<OfficeArtFOPT> table = make<OfficeArtFOPT>();
    TessaryObjectBase* graphic = object.graphic.get();
    const double radians = graphic->GetRotation();
    if (std::isfinite(radians) && radians != 0) {
        double degrees = std::fmod(radians * 180.0 / 3.14159265358979323846, 360.0);
        if (degrees < 0) degrees += 360.0;
        table->AddProperty(0x0004, false, false, uint32_t(int32_t(std::lround(degrees * 65536.0))));
    }
    if (object.blip) {
        table->AddProperty(0x0104, true, false, object.blip);
        return table;
    }
    if (auto* rectangle = dynamic_cast<QuilletRectangle*>(graphic); rectangle && rectangle->GetHasCornerRadius())
        table->AddProperty(0x0147, false, false,
                           OfficeBinaryHelper::AdjustValueFromFraction(rectangle->GetCornerRadiusRatio()));
    else if (auto* triangle = dynamic_cast<QuilletTriangle*>(graphic))
        table->AddProperty(0x0147, false, false, OfficeBinaryHelper::AdjustValueFromFraction(triangle->GetApexRatio()));
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(graphic);
    if (!shape) return table;
    const bool line = dynamic_cast<TessaryLine*>(graphic) != nullptr;
    TessaryFillStyle* fill = shape->GetFillStyle();
    const bool filled = !line && fill && fill->GetFillType() != kTessaryFillNone;
    if (filled) table->AddProperty(0x0181, false, false, xlsWriteColorRef(fill->GetColor_()));
    // fUsefFilled with fFilled.
    table->AddProperty(0x01BF, false, false, filled ? 0x00100010u : 0x00100000u);
    TessaryLineStyle* stroke = shape->GetLineStyle();
    const bool stroked = stroke && stroke->GetHasLine();
    if (stroked) {
        table->AddProperty(0x01C0, false, false, xlsWriteColorRef(stroke->GetColor_()));
        const double thickness = std::isfinite(stroke->GetThickness()) ? stroke->GetThickness() : 0.75;
        table->AddProperty(0x01CB, false, false, uint32_t(std::clamp(thickness * 12700.0, 0.0, 2.0e9)));
    }
    // fUsefLine with fLine.
    table->AddProperty(0x01FF, false, false, stroked ? 0x00080008u : 0x00080000u);
    return table;
}

Ref<OfficeArtSpgrContainerFileBlock> xlsWriteBlockOf(Ref<OfficeArtSpContainer> container) {
    Ref<OfficeArtSpgrContainerFileBlock> block = make<GenericOfficeArtSpgrContainerFileBlock>();
    block->SetContainedObject(std::move(container));
    return block;
}

// One record, and the continue records its bytes go on in past the format's room.
bool xlsWriteSpread(BaseBinaryOutputStream* stream, uint16_t type, const uint8_t* bytes, size_t length) {
    size_t at = 0;
    do {
        const size_t count = std::min(length - at, kXLSWriteRecordRoom);
        if (!XLSReaderWriter::WriteRecordBody(stream, type, std::vector<uint8_t>(bytes + at, bytes + at + count)))
            return false;
        at += count;
        type = kXLSWriteContinueRecord;
    } while (at < length);
    return true;
}

bool xlsWriteObj(BaseBinaryOutputStream* stream, uint16_t kind, uint16_t id) {
    // ftCmo (locked, printed, automatic fill and line), then ftEnd.
    std::vector<uint8_t> body = {
        0x15, 0x00, 0x12, 0x00, uint8_t(kind), uint8_t(kind >> 8), uint8_t(id), uint8_t(id >> 8), 0x11, 0x60};
    body.resize(4 + 18, 0);
    body.resize(body.size() + 4, 0);
    return XLSReaderWriter::WriteRecordBody(stream, kXLSWriteObjRecord, body);
}

}  // namespace

void HandOverFileDrawings(Workbook* workbook, const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                          const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes) {
    if (!workbook) return;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i)
        if (Worksheet* sheet = workbook->FindWorksheetByIndex(i)) sheet->ClearFileDrawingObjects();
    const auto handOver = [&](const XLSXWorkbookCharts::WorkbookChart& place, Ref<Object> graphic, Ref<Object> keep) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(place.sheetIndex);
        if (!sheet || !graphic) return;
        Ref<XLSHandedOverItem> item =
            make<XLSHandedOverItem>(place.column, place.row, place.columnOffsetInches, place.rowOffsetInches);
        item->m_luWidth = place.widthInches;
        item->m_luHeight = place.heightInches;
        item->m_uiSourceAnchor = place.anchorIndex;
        item->m_pGraphic = std::move(graphic);
        item->m_pKeep = std::move(keep);
        sheet->AddFileDrawingObject(item);
    };
    for (const auto& picture : pictures) {
        if (!picture.bytes) continue;
        Ref<ImageAttributes1> attributes = make<ImageAttributes1>();
        attributes->m_type = picture.type;
        attributes->m_pData_ = picture.bytes;
        Ref<TessaryImage> image = make<TessaryImage>(nullptr);
        image->SetImage(attributes.get());
        handOver(picture.place, image, nullptr);
    }
    for (const auto& shape : shapes) handOver(shape.place, shape.shape, shape.drawingPart);
}

std::shared_ptr<WritePlan> PlanDrawings(Workbook* workbook, bool forGoogle) {
    auto plan = std::make_shared<WritePlan>();
    const uint32_t count = workbook ? workbook->GetWorksheetCount() : 0;
    plan->sheets.resize(count);
    plan->drawingIds.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        if (!sheet) continue;
        std::vector<XLSWrittenObject>& objects = plan->sheets[i];
        if (sheet->GetFileDrawingObjectCount() == 0 && sheet->GetFloatingItemCount() == 0) continue;
        // Anchors are measured in the sizes the file will state.
        const Ref<Worksheet> stored = XLSReaderWriter::StoredSizesOf(sheet, forGoogle);
        for (uint32_t j = 0; j < sheet->GetFileDrawingObjectCount(); ++j) {
            const FloatingWorksheetItem* item = sheet->GetFileDrawingObject(j);
            if (!item) continue;
            // Where the editor moved it, if it did.
            const FloatingWorksheetItem* place = item;
            for (uint32_t k = 0; k < sheet->GetFloatingItemCount(); ++k) {
                const FloatingWorksheetItem* moved = sheet->GetFloatingItem(k);
                if (moved && !moved->m_bMadeInEditor && moved->m_uiSourceAnchor == item->m_uiSourceAnchor)
                    place = moved;
            }
            xlsWriteAddObject(*plan, objects, stored.get(), place, item->m_pGraphic.get());
        }
        for (uint32_t k = 0; k < sheet->GetFloatingItemCount(); ++k) {
            const FloatingWorksheetItem* item = sheet->GetFloatingItem(k);
            if (item && item->m_bMadeInEditor)
                xlsWriteAddObject(*plan, objects, stored.get(), item, item->m_pGraphic.get());
        }
        if (objects.empty()) continue;
        plan->drawingIds[i] = ++plan->drawings;
        plan->shapes += uint32_t(objects.size()) + 1;
    }
    return plan;
}

bool WriteDrawingGroup(BaseBinaryOutputStream* stream, const WritePlan* plan) {
    if (!plan || plan->drawings == 0) return true;
    Ref<OfficeArtDggContainer> group = make<OfficeArtDggContainer>();
    group->drawingGroup = make<OfficeArtFDGGBlock>();
    OfficeArtFDGG& head = group->drawingGroup->head;
    head.cidcl = plan->drawings + 1;
    head.cspSaved = plan->shapes;
    head.cdgSaved = plan->drawings;
    for (size_t i = 0; i < plan->sheets.size(); ++i) {
        const uint32_t id = plan->drawingIds[i];
        if (!id) continue;
        const uint32_t used = uint32_t(plan->sheets[i].size()) + 1;
        group->drawingGroup->AddIDCL(id, used);
        head.spidMax = std::max(head.spidMax, id * kXLSWriteClusterSize + used);
    }
    if (!plan->entries.empty()) {
        group->blipStore = make<OfficeArtBStoreContainer>();
        for (const Ref<OfficeArtFBSE>& entry : plan->entries) {
            Ref<OfficeArtBStoreContainerFileBlock> block = make<OfficeArtBStoreContainerFileBlock>();
            block->SetContainedObject(entry);
            group->blipStore->rgfb.push_back(block);
        }
        group->blipStore->SetInstance(uint16_t(plan->entries.size()));
    }
    MemoryOutputStream out(group->GetFullLength());
    if (!group->Write(&out)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    return xlsWriteSpread(stream, kXLSWriteDrawingGroupRecord, bytes, length);
}

bool WriteSheetDrawing(BaseBinaryOutputStream* stream, const WritePlan* plan, uint32_t sheetIndex) {
    if (!plan || sheetIndex >= plan->sheets.size() || !plan->drawingIds[sheetIndex]) return true;
    const std::vector<XLSWrittenObject>& objects = plan->sheets[sheetIndex];
    const uint32_t base = plan->drawingIds[sheetIndex] * kXLSWriteClusterSize;
    Ref<GenericOfficeArtDgContainer> drawing = make<GenericOfficeArtDgContainer>();
    drawing->drawingData = make<OfficeArtFDG>();
    drawing->drawingData->SetInstance(uint16_t(plan->drawingIds[sheetIndex]));
    drawing->drawingData->csp = uint32_t(objects.size()) + 1;
    drawing->drawingData->spidCur = base + uint32_t(objects.size());
    drawing->groupShape = make<GenericOfficeArtSpgrContainer>();
    // The drawing's own group comes first, its box unused.
    Ref<OfficeArtSpContainer> patriarch = make<GenericOfficeArtSpContainer>();
    patriarch->shapeGroup = make<OfficeArtFSPGR>();
    patriarch->shapeProp = OfficeArtFSP::initWithShapeType(0);
    patriarch->shapeProp->spid = base;
    patriarch->shapeProp->fGroup = true;
    patriarch->shapeProp->fPatriarch = true;
    drawing->groupShape->rgfb.push_back(xlsWriteBlockOf(patriarch));
    std::vector<Ref<OfficeArtSpContainer>> containers;
    for (size_t i = 0; i < objects.size(); ++i) {
        const XLSWrittenObject& object = objects[i];
        Ref<OfficeArtSpContainer> container = make<GenericOfficeArtSpContainer>();
        container->shapeProp = OfficeArtFSP::initWithShapeType(uint16_t(object.shapeType));
        container->shapeProp->spid = base + 1 + uint32_t(i);
        container->shapeProp->fHaveAnchor = true;
        container->shapeProp->fHaveSpt = true;
        container->shapeProp->fFlipH = object.graphic->GetFlipX();
        container->shapeProp->fFlipV = object.graphic->GetFlipY();
        if (object.kept) {
            container->shapePrimaryOptions = object.kept->shapePrimaryOptions;
            container->shapeSecondaryOptions1 = object.kept->shapeSecondaryOptions1;
            container->shapeTertiaryOptions1 = object.kept->shapeTertiaryOptions1;
        } else {
            container->shapePrimaryOptions = xlsWritePropertiesOf(object);
        }
        Ref<XLSWriteClientAnchor> anchor = make<XLSWriteClientAnchor>();
        std::copy(std::begin(object.anchor), std::end(object.anchor), anchor->fields);
        container->clientAnchor = anchor;
        Ref<OfficeArtClientData> data = make<OfficeArtClientData>();
        data->SetupRecordHeader(0, 0, 0xF011);
        container->clientData = data;
        drawing->groupShape->rgfb.push_back(xlsWriteBlockOf(container));
        containers.push_back(container);
    }
    MemoryOutputStream out(drawing->GetFullLength());
    if (!drawing->Write(&out)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    // Each shape's container ends its drawing record and its OBJ follows: the first record holds
    // the drawing's head, its group's and the drawing's own group with the first shape.
    size_t at = 0;
    size_t end = 8 + drawing->drawingData->GetFullLength() + 8 + patriarch->GetFullLength();
    for (size_t i = 0; i < containers.size(); ++i) {
        end += containers[i]->GetFullLength();
        if (end > length || !xlsWriteSpread(stream, kXLSWriteDrawingRecord, bytes + at, end - at) ||
            !xlsWriteObj(stream, objects[i].objKind, uint16_t(i + 1)))
            return false;
        at = end;
    }
    return at == length;
}

}  // namespace tsr::XLSSheetDrawings
