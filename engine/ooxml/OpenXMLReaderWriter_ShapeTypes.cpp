#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

#include <string_view>
#include <unordered_map>

#include "engine/foundation/RirizoReruzu_Compare.h"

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
    // Built once and only read after: the keys view the strings they map to.
    static const auto* const shared = [] {
        auto* names = new std::unordered_map<std::u16string_view, Ref<String>>();
        for (const auto& entry : kPresetShapeTypeCodes) {
            Ref<String> text = String::create(entry.name);
            const std::u16string_view key = text->view();
            names->emplace(key, std::move(text));
        }
        return names;
    }();
    const auto found = shared->find(name);
    return found == shared->end() ? nullptr : found->second;
}

Ref<String> PrstFromShapeType(int32_t code) {
    for (const auto& entry : kPresetShapeTypeCodes)
        if (entry.canonical && entry.code == code) return String::create(entry.name);
    return nullptr;
}

}  // namespace tsr::OpenXMLReaderWriter
