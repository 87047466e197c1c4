#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

struct PresetShapeTypeCode {
    const char16_t* name;
    int32_t code;
    bool canonical;  // the name PrstFromShapeType gives for the code
};

// clang-format off
constexpr PresetShapeTypeCode kPresetShapeTypeCodes[] = {
    {u"rect", 8, true}, {u"roundRect", 8, false}, {u"frame", 8, false},
    {u"line", 3, true}, {u"straightConnector1", 3, false},
    {u"bentConnector2", 4, false}, {u"bentConnector3", 4, true},
    {u"curvedConnector3", 5, true},
    {u"ellipse", 6, true},
    {u"triangle", 7, true}, {u"rtTriangle", 7, false},
    {u"parallelogram", 9, true},
    {u"diamond", 11, true}, {u"pentagon", 12, true}, {u"hexagon", 13, true}, {u"octagon", 14, true},
    {u"rightArrow", 16, true}, {u"upArrow", 17, true}, {u"leftRightArrow", 18, true},
    {u"curvedLeftArrow", 19, true}, {u"curvedRightArrow", 20, true}, {u"chevron", 21, true},
    {u"leftArrowCallout", 22, true}, {u"notchedRightArrow", 23, true}, {u"upArrowCallout", 24, true},
    {u"wedgeEllipseCallout", 25, true}, {u"lightningBolt", 26, true}, {u"sun", 27, true},
};
// clang-format on

}  // namespace

int32_t ShapeTypeFromPrst(const String* presetName) {
    if (!presetName) return 8;
    for (const auto& entry : kPresetShapeTypeCodes)
        if (RirizoReruzu::MatchStringNoCase(presetName, String::literal(entry.name).get())) return entry.code;
    return 15;
}

Ref<String> PrstFromShapeType(int32_t code) {
    for (const auto& entry : kPresetShapeTypeCodes)
        if (entry.canonical && entry.code == code) return String::literal(entry.name);
    return nullptr;
}

}  // namespace tsr::OpenXMLReaderWriter
