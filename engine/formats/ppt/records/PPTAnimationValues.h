#pragma once
// The values inside animation records that have no header of their own: an entry of an animate
// behaviour's value list (a time, with an optional value and formula), and the colour behaviour's
// flags word and colour operands. An operand is 16 bytes, a colour model and three values; which
// class holds it depends on the model, read ahead.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/formats/ppt/records/PPTRecordBases.h"

namespace tsr {

class TimeAnimationValueAtom;
class TimeVariant;
class TimeVariantString;

class TimeAnimationValueListEntry : public Object {
public:
    TimeAnimationValueListEntry();
    ~TimeAnimationValueListEntry() override;

    // The atom, then a variant of instance 0 as the value and one of instance 1 as the formula,
    // each when the next header names it; what follows belongs to the list.
    bool Read(PPTBodyReader& body);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength();
    bool Match(const TimeAnimationValueListEntry* other) const;

    Ref<TimeAnimationValueAtom> timeAnimationValueAtom;
    Ref<TimeVariant> varValue;
    Ref<TimeVariantString> varFormula;
};

class TimeColorBehaviorPropertyUsedFlag : public Object {
public:
    static constexpr uint32_t kLength = 4;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    // Bits 5-31 are not kept: they are written as 0.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const { return kLength; }
    bool Match(const TimeColorBehaviorPropertyUsedFlag* other) const;

    bool fByPropertyUsed = false;
    bool fFromPropertyUsed = false;
    bool fToPropertyUsed = false;
    bool fColorSpacePropertyUsed = false;
    bool fDirectionPropertyUsed = false;
};

// A colour step: signed red, green and blue amounts (model 0).
class RGBColorBy : public ColorBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override { return 16; }

    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// A colour step in hue, saturation and luminance (model 1); a step may be negative.
class HSLColorBy : public ColorBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override { return 16; }

    int32_t hue = 0;
    int32_t saturation = 0;
    int32_t luminance = 0;
};

// An absolute colour (model 0).
class RGBColor : public ColorBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override { return 16; }

    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};

// A colour of the slide's scheme (model 2): its index, then 8 bytes that are not kept.
class IndexSchemeColor : public ColorBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override { return 16; }

    uint32_t index = 0;
};

// The relative colour: models 0, 1 and 2.
class TimeAnimateColorBy : public VariableTypeColorRecord {
public:
    bool SetupContainedColor(BaseBinaryInputStream* stream, Object* context) override;
    bool Match(const TimeAnimateColorBy* other) const;
};

// An absolute colour: models 0 and 2, and 1 (HSL values) as other programs write it too.
class TimeAnimateColor : public VariableTypeColorRecord {
public:
    bool SetupContainedColor(BaseBinaryInputStream* stream, Object* context) override;
    bool Match(const TimeAnimateColor* other) const;
};

// Reading a time node's or sub-effect's children. A child of one kind, taken when the next header
// has its type and the node's grouping type accepts it; each kind is tested once.
template <class Record>
void PPTTakeTimeChild(PPTBodyReader& body, uint16_t recType, bool accepted, Ref<Record>& field) {
    field = nullptr;
    if (accepted && body.Peek(recType)) body.Take((field = make<Record>()).get());
}

// The conditions before the end-sync one (instance 6), which the caller takes or refuses.
template <class Condition>
void PPTTakeTimeConditions(PPTBodyReader& body, std::vector<Ref<Condition>>& conditions) {
    conditions.clear();
    while (body.Peek(0xF125) && body.PeekHeader()->recInstance != 6)
        body.Take(conditions.emplace_back(make<Condition>()).get());
}

}  // namespace tsr
