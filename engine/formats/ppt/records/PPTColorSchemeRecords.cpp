// The colour schemes: both kinds read, write, measure and compare their eight colours alike.
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"

#include <algorithm>

namespace tsr {

namespace {

constexpr uint32_t kPPTSchemeColorCount = 8;

// Both record classes call this with themselves and their own vector, so the two kinds cannot
// drift apart in how they are read. Success is whatever Finish reports for the body as a whole.
bool readPPTSchemeColors(PPTRecordBase* record, std::vector<Ref<ColorStruct>>& colors, BaseBinaryInputStream* stream,
                         Object* context) {
    PPTBodyReader body(record, stream, context);
    // The colours below are read straight from the stream and not taken through body, so their
    // total size is declared to it first: 8 colours of 4 bytes, 32 in all.
    body.Require(kPPTSchemeColorCount * ColorStruct::kLength);
    // A colour that fails to read marks the body failed but does not end the loop, so eight
    // entries are appended either way and the failure reaches the caller through Finish.
    for (uint32_t i = 0; i < kPPTSchemeColorCount; ++i)
        if (!colors.emplace_back(make<ColorStruct>())->ReadFromStream(stream, context)) body.Fail();
    return body.Finish();
}

// The count is checked before the first byte goes out, so a short scheme leaves the stream
// untouched. Colours past the eighth are ignored.
bool writePPTSchemeColors(const std::vector<Ref<ColorStruct>>& colors, BaseBinaryOutputStream* stream,
                          Object* context) {
    if (colors.size() < kPPTSchemeColorCount) return false;
    for (uint32_t i = 0; i < kPPTSchemeColorCount; ++i)
        if (!colors[i]->WriteToStream(stream, context)) return false;
    return true;
}

// Measures at most the eight colours that can be written: ten entries give 32 bytes. Three give
// 12, although the write refuses such a scheme.
uint32_t pptSchemeColorsLength(const std::vector<Ref<ColorStruct>>& colors) {
    return uint32_t(std::min<size_t>(colors.size(), kPPTSchemeColorCount)) * ColorStruct::kLength;
}

// Only the first eight colours count: lists of 8 and 10 entries match when their first eight do,
// while 3 against 8 fails on the count before any colour is compared.
bool matchPPTSchemeColors(const std::vector<Ref<ColorStruct>>& mine, const std::vector<Ref<ColorStruct>>& theirs) {
    const size_t count = std::min<size_t>(mine.size(), kPPTSchemeColorCount);
    if (std::min<size_t>(theirs.size(), kPPTSchemeColorCount) != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!mine[i]->Match(theirs[i].get())) return false;
    return true;
}

// Sets the three components and leaves the rest of the new ColorStruct as constructed. There is no
// cap here: a ninth colour is kept in the list, but writing, measuring and matching pass over it.
void addPPTSchemeColor(std::vector<Ref<ColorStruct>>& colors, uint8_t red, uint8_t green, uint8_t blue) {
    auto& color = colors.emplace_back(make<ColorStruct>());
    color->red = red;
    color->green = green;
    color->blue = blue;
}

}  // namespace

// Both scheme atoms have type 0x07F0 and differ in the instance, 1 here and 6 for the list
// element, so the type alone does not tell them apart.
SlideSchemeColorSchemeAtom::SlideSchemeColorSchemeAtom() : PPTRecordBase(0, 1, 0x07F0) {}

SlideSchemeColorSchemeAtom::~SlideSchemeColorSchemeAtom() = default;

bool SlideSchemeColorSchemeAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readPPTSchemeColors(this, rgSchemeColor, stream, context);
}

bool SlideSchemeColorSchemeAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writePPTSchemeColors(rgSchemeColor, stream, context);
}

uint32_t SlideSchemeColorSchemeAtom::GetLength() {
    return PPTRecordBase::GetLength() + pptSchemeColorsLength(rgSchemeColor);
}

// The cast rejects null and the other scheme class, so a list element with the same eight colours
// does not match a slide's scheme.
bool SlideSchemeColorSchemeAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const SlideSchemeColorSchemeAtom*>(other);
    return that && PPTRecordBase::Match(other) && matchPPTSchemeColors(rgSchemeColor, that->rgSchemeColor);
}

void SlideSchemeColorSchemeAtom::AddColor(uint8_t red, uint8_t green, uint8_t blue) {
    addPPTSchemeColor(rgSchemeColor, red, green, blue);
}

SchemeListElementColorSchemeAtom::SchemeListElementColorSchemeAtom() : PPTRecordBase(0, 6, 0x07F0) {}

SchemeListElementColorSchemeAtom::~SchemeListElementColorSchemeAtom() = default;

bool SchemeListElementColorSchemeAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return readPPTSchemeColors(this, rgSchemeColor, stream, context);
}

bool SchemeListElementColorSchemeAtom::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return writePPTSchemeColors(rgSchemeColor, stream, context);
}

uint32_t SchemeListElementColorSchemeAtom::GetLength() {
    return PPTRecordBase::GetLength() + pptSchemeColorsLength(rgSchemeColor);
}

bool SchemeListElementColorSchemeAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const SchemeListElementColorSchemeAtom*>(other);
    return that && PPTRecordBase::Match(other) && matchPPTSchemeColors(rgSchemeColor, that->rgSchemeColor);
}

void SchemeListElementColorSchemeAtom::AddColor(uint8_t red, uint8_t green, uint8_t blue) {
    addPPTSchemeColor(rgSchemeColor, red, green, blue);
}

}  // namespace tsr
