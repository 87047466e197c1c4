/*
 * Gives drawn shapes their frame, styles, text, outline and drag handles. Plain setters tell the
 * shape's OfficeProtocolInfo, when there is one, and store the value; underscore setters only
 * store. Styles, text, handles and paths are made when first asked for, so a getter can change the
 * shape and what Write later marks as present. The outline is built unflipped and then mirrored,
 * and a change of flip mirrors the built points in place. The edge setters work on frame values
 * held by the caller and correct them for rotation. Read and Write depend on one fixed order of
 * members.
 */
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

#include <cmath>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ShapeHelper.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

namespace {
// The slot is filled on the first call and the same holder is returned after that. The holder is
// given its owner when it is made, and the slot keeps it alive.
template <typename Holder>
Holder* graphicHolderOnRequest(Ref<Holder>& slot, TessaryGraphicObjectBase* owner) {
    if (!slot) slot = make<Holder>(owner);
    return slot.get();
}

// An optional member of the stream: a presence byte, then the member's record when present.
template <typename Holder>
bool writeGraphicMember(BaseBinaryOutputStream* stream, const Holder& member, Object* context) {
    // The presence byte is written in both cases, because the reader has nothing else to tell it
    // whether a record follows.
    if (!RirizoReruzu::WriteBool(stream, member != nullptr)) return false;
    return !member || member->Write(stream, context);
}

// A presence byte of yes makes the member even after an earlier failure; it is read only while
// nothing has failed.
template <typename Member>
void readGraphicHolder(BaseBinaryInputStream* stream, InlineMember<Member>& member, TessaryGraphicObjectBase* owner,
                       Object* context, bool& ok) {
    if (!RirizoReruzu::ReadBoolX(stream)) return;
    Member* made = member.emplace(owner);
    if (ok) ok = made->Read(stream, context);
}
// The block of the seldom used holders is made only when one of them is in the stream.
template <typename Member>
void readRareGraphicHolder(BaseBinaryInputStream* stream, Ref<Member> TessaryGraphicObjectBase::RareHolders::*slot,
                           TessaryGraphicObjectBase* owner, Object* context, bool& ok) {
    if (!RirizoReruzu::ReadBoolX(stream)) return;
    // The slot is a pointer to a member of the block, so this one function serves all ten seldom
    // used holders. A holder already in the slot is replaced by a new one.
    Ref<Member>& member = owner->GetRareHolders().*slot;
    member = make<Member>(owner);
    if (ok) ok = member->Read(stream, context);
}

// Counts the record alone. The presence byte is there with or without a member, and GetLength adds
// those bytes as one fixed number.
template <typename Holder>
uint32_t graphicMemberLength(const Holder& member) {
    return member ? member->GetLength() : 0;
}
}  // namespace

// The handles were made with a pointer to this shape, so they are released here, while its other
// members still exist.
TessaryGraphicObjectBase::~TessaryGraphicObjectBase() {
    m_pHandles.clear();
    m_pPaths.clear();
}

// Makes the end point if the shape has none. The const methods test m_pEnd instead and count a
// missing point as 0, 0.
QuilletPosition* TessaryGraphicObjectBase::GetEnd() { return m_pEnd.getOrMake(); }

// Takes the corner of the unturned frame and converts it for the current rotation before reporting
// it. The coordinates are the function's own copies, so the caller's stay as they were. Without
// protocol info there is nothing to report.
void TessaryGraphicObjectBase::reportAdjustedPosition(OfficeProtocolInfo* info, double x, double y, double width,
                                                      double height) {
    if (!info) return;
    ShapeHelper::ActualToRotatedLocation(m_dRotation, &x, &y, width, height);
    info->SetShapeAdjustedPosition(this, x, y);
}

// Reports the size only; the corner goes through reportAdjustedPosition. A caller that changes
// both, as SetRotation does, calls the two in turn.
void TessaryGraphicObjectBase::reportAdjustedExtent(OfficeProtocolInfo* info, double x, double y, double width,
                                                    double height) {
    if (!info) return;
    ShapeHelper::ActualToRotatedLocation(m_dRotation, &x, &y, width, height);
    info->SetShapeAdjustedExtent(this, width, height);
}

void TessaryGraphicObjectBase::SetPosition(double x, double y) {
    OfficeProtocolInfo* info = GetProtocolInfo();
    // The size has to be taken before the corner moves, since it cannot be worked out afterwards.
    // A frame from 10, 20 to 110, 70 moved to 30, 40 is 100 by 50 and gets its end at 130, 90.
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    const double width = right - left, height = bottom - top;
    TessaryObjectBase::SetPosition(x, y);
    // Moving keeps the size: the end follows the corner.
    SetEnd_(x + width, y + height);
    reportAdjustedPosition(info, x, y, width, height);
}

// Resizes the frame with its first corner staying in place. The size reported is the end less the
// corner: with the corner at 30, 40 an end at 130, 90 gives 100 by 50. Nothing here stops an end
// before the corner, which gives a negative size.
void TessaryGraphicObjectBase::SetEnd(double x, double y) {
    OfficeProtocolInfo* info = GetProtocolInfo();
    SetEnd_(x, y);
    QuilletPosition* position = GetPosition();
    reportAdjustedExtent(info, position->GetX(), position->GetY(), x - position->GetX(), y - position->GetY());
    SetParentDirty();
}

// Stores the end without reporting it. SetPosition uses this form because a move does not change
// the extent.
void TessaryGraphicObjectBase::SetEnd_(double x, double y) { m_pEnd.getOrMake()->SetPosition_(x, y); }

// Does not make missing points, being const; each counts as 0, 0. Either result pointer may be
// null when only one measure is wanted.
void TessaryGraphicObjectBase::GetSize(double* width, double* height) const {
    const double x = m_pPosition ? m_pPosition->GetX() : 0;
    const double y = m_pPosition ? m_pPosition->GetY() : 0;
    if (width) *width = (m_pEnd ? m_pEnd->GetX() : 0) - x;
    if (height) *height = (m_pEnd ? m_pEnd->GetY() : 0) - y;
}

// Goes through SetEnd, so the new size reaches the records and the parent is marked dirty.
void TessaryGraphicObjectBase::SetSize(double width, double height) {
    QuilletPosition* position = GetPosition();
    SetEnd(position->GetX() + width, position->GetY() + height);
}

// The line and fill styles are made with this shape as their owner, which is how their writing
// setters find the protocol info. Copying code tests m_pLineStyle and m_pFillStyle first so that
// it does not make a style just by looking.
TessaryLineStyle* TessaryGraphicObjectBase::GetLineStyle() { return m_pLineStyle.getOrMake(this); }
TessaryFillStyle* TessaryGraphicObjectBase::GetFillStyle() { return m_pFillStyle.getOrMake(this); }
// Makes the block on the first use of any of its holders. A shape that uses none keeps an empty
// pointer, which Write treats as ten absent members.
TessaryGraphicObjectBase::RareHolders& TessaryGraphicObjectBase::GetRareHolders() {
    if (!m_pRareHolders) m_pRareHolders = std::make_unique<RareHolders>();
    return *m_pRareHolders;
}

// For this getter and the similar ones below, asking is enough to make the holder, and Write then
// marks it as present. Code that only wants to know whether there is one has to look at
// m_pRareHolders.
TessaryShadowStyle* TessaryGraphicObjectBase::GetShadowStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_pShadowStyle, this);
}
TessaryEdgeStyle* TessaryGraphicObjectBase::GetEdgeStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_pEdgeStyle, this);
}
TessaryReflectionStyle* TessaryGraphicObjectBase::GetReflectionStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_pReflectionStyle, this);
}
Tessary3DFormatStyle* TessaryGraphicObjectBase::Get3DFormatStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_p3DFormatStyle, this);
}
Tessary3DRotationStyle* TessaryGraphicObjectBase::Get3DRotationStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_p3DRotationStyle, this);
}
TessaryAdjustPictureStyle* TessaryGraphicObjectBase::GetAdjustPictureStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_pAdjustPictureStyle, this);
}
TessaryArtisticFiltersStyle* TessaryGraphicObjectBase::GetArtisticFiltersStyle() {
    return graphicHolderOnRequest(GetRareHolders().m_pArtisticFiltersStyle, this);
}
TessaryCropInfo* TessaryGraphicObjectBase::GetCropInfo() {
    return graphicHolderOnRequest(GetRareHolders().m_pCropInfo, this);
}
TessaryTextBoxInfo* TessaryGraphicObjectBase::GetTextBoxInfo() {
    return graphicHolderOnRequest(GetRareHolders().m_pTextBoxInfo, this);
}
TessaryAltTextInfo* TessaryGraphicObjectBase::GetAltTextInfo() {
    return graphicHolderOnRequest(GetRareHolders().m_pAltTextInfo, this);
}

// Write sends the role as a 16-bit value, so only roles that fit in an int16_t come back
// unchanged.
void TessaryGraphicObjectBase::SetShapeType(int32_t role) {
    if (auto* info = GetProtocolInfo()) info->SetShapeType(this, role);
    SetShapeType_(role);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetRotation(double radians) {
    OfficeProtocolInfo* info = GetProtocolInfo();
    if (info) info->SetShapeRotation(this, radians);
    // The angle has to be stored before the reports at the end, because both convert the frame
    // with m_dRotation.
    TessaryObjectBase::SetRotation(radians);
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    // A flat frame has no anchor box worth turning.
    if (right == left || bottom == top) return;
    // Turning changes the converted position even though the frame itself has not moved, so the
    // position and the extent are reported again.
    reportAdjustedPosition(info, left, top, right - left, bottom - top);
    reportAdjustedExtent(info, left, top, right - left, bottom - top);
}

void TessaryGraphicObjectBase::SetFlipX(bool flag) {
    if (auto* info = GetProtocolInfo()) info->SetShapeFlipX(this, flag);
    TessaryObjectBase::SetFlipX(flag);
}

void TessaryGraphicObjectBase::SetFlipY(bool flag) {
    if (auto* info = GetProtocolInfo()) info->SetShapeFlipY(this, flag);
    TessaryObjectBase::SetFlipY(flag);
}

// Mirrors the existing points only when the flag really changes, since mirroring twice restores
// them: off to on turns the outline over and on to off turns it back. With no outline built yet
// the list is empty, and SetupPaths deals with the flips when it makes one.
void TessaryGraphicObjectBase::SetFlipX_(bool flag) {
    if (flag == m_bFlipX) return;
    DoFlipPaths(true, false);
    m_bFlipX = flag;
}

void TessaryGraphicObjectBase::SetFlipY_(bool flag) {
    if (flag == m_bFlipY) return;
    DoFlipPaths(false, true);
    m_bFlipY = flag;
}

void TessaryGraphicObjectBase::SetTextRotation_(double radians) {
    // Normalising a non-finite angle gives NaN, which the 16.16 and x 21600 conversions of the
    // binary formats cannot hold.
    m_angTextRotation = std::isfinite(radians) ? AngleHelper::NormalizeRadians(radians, false) : 0.0;
}

namespace {
// Maps the alpha byte to 0 through 1: 0xFF gives 1, 0x80 gives 128 / 255, about 0.502.
double graphicAlphaOpacity(uint32_t rgba) { return (rgba & 0xFF) / 255.0; }
}  // namespace

// Uses the line's writing setters and takes the colour in the client's form. SetLineStyles_ uses
// the storing setters and takes 0xRRGGBBAA, so the two colour arguments cannot be exchanged.
void TessaryGraphicObjectBase::SetLineStyles(uint32_t clientColor, double thickness, int32_t dashStyle) {
    TessaryLineStyle* line = GetLineStyle();
    line->SetColor(clientColor);
    line->SetThickness(thickness);
    line->SetStyle(dashStyle);
}

void TessaryGraphicObjectBase::SetLineStyles_(uint32_t rgba, double thickness, int32_t dashStyle) {
    TessaryLineStyle* line = GetLineStyle();
    line->SetColor_(rgba);
    line->SetThickness_(thickness);
    line->SetStyle_(dashStyle);
}

void TessaryGraphicObjectBase::SetLineColor(uint32_t clientColor) {
    GetLineStyle()->SetColor(clientColor);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetLineColorWithOpacity_(uint32_t rgba) { GetLineStyle()->SetColorWithOpacity_(rgba); }

void TessaryGraphicObjectBase::SetLineThickness(double points) {
    GetLineStyle()->SetThickness(points);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetLineOpacity(double opacity) {
    GetLineStyle()->SetOpacity(opacity);
    SetParentDirty();
}

// A colour makes the fill solid, whatever it was before; the 1 is kTessaryFillSolid. The opacity
// stays as it is and has its own setter.
void TessaryGraphicObjectBase::SetFillColor(uint32_t clientColor) {
    GetFillStyle()->SetColor(clientColor);
    GetFillStyle()->SetFillType(1);
    SetParentDirty();
}

void TessaryGraphicObjectBase::SetFillColor_(uint32_t rgba) {
    GetFillStyle()->SetColor_(rgba);
    GetFillStyle()->SetFillType_(1);
}

void TessaryGraphicObjectBase::SetFillColorWithOpacity_(uint32_t rgba) {
    // SetFillColor_ and the opacity, on the fill asked for once: every fill a reader sets comes here.
    TessaryFillStyle* fill = GetFillStyle();
    fill->SetColor_(rgba);
    fill->SetFillType_(kTessaryFillSolid);
    // The alpha has to be taken from the argument, because SetColor_ forces the stored alpha byte
    // to 0xFF. For 0x33669980 the fill holds the colour 0x336699FF and an opacity of about 0.502.
    fill->SetOpacity_(graphicAlphaOpacity(rgba));
}

void TessaryGraphicObjectBase::SetFillOpacity(double opacity) {
    GetFillStyle()->SetOpacity(opacity);
    SetParentDirty();
}

// With create false the answer may be null, and the shape is left unchanged. With create true the
// text object is made once with this shape as its owner, and later calls return the same one.
Ref<TessaryDocumentObject> TessaryGraphicObjectBase::GetEmbeddedText(bool create) {
    if (m_pEmbeddedText || !create) return m_pEmbeddedText;
    m_pEmbeddedText = make<TessaryDocumentObject>(this);
    m_pEmbeddedText->SetDefaultDocumentPending_();
    return m_pEmbeddedText;
}

// Runs an iterator over the whole text of the shape. It never makes a text object, so bold, italic
// or colour set on a shape without a document has no effect and is not remembered for text added
// later.
void TessaryGraphicObjectBase::iterateText(DocumentIterator1* iterator) {
    Document1* document = m_pEmbeddedText ? m_pEmbeddedText->GetDocument() : nullptr;
    if (document) document->GetDocumentContent()->Iterate(iterator);
}

void TessaryGraphicObjectBase::SetTextBold_(bool bold) {
    SetBoldDocumentIterator iterator(bold);
    iterateText(&iterator);
}

void TessaryGraphicObjectBase::SetTextItalic_(bool italic) {
    SetItalicDocumentIterator iterator(italic);
    iterateText(&iterator);
}

void TessaryGraphicObjectBase::SetTextColor_(uint32_t rgba) {
    SetTextColorDocumentIterator iterator(rgba);
    iterateText(&iterator);
}

// Each bit of the mask copies one property through this shape's writing setters, so the changes
// reach its records as well. The tests on 0x7C and 0x180 are the sums of the line bits, 0x4 to
// 0x40, and of the fill bits, 0x80 and 0x100; a new line or fill bit has to be added to them too.
void TessaryGraphicObjectBase::SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask) {
    if (!source) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    source->GetExtent(&x1, &y1, &x2, &y2);
    // The position goes before the end, because SetPosition carries the end along with the corner.
    // With bit 0x1 alone this shape moves and keeps its own size; with 0x2 alone its corner stays
    // and the size changes; with 0x3 it takes the whole frame.
    if (mask & 0x1) SetPosition(x1, y1);
    if (mask & 0x2) SetEnd(x2, y2);
    // The styles are made on either shape only when one of their bits asks for them.
    if (mask & 0x7C) {
        TessaryLineStyle* sourceLine = source->GetLineStyle();
        if (mask & 0x4) SetHasLine(sourceLine->GetHasLine());
        if (mask & 0x20) SetLineStyle(sourceLine->GetStyle());
        if (mask & 0x10) SetLineColor(sourceLine->GetColor());
        if (mask & 0x8) SetLineThickness(sourceLine->GetThickness());
        if (mask & 0x40) SetLineOpacity(sourceLine->GetOpacity());
    }
    if (mask & 0x180) {
        TessaryFillStyle* sourceFill = source->GetFillStyle();
        // SetFillColor also makes the fill solid, so this bit leaves a solid fill even when the
        // source has a gradient or a picture.
        if (mask & 0x80) SetFillColor(sourceFill->GetColor());
        if (mask & 0x100) SetFillOpacity(sourceFill->GetOpacity());
    }
    if (mask & 0x200) SetShapeType(source->GetShapeType());
    if (mask & 0x400) SetRotation(source->GetRotation());
    if (mask & 0x800) SetFlipX(source->GetFlipX());
    if (mask & 0x1000) SetFlipY(source->GetFlipY());
    // Both shapes then hold the one document.
    if ((mask & 0x200000) && source->m_pEmbeddedText) {
        Ref<TessaryDocumentObject> text = GetEmbeddedText(true);
        text->SetDocument(source->m_pEmbeddedText->GetDocument());
        text->SetTextAlignment(source->m_pEmbeddedText->GetTextAlignment());
    }
}

// The points are copied, not shared, so flipping one shape does not turn the other's outline. The
// flag has to travel with them: from a source whose outline is not built, the target gets an empty
// list marked as not built, and its own GetPaths then builds one.
void TessaryGraphicObjectBase::takePathsOf(const TessaryGraphicObjectBase* source) {
    m_pPaths = source->copyPaths();
    m_bPathsBuilt = source->m_bPathsBuilt;
}

void TessaryGraphicObjectBase::setContent(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent(target);
    auto* shape = cast<TessaryGraphicObjectBase>(target);
    // A target that is not a graphic shape has received the base class part and needs nothing
    // more.
    if (!shape) return;
    // SetEnd measures the size from the target's corner as it stands now, so this follows the base
    // class part. A missing end is copied as 0, 0.
    shape->SetEnd(m_pEnd ? m_pEnd->GetX() : 0, m_pEnd ? m_pEnd->GetY() : 0);
    // A style this shape does not have is skipped, and the target keeps its own. The seldom used
    // holders and the embedded text are not copied by this method either.
    if (m_pFillStyle) m_pFillStyle->setContent(shape->GetFillStyle());
    if (m_pLineStyle) {
        shape->SetHasLine(m_pLineStyle->GetHasLine());
        shape->SetLineStyles(m_pLineStyle->GetColor(), m_pLineStyle->GetThickness(), m_pLineStyle->GetStyle());
        shape->SetLineOpacity(m_pLineStyle->GetOpacity());
    }
    shape->SetShapeType(m_eShapeType);
    shape->SetTextRotation_(m_angTextRotation);
    shape->m_bBackground_ = m_bBackground_;
    // Comes last because a built outline already carries the source's flips. A change of flip on
    // the target after this would mirror those points once more.
    shape->takePathsOf(this);
}

// Follows the same steps as setContent with storing setters throughout, so the target's records
// are not told and it is not marked dirty from here. Colours pass in their stored form.
void TessaryGraphicObjectBase::setContent_(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent_(target);
    auto* shape = cast<TessaryGraphicObjectBase>(target);
    if (!shape) return;
    shape->SetEnd_(m_pEnd ? m_pEnd->GetX() : 0, m_pEnd ? m_pEnd->GetY() : 0);
    if (m_pFillStyle) m_pFillStyle->setContent_(shape->GetFillStyle());
    if (m_pLineStyle) {
        shape->SetHasLine_(m_pLineStyle->GetHasLine());
        shape->SetLineStyles_(m_pLineStyle->GetColor_(), m_pLineStyle->GetThickness(), m_pLineStyle->GetStyle());
        shape->SetLineOpacity_(m_pLineStyle->GetOpacity());
    }
    shape->SetShapeType_(m_eShapeType);
    shape->SetTextRotation_(m_angTextRotation);
    shape->m_bBackground_ = m_bBackground_;
    shape->takePathsOf(this);
}

// An empty list is the sign that the handles have not been made. They are then kept, so later
// calls give the same objects.
const std::vector<Ref<HandleBase>>& TessaryGraphicObjectBase::GetHandles() {
    if (m_pHandles.empty()) SetupHandles();
    return m_pHandles;
}

void TessaryGraphicObjectBase::SetupHandles() { SetupFrameHandles(); }

void TessaryGraphicObjectBase::SetupFrameHandles() {
    // The flag is passed to the corner handles as they are made. Changing it later does not alter
    // handles already in the list.
    const bool keep = m_bMaintainAspectRatio;
    // Four corner and four edge handles, alternating. Lookup goes through the list in this order,
    // so on a very small frame, where handles overlap, the earlier one is found.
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
    // Two passes: handles that do not belong to the frame come first, then those that do. A
    // shape's own handle lying on a corner can therefore still be picked up.
    for (bool frame : {false, true}) {
        for (const auto& handle : handles) {
            if (handle->IsFrameType() != frame) continue;
            double hx = 0, hy = 0;
            handle->GetPosition(&hx, &hy);
            // The hit area is a square that includes its low sides and leaves out its high ones. A
            // handle at x = 100 with a tolerance of 3 takes 97 up to but not including 103, and a
            // tolerance of 0 hits nothing.
            if (hx - tolerance <= x && x < hx + tolerance && hy - tolerance <= y && y < hy + tolerance)
                return handle.get();
        }
    }
    return nullptr;
}

const TessaryPathList& TessaryGraphicObjectBase::GetPaths() {
    // A flag is tested and not the list, because a shape that draws nothing has an empty list even
    // after it has been built.
    if (!m_bPathsBuilt) SetupPaths();
    return m_pPaths;
}

void TessaryGraphicObjectBase::SetupPaths() {
    // A subclass that draws nothing must not leave an older outline behind to be mirrored again.
    m_pPaths.clear();
    // The outline is made as if the shape were not flipped and is mirrored in the next step. Code
    // that builds paths here should not apply the flips itself, or they would be applied twice.
    DoSetupPaths();
    FlipPaths();
    m_bPathsBuilt = true;
}

// Adds an empty path for the caller to fill. Marking the outline as built keeps it, since GetPaths
// would otherwise run SetupPaths and clear the list. The list owns the path, and the pointer stays
// good when more paths are added, because the list holds references and not the paths themselves.
TessaryPath* TessaryGraphicObjectBase::CreatePath() {
    m_pPaths.push_back(make<TessaryPath>());
    m_bPathsBuilt = true;
    return m_pPaths.back().get();
}

// Changes the points in place and leaves m_bFlipX and m_bFlipY alone, so the caller keeps the
// flags in step. Setting both arguments mirrors each point along both axes in one pass.
void TessaryGraphicObjectBase::DoFlipPaths(bool flipX, bool flipY) {
    if (!flipX && !flipY) return;
    for (const auto& path : m_pPaths)
        for (const auto& point : path->m_pPoints) point->Flip(flipX, flipY);
}

TessaryPathList TessaryGraphicObjectBase::copyPathList(const TessaryPathList& paths) {
    TessaryPathList result;
    result.reserve(paths.size());
    for (const auto& path : paths) result.push_back(path->copy());
    return result;
}

// Height over width: 200 wide by 100 high gives 0.5. Zero stands for no usable ratio and covers a
// width that is zero, negative or not a number, a height that is not above zero, and a quotient
// too large to hold.
double TessaryGraphicObjectBase::GetAspectRatio() const {
    const double width = GetWidth();
    const double height = GetHeight();
    if (!(width > 0) || !std::isfinite(height)) return 0;
    const double aspect = height / width;
    return std::isfinite(aspect) && aspect > 0 ? aspect : 0;
}

TessaryAdjusmentPointList TessaryGraphicObjectBase::GetAdjustmentPoints(const String* presetName) const {
    return TessaryComplexShape::GetDefaultAdjusmentPoints(presetName, GetAspectRatio());
}

// The adjustment points are worked out for the same aspect ratio as the paths, so the preset's
// default proportions suit this frame.
TessaryPathList TessaryGraphicObjectBase::GetPrimitivePaths(const String* presetName) const {
    const TessaryAdjusmentPointList points = GetAdjustmentPoints(presetName);
    return TessaryComplexShape::DoGetPrimitivePaths(presetName, GetAspectRatio(), points);
}

// Only the first of the five adjustment points is given, made from value; the other four are
// passed as null.
TessaryPathList TessaryGraphicObjectBase::GetPrimitivePaths1(const String* presetName, double value) const {
    auto point = make<TessaryAdjusmentPoint>(value, 0, 0, 1, 0, 1);
    return TessaryComplexShape::DoDoGetPrimitivePaths(presetName, GetAspectRatio(), point.get(), nullptr, nullptr,
                                                      nullptr, nullptr);
}

namespace {
// Moves the first (left or top) or the second edge of one axis to v; when it passes the other edge
// the two change places and flipped (when given) says so. Answers NO, changing nothing, when either
// edge is missing; otherwise the axis's old centre is left in centre.
bool moveFrameEdge(double v, bool movingFirst, double* first, double* second, bool* flipped, double& centre) {
    if (!first || !second) return false;
    // The centre is taken before either edge changes, since the correction for rotation needs to
    // know how far it has moved.
    centre = (*first + *second) / 2;
    const bool passed = movingFirst ? !(v <= *second) : !(*first <= v);
    // With edges at 10 and 50, moving the first to 70 passes the second: the edges become 50 and
    // 70 and the frame counts as flipped. Moving the second to 5 gives 5 and 10. An edge put
    // exactly on the other has not passed it and leaves a frame of no width.
    if (!passed) *(movingFirst ? first : second) = v;
    else if (movingFirst) {
        *first = *second;
        *second = v;
    } else {
        *second = *first;
        *first = v;
    }
    if (flipped) *flipped = passed;
    return true;
}
}  // namespace

void TessaryGraphicObjectBase::SetLeftPosition(double v, double* left, double* top, double* right, double* bottom,
                                               bool* flipped) {
    // Moves the edge on the page's axis and then shifts the frame for its rotation. The edges are
    // the caller's values, so the shape itself does not change until the caller stores them. With
    // left or right missing nothing happens, and flipped is not set.
    double centre = 0;
    if (moveFrameEdge(v, true, left, right, flipped, centre))
        AdjustForLeftRightChangeWhileRotated(centre, left, top, right, bottom);
}

// Works like SetLeftPosition with the other edge moving; crossing the left edge exchanges the two.
void TessaryGraphicObjectBase::SetRightPosition(double v, double* left, double* top, double* right, double* bottom,
                                                bool* flipped) {
    double centre = 0;
    if (moveFrameEdge(v, false, left, right, flipped, centre))
        AdjustForLeftRightChangeWhileRotated(centre, left, top, right, bottom);
}

void TessaryGraphicObjectBase::SetTopPosition(double v, double* left, double* top, double* right, double* bottom,
                                              bool* flipped) {
    // Only top and bottom are needed here. Left and right may be null, and the shift for rotation
    // then passes over them.
    double centre = 0;
    if (moveFrameEdge(v, true, top, bottom, flipped, centre))
        AdjustForTopBottomChangeWhileRotated(centre, left, top, right, bottom);
}

// Works like SetTopPosition with the lower edge moving, so the frame comes back with top no
// greater than bottom even when the edge was dragged past the top.
void TessaryGraphicObjectBase::SetBottomPosition(double v, double* left, double* top, double* right, double* bottom,
                                                 bool* flipped) {
    double centre = 0;
    if (moveFrameEdge(v, false, top, bottom, flipped, centre))
        AdjustForTopBottomChangeWhileRotated(centre, left, top, right, bottom);
}

namespace {
// Shifts whichever of the four edges are given.
void shiftFrame(double dx, double dy, double* left, double* top, double* right, double* bottom) {
    for (double* x : {left, right})
        if (x) *x += dx;
    for (double* y : {top, bottom})
        if (y) *y += dy;
}
}  // namespace

void TessaryGraphicObjectBase::AdjustForLeftRightChangeWhileRotated(double oldCentre, double* left, double* top,
                                                                    double* right, double* bottom) const {
    const double a = m_dRotation;
    if (a == 0 || !left || !right) return;
    // The centre should move along the frame's own turned x axis, (cos a, sin a), not the page's.
    const double d = (*left + *right) / 2 - oldCentre;
    // The edit has already moved the centre by d along the page's x axis, so the shift is d * (cos
    // a, sin a) less (d, 0). At 90 degrees, moving the right edge from 100 to 140 with left at 0
    // gives d = 20 and a shift of -20, 20: the frame runs from -20 to 120 and lies 20 lower. This
    // keeps the turned left edge where it was on the page.
    shiftFrame(-d * (1 - std::cos(a)), d * std::sin(a), left, top, right, bottom);
}

void TessaryGraphicObjectBase::AdjustForTopBottomChangeWhileRotated(double oldCentre, double* left, double* top,
                                                                    double* right, double* bottom) const {
    const double a = m_dRotation;
    if (a == 0 || !top || !bottom) return;
    // The centre should move along the frame's turned y axis, (-sin a, cos a).
    const double d = (*top + *bottom) / 2 - oldCentre;
    // The centre has moved by d along the page's y axis, and the shift is d * (-sin a, cos a) less
    // (0, d). At 90 degrees, moving the bottom from 50 to 90 with top at 0 gives d = 20 and a
    // shift of -20, -20. The turned top edge stays in place.
    shiftFrame(-d * std::sin(a), -d * (1 - std::cos(a)), left, top, right, bottom);
}

// The fourteen presence bytes are for the end, the fill, the line, the ten seldom used holders and
// the text. A shape with only a solid fill adds 14 + 2 + 14 = 30 bytes to the base class length.
uint32_t TessaryGraphicObjectBase::GetLength() const {
    // Fourteen presence bytes and the 2-byte role; the holders after the line style add nothing.
    return TessaryObjectBase::GetLength() + 14 + 2 + graphicMemberLength(m_pEnd) + graphicMemberLength(m_pFillStyle) +
           graphicMemberLength(m_pLineStyle);
}

bool TessaryGraphicObjectBase::Read(BaseBinaryInputStream* stream, Object* context) {
    // The members carry no names in the stream, only their places. The calls below have to keep
    // the order of Write, and a new member has to be added to both and to the count of presence
    // bytes in GetLength.
    bool ok = TessaryObjectBase::Read(stream, context);
    if (RirizoReruzu::ReadBoolX(stream)) {
        QuilletPosition* end = m_pEnd.emplace();
        if (ok) ok = end->Read(stream, context);
    }
    readGraphicHolder(stream, m_pFillStyle, this, context, ok);
    readGraphicHolder(stream, m_pLineStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pShadowStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pEdgeStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pReflectionStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_p3DFormatStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_p3DRotationStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pAdjustPictureStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pArtisticFiltersStyle, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pCropInfo, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pTextBoxInfo, this, context, ok);
    readRareGraphicHolder(stream, &RareHolders::m_pAltTextInfo, this, context, ok);
    // The text object's record is not streamed yet, so a shape that carries text cannot be read
    // back: the read fails here rather than taking the text's bytes for the role.
    if (RirizoReruzu::ReadBoolX(stream)) ok = false;
    // After a failure the role is not read, and m_eShapeType keeps its earlier value. Members made
    // before that point stay in the shape.
    if (!ok) return false;
    m_eShapeType = RirizoReruzu::ReadShortX(stream);
    return true;
}

bool TessaryGraphicObjectBase::Write(BaseBinaryOutputStream* stream, Object* context) const {
    // A shape without the block of seldom used holders writes each of them as absent.
    static const RareHolders kNoRareHolders;
    const RareHolders& rare = m_pRareHolders ? *m_pRareHolders : kNoRareHolders;
    // The chain stops at the first write that fails, and what was written before it stays in the
    // stream. The role comes last, after the text's presence byte, where Read expects it.
    return TessaryObjectBase::Write(stream, context) && writeGraphicMember(stream, m_pEnd, context) &&
           writeGraphicMember(stream, m_pFillStyle, context) && writeGraphicMember(stream, m_pLineStyle, context) &&
           writeGraphicMember(stream, rare.m_pShadowStyle, context) &&
           writeGraphicMember(stream, rare.m_pEdgeStyle, context) &&
           writeGraphicMember(stream, rare.m_pReflectionStyle, context) &&
           writeGraphicMember(stream, rare.m_p3DFormatStyle, context) &&
           writeGraphicMember(stream, rare.m_p3DRotationStyle, context) &&
           writeGraphicMember(stream, rare.m_pAdjustPictureStyle, context) &&
           writeGraphicMember(stream, rare.m_pArtisticFiltersStyle, context) &&
           writeGraphicMember(stream, rare.m_pCropInfo, context) &&
           writeGraphicMember(stream, rare.m_pTextBoxInfo, context) &&
           writeGraphicMember(stream, rare.m_pAltTextInfo, context) &&
           // The text object's record is not streamed yet: a copy through the stream has no text.
           RirizoReruzu::WriteBool(stream, false) &&
           RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_eShapeType));
}

// The answer comes from the binary shape record and not from m_bBackground_. A null object, or a
// shape without a container or without shape properties, is not a background.
bool IsDrawingBackgroundShape(const TessaryGraphicObjectBase* object) {
    const OfficeArtSpContainer* container = object ? object->m_pShapeContainer : nullptr;
    return container && container->shapeProp && container->shapeProp->fBackground;
}

}  // namespace tsr
