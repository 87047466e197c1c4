#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

#include <cstdint>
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
int32_t presetEntryNamed(std::u16string_view name) { return OpenXMLHelper::drawingIndexedName(kPresetNameIndex, name); }

// Presets of no shape-type code of their own (complex shapes), which slides use as often as the
// table's: a shape of one keeps its name, shared like the table's rather than made for each.
// clang-format off
constexpr std::u16string_view kOtherPresetNames[] = {
    u"star4", u"star5", u"star6", u"star7", u"star8", u"star10", u"star12", u"star16", u"star24", u"star32",
    u"trapezoid", u"heptagon", u"decagon", u"dodecagon", u"teardrop", u"homePlate", u"pie", u"pieWedge",
    u"blockArc", u"donut", u"noSmoking", u"leftArrow", u"downArrow", u"upDownArrow", u"leftUpArrow",
    u"bentUpArrow", u"quadArrow", u"bentArrow", u"uturnArrow", u"circularArrow", u"curvedUpArrow",
    u"curvedDownArrow", u"stripedRightArrow", u"rightArrowCallout", u"downArrowCallout", u"cube", u"can",
    u"heart", u"moon", u"smileyFace", u"plus", u"cloud", u"cloudCallout", u"wedgeRectCallout",
    u"wedgeRoundRectCallout", u"round1Rect", u"round2SameRect", u"round2DiagRect", u"snip1Rect",
    u"snip2SameRect", u"snip2DiagRect", u"snipRoundRect", u"plaque", u"foldedCorner", u"bevel", u"halfFrame",
    u"corner", u"diagStripe", u"chord", u"arc", u"leftBracket", u"rightBracket", u"leftBrace", u"rightBrace",
    u"bracketPair", u"bracePair", u"ribbon", u"ribbon2", u"wave", u"doubleWave", u"flowChartProcess",
    u"flowChartDecision", u"flowChartTerminator", u"flowChartConnector",
};
// clang-format on

constexpr std::u16string_view otherPresetNameAt(size_t entry) { return kOtherPresetNames[entry]; }
constexpr auto kOtherPresetNameIndex =
    OpenXMLHelper::drawingNameIndexOf<std::size(kOtherPresetNames)>(otherPresetNameAt);

constexpr bool presetUnitsArePlainAscii(std::u16string_view name) {
    for (char16_t c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    return true;
}

constexpr bool presetNameEqualsAsciiNoCase(std::u16string_view name, std::u16string_view entry) {
    if (name.size() != entry.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; };
        if (fold(name[i]) != fold(entry[i])) return false;
    }
    return true;
}

// No listed complex shape's name is a table name in another case: each gives 15 as a string of
// its own would.
consteval bool otherPresetNamesAreOthers() {
    for (std::u16string_view other : kOtherPresetNames) {
        if (!presetUnitsArePlainAscii(other)) return false;
        for (const auto& entry : kPresetShapeTypeCodes)
            if (presetNameEqualsAsciiNoCase(other, entry.name)) return false;
    }
    return true;
}
static_assert(otherPresetNamesAreOthers());
consteval bool tablePresetNamesArePlain() {
    for (const auto& entry : kPresetShapeTypeCodes)
        if (!presetUnitsArePlainAscii(entry.name)) return false;
    return true;
}
static_assert(tablePresetNamesArePlain());

// The shared strings of the preset names, made once and only read after, and the shape-type code
// of each found by the string's address: the reader hands a shared name straight back, and its
// code is then known without its text looked up a second time.
struct SharedPresetNames {
    static constexpr size_t kSlots = 256;
    Ref<String> table[std::size(kPresetShapeTypeCodes)];
    Ref<String> others[std::size(kOtherPresetNames)];
    const String* byAddress[kSlots] = {};
    int8_t codeByAddress[kSlots] = {};

    static size_t slotOf(const String* name) { return (reinterpret_cast<uintptr_t>(name) >> 4) % kSlots; }
    void place(const String* name, int32_t code) {
        size_t slot = slotOf(name);
        while (byAddress[slot]) slot = (slot + 1) % kSlots;
        byAddress[slot] = name;
        codeByAddress[slot] = static_cast<int8_t>(code);
    }
    // The code of a shared string, -1 for any other.
    int32_t codeOf(const String* name) const {
        for (size_t slot = slotOf(name);; slot = (slot + 1) % kSlots) {
            if (byAddress[slot] == name) return codeByAddress[slot];
            if (!byAddress[slot]) return -1;
        }
    }

    SharedPresetNames() {
        static_assert(std::size(kPresetShapeTypeCodes) + std::size(kOtherPresetNames) < kSlots / 2);
        for (size_t i = 0; i < std::size(kPresetShapeTypeCodes); ++i) {
            table[i] = String::create(kPresetShapeTypeCodes[i].name);
            place(table[i].get(), kPresetShapeTypeCodes[i].code);
        }
        for (size_t i = 0; i < std::size(kOtherPresetNames); ++i) {
            others[i] = String::create(kOtherPresetNames[i]);
            place(others[i].get(), 15);
        }
    }
};

const SharedPresetNames& sharedPresetNames() {
    static const SharedPresetNames* const names = new SharedPresetNames();
    return *names;
}

}  // namespace

bool presetNameIsPlainAscii(std::u16string_view name) { return presetUnitsArePlainAscii(name); }

bool presetNameIsPlainAscii(const String* name) {
    // Most names asked about are the reader's shared ones, all of letters and digits.
    return name && (sharedPresetNames().codeOf(name) >= 0 || presetUnitsArePlainAscii(name->view()));
}

int32_t ShapeTypeFromPrst(const String* presetName) {
    if (!presetName) return 8;
    if (const int32_t shared = sharedPresetNames().codeOf(presetName); shared >= 0) return shared;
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
    const SharedPresetNames& shared = sharedPresetNames();
    if (const int32_t entry = presetEntryNamed(name); entry >= 0) return shared.table[entry];
    const int32_t other = OpenXMLHelper::drawingIndexedName(kOtherPresetNameIndex, name);
    return other < 0 ? nullptr : shared.others[other];
}

Ref<String> PrstFromShapeType(int32_t code) {
    for (const auto& entry : kPresetShapeTypeCodes)
        if (entry.canonical && entry.code == code) return String::create(entry.name);
    return nullptr;
}

}  // namespace tsr::OpenXMLReaderWriter
