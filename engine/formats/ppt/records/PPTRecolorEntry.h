#pragma once
// One entry of a picture's recolouring: a colour or a fill to replace, and by what. An entry has
// no header of its own; its last 34 bytes are a colour or a brush, told apart by their first word,
// which the entry reads as the record type of a choice record. Those values read and write
// themselves without a header, as they stand inside the entry, and measure exactly that.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/records/PPTRecordBases.h"
#include "engine/formats/ppt/records/PPTStructures.h"

namespace tsr {

// The 34 bytes of the value whose first word is 0: the colour to replace, then 26 unused bytes.
class RecolorEntryColor : public PPTRecordBase {
public:
    static constexpr uint32_t kLength = 34;
    RecolorEntryColor();
    // The value has no header: its 34 bytes are the body.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override { return kLength; }

    uint16_t type = 0;
    WideColorStruct fromColor;
};

// The 34 bytes of the value whose first word is 1: a brush.
class RecolorEntryBrush : public PPTRecordBase {
public:
    static constexpr uint32_t kLength = 34;
    static constexpr uint32_t kPatternLength = 8;
    RecolorEntryBrush();
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    uint32_t GetLength() override { return kLength; }

    uint16_t type = 1;
    uint16_t lbStyle = 0;
    WideColorStruct lbColor;
    uint16_t lbHatch = 0;
    WideColorStruct fgColor;
    WideColorStruct bgColor;
    uint16_t bitmapType = 0;
    std::vector<uint8_t> pattern = std::vector<uint8_t>(kPatternLength);
};

// The colour or the brush of an entry, chosen by the first word of its 34 bytes. A word of
// another value keeps the 34 bytes as they are, so that the entries after it are read where they
// stand and the bytes go back unchanged.
class RecolorEntryVariant : public VariableTypePPTRecord {
public:
    RecolorEntryVariant();
    bool SetupContainedItem(BaseBinaryInputStream* stream, Object* context) override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    // The word, taken as the record type, then the chosen value's 34 bytes from that word on.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    // 34 once a value is held; nothing is written without one.
    uint32_t GetLength() override;
};

class RecolorEntry : public Object {
public:
    static constexpr uint32_t kLength = 44;
    RecolorEntry();
    ~RecolorEntry() override;
    bool ReadBody(BaseBinaryInputStream* stream, Object* context);
    uint32_t GetLength() { return 4 + WideColorStruct::kLength + colorOrBrush->GetLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context);

    bool fDoRecolor = false;
    WideColorStruct toColor;
    uint8_t toIndex = 0;
    Ref<RecolorEntryVariant> colorOrBrush;
};

}  // namespace tsr
