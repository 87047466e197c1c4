/*
 * Gives the simple shapes their attribute rules, stream parts, handles and outlines. Full setters
 * write to the protocol info where the attribute has a call for it, store the value, and then mark
 * the parent dirty. Stream overrides run the base part first and then handle their own fields, so
 * Read and Write of a class must keep the same order. Outlines come from a preset name with at
 * most one adjustment value.
 */
#include "engine/drawing/objects/QuilletShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/drawing/objects/ShapeParameterHandles.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

void QuilletEllipse::DoSetupPaths() { m_pPaths = GetPrimitivePaths(String::literal(u"ellipse").get()); }

// --- rectangle ---------------------------------------------------------------

void QuilletRectangle::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    TessaryGraphicObjectBase::SetupFromShape(source, mask);
    // The base has already taken what it wants from a source of any class; the attributes below
    // need another rectangle.
    auto* rectangle = cast<QuilletRectangle>(source);
    if (!rectangle) return;
    // Each mask bit admits one attribute, and the full setters carry it to the protocol info as
    // well. The radius goes before the text box flag, for the reason shown in setContent.
    if (mask & 0x800000) SetCornerRadiusRatio(rectangle->GetHasCornerRadius(), rectangle->GetCornerRadiusRatio());
    if (mask & 0x1000000) SetTextBox(rectangle->IsTextBox());
}

double QuilletRectangle::GetCornerRadius() const {
    if (!m_bHasCornerRadius) return 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetExtent(&x1, &y1, &x2, &y2);
    // A 200 by 100 frame at ratio 0.25 gives 25. The ratio is limited again here because Read
    // stores it without the setter's limit, so a stored 0.7 counts as 0.5.
    return std::min(x2 - x1, y2 - y1) * std::min(std::max(m_dCornerRadiusRatio, 0.0), 0.5);
}

void QuilletRectangle::SetCornerRadiusRatio(bool rounded, double ratio) {
    OfficeProtocolInfo* info = GetProtocolInfo();
    if (rounded) {
        if (info) {
            // The text box flag goes off before rounding goes on, so this sequence does not ask
            // for both at once. SetTextBox does the same the other way round.
            info->SetRectangleTextBox(this, false);
            info->SetRectangleRoundedCorners(this, true);
            info->SetRectangleCornerRadiusRatio(this, ratio);
        }
        SetTextBox_(false);
        SetCornerRadiusRatio_(true, ratio);
    } else if (!m_bTextBox) {
        // A text box asked for square corners skips this branch and keeps its flags and ratio, as
        // rounding it earlier would have cleared the text box flag.
        if (info) info->SetRectangleRoundedCorners(this, false);
        SetCornerRadiusRatio_(false, ratio);
    }
    // Reached on each path, including the one that changed nothing.
    SetParentDirty();
}

void QuilletRectangle::SetCornerRadiusRatio_(bool rounded, double ratio) {
    // NaN fails this comparison and is caught by the test below. A ratio of 0.8 becomes 0.5, and
    // -0.1 becomes 0.
    if (ratio > 0.5) ratio = 0.5;
    m_bHasCornerRadius = rounded;
    // Anything not above 0 (NaN included) is stored as square.
    m_dCornerRadiusRatio = ratio > 0 ? ratio : 0;
}

void QuilletRectangle::SetTextBox(bool flag) {
    OfficeProtocolInfo* info = GetProtocolInfo();
    if (flag) {
        if (info) {
            info->SetRectangleRoundedCorners(this, false);
            info->SetRectangleTextBox(this, true);
        }
        // Passes the present ratio back in, so only the rounded flag goes off. A ratio of 0.25
        // stays in the field while GetCornerRadiusRatio answers 0.
        SetCornerRadiusRatio_(false, m_dCornerRadiusRatio);
        SetTextBox_(true);
    } else if (!m_bHasCornerRadius) {
        // A rounded rectangle does not get here: making it rounded already turned the text box
        // flag off.
        if (info) info->SetRectangleTextBox(this, false);
        SetTextBox_(false);
    }
    SetParentDirty();
}

void QuilletRectangle::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    if (auto* rectangle = cast<QuilletRectangle>(target)) {
        // This order brings the target to the source's state whatever it was before. If the target
        // is a text box and the source is plain, the first call leaves the target alone and the
        // second clears the flag. If the target is rounded and the source is a text box, the first
        // call squares it and the second sets the flag.
        rectangle->SetCornerRadiusRatio(m_bHasCornerRadius, m_dCornerRadiusRatio);
        rectangle->SetTextBox(m_bTextBox);
    }
}

void QuilletRectangle::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    if (auto* rectangle = cast<QuilletRectangle>(target)) {
        // These setters look at no other flag and write nothing through, so here the order does
        // not matter.
        rectangle->SetCornerRadiusRatio_(m_bHasCornerRadius, m_dCornerRadiusRatio);
        rectangle->SetTextBox_(m_bTextBox);
    }
}

void QuilletRectangle::SetupHandles() {
    TessaryGraphicObjectBase::SetupHandles();
    // The handle exists only while the corners are rounded, so the handles must be set up again
    // after that flag changes.
    if (m_bHasCornerRadius) m_pHandles.push_back(make<RoundedCornerHandle>(this));
}

bool QuilletRectangle::Read(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = TessaryGraphicObjectBase::Read(stream, context);
    m_bHasCornerRadius = RirizoReruzu::ReadBoolX(stream);
    // Stored as it comes, without the limit of SetCornerRadiusRatio_.
    m_dCornerRadiusRatio = RirizoReruzu::ReadDoubleX(stream);
    m_bTextBox = RirizoReruzu::ReadBoolX(stream);
    return ok;
}

bool QuilletRectangle::Write(BaseBinaryOutputStream* stream, Object* context) const {
    return TessaryGraphicObjectBase::Write(stream, context) && RirizoReruzu::WriteBool(stream, m_bHasCornerRadius) &&
           RirizoReruzu::WriteDouble(stream, m_dCornerRadiusRatio) && RirizoReruzu::WriteBool(stream, m_bTextBox);
}

void QuilletRectangle::DoSetupPaths() {
    // The preset takes the ratio itself, not the radius in document units.
    if (m_bHasCornerRadius) m_pPaths = GetPrimitivePaths1(String::literal(u"roundRect").get(), m_dCornerRadiusRatio);
    else m_pPaths = GetPrimitivePaths(String::literal(u"rect").get());
}

// --- triangle ----------------------------------------------------------------

void QuilletTriangle::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    TessaryGraphicObjectBase::SetupFromShape(source, mask);
    auto* triangle = cast<QuilletTriangle>(source);
    // The ratio is copied rather than the offset, so the apex keeps its relative place in a frame
    // of another width.
    if (triangle && (mask & 0x400000)) SetApexRatio(triangle->GetApexRatio());
}

double QuilletTriangle::GetApexOffset() const {
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    // With left 100, right 300 and ratio 0.25 this gives 150. To set the same apex through
    // SetApexOffset, pass 50, the distance from the left edge.
    return left + (right - left) * m_dApexRatio;
}

namespace {
double triangleRatioFromOffset(double offset, double width) {
    // Written as a negation so that a NaN width is refused along with zero and negative ones.
    if (!(width > 0)) return 0;
    const double ratio = offset / width;
    // An infinite or NaN offset, or a quotient too large for a double, falls back to the left
    // edge. An offset of 50 in a width of 200 gives 0.25.
    return std::isfinite(ratio) ? ratio : 0;
}
}  // namespace

void QuilletTriangle::SetApexOffset(double offset) { SetApexRatio(triangleRatioFromOffset(offset, GetWidth())); }

void QuilletTriangle::SetApexOffset_(double offset) { SetApexRatio_(triangleRatioFromOffset(offset, GetWidth())); }

void QuilletTriangle::SetApexRatio(double ratio) {
    if (auto* info = GetProtocolInfo()) info->SetTriangleApexRatio(this, ratio);
    SetApexRatio_(ratio);
    SetParentDirty();
}

void QuilletTriangle::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    // Uses the full setter, so the target's protocol info receives the ratio too; setContent_ only
    // stores it.
    if (auto* triangle = cast<QuilletTriangle>(target)) triangle->SetApexRatio(m_dApexRatio);
}

void QuilletTriangle::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    if (auto* triangle = cast<QuilletTriangle>(target)) triangle->SetApexRatio_(m_dApexRatio);
}

void QuilletTriangle::SetupHandles() {
    TessaryGraphicObjectBase::SetupHandles();
    // Added for any triangle, whatever its ratio, unlike the rectangle's corner handle.
    m_pHandles.push_back(make<TriangleApexHandle>(this));
}

bool QuilletTriangle::Read(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = TessaryGraphicObjectBase::Read(stream, context);
    m_dApexRatio = RirizoReruzu::ReadDoubleX(stream);
    return ok;
}

bool QuilletTriangle::Write(BaseBinaryOutputStream* stream, Object* context) const {
    return TessaryGraphicObjectBase::Write(stream, context) && RirizoReruzu::WriteDouble(stream, m_dApexRatio);
}

void QuilletTriangle::DoSetupPaths() {
    m_pPaths = GetPrimitivePaths1(String::literal(u"triangle").get(), m_dApexRatio);
}

// --- parallelogram -----------------------------------------------------------

void QuilletParallelogram::SetSlantedRight(bool flag) {
    SetSlantedRight_(flag);
    SetParentDirty();
}

void QuilletParallelogram::SetSlantDistance(double distance) {
    SetSlantDistance_(distance);
    SetParentDirty();
}

// Both copies store the slant directly: it has nothing to write through.
void QuilletParallelogram::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    copySlantInto(target);
}

void QuilletParallelogram::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    copySlantInto(target);
}

void QuilletParallelogram::copySlantInto(TessaryObjectBase* target) const {
    // A target of another class keeps just what the base copied into it.
    if (auto* shape = cast<QuilletParallelogram>(target)) {
        shape->m_bSlantedRight = m_bSlantedRight;
        shape->m_slantDistance = m_slantDistance;
    }
}

void QuilletParallelogram::SetupHandles() {
    TessaryGraphicObjectBase::SetupHandles();
    m_pHandles.push_back(make<ParallelogramSlantHandle>(this));
}

void QuilletParallelogram::turnSlantOnCrossing(const bool* crossed) {
    // The full setter is used so that the turn also marks the parent dirty. Two crossings in a row
    // restore the first direction.
    if (crossed && *crossed) SetSlantedRight(!m_bSlantedRight);
}

void QuilletParallelogram::SetLeftPosition(double v, double* left, double* top, double* right, double* bottom,
                                           bool* flipped) {
    // The base must run first: it moves the edge and reports through flipped whether the box
    // turned over. A caller that passes null for flipped gets no turn of the slant.
    TessaryGraphicObjectBase::SetLeftPosition(v, left, top, right, bottom, flipped);
    turnSlantOnCrossing(flipped);
}

void QuilletParallelogram::SetRightPosition(double v, double* left, double* top, double* right, double* bottom,
                                            bool* flipped) {
    TessaryGraphicObjectBase::SetRightPosition(v, left, top, right, bottom, flipped);
    turnSlantOnCrossing(flipped);
}

void QuilletParallelogram::SetTopPosition(double v, double* left, double* top, double* right, double* bottom,
                                          bool* flipped) {
    // Mirroring top to bottom reverses the lean just as mirroring left to right does, so vertical
    // moves need the same step.
    TessaryGraphicObjectBase::SetTopPosition(v, left, top, right, bottom, flipped);
    turnSlantOnCrossing(flipped);
}

void QuilletParallelogram::SetBottomPosition(double v, double* left, double* top, double* right, double* bottom,
                                             bool* flipped) {
    TessaryGraphicObjectBase::SetBottomPosition(v, left, top, right, bottom, flipped);
    turnSlantOnCrossing(flipped);
}

bool QuilletParallelogram::Read(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = TessaryGraphicObjectBase::Read(stream, context);
    m_bSlantedRight = RirizoReruzu::ReadBoolX(stream);
    m_slantDistance = RirizoReruzu::ReadDoubleX(stream);
    // The background flag travels in this class's own part of the stream, after the slant.
    m_bBackground_ = RirizoReruzu::ReadBoolX(stream);
    return ok;
}

bool QuilletParallelogram::Write(BaseBinaryOutputStream* stream, Object* context) const {
    return TessaryGraphicObjectBase::Write(stream, context) && RirizoReruzu::WriteBool(stream, m_bSlantedRight) &&
           RirizoReruzu::WriteDouble(stream, m_slantDistance) && RirizoReruzu::WriteBool(stream, m_bBackground_);
}

void QuilletParallelogram::DoSetupPaths() {
    const double width = GetWidth();
    // The preset wants a fraction of the width, while the slant is kept as a distance. Without a
    // positive width the fraction is 0, which avoids dividing by zero.
    double value = width > 0 ? m_slantDistance / width : 0;
    // One preset serves both directions. A slant of 50 in a width of 200 gives 0.25 when leaning
    // right and 0.75 when leaning left.
    if (!m_bSlantedRight) value = 1 - value;
    m_pPaths = GetPrimitivePaths1(String::literal(u"parallelogram").get(), value);
}

// --- polygon -----------------------------------------------------------------

Ref<QuilletPolygon> QuilletPolygon::initWithSides(Object* parent, uint32_t sides) {
    auto polygon = make<QuilletPolygon>(parent);
    // Stored directly: a polygon just made has no change to report to its parent.
    polygon->m_uiSides = sides;
    return polygon;
}

void QuilletPolygon::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    TessaryGraphicObjectBase::SetupFromShape(source, mask);
    auto* polygon = cast<QuilletPolygon>(source);
    if (!polygon) return;
    // Sides and edge ratio have separate mask bits, so either can be taken without the other.
    if (mask & 0x2000000) SetSides(polygon->GetSides());
    if (mask & 0x4000000) SetEdgeSinkRatio(polygon->GetEdgeSinkRatio());
}

void QuilletPolygon::SetSides(uint32_t sides) {
    SetSides_(sides);
    SetParentDirty();
}

void QuilletPolygon::SetEdgeSinkRatio(double ratio) {
    SetEdgeSinkRatio_(ratio);
    SetParentDirty();
}

// Both copies store sides and ratio directly; whether the sides may change is not copied.
void QuilletPolygon::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    copySidesInto(target);
}

void QuilletPolygon::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    copySidesInto(target);
}

void QuilletPolygon::copySidesInto(TessaryObjectBase* target) const {
    if (auto* polygon = cast<QuilletPolygon>(target)) {
        polygon->m_uiSides = m_uiSides;
        polygon->m_dEdgeSinkRatio = m_dEdgeSinkRatio;
    }
}

void QuilletPolygon::SetupHandles() {
    TessaryGraphicObjectBase::SetupHandles();
    // The permission flag is not copied between polygons, so a copy may lack this handle although
    // its source has it.
    if (m_bAllowChangeOfSides) m_pHandles.push_back(make<PolygonSidesHandle>(this));
}

bool QuilletPolygon::Read(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = TessaryGraphicObjectBase::Read(stream, context);
    m_bAllowChangeOfSides = RirizoReruzu::ReadBoolX(stream);
    m_uiSides = RirizoReruzu::ReadUShortX(stream);
    m_dEdgeSinkRatio = RirizoReruzu::ReadDoubleX(stream);
    return ok;
}

bool QuilletPolygon::Write(BaseBinaryOutputStream* stream, Object* context) const {
    // The polygon's own part takes 1 + 2 + 8 = 11 bytes. A count of 65541 sides is written as 5.
    return TessaryGraphicObjectBase::Write(stream, context) && RirizoReruzu::WriteBool(stream, m_bAllowChangeOfSides) &&
           RirizoReruzu::WriteUShort(stream, static_cast<uint16_t>(m_uiSides & 0xFFFF)) &&
           RirizoReruzu::WriteDouble(stream, m_dEdgeSinkRatio);
}

void QuilletPolygon::DoSetupPaths() {
    // Stands for any count other than 4, 5 and 6, so 8 and 12 sides both give this preset.
    const char16_t* preset = u"octagon";
    if (m_uiSides == 4) preset = u"diamond";
    else if (m_uiSides == 5) preset = u"pentagon";
    else if (m_uiSides == 6) preset = u"hexagon";
    m_pPaths = GetPrimitivePaths(String::literal(preset).get());
}

}  // namespace tsr
