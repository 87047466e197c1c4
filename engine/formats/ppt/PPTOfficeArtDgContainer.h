#pragma once
// A slide's drawing as slide-show records: the drawing container, its groups, the members of a
// group and its shapes are the OfficeArt ones, answering the factories with the slide-show
// classes, so that every shape's client anchor, client data and text box are read as the format's
// own records. The shape adds what the reader needs while it turns a shape into a drawing object:
// the master shape it inherits from, its outline, its place on the slide when it sits in a group,
// and every shape id of a drawing, so that new shapes get unused ids.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtGroupSpace.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"

namespace tsr {

class OfficeArtChildAnchor;
class SlideBase;
class TessaryObjectGroup;

class PPTOfficeArtDgContainer : public OfficeArtDgContainer {
public:
    OfficeArtSpgrContainer* CreateGroupShape() override;
    OfficeArtSpContainer* CreateShapeContainer() override;
    // Tells the read/write context (an OfficeBinaryReadWriteHelper) every shape id of the drawing,
    // its own shape's included.
    void UpdateNextContainerID(Object* context);
};

class PPTOfficeArtSpgrContainer : public OfficeArtSpgrContainer {
public:
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    void UpdateNextContainerID(Object* context);
};

class PPTOfficeArtSpgrContainerFileBlock : public OfficeArtSpgrContainerFileBlock {
public:
    Ref<OfficeArtSpContainer> CreateOfficeArtSpContainer() override;
    Ref<OfficeArtSpgrContainer> CreateOfficeArtSpgrContainer() override;
    void SetupContainedObject() override;
    void UpdateNextContainerID(Object* context);
};

class PPTOfficeArtSpContainer : public OfficeArtSpContainer {
public:
    Ref<OfficeArtBase> CreateClientAnchor() override;
    Ref<OfficeArtBase> CreateClientData() override;
    Ref<OfficeArtBase> CreateClientTextbox() override;
    // The outline of the traverser's current drawing object: whether it is drawn, and how thick.
    void SetupShapeLine(OfficeBinaryTraverserBase* traverser);
    void SetupShapeHasLine(OfficeBinaryTraverserBase* traverser);
    void SetupShapeLineThickness(OfficeBinaryTraverserBase* traverser);
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    // Links the master shape this shape names, and that one's, along the chain; a chain that
    // comes back to a shape already on it ends there.
    void SetupShapeMaster(OfficeBinaryTraverserBase* traverser);
    void UpdateNextContainerID(Object* context);

    // The shape of that id in the drawings of the traverser's current slide's masters.
    static PPTOfficeArtSpContainer* GetMasterShapeContainer(uint32_t shapeId, OfficeBinaryTraverserBase* traverser);
    // In the slide's own drawing when it is a master, layout or notes master, else (or when not
    // found there) in its master's, and so on up; a master met twice ends the search.
    static PPTOfficeArtSpContainer* DoGetMasterShapeContainer(uint32_t shapeId, SlideBase* slide);
    // The first shape of that id at any depth of the members, in order.
    static PPTOfficeArtSpContainer* DoGetShapeContainerFromShapeGroup(
        uint32_t shapeId, const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& blocks);
    // A child anchor in the group object's coordinates as slide master units; each result is
    // written only when its destination is given.
    static void GetClientMasterUnitsFromChildAnchor(const OfficeArtChildAnchor* anchor, TessaryObjectGroup* group,
                                                    int32_t* left, int32_t* right, int32_t* top, int32_t* bottom);
    // The group's child space and its rectangle on the slide in master units, found once for an
    // edit that takes a box into that space (OfficeArtGroupSide::Nearest). False when the group
    // has no child space.
    static bool GetGroupSpace(TessaryObjectGroup* group, OfficeArtGroupSpace* space);

    PPTOfficeArtSpContainer* m_pMasterShape = nullptr;  // in a master's drawing, which holds it

private:
    void setupShapeMasterChain(OfficeBinaryTraverserBase* traverser, std::vector<PPTOfficeArtSpContainer*>& chain);
    // The property in this shape's own table, else, for a shape with a master, in the master's.
    const OfficeArtFOPTE* shapeOrMasterProperty(uint16_t opid, bool (*usable)(const OfficeArtFOPTE*)) const;
};

}  // namespace tsr
