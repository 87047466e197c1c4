#include "engine/formats/xls/XLSSheetDrawingsWrite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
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
#include "engine/drawing/objects/TessaryPathPoint.h"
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
#include "platform/foundation/Data.h"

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

// A chart kept from a binary workbook, put on its sheet by the hand-over: what the file held, and
// the worksheets its XTI entries named then (found again at the save by the worksheet, so that
// the tabs' reorders, renames and deletions leave its references on their cells).
class XLSKeptChartObject : public Object {
public:
    KeptChart chart;
    std::vector<WeakRef<Worksheet>> sheetOfXti;
};

struct XLSWrittenObject {
    // None for a kept chart.
    Ref<TessaryObjectBase> graphic;
    int32_t shapeType = 0;
    uint16_t objKind = kXLSObjDrawing;
    // The blip-store entry of a picture, from 1.
    uint32_t blip = 0;
    // A free form read from a binary drawing keeps the properties it was read with (its outline
    // is in them, which the model does not rebuild), as does a kept chart.
    Ref<OfficeArtSpContainer> kept;
    // The store entry, from 1, of a kept free form's fill picture in the store this save writes;
    // 0 for none.
    uint32_t keptFillBlip = 0;
    uint16_t anchor[9] = {};
    // A group member's box in the group's coordinates (all of a group's members at every depth
    // share the outermost group's), and a group's own box and members.
    int32_t childBox[4] = {};
    bool group = false;
    std::vector<XLSWrittenObject> members;
    // A kept chart's OBJ body and chart substream, its references pointed at the sheets as saved.
    std::vector<uint8_t> obj;
    std::vector<uint8_t> chart;
    // A free form's outline: its vertices' and segments' arrays as the properties hold them.
    std::vector<uint8_t> vertices;
    std::vector<uint8_t> segments;
};

// The shape containers an object takes, its members' included.
uint32_t xlsWriteShapeCount(const XLSWrittenObject& object) {
    uint32_t count = 1;
    for (const XLSWrittenObject& member : object.members) count += xlsWriteShapeCount(member);
    return count;
}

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

constexpr uint16_t kXLSObjGroup = 0x00, kXLSObjChart = 0x05;
constexpr uint32_t kXLSWriteGroupDepth = 16;
// A group's coordinates span about this many units along its longer side.
constexpr double kXLSWriteGroupUnits = 1.0e6;

// The union of a group's members' boxes at every depth (in the model's coordinates); false for a
// group without a member with a finite box.
bool xlsWriteBoundsOf(const TessaryObjectBase* object, double bounds[4], bool& any, uint32_t depth) {
    if (auto* group = dynamic_cast<const TessaryObjectGroup*>(object)) {
        if (depth >= kXLSWriteGroupDepth) return any;
        for (const Ref<TessaryObjectBase>& member : group->m_pSubObjects)
            if (member) xlsWriteBoundsOf(member.get(), bounds, any, depth + 1);
        return any;
    }
    double l = 0, t = 0, r = 0, b = 0;
    object->GetExtent(&l, &t, &r, &b);
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) return any;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    bounds[0] = any ? std::min(bounds[0], l) : l;
    bounds[1] = any ? std::min(bounds[1], t) : t;
    bounds[2] = any ? std::max(bounds[2], r) : r;
    bounds[3] = any ? std::max(bounds[3], b) : b;
    any = true;
    return any;
}

// How a group's model coordinates become the written ones: from its bounds' corner, scaled.
struct XLSGroupScale {
    double left = 0, top = 0, scale = 1;
    int32_t x(double v) const { return int32_t(std::lround(std::clamp((v - left) * scale, -2.0e9, 2.0e9))); }
    int32_t y(double v) const { return int32_t(std::lround(std::clamp((v - top) * scale, -2.0e9, 2.0e9))); }
};

bool xlsWriteMake(WritePlan& plan, Object* graphic, XLSWrittenObject& written, const XLSGroupScale* scale,
                  uint32_t depth, uint32_t& room);

// A member's box as written: its extent (a nested group's, its members' union) in the group's
// written coordinates; a member turned by about a quarter is anchored by its turned box.
void xlsWriteChildBoxOf(const TessaryObjectBase* member, const XLSGroupScale& scale, int32_t box[4]) {
    double bounds[4] = {};
    bool any = false;
    xlsWriteBoundsOf(member, bounds, any, 0);
    if (!dynamic_cast<const TessaryObjectGroup*>(member) && QuarterTurned(member->GetRotation()))
        TurnBoxAQuarter(bounds);
    box[0] = scale.x(bounds[0]);
    box[1] = scale.y(bounds[1]);
    box[2] = scale.x(bounds[2]);
    box[3] = scale.y(bounds[3]);
}

bool xlsWriteMakeGroup(WritePlan& plan, const TessaryObjectGroup* group, XLSWrittenObject& written,
                       const XLSGroupScale* outer, uint32_t depth, uint32_t& room) {
    if (depth >= kXLSWriteGroupDepth) return false;
    XLSGroupScale scale;
    if (outer) {
        scale = *outer;
    } else {
        double bounds[4] = {};
        bool any = false;
        if (!xlsWriteBoundsOf(group, bounds, any, 0)) return false;
        const double span = std::max(bounds[2] - bounds[0], bounds[3] - bounds[1]);
        scale.left = bounds[0];
        scale.top = bounds[1];
        scale.scale = span > 0 ? kXLSWriteGroupUnits / span : 1.0;
    }
    written.group = true;
    written.shapeType = 0;
    written.objKind = kXLSObjGroup;
    for (const Ref<TessaryObjectBase>& member : group->m_pSubObjects) {
        XLSWrittenObject child;
        if (!member || !xlsWriteMake(plan, member.get(), child, &scale, depth + 1, room)) continue;
        xlsWriteChildBoxOf(member.get(), scale, child.childBox);
        written.members.push_back(std::move(child));
    }
    return !written.members.empty();
}

// A BRAI record's formula: each 3-D reference's XTI entry pointed at the sheet as saved, or made
// an error reference where the sheet is gone. The walk stops at a token it does not know.
void xlsWriteRepointFormula(uint8_t* tokens, size_t length, const std::vector<int32_t>& xtiOfXti) {
    for (size_t at = 0; at < length;) {
        const uint8_t ptg = tokens[at];
        const uint8_t base = ptg & 0x9F;
        if ((ptg & 0x60) && base >= 0x1A && base <= 0x1D) {
            const bool area = base == 0x1B || base == 0x1D;
            const size_t size = area ? 11 : 7;
            if (at + size > length) return;
            const uint16_t ixti = uint16_t(tokens[at + 1] | tokens[at + 2] << 8);
            const int32_t now = ixti < xtiOfXti.size() ? xtiOfXti[ixti] : -1;
            if (now >= 0) {
                tokens[at + 1] = uint8_t(now);
                tokens[at + 2] = uint8_t(now >> 8);
            } else {
                tokens[at] = uint8_t((ptg & 0x60) | (area ? 0x1D : 0x1C));
            }
            at += size;
        } else if (ptg == 0x10 || ptg == 0x15) {
            at += 1;
        } else if (ptg == 0x1E) {
            at += 3;
        } else if (ptg == 0x1F) {
            at += 9;
        } else if (ptg == 0x17 && at + 2 < length) {
            at += 3 + size_t(tokens[at + 1]) * ((tokens[at + 2] & 1) ? 2 : 1);
        } else {
            return;
        }
    }
}

constexpr uint16_t kXLSWriteBRAIRecord = 0x1051;

// The chart substream's records with their references pointed at the sheets as saved.
std::vector<uint8_t> xlsWriteRepointChart(const std::vector<uint8_t>& records, const std::vector<int32_t>& xtiOfXti) {
    std::vector<uint8_t> out = records;
    for (size_t at = 0; at + 4 <= out.size();) {
        const uint16_t type = uint16_t(out[at] | out[at + 1] << 8);
        const size_t size = size_t(out[at + 2] | out[at + 3] << 8);
        const size_t body = at + 4;
        if (body + size > out.size()) break;
        if (type == kXLSWriteBRAIRecord && size >= 8) {
            const size_t tokens = size_t(out[body + 6] | out[body + 7] << 8);
            xlsWriteRepointFormula(out.data() + body + 8, std::min(tokens, size - 8), xtiOfXti);
        }
        at = body + size;
    }
    return out;
}

// The XTI entry our writer gives each worksheet is the worksheet's place.
std::vector<int32_t> xlsWriteXtiOf(const XLSKeptChartObject* kept, Workbook* workbook) {
    std::vector<int32_t> now;
    const uint32_t count = workbook ? std::min<uint32_t>(workbook->GetWorksheetCount(), 0xFFFE) : 0;
    for (const WeakRef<Worksheet>& sheet : kept->sheetOfXti) {
        const Ref<Worksheet> alive = sheet.lock();
        int32_t place = -1;
        for (uint32_t i = 0; alive && i < count; ++i)
            if (workbook->FindWorksheetByIndex(i) == alive.get()) place = int32_t(i);
        now.push_back(place);
    }
    return now;
}

bool xlsWriteMakeChart(const XLSKeptChartObject* kept, Workbook* workbook, XLSWrittenObject& written) {
    auto* container = dynamic_cast<OfficeArtSpContainer*>(kept->chart.container.get());
    if (!container || !container->shapeProp || kept->chart.obj.size() < 8 || kept->chart.substream.empty())
        return false;
    written.kept = Ref<OfficeArtSpContainer>(container);
    written.shapeType = container->shapeProp->GetInstance();
    written.objKind = kXLSObjChart;
    written.obj = kept->chart.obj;
    written.chart = xlsWriteRepointChart(kept->chart.substream, xlsWriteXtiOf(kept, workbook));
    return true;
}

// A free form's geometry box: its vertices are shares of the frame in these units.
constexpr int32_t kXLSWriteGeometryUnits = 21600;
// Segment kinds of a free form's path (the top three bits) with their counts.
constexpr uint16_t kXLSWriteSegmentLine = 0x0001, kXLSWriteSegmentCurve = 0x2001, kXLSWriteSegmentMove = 0x4000,
                   kXLSWriteSegmentClose = 0x6001, kXLSWriteSegmentEnd = 0x8000;
// An arc goes as cubic curves of at most a quarter turn each.
constexpr double kXLSWriteQuarterTurn = 3.14159265358979323846 / 2;

struct XLSFreeFormOutline {
    std::vector<int32_t> points;  // x, y pairs in the geometry box
    std::vector<uint16_t> segments;
    double x = 0, y = 0;  // the pen, in shares of the frame
    bool flipX = false, flipY = false;

    void add(double px, double py) {
        const double fx = flipX ? 1 - px : px, fy = flipY ? 1 - py : py;
        points.push_back(int32_t(std::lround(std::clamp(fx, -100.0, 100.0) * kXLSWriteGeometryUnits)));
        points.push_back(int32_t(std::lround(std::clamp(fy, -100.0, 100.0) * kXLSWriteGeometryUnits)));
    }
    void curve(double x1, double y1, double x2, double y2, double x3, double y3) {
        add(x1, y1);
        add(x2, y2);
        add(x3, y3);
        segments.push_back(kXLSWriteSegmentCurve);
        x = x3;
        y = y3;
    }
};

// The outline's arc from the pen: radii as shares of the frame's sides, angles in radians, the pen
// on the ellipse at the start.
void xlsWriteArc(XLSFreeFormOutline& outline, const TessaryPathPoint* arc) {
    const double rx = arc->m_wR_, ry = arc->m_hR_;
    const double start = arc->m_stAng;
    const double sweep = arc->m_swAng;
    if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(start) || !std::isfinite(sweep)) return;
    const double cx = outline.x - rx * std::cos(start), cy = outline.y - ry * std::sin(start);
    const int pieces = std::clamp(int(std::ceil(std::fabs(sweep) / kXLSWriteQuarterTurn)), 1, 16);
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = start + step * i, b = a + step;
        const double x0 = cx + rx * std::cos(a), y0 = cy + ry * std::sin(a);
        const double x3 = cx + rx * std::cos(b), y3 = cy + ry * std::sin(b);
        outline.curve(x0 - k * rx * std::sin(a), y0 + k * ry * std::cos(a), x3 + k * rx * std::sin(b),
                      y3 - k * ry * std::cos(b), x3, y3);
    }
}

std::vector<uint8_t> xlsWriteArrayOf(const std::vector<uint8_t>& elements, uint16_t count, uint16_t size) {
    std::vector<uint8_t> array = {uint8_t(count),      uint8_t(count >> 8), uint8_t(count),
                                  uint8_t(count >> 8), uint8_t(size),       uint8_t(size >> 8)};
    array.insert(array.end(), elements.begin(), elements.end());
    return array;
}

// A custom geometry's outline (its paths as the model draws them, unflipped again since the
// shape record carries the flips) as a free form's vertices and segments; false for a shape
// without one or with more points than the arrays count.
bool xlsWriteFreeFormOf(TessaryComplexShape* shape, XLSWrittenObject& written) {
    XLSFreeFormOutline outline;
    outline.flipX = shape->GetFlipX();
    outline.flipY = shape->GetFlipY();
    for (const Ref<TessaryPath>& path : shape->GetPaths()) {
        if (!path || path->m_pPoints.empty()) continue;
        for (const Ref<TessaryPathPoint>& point : path->m_pPoints) {
            if (!point) continue;
            switch (point->m_type) {
                case TessaryPathPoint::kMove:
                case TessaryPathPoint::kLine:
                    outline.add(point->m_x1_, point->m_y1_);
                    outline.segments.push_back(point->m_type == TessaryPathPoint::kMove ? kXLSWriteSegmentMove
                                                                                        : kXLSWriteSegmentLine);
                    outline.x = point->m_x1_;
                    outline.y = point->m_y1_;
                    break;
                case TessaryPathPoint::kCubic:
                    outline.curve(point->m_x1_, point->m_y1_, point->m_x2_, point->m_y2_, point->m_x3_, point->m_y3_);
                    break;
                case TessaryPathPoint::kQuadratic: {
                    // The same curve as a cubic one: its controls two thirds of the way to the
                    // quadratic's.
                    const double qx = point->m_x1_, qy = point->m_y1_, ex = point->m_x2_, ey = point->m_y2_;
                    outline.curve(outline.x + 2.0 / 3 * (qx - outline.x), outline.y + 2.0 / 3 * (qy - outline.y),
                                  ex + 2.0 / 3 * (qx - ex), ey + 2.0 / 3 * (qy - ey), ex, ey);
                    break;
                }
                case TessaryPathPoint::kArc: xlsWriteArc(outline, point.get()); break;
                case TessaryPathPoint::kClose: outline.segments.push_back(kXLSWriteSegmentClose); break;
                default: break;
            }
        }
        outline.segments.push_back(kXLSWriteSegmentEnd);
    }
    const size_t vertices = outline.points.size() / 2;
    if (vertices == 0 || vertices > 0xFFFF || outline.segments.size() > 0xFFFF) return false;
    std::vector<uint8_t> points;
    for (int32_t value : outline.points)
        for (int shift = 0; shift < 32; shift += 8) points.push_back(uint8_t(uint32_t(value) >> shift));
    std::vector<uint8_t> segments;
    for (uint16_t segment : outline.segments) {
        segments.push_back(uint8_t(segment));
        segments.push_back(uint8_t(segment >> 8));
    }
    written.vertices = xlsWriteArrayOf(points, uint16_t(vertices), 8);
    written.segments = xlsWriteArrayOf(segments, uint16_t(outline.segments.size()), 2);
    return true;
}

// The written form of one object (a group's with its members); false for what is not written.
// room counts down the shape ids the sheet's drawing has left.
bool xlsWriteMake(WritePlan& plan, Object* graphic, XLSWrittenObject& written, const XLSGroupScale* scale,
                  uint32_t depth, uint32_t& room) {
    if (room == 0) return false;
    auto* object = dynamic_cast<TessaryObjectBase*>(graphic);
    if (!object) return false;
    written.graphic = Ref<TessaryObjectBase>(object);
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object)) {
        const uint32_t before = room;
        --room;
        if (xlsWriteMakeGroup(plan, group, written, scale, depth, room)) return true;
        room = before;
        return false;
    }
    if (auto* image = dynamic_cast<TessaryImage*>(object)) {
        written.blip = xlsWriteBlipOf(plan, image->GetImage());
        if (!written.blip) return false;
        written.shapeType = kXLSWritePictureFrame;
    } else {
        written.shapeType = xlsWriteShapeTypeOf(object);
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
        OfficeArtSpContainer* source = shape ? shape->m_pShapeContainer : nullptr;
        auto* complex = dynamic_cast<TessaryComplexShape*>(object);
        if (!written.shapeType && source && source->shapeProp && source->shapePrimaryOptions) {
            written.kept = Ref<OfficeArtSpContainer>(source);
            written.shapeType = source->shapeProp->GetInstance();
            // Its fill picture names an entry of the file's store, which this save does not keep.
            if (source->shapePrimaryOptions->GetProperty(kXLSDrawingFillBlip))
                written.keptFillBlip = xlsWriteBlipOf(plan, shape->GetFillStyle()->GetImage());
        } else if (!written.shapeType && !(complex && xlsWriteFreeFormOf(complex, written))) {
            return false;
        }
    }
    written.objKind = xlsWriteObjKindOf(written.shapeType);
    --room;
    return true;
}

void xlsWriteAddObject(WritePlan& plan, std::vector<XLSWrittenObject>& objects, uint32_t& room, Workbook* workbook,
                       const Worksheet* sheet, const FloatingWorksheetItem* place, Object* graphic) {
    if (place->m_uiCol > 255 || place->m_uiRow > 65535) return;
    XLSWrittenObject written;
    double radians = 0;
    if (auto* kept = dynamic_cast<XLSKeptChartObject*>(graphic)) {
        if (room == 0 || !xlsWriteMakeChart(kept, workbook, written)) return;
        --room;
    } else {
        if (!xlsWriteMake(plan, graphic, written, nullptr, 0, room)) return;
        radians = written.group ? 0.0 : written.graphic->GetRotation();
    }
    xlsWriteAnchorOf(sheet, place, radians, written.anchor);
    objects.push_back(std::move(written));
}

uint32_t xlsWriteColorRef(uint32_t rgba) {
    return ((rgba >> 24) & 0xFF) | ((rgba >> 16) & 0xFF) << 8 | ((rgba >> 8) & 0xFF) << 16;
}

// A kept shape's own properties, its fill picture pointed at its entry of the store written: a
// copy where that changes them (the read ones stay the model's), without the fill picture where
// the store holds none of it, rather than naming another entry.
Ref<OfficeArtFOPT> xlsWriteKeptPropertiesOf(const XLSWrittenObject& object) {
    OfficeArtFOPT* read = object.kept->shapePrimaryOptions.get();
    OfficeArtFOPTE* fill = read ? read->GetProperty(kXLSDrawingFillBlip) : nullptr;
    if (!fill || (fill->op == object.keptFillBlip && object.keptFillBlip)) return Ref<OfficeArtFOPT>(read);
    Ref<OfficeArtFOPT> table = make<OfficeArtFOPT>();
    table->fopt = read->fopt;
    table->m_pComplexData = read->m_pComplexData;
    if (object.keptFillBlip) table->GetProperty(kXLSDrawingFillBlip)->op = object.keptFillBlip;
    else table->DeleteProperty(kXLSDrawingFillBlip);
    return table;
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
    if (!object.vertices.empty()) {
        // The geometry box, a path of lines and curves, its vertices and segments.
        table->AddProperty(0x0142, false, false, uint32_t(kXLSWriteGeometryUnits));
        table->AddProperty(0x0143, false, false, uint32_t(kXLSWriteGeometryUnits));
        table->AddProperty(0x0144, false, false, 4);
        for (const auto& [id, bytes] :
             {std::pair{uint16_t(0x0145), &object.vertices}, std::pair{uint16_t(0x0146), &object.segments}})
            if (OfficeArtFOPTE* entry = table->AddPropertyWithComplexData(id, bytes->data(), uint32_t(bytes->size())))
                entry->opid.fBid = false;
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

bool xlsWriteObj(BaseBinaryOutputStream* stream, const XLSWrittenObject& object, uint16_t id) {
    if (!object.obj.empty()) {
        // A kept chart's own OBJ, its id the one its shape has now.
        std::vector<uint8_t> body = object.obj;
        body[6] = uint8_t(id);
        body[7] = uint8_t(id >> 8);
        return XLSReaderWriter::WriteRecordBody(stream, kXLSWriteObjRecord, body);
    }
    const uint16_t kind = object.objKind;
    // ftCmo (locked, printed, automatic fill and line), a group's ftGmo, then ftEnd.
    std::vector<uint8_t> body = {
        0x15, 0x00, 0x12, 0x00, uint8_t(kind), uint8_t(kind >> 8), uint8_t(id), uint8_t(id >> 8), 0x11, 0x60};
    body.resize(4 + 18, 0);
    if (object.group) body.insert(body.end(), {0x06, 0x00, 0x02, 0x00, 0x00, 0x00});
    body.resize(body.size() + 4, 0);
    return XLSReaderWriter::WriteRecordBody(stream, kXLSWriteObjRecord, body);
}

// The shape container of one written object (a group's own, without its members), its id given.
Ref<OfficeArtSpContainer> xlsWriteContainerOf(const XLSWrittenObject& object, uint32_t spid, bool child) {
    Ref<OfficeArtSpContainer> container = make<GenericOfficeArtSpContainer>();
    container->shapeProp = OfficeArtFSP::initWithShapeType(uint16_t(object.shapeType));
    container->shapeProp->spid = spid;
    container->shapeProp->fHaveAnchor = true;
    container->shapeProp->fChild = child;
    if (object.group) {
        container->shapeProp->fGroup = true;
        container->shapeGroup = make<OfficeArtFSPGR>();
        // The group's coordinates are its members' union, in the units they were written in.
        bool any = false;
        for (const XLSWrittenObject& member : object.members) {
            container->shapeGroup->xLeft =
                any ? std::min(container->shapeGroup->xLeft, member.childBox[0]) : member.childBox[0];
            container->shapeGroup->yTop =
                any ? std::min(container->shapeGroup->yTop, member.childBox[1]) : member.childBox[1];
            container->shapeGroup->xRight =
                any ? std::max(container->shapeGroup->xRight, member.childBox[2]) : member.childBox[2];
            container->shapeGroup->yBottom =
                any ? std::max(container->shapeGroup->yBottom, member.childBox[3]) : member.childBox[3];
            any = true;
        }
    } else {
        container->shapeProp->fHaveSpt = true;
    }
    if (object.graphic && !object.group) {
        container->shapeProp->fFlipH = object.graphic->GetFlipX();
        container->shapeProp->fFlipV = object.graphic->GetFlipY();
    }
    if (object.kept) {
        container->shapePrimaryOptions = xlsWriteKeptPropertiesOf(object);
        container->shapeSecondaryOptions1 = object.kept->shapeSecondaryOptions1;
        container->shapeTertiaryOptions1 = object.kept->shapeTertiaryOptions1;
    } else if (!object.group) {
        container->shapePrimaryOptions = xlsWritePropertiesOf(object);
    }
    if (child) {
        Ref<OfficeArtChildAnchor> anchor = make<OfficeArtChildAnchor>();
        anchor->SetupRecordHeader(0, 0, 0xF00F);
        anchor->xLeft_ = object.childBox[0];
        anchor->yTop_ = object.childBox[1];
        anchor->xRight_ = object.childBox[2];
        anchor->yBottom_ = object.childBox[3];
        container->childAnchor = anchor;
    } else {
        Ref<XLSWriteClientAnchor> anchor = make<XLSWriteClientAnchor>();
        std::copy(std::begin(object.anchor), std::end(object.anchor), anchor->fields);
        container->clientAnchor = anchor;
    }
    Ref<OfficeArtClientData> data = make<OfficeArtClientData>();
    data->SetupRecordHeader(0, 0, 0xF011);
    container->clientData = data;
    return container;
}

// One written shape in the drawing's order: where its container ends in the drawing's bytes, and
// the object it is of (whose OBJ and chart records follow it).
struct XLSWrittenShape {
    size_t end = 0;
    const XLSWrittenObject* object = nullptr;
};

// The object's block in its group (a group's: a group container of its own container and its
// members'), the shapes listed in order with where each one's container ends.
Ref<OfficeArtSpgrContainerFileBlock> xlsWriteTreeOf(const XLSWrittenObject& object, uint32_t& spid, bool child,
                                                    size_t& at, std::vector<XLSWrittenShape>& shapes) {
    if (!object.group) {
        Ref<OfficeArtSpContainer> container = xlsWriteContainerOf(object, spid++, child);
        at += container->GetFullLength();
        shapes.push_back({at, &object});
        return xlsWriteBlockOf(container);
    }
    Ref<GenericOfficeArtSpgrContainer> group = make<GenericOfficeArtSpgrContainer>();
    at += 8;
    Ref<OfficeArtSpContainer> head = xlsWriteContainerOf(object, spid++, child);
    at += head->GetFullLength();
    shapes.push_back({at, &object});
    group->rgfb.push_back(xlsWriteBlockOf(head));
    for (const XLSWrittenObject& member : object.members)
        group->rgfb.push_back(xlsWriteTreeOf(member, spid, true, at, shapes));
    Ref<OfficeArtSpgrContainerFileBlock> block = make<GenericOfficeArtSpgrContainerFileBlock>();
    block->SetContainedObject(std::move(group));
    return block;
}

}  // namespace

void HandOverFileDrawings(Workbook* workbook, const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                          const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes) {
    HandOverFileDrawings(workbook, pictures, shapes, {});
}

void HandOverFileDrawings(Workbook* workbook, const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                          const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes,
                          const std::vector<KeptChart>& charts) {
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
    for (const auto& chart : charts) {
        Ref<XLSKeptChartObject> kept = make<XLSKeptChartObject>();
        kept->chart = chart;
        for (int32_t sheet : chart.sheetOfXti)
            kept->sheetOfXti.emplace_back(sheet >= 0 ? workbook->FindWorksheetByIndex(uint32_t(sheet)) : nullptr);
        handOver(chart.place, kept, nullptr);
    }
}

bool HandOverDrawingsOfFile(const Data* bytes, Workbook* workbook, std::string& error) {
    if (!bytes || !workbook) {
        error = "nothing to read";
        return false;
    }
    std::vector<XLSXWorkbookCharts::WorkbookChart> packageCharts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::vector<KeptChart> charts;
    static constexpr uint8_t kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0};
    const bool binary = bytes->length() >= 4 && std::equal(kCompoundSignature, kCompoundSignature + 4, bytes->bytes());
    // A package's charts have no binary form here: only its pictures and shapes go over.
    if (binary ? !ReadDrawings(bytes, workbook, pictures, shapes, charts, error)
               : !XLSXWorkbookCharts::ReadDrawings(bytes, packageCharts, pictures, shapes, error))
        return false;
    HandOverFileDrawings(workbook, pictures, shapes, charts);
    return true;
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
        uint32_t room = kXLSWriteMostObjects;
        // The file's objects one above another as the file had them, whatever their kind.
        std::vector<const FloatingWorksheetItem*> fileObjects;
        for (uint32_t j = 0; j < sheet->GetFileDrawingObjectCount(); ++j)
            if (const FloatingWorksheetItem* item = sheet->GetFileDrawingObject(j)) fileObjects.push_back(item);
        std::stable_sort(fileObjects.begin(), fileObjects.end(),
                         [](const FloatingWorksheetItem* a, const FloatingWorksheetItem* b) {
                             return a->m_uiSourceAnchor < b->m_uiSourceAnchor;
                         });
        for (const FloatingWorksheetItem* item : fileObjects) {
            if (!item) continue;
            // Where the editor moved it, if it did.
            const FloatingWorksheetItem* place = item;
            for (uint32_t k = 0; k < sheet->GetFloatingItemCount(); ++k) {
                const FloatingWorksheetItem* moved = sheet->GetFloatingItem(k);
                if (moved && !moved->m_bMadeInEditor && moved->m_uiSourceAnchor == item->m_uiSourceAnchor)
                    place = moved;
            }
            xlsWriteAddObject(*plan, objects, room, workbook, stored.get(), place, item->m_pGraphic.get());
        }
        for (uint32_t k = 0; k < sheet->GetFloatingItemCount(); ++k) {
            const FloatingWorksheetItem* item = sheet->GetFloatingItem(k);
            if (item && item->m_bMadeInEditor)
                xlsWriteAddObject(*plan, objects, room, workbook, stored.get(), item, item->m_pGraphic.get());
        }
        if (objects.empty()) continue;
        plan->drawingIds[i] = ++plan->drawings;
        plan->shapes += kXLSWriteMostObjects - room + 1;
    }
    return plan;
}

namespace {
void xlsWriteCount(const XLSWrittenObject& object, WrittenCounts& counts) {
    if (object.blip) ++counts.pictureObjects;
    if (!object.chart.empty()) ++counts.charts;
    for (const XLSWrittenObject& member : object.members) xlsWriteCount(member, counts);
}
}  // namespace

WrittenCounts CountWritten(Workbook* workbook) {
    WrittenCounts counts;
    const std::shared_ptr<WritePlan> plan = PlanDrawings(workbook, false);
    counts.pictures = uint32_t(plan->entries.size());
    for (const auto& objects : plan->sheets)
        for (const XLSWrittenObject& object : objects) xlsWriteCount(object, counts);
    return counts;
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
        uint32_t used = 1;
        for (const XLSWrittenObject& object : plan->sheets[i]) used += xlsWriteShapeCount(object);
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
    uint32_t shapeCount = 0;
    for (const XLSWrittenObject& object : objects) shapeCount += xlsWriteShapeCount(object);
    Ref<GenericOfficeArtDgContainer> drawing = make<GenericOfficeArtDgContainer>();
    drawing->drawingData = make<OfficeArtFDG>();
    drawing->drawingData->SetInstance(uint16_t(plan->drawingIds[sheetIndex]));
    drawing->drawingData->csp = shapeCount + 1;
    drawing->drawingData->spidCur = base + shapeCount;
    drawing->groupShape = make<GenericOfficeArtSpgrContainer>();
    // The drawing's own group comes first, its box unused.
    Ref<OfficeArtSpContainer> patriarch = make<GenericOfficeArtSpContainer>();
    patriarch->shapeGroup = make<OfficeArtFSPGR>();
    patriarch->shapeProp = OfficeArtFSP::initWithShapeType(0);
    patriarch->shapeProp->spid = base;
    patriarch->shapeProp->fGroup = true;
    patriarch->shapeProp->fPatriarch = true;
    drawing->groupShape->rgfb.push_back(xlsWriteBlockOf(patriarch));
    // The first record holds the drawing's head, its group's and the drawing's own group, then
    // the shapes' containers (and a group's head) follow one after another.
    size_t at = 8 + drawing->drawingData->GetFullLength() + 8 + patriarch->GetFullLength();
    std::vector<XLSWrittenShape> shapes;
    uint32_t spid = base + 1;
    for (const XLSWrittenObject& object : objects)
        drawing->groupShape->rgfb.push_back(xlsWriteTreeOf(object, spid, false, at, shapes));
    MemoryOutputStream out(drawing->GetFullLength());
    if (!drawing->Write(&out)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    // Each shape's container ends its drawing record and its OBJ follows (a chart's OBJ by the
    // chart's records).
    size_t from = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const XLSWrittenObject& object = *shapes[i].object;
        const size_t end = shapes[i].end;
        if (end > length || end < from || !xlsWriteSpread(stream, kXLSWriteDrawingRecord, bytes + from, end - from) ||
            !xlsWriteObj(stream, object, uint16_t(i + 1)))
            return false;
        if (!object.chart.empty() &&
            stream->WriteData(object.chart.data(), 0, uint32_t(object.chart.size())) != int32_t(object.chart.size()))
            return false;
        from = end;
    }
    return from == length;
}

}  // namespace tsr::XLSSheetDrawings
