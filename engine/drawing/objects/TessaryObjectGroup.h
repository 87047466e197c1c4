#pragma once
// A group of drawing objects: its members, the factories that make shapes into it, the searches
// that delete and reorder members at any depth, and its form in the object stream. A group has no
// size of its own: its box comes from its members, and moving or flipping it moves them.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/TessaryObjectBase.h"

namespace tsr {

class OfficeArtSpContainer;
class QuilletEllipse;
class QuilletPolygon;
class QuilletRectangle;
class QuilletTriangle;
class TessaryComplexShape;
class TessaryImage;
class TessaryLine;
class XMLTag;

class TessaryObjectGroup : public TessaryObjectBase {
public:
    // Groups nest in the object stream; deeper than this a stream is refused, so clipboard data
    // from outside cannot exhaust the call stack.
    static constexpr uint32_t kMaxStreamNesting = 64;

    TessaryObjectGroup(Object* parent, bool controlGroup) : TessaryObjectBase(parent), m_bControlGroup(controlGroup) {}
    ~TessaryObjectGroup() override;

    std::vector<Ref<TessaryObjectBase>>& GetSubObjects() { return m_pSubObjects; }
    uint32_t GetSubObjectCount() const { return static_cast<uint32_t>(m_pSubObjects.size()); }
    // None out of range and for a missing member.
    TessaryObjectBase* GetObjectAtIndex(uint32_t index) const;
    // A group that is the only member of its owning group takes the owner's answer.
    bool IsControlGroup() const;

    Ref<TessaryObjectBase> GetObjectCopy() const override {
        return make<TessaryObjectGroup>(m_pParent, m_bControlGroup);
    }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;
    // The largest right and bottom member edges, measured from 0 of the group's space.
    void GetSize(double* width, double* height) const override;
    // Moving a corner of the group moves the same corner of every member by as much; the group
    // keeps no end of its own.
    void SetPosition_(double x, double y) override;
    void SetEnd_(double x, double y) override;
    // The group's corner to the point, every member (at any depth) moved by as much with its size
    // kept.
    void MoveTo_(double x, double y);
    // A change of flip mirrors every member within the group's box and toggles its flip.
    void SetFlipX_(bool flag) override;
    void SetFlipY_(bool flag) override;
    void DoTraverse(QuilletDocumentTraverseHelper* visitor) override;
    void Output() override;

    // Searched at every depth; a nested group itself is never found, only its members.
    bool DeleteObject(TessaryObjectBase* object);
    // Moves the member within its own list; an index past the end appends.
    bool SetObjectIndex(TessaryObjectBase* object, uint32_t index);

    // Each factory makes the shape with the group as owner, gives it its box with the storing
    // setter and appends it to the members; the group holds the only reference.
    TessaryLine* NewLine(double x1, double y1, double x2, double y2);
    QuilletRectangle* NewSquare(double x, double y, double side);
    QuilletRectangle* NewRectangle(double x1, double y1, double x2, double y2);
    QuilletEllipse* NewCircle(double x, double y, double diameter);
    QuilletEllipse* NewEllipse(double x1, double y1, double x2, double y2);
    QuilletPolygon* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides);
    QuilletTriangle* NewTriangle(double x1, double y1, double x2, double y2, double apexOffset);
    QuilletTriangle* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft);
    QuilletTriangle* NewEquilateralTriangle(double x, double y, double side);
    QuilletTriangle* NewIsoscelesTriangle(double x1, double y1, double x2, double y2);
    QuilletTriangle* NewScaleneTriangle(double x1, double y1, double x2, double y2, double apexOffset);
    QuilletTriangle* NewObtuseTriangle(double x1, double y1, double x2, double y2, double overhang);
    TessaryImage* NewImage(double x, double y, double width, double height);
    TessaryComplexShape* NewComplexShape_(double x, double y, double width, double height, const String* presetName);
    TessaryObjectGroup* NewGroup();

    uint32_t GetLength() const override;
    // The member count is checked against the bytes left before any member is made.
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    std::vector<Ref<TessaryObjectBase>> m_pSubObjects;
    bool m_bControlGroup;
    OfficeArtSpContainer* m_pShapeContainer = nullptr;  // the group container read from, not held
    XMLTag* m_pXMLGroupTag = nullptr;  // the XML group element read from, not held

private:
    void addGroupMember(Ref<TessaryObjectBase> member, double x1, double y1, double x2, double y2);
    template <class Shape>
    Shape* newGroupMember(double x1, double y1, double x2, double y2);
    void copyMembersInto(TessaryObjectBase* target, bool writing) const;
};

}  // namespace tsr
