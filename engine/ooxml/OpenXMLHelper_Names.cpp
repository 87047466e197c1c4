/*
 * Turns attribute text into booleans and numbers and back, and works out the names a package
 * needs: image types and media paths, relationship parts, qualified tag names and the XML
 * declaration. The Ex getters report a missing attribute through -1 or the caller's default, and
 * the plain getters reduce that to false or zero. The setters do nothing for a null tag. The last
 * function looks at the start of a stream and puts its position back.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "engine/ooxml/OpenXMLKeywords.h"

namespace tsr::OpenXMLHelper {

// --- typed attributes --------------------------------------------------------------------

int32_t GetAttributeBooleanEx(const XMLTag* tag, const String* name) {
    const AttributeText value = attributeText(tag, name);
    // Three answers: -1 for a missing attribute, 0 for false and 1 for true.
    if (!value) return -1;
    return boolFromText(value.text) ? 1 : 0;
}

// Compared with 1 because -1 would count as true if it were converted straight to bool.
bool GetAttributeBoolean(const XMLTag* tag, const String* name) { return GetAttributeBooleanEx(tag, name) == 1; }

int32_t GetAttributeNumberEx(const XMLTag* tag, const String* name, int32_t defaultValue) {
    if (!tag) return defaultValue;
    const Ref<String> value = tag->GetUnquotedAttributeValue(name);
    // The default stands in only for a missing tag or attribute; text that is present goes to
    // NumberFromString, whatever it holds.
    return value ? NumberFromString(value.get()) : defaultValue;
}

int32_t GetAttributeNumber(const XMLTag* tag, const String* name) { return GetAttributeNumberEx(tag, name, 0); }

double GetAttributeRealEx(const XMLTag* tag, const String* name, double defaultValue) {
    const AttributeText value = attributeText(tag, name);
    return value ? realFromText(value.text) : defaultValue;
}

double GetAttributeReal(const XMLTag* tag, const String* name) { return GetAttributeRealEx(tag, name, 0.0); }

void SetAttributeBoolean(XMLTag* tag, const String* name, bool value) {
    if (tag) tag->SetAttribute(name, StringFromBool(value).get());
}

void SetAttributeNumber(XMLTag* tag, const String* name, int32_t value) {
    if (tag) tag->SetAttribute(name, StringFromNumber(value).get());
}

void SetAttributeReal(XMLTag* tag, const String* name, double value) {
    if (!tag) return;
    // The file's decimal point is "." whatever separator the user's locale shows.
    std::u16string text;
    // Two decimal places are asked for, so a value with finer digits doesn't read back exactly as
    // it was set.
    RirizoReruzu::AppendDoubleStringWithDecimalPlaces(text, value, 2, false);
    tag->SetAttribute(name, String::create(std::move(text)).get());
}

// --- image types ---------------------------------------------------------------------------

int32_t ImageTypeFromFilename(const String* filename) {
    const Ref<String> extension = RirizoReruzu::GetFileExtension(filename);
    if (!extension) return kImageTypeUnknown;
    struct Known {
        std::u16string_view extension;
        int32_t type;
    };
    // clang-format off
    static constexpr Known kKnown[] = {
        {u"jpeg", kImageTypeJPEG}, {u"jpg", kImageTypeJPEG}, {u"png", kImageTypePNG}, {u"gif", kImageTypeGIF},
        {u"emf", kImageTypeEMF},   {u"wmf", kImageTypeWMF},  {u"pict", kImageTypePICT}, {u"dib", kImageTypeDIB},
        {u"tiff", kImageTypeTIFF},
    };
    // clang-format on
    for (const Known& known : kKnown) {
        // Case is ignored, so "photo.JPG" is a JPEG. An extension outside the table falls through
        // to the unknown type.
        if (ooxml::MatchesKeywordNoCase(extension->view(), known.extension)) return known.type;
    }
    return kImageTypeUnknown;
}

Ref<String> GetImageTypeMediaFormat(int32_t imageType) {
    static constexpr const char16_t* kPatterns[] = {
        u"media/img%d.jpeg", u"media/img%d.png", u"media/img%d.emf",  u"media/img%d.wmf",
        u"media/img%d.pict", u"media/img%d.dib", u"media/img%d.tiff", u"media/img%d.gif",
    };
    if (imageType < kImageTypeJPEG || imageType > kImageTypeGIF) return nullptr;
    // The pattern at imageType - 1 is taken, so the table must keep the order of the constants
    // from kImageTypeJPEG to kImageTypeGIF. The %d is left for the caller to fill with a number.
    return String::literal(kPatterns[imageType - 1]);
}

// --- names and declarations ----------------------------------------------------------------

Ref<String> RelTargetFromTarget(const String* path) {
    // A null path counts as empty and gives "_rels/.rels", the relationships of the package
    // itself.
    const std::u16string_view v = path ? path->view() : std::u16string_view();
    const size_t slash = v.rfind(u'/');
    std::u16string result;
    if (slash == std::u16string_view::npos) {
        result = u"_rels/";
        result += v;
    } else {
        // The folder keeps its slash and _rels goes in before the file name:
        // "ppt/slides/slide1.xml" becomes "ppt/slides/_rels/slide1.xml.rels".
        result = v.substr(0, slash + 1);
        result += u"_rels/";
        result += v.substr(slash + 1);
    }
    result += u".rels";
    return String::create(std::move(result));
}

void SetupXMLHeaderTag(XMLTag* headerTag) {
    if (!headerTag) return;
    headerTag->SetName(String::literal(u"xml"));
    // An XML declaration must list version, encoding and standalone in this order. New attributes
    // go last, so on an empty tag the order of these calls is the order written.
    SetConstantAttribute(headerTag, u"version", u"1.0"_xmlValue);
    SetConstantAttribute(headerTag, u"encoding", u"UTF-8"_xmlValue);
    SetConstantAttribute(headerTag, u"standalone", u"yes"_xmlValue);
}

Ref<String> CreateXMLTagName(const String* prefix, const String* name) {
    std::u16string result;
    // The colon is added only after a real prefix: "a" and "off" give "a:off", while an empty or
    // null prefix gives "off".
    if (prefix && !prefix->empty()) {
        result = prefix->view();
        result += u':';
    }
    if (name) result += name->view();
    return String::create(std::move(result));
}

// --- encrypted packages --------------------------------------------------------------------

bool IsStreamPasswordProtected(BaseBinaryInputStream* stream, ErrorOb* /*unused*/) {
    if (!stream) return false;
    // The test starts at the current position, not at the beginning, so the stream should stand
    // where the package starts.
    const uint32_t start = stream->GetOffset();
    uint8_t bytes[2] = {0, 0};
    bool compound = false;
    // An encrypted package is wrapped in a compound file, which starts with these two bytes, where
    // a plain one is a zip starting with "PK". The second byte is read only if the first fits, and
    // a stream that ends early gives false.
    if (stream->ReadData(bytes, 0, 1) == 1 && bytes[0] == 0xD0) {
        compound = stream->ReadData(bytes, 1, 1) == 1 && bytes[1] == 0xCF;
    }
    // Put back on either outcome, so the caller can open the package from the same place.
    stream->SetOffset(start);
    return compound;
}

}  // namespace tsr::OpenXMLHelper
