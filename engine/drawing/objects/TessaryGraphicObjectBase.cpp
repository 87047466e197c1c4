#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

#include <cmath>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
// The style and info holders of the drawn-shape stream after the line style (shadow, edge,
// reflection, 3-D format, 3-D rotation, picture corrections, artistic filter, crop, text box,
// alternative text): their records are empty, so only their presence bytes are carried.
constexpr int kEmptyStyleRecordCount = 10;
}  // namespace

TessaryGraphicObjectBase::~TessaryGraphicObjectBase() {
    m_pHandles.clear();
    m_pPaths.clear();
}

void TessaryGraphicObjectBase::SetEnd(double x, double y) {
    SetEnd_(x, y);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetEnd_(double x, double y) {
    if (!m_pEnd) m_pEnd = make<QuilletPosition>();
    m_pEnd->SetPosition_(x, y);
}

void TessaryGraphicObjectBase::GetSize(double* width, double* height) const {
    const double x = m_pPosition ? m_pPosition->GetX() : 0;
    const double y = m_pPosition ? m_pPosition->GetY() : 0;
    if (width) *width = m_pEnd ? m_pEnd->GetX() - x : 0;
    if (height) *height = m_pEnd ? m_pEnd->GetY() - y : 0;
}

TessaryLineStyle* TessaryGraphicObjectBase::GetLineStyle() {
    if (!m_pLineStyle) m_pLineStyle = make<TessaryLineStyle>(this);
    return m_pLineStyle.get();
}

TessaryFillStyle* TessaryGraphicObjectBase::GetFillStyle() {
    if (!m_pFillStyle) m_pFillStyle = make<TessaryFillStyle>(this);
    return m_pFillStyle.get();
}

void TessaryGraphicObjectBase::SetShapeType(int32_t code) {
    if (auto* info = GetProtocolInfo()) info->SetShapeType(this, code);
    SetShapeType_(code);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetRotation(double radians) {
    if (auto* info = GetProtocolInfo()) info->SetShapeRotation(this, radians);
    SetRotation_(radians);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetFlipX(bool flag) {
    if (auto* info = GetProtocolInfo()) info->SetShapeFlipX(this, flag);
    SetFlipX_(flag);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetFlipY(bool flag) {
    if (auto* info = GetProtocolInfo()) info->SetShapeFlipY(this, flag);
    SetFlipY_(flag);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetFlipX_(bool flag) {
    if (flag == m_bFlipX) return;
    m_bFlipX = flag;
    for (const auto& path : m_pPaths)
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) path->GetPathPoint(i)->Flip(true, false);
}

void TessaryGraphicObjectBase::SetFlipY_(bool flag) {
    if (flag == m_bFlipY) return;
    m_bFlipY = flag;
    for (const auto& path : m_pPaths)
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) path->GetPathPoint(i)->Flip(false, true);
}

void TessaryGraphicObjectBase::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    if (!source) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    source->GetExtent(&x1, &y1, &x2, &y2);
    if (mask & 0x1) SetPosition(x1, y1);
    if (mask & 0x2) SetEnd(x2, y2);
    TessaryLineStyle* sourceLine = source->GetLineStyle();
    if (mask & 0x4) GetLineStyle()->SetHasLine(sourceLine->GetHasLine());
    if (mask & 0x8) {
        GetLineStyle()->SetThickness(sourceLine->GetThickness());
        SetParentDirty();
    }
    if (mask & 0x10) GetLineStyle()->SetColor_(sourceLine->GetColor_());
    if (mask & 0x20) GetLineStyle()->SetStyle(sourceLine->GetStyle());
    if (mask & 0x40) GetLineStyle()->SetOpacity(sourceLine->GetOpacity());
    if (mask & 0x80) GetFillStyle()->SetColor(source->GetFillStyle()->GetColor_());
    if (mask & 0x100) GetFillStyle()->SetOpacity(source->GetFillStyle()->GetOpacity());
    if (mask & 0x200) SetShapeType(source->GetShapeType());
    if (mask & 0x400) SetRotation(source->GetRotation());
    if (mask & 0x800) SetFlipX(source->GetFlipX());
    if (mask & 0x1000) SetFlipY(source->GetFlipY());
}

void TessaryGraphicObjectBase::setContent(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent(target);
    auto* shape = cast<TessaryGraphicObjectBase>(target);
    if (!shape) return;
    if (m_pEnd) shape->SetEnd(m_pEnd->GetX(), m_pEnd->GetY());
    if (m_pFillStyle) shape->m_pFillStyle = m_pFillStyle->copy();
    if (m_pFillStyle) shape->m_pFillStyle->m_pParent = shape;
    if (m_pLineStyle) {
        TessaryLineStyle* line = shape->GetLineStyle();
        line->SetHasLine(m_pLineStyle->GetHasLine());
        line->SetColor_(m_pLineStyle->GetColor_());
        line->SetThickness(m_pLineStyle->GetThickness());
        line->SetStyle(m_pLineStyle->GetStyle());
        line->SetOpacity(m_pLineStyle->GetOpacity());
    }
    shape->SetShapeType(m_eShapeType);
    shape->m_dTextRotation = m_dTextRotation;
    shape->m_bBackground_ = m_bBackground_;
}

void TessaryGraphicObjectBase::setContent_(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent_(target);
    auto* shape = cast<TessaryGraphicObjectBase>(target);
    if (!shape) return;
    if (m_pEnd) shape->SetEnd_(m_pEnd->GetX(), m_pEnd->GetY());
    if (m_pFillStyle) {
        shape->m_pFillStyle = m_pFillStyle->copy();
        shape->m_pFillStyle->m_pParent = shape;
    }
    if (m_pLineStyle) {
        TessaryLineStyle* line = shape->GetLineStyle();
        line->SetHasLine_(m_pLineStyle->GetHasLine());
        line->SetColor_(m_pLineStyle->GetColor_());
        line->SetThickness_(m_pLineStyle->GetThickness());
        line->SetStyle_(m_pLineStyle->GetStyle());
        line->SetOpacity_(m_pLineStyle->GetOpacity());
    }
    shape->SetShapeType_(m_eShapeType);
    shape->m_dTextRotation = m_dTextRotation;
    shape->m_bBackground_ = m_bBackground_;
}

const std::vector<Ref<HandleBase>>& TessaryGraphicObjectBase::GetHandles() {
    if (m_pHandles.empty()) SetupHandles();
    return m_pHandles;
}

void TessaryGraphicObjectBase::SetupHandles() { SetupFrameHandles(); }

void TessaryGraphicObjectBase::SetupFrameHandles() {
    const bool keep = m_bMaintainAspectRatio;
    m_pHandles.push_back(make<CornerHandle>(this, true, true, keep));
    m_pHandles.push_back(make<EdgeHandle>(this, true, true));
    m_pHandles.push_back(make<CornerHandle>(this, true, false, keep));
    m_pHandles.push_back(make<EdgeHandle>(this, true, false));
    m_pHandles.push_back(make<CornerHandle>(this, false, true, keep));
    m_pHandles.push_back(make<EdgeHandle>(this, false, true));
    m_pHandles.push_back(make<CornerHandle>(this, false, false, keep));
    m_pHandles.push_back(make<EdgeHandle>(this, false, false));
}

HandleBase* TessaryGraphicObjectBase::GetHandleAtPosition(double x, double y, double tolerance) {
    const auto& handles = GetHandles();
    for (bool frame : {false, true}) {
        for (const auto& handle : handles) {
            if (handle->IsFrameType() != frame) continue;
            double hx = 0, hy = 0;
            handle->GetPosition(&hx, &hy);
            if (hx - tolerance <= x && x < hx + tolerance && hy - tolerance <= y && y < hy + tolerance)
                return handle.get();
        }
    }
    return nullptr;
}

const TessaryPathList& TessaryGraphicObjectBase::GetPaths() {
    if (!m_bPathsBuilt) {
        m_pPaths.clear();
        DoSetupPaths();
        FlipPaths();
        m_bPathsBuilt = true;
    }
    return m_pPaths;
}

void TessaryGraphicObjectBase::FlipPaths() {
    if (!m_bFlipX && !m_bFlipY) return;
    for (const auto& path : m_pPaths)
        for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) path->GetPathPoint(i)->Flip(m_bFlipX, m_bFlipY);
}

double TessaryGraphicObjectBase::GetAspectRatio() const {
    const double width = GetWidth();
    const double height = GetHeight();
    if (!(width > 0) || !std::isfinite(height)) return 0;
    const double aspect = height / width;
    return std::isfinite(aspect) && aspect > 0 ? aspect : 0;
}

TessaryPathList TessaryGraphicObjectBase::GetPrimitivePaths(const String* presetName) const {
    const double aspect = GetAspectRatio();
    auto points = TessaryComplexShape::GetDefaultAdjusmentPoints(presetName, aspect);
    return TessaryComplexShape::DoGetPrimitivePaths(presetName, aspect, points);
}

TessaryPathList TessaryGraphicObjectBase::GetPrimitivePaths1(const String* presetName, double value) const {
    auto point = make<TessaryAdjusmentPoint>(value, 0, 0, 1, 0, 1);
    return TessaryComplexShape::DoDoGetPrimitivePaths(presetName, GetAspectRatio(), point.get(), nullptr, nullptr,
                                                      nullptr, nullptr);
}

namespace {
// Moves the first (left or top) or the second edge of one axis to v; when it passes the other edge
// the two change places. Answers whether they did.
bool moveFrameEdge(double v, bool movingFirst, double& first, double& second) {
    const bool passed = movingFirst ? !(v <= second) : !(first <= v);
    if (!passed) (movingFirst ? first : second) = v;
    else if (movingFirst) {
        first = second;
        second = v;
    } else {
        second = first;
        first = v;
    }
    return passed;
}
}  // namespace

void TessaryGraphicObjectBase::SetLeftPosition(double v, double& x1, double& y1, double& x2, double& y2,
                                               bool* crossed) {
    const double centre = (x1 + x2) / 2;
    const bool passed = moveFrameEdge(v, true, x1, x2);
    if (crossed) *crossed = passed;
    AdjustForLeftRightChangeWhileRotated(centre, x1, y1, x2, y2);
}

void TessaryGraphicObjectBase::SetRightPosition(double v, double& x1, double& y1, double& x2, double& y2,
                                                bool* crossed) {
    const double centre = (x1 + x2) / 2;
    const bool passed = moveFrameEdge(v, false, x1, x2);
    if (crossed) *crossed = passed;
    AdjustForLeftRightChangeWhileRotated(centre, x1, y1, x2, y2);
}

void TessaryGraphicObjectBase::SetTopPosition(double v, double& x1, double& y1, double& x2, double& y2, bool* crossed) {
    const double centre = (y1 + y2) / 2;
    const bool passed = moveFrameEdge(v, true, y1, y2);
    if (crossed) *crossed = passed;
    AdjustForTopBottomChangeWhileRotated(centre, x1, y1, x2, y2);
}

void TessaryGraphicObjectBase::SetBottomPosition(double v, double& x1, double& y1, double& x2, double& y2,
                                                 bool* crossed) {
    const double centre = (y1 + y2) / 2;
    const bool passed = moveFrameEdge(v, false, y1, y2);
    if (crossed) *crossed = passed;
    AdjustForTopBottomChangeWhileRotated(centre, x1, y1, x2, y2);
}

namespace {
void shiftFrame(double dx, double dy, double& x1, double& y1, double& x2, double& y2) {
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
}
}  // namespace

void TessaryGraphicObjectBase::AdjustForLeftRightChangeWhileRotated(double oldCentre, double& x1, double& y1,
                                                                    double& x2, double& y2) const {
    const double a = m_dRotation;
    if (a == 0) return;
    // The centre should move along the frame's own turned x axis, (cos a, sin a), not the page's.
    const double s = (x1 + x2) / 2 - oldCentre;
    shiftFrame(-s * (1 - std::cos(a)), s * std::sin(a), x1, y1, x2, y2);
}

void TessaryGraphicObjectBase::AdjustForTopBottomChangeWhileRotated(double oldCentre, double& x1, double& y1,
                                                                    double& x2, double& y2) const {
    const double a = m_dRotation;
    if (a == 0) return;
    // The centre should move along the frame's turned y axis, (-sin a, cos a).
    const double d = (y1 + y2) / 2 - oldCentre;
    shiftFrame(-d * std::sin(a), -d * (1 - std::cos(a)), x1, y1, x2, y2);
}

uint32_t TessaryGraphicObjectBase::GetLength() const {
    uint32_t length = TessaryObjectBase::GetLength() + 14 + 2;
    if (m_pEnd) length += m_pEnd->GetLength();
    if (m_pFillStyle) length += m_pFillStyle->GetLength();
    if (m_pLineStyle) length += m_pLineStyle->GetLength();
    return length;
}

bool TessaryGraphicObjectBase::Read(BaseBinaryInputStream* stream, Object* context) {
    bool ok = TessaryObjectBase::Read(stream, context);
    if (RirizoReruzu::ReadBoolX(stream)) {
        m_pEnd = make<QuilletPosition>();
        if (ok) ok = m_pEnd->Read(stream, context);
    }
    if (RirizoReruzu::ReadBoolX(stream)) {
        m_pFillStyle = make<TessaryFillStyle>(this);
        if (ok) ok = m_pFillStyle->Read(stream, context);
    }
    if (RirizoReruzu::ReadBoolX(stream)) {
        m_pLineStyle = make<TessaryLineStyle>(this);
        if (ok) ok = m_pLineStyle->Read(stream, context);
    }
    for (int i = 0; i < kEmptyStyleRecordCount; ++i) RirizoReruzu::ReadBoolX(stream);
    // A text body cannot be read back yet: its record is not understood, so the read fails here.
    if (RirizoReruzu::ReadBoolX(stream)) ok = false;
    m_eShapeType = RirizoReruzu::ReadShortX(stream);
    return ok;
}

bool TessaryGraphicObjectBase::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!TessaryObjectBase::Write(stream, context)) return false;
    if (!RirizoReruzu::WriteBool(stream, m_pEnd != nullptr)) return false;
    if (m_pEnd && !m_pEnd->Write(stream, context)) return false;
    if (!RirizoReruzu::WriteBool(stream, m_pFillStyle != nullptr)) return false;
    if (m_pFillStyle && !m_pFillStyle->Write(stream, context)) return false;
    if (!RirizoReruzu::WriteBool(stream, m_pLineStyle != nullptr)) return false;
    if (m_pLineStyle && !m_pLineStyle->Write(stream, context)) return false;
    for (int i = 0; i < kEmptyStyleRecordCount + 1; ++i)
        if (!RirizoReruzu::WriteBool(stream, false)) return false;
    return RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_eShapeType));
}

}  // namespace tsr
