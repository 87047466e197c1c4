#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

#include <iterator>
#include <string_view>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

struct PresetShapeTypeCode {
    std::u16string_view name;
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

// The table's entries indexed by their names, so that a name as written is found by a look at the
// one or two names of its length.
constexpr std::u16string_view presetNameAt(size_t entry) { return kPresetShapeTypeCodes[entry].name; }
constexpr auto kPresetNameIndex = OpenXMLHelper::drawingNameIndexOf<std::size(kPresetShapeTypeCodes)>(presetNameAt);

// The entry whose name is exactly the text, or -1.
int32_t presetEntryNamed(std::u16string_view name) {
    return OpenXMLHelper::drawingIndexedName(kPresetNameIndex, presetNameAt, name);
}

// Letters and digits only: for such names the locale's case-blind comparison is plain ASCII case
// folding (no unit of them is ignorable or folds to another's), so the table is read in place.
bool presetNameIsPlainAscii(std::u16string_view name) {
    for (char16_t c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    return true;
}

bool presetNameEqualsAsciiNoCase(std::u16string_view name, std::u16string_view entry) {
    if (name.size() != entry.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; };
        if (fold(name[i]) != fold(entry[i])) return false;
    }
    return true;
}

}  // namespace

int32_t ShapeTypeFromPrst(const String* presetName) {
    if (!presetName) return 8;
    // A name as files write it is one entry's exactly; no other entry's in any case, as no two
    // entries' names differ in case alone.
    if (const int32_t exact = presetEntryNamed(presetName->view()); exact >= 0)
        return kPresetShapeTypeCodes[exact].code;
    // Every shape of a slide asks: names of letters and digits, as files write them, are matched
    // without making strings; anything else goes through the locale's comparison as before.
    if (!presetName->empty() && presetNameIsPlainAscii(presetName->view())) {
        for (const auto& entry : kPresetShapeTypeCodes)
            if (presetNameEqualsAsciiNoCase(presetName->view(), entry.name)) return entry.code;
        return 15;
    }
    for (const auto& entry : kPresetShapeTypeCodes)
        if (RirizoReruzu::MatchStringNoCase(presetName, String::create(entry.name).get())) return entry.code;
    return 15;
}

Ref<String> sharedPresetName(std::u16string_view name) {
    // Made once, in the table's order, and only read after.
    static const Ref<String>* const shared = [] {
        auto* names = new Ref<String>[std::size(kPresetShapeTypeCodes)];
        for (size_t i = 0; i < std::size(kPresetShapeTypeCodes); ++i)
            names[i] = String::create(kPresetShapeTypeCodes[i].name);
        return names;
    }();
    const int32_t entry = presetEntryNamed(name);
    return entry < 0 ? nullptr : shared[entry];
}

Ref<String> PrstFromShapeType(int32_t code) {
    for (const auto& entry : kPresetShapeTypeCodes)
        if (entry.canonical && entry.code == code) return String::create(entry.name);
    return nullptr;
}

}  // namespace tsr::OpenXMLReaderWriter
