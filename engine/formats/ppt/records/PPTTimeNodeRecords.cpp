// The members of the time node a table row cannot say: which children a node takes, by the
// grouping type of its atom and in the format's order, and the walk that hands its child nodes to
// the animation reader.
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"

#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"

namespace tsr {

namespace {

// Office programs nest time nodes fewer than ten deep; a node this deep takes no child nodes, so
// that hostile nesting stays in the body as kept records instead of running the reader's depth out.
constexpr uint32_t kPPTMaxTimeNodeDepth = 64;
thread_local uint32_t s_pptTimeNodeDepth = 0;

class PPTTimeNodeDepth {
public:
    PPTTimeNodeDepth() { ++s_pptTimeNodeDepth; }
    ~PPTTimeNodeDepth() { --s_pptTimeNodeDepth; }
    PPTTimeNodeDepth(const PPTTimeNodeDepth&) = delete;
    PPTTimeNodeDepth& operator=(const PPTTimeNodeDepth&) = delete;
};

}  // namespace

bool ExtTimeNodeContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTTimeNodeDepth depth;
    PPTBodyReader body(this, stream, context);
    body.Take(timeNodeAtom.get());
    const int32_t grouping = timeNodeAtom->fGroupingTypeProperty ? timeNodeAtom->type : 0;
    // Each kind once, in this order: a record out of it, or of a kind the grouping type does not
    // take, ends the node, and it stays with the rest of the body.
    PPTTakeTimeChild(body, 0xF13D, true, timePropertyList);
    const bool behavior = grouping == 3;
    PPTTakeTimeChild(body, 0xF12B, behavior, timeAnimateBehavior);
    PPTTakeTimeChild(body, 0xF12C, behavior, timeColorBehavior);
    PPTTakeTimeChild(body, 0xF12D, behavior, timeEffectBehavior);
    PPTTakeTimeChild(body, 0xF12E, behavior, timeMotionBehavior);
    PPTTakeTimeChild(body, 0xF12F, behavior, timeRotationBehavior);
    PPTTakeTimeChild(body, 0xF130, behavior, timeScaleBehavior);
    PPTTakeTimeChild(body, 0xF131, behavior, timeSetBehavior);
    PPTTakeTimeChild(body, 0xF132, behavior, timeCommandBehavior);
    PPTTakeTimeChild(body, 0xF13C, grouping == 4, clientVisualElement);
    PPTTakeTimeChild(body, 0xF140, true, timeIterateDataAtom);
    PPTTakeTimeChild(body, 0xF141, grouping == 1, timeSequenceDataAtom);
    PPTTakeTimeConditions(body, rgTimeConditions);
    timeEndSyncTimeCondition = nullptr;
    if (body.Peek(0xF125, 6)) body.Take((timeEndSyncTimeCondition = make<TimeConditionContainer>()).get());
    rgTimeModifierAtom.clear();
    while (body.Peek(0xF129)) body.Take(rgTimeModifierAtom.emplace_back(make<TimeModifierAtom>()).get());
    rgSlave.clear();
    while (body.Peek(0xF145)) body.Take(rgSlave.emplace_back(make<SlaveContainer>()).get());
    rgExtTimeNodeChildren.clear();
    if (s_pptTimeNodeDepth < kPPTMaxTimeNodeDepth)
        while (body.Peek(0xF144)) body.Take(rgExtTimeNodeChildren.emplace_back(make<ExtTimeNodeContainer>()).get());
    return body.Finish();
}

void ExtTimeNodeContainer::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    // Depth first, each node handed over before its own children; a behaviour node's children are
    // not walked.
    for (const Ref<ExtTimeNodeContainer>& node : rgExtTimeNodeChildren) {
        PPTReaderWriter::ReadAnimationIfNeeded(node.get(), traverser);
        if (node->timeNodeAtom->type != 3) node->Traverse(traverser);
    }
}

}  // namespace tsr
