/*
 * Gives drawn objects their position, rotation, flips and place in a tree of parents, and turns
 * type codes into objects and back. Questions about the document climb from parent to parent until
 * one is not a drawn object: GetRootParent returns it, GetProtocolInfo finds its write-back
 * object, and SetParentDirty tells it if it is a slide. Plain setters store through the underscore
 * form and then mark the parent changed; copy uses the plain ones and copyInternal the storing
 * ones. Read has to take the fields in the order Write puts them out.
 */
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"

#include <cmath>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// MatchString's answer for a preset name and one of ours, without making a string of ours for each
// object made: the same units always match, and other pairs are asked of the collator as it does.
bool presetNameMatches(const String* name, std::u16string_view preset) {
    if (!name || name->view().empty()) return false;
    if (name->view() == preset) return true;
    // Every rectangle and triangle read asks ("rect" against "roundRect"): a name as files write
    // it is compared as written, without the locale's state and its lock.
    if (OpenXMLReaderWriter::presetNameIsPlainAscii(name)) return false;
    return text::LocalizedEqual(name->view(), preset);
}

}  // namespace

TessaryObjectBase::~TessaryObjectBase() = default;

void TessaryObjectBase::ReleaseFromParent(Object* owner) {
    // Cut only if owner is still the parent, so a call from a former owner does not detach an
    // object that has moved on.
    if (m_pParent == owner) m_pParent = nullptr;
}

Object* TessaryObjectBase::GetRootParent() const {
    // A picture in a group on a slide asks the group, which answers with the slide. An object with
    // no parent gives null.
    if (auto* owner = cast<TessaryObjectBase>(m_pParent)) return owner->GetRootParent();
    return m_pParent;
}

OfficeProtocolInfo* TessaryObjectBase::GetProtocolInfo() const {
    if (auto* owner = cast<TessaryObjectBase>(m_pParent)) return owner->GetProtocolInfo();
    // An item of a word-processing document answers its document's write-back object.
    if (auto* item = cast<InlineItem>(m_pParent)) {
        Document1* document = item->GetDocument();
        // Null both for an item outside a document and for a document without a write-back object;
        // the setters test for it and then only store.
        return document ? document->m_pDocumentInfo.get() : nullptr;
    }
    if (auto* item = cast<FloatingItem>(m_pParent)) {
        Document1* document = item->GetDocument();
        return document ? document->m_pDocumentInfo.get() : nullptr;
    }
    if (auto* slide = cast<SlideBase>(m_pParent)) {
        PresentationDocument* presentation = slide->m_pDocument.get();
        return presentation ? presentation->m_pPPTInfo.get() : nullptr;
    }
    return nullptr;
}

// The plain setters run on the copy, so its parent is marked changed if GetObjectCopy gave it one.
Ref<TessaryObjectBase> TessaryObjectBase::copy() const {
    Ref<TessaryObjectBase> result = GetObjectCopy();
    if (result) setContent(result.get());
    return result;
}

Ref<TessaryObjectBase> TessaryObjectBase::copyInternal() const {
    Ref<TessaryObjectBase> result = GetObjectCopy();
    if (result) {
        // Detached before the values go in, so that nothing done while storing them can reach the
        // original's owner.
        result->m_pParent = nullptr;
        setContent_(result.get());
    }
    return result;
}

void TessaryObjectBase::setContent(TessaryObjectBase* target) const {
    if (!target) return;
    if (m_pPosition) target->SetPosition(m_pPosition->GetX(), m_pPosition->GetY());
    target->SetRotation(m_dRotation);
    target->SetFlipX(m_bFlipX);
    target->SetFlipY(m_bFlipY);
}

void TessaryObjectBase::setContent_(TessaryObjectBase* target) const {
    if (!target) return;
    if (m_pPosition) target->SetPosition_(m_pPosition->GetX(), m_pPosition->GetY());
    target->SetRotation_(m_dRotation);
    target->SetFlipX_(m_bFlipX);
    target->SetFlipY_(m_bFlipY);
}

// Asking makes the position if there is none, and from then on GetLength counts it and Write
// stores it.
QuilletPosition* TessaryObjectBase::GetPosition() { return m_pPosition.getOrMake(); }

void TessaryObjectBase::SetPosition(double x, double y) {
    SetPosition_(x, y);
    SetParentDirty();
}

void TessaryObjectBase::SetPosition_(double x, double y) { m_pPosition.getOrMake()->SetPosition_(x, y); }

// The base has no size, so the far corner is dropped.
void TessaryObjectBase::SetEnd_(double, double) {}

void TessaryObjectBase::GetExtent(double* left, double* top, double* right, double* bottom) const {
    const double x = m_pPosition ? m_pPosition->GetX() : 0;
    const double y = m_pPosition ? m_pPosition->GetY() : 0;
    double width = 0, height = 0;
    // Asked for only when a far edge is wanted. The zeros above stand for objects whose GetSize
    // sets nothing, so their right edge equals the left.
    if (right || bottom) GetSize(&width, &height);
    if (left) *left = x;
    if (top) *top = y;
    if (right) *right = x + width;
    if (bottom) *bottom = y + height;
}

double TessaryObjectBase::GetWidth() const {
    double width = 0;
    GetSize(&width, nullptr);
    return width;
}

double TessaryObjectBase::GetHeight() const {
    double height = 0;
    GetSize(nullptr, &height);
    return height;
}

void TessaryObjectBase::SetExtent(double x1, double y1, double x2, double y2) {
    SetExtent_(x1, y1, x2, y2);
    SetParentDirty();
}

void TessaryObjectBase::SetExtent_(double x1, double y1, double x2, double y2) {
    // Every shape read comes with its corners in order: they are stored as given. The smaller and
    // larger of a reversed or equal pair, or of one with a NaN, are worked out below.
    if (x1 < x2 && y1 < y2) {
        SetPosition_(x1, y1);
        SetEnd_(x2, y2);
        return;
    }
    // For corners (10, 5) and (4, 20) the position is (4, 5), the end (10, 20), and the object is
    // flipped in x. fmin and fmax pass over a NaN when the other value is a number, and the tests
    // below are false for it. Flips set earlier are not cleared.
    SetPosition_(std::fmin(x1, x2), std::fmin(y1, y2));
    SetEnd_(std::fmax(x1, x2), std::fmax(y1, y2));
    if (x2 < x1) SetFlipX(true);
    if (y2 < y1) SetFlipY(true);
}

void TessaryObjectBase::GetSize(double*, double*) const {}

void TessaryObjectBase::SetSize(double, double) {}

void TessaryObjectBase::SetParentDirty() {
    if (auto* owner = cast<TessaryObjectBase>(m_pParent)) owner->SetParentDirty();
    else if (auto* slide = cast<Slide>(m_pParent)) slide->SetDirty();
}

void TessaryObjectBase::SetRotation(double radians) {
    SetRotation_(radians);
    SetParentDirty();
}

void TessaryObjectBase::SetRotation_(double radians) {
    // Infinities and NaN have no angle to bring into range and become no rotation.
    m_dRotation = std::isfinite(radians) ? AngleHelper::NormalizeRadians(radians, false) : 0.0;
}

void TessaryObjectBase::SetFlipX(bool flag) {
    SetFlipX_(flag);
    SetParentDirty();
}

void TessaryObjectBase::SetFlipY(bool flag) {
    SetFlipY_(flag);
    SetParentDirty();
}

void TessaryObjectBase::FlipTransform(double* x, double* y) const {
    if (!m_bFlipX && !m_bFlipY) return;
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    // Mirrors inside the box: with left 10 and right 50, x 15 becomes 45, and a second call gives
    // 15 again.
    if (m_bFlipX && x) *x = right - (*x - left);
    if (m_bFlipY && y) *y = bottom - (*y - top);
}

bool TessaryObjectBase::IsPlaceholder() const {
    auto* atom = cast<PlaceholderAtom>(m_pCookie);
    // All three have to hold: an atom in the cookie, a position other than -1, and a master slide
    // at the root. The same atom under any other root answers false.
    return atom && atom->position != -1 && cast<MasterSlideBase>(GetRootParent());
}

// Whatever DoTraverse visits comes between the start and the end of this node. DoTraverse runs
// without a visitor too, so an override has to accept null.
void TessaryObjectBase::Traverse(QuilletDocumentTraverseHelper* visitor) {
    if (visitor) visitor->NodeStart(this);
    DoTraverse(visitor);
    if (visitor) visitor->NodeEnd(this);
}

void TessaryObjectBase::DoTraverse(QuilletDocumentTraverseHelper*) {}

// One byte for the position flag, eight for the rotation and one for each flip make the 11.
uint32_t TessaryObjectBase::GetLength() const { return 11 + (m_pPosition ? m_pPosition->GetLength() : 0); }

bool TessaryObjectBase::Read(BaseBinaryInputStream* stream, Object* context) {
    bool ok = true;
    if (RirizoReruzu::ReadBoolX(stream)) ok = m_pPosition.emplace()->Read(stream, context);
    const double rotation = RirizoReruzu::ReadDoubleX(stream);
    // A stream is outside input like any file: an angle it cannot hold becomes no rotation.
    m_dRotation = std::isfinite(rotation) ? rotation : 0.0;
    m_bFlipX = RirizoReruzu::ReadBoolX(stream);
    m_bFlipY = RirizoReruzu::ReadBoolX(stream);
    return ok;
}

bool TessaryObjectBase::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!RirizoReruzu::WriteBool(stream, m_pPosition != nullptr)) return false;
    if (m_pPosition && !m_pPosition->Write(stream, context)) return false;
    return RirizoReruzu::WriteDouble(stream, m_dRotation) && RirizoReruzu::WriteBool(stream, m_bFlipX) &&
           RirizoReruzu::WriteBool(stream, m_bFlipY);
}

Ref<TessaryObjectBase> TessaryObjectBase::CreateObjectFromType_(int32_t code, const String* presetName,
                                                                Object* parent) {
    switch (code) {
        case 1: return make<TessaryDocumentObject>(parent);
        case 2: return make<TessaryObjectGroup>(parent, false);
        case 3:
        case 4:
        case 5: {
            auto line = make<TessaryLine>(parent);
            // Code 3 is connector type 0, 4 is type 2 and 5 is type 1. The storing form is used so
            // that making an object writes nothing to the document.
            line->SetConnectorType_(code == 3 ? 0 : code == 4 ? 2 : 1);
            return line;
        }
        case 6: return make<QuilletEllipse>(parent);
        case 7: {
            auto triangle = make<QuilletTriangle>(parent);
            if (presetNameMatches(presetName, u"triangle")) triangle->SetApexRatio_(0.5);
            return triangle;
        }
        case 8: {
            auto rectangle = make<QuilletRectangle>(parent);
            if (presetNameMatches(presetName, u"roundRect")) rectangle->SetCornerRadiusRatio_(true, 0.1);
            return rectangle;
        }
        case 9: return make<QuilletParallelogram>(parent);
        case 10: return make<TessaryImage>(parent);
        case 11: return QuilletPolygon::initWithSides(parent, 4);
        case 12: return QuilletPolygon::initWithSides(parent, 5);
        case 13: return QuilletPolygon::initWithSides(parent, 6);
        case 14: return QuilletPolygon::initWithSides(parent, 8);
        default:
            // Codes 15 to 27 share one class and are told apart by the preset name; a code outside
            // 1 to 27 gives null.
            if (code >= 15 && code <= 27) return make<TessaryComplexShape>(parent, presetName);
            return nullptr;
    }
}

// The way back from CreateObjectFromType_, with 0 for null or an unknown class. dynamic_cast also
// accepts subclasses, so a class derived from another in this list has to be tested before it.
int32_t TessaryObjectBase::GetShapeTypeFromObject_(const TessaryObjectBase* object) {
    if (!object) return 0;
    if (dynamic_cast<const TessaryDocumentObject*>(object)) return 1;
    if (dynamic_cast<const TessaryObjectGroup*>(object)) return 2;
    if (auto* line = dynamic_cast<const TessaryLine*>(object)) {
        const int32_t type = line->GetConnectorType();
        return type == 1 ? 5 : type == 2 ? 4 : 3;
    }
    if (dynamic_cast<const QuilletEllipse*>(object)) return 6;
    if (dynamic_cast<const QuilletTriangle*>(object)) return 7;
    if (dynamic_cast<const QuilletRectangle*>(object)) return 8;
    if (auto* polygon = dynamic_cast<const QuilletPolygon*>(object)) {
        switch (polygon->GetSides()) {
            case 4: return 11;
            case 5: return 12;
            case 6: return 13;
            // Eight sides give 14, and so does any count but 4, 5 and 6.
            default: return 14;
        }
    }
    if (dynamic_cast<const QuilletParallelogram*>(object)) return 9;
    if (dynamic_cast<const TessaryImage*>(object)) return 10;
    // One class serves several codes, so the code is looked up from the preset name.
    if (auto* shape = dynamic_cast<const TessaryComplexShape*>(object))
        return OpenXMLReaderWriter::ShapeTypeFromPrst(shape->GetPresetShapeType());
    return 0;
}

}  // namespace tsr
