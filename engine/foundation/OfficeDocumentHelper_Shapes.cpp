#include "engine/foundation/OfficeDocumentHelper_Shapes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/TextServices.h"

namespace tsr::OfficeDocumentHelper {

namespace {

uint32_t s_ulNextObjectNumber = 0;

struct PresetPair {
    std::u16string_view name;
    int32_t type;
};

// Preset geometry names and their OfficeArt shape types, in the order names are matched.
// clang-format off
constexpr PresetPair kPresets[] = {
    {u"rect", 1}, {u"roundRect", 2}, {u"ellipse", 3}, {u"diamond", 4}, {u"triangle", 5}, {u"rtTriangle", 6},
    {u"parallelogram", 7}, {u"trapezoid", 8}, {u"hexagon", 9}, {u"octagon", 10}, {u"mathPlus", 11}, {u"plus", 11},
    {u"star5", 12}, {u"rightArrow", 13}, {u"homePlate", 15}, {u"cube", 16}, {u"arc", 19}, {u"line", 20},
    {u"plaque", 21}, {u"can", 22}, {u"donut", 23}, {u"straightConnector1", 32}, {u"bentConnector2", 33},
    {u"bentConnector3", 34}, {u"bentConnector4", 35}, {u"bentConnector5", 36}, {u"curvedConnector3", 38},
    {u"callout1", 41}, {u"callout2", 42}, {u"callout3", 43}, {u"accentCallout1", 44}, {u"accentCallout2", 45},
    {u"accentCallout3", 46}, {u"borderCallout1", 47}, {u"borderCallout2", 48}, {u"borderCallout3", 49},
    {u"accentBorderCallout1", 50}, {u"accentBorderCallout2", 51}, {u"accentBorderCallout3", 52}, {u"ribbon", 53},
    {u"ribbon2", 54}, {u"chevron", 55}, {u"pentagon", 56}, {u"noSmoking", 57}, {u"star8", 58}, {u"star16", 59},
    {u"star32", 60}, {u"wedgeRectCallout", 61}, {u"wedgeRoundRectCallout", 62}, {u"wedgeEllipseCallout", 63},
    {u"wave", 64}, {u"foldedCorner", 65}, {u"leftArrow", 66}, {u"downArrow", 67}, {u"upArrow", 68},
    {u"leftRightArrow", 69}, {u"upDownArrow", 70}, {u"irregularSeal1", 71}, {u"irregularSeal2", 72},
    {u"lightningBolt", 73}, {u"heart", 74}, {u"frame", 75}, {u"quadArrow", 76}, {u"leftArrowCallout", 77},
    {u"rightArrowCallout", 78}, {u"upArrowCallout", 79}, {u"downArrowCallout", 80}, {u"leftRightArrowCallout", 81},
    {u"upDownArrowCallout", 82}, {u"quadArrowCallout", 83}, {u"bevel", 84}, {u"leftBracket", 85},
    {u"rightBracket", 86}, {u"leftBrace", 87}, {u"rightBrace", 88}, {u"leftUpArrow", 89}, {u"bentUpArrow", 90},
    {u"bentArrow", 91}, {u"star24", 92}, {u"stripedRightArrow", 93}, {u"notchedRightArrow", 94}, {u"blockArc", 95},
    {u"smileyFace", 96}, {u"verticalScroll", 97}, {u"horizontalScroll", 98}, {u"circularArrow", 99},
    {u"notchedCircularArrow", 100}, {u"uturnArrow", 101}, {u"curvedRightArrow", 102}, {u"curvedLeftArrow", 103},
    {u"curvedUpArrow", 104}, {u"curvedDownArrow", 105}, {u"cloudCallout", 106}, {u"ellipseRibbon", 107},
    {u"ellipseRibbon2", 108}, {u"flowChartProcess", 109}, {u"flowChartDecision", 110},
    {u"flowChartInputOutput", 111}, {u"flowChartPredefinedProcess", 112}, {u"flowChartInternalStorage", 113},
    {u"flowChartDocument", 114}, {u"flowChartMultidocument", 115}, {u"flowChartTerminator", 116},
    {u"flowChartPreparation", 117}, {u"flowChartManualInput", 118}, {u"flowChartManualOperation", 119},
    {u"flowChartConnector", 120}, {u"flowChartPunchedCard", 121}, {u"flowChartPunchedTape", 122},
    {u"flowChartSummingJunction", 123}, {u"flowChartOr", 124}, {u"flowChartCollate", 125}, {u"flowChartSort", 126},
    {u"flowChartExtract", 127}, {u"flowChartMerge", 128}, {u"flowChartOnlineStorage", 130},
    {u"flowChartMagneticTape", 131}, {u"flowChartMagneticDisk", 132}, {u"flowChartMagneticDrum", 133},
    {u"flowChartDisplay", 134}, {u"flowChartDelay", 135}, {u"flowChartAlternateProcess", 176},
    {u"flowChartOffpageConnector", 177}, {u"leftRightUpArrow", 182}, {u"sun", 183}, {u"moon", 184},
    {u"bracketPair", 185}, {u"bracePair", 186}, {u"star4", 187}, {u"doubleWave", 188}, {u"actionButtonBlank", 189},
    {u"actionButtonHome", 190}, {u"actionButtonHelp", 191}, {u"actionButtonInformation", 192},
    {u"actionButtonForwardNext", 193}, {u"actionButtonBackPrevious", 194}, {u"actionButtonEnd", 195},
    {u"actionButtonBeginning", 196}, {u"actionButtonReturn", 197}, {u"actionButtonDocument", 198},
    {u"actionButtonSound", 199}, {u"actionButtonMovie", 200},
};
// clang-format on

}  // namespace

// 0 marks a node that is not a copy of another, so the counter steps over it when it wraps.
uint32_t GetNextObjectNumber() {
    if (++s_ulNextObjectNumber == 0) ++s_ulNextObjectNumber;
    return s_ulNextObjectNumber;
}

uint32_t get_ulNextObjectNumber() { return s_ulNextObjectNumber; }

void set_ulNextObjectNumber(uint32_t value) { s_ulNextObjectNumber = value; }

void SetShapeFillType(OfficeArtSpContainer* container, int32_t fillType, Object*) {
    if (!container) return;
    OfficeArtFOPT* options = container->GetOrCreateShapePrimaryOptions();
    switch (fillType) {
        case 2: OfficeBinaryHelper::SetShapePropertyValue(container, 0x0180, 3); break;
        case 1: OfficeBinaryHelper::SetShapePropertyValue(container, 0x0180, 0); break;
        case 0: {
            options->DeleteProperty(0x0180);
            options->DeleteProperty(0x0181);
            OfficeArtFOPTE* fillStyle = options->GetOrCreateProperty(0x01BF, 0);
            fillStyle->op = (fillStyle->op & ~(uint32_t(1) << 4)) | (uint32_t(1) << 20);
            break;
        }
        default: break;
    }
    OfficeArtFOPTE* shapeBooleans = options->GetOrCreateProperty(0x033F, 0);
    shapeBooleans->op = (shapeBooleans->op & ~uint32_t(1)) | (uint32_t(1) << 16);
}

void SetLineConnectorType(OfficeArtSpContainer* container, int32_t connectorType, OfficeBinaryInfo* info) {
    if (!container) return;
    OfficeArtFSP* shape = OfficeBinaryHelper::GetOrCreateShapeProp(container, info);
    shape->SetInstance(connectorType == 2 ? 34 : connectorType == 1 ? 38 : 20);
    const uint32_t style = uint32_t(MSOCXSTYLEFromConnectorType(connectorType));
    container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(0x0303, style)->op = style;
}

void SetLineConnectionPoint(OfficeArtSpContainer* container, double fraction, Object*) {
    if (!container) return;
    OfficeBinaryHelper::SetShapePropertyValue(container, 0x0147, OfficeBinaryHelper::AdjustValueFromFraction(fraction));
}

uint8_t ImageTypeToMSOBlipType(int32_t imageType) {
    switch (imageType) {
        case 2: return 6;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        case 6: return 7;
        case 7: return 17;
        default: return 5;
    }
}

uint32_t Adler32(const uint8_t* p, size_t length) {
    uint32_t a = 1, b = 0;
    while (length) {
        size_t n = length < 5552 ? length : 5552;  // the longest run before the sums can overflow
        length -= n;
        while (n--) {
            a += *p++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

uint8_t* RFC1950Inflate(uint32_t outputSize, const uint8_t* data, uint32_t length) {
    if (!data || length < 2 + 4) return nullptr;
    const uint8_t cmf = data[0], flg = data[1];
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7) return nullptr;
    if ((uint32_t(cmf) * 256 + flg) % 31 != 0) return nullptr;
    if (flg & 0x20) return nullptr;  // a preset dictionary we do not have
    if (outputSize > ZipHelper::GetZipReadLimits().maxEntrySize) return nullptr;
    if (uint64_t(outputSize) > uint64_t(length) * ZipHelper::kMaxDeflateRatio + 258) return nullptr;
    auto* out = static_cast<uint8_t*>(SafeMalloc(outputSize));
    uint32_t used = 0;
    const auto status = ZipHelper::InflateInto(data + 2, length - 2, out, outputSize, &used);
    bool ok = status == ZipHelper::InflateStatus::Ok && length - 2 - used >= 4;
    if (ok) {
        const uint8_t* t = data + 2 + used;
        const uint32_t expected = uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
        ok = expected == Adler32(out, outputSize);
    }
    if (!ok) {
        std::free(out);
        return nullptr;
    }
    return out;
}

Ref<ImageAttributes1> ImageAttributesFromOABlip(const OfficeArtBlip* blip) {
    auto attributes = make<ImageAttributes1>();
    attributes->m_uiOriginalWidth = 100;
    attributes->m_uiOriginalHeight = 100;
    attributes->m_usXRatio = 1000;
    attributes->m_usYRatio = 1000;
    if (!blip) return attributes;
    const uint8_t* bytes = blip->m_data;
    uint32_t length = bytes ? blip->m_ulDataLength : 0;
    const OfficeArtMetafileHeader* metafile = nullptr;
    if (auto* emf = dynamic_cast<const OfficeArtBlipEMF*>(blip)) {
        attributes->m_type = ImageAttributes1::EMF;
        metafile = emf->metafileHeader.get();
    } else if (auto* wmf = dynamic_cast<const OfficeArtBlipWMF*>(blip)) {
        attributes->m_type = ImageAttributes1::WMF;
        metafile = wmf->metafileHeader.get();
    } else if (dynamic_cast<const OfficeArtBlipPICT*>(blip)) {
        attributes->m_type = ImageAttributes1::PICT;
    } else if (dynamic_cast<const OfficeArtBlipPNG*>(blip)) {
        attributes->m_type = ImageAttributes1::PNG;
    } else if (dynamic_cast<const OfficeArtBlipJPEG*>(blip)) {
        attributes->m_type = ImageAttributes1::JPEG;
    } else if (dynamic_cast<const OfficeArtBlipDIB*>(blip)) {
        attributes->m_type = ImageAttributes1::DIB;
    } else if (dynamic_cast<const OfficeArtBlipTIFF*>(blip)) {
        attributes->m_type = ImageAttributes1::TIFF;
    }
    uint8_t* inflated = nullptr;
    if (metafile && metafile->compression == 0) {
        inflated = RFC1950Inflate(metafile->cbSize, bytes, length);
        bytes = inflated;
        length = inflated ? metafile->cbSize : 0;
    }
    attributes->m_pData_ = Data::create(bytes, bytes ? length : 0);
    std::free(inflated);
    return attributes;
}

int32_t ConnectorTypeFromMSOCXSTYLE(int32_t style) { return style == 2 ? 1 : style == 1 ? 2 : 0; }

int32_t MSOCXSTYLEFromConnectorType(int32_t type) { return type == 1 ? 2 : type == 2 ? 1 : 0; }

uint8_t SectionBreakTypeToSBkc(int32_t type) { return (type >= 1 && type <= 4) ? uint8_t(type) : 0; }

int32_t SBkcToSectionBreakType(uint8_t code) { return (code >= 1 && code <= 4) ? code : 0; }

bool MSOSPTFromPrst(const String* presetName, int32_t* shapeType) {
    auto set = [&](int32_t v) {
        if (shapeType) *shapeType = v;
        return true;
    };
    if (!presetName) return set(1);
    const std::u16string_view name = presetName->view();
    if (name.empty() || text::EqualIgnoringCase(name, u"notPrimitive")) return set(0);
    for (const auto& p : kPresets)
        if (text::EqualIgnoringCase(name, p.name)) return set(p.type);
    return false;
}

Ref<String> PrstFromMSOSPT(int32_t shapeType) {
    if (shapeType <= 0 || shapeType > 202) return String::create(std::u16string_view(u"notPrimitive"));
    if (shapeType == 100) return nullptr;
    if (shapeType == 11) return String::create(std::u16string_view(u"plus"));
    for (const auto& p : kPresets)
        if (p.type == shapeType) return String::create(p.name);
    switch (shapeType) {
        case 14: return String::create(std::u16string_view(u"thickArrow"));
        case 17: return String::create(std::u16string_view(u"balloon"));
        case 18: return String::create(std::u16string_view(u"seal"));
        case 37: return String::create(std::u16string_view(u"curvedConnector2"));
        case 39: return String::create(std::u16string_view(u"curvedConnector4"));
        case 40: return String::create(std::u16string_view(u"curvedConnector5"));
        case 129: return String::create(std::u16string_view(u"flowChartOfflineStorage"));
        case 140: return String::create(std::u16string_view(u"chevron"));
        case 201: return String::create(std::u16string_view(u"hostControl"));
        default: return String::create(std::u16string_view(u"rect"));
    }
}

bool IsLineShape(int32_t code) { return code == 64 || code == 70 || code == 74; }

bool IsRectangleShape(int32_t code) { return code == 44 || code == 45 || code == 46 || code == 111; }

bool IsTriangleShape(int32_t code) { return code == 49 || code == 50; }

bool IsPolygonShape(int32_t code) { return code == 53 || code == 54 || code == 92; }

bool IsComplexShape(int32_t code) {
    if (code < 1 || code > 196) return false;
    switch (code) {
        case 44:
        case 45:
        case 46:
        case 47:
        case 49:
        case 50:
        case 51:
        case 53:
        case 54:
        case 64:
        case 70:
        case 74:
        case 92: return false;
        default: return true;
    }
}

bool IsNonComplexShape(int32_t code) { return !IsComplexShape(code); }

}  // namespace tsr::OfficeDocumentHelper
