#include "engine/drawing/officeart/OfficeTraverser.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/containers/FixedPoint_.h"
#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

constexpr double kTraverserTwoPi = 6.28318530717958;
constexpr uint32_t kNoFillColor = 0xFFFFFF00;

double officeArtFixedPointValue(uint32_t value) {
    FixedPoint_ number;
    number.FromDWORD(value);
    return number.GetNumber();
}

// A running offset past 4 GB would wrap back into the area; it stops at the top instead.
void advanceOfficeArtOffset(uint32_t* offset, uint64_t by) {
    *offset = uint32_t(std::min<uint64_t>(uint64_t(*offset) + by, UINT32_MAX));
}

bool officeArtFits(uint32_t offset, uint64_t length, uint32_t areaLength) {
    return uint64_t(offset) + length <= areaLength;
}

// The arrays whose value some writers give without their 6-byte header: stepping by the value
// would put every later entry's data 6 bytes early.
bool isTraverserArrayProperty(uint16_t id) {
    return id == 0x145 || id == 0x146 || id == 0x151 || (id >= 0x155 && id <= 0x158);
}

// The array's own length, when its header and data lie inside the area; 0 otherwise.
uint32_t officeArtArrayLengthInArea(const uint8_t* complexData, uint32_t areaLength, uint32_t offset) {
    if (!complexData || !officeArtFits(offset, 6, areaLength)) return 0;
    IMsoArray array;
    uint32_t at = offset;
    return array.ReadFromByteArray(complexData, areaLength, &at) ? at - offset : 0;
}

int32_t textAlignmentFromAnchorText(uint32_t anchor) {
    static constexpr int32_t kAlignments[] = {0, 1, 2, 3, 4, 5, 0, 2, 3, 5};
    return anchor < 10 ? kAlignments[anchor] : 0;
}

double clampedUnit(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

OfficeTraverser::OfficeTraverser(OfficeProtocolInfo* info) : m_pInfo(info) {}

OfficeTraverser::~OfficeTraverser() = default;

void OfficeTraverser::RecordStart(Object* record) {
    OfficeBinaryTraverserBase::RecordStart(record);
    if (auto* table = OfficeArtRecordCast<OfficeArtPropertyBase>(AsOfficeArtRecord(record))) m_pOpenTable = table;
}

void OfficeTraverser::RecordEnd(Object* record) {
    // Tables hold no records, so the one that ends is the open one; its entries are all visited.
    if (record == m_pOpenTable) m_pOpenTable = nullptr;
    OfficeBinaryTraverserBase::RecordEnd(record);
}

void OfficeTraverser::PushGroupOntoStack(TessaryObjectGroup* group) {
    m_pGroupStack.emplace_back(group);
    m_pCurrentShape = nullptr;
}

void OfficeTraverser::PopGroupFromStack() {
    if (!m_pGroupStack.empty()) m_pGroupStack.pop_back();
    m_pCurrentShape = nullptr;
}

TessaryObjectGroup* OfficeTraverser::GetCurrentGroup() const {
    if (!m_pGroupStack.empty()) return m_pGroupStack.back().get();
    for (OfficeBinaryTraverserBase* parent = m_pParentTraverser; parent; parent = parent->m_pParentTraverser)
        if (auto* office = dynamic_cast<OfficeTraverser*>(parent)) return office->GetCurrentGroup();
    return nullptr;
}

TessaryGraphicObjectBase* OfficeTraverser::GetCurrentShape() const {
    if (m_pCurrentShape) return m_pCurrentShape;
    if (!m_pParentTraverser) return nullptr;
    if (auto* grandparent = dynamic_cast<OfficeTraverser*>(m_pParentTraverser->m_pParentTraverser))
        return grandparent->GetCurrentShape();
    return nullptr;
}

void OfficeTraverser::SetCurrentShapeHeld(Ref<TessaryGraphicObjectBase> shape) {
    m_pHeldShape = std::move(shape);
    m_pCurrentShape = m_pHeldShape.get();
}

Ref<TessaryGraphicObjectBase> OfficeTraverser::TakeCurrentShape() {
    Ref<TessaryGraphicObjectBase> shape = m_pHeldShape.get() == m_pCurrentShape
                                              ? std::move(m_pHeldShape)
                                              : Ref<TessaryGraphicObjectBase>(m_pCurrentShape);
    m_pHeldShape = nullptr;
    m_pCurrentShape = nullptr;
    return shape;
}

uint32_t OfficeTraverser::complexAreaLength(const OfficeArtFOPTE* entry, const uint8_t* complexData) const {
    if (!complexData) return 0;
    // A table visited by a child traverser that hands its entries up is open in that child only,
    // so no table found here would hold it; the entry knows the buffer it was read into.
    if (entry->m_pData_ && entry->m_pData_->bytes() == complexData) return uint32_t(entry->m_pData_->length());
    if (m_pOpenTable && m_pOpenTable->GetComplexData() == complexData) return m_pOpenTable->GetComplexDataLength();
    for (const OfficeBinaryTraverserBase* level = this; level; level = level->m_pParentTraverser)
        for (auto it = level->m_pStack.rbegin(); it != level->m_pStack.rend(); ++it)
            if (auto* table = dynamic_cast<const OfficeArtPropertyBase*>(*it))
                if (table->GetComplexData() == complexData) return table->GetComplexDataLength();
    return 0;
}

bool OfficeTraverser::DoHandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset,
                                       const OfficeArtPictureList* pictures) {
    if (!entry || !offset) return false;
    TessaryObjectBase* target = GetCurrentShape();
    if (!target) target = GetCurrentGroup();
    const uint16_t id = entry->opid.opid;
    const bool complex = entry->opid.fComplex;
    const uint32_t value = entry->op;
    // Only complex entries read the area.
    const uint32_t areaLength = complex ? complexAreaLength(entry, complexData) : 0;
    const uint32_t at = *offset;
    // The complex data of this entry, when all of its op bytes lie inside the area.
    const uint8_t* data = complex && complexData && officeArtFits(at, value, areaLength) ? complexData + at : nullptr;

    if (complex && isTraverserArrayProperty(id)) {
        const uint32_t own = officeArtArrayLengthInArea(complexData, areaLength, at);
        if (target) applyGeometryProperty(target, entry, complexData, areaLength, at);
        advanceOfficeArtOffset(offset, own ? own : value);
        return true;
    }
    if (id >= 0x180 && id <= 0x1BF) {
        HandleFillProperty(target, entry, complexData, offset);
    } else if (id >= 0x1C0 && id <= 0x1FF) {
        HandleLineProperty(target, entry, complexData, offset);
    } else if (id >= 0x301 && id <= 0x33F) {
        HandleShapeProperty(target, entry, complexData, offset);
    } else if (target) {
        switch (id) {
            case 0x004: target->SetRotation_(officeArtFixedPointValue(value) / 360.0 * kTraverserTwoPi); break;
            case 0x081:
            case 0x082:
            case 0x083:
            case 0x084:
                // The text's margins inside the shape (dxTextLeft, dyTextTop, dxTextRight,
                // dyTextBottom), in EMUs; a value past a signed word is no margin.
                if (auto* graphic = cast<TessaryGraphicObjectBase>(target); graphic && value <= 0x7FFFFFFFu) {
                    TessaryDocumentObject* text = graphic->GetEmbeddedText(true).get();
                    const double inches = double(value) / 914400.0;
                    if (id == 0x081) text->SetLeftInset_(inches);
                    else if (id == 0x082) text->SetTopInset_(inches);
                    else if (id == 0x083) text->SetRightInset_(inches);
                    else text->SetBottomInset_(inches);
                }
                break;
            case 0x085:
                // WrapText: 2 (none) keeps each line whole; the others wrap at the shape.
                if (auto* graphic = cast<TessaryGraphicObjectBase>(target))
                    graphic->GetEmbeddedText(true)->SetWrapText_(value != 2);
                break;
            case 0x0BF:
                // Text booleans: fFitShapeToText (bit 1) counts only where its use bit (17) is set.
                if (auto* graphic = cast<TessaryGraphicObjectBase>(target); graphic && (value & (1u << 17)))
                    graphic->GetEmbeddedText(true)->SetShapeGrowsToText_(value & (1u << 1));
                break;
            case 0x087:
                if (auto* graphic = cast<TessaryGraphicObjectBase>(target))
                    graphic->GetEmbeddedText(true)->SetTextAlignment_(textAlignmentFromAnchorText(value));
                break;
            case 0x100:
            case 0x101:
            case 0x102:
            case 0x103:
                if (auto* image = cast<TessaryImage>(GetCurrentShape())) {
                    double* crops[] = {&image->m_cropTopPercentage, &image->m_cropBottomPercentage,
                                       &image->m_cropLeftPercentage, &image->m_cropRightPercentage};
                    *crops[id - 0x100] = officeArtFixedPointValue(value);
                }
                break;
            case 0x104:
                if (!complex) {
                    if (value && pictures && value <= pictures->size() && (*pictures)[value - 1])
                        SetCurrentItemImage(target, (*pictures)[value - 1].get());
                } else if (data) {
                    auto picture = make<OfficeArtBlipJPEG>();
                    try {
                        MemoryInputStream stream(data, value);
                        if (picture->Read(&stream)) SetCurrentItemImage(target, picture.get());
                    } catch (const Exception&) {
                        // A damaged picture record attaches nothing; the rest of the table still applies.
                    }
                }
                break;
            case 0x380:
                // The name's text is op - 2 bytes before its terminating zero; a shorter op names nothing.
                if (auto* shape = cast<TessaryComplexShape>(target); shape && data) {
                    const uint32_t units = (std::max<uint32_t>(value, 2) - 2) / 2;
                    std::u16string name(units, u'\0');
                    for (uint32_t i = 0; i < units; ++i) name[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
                    shape->SetName(String::create(std::move(name)).get());
                }
                break;
            case 0x3A9:
                if (cast<TessaryGraphicObjectBase>(target) && data) HandleMetroBlob(entry, data, target);
                break;
            default: applyGeometryProperty(target, entry, complexData, areaLength, at); break;
        }
    }
    // pibName (0x105) and the alternative text (0x381) are read past and dropped, as is every
    // complex property without an effect here.
    if (complex && !(id >= 0x180 && id <= 0x1FF) && !(id >= 0x301 && id <= 0x33F))
        advanceOfficeArtOffset(offset, value);
    return true;
}

bool OfficeTraverser::applyGeometryProperty(TessaryObjectBase* target, const OfficeArtFOPTE* entry,
                                            const uint8_t* complexData, uint32_t areaLength, uint32_t offset) {
    const uint16_t id = entry->opid.opid;
    if (id < 0x140 || id > 0x14E) return false;
    const int32_t value = int32_t(entry->op);
    auto* shape = cast<TessaryComplexShape>(GetCurrentShape());
    if (id == 0x145 || id == 0x146) {
        auto array = make<IMsoArray>();
        uint32_t at = offset;
        if (!shape || !entry->opid.fComplex || !array->ReadFromByteArray(complexData, areaLength, &at)) return false;
        if (id == 0x145) shape->SetVertices_(array.get());
        else shape->SetSegmentInfo_(array.get());
        return true;
    }
    if (id == 0x147) {
        const double fraction = value / 21600.0;
        if (auto* line = cast<TessaryLine>(target)) line->SetConnectionPoint_(fraction);
        else if (auto* triangle = cast<QuilletTriangle>(target)) triangle->SetApexRatio_(fraction);
        else if (auto* rectangle = cast<QuilletRectangle>(target)) rectangle->SetCornerRadiusRatio_(true, fraction);
        else if (shape) shape->SetAdjustValue_(0, fraction);
        return true;
    }
    if (!shape) return false;
    if (id >= 0x140 && id <= 0x143) shape->SetGeometryValue_(value, id);
    else if (id == 0x144) shape->SetShapePath_(value);
    else if (id >= 0x148 && id <= 0x14E) shape->SetAdjustValue_(id - 0x147u, value / 21600.0);
    else return false;
    return true;
}

bool OfficeTraverser::HandleFillProperty(TessaryObjectBase* target, OfficeArtFOPTE* entry, const uint8_t*,
                                         uint32_t* offset) {
    if (entry->opid.opid == 0x182)
        if (auto* graphic = cast<TessaryGraphicObjectBase>(target))
            graphic->SetFillOpacity_(clampedUnit(officeArtFixedPointValue(entry->op)));
    // The fill colour is worked out from the whole table once the shape is made (SetupShapeFillColor).
    if (entry->opid.fComplex) advanceOfficeArtOffset(offset, entry->op);
    return true;
}

bool OfficeTraverser::HandleLineProperty(TessaryObjectBase* target, OfficeArtFOPTE* entry, const uint8_t*,
                                         uint32_t* offset) {
    if (entry->opid.fComplex) advanceOfficeArtOffset(offset, entry->op);
    auto* graphic = cast<TessaryGraphicObjectBase>(target);
    if (!graphic) return true;
    auto* line = cast<TessaryLine>(target);
    const uint32_t value = entry->op;
    switch (entry->opid.opid) {
        case 0x1C0: {
            OfficeArtCOLORREF color;
            color.SetupFromOp(value);
            graphic->SetLineColor_(GetColorFromOfficeArtCOLORREF(&color));
            break;
        }
        case 0x1C1: graphic->SetLineOpacity_(clampedUnit(value / 65536.0)); break;
        case 0x1CB: graphic->SetLineThickness_(int32_t(value) / 12700.0); break;
        case 0x1CE:
        case 0x1D7:
            // Dashing and cap combine into one style, in either order, but only within a shape: a
            // shape that states its cap alone has the format's solid dashing, not the dashes of
            // the shape read before it.
            if (graphic != m_pLineStylesShape) {
                m_pLineStylesShape = graphic;
                m_currentLineDashing = 0;
                m_currentLineCap = 0;
            }
            (entry->opid.opid == 0x1CE ? m_currentLineDashing : m_currentLineCap) = int32_t(value);
            graphic->SetLineStyle_(
                OfficeBinaryHelper::MSOLineStylesToLineStyle(m_currentLineDashing, m_currentLineCap));
            break;
        case 0x1D0:
            if (line) line->SetStartArrowheadStyle_(OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(int32_t(value)));
            break;
        case 0x1D1:
            if (line) line->SetEndArrowheadStyle_(OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(int32_t(value)));
            break;
        case 0x1D2:
            if (line) line->SetStartArrowWidth_(OfficeBinaryHelper::LineEndWidthToWidth(int32_t(value)));
            break;
        case 0x1D4:
            if (line) line->SetEndArrowWidth_(OfficeBinaryHelper::LineEndWidthToWidth(int32_t(value)));
            break;
        case 0x1D3:
            if (line) line->SetStartArrowLength_(OfficeBinaryHelper::LineEndLengthToLength(int32_t(value)));
            break;
        case 0x1D5:
            if (line) line->SetEndArrowLength_(OfficeBinaryHelper::LineEndLengthToLength(int32_t(value)));
            break;
        case 0x1FF:
            // Bit 19 says whether bit 3 (the line is drawn) is in use.
            if (value & (1u << 19)) graphic->SetHasLine_((value & (1u << 3)) != 0);
            break;
        default: break;
    }
    return true;
}

bool OfficeTraverser::HandleShapeProperty(TessaryObjectBase* target, OfficeArtFOPTE* entry, const uint8_t*,
                                          uint32_t* offset) {
    if (entry->opid.fComplex) advanceOfficeArtOffset(offset, entry->op);
    if (entry->opid.opid == 0x303)
        if (auto* line = cast<TessaryLine>(target))
            line->SetConnectorType_(OfficeDocumentHelper::ConnectorTypeFromMSOCXSTYLE(int32_t(entry->op)));
    return true;
}

bool OfficeTraverser::GetFillColor(const OfficeArtPropertyBase* table, uint32_t* color, bool filledUnlessSaid) {
    if (!table) return false;
    const OfficeArtFOPTE* booleans = table->GetProperty(0x1BF);
    // A table that says nothing of its fill at all (as this program's own placeholders were written)
    // keeps it unfilled.
    if (filledUnlessSaid && !table->GetProperty(0x180) && !table->GetProperty(0x181)) filledUnlessSaid = false;
    if (!booleans && !filledUnlessSaid) return false;
    const uint32_t bits = booleans ? booleans->op : 0;
    bool filled = filledUnlessSaid;
    if (bits & (1u << 20)) filled = bits & (1u << 4);
    else if (bits & (1u << 17)) filled = bits & (1u << 1);
    if (!filled) return false;
    auto colorValue = [table](uint16_t id, uint32_t defaultValue) {
        OfficeArtCOLORREF value;
        const OfficeArtFOPTE* found = table->GetProperty(id);
        value.SetupFromOp(found ? found->op : defaultValue);
        return value;
    };
    const OfficeArtFOPTE* typeEntry = table->GetProperty(0x180);
    const uint32_t fillType = typeEntry ? typeEntry->op : 0;
    const OfficeArtCOLORREF fill = colorValue(0x181, 0x00FFFFFF), fillExt = colorValue(0x19E, 0x00FFFFFF),
                            back = colorValue(0x183, 0x00FFFFFF);
    const uint32_t fore = GetColorFromOfficeArtCOLORREF(fill.Ignore() ? &fillExt : &fill);
    const uint32_t background = back.Ignore() ? kNoFillColor : GetColorFromOfficeArtCOLORREF(&back);
    switch (fillType) {
        case 0:
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: *color = fore; return true;
        case 9: *color = background; return true;
        default: return false;  // pictures (2 and 3) and the types above 9 set no colour
    }
}

void OfficeTraverser::SetupShapeFillColor(const OfficeArtPropertyBase* table, bool filledUnlessSaid) {
    uint32_t color = kNoFillColor;
    TessaryGraphicObjectBase* shape = GetCurrentShape();
    if (shape && GetFillColor(table, &color, filledUnlessSaid)) shape->SetFillColor_(color);
}

namespace {

// A colour that names the shape's fill colour (or its back colour) through the system index,
// lightened or darkened by the amount its blue byte holds: a shaded fill's second colour.
uint32_t officeArtShadeColor(const OfficeArtCOLORREF& color, uint32_t fore, uint32_t back, uint32_t plain) {
    if (!color.fSysIndex) return plain;
    const uint32_t index = uint32_t(color.red) | uint32_t(color.green) << 8;
    uint32_t base = 0;
    switch (index & 0xFF) {
        case 0xF0: base = fore; break;
        case 0xF5: base = back; break;
        default: return plain;
    }
    const uint32_t amount = color.blue;
    auto channel = [&](uint32_t shift) {
        const uint32_t c = (base >> shift) & 0xFF;
        switch ((index >> 8) & 0x0F) {
            case 1: return c * amount / 255;  // darkened
            case 2: return (c * amount + 255 * (255 - amount)) / 256;  // lightened
            default: return c;
        }
    };
    return channel(24) << 24 | channel(16) << 16 | channel(8) << 8 | (base & 0xFF);
}

}  // namespace

bool OfficeTraverser::SetupShapeShadedFill(const OfficeArtPropertyBase* table, bool filledUnlessSaid) {
    TessaryGraphicObjectBase* shape = GetCurrentShape();
    TessaryFillStyle* fill = shape ? shape->GetFillStyle() : nullptr;
    const OfficeArtFOPTE* typeEntry = table ? table->GetProperty(0x180) : nullptr;
    const uint32_t type = typeEntry ? typeEntry->op : 0;
    uint32_t fore = kNoFillColor;
    if (!fill || type < 4 || type > 8 || !GetFillColor(table, &fore, filledUnlessSaid)) return false;
    auto value = [table](uint16_t id, uint32_t otherwise) {
        const OfficeArtFOPTE* entry = table->GetProperty(id);
        return entry ? entry->op : otherwise;
    };
    OfficeArtCOLORREF backValue;
    backValue.SetupFromOp(value(0x183, 0x00FFFFFF));
    uint32_t back = backValue.Ignore() ? 0xFFFFFFFF : GetColorFromOfficeArtCOLORREF(&backValue);
    back = officeArtShadeColor(backValue, fore, fore, back);
    // The rule LibreOffice's pages show: the two colours change places for an angle of zero or
    // more, a focus of zero or below zero, a focus about half way (an axial fill) and a fill
    // around a point, each undoing the one before; its start colour is the back colour then.
    const double angle = double(int32_t(value(0x18B, 0))) / 65536;
    int64_t focus = int32_t(value(0x18C, 0));
    bool swap = angle >= 0;
    if (focus == 0) swap = !swap;
    else if (focus < 0) focus = -focus, swap = !swap;
    const bool axial = focus > 40 && focus < 60;
    if (axial) swap = !swap;
    const bool around = type == 5 || type == 6;
    if (around) swap = !swap;
    const uint32_t start = swap ? fore : back, end = swap ? back : fore;
    TessaryGradient* gradient = fill->GetOrCreateGradient();
    if (around) {
        // From the focus, where the end colour lies, out to the edges in the start colour.
        gradient->SetGradientStyle_(2);
        int32_t direction = 2;
        if (type == 5) {
            const bool right = value(0x18F, 0) == 0x10000, bottom = value(0x190, 0) == 0x10000;
            direction = bottom ? (right ? 0 : 1) : (right ? 3 : 4);
        }
        gradient->SetDirection_(direction);
        gradient->SetGradientColor_(0, end);
        gradient->SetGradientColor_(1, start);
        return true;
    }
    // The fill's angle turns the top-to-bottom run of its colours counter-clockwise; an axial
    // fill has its start colour in the middle and its end colour at both edges.
    gradient->SetGradientStyle_(0);
    gradient->SetAngle_(90 - angle);
    if (axial) {
        gradient->SetGradientColor_(0, end);
        gradient->SetGradientColor_(0.5, start);
        gradient->SetGradientColor_(1, end);
    } else {
        gradient->SetGradientColor_(0, start);
        gradient->SetGradientColor_(1, end);
    }
    return true;
}

uint32_t OfficeTraverser::GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF*) { return kNoFillColor; }

bool OfficeTraverser::SetCurrentItemImage(TessaryObjectBase* object, OfficeArtBlip* picture) {
    auto* graphic = dynamic_cast<TessaryGraphicObjectBase*>(object);
    if (!graphic || !picture) return false;
    Ref<ImageAttributes1> image = OfficeDocumentHelper::ImageAttributesFromOABlip(picture);
    if (auto* item = dynamic_cast<TessaryImage*>(graphic)) {
        item->SetImage(image.get());
        item->m_pOfficeArtFBSE = picture->m_pOfficeArtFBSE;
    } else {
        graphic->GetFillStyle()->SetImage_(image.get());
    }
    return true;
}

void OfficeTraverser::HandleMetroBlob(const OfficeArtFOPTE* entry, const uint8_t* blob, TessaryObjectBase* object) {
    auto* graphic = dynamic_cast<TessaryGraphicObjectBase*>(object);
    if (!graphic || dynamic_cast<TessaryImage*>(object) || !entry || !blob) return;
    // The zip reader holds every entry to its size and ratio caps, so a blob cannot expand
    // without bound here.
    Ref<ZipFile> archive = ZipHelper::ReadZipFileFromData(blob, entry->op);
    if (!archive) return;
    ZippedFile* part = archive->FindZippedFile(String::literal(u"drs/shapexml.xml").get());
    if (!part || !part->m_pZipLocalFileHeader) return;
    uint8_t* bytes = ZipHelper::Decompress(part->m_pZipLocalFileHeader.get(), part->m_pZipFileData.get());
    if (!bytes) return;
    Ref<String> xml = RirizoReruzu::UTF8DecodeData(bytes, part->m_pZipLocalFileHeader->m_ulUncompressedSize);
    std::free(bytes);
    Ref<XMLDocument> document = xml ? XMLHelper::ParseXML(xml.get(), false, false) : nullptr;
    if (!document) return;
    Ref<String> text = StringFromShapeXML(document.get());
    if (!text || text->length() == 0) return;
    Ref<TessaryDocumentObject> textObject = graphic->GetEmbeddedText(true);
    AddText(textObject.get(), text.get());
}

Ref<String> OfficeTraverser::StringFromShapeXML(const XMLDocument* document) {
    const XMLTag* root = document ? document->GetRootTag() : nullptr;
    const XMLTag* body =
        root ? root->FindSubTagEx(String::literal(u"p").get(), String::literal(u"txBody").get(), 0) : nullptr;
    const XMLTagList* paragraphs = body ? body->GetSubTags() : nullptr;
    if (!paragraphs) return nullptr;
    const Ref<String> a = String::literal(u"a"), t = String::literal(u"t");
    std::u16string text;
    for (const XMLTag* paragraph : *paragraphs) {
        if (!paragraph->MatchName(u"a:p") || !paragraph->GetSubTags()) continue;
        for (const XMLTag* run : *paragraph->GetSubTags()) {
            if (!run->MatchName(u"a:r")) continue;
            if (const XMLTag* runText = run->FindSubTagEx(a.get(), t.get(), 0))
                if (Ref<String> piece = runText->GetCText(true)) text += piece->view();
        }
    }
    if (text.empty()) return nullptr;
    return String::create(std::move(text));
}

}  // namespace tsr
