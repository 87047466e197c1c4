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
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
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

// An OBJ record of a worksheet, in the order of the drawing's shapes, and the chart substream
// that follows it when it is a chart's.
struct XLSDrawingObj {
    std::vector<uint8_t> body;
    std::vector<uint8_t> chart;
    // The text of the TXO record after it (a comment's, a text box's, a control's caption).
    std::u16string text;
};

// The worksheet's OfficeArt drawing bytes and the drawing group's, as the records carry them.
struct XLSDrawingStreams {
    std::vector<uint8_t> group;
    // By worksheet, in the workbook's order of worksheets (charts, macro sheets and modules not
    // counted, as the workbook reader leaves them out).
    std::vector<std::vector<uint8_t>> sheets;
    std::vector<std::vector<XLSDrawingObj>> objs;
    // By worksheet, the objects (their ftCmo id) of the comments the sheet shows (NOTE's fShow).
    std::vector<std::vector<uint16_t>> shownNotes;
    // The worksheet each XTI entry of the globals names, -1 for none.
    std::vector<int32_t> sheetOfXti;
    bool protectedStream = false;
};

constexpr uint16_t kXLSDrawingChartSubstream = 0x0020;
constexpr uint16_t kXLSRecordNote = 0x001C;
// NOTE's grbit: the comment is shown on the sheet.
constexpr uint16_t kXLSDrawingNoteShown = 0x0002;
// A text box's text is cut at this many characters.
constexpr uint32_t kXLSDrawingTextMost = 32768;
constexpr uint16_t kXLSDrawingSelfSupBook = 0x0401;

// The XTI entries (book, first and last sheet) resolved to worksheets: an entry of this book's own
// SUPBOOK naming one sheet, that sheet's place among the worksheets.
std::vector<int32_t> xlsDrawingSheetsOfXti(const std::vector<uint8_t>& externSheet, const std::vector<bool>& selfBooks,
                                           const std::vector<int32_t>& worksheetOfTab) {
    std::vector<int32_t> sheets;
    const LittleEndianReader fields(externSheet.data(), uint32_t(externSheet.size()));
    if (!fields.HasAt(0, 2)) return sheets;
    const uint16_t count = fields.WordAt(0);
    for (uint32_t i = 0; i < count && fields.HasAt(2 + 6 * uint64_t(i), 6); ++i) {
        const uint16_t book = fields.WordAt(2 + 6 * i), first = fields.WordAt(4 + 6 * i),
                       last = fields.WordAt(6 + 6 * i);
        const bool self = book < selfBooks.size() && selfBooks[book];
        sheets.push_back(self && first == last && first < worksheetOfTab.size() ? worksheetOfTab[first] : -1);
    }
    return sheets;
}

XLSDrawingStreams xlsDrawingStreamsOf(const uint8_t* bytes, uint32_t length) {
    XLSDrawingStreams streams;
    const LittleEndianReader stream(bytes, length);
    // Substreams nest (a sheet's embedded charts): the kind of each one open.
    std::vector<uint16_t> open;
    std::vector<uint8_t>* joining = nullptr;
    // The TXO whose text the continue records after it carry, and how many characters are left.
    XLSDrawingObj* texting = nullptr;
    uint32_t textLeft = 0;
    std::vector<uint8_t> externSheet;
    std::vector<bool> selfBooks;
    std::vector<int32_t> worksheetOfTab;
    int32_t worksheets = 0;
    // The chart substream being copied, its records whole, and the depth it started at.
    std::vector<uint8_t>* chart = nullptr;
    size_t chartDepth = 0;
    bool chartTooBig = false;
    size_t kept = 0;
    for (uint64_t at = 0; stream.HasAt(at, 4);) {
        const uint64_t start = at;
        const uint16_t number = stream.WordAt(at);
        const uint16_t size = stream.WordAt(at + 2);
        const uint64_t body = at + 4;
        at = body + size;
        if (!stream.HasAt(body, size)) break;
        const bool globals = open.size() == 1 && streams.sheets.empty();
        const bool inSheet = open.size() == 1 && !streams.sheets.empty() && open.back() == kXLSWorksheetSubstream;
        std::vector<uint8_t>* target = nullptr;
        if (number == kXLSRecordBOF) {
            const uint16_t kind = size >= 4 ? stream.WordAt(body + 2) : 0;
            // A chart substream right after a chart's OBJ is that chart's.
            if (inSheet && kind == kXLSDrawingChartSubstream && !chart && !streams.objs.back().empty() &&
                streams.objs.back().back().chart.empty()) {
                chart = &streams.objs.back().back().chart;
                chartDepth = open.size();
                chartTooBig = false;
            }
            open.push_back(kind);
            // Only the outermost substreams after the globals are the workbook's sheets.
            if (open.size() == 1 && kind == kXLSWorksheetSubstream) {
                streams.sheets.emplace_back();
                streams.objs.emplace_back();
                streams.shownNotes.emplace_back();
            }
        } else if (number == kXLSRecordEOF) {
            if (!open.empty()) open.pop_back();
        } else if (number == kXLSRecordFilePass && globals) {
            streams.protectedStream = true;
            return streams;
        } else if (globals && number == kXLSDrawingGroupRecord) {
            target = &streams.group;
        } else if (globals && number == kXLSRecordSupBook) {
            selfBooks.push_back(size >= 4 && stream.WordAt(body + 2) == kXLSDrawingSelfSupBook);
        } else if (globals && number == kXLSRecordExternSheet) {
            externSheet.clear();
            target = &externSheet;
        } else if (globals && number == kXLSRecordBoundSheet) {
            // A BOUNDSHEET's type byte: 0 a worksheet (or dialog sheet), others not read as one.
            const bool worksheet = size >= 6 && bytes[body + 5] == 0;
            worksheetOfTab.push_back(worksheet ? worksheets++ : -1);
        } else if (inSheet && number == kXLSDrawingRecord) {
            target = &streams.sheets.back();
        } else if (inSheet && number == kXLSRecordObj && kept + size <= kXLSDrawingMaxBytes) {
            streams.objs.back().push_back(XLSDrawingObj{std::vector<uint8_t>(bytes + body, bytes + body + size), {}});
            kept += size;
        } else if (inSheet && number == kXLSRecordTxO && size >= 14 && !streams.objs.back().empty()) {
            // The text follows in continue records, each starting with its own width flag; the
            // formatting runs after it are not read.
            texting = &streams.objs.back().back();
            texting->text.clear();
            textLeft = std::min<uint32_t>(stream.WordAt(body + 10), kXLSDrawingTextMost);
        } else if (number == kXLSRecordContinue && texting && textLeft > 0 && size >= 1) {
            const bool wide = bytes[body] & 1;
            for (uint64_t c = body + 1; c + (wide ? 1 : 0) < body + size && textLeft > 0; c += wide ? 2 : 1, --textLeft)
                texting->text += wide ? char16_t(stream.WordAt(c)) : char16_t(bytes[c]);
        } else if (inSheet && number == kXLSRecordNote && size >= 8) {
            if (stream.WordAt(body + 4) & kXLSDrawingNoteShown) streams.shownNotes.back().push_back(stream.WordAt(body + 6));
        } else if (number == kXLSRecordContinue && joining) {
            // A long drawing record goes on in the continue records right after it.
            target = joining;
        }
        if (number != kXLSRecordTxO && number != kXLSRecordContinue) texting = nullptr;
        if (chart) {
            if (!chartTooBig && kept + (at - start) <= kXLSDrawingMaxBytes) {
                chart->insert(chart->end(), bytes + start, bytes + at);
                kept += at - start;
            } else if (!chartTooBig) {
                // Too big to keep whole: not kept at all.
                chartTooBig = true;
                chart->clear();
                chart->shrink_to_fit();
            }
            if (number == kXLSRecordEOF && open.size() == chartDepth) chart = nullptr;
        }
        joining = target;
        if (!target || target->size() + size > kXLSDrawingMaxBytes) continue;
        target->insert(target->end(), bytes + body, bytes + body + size);
    }
    streams.sheetOfXti = xlsDrawingSheetsOfXti(externSheet, selfBooks, worksheetOfTab);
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
        setupPictureFill(shape, container->shapePrimaryOptions.get());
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
    // A picture or texture fill (fillType 3 or 2) names its picture in the store (fillBlip): the
    // fill takes it, so that the shape shows it and a save can name the picture's entry in the
    // store it writes, which is not the file's.
    void setupPictureFill(TessaryGraphicObjectBase* shape, const OfficeArtFOPT* table) const {
        const OfficeArtFOPTE* type = table ? table->GetProperty(kXLSDrawingFillType) : nullptr;
        const OfficeArtFOPTE* blip = table ? table->GetProperty(kXLSDrawingFillBlip) : nullptr;
        if (!type || (type->op != 2 && type->op != 3) || !blip || !blip->opid.fBid || !m_pPictures || blip->op == 0 ||
            blip->op > m_pPictures->size())
            return;
        const Ref<OfficeArtBlip>& picture = (*m_pPictures)[blip->op - 1];
        Ref<ImageAttributes1> attributes =
            picture ? OfficeDocumentHelper::ImageAttributesFromOABlip(picture.get()) : nullptr;
        if (attributes && attributes->m_pData_ && attributes->m_pData_->length() > 0)
            shape->GetFillStyle()->SetImage_(attributes.get());
    }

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

constexpr uint32_t kXLSDrawingGroupDepth = 16;
constexpr uint16_t kXLSDrawingObjChart = 0x0005;

// The object of one shape container, a picture's bytes set on it; none for what the sheet shows
// no object of.
Ref<TessaryObjectBase> xlsDrawingShapeOf(OfficeArtSpContainer* container, const OfficeArtPictureList& pictures) {
    XLSShapeTraverser traverser(&pictures);
    container->Traverse(&traverser);
    Ref<TessaryObjectBase> object = traverser.m_pObject;
    if (auto* image = dynamic_cast<TessaryImage*>(object.get())) {
        Ref<ImageAttributes1> attributes =
            traverser.m_pPicture ? OfficeDocumentHelper::ImageAttributesFromOABlip(traverser.m_pPicture.get())
                                 : nullptr;
        if (!attributes || !attributes->m_pData_ || attributes->m_pData_->length() == 0) return nullptr;
        image->SetImage(attributes.get());
    }
    return object;
}

// The shape containers of a group at every depth, each of which has its OBJ record.
uint32_t xlsDrawingShapeCount(const OfficeArtSpgrContainer* group, uint32_t depth) {
    uint32_t count = 0;
    for (const auto& block : group->rgfb) {
        const Object* contained = block ? block->m_pContainedObject_.get() : nullptr;
        if (dynamic_cast<const OfficeArtSpContainer*>(contained)) ++count;
        else if (auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(contained); nested && depth < 64)
            count += xlsDrawingShapeCount(nested, depth + 1);
    }
    return count;
}

// The box a member's child anchor gives, in its group's coordinates, unturned: a member turned by
// about a quarter is anchored by its turned box.
bool xlsDrawingChildBox(const OfficeArtSpContainer* container, double radians, double box[4]) {
    const OfficeArtChildAnchor* anchor = container->childAnchor.get();
    if (!anchor) return false;
    box[0] = std::min(anchor->xLeft_, anchor->xRight_);
    box[1] = std::min(anchor->yTop_, anchor->yBottom_);
    box[2] = std::max(anchor->xLeft_, anchor->xRight_);
    box[3] = std::max(anchor->yTop_, anchor->yBottom_);
    if (QuarterTurned(radians)) TurnBoxAQuarter(box);
    return true;
}

// Every member at any depth moved from one box to another (a nested group's own coordinates into
// its group's), so that all of a group's members are in the outermost group's coordinates.
void xlsDrawingMapMembers(TessaryObjectBase* object, const double from[4], const double to[4]) {
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object)) {
        for (const Ref<TessaryObjectBase>& member : group->m_pSubObjects)
            if (member) xlsDrawingMapMembers(member.get(), from, to);
        return;
    }
    const double sx = from[2] > from[0] ? (to[2] - to[0]) / (from[2] - from[0]) : 1.0;
    const double sy = from[3] > from[1] ? (to[3] - to[1]) / (from[3] - from[1]) : 1.0;
    double l = 0, t = 0, r = 0, b = 0;
    object->GetExtent(&l, &t, &r, &b);
    object->SetExtent_(to[0] + (l - from[0]) * sx, to[1] + (t - from[1]) * sy, to[0] + (r - from[0]) * sx,
                       to[1] + (b - from[1]) * sy);
}

// A group container made into its group: the first shape container is the group's own (its box of
// coordinates, its anchor), the rest its members, each placed by its child anchor. objs counts the
// OBJ records its shapes take. None for a group without a member the sheet shows.
Ref<TessaryObjectGroup> xlsDrawingGroupOf(const OfficeArtSpgrContainer* group, const OfficeArtPictureList& pictures,
                                          uint32_t depth, uint32_t& objs) {
    Ref<TessaryObjectGroup> made = make<TessaryObjectGroup>(nullptr, false);
    bool head = true;
    for (const auto& block : group->rgfb) {
        Object* contained = block ? block->m_pContainedObject_.get() : nullptr;
        if (auto* nested = dynamic_cast<OfficeArtSpgrContainer*>(contained)) {
            head = false;
            if (depth + 1 >= kXLSDrawingGroupDepth) {
                objs += xlsDrawingShapeCount(nested, 0);
                continue;
            }
            Ref<TessaryObjectGroup> inner = xlsDrawingGroupOf(nested, pictures, depth + 1, objs);
            auto* innerHead = nested->rgfb.empty() || !nested->rgfb[0]
                                  ? nullptr
                                  : dynamic_cast<OfficeArtSpContainer*>(nested->rgfb[0]->m_pContainedObject_.get());
            double to[4] = {};
            if (!inner || !innerHead || !innerHead->shapeGroup || !xlsDrawingChildBox(innerHead, 0, to)) continue;
            const OfficeArtFSPGR* box = innerHead->shapeGroup.get();
            const double from[4] = {double(box->xLeft), double(box->yTop), double(box->xRight), double(box->yBottom)};
            xlsDrawingMapMembers(inner.get(), from, to);
            inner->m_pParent = made.get();
            made->m_pSubObjects.push_back(std::move(inner));
            continue;
        }
        auto* container = dynamic_cast<OfficeArtSpContainer*>(contained);
        if (!container) continue;
        ++objs;
        if (head) {
            head = false;
            made->m_pShapeContainer = container;
            continue;
        }
        const OfficeArtFSP* fsp = container->shapeProp.get();
        if (!fsp || fsp->fDeleted || fsp->fGroup) continue;
        const int32_t msospt = fsp->GetInstance();
        if (msospt == kXLSDrawingHostControl || msospt == kXLSDrawingTextBox) continue;
        Ref<TessaryObjectBase> member = xlsDrawingShapeOf(container, pictures);
        double box[4] = {};
        if (!member || !xlsDrawingChildBox(container, member->GetRotation(), box)) continue;
        member->SetExtent_(box[0], box[1], box[2], box[3]);
        member->m_pParent = made.get();
        made->m_pSubObjects.push_back(std::move(member));
    }
    if (made->m_pSubObjects.empty()) return nullptr;
    return made;
}

// The OBJ record's kind (ftCmo's ot), or 0xFFFF for a body that starts with no ftCmo.
uint16_t xlsDrawingObjKind(const XLSDrawingObj* obj) {
    if (!obj || obj->body.size() < 6) return 0xFFFF;
    const LittleEndianReader fields(obj->body.data(), uint32_t(obj->body.size()));
    return fields.WordAt(0) == 0x0015 ? fields.WordAt(4) : 0xFFFF;
}

// The turned box of a frame turned by about a quarter, turned back about its centre.
void xlsDrawingUnturn(const Worksheet* sheet, XLSXWorkbookCharts::WorkbookChart& place) {
    const double centreX = InchesToCell(sheet, place.column, false) + place.columnOffsetInches + place.widthInches / 2;
    const double centreY = InchesToCell(sheet, place.row, true) + place.rowOffsetInches + place.heightInches / 2;
    std::swap(place.widthInches, place.heightInches);
    CellAtInches(sheet, 0, std::max(0.0, centreX - place.widthInches / 2), false, place.column,
                 place.columnOffsetInches);
    CellAtInches(sheet, 0, std::max(0.0, centreY - place.heightInches / 2), true, place.row, place.rowOffsetInches);
}

struct XLSDrawingSheetInput {
    const std::vector<uint8_t>* bytes = nullptr;
    const std::vector<XLSDrawingObj>* objs = nullptr;
    const std::vector<uint16_t>* shownNotes = nullptr;
    const std::vector<int32_t>* sheetOfXti = nullptr;
    const Worksheet* sheet = nullptr;
    uint32_t sheetIndex = 0;
};

constexpr uint16_t kXLSDrawingObjText = 0x0006;
constexpr uint16_t kXLSDrawingObjButton = 0x0007;
constexpr uint16_t kXLSDrawingObjLabel = 0x000E;
constexpr uint16_t kXLSDrawingObjNote = 0x0019;
// The shapes whose text a TXO record after them holds: rectangles, ovals, arcs, polygons and
// other OfficeArt shapes. Their text is drawn over the shape, which draws none of its own.
constexpr uint16_t kXLSDrawingObjsWithText[] = {0x0002, 0x0003, 0x0004, 0x0009, 0x001E};
// ftCmo's flags: the object is printed.
constexpr uint16_t kXLSDrawingObjPrinted = 0x0010;

// A comment the sheet shows, a text box's or label's text and a button's caption, as a printed
// page draws them (the writer keeps the file's records for these, not the model's objects).
void xlsDrawingLegacyText(const XLSDrawingObj* record, OfficeArtSpContainer* container,
                          const XLSDrawingSheetInput& input, uint64_t& budget,
                          XLSXWorkbookCharts::SheetLegacyObjects* legacy) {
    if (!legacy || !record || record->text.empty() || record->body.size() < 10) return;
    const LittleEndianReader fields(record->body.data(), uint32_t(record->body.size()));
    const uint16_t kind = xlsDrawingObjKind(record);
    const bool note = kind == kXLSDrawingObjNote, button = kind == kXLSDrawingObjButton;
    if (note) {
        const uint16_t id = fields.WordAt(6);
        if (std::find(input.shownNotes->begin(), input.shownNotes->end(), id) == input.shownNotes->end()) return;
    } else if (!button && kind != kXLSDrawingObjText && kind != kXLSDrawingObjLabel &&
               std::find(std::begin(kXLSDrawingObjsWithText), std::end(kXLSDrawingObjsWithText), kind) ==
                   std::end(kXLSDrawingObjsWithText)) {
        return;
    } else if (!(fields.WordAt(8) & kXLSDrawingObjPrinted)) {
        return;
    }
    XLSXWorkbookCharts::WorkbookChart place;
    if (!xlsDrawingPlace(container, input.sheet, input.sheetIndex, budget, place)) return;
    XLSXWorkbookCharts::TextBoxRun run;
    for (char16_t c : record->text)
        if (c != u'\r') run.text += c;
    // A comment's default look, Tahoma at 9 points.
    if (note) run.points = 9, run.face = u"Tahoma";
    XLSXWorkbookCharts::WorkbookShape entry =
        XLSXWorkbookCharts::TextBoxOfRuns({run}, note ? u"FFFFE1" : button ? u"F0F0F0" : u"",
                                          note || button ? u"000000" : u"", button ? u"ctr" : u"l",
                                          button ? u"ctr" : u"t");
    if (!entry.shape) return;
    entry.place = place;
    entry.place.anchorIndex = UINT32_MAX;
    legacy->shapes.push_back(std::move(entry));
}

void xlsDrawingReadSheet(const XLSDrawingSheetInput& input, const OfficeArtPictureList& pictures, uint64_t& budget,
                         std::vector<XLSXWorkbookCharts::WorkbookPicture>& readPictures,
                         std::vector<XLSXWorkbookCharts::WorkbookShape>& readShapes,
                         std::vector<KeptChart>* readCharts, XLSXWorkbookCharts::SheetLegacyObjects* legacy) {
    const std::vector<uint8_t>& bytes = *input.bytes;
    const Worksheet* sheet = input.sheet;
    if (bytes.empty()) return;
    ErrorOb error;
    Ref<OfficeArtDgContainer> drawing;
    try {
        drawing = OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), &error);
    } catch (const Exception&) {
        drawing = nullptr;
    }
    if (!drawing || !drawing->groupShape) return;
    // Objects are told apart by their place among the drawing's top-level children; each shape
    // container but the drawing's own group has its OBJ record, in the same order.
    uint32_t anchorIndex = 0;
    uint32_t objIndex = 0;
    for (const auto& block : drawing->groupShape->rgfb) {
        ++anchorIndex;
        Object* contained = block ? block->m_pContainedObject_.get() : nullptr;
        if (auto* group = dynamic_cast<OfficeArtSpgrContainer*>(contained)) {
            Ref<TessaryObjectGroup> made = xlsDrawingGroupOf(group, pictures, 0, objIndex);
            XLSXWorkbookCharts::WorkbookChart place;
            if (!made || !made->m_pShapeContainer ||
                !xlsDrawingPlace(made->m_pShapeContainer, sheet, input.sheetIndex, budget, place))
                continue;
            place.anchorIndex = anchorIndex - 1;
            XLSXWorkbookCharts::WorkbookShape shape;
            shape.shape = std::move(made);
            shape.drawingPart = drawing;
            shape.place = place;
            readShapes.push_back(std::move(shape));
            continue;
        }
        auto* container = dynamic_cast<OfficeArtSpContainer*>(contained);
        const OfficeArtFSP* fsp = container ? container->shapeProp.get() : nullptr;
        if (!fsp || fsp->fPatriarch) continue;
        const uint32_t obj = objIndex++;
        if (fsp->fGroup || fsp->fDeleted || fsp->fBackground) continue;
        const int32_t msospt = fsp->GetInstance();
        if (msospt == kXLSDrawingHostControl) {
            const XLSDrawingObj* record = obj < input.objs->size() ? &(*input.objs)[obj] : nullptr;
            if (xlsDrawingObjKind(record) == kXLSDrawingObjButton) {
                xlsDrawingLegacyText(record, container, input, budget, legacy);
                continue;
            }
            XLSXWorkbookCharts::WorkbookChart place;
            if (!readCharts || xlsDrawingObjKind(record) != kXLSDrawingObjChart || record->chart.empty() ||
                !xlsDrawingPlace(container, sheet, input.sheetIndex, budget, place))
                continue;
            place.anchorIndex = anchorIndex - 1;
            KeptChart chart;
            chart.place = place;
            chart.container = Ref<Object>(container);
            chart.drawing = drawing;
            chart.obj = record->body;
            chart.substream = record->chart;
            chart.sheetOfXti = *input.sheetOfXti;
            readCharts->push_back(std::move(chart));
            continue;
        }
        if (msospt == kXLSDrawingTextBox) {
            xlsDrawingLegacyText(obj < input.objs->size() ? &(*input.objs)[obj] : nullptr, container, input, budget,
                                 legacy);
            continue;
        }
        XLSXWorkbookCharts::WorkbookChart place;
        if (!xlsDrawingPlace(container, sheet, input.sheetIndex, budget, place)) continue;
        place.anchorIndex = anchorIndex - 1;
        Ref<TessaryObjectBase> object = xlsDrawingShapeOf(container, pictures);
        if (!object) continue;
        xlsDrawingLegacyText(obj < input.objs->size() ? &(*input.objs)[obj] : nullptr, container, input, budget,
                             legacy);
        if (QuarterTurned(object->GetRotation())) xlsDrawingUnturn(sheet, place);
        if (auto* image = dynamic_cast<TessaryImage*>(object.get())) {
            XLSXWorkbookCharts::WorkbookPicture picture;
            picture.bytes = image->GetImage()->m_pData_;
            picture.type = image->GetImage()->m_type;
            picture.place = place;
            readPictures.push_back(std::move(picture));
            continue;
        }
        XLSXWorkbookCharts::WorkbookShape shape;
        shape.shape = std::move(object);
        // The shape's reader keeps a pointer to its container: the drawing stays with it.
        shape.drawingPart = drawing;
        shape.place = place;
        readShapes.push_back(std::move(shape));
    }
}

}  // namespace

// A column's and a row's size in inches as the sheet is laid out for its objects: the width
// (tenths of a character, its margins already counted in) in characters of the default font's
// digit, 11-point Calibri's 0.5068 em taken to whole twips (111), as LibreOffice lays a column
// out and so places an object's corners in it; the height in units of 15 twips. A hidden column
// or row is none.
double ColumnInches(const Worksheet* sheet, uint32_t column) {
    constexpr double kInchesPerCharacter = 111.0 / 1440.0;
    const double characters = sheet->GetColWidth(column) / 10.0;
    return characters > 0 ? characters * kInchesPerCharacter : 0.0;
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

void TurnBoxAQuarter(double box[4]) {
    const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    const double halfWidth = (box[3] - box[1]) / 2, halfHeight = (box[2] - box[0]) / 2;
    box[0] = cx - halfWidth;
    box[2] = cx + halfWidth;
    box[1] = cy - halfHeight;
    box[3] = cy + halfHeight;
}

bool QuarterTurned(double radians) {
    if (!std::isfinite(radians)) return false;
    double degrees = std::fmod(radians * 180.0 / 3.14159265358979323846, 360.0);
    if (degrees < 0) degrees += 360.0;
    return (degrees >= 45 && degrees < 135) || (degrees >= 225 && degrees < 315);
}

bool ReadDrawings(const Data* data, Workbook* workbook, std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                  std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, std::string& error) {
    std::vector<KeptChart> charts;
    return ReadDrawings(data, workbook, pictures, shapes, charts, error);
}

bool ReadDrawings(const Data* data, Workbook* workbook, std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                  std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, std::vector<KeptChart>& charts,
                  std::string& error, XLSXWorkbookCharts::SheetLegacyObjects* legacy) {
    pictures.clear();
    shapes.clear();
    charts.clear();
    if (legacy) *legacy = {};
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
        XLSDrawingSheetInput input;
        input.bytes = &streams.sheets[i];
        input.objs = &streams.objs[i];
        input.shownNotes = &streams.shownNotes[i];
        input.sheetOfXti = &streams.sheetOfXti;
        input.sheet = sheet ? sheet : defaults.get();
        input.sheetIndex = i;
        xlsDrawingReadSheet(input, blips, budget, pictures, shapes, &charts, legacy);
    }
    return true;
}

}  // namespace tsr::XLSSheetDrawings
