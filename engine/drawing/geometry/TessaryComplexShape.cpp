/*
 * Turns a shape's preset name, adjust values or custom vertices into outline paths, and keeps
 * those inputs in step with the document. Setters ending in an underscore store a value and, where
 * the outline depends on it, drop the cached paths; their plain partners also tell the document
 * and mark the parent dirty. DoSetupPaths draws the vertices if there are some and otherwise the
 * preset, whose adjust points come from stored values or default tables. Numbered presets are
 * drawn through a PresetOutlineFrame, which reads points within their limits. Path coordinates are
 * fractions of the shape's box, with 0 and 1 at its edges.
 */
#include "engine/drawing/geometry/TessaryComplexShape.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

// Limits x to the point's own range; a missing point reads as 0. NaN needs its own test, since
// both comparisons are false for it and it would pass through into the outline; it takes the lower
// limit. That limit is also applied last, so it wins should the two cross. With limits 0 and 1,
// -0.25 gives 0 and 1.4 gives 1.
double presetClampedX(const TessaryAdjusmentPoint* point) {
    if (!point) return 0;
    double x = point->m_dX;
    if (std::isnan(x)) return point->m_dMinX;
    if (x > point->m_dMaxX) x = point->m_dMaxX;
    if (x < point->m_dMinX) x = point->m_dMinX;
    return x;
}


TessaryComplexShape::TessaryComplexShape(Object* parent, const String* presetName) : TessaryGraphicObjectBase(parent) {
    // A string that cannot change is shared (readers hand every shape of a preset the same one);
    // one that can is copied, so that later edits to it do not rename the shape.
    if (presetName)
        m_psPrst_ =
            presetName->isMutable() ? make<String>(presetName->u16()) : Ref<String>(const_cast<String*>(presetName));
}

// Carries over the parent and the preset name only. Vertices, segments, adjust values and the
// geometry box are not part of it; copyGeometryTo is what moves those.
Ref<TessaryObjectBase> TessaryComplexShape::GetObjectCopy() const {
    return make<TessaryComplexShape>(m_pParent, m_psPrst_.get());
}

void TessaryComplexShape::GetGeometryBox(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
    if (left) *left = m_geometryLeft;
    if (top) *top = m_geometryTop;
    if (right) *right = m_geometryRight;
    if (bottom) *bottom = m_geometryBottom;
}

// ---- Geometry copies and style transfer

// The geometry in the order the document is told of it; with writeBack the target's plain setters
// carry it into the target's document.
void TessaryComplexShape::copyGeometryTo(TessaryComplexShape* target, bool writeBack) const {
    target->SetShapePrst_(m_psPrst_.get());
    target->SetName(m_psName.get());
    // Both shapes hold the same vertex and segment arrays afterwards, not copies, so a change made
    // inside an array shows in both.
    if (writeBack) target->SetVertices(m_pVertices_.get());
    else target->SetVertices_(m_pVertices_.get());
    target->SetSegmentInfo_(m_pPathEscapeInfos_.get());
    // Asking the source for its count first lets it turn waiting guides into adjust values. The
    // target thus receives the values worked out from the guides, not the guides themselves.
    const uint32_t count = GetAdjustorCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (writeBack) target->SetAdjustValue(i, GetAdjustValue(i));
        else target->SetAdjustValue_(i, GetAdjustValue(i));
    }
    if (writeBack) target->SetShapePath(m_msoShapePath_);
    else target->SetShapePath_(m_msoShapePath_);
    const std::pair<int32_t, uint16_t> box[] = {{m_geometryLeft, kGeometryLeftId},
                                                {m_geometryRight, kGeometryRightId},
                                                {m_geometryTop, kGeometryTopId},
                                                {m_geometryBottom, kGeometryBottomId}};
    for (const auto& [value, id] : box) {
        if (writeBack) target->SetGeometryValue(value, id);
        else target->SetGeometryValue_(value, id);
    }
}

// The base content goes first, then the geometry through the setters that tell the target's
// document. A target of another kind makes the cast null and takes the base content alone.
void TessaryComplexShape::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    if (auto* shape = cast<TessaryComplexShape>(target)) copyGeometryTo(shape, true);
}

// The silent twin of setContent: the geometry is stored in the target without a word to its
// document and without marking its parent dirty.
void TessaryComplexShape::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    if (auto* shape = cast<TessaryComplexShape>(target)) copyGeometryTo(shape, false);
}

// Bits 27 and 28 of the mask select the preset name and the adjust values, on top of what the base
// class takes from it. Both go through the plain setters, so this shape's document follows. Values
// held here beyond the source's count stay: with three here and two in the source, index 2 keeps
// its value.
void TessaryComplexShape::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    TessaryGraphicObjectBase::SetupFromShape(source, mask);
    auto* shape = cast<TessaryComplexShape>(source);
    if (!shape) return;
    if (mask & (1u << 27)) SetPresetShapeType(shape->GetPresetShapeType());
    if (mask & (1u << 28)) {
        const uint32_t count = shape->GetAdjustorCount();
        for (uint32_t i = 0; i < count; ++i) SetAdjustValue(i, shape->GetAdjustValue(i));
    }
}

// ---- Adjust values and guides

void TessaryComplexShape::storeAdjustValue(std::vector<Ref<TessaryAdjustor>>& adjustors, uint32_t index, double value) {
    // An existing adjustor is changed in place instead of being replaced, so whoever holds a
    // reference to it sees the new value.
    if (index < adjustors.size() && adjustors[index]) {
        adjustors[index]->m_dAdjust = value;
        return;
    }
    if (index >= adjustors.size()) {
        // Readers set a preset's values first to last: room for the usual few at once.
        if (index >= adjustors.capacity()) adjustors.reserve(std::max<size_t>(size_t(index) + 1, 4));
        // Slots that are skipped stay null and count as absent. Storing index 2 in an empty list
        // reserves room for 4, leaves a size of 3, and GetAdjustValueEx then answers the caller's
        // default for 0 and 1.
        adjustors.resize(size_t(index) + 1);
    }
    adjustors[index] = make<TessaryAdjustor>(value);
}

// Works out the adjust values of a downArrowCallout from its guides when a const getter first
// needs them. It runs only while no adjust value is held, so a stored value takes precedence, and
// a later change of the guides or the size does not recompute them. It stores through
// storeAdjustValue directly, so a mere read does not drop the cached paths.
void TessaryComplexShape::SetupAdjustors() const {
    if (m_pGuides.empty() || !m_pAdjustors.empty()) return;
    if (!m_psPrst_ || m_psPrst_->view() != u"downArrowCallout") return;
    // Four guides are needed, and the shape's width: until it has one the guides wait.
    if (m_pGuides.size() < 4) return;
    for (size_t i = 0; i < 4; ++i)
        if (!m_pGuides[i]) return;
    const double width = GetWidth();
    const double height = GetHeight();
    // A width of 0 would divide by zero, and a NaN or infinite size would end up in values that
    // are not worked out again. Leaving the list empty means that the next getter call tries once
    // more.
    if (width == 0 || !std::isfinite(width) || !std::isfinite(height)) return;
    const double g0 = m_pGuides[0]->m_dValue, g1 = m_pGuides[1]->m_dValue;
    const double g2 = m_pGuides[2]->m_dValue, g3 = m_pGuides[3]->m_dValue;
    // Height over width turns guide 1 from a share of the height into a share of the width. The
    // third value uses a0, so a0 comes first. With width 200, height 100 and guides 0.5, 0.4, 0.1,
    // 0.4 the four values are 0.5 - 100 * 0.4 / 200 = 0.3, then 0.1, then 0.5 * (0.5 - 0.3) = 0.1,
    // then 1 - 0.4 = 0.6.
    const double a0 = 0.5 - height * g1 / width;
    storeAdjustValue(m_pAdjustors, 0, a0);
    storeAdjustValue(m_pAdjustors, 1, g2);
    storeAdjustValue(m_pAdjustors, 2, g0 * (0.5 - a0));
    storeAdjustValue(m_pAdjustors, 3, 1 - g3);
}

uint32_t TessaryComplexShape::GetAdjustorCount() const {
    SetupAdjustors();
    return uint32_t(m_pAdjustors.size());
}

// The default is answered both for an index past the end and for a null slot. Passing NaN as the
// default lets a caller tell a missing value from a stored 0, which GetAdjustmentPoints relies on.
double TessaryComplexShape::GetAdjustValueEx(uint32_t index, double defaultValue) const {
    SetupAdjustors();
    if (index >= m_pAdjustors.size() || !m_pAdjustors[index]) return defaultValue;
    return m_pAdjustors[index]->m_dAdjust;
}

// SetupAdjustors reads the guides only while no adjust value is held, so guides have to be set
// before the adjust values are first worked out or stored; one set later leaves those values as
// they are.
void TessaryComplexShape::SetGuideValue_(uint32_t index, double value) {
    if (index < m_pGuides.size() && m_pGuides[index]) {
        m_pGuides[index]->m_dValue = value;
        return;
    }
    if (index >= m_pGuides.size()) m_pGuides.resize(size_t(index) + 1);
    m_pGuides[index] = make<TessaryGuide>(value);
}

// Unlike the setter of the geometry box, this drops the cached paths even when the value is the
// one already held.
void TessaryComplexShape::SetAdjustValue_(uint32_t index, double value) {
    storeAdjustValue(m_pAdjustors, index, value);
    ResetPaths();
}

void TessaryComplexShape::SetAdjustValue(uint32_t index, double value) {
    OfficeProtocolInfo* info = GetProtocolInfo();
    // Without a document the value is just stored. With one, the store has to sit between the two
    // calls: SetShapeAdjustValues is handed nothing but the shape, so run any earlier it would
    // still find the old value at this index.
    if (info) info->SetShapeAdjustValue(this, value);
    SetAdjustValue_(index, value);
    // The first call wrote this value as the first one; this writes every value in its place.
    if (info) info->SetShapeAdjustValues(this);
    SetParentDirty();
}

// ---- Preset name, geometry box and OfficeArt arrays
// The storing setters drop a cached outline only when the geometry really changes: a copy of a
// shape whose paths a reader made directly keeps them.

void TessaryComplexShape::SetShapePrst_(const String* name) {
    if (name == m_psPrst_.get()) return;
    // Equal text in another string object swaps the pointer but keeps the paths; going from null
    // to a name or back counts as a change. The string is kept as handed in, without the
    // constructor's copy of a mutable one, so the caller must not edit it afterwards: the name
    // would change with no reset of the paths.
    const bool same = name && m_psPrst_ && name->view() == m_psPrst_->view();
    m_psPrst_ = const_cast<String*>(name);
    if (!same) ResetPaths();
}

// ---- Object stream

namespace {
constexpr int32_t kComplexShapeTypeWithoutPreset = 15;

// GetLength and Write both ask this, so that the length announced and the bytes written agree. A
// shape without a preset name streams none, whatever its type number.
bool complexShapeStreamsItsName(const TessaryComplexShape* shape) {
    return shape->GetPresetShapeType() &&
           TessaryObjectBase::GetShapeTypeFromObject_(shape) == kComplexShapeTypeWithoutPreset;
}
}  // namespace

uint32_t TessaryComplexShape::GetLength() const {
    return TessaryGraphicObjectBase::GetLength() +
           (complexShapeStreamsItsName(this) ? RirizoReruzu::GetStringLength(m_psPrst_.get()) : 0);
}

bool TessaryComplexShape::Read(BaseBinaryInputStream* stream, Object* context) {
    // The shape itself tells whether a name follows: one created without a name expects it right
    // after the base content, where Write puts it. The question is settled before the base class
    // reads, so nothing that read does to the shape can change the answer.
    const bool nameFollows = !m_psPrst_;
    if (!TessaryGraphicObjectBase::Read(stream, context)) return false;
    if (!nameFollows) return true;
    ObjectRef holder;
    if (!RirizoReruzu::ReadString_(stream, &holder, true)) return false;
    Ref<String> name = holder.TakeStr();
    // Without a name the shape would be written back as a rectangle.
    if (!name) return false;
    SetShapePrst_(name.get());
    return true;
}

bool TessaryComplexShape::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!TessaryGraphicObjectBase::Write(stream, context)) return false;
    return !complexShapeStreamsItsName(this) || RirizoReruzu::WriteString_(stream, m_psPrst_.get());
}

// Keeps the string object itself. There is no path reset, no message to the document and no dirty
// mark.
void TessaryComplexShape::SetName(const String* name) {
    if (name != m_psName.get()) m_psName = const_cast<String*>(name);
}

// Finds the side that belongs to the property id; an id outside the four is ignored. The sides are
// the scale by which GetVertex divides, so a real change to one of them moves the custom outline
// and the paths have to go.
void TessaryComplexShape::SetGeometryValue_(int32_t value, uint16_t propertyId) {
    int32_t* side = nullptr;
    switch (propertyId) {
        case kGeometryLeftId: side = &m_geometryLeft; break;
        case kGeometryTopId: side = &m_geometryTop; break;
        case kGeometryRightId: side = &m_geometryRight; break;
        case kGeometryBottomId: side = &m_geometryBottom; break;
        default: return;
    }
    if (*side == value) return;
    *side = value;
    ResetPaths();
}

void TessaryComplexShape::SetVertices_(IMsoArray* vertices) {
    // Arrays are compared by identity, not by content. The same array handed in again after a
    // change inside it returns here with the old paths still cached, so changed vertices have to
    // arrive in a new array. SetSegmentInfo_ follows the same rule.
    if (vertices == m_pVertices_.get()) return;
    m_pVertices_ = vertices;
    ResetPaths();
}

void TessaryComplexShape::SetSegmentInfo_(IMsoArray* segments) {
    if (segments == m_pPathEscapeInfos_.get()) return;
    m_pPathEscapeInfos_ = segments;
    ResetPaths();
}

void TessaryComplexShape::SetPresetShapeType(const String* name) {
    // The document hears of the new name while the shape still holds the old one, unlike in
    // SetShapePath and SetVertices, which store first.
    if (auto* info = GetProtocolInfo()) info->SetComplexShapeType(this, name);
    SetShapePrst_(name);
    SetParentDirty();
}

void TessaryComplexShape::SetGeometryValue(int32_t value, uint16_t propertyId) {
    if (auto* info = GetProtocolInfo()) info->SetShapeGeometryValue(this, value, propertyId);
    SetGeometryValue_(value, propertyId);
    SetParentDirty();
}

// These two store before the document is told, so its write-back finds the new value in the shape.
void TessaryComplexShape::SetShapePath(int32_t kind) {
    SetShapePath_(kind);
    if (auto* info = GetProtocolInfo()) info->SetShapePath(this, kind);
    SetParentDirty();
}

void TessaryComplexShape::SetVertices(IMsoArray* vertices) {
    SetVertices_(vertices);
    if (auto* info = GetProtocolInfo()) info->SetShapeVertices(this, vertices);
    SetParentDirty();
}

// ---- Custom geometry

uint32_t TessaryComplexShape::GetVertexCount() const {
    if (!m_pVertices_) return 0;
    const uint16_t size = m_pVertices_->cbElem;
    // Two layouts are read: 0xFFF0 stands for 4-byte vertices made of two 16-bit numbers, 8 for
    // vertices made of two 32-bit numbers. With another size the shape counts as having no
    // vertices, which sends DoSetupPaths to the preset.
    if (size != 0xFFF0 && size != 8) return 0;
    const size_t present = m_pVertices_->data.size() / (size == 0xFFF0 ? 4 : 8);
    // The declared count is capped by the bytes really present, so GetVertex can load from an
    // accepted index without a further length test. Ten declared elements of 8 bytes with only 28
    // bytes of data give 3.
    return uint32_t(std::min<size_t>(m_pVertices_->nElems, present));
}

uint32_t TessaryComplexShape::GetPathEscapeInfoCount() const {
    if (!m_pPathEscapeInfos_) return 0;
    // Each segment is one 16-bit word, and the count is capped as for the vertices: 7 bytes of
    // data hold 3 segments at most.
    return uint32_t(std::min<size_t>(m_pPathEscapeInfos_->nElems, m_pPathEscapeInfos_->data.size() / 2));
}

bool TessaryComplexShape::GetVertex(uint32_t index, double* x, double* y) const {
    if (index >= GetVertexCount()) return false;
    const uint8_t* at = m_pVertices_->data.data();
    double vx = 0, vy = 0;
    if (m_pVertices_->cbElem == 0xFFF0) {
        // The casts to signed types restore negative coordinates: the word 0xFFFF is -1 here, not
        // 65535.
        vx = int16_t(LittleEndian::LoadWord(at + 4 * size_t(index)));
        vy = int16_t(LittleEndian::LoadWord(at + 4 * size_t(index) + 2));
    } else {
        vx = int32_t(LittleEndian::LoadDWord(at + 8 * size_t(index)));
        vy = int32_t(LittleEndian::LoadDWord(at + 8 * size_t(index) + 4));
    }
    // Differences of two 32-bit sides are taken in double: they may pass the 32-bit range.
    const double width = double(m_geometryRight) - double(m_geometryLeft);
    const double height = double(m_geometryBottom) - double(m_geometryTop);
    // Maps the geometry box to the range 0 to 1: with left 0 and right 21600, a vertex at 5400
    // becomes 0.25. Vertices outside the box give results below 0 or above 1. A box without width
    // or height puts that coordinate at 0 instead of dividing by zero.
    if (x) *x = width == 0 ? 0 : (vx - m_geometryLeft) / width;
    if (y) *y = height == 0 ? 0 : (vy - m_geometryTop) / height;
    return true;
}

bool TessaryComplexShape::GetMsoPathEscapeInfo(uint32_t index, int32_t* type, int32_t* escape, int32_t* count) const {
    if (index >= GetPathEscapeInfoCount()) return false;
    // The top 3 bits are the type. Types 0 to 4 use the other 13 bits as a count; higher types
    // split them into a 5-bit escape and an 8-bit count. So 0x2003 is type 1 with count 3, and
    // 0xAA02 is type 5 with escape 10 and count 2. For types up to 4 the escape answered is merely
    // the high bits of the count, so look at the type first.
    const uint16_t v = LittleEndian::LoadWord(m_pPathEscapeInfos_->data.data() + 2 * size_t(index));
    const int32_t kind = v >> 13;
    if (type) *type = kind;
    if (escape) *escape = (v >> 8) & 0x1F;
    if (count) *count = kind <= 4 ? (v & 0x1FFF) : (v & 0xFF);
    return true;
}

namespace {

// The OfficeArt segment types that draw; ends, escapes and the rest are passed over.
enum ComplexSegmentType : int32_t { kSegmentLineTo = 0, kSegmentCurveTo = 1, kSegmentMoveTo = 2, kSegmentClose = 3 };

}  // namespace

TessaryPathList TessaryComplexShape::GetPrimitivePaths_() const {
    // A shape without a preset name gets an empty list here, not the rectangle that
    // DoDoGetPrimitivePaths2 draws for a preset it has no outline for.
    if (RirizoReruzu::IsEmptySafe(m_psPrst_.get())) return {};
    return GetPrimitivePaths(m_psPrst_.get());
}

void TessaryComplexShape::DoSetupPaths() {
    const uint32_t n = GetVertexCount();
    if (n == 0) {
        m_pPaths = GetPrimitivePaths_();
        return;
    }
    auto path = make<TessaryPath>();
    // The list holds the path before anything is drawn into it, so each early return below leaves
    // the part drawn so far as the shape's outline.
    m_pPaths = {path};
    auto vertex = [this](uint32_t i) {
        double x = 0, y = 0;
        GetVertex(i, &x, &y);
        return std::pair<double, double>(x, y);
    };
    const uint32_t segments = GetPathEscapeInfoCount();
    // Vertices without segments are joined in order into a single closed polygon.
    if (segments == 0) {
        const auto [x0, y0] = vertex(0);
        path->MoveToPoint(x0, y0);
        for (uint32_t i = 1; i < n; ++i) {
            const auto [x, y] = vertex(i);
            path->LineToPoint(x, y);
        }
        path->Close();
        return;
    }
    // This index runs on through the vertices across all segments. A line uses one vertex per
    // count and a curve three; a move uses one whatever its count, and a close none. Segments
    // 0x4000, 0x0003, 0x2001, 0x6000 over 7 vertices move to vertex 0, draw lines to 1, 2 and 3,
    // draw a curve with control points 4 and 5 that ends at 6, and close.
    uint32_t i = 0;
    for (uint32_t s = 0; s < segments; ++s) {
        int32_t type = 0, count = 0;
        GetMsoPathEscapeInfo(s, &type, nullptr, &count);
        switch (type) {
            case kSegmentLineTo:
                for (int32_t k = 0; k < count; ++k, ++i) {
                    if (i >= n) return;
                    const auto [x, y] = vertex(i);
                    path->LineToPoint(x, y);
                }
                break;
            case kSegmentCurveTo:
                for (int32_t k = 0; k < count; ++k, i += 3) {
                    // A curve needs all three of its vertices. With fewer left the drawing stops,
                    // because GetVertex refuses an index past the end and the lambda would then
                    // answer (0, 0), pulling the curve to the corner of the box.
                    if (i + 2 >= n) return;
                    const auto [x1, y1] = vertex(i);
                    const auto [x2, y2] = vertex(i + 1);
                    const auto [x3, y3] = vertex(i + 2);
                    path->CubicBezToPoint(x1, y1, x2, y2, x3, y3);
                }
                break;
            case kSegmentMoveTo: {
                if (i >= n) return;
                const auto [x, y] = vertex(i++);
                path->MoveToPoint(x, y);
                break;
            }
            case kSegmentClose: path->Close(); break;
            default: break;
        }
    }
}

// ---- Adjust points

namespace {

// One adjust point: its position, then the limits of x and of y, in the order in which
// appendAdjustRows passes them on. Lengths are fractions of the shape's box and angles are in
// radians.
struct PresetAdjustRow {
    double x, y, minX, maxX, minY, maxY;
};

void appendAdjustRows(TessaryAdjusmentPointList& points, std::initializer_list<PresetAdjustRow> rows) {
    for (const auto& r : rows) points.push_back(make<TessaryAdjusmentPoint>(r.x, r.y, r.minX, r.maxX, r.minY, r.maxY));
}

// The angle points of pie, pieWedge and chord may turn a whole circle either way: narrower limits
// would cut their own defaults.
constexpr double kAnglePointMin = -kGeometryFullTurn;
constexpr double kAnglePointMax = kGeometryFullTurn;

// The defaults of the presets that have no OfficeArt shape type number. Names are compared
// exactly; every name of this set is listed, also those without points.
struct DrawingMLOnlyDefaults {
    std::u16string_view name;
    std::initializer_list<PresetAdjustRow> rows;
};

// clang-format off
const DrawingMLOnlyDefaults kDrawingMLOnlyDefaults[] = {
    {u"chartPlus", {}}, {u"chartStar", {}}, {u"chartX", {}}, {u"cloud", {}}, {u"decagon", {}},
    {u"dodecagon", {}}, {u"funnel", {}}, {u"gear6", {}}, {u"gear9", {}}, {u"heptagon", {}},
    {u"leftCircularArrow", {}}, {u"leftRightCircularArrow", {}}, {u"leftRightRibbon", {}},
    {u"star10", {}}, {u"star12", {}}, {u"swooshArrow", {}},
    {u"cornerTabs", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"mathMultiply", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"mathPlus", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"round2DiagRect", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"round2SameRect", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"snip1Rect", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"snip2DiagRect", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"snip2SameRect", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"snipRoundRect", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"star6", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"star7", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"star8", {{0.2, 0, 0.001, 0.5, 0, 0}}},
    {u"star4", {{0.4, 0, 0.001, 0.5, 0, 0}}},
    {u"round1Rect", {{0.3, 0, 0.001, 0.5, 0, 0}}},
    {u"plaqueTabs", {{0.1, 0, 0.001, 0.5, 0, 0}}},
    {u"mathMinus", {{0.1, 0, 0.001, 0.5, 0, 0}}},
    {u"teardrop", {{0, 0, -0.5, 0.5, 0, 0}}},
    {u"diagStripe", {{0.5, 0, 0.001, 1, 0, 0}}},
    {u"corner", {{0.2, 0, 0.001, 1, 0, 0}, {0.8, 0, 0.001, 1, 0, 0}}},
    {u"halfFrame", {{0.2, 0, 0.001, 1, 0, 0}, {0.2, 0, 0.001, 1, 0, 0}}},
    {u"mathEqual", {{0.2, 0, 0.001, 0.25, 0, 0}, {0.2, 0, 0.001, 0.25, 0, 0}}},
    {u"mathDivide", {{0.1, 0, 0.001, 0.25, 0, 0}, {0.1, 0, 0.001, 0.25, 0, 0}, {0.3, 0, 0.001, 0.25, 0, 0}}},
    {u"mathNotEqual", {{5.497787143782133, 0, 3.7699111843077477, 5.654866776461622, 0, 0},
                       {0.1, 0, 0.001, 0.25, 0, 0}, {0.05, 0, 0.001, 0.25, 0, 0}}},
    {u"pie", {{4.712388980384685, 0, kAnglePointMin, kAnglePointMax, 0, 0},
              {0, 0, kAnglePointMin, kAnglePointMax, 0, 0}}},
    {u"pieWedge", {{4.712388980384685, 0, kAnglePointMin, kAnglePointMax, 0, 0},
                   {kGeometryHalfTurn, 0, kAnglePointMin, kAnglePointMax, 0, 0}}},
    {u"chord", {{4.0840704496667275, 0, kAnglePointMin, kAnglePointMax, 0, 0},
                {-kGeometryQuarterTurn, 0, kAnglePointMin, kAnglePointMax, 0, 0}}},
};
// clang-format on

// The defaults by OfficeArt shape type number; r is height / width.
void appendShapeTypeDefaults(TessaryAdjusmentPointList& points, int32_t type, double r) {
    // clang-format off
    switch (type) {
        // A row such as this one lets the point slide along x from 0 to 0.5, while equal limits
        // hold its y at 0.
        case 2: case 7: case 9: case 10: case 12: case 15:
            appendAdjustRows(points, {{0.3, 0, 0, 0.5, 0, 0}}); break;
        case 5: case 34: case 36: case 38:
            appendAdjustRows(points, {{0.5, 0, 0, 1, 0, 0}}); break;
        case 8: case 65: case 75: case 85: case 86:
            appendAdjustRows(points, {{0.2, 0, 0, 0.5, 0, 0}}); break;
        case 11: appendAdjustRows(points, {{0.35, 0, 0, 0.5, 0, 0}}); break;
        // Multiplying by r turns a share of the height into a share of the width. For a shape 200
        // wide and 100 high r is 0.5 and x is 0.875, which lies 25 units from the right edge, a
        // quarter of the height.
        case 13: appendAdjustRows(points, {{1 - 0.25 * r, 0, 0, 1, 0, 0}, {0, 0.25, 0, 0, 0, 0.5}}); break;
        case 16: appendAdjustRows(points, {{0.2, 0, 0, 1, 0, 0}}); break;
        // Rows whose limits are both 0 hold a value that the clamped x() and y() flatten to 0; X()
        // and Y() give it back as stored. Here X(2) is a quarter turn while x(2) is 0. Types 41 to
        // 52 and 61 to 63 have such rows too.
        case 19: appendAdjustRows(points, {{0, 0, 0, 0, 0, 0}, {kGeometryQuarterTurn, 0, 0, 0, 0, 0}}); break;
        case 21: case 22: case 23: case 185:
            appendAdjustRows(points, {{0.2, 0, 0.001, 0.5, 0, 0}}); break;
        case 35: appendAdjustRows(points, {{0.5, 0.5, 0, 1, 0, 1}}); break;
        case 41: case 44:
            appendAdjustRows(points, {{0, 1, 0, 0, 0, 0}, {0.2, 0.3, 0, 0, 0, 0}}); break;
        case 42: case 45: case 48: case 51:
            appendAdjustRows(points, {{0, 1, 0, 0, 0, 0}, {0.1, 0.3, 0, 0, 0, 0}, {0.2, 0.3, 0, 0, 0, 0}}); break;
        case 43: case 46: case 49: case 52:
            appendAdjustRows(points, {{0.1, 0.8, 0, 0, 0, 0}, {0.1, 0.3, 0, 0, 0, 0}, {0.2, 0.3, 0, 0, 0, 0},
                                      {0.3, 1, 0, 0, 0, 0}}); break;
        case 47: appendAdjustRows(points, {{-0.5, 1.2, 0, 0, 0, 0}, {-0.1, 0.2, 0, 0, 0, 0}}); break;
        case 50: appendAdjustRows(points, {{0.1, 1, 0, 0, 0, 0}, {0.2, 0.3, 0, 0, 0, 0}}); break;
        case 53: case 54:
            appendAdjustRows(points, {{0.2, 0, 0.001, 0.5, 0, 0}, {0.1, 0, 0, 0.3, 0, 0}}); break;
        // The point lies half the height in from the right edge: r = 0.5 gives 0.75. For a shape
        // more than twice as high as wide the result is negative, and the clamped read brings it
        // back to 0.
        case 55: appendAdjustRows(points, {{1 - r / 2, 0, 0, 1, 0, 0}}); break;
        case 57: case 84: appendAdjustRows(points, {{0.1, 0, 0, 0.5, 0, 0}}); break;
        case 61: case 62: case 63: appendAdjustRows(points, {{0, 1, 0, 0, 0, 0}}); break;
        case 64: case 188:
            appendAdjustRows(points, {{0.1, 0, 0, 0.2, 0, 0}, {0.2, 0, -0.2, 0.2, 0, 0}}); break;
        case 66: case 67: case 68:
            appendAdjustRows(points, {{0.4, 0, 0, 1, 0, 0}, {0.3, 0, 0, 0.5, 0, 0}}); break;
        case 69:
            // The second point mirrors the first from the right edge. Its x limits are both its
            // own x, so only its y can move: r = 0.5 gives 0.2 and 0.8.
            appendAdjustRows(points, {{0.4 * r, 0, 0, 0.5, 0, 0},
                                      {1 - 0.4 * r, 0.3, 1 - 0.4 * r, 1 - 0.4 * r, 0, 0.5}}); break;
        case 70: appendAdjustRows(points, {{0.4, 0, 0, 0.5, 0, 0}, {0.3, 0, 0, 0.5, 0, 0}}); break;
        case 76:
            appendAdjustRows(points, {{0.25, 0, 0, 1, 0, 0}, {0.2, 0, 0, 0.5, 0, 0}, {0.1, 0, 0, 0.5, 0, 0}}); break;
        case 77:
            appendAdjustRows(points, {{0, 0.1, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0}, {0, 0.1, 0, 0.5, 0, 0},
                                      {0.5, 0, 0, 0.5, 0, 0}}); break;
        case 78:
            appendAdjustRows(points, {{0, 0.1, 0, 0, 0, 0.5}, {0.2, 0, 0, 0.5, 0, 0}, {0, 0.1, 0, 0, 0, 0.5},
                                      {0.5, 0, 0, 0.5, 0, 0}}); break;
        case 79: case 80:
            appendAdjustRows(points, {{0.1, 0, 0, 0.5, 0, 0}, {0, 0.2, 0, 0, 0, 0.5}, {0.1, 0, 0, 0.5, 0, 0},
                                      {0, 0.5, 0, 0, 0, 0.5}}); break;
        case 81: case 82:
            appendAdjustRows(points, {{0.1, 0, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0}, {0.1, 0, 0, 0.5, 0, 0},
                                      {0.5, 0, 0, 0.5, 0, 0}}); break;
        case 83:
            appendAdjustRows(points, {{0.1, 0, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0}, {0.1, 0, 0, 0.5, 0, 0},
                                      {0.25, 0, 0, 0.5, 0, 0}}); break;
        case 87: appendAdjustRows(points, {{0.1, 0, 0, 0.5, 0, 0}, {0.5, 0, 0, 1, 0, 0}}); break;
        case 88: appendAdjustRows(points, {{0.2, 0, 0, 0.5, 0, 0}, {0.5, 0, 0, 1, 0, 0}}); break;
        case 91:
            appendAdjustRows(points, {{0.4, 0, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0},
                                      {0, 0.1, 0, 0, 0, 1}}); break;
        case 93: appendAdjustRows(points, {{0.25, 0, 0, 0.5, 0, 0}, {0.25, 0, 0, 0.5, 0, 0}}); break;
        case 95:
            appendAdjustRows(points, {{0.1, 0, 0, 0.5, 0, 0}, {kGeometryHalfTurn, 0, 0, kGeometryFullTurn, 0, 0}}); break;
        case 96: appendAdjustRows(points, {{0.1, 0, -0.2, 0.2, 0, 0}}); break;
        case 97: case 98: appendAdjustRows(points, {{0.15, 0, 0.001, 0.3, 0, 0}}); break;
        case 99: case 100:
            appendAdjustRows(points, {{0.3, 0, 0, 0.5, 0, 0}, {0.1, 0, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0},
                                      {kGeometryHalfTurn, 0, 0, 0.5, 0, 0}}); break;
        case 101:
            appendAdjustRows(points, {{0.2, 0, 0.001, 0.45, 0, 0}, {0.1, 0, 0, 0.5, 0, 0}, {0.2, 0, 0, 0.5, 0, 0},
                                      {0.5, 0, 0, 0.5, 0, 0}, {0.4, 0, 0, 0.5, 0, 0}}); break;
        case 102:
            appendAdjustRows(points, {{0.1, 0, 0, 0.45, 0, 0}, {0.4, 0, 0, 0.5, 0, 0}, {0.7, 0, 0.5, 1, 0, 0}}); break;
        case 103: case 104: case 105:
            appendAdjustRows(points, {{0.1, 0, 0, 0.45, 0, 0}, {0.4, 0, 0, 0.5, 0, 0}, {0.5, 0, 0.5, 1, 0, 0}}); break;
        case 183: appendAdjustRows(points, {{0.2, 0, 0, 0.4, 0, 0}}); break;
        case 184: appendAdjustRows(points, {{0.5, 0, 0, 0.95, 0, 0}}); break;
        case 186: appendAdjustRows(points, {{0.1, 0, 0.001, 0.25, 0, 0}}); break;
        // A type without rows adds nothing. PresetOutlineFrame then holds null for the points it
        // was not given, and those read as 0.
        default: break;
    }
    // clang-format on
}

}  // namespace

CurvedArrowPlaces curvedArrowPlaces(std::u16string_view preset) {
    // The places are measured on a grid of 21600 units, so the near edge is at 0.6 and the far
    // edge at 0.9.
    constexpr double kNear = 12960 / 21600.0, kFar = 19440 / 21600.0;
    static const CurvedArrowPlaces kArrows[] = {{u"curvedRightArrow", true, false, kNear, kFar, 14400 / 21600.0},
                                                {u"curvedLeftArrow", false, false, kNear, kFar, 7200 / 21600.0},
                                                {u"curvedUpArrow", false, true, kNear, kFar, 7200 / 21600.0},
                                                {u"curvedDownArrow", true, true, kNear, kFar, 14400 / 21600.0}};
    for (const CurvedArrowPlaces& arrow : kArrows)
        if (preset == arrow.preset) return arrow;
    // No match gives an empty entry whose preset is null; GetAdjustmentPoints tests that before it
    // uses the places.
    return {};
}

TessaryAdjusmentPointList TessaryComplexShape::GetDefaultAdjusmentPoints(const String* presetName, double aspect) {
    TessaryAdjusmentPointList points;
    // A NaN or infinite aspect counts as 0, which keeps the defaults derived from r finite: the
    // first point of type 13 is then at 1.
    const double r = std::isfinite(aspect) ? aspect : 0;
    if (presetName) {
        for (const auto& entry : kDrawingMLOnlyDefaults)
            if (presetName->view() == entry.name) {
                // A listed name ends the search even when it has no rows, so it does not go on to
                // a type number and pick up that type's defaults.
                appendAdjustRows(points, entry.rows);
                return points;
            }
    }
    // Starts below the accepted range, so a name for which no number is stored ends with an empty
    // list.
    int32_t type = 0;
    OfficeDocumentHelper::MSOSPTFromPrst(presetName, &type);
    if (type >= 2 && type <= 188) appendShapeTypeDefaults(points, type, r);
    return points;
}

TessaryAdjusmentPointList TessaryComplexShape::GetAdjustmentPoints(const String*) const {
    // The shape's own name decides, and the argument is not used. A shape without a name matches
    // none of the branches and ends at the defaults.
    const std::u16string_view name = m_psPrst_ ? m_psPrst_->view() : std::u16string_view();
    TessaryAdjusmentPointList points;
    auto a = [this](uint32_t index, double defaultValue) { return GetAdjustValueEx(index, defaultValue); };
    if (name == u"rightArrow") {
        // Value 0 places a point along x and value 1 one along y; the other coordinate of each row
        // is held at 0 by its limits.
        appendAdjustRows(points, {{a(0, 0.25), 0, 0, 1, 0, 0}, {0, a(1, 0.25), 0, 0, 0, 0.5}});
    } else if (name == u"upArrow") {
        // The head's base down from the top, the shaft's left edge in from the side: the outline's
        // defaults where the shape holds no value.
        appendAdjustRows(points, {{a(0, 0.4), 0, 0, 1, 0, 0}, {a(1, 0.3), 0, 0, 0.5, 0, 0}});
    } else if (name == u"leftRightArrow") {
        // The left head's end in from the side (the right one as far from its side), the shaft's
        // top edge down from the top.
        const double head = a(0, 0.4 * GetAspectRatio());
        // The right head follows the left one: its x limits are both 1 - head, so only its y can
        // be moved. A head of 0.3 puts the two ends at 0.3 and 0.7. The fallback of 0.4 times the
        // aspect is 0.4 of the height, expressed in widths.
        appendAdjustRows(points, {{head, 0, 0, 0.5, 0, 0}, {1 - head, a(1, 0.3), 1 - head, 1 - head, 0, 0.5}});
    } else if (name == u"chevron" || name == u"homePlate") {
        // The point's base across the width; the home plate's outline is drawn from the point's
        // depth. Without a value of its own the shape keeps its outline's default.
        const double base = a(0, std::nan(""));
        // NaN marks the missing value, since 0 is a valid place for the base. A stored 0.75 stays
        // 0.75 for a chevron and becomes a depth of 0.25 for a home plate.
        if (std::isnan(base)) points = GetDefaultAdjusmentPoints(m_psPrst_.get(), GetAspectRatio());
        else appendAdjustRows(points, {{name == u"chevron" ? base : 1 - base, 0, 0, 1, 0, 0}});
    } else if (name == u"notchedRightArrow") {
        // The head's base across the width and the shaft's top edge; with neither the outline keeps
        // its fixed default.
        if (!std::isnan(a(0, std::nan(""))) || !std::isnan(a(1, std::nan(""))))
            appendAdjustRows(points, {{a(0, 0.75), 0, 0, 1, 0, 0}, {0, a(1, 0.25), 0, 0, 0, 0.5}});
    } else if (const CurvedArrowPlaces curved = curvedArrowPlaces(name); curved.preset) {
        // The values are the head's near edge and the band's far edge where the head meets it
        // (across the band's run) and the head's base (along it); the outline is drawn from half
        // the band's thickness, the head's length and its near edge.
        if (std::isnan(a(0, std::nan(""))) && std::isnan(a(1, std::nan(""))) && std::isnan(a(2, std::nan(""))))
            points = GetDefaultAdjusmentPoints(m_psPrst_.get(), GetAspectRatio());
        else {
            // At least one value is present here, and the missing ones are filled in from the
            // table. A near edge of 0.6 and a far edge of 0.9 give a half thickness of (1.8 - 1 -
            // 0.6) / 2 = 0.1. A base at 2/3 gives a head length of 1/3 when the head sits at the
            // end of the run, and 2/3 otherwise.
            const double nearEdge = a(0, curved.nearEdge), farEdge = a(1, curved.farEdge), base = a(2, curved.base);
            const double head = curved.headAtEnd ? 1 - base : base;
            appendAdjustRows(points, {{(2 * farEdge - 1 - nearEdge) / 2, 0, 0, 0.45, 0, 0},
                                      {head, 0, 0, 0.5, 0, 0},
                                      {nearEdge, 0, 0.5, 1, 0, 0}});
        }
    } else if (name == u"upArrowCallout" || name == u"downArrowCallout") {
        // For the vertical callouts values 0 and 2 run across the width and 1 and 3 down the
        // height; the horizontal pair below swaps the axes.
        appendAdjustRows(points, {{a(0, 0.1), 0, 0, 1, 0, 1},
                                  {0, a(1, 0.2), 0, 1, 0, 1},
                                  {a(2, 0.1), 0, 0, 1, 0, 1},
                                  {0, a(3, 0.5), 0, 1, 0, 1}});
    } else if (name == u"rightArrowCallout" || name == u"leftArrowCallout") {
        appendAdjustRows(points, {{0, a(0, 0.1), 0, 1, 0, 1},
                                  {a(1, 0.2), 0, 0, 1, 0, 1},
                                  {0, a(2, 0.1), 0, 1, 0, 1},
                                  {a(3, 0.5), 0, 0, 1, 0, 1}});
    } else if (name == u"bentArrow") {
        appendAdjustRows(points, {{a(0, 0.4), 0, 0, 1, 0, 1},
                                  {a(1, 0.2), 0, 0, 1, 0, 1},
                                  {a(2, 0.2), 0, 0, 1, 0, 1},
                                  {0, a(3, 0.1), 0, 1, 0, 1}});
    } else {
        // The remaining presets get their defaults alone: adjust values the shape holds for them
        // do not move these points.
        points = GetDefaultAdjusmentPoints(m_psPrst_.get(), GetAspectRatio());
    }
    return points;
}

// ---- Preset dispatch

TessaryPathList TessaryComplexShape::DoGetPrimitivePaths(const String* presetName, double aspect,
                                                         const TessaryAdjusmentPointList& points) {
    // A point past the end of the list is passed as null, and points after the fifth are not
    // passed on.
    auto at = [&points](size_t i) { return i < points.size() ? points[i].get() : nullptr; };
    return DoDoGetPrimitivePaths(presetName, aspect, at(0), at(1), at(2), at(3), at(4));
}

TessaryPathList TessaryComplexShape::DoDoGetPrimitivePaths(
    const String* presetName, double aspect, const TessaryAdjusmentPoint* a1, const TessaryAdjusmentPoint* a2,
    const TessaryAdjusmentPoint* a3, const TessaryAdjusmentPoint* a4, const TessaryAdjusmentPoint* a5) {
    // The first path already sits in the list, so an outline can draw straight into it and needs
    // presetNewPath only for further ones.
    auto first = make<TessaryPath>();
    TessaryPathList paths{first};
    // The points are held for the whole build, so that an outline that hands them on to a builder
    // cannot outlive them.
    TessaryAdjusmentPointList held;
    // Null points are held too, so that the position in the list still tells which point it is.
    for (const TessaryAdjusmentPoint* point : {a1, a2, a3, a4, a5})
        held.push_back(const_cast<TessaryAdjusmentPoint*>(point));
    // The presets drawn by name are tried first. A false answer has to mean that nothing was
    // drawn, since the next step draws into the same first path.
    if (!drawDrawingMLOnlyPreset(presetName, paths, first.get(), held))
        DoDoGetPrimitivePaths2(presetName, aspect, paths, first.get(), a1, a2, a3, a4, a5);
    held.clear();
    held.shrink_to_fit();
    return paths;
}

// The corners run from top left clockwise round the unit box, with y growing downward as in
// GetVertex.
void TessaryComplexShape::SetupPathPoints_Rectangle(TessaryPathList&, TessaryPath* path) {
    path->MoveToPoint(0, 0);
    path->LineToPoint(1, 0);
    path->LineToPoint(1, 1);
    path->LineToPoint(0, 1);
    path->Close();
}

void TessaryComplexShape::DoDoGetPrimitivePaths2(const String* presetName, double aspect, TessaryPathList& paths,
                                                 TessaryPath* firstPath, const TessaryAdjusmentPoint* a1,
                                                 const TessaryAdjusmentPoint* a2, const TessaryAdjusmentPoint* a3,
                                                 const TessaryAdjusmentPoint* a4, const TessaryAdjusmentPoint* a5) {
    int32_t type = 0;
    OfficeDocumentHelper::MSOSPTFromPrst(presetName, &type);
    // A type outside 2 to 200, or one for which drawPresetOutlineByType answers false, ends as the
    // plain rectangle. That function therefore has to answer false before it draws anything, or
    // the rectangle would be added to a half-drawn outline.
    if (type >= 2 && type <= 200) {
        const TessaryAdjusmentPoint* const given[5] = {a1, a2, a3, a4, a5};
        PresetOutlineFrame frame(presetName, aspect, paths, firstPath, given);
        if (drawPresetOutlineByType(type, frame)) return;
    }
    SetupPathPoints_Rectangle(paths, firstPath);
}

// ---- The frame the preset outlines are drawn in

PresetOutlineFrame::PresetOutlineFrame(const String* presetName, double aspect, TessaryPathList& paths_,
                                       TessaryPath* firstPath, const TessaryAdjusmentPoint* const given[5])
    : r(std::isfinite(aspect) ? aspect : 0), paths(paths_), first(firstPath), firstGiven(given[0] != nullptr) {
    // A preset handed fewer points than it reads takes its own default for each missing one, so
    // that no outline reads a point that is not there.
    TessaryAdjusmentPointList defaults;
    // The defaults are looked up at most once, and only if a point is missing. A preset that has
    // three defaults and is handed two points takes its third from the table and null for the
    // fourth and fifth. The list ends with five entries in either case, so positions stay in step
    // with point numbers.
    bool defaultsRead = false;
    for (int k = 0; k < 5; ++k) {
        if (given[k]) {
            points.push_back(const_cast<TessaryAdjusmentPoint*>(given[k]));
            continue;
        }
        if (!defaultsRead) {
            defaults = TessaryComplexShape::GetDefaultAdjusmentPoints(presetName, r);
            defaultsRead = true;
        }
        points.push_back(size_t(k) < defaults.size() ? defaults[size_t(k)] : Ref<TessaryAdjusmentPoint>());
    }
}

double PresetOutlineFrame::x(int k) const {
    // Point numbers start at 1. Without a first point from the caller x(1) is 0, even though the
    // constructor has put the default in its place; X(1), y(1) and the limits still read that
    // default.
    if (k == 1 && !firstGiven) return 0;
    return presetClampedX(point(k));
}

double PresetOutlineFrame::y(int k) const {
    const TessaryAdjusmentPoint* p = point(k);
    if (!p) return 0;
    // std::fmin and std::fmax pass over NaN, so without this test a NaN y would come out as the
    // upper limit, not the lower one that presetClampedX gives for x.
    if (std::isnan(p->m_dY)) return p->m_dMinY;
    return std::fmax(std::fmin(p->m_dY, p->m_dMaxY), p->m_dMinY);
}

double PresetOutlineFrame::X(int k) const { return presetStoredX(point(k)); }
double PresetOutlineFrame::Y(int k) const { return presetStoredY(point(k)); }
double PresetOutlineFrame::minX(int k) const { return presetMinX(point(k)); }
double PresetOutlineFrame::maxX(int k) const { return presetMaxX(point(k)); }
TessaryPath* PresetOutlineFrame::newPath() { return presetNewPath(paths); }

void presetArcTo(TessaryPath* path, double wR, double hR, double stAng, double swAng, bool eqR, bool dir) {
    path->AddPathPoint(TessaryPathPoint::initWithArc(TessaryPathPoint::kArc, true, wR, hR, stAng, swAng, eqR, dir));
}

// The list owns the new path. The pointer stays good while the list grows, because the entries are
// references and the path itself does not move.
TessaryPath* presetNewPath(TessaryPathList& paths) {
    paths.push_back(make<TessaryPath>());
    return paths.back().get();
}

// The ratio is height / width, so a shape at least as wide as it is high counts as wide, a square
// included. So does a ratio of 0, which the frame puts in place of an aspect that is not finite.
bool presetIsWide(double r) { return RirizoReruzu::CompareDoublesWithDP(r, 1, 2) <= 0; }

const TessaryAdjusmentPoint* presetListPoint(const TessaryAdjusmentPointList& points, int k) {
    // Numbers start at 1. Testing k >= 1 first keeps 0 and negative numbers away from the unsigned
    // index; they and numbers past the end give null, which the readers below turn into 0.
    return k >= 1 && size_t(k) <= points.size() ? points[size_t(k) - 1].get() : nullptr;
}

double presetStoredX(const TessaryAdjusmentPoint* point) { return point ? point->m_dX : 0; }
double presetStoredY(const TessaryAdjusmentPoint* point) { return point ? point->m_dY : 0; }
double presetMinX(const TessaryAdjusmentPoint* point) { return point ? point->m_dMinX : 0; }
double presetMaxX(const TessaryAdjusmentPoint* point) { return point ? point->m_dMaxX : 0; }

}  // namespace tsr
