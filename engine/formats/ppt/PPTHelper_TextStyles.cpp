// The conversions of text values between slide-show records and the model, the values a text
// type has when nothing in the file gives one, and the runs and text types of shape text read
// from the records.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::PPTHelper {

// Translates between the numbers in slide-show records and those of the text model, mostly through
// small tables and range checks that turn unknown values into a fallback. The default getters
// return whether a text type has a default and write the value only then, so callers can go on to
// another source on false. CreateTextRun, GetShapeTextType and DoTraverse use the traverser's
// state to apply record values to the shape being read.
int32_t TextAlignmentFromTextAlignmentEnum(int32_t alignment) {
    if (alignment >= 0 && alignment <= 3) return alignment;
    // The model has no distributed alignments: they read as justified.
    if (alignment >= 4 && alignment <= 6) return 3;
    return 0;
}

// Not a full inverse of the function above: distributed alignments were already read as 3, so they
// are written back as 3.
int32_t TextAlignmentEnumFromTextAlignment(int32_t alignment) {
    return alignment >= 1 && alignment <= 3 ? alignment : 0;
}

// Positive spacing is a percentage of the font size, and the rest is a negated distance in 1/576
// steps. 120 at size 18 gives 21.6; -288 gives 0.5 whatever the font size.
double ParaSpacingToLogicalUnit(int16_t spacing, double fontSize) {
    if (spacing >= 1) return spacing * fontSize / 100;
    return -double(spacing) / 576;
}

uint32_t ColorFromColorIndexStruct(const ColorIndexStruct* color, const SlideSchemeColorSchemeAtom* scheme) {
    constexpr uint32_t kBlack = 0x000000FF;
    if (!color) return kBlack;
    auto rgba = [](uint8_t red, uint8_t green, uint8_t blue) {
        return uint32_t(red) << 24 | uint32_t(green) << 16 | uint32_t(blue) << 8 | 0xFF;
    };
    // Index 0xFE means the struct carries its own colour, while 0 to 7 pick from the scheme.
    // Anything else, or a missing scheme entry, gives opaque black. The result is packed with red
    // highest and alpha lowest, so pure red is 0xFF0000FF.
    if (color->index == 0xFE) return rgba(color->red, color->green, color->blue);
    if (color->index > 7 || !scheme || color->index >= scheme->rgSchemeColor.size()) return kBlack;
    const ColorStruct* entry = scheme->rgSchemeColor[color->index].get();
    return entry ? rgba(entry->red, entry->green, entry->blue) : kBlack;
}

namespace {

template <class T>
bool giveTextStyleDefault(T value, T* place) {
    // A null place is allowed: the caller then learns only that a default exists.
    if (place) *place = value;
    return true;
}

}  // namespace

bool GetDefaultAlignmentForType(int32_t textType, int32_t* alignment) {
    switch (textType) {
        case 0:
        case 1: return giveTextStyleDefault<int32_t>(0, alignment);
        case 5:
        case 6: return giveTextStyleDefault<int32_t>(1, alignment);
        default: return false;
    }
}

bool GetDefaultHasBulletForType(int32_t textType) { return textType == 1; }

// This and the three getters below have no default for any type; they return false and leave the
// output untouched.
bool GetDefaultLineSpacingForType(int32_t, int16_t*) { return false; }

bool GetDefaultSpaceBeforeForType(int32_t, int16_t*) { return false; }

bool GetDefaultSpaceAfterForType(int32_t, int16_t*) { return false; }

bool GetDefaultLeftMarginForType(int32_t, int16_t*) { return false; }

bool GetDefaultFontSizeForType(int32_t textType, int16_t* points) {
    switch (textType) {
        case 0:
        case 6: return giveTextStyleDefault<int16_t>(44, points);
        case 1:
        case 5:
        case 7:
        case 8: return giveTextStyleDefault<int16_t>(32, points);
        default: return false;
    }
}

Ref<String> FontNameFromFontIndexRef(DocumentContainer* document, uint16_t fontIndex) {
    DocumentTextInfoContainer* info = document ? document->documentTextInfo.get() : nullptr;
    FontCollectionContainer* fonts = info ? info->fontCollection.get() : nullptr;
    // The index comes from a record and may lie past the collection; null tells the caller there
    // is no such font.
    if (!fonts || fontIndex >= fonts->rgFontCollectionEntry.size()) return nullptr;
    const FontCollectionEntry* entry = fonts->rgFontCollectionEntry[fontIndex].get();
    if (!entry || !entry->fontEntityAtom) return nullptr;
    return String::create(entry->fontEntityAtom->GetFaceName());
}

uint32_t GetUnicodeStringLength(const char16_t* text) {
    uint32_t length = 0;
    if (text)
        while (text[length] != 0) ++length;
    return length;
}

// The inverse of the distance branch of ParaSpacingToLogicalUnit: 0.5 becomes 288 units and is
// stored as -288, the sign marking it as a distance rather than a percentage.
int16_t LogicalUnitParaSpacing(double inches) {
    double units = inches * 576;
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(units)) units = 0;
    // Rounded half away from zero, then kept in 16 bits as the record holds it.
    const auto rounded = int64_t(std::round(std::clamp(units, -2147483648.0, 2147483647.0)));
    return int16_t(uint16_t(uint64_t(-rounded)));
}

int32_t PlaceholderEnumFromShapeType(int32_t shapeType) {
    // clang-format off
    static constexpr int32_t kPlacementIds[] = {
        0, 13, 14, 15, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    };
    // clang-format on
    return uint32_t(shapeType) < std::size(kPlacementIds) ? kPlacementIds[shapeType] : 0;
}

int32_t TextTypeEnumFromShapeType(int32_t shapeType) {
    // A subtitle placeholder's text is centred body text.
    constexpr int32_t kSubtitleShapeType = 18, kCenterBodyTextType = 5;
    if (shapeType == kSubtitleShapeType) return kCenterBodyTextType;
    // Indexed by shape type, so 3 gives 6; types outside the table give 4, the same as type 0.
    static constexpr int32_t kTextTypes[] = {4, 0, 1, 6, 5, 2};
    return uint32_t(shapeType) < std::size(kTextTypes) ? kTextTypes[shapeType] : 4;
}

int32_t ShapeTypeFromTextTypeEnum(int32_t textType) {
    // Several text types share a shape type, so a round trip can lose detail: 7 and 8 both give 2,
    // which TextTypeEnumFromShapeType turns into 1.
    static constexpr int32_t kShapeTypes[] = {1, 2, 5, 0, 0, 4, 3, 2, 2};
    return uint32_t(textType) < std::size(kShapeTypes) ? kShapeTypes[textType] : 0;
}

TextRun* CreateTextRun(int32_t textType, Paragraph1* paragraph, TextCFRun* run, PPTTraverser* traverser) {
    if (!paragraph) return nullptr;
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    TextRun* textRun = paragraph->NewTextRun(static_cast<uint32_t>(-1));
    uint32_t level = 0;
    // A paragraph that sets no indent level is styled as level 0. Without a traverser the run is
    // returned with no record styling applied.
    if (!style->GetIndentLevel(&level)) level = 0;
    if (traverser) traverser->SetupTextBlockStyleFromTextCFRun(textType, textRun, level, run);
    return textRun;
}

// The header decides when there is one. Otherwise the shape's placeholder position picks a master
// text style, and that style's record instance is the text type.
int32_t GetShapeTextType(TextHeaderAtom* header, PPTTraverser* traverser) {
    constexpr int32_t kOtherTextType = 4;
    if (header) return header->textType;
    TessaryGraphicObjectBase* shape = traverser ? traverser->GetCurrentShape() : nullptr;
    auto* placeholder = shape ? dynamic_cast<PlaceholderAtom*>(shape->m_pCookie) : nullptr;
    if (!placeholder || placeholder->position == -1) return kOtherTextType;
    MainMasterContainer* master = traverser->GetMainMasterContainer();
    // The position comes from the file: one the master has no style for gives the default.
    if (!master || placeholder->position < 0 || size_t(placeholder->position) >= master->rgTextMasterStyle.size())
        return kOtherTextType;
    const TextMasterStyleAtom* atom = master->rgTextMasterStyle[size_t(placeholder->position)].get();
    return atom ? atom->rh_.recInstance : kOtherTextType;
}

}  // namespace tsr::PPTHelper

namespace tsr {

// The paragraph exception's hook while a slide's records are walked into the model: defined with
// the text conversions it applies.
void TextPFException::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    if (!textAlignment || !traverser) return;
    auto* reader = dynamic_cast<PPTTraverser*>(traverser);
    // A nested traverser is not the reader itself, so its direct parent is tried; the search goes
    // no further up.
    if (!reader) reader = dynamic_cast<PPTTraverser*>(traverser->m_pParentTraverser);
    TessaryGraphicObjectBase* shape = reader ? reader->GetCurrentShape() : nullptr;
    Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    Document1* document = text ? text->GetDocument() : nullptr;
    if (!document) return;
    const uint32_t index = reader->GetNextEmbeddedParagraphIndex();
    Section1* section = document->GetSection(0);
    // An index past the last object, or an object that is not a paragraph, gives null and the
    // alignment is dropped.
    auto* paragraph =
        section && index < section->GetObjectCount() ? cast<Paragraph1>(section->GetObject(index)) : nullptr;
    if (!paragraph) return;
    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(
        PPTHelper::TextAlignmentFromTextAlignmentEnum(*textAlignment));
}

}  // namespace tsr
