#pragma once
// The colour schemes: a slide's eight colours, which colour references by index resolve against,
// and an element of a main master's list of schemes the user could switch to, of the same body.
// The body is eight colours, 32 bytes; a scheme of fewer colours cannot be written.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/formats/ppt/records/PPTStructures.h"

namespace tsr {

class SlideSchemeColorSchemeAtom : public PPTRecordBase {
public:
    SlideSchemeColorSchemeAtom();
    ~SlideSchemeColorSchemeAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;
    void AddColor(uint8_t red, uint8_t green, uint8_t blue);

    std::vector<Ref<ColorStruct>> rgSchemeColor;
};

class SchemeListElementColorSchemeAtom : public PPTRecordBase {
public:
    SchemeListElementColorSchemeAtom();
    ~SchemeListElementColorSchemeAtom() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override;
    bool Match(const PPTRecordBase* other) const override;
    void AddColor(uint8_t red, uint8_t green, uint8_t blue);

    std::vector<Ref<ColorStruct>> rgSchemeColor;
};

}  // namespace tsr
