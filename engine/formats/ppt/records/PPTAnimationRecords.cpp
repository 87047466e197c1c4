// The members of the animation records a table row cannot say: the children a sub-effect takes,
// the choices that read ahead (a variant's value type, a target's reference and element types),
// a condition's target, an animate behaviour's variants in any order, the value list's entries,
// the colour atom's operands and the sound target's written references.
#include "engine/formats/ppt/records/PPTAnimationRecords.h"

#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"

namespace tsr {

namespace {

constexpr uint32_t kPPTColorBehaviorAtomLength = 52;

}  // namespace

bool SlaveContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Take(timeNodeAtom.get());
    const int32_t grouping = timeNodeAtom->fGroupingTypeProperty ? timeNodeAtom->type : 0;
    PPTTakeTimeChild(body, 0xF13D, true, timePropertyList);
    PPTTakeTimeChild(body, 0xF12C, grouping == 3, timeColorBehavior);
    PPTTakeTimeChild(body, 0xF131, grouping == 3, timeSetBehavior);
    PPTTakeTimeChild(body, 0xF132, grouping == 3, timeCommandBehavior);
    PPTTakeTimeChild(body, 0xF13C, grouping == 4, clientVisualElement);
    // A sub-effect has no end-sync condition: one ends its reading.
    PPTTakeTimeConditions(body, rgTimeConditions);
    rgTimeModifierAtom.clear();
    while (body.Peek(0xF129)) body.Take(rgTimeModifierAtom.emplace_back(make<TimeModifierAtom>()).get());
    return body.Finish();
}

bool TimeVariant::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    switch (body.ReadByte()) {
        case 0: return Contain(make<TimeVariantBool>());
        case 1: return Contain(make<TimeVariantInt>());
        case 2: return Contain(make<TimeVariantFloat>());
        case 3: return Contain(make<TimeVariantString>());
        default: return false;
    }
}

bool TimeConditionContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Take(conditionAtom.get());
    // Only a condition on a shape's event names the shape; the record after any other condition
    // is the node's.
    visualElement = nullptr;
    if (body.IsOk() && conditionAtom->triggerObject == 1)
        body.Take((visualElement = make<ClientVisualElementContainer>()).get());
    return body.Finish();
}

bool VisualShapeOrSoundAtom::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Skip(4);
    const int32_t refType = body.ReadLong();
    body.Require(12);  // the whole target is read before its class is chosen
    switch (refType) {
        case 1: return Contain(make<VisualShapeAtom>());
        case 2: return Contain(make<VisualSoundAtom>());
        default: return false;
    }
}

bool VisualShapeAtom::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    if (body.ReadLong() == 5) return Contain(make<VisualShapeChartElementAtom>());
    return Contain(make<VisualShapeGeneralAtom>());
}

bool VisualSoundAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // A sound target is always written without its two data references.
    data1 = 0xFFFFFFFF;
    data2 = -1;
    return VisualSoundShapeBase::WriteBody(stream, context);
}

bool TimeAnimateBehaviorContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Take(animateBehaviorAtom.get());
    animateValueList = nullptr;
    if (body.Peek(0xF13F)) body.Take((animateValueList = make<TimeAnimationValueListContainer>()).get());
    // By, from and to in any order, a later one replacing an earlier one. A variant of any other
    // instance is kept whole, so that the behaviour after it is read from its own header.
    varBy = varFrom = varTo = nullptr;
    rgUnknownTimeVariant.clear();
    while (body.Peek(0xF142)) {
        switch (body.PeekHeader()->recInstance) {
            case 1: body.Take((varBy = make<TimeVariantString>()).get()); break;
            case 2: body.Take((varFrom = make<TimeVariantString>()).get()); break;
            case 3: body.Take((varTo = make<TimeVariantString>()).get()); break;
            default: body.Take(rgUnknownTimeVariant.emplace_back(make<PPTBlobRecordBase>(0, 0, 0xF142)).get());
        }
    }
    body.Take(behavior.get());
    return body.Finish();
}

bool TimeAnimationValueListContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    rgTimeAnimValueList.clear();
    while (body.HasChild() && rgTimeAnimValueList.emplace_back(make<TimeAnimationValueListEntry>())->Read(body)) {
    }
    return body.Finish();
}

bool TimeAnimationValueListContainer::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TimeAnimationValueListContainer*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchValues(rgTimeAnimValueList, that->rgTimeAnimValueList);
}

bool TimeColorBehaviorAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.Require(kPPTColorBehaviorAtomLength);
    if (!flag->ReadFromStream(stream, context) || !colorBy->ReadFromStream(stream, context) ||
        !colorFrom->ReadFromStream(stream, context) || !colorTo->ReadFromStream(stream, context))
        return false;
    return body.Finish();
}

bool TimeColorBehaviorAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // All three operands, whatever the flags say are used.
    return flag->WriteToStream(stream, context) && colorBy->WriteToStream(stream, context) &&
           colorFrom->WriteToStream(stream, context) && colorTo->WriteToStream(stream, context);
}

uint32_t TimeColorBehaviorAtom::GetLength() {
    return PPTRecordBase::GetLength() + flag->GetLength() + colorBy->GetLength() + colorFrom->GetLength() +
           colorTo->GetLength();
}

}  // namespace tsr
