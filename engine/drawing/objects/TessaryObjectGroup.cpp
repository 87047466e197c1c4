#include "engine/drawing/objects/TessaryObjectGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

namespace tsr {

namespace {

// How deep the group being read lies in the stream; the stream is read on the main thread only.
thread_local uint32_t groupStreamNestingDepth = 0;

struct GroupStreamNestingScope {
    GroupStreamNestingScope() { ++groupStreamNestingDepth; }
    ~GroupStreamNestingScope() { --groupStreamNestingDepth; }
    GroupStreamNestingScope(const GroupStreamNestingScope&) = delete;
    GroupStreamNestingScope& operator=(const GroupStreamNestingScope&) = delete;
};

}  // namespace

TessaryObjectGroup::~TessaryObjectGroup() {
    for (const auto& member : m_pSubObjects)
        if (member) member->ReleaseFromParent(this);
}

TessaryObjectBase* TessaryObjectGroup::GetObjectAtIndex(uint32_t index) const {
    return index < m_pSubObjects.size() ? m_pSubObjects[index].get() : nullptr;
}

bool TessaryObjectGroup::IsControlGroup() const {
    if (auto* owner = cast<TessaryObjectGroup>(m_pParent); owner && owner->m_pSubObjects.size() == 1)
        return owner->IsControlGroup();
    return m_bControlGroup;
}

void TessaryObjectGroup::copyMembersInto(TessaryObjectBase* target, bool writing) const {
    auto* group = cast<TessaryObjectGroup>(target);
    if (!group) return;
    for (const auto& member : m_pSubObjects) {
        if (!member) continue;
        Ref<TessaryObjectBase> copied = member->GetObjectCopy();
        if (!copied) continue;
        // Owned by the target before its content arrives, so the writing setters reach the
        // target's document.
        copied->m_pParent = group;
        if (writing) member->setContent(copied.get());
        else member->setContent_(copied.get());
        group->m_pSubObjects.push_back(std::move(copied));
    }
}

void TessaryObjectGroup::setContent(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent(target);
    copyMembersInto(target, true);
}

void TessaryObjectGroup::setContent_(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent_(target);
    copyMembersInto(target, false);
}

void TessaryObjectGroup::GetSize(double* width, double* height) const {
    double right = 0, bottom = 0;
    for (const auto& member : m_pSubObjects) {
        if (!member) continue;
        double r = 0, b = 0;
        member->GetExtent(nullptr, nullptr, &r, &b);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    if (width) *width = right;
    if (height) *height = bottom;
}

namespace {

// The group's corner to the point, and each member handed to move with the distance it went.
template <class Move>
void moveGroupCorner(TessaryObjectGroup* group, double x, double y, Move move) {
    double left = 0, top = 0;
    group->GetExtent(&left, &top, nullptr, nullptr);
    const double dx = x - left, dy = y - top;
    group->TessaryObjectBase::SetPosition_(x, y);
    for (const auto& member : group->GetSubObjects())
        if (member) move(member.get(), dx, dy);
}

}  // namespace

void TessaryObjectGroup::SetPosition_(double x, double y) {
    moveGroupCorner(this, x, y, [](TessaryObjectBase* member, double dx, double dy) {
        double mx = 0, my = 0;
        member->GetExtent(&mx, &my, nullptr, nullptr);
        member->SetPosition_(mx + dx, my + dy);
    });
}

void TessaryObjectGroup::MoveTo_(double x, double y) {
    moveGroupCorner(this, x, y, [](TessaryObjectBase* member, double dx, double dy) {
        double l = 0, t = 0, r = 0, b = 0;
        member->GetExtent(&l, &t, &r, &b);
        if (auto* nested = cast<TessaryObjectGroup>(member)) nested->MoveTo_(l + dx, t + dy);
        else member->SetExtent_(l + dx, t + dy, r + dx, b + dy);
    });
}

void TessaryObjectGroup::SetEnd_(double x, double y) {
    double right = 0, bottom = 0;
    GetExtent(nullptr, nullptr, &right, &bottom);
    const double dx = x - right, dy = y - bottom;
    for (const auto& member : m_pSubObjects) {
        if (!member) continue;
        double mr = 0, mb = 0;
        member->GetExtent(nullptr, nullptr, &mr, &mb);
        member->SetEnd_(mr + dx, mb + dy);
    }
}

void TessaryObjectGroup::SetFlipX_(bool flag) {
    if (flag == m_bFlipX) return;
    TessaryObjectBase::SetFlipX_(flag);
    double right = 0;
    GetExtent(nullptr, nullptr, &right, nullptr);
    for (const auto& member : m_pSubObjects) {
        if (!member) continue;
        double l = 0, t = 0, r = 0, b = 0;
        member->GetExtent(&l, &t, &r, &b);
        member->SetPosition_(right - r, t);
        member->SetEnd_(right - l, b);
        member->SetFlipX_(!member->GetFlipX());
    }
}

void TessaryObjectGroup::SetFlipY_(bool flag) {
    if (flag == m_bFlipY) return;
    TessaryObjectBase::SetFlipY_(flag);
    double bottom = 0;
    GetExtent(nullptr, nullptr, nullptr, &bottom);
    for (const auto& member : m_pSubObjects) {
        if (!member) continue;
        double l = 0, t = 0, r = 0, b = 0;
        member->GetExtent(&l, &t, &r, &b);
        member->SetPosition_(l, bottom - b);
        member->SetEnd_(r, bottom - t);
        member->SetFlipY_(!member->GetFlipY());
    }
}

void TessaryObjectGroup::DoTraverse(QuilletDocumentTraverseHelper* visitor) {
    for (const auto& member : m_pSubObjects)
        if (member) member->Traverse(visitor);
}

void TessaryObjectGroup::Output() {
    for (const auto& member : m_pSubObjects)
        if (member) member->Output();
}

bool TessaryObjectGroup::DeleteObject(TessaryObjectBase* object) {
    for (auto it = m_pSubObjects.begin(); it != m_pSubObjects.end(); ++it) {
        if (auto* nested = cast<TessaryObjectGroup>(it->get())) {
            if (nested->DeleteObject(object)) return true;
            continue;
        }
        if (it->get() != object || !object) continue;
        Ref<TessaryObjectBase> removed = std::move(*it);
        m_pSubObjects.erase(it);
        removed->ReleaseFromParent(this);
        return true;
    }
    return false;
}

bool TessaryObjectGroup::SetObjectIndex(TessaryObjectBase* object, uint32_t index) {
    for (auto it = m_pSubObjects.begin(); it != m_pSubObjects.end(); ++it) {
        if (auto* nested = cast<TessaryObjectGroup>(it->get())) {
            if (nested->SetObjectIndex(object, index)) return true;
            continue;
        }
        if (it->get() != object || !object) continue;
        Ref<TessaryObjectBase> moved = std::move(*it);
        m_pSubObjects.erase(it);
        const size_t at = std::min<size_t>(index, m_pSubObjects.size());
        m_pSubObjects.insert(m_pSubObjects.begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
        return true;
    }
    return false;
}

void TessaryObjectGroup::addGroupMember(Ref<TessaryObjectBase> member, double x1, double y1, double x2, double y2) {
    member->SetExtent_(x1, y1, x2, y2);
    m_pSubObjects.push_back(std::move(member));
}

template <class Shape>
Shape* TessaryObjectGroup::newGroupMember(double x1, double y1, double x2, double y2) {
    auto shape = make<Shape>(this);
    addGroupMember(shape, x1, y1, x2, y2);
    return shape.get();
}

TessaryLine* TessaryObjectGroup::NewLine(double x1, double y1, double x2, double y2) {
    return newGroupMember<TessaryLine>(x1, y1, x2, y2);
}

QuilletRectangle* TessaryObjectGroup::NewSquare(double x, double y, double side) {
    return NewRectangle(x, y, x + side, y + side);
}

QuilletRectangle* TessaryObjectGroup::NewRectangle(double x1, double y1, double x2, double y2) {
    return newGroupMember<QuilletRectangle>(x1, y1, x2, y2);
}

QuilletEllipse* TessaryObjectGroup::NewCircle(double x, double y, double diameter) {
    return NewEllipse(x, y, x + diameter, y + diameter);
}

QuilletEllipse* TessaryObjectGroup::NewEllipse(double x1, double y1, double x2, double y2) {
    return newGroupMember<QuilletEllipse>(x1, y1, x2, y2);
}

QuilletPolygon* TessaryObjectGroup::NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) {
    auto shape = QuilletPolygon::initWithSides(this, sides);
    addGroupMember(shape, x1, y1, x2, y2);
    return shape.get();
}

QuilletTriangle* TessaryObjectGroup::NewTriangle(double x1, double y1, double x2, double y2, double apexOffset) {
    auto shape = make<QuilletTriangle>(this);
    addGroupMember(shape, x1, y1, x2, y2);
    shape->SetApexOffset(apexOffset);
    return shape.get();
}

QuilletTriangle* TessaryObjectGroup::NewRightAngledTriangle(double x1, double y1, double x2, double y2,
                                                            bool apexAtLeft) {
    const double left = std::fmin(x1, x2), right = std::fmax(x1, x2);
    return NewTriangle(left, std::fmin(y1, y2), right, std::fmax(y1, y2), apexAtLeft ? 0 : right - left);
}

QuilletTriangle* TessaryObjectGroup::NewEquilateralTriangle(double x, double y, double side) {
    return NewIsoscelesTriangle(x, y, x + side, y + side * 0.5 * 1.7320508075688772);
}

QuilletTriangle* TessaryObjectGroup::NewIsoscelesTriangle(double x1, double y1, double x2, double y2) {
    const double left = std::fmin(x1, x2), right = std::fmax(x1, x2);
    return NewTriangle(left, std::fmin(y1, y2), right, std::fmax(y1, y2), (right - left) * 0.5);
}

QuilletTriangle* TessaryObjectGroup::NewScaleneTriangle(double x1, double y1, double x2, double y2, double apexOffset) {
    return NewTriangle(std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2), apexOffset);
}

QuilletTriangle* TessaryObjectGroup::NewObtuseTriangle(double x1, double y1, double x2, double y2, double overhang) {
    return NewTriangle(std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2), -overhang);
}

TessaryImage* TessaryObjectGroup::NewImage(double x, double y, double width, double height) {
    return newGroupMember<TessaryImage>(x, y, x + width, y + height);
}

TessaryComplexShape* TessaryObjectGroup::NewComplexShape_(double x, double y, double width, double height,
                                                          const String* presetName) {
    auto shape = make<TessaryComplexShape>(this, presetName);
    addGroupMember(shape, x, y, x + width, y + height);
    return shape.get();
}

TessaryObjectGroup* TessaryObjectGroup::NewGroup() {
    auto group = make<TessaryObjectGroup>(this, false);
    m_pSubObjects.push_back(group);
    return group.get();
}

uint32_t TessaryObjectGroup::GetLength() const {
    uint32_t length = TessaryObjectBase::GetLength() + 4 + 1;
    for (const auto& member : m_pSubObjects) length += 2 + (member ? member->GetLength() : 0);
    return length;
}

bool TessaryObjectGroup::Read(BaseBinaryInputStream* stream, Object* context) {
    GroupStreamNestingScope nesting;
    if (groupStreamNestingDepth > kMaxStreamNesting) return false;
    bool ok = TessaryObjectBase::Read(stream, context);
    const uint32_t count = RirizoReruzu::ReadULongX(stream);
    // Each member takes at least its 2-byte code, and the control flag follows them all.
    if (uint64_t(count) * 2 + 1 > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t code = RirizoReruzu::ReadUShortX(stream);
        Ref<String> presetName = OpenXMLReaderWriter::PrstFromShapeType(code);
        Ref<TessaryObjectBase> member = CreateObjectFromType_(code, presetName.get(), this);
        if (!member) ok = false;
        else if (ok) ok = member->Read(stream, context);
        m_pSubObjects.push_back(std::move(member));
    }
    m_bControlGroup = RirizoReruzu::ReadBoolX(stream);
    return ok;
}

bool TessaryObjectGroup::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!TessaryObjectBase::Write(stream, context) ||
        !RirizoReruzu::WriteULong(stream, static_cast<uint32_t>(m_pSubObjects.size())))
        return false;
    for (const auto& member : m_pSubObjects) {
        if (!RirizoReruzu::WriteUShort(stream, static_cast<uint16_t>(GetShapeTypeFromObject_(member.get()))))
            return false;
        if (member && !member->Write(stream, context)) return false;
    }
    return RirizoReruzu::WriteBool(stream, m_bControlGroup);
}

}  // namespace tsr
