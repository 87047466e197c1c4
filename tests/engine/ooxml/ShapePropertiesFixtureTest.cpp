#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ooxml/DML_ChoiceBases.h"
#include "engine/ooxml/DML_Effects.h"
#include "engine/ooxml/DML_Fills.h"
#include "engine/ooxml/DML_Geometry.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/DML_Transforms.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// One shape or group shape properties tag, as the fixture script records what lxml reads of it
// (see shape_properties.py beside the packages): text or null per key.
using ShapePropertiesRecord = std::map<std::string, std::optional<std::string>>;

std::optional<std::string> shapePropertiesText(const Ref<String>& text) {
    if (!text) return std::nullopt;
    return text->toUTF8();
}

// The fill fields that are set, named by their element, in the script's order.
std::string shapePropertiesFills(const std::vector<std::pair<const char*, bool>>& fills) {
    std::string names;
    for (const auto& [name, set] : fills) {
        if (set) names += (names.empty() ? "" : " ") + std::string(name);
    }
    return names;
}

// The colour of a solid fill: of the models it holds, the one written last.
std::optional<std::string> shapePropertiesColour(const DML_20_1_8_solidFill* fill) {
    if (!fill || !fill->m_pXMLTag) return std::nullopt;
    const OpenXMLBase* models[] = {fill->m_hslClr.get(),   fill->m_prstClr.get(), fill->m_schemeClr.get(),
                                   fill->m_scrgbClr.get(), fill->m_srgbClr.get(), fill->m_sysClr.get()};
    std::optional<std::string> colour;
    for (uint32_t i = 0; i < fill->m_pXMLTag->GetSubTagCount(); ++i) {
        XMLTag* child = fill->m_pXMLTag->GetSubTag(i);
        for (const OpenXMLBase* model : models) {
            if (model && model->m_pXMLTag == child) {
                colour = child->GetName_()->toUTF8() + " " + (model->m_psVal_ ? model->m_psVal_->toUTF8() : "None");
            }
        }
    }
    return colour;
}

// A line end's attributes, which it keeps rather than reads, in document order.
std::optional<std::string> shapePropertiesLineEnd(const OpenXMLBase* end) {
    if (!end) return std::nullopt;
    std::string text;
    if (OpenXMLKeptAttributes* attributes = end->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *attributes) {
            text += (text.empty() ? "" : " ") + attribute->GetName_()->toUTF8() + "=" +
                    attribute->GetUnquotedValue(true)->toUTF8();
        }
    }
    return text;
}

// The shadow's attributes from its fields, name=value sorted by name.
std::optional<std::string> shapePropertiesShadow(const DML_20_1_8_effectLst* effects) {
    if (!effects || !effects->m_outerShdw) return std::nullopt;
    std::map<std::string, std::string> read;
    for (const testing::ReflectedClass* cls : testing::ReflectedChain("DML_20_1_8_outerShdw")) {
        for (const testing::ReflectedField& field : cls->fields) {
            if (field.kind != testing::ReflectedKind::Text) continue;
            if (const String* text = field.text(effects->m_outerShdw.get())) {
                read[String::create(std::u16string_view(field.name))->toUTF8()] = text->toUTF8();
            }
        }
    }
    std::string text;
    for (const auto& [name, value] : read) text += (text.empty() ? "" : " ") + name + "=" + value;
    return text;
}

ShapePropertiesRecord shapePropertiesRecordOf(XMLTag* tag, std::vector<std::string>& differences,
                                              std::vector<std::pair<std::string, std::string>>& inventory) {
    ShapePropertiesRecord r;
    const bool group = tag->GetName_()->toUTF8().ends_with(":grpSpPr");
    Ref<DML_20_1_2_2_SpPrBase> properties;
    Ref<DML_20_1_7_XfrmBase> xfrm;
    Ref<DML_20_1_7_5_xfrm> groupXfrm;
    Ref<DML_20_1_2_2_spPr> shape;
    if (group) {
        Ref<DML_20_1_2_2_grpSpPr> made = DML_20_1_2_2_grpSpPr::ParseGrpSpPr(tag, nullptr);
        xfrm = groupXfrm = made->m_xfrm;
        properties = made;
    } else {
        shape = DML_20_1_2_2_spPr::ParseSpPr(tag, nullptr);
        xfrm = shape->m_xfrm;
        properties = shape;
    }
    const std::vector<std::string> lost =
        testing::ConservationDifferences(properties.get(), group ? "DML_20_1_2_2_grpSpPr" : "DML_20_1_2_2_spPr");
    differences.insert(differences.end(), lost.begin(), lost.end());
    testing::CollectUnrecognised(properties.get(), group ? "DML_20_1_2_2_grpSpPr" : "DML_20_1_2_2_spPr", inventory);

    r["tag"] = tag->GetName_()->toUTF8();
    r["fills"] = shapePropertiesFills({{"a:blipFill", bool(properties->m_blipFill_)},
                                       {"a:gradFill", bool(properties->m_gradFill_)},
                                       {"a:grpFill", bool(properties->m_grpFill_)},
                                       {"a:noFill", bool(properties->m_noFill_)},
                                       {"a:pattFill", bool(properties->m_pattFill_)},
                                       {"a:solidFill", bool(properties->m_solidFill_)}});
    r["fillColour"] = shapePropertiesColour(properties->m_solidFill_.get());
    r["outerShdw"] = shapePropertiesShadow(properties->m_effectLst_.get());

    const DML_20_1_2_2_ln* ln = shape ? shape->m_ln.get() : nullptr;
    for (const char* key : {"lnW", "lnCap", "lnCmpd", "lnFills", "lnColour", "lnDash", "lnHeadEnd", "lnTailEnd",
                            "lnJoin", "lnCustDash"}) {
        r[key] = std::nullopt;
    }
    if (ln) {
        r["lnW"] = shapePropertiesText(ln->m_psW);
        r["lnCap"] = shapePropertiesText(ln->m_psCap);
        r["lnCmpd"] = shapePropertiesText(ln->m_psCmpd);
        r["lnFills"] = shapePropertiesFills({{"a:gradFill", bool(ln->m_gradFill)},
                                             {"a:noFill", bool(ln->m_noFill)},
                                             {"a:pattFill", bool(ln->m_pattFill)},
                                             {"a:solidFill", bool(ln->m_solidFill)}});
        r["lnColour"] = shapePropertiesColour(ln->m_solidFill.get());
        r["lnDash"] = ln->m_prstDash ? shapePropertiesText(ln->m_prstDash->m_psVal_) : std::nullopt;
        r["lnHeadEnd"] = shapePropertiesLineEnd(ln->m_headEnd.get());
        r["lnTailEnd"] = shapePropertiesLineEnd(ln->m_tailEnd.get());
        r["lnJoin"] = shapePropertiesFills(
            {{"a:bevel", bool(ln->m_bevel)}, {"a:miter", bool(ln->m_miter)}, {"a:round", bool(ln->m_round)}});
        if (ln->m_custDash) {
            const DML_20_1_8_ds* stop = ln->m_custDash->m_ds.get();
            r["lnCustDash"] = stop ? shapePropertiesText(stop->m_psD).value_or("None") + " " +
                                         shapePropertiesText(stop->m_psSp).value_or("None")
                                   : "";
        }
    }

    const DML_20_1_7_off* off = xfrm ? xfrm->m_off.get() : nullptr;
    const DML_20_1_7_ext* ext = xfrm ? xfrm->m_ext.get() : nullptr;
    r["rot"] = xfrm ? shapePropertiesText(xfrm->m_psRot) : std::nullopt;
    r["flipH"] = xfrm ? shapePropertiesText(xfrm->m_psFlipH) : std::nullopt;
    r["offX"] = off ? shapePropertiesText(off->m_psX) : std::nullopt;
    r["offY"] = off ? shapePropertiesText(off->m_psY) : std::nullopt;
    r["extCx"] = ext ? shapePropertiesText(ext->m_psCx) : std::nullopt;
    r["extCy"] = ext ? shapePropertiesText(ext->m_psCy) : std::nullopt;
    // A shape's transform keeps a child space as tags, so only a group's can give these.
    r["chOffX"] = groupXfrm && groupXfrm->m_chOff ? shapePropertiesText(groupXfrm->m_chOff->m_psX) : std::nullopt;
    r["chExtCx"] = groupXfrm && groupXfrm->m_chExt ? shapePropertiesText(groupXfrm->m_chExt->m_psCx) : std::nullopt;

    // The preset name and the custom geometry's content are kept by their geometry objects.
    r["prst"] = std::nullopt;
    if (shape && shape->m_prstGeom && shape->m_prstGeom->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *shape->m_prstGeom->GetUnrecognisedAttributes()) {
            if (attribute->GetName_()->toUTF8() == "prst") r["prst"] = attribute->GetUnquotedValue(true)->toUTF8();
        }
    }
    r["custGeom"] = std::nullopt;
    if (shape && shape->m_custGeom) {
        std::string names;
        if (OpenXMLKeptSubTags* kept = shape->m_custGeom->GetUnrecognisedSubTags()) {
            for (XMLTag* child : *kept) names += (names.empty() ? "" : " ") + child->GetName_()->toUTF8();
        }
        r["custGeom"] = names;
    }
    return r;
}

void collectShapePropertiesTags(XMLTag* tag, std::vector<XMLTag*>& found) {
    const std::string name = tag->GetName_()->toUTF8();
    if (name == "p:spPr" || name == "pic:spPr" || name == "wps:spPr" || name == "p:grpSpPr") found.push_back(tag);
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) collectShapePropertiesTags(tag->GetSubTag(i), found);
}

// Written as the script's json.dump with sorted keys and one space of indent per level.
void appendShapePropertiesRecord(const ShapePropertiesRecord& r, std::string& out) {
    out += "   {";
    bool first = true;
    for (const auto& [key, value] : r) {
        out += std::string(first ? "\n" : ",\n") + "    \"" + key + "\": " + (value ? "\"" + *value + "\"" : "null");
        first = false;
    }
    out += "\n   }";
}

// Every shape and group shape properties tag of the packages LibreOffice wrote reads, through
// the factories other readers call, what lxml reads of the same tag.
TEST(ShapePropertiesFixtures, ReadAsLxmlReadsThem) {
    const std::regex allParts("\\.xml$");
    // The layouts and master of the shapes package repeat what elements.pptx already covers.
    const std::regex slideParts("^ppt/slides/.*\\.xml$");
    std::string json = "{";
    std::vector<std::string> differences;
    std::vector<std::pair<std::string, std::string>> inventory;
    size_t tags = 0;
    bool firstPackage = true;
    for (const char* package : {"elements.docx", "elements.pptx", "elements.xlsx", "picture.docx", "shapes.pptx"}) {
        json += std::string(firstPackage ? "\n" : ",\n") + " \"" + package + "\": {";
        firstPackage = false;
        bool firstPart = true;
        for (const testing::ElementFixturePart& part : testing::ReadElementFixtureParts(
                 package, std::string_view(package) == "shapes.pptx" ? slideParts : allParts)) {
            std::vector<XMLTag*> found;
            collectShapePropertiesTags(part.document->GetRootTag(), found);
            if (found.empty()) continue;
            json += std::string(firstPart ? "\n" : ",\n") + "  \"" + part.name + "\": [";
            firstPart = false;
            for (size_t i = 0; i < found.size(); ++i) {
                json += i ? ",\n" : "\n";
                appendShapePropertiesRecord(shapePropertiesRecordOf(found[i], differences, inventory), json);
            }
            tags += found.size();
            json += "\n  ]";
        }
        json += firstPart ? "}" : "\n }";
    }
    json += "\n}\n";
    testing::ExpectFixtureJsonLines(json, "shape_properties.json");
    if (::testing::Test::HasFatalFailure()) return;
    // Counted with lxml: every shape, picture and group of the slides, layouts, master and the
    // .docx files, and the twelve of the shapes slide.
    EXPECT_EQ(tags, 110u);
    EXPECT_TRUE(differences.empty()) << differences.front();
    // What stays unrecognised is only what these classes keep by design: the preset name and its
    // adjust list, the line ends' attributes and the custom geometry's children.
    const std::vector<std::pair<std::string, std::string>> expectedUnrecognised = {
        {"DML_20_1_9_prstGeom", "@prst"},     {"DML_20_1_9_prstGeom", "a:avLst"}, {"DML_20_1_8_headEnd", "@len"},
        {"DML_20_1_8_headEnd", "@type"},      {"DML_20_1_8_headEnd", "@w"},       {"DML_20_1_8_tailEnd", "@len"},
        {"DML_20_1_8_tailEnd", "@type"},      {"DML_20_1_8_tailEnd", "@w"},       {"DML_20_1_9_custGeom", "a:avLst"},
        {"DML_20_1_9_custGeom", "a:gdLst"},   {"DML_20_1_9_custGeom", "a:ahLst"}, {"DML_20_1_9_custGeom", "a:rect"},
        {"DML_20_1_9_custGeom", "a:pathLst"},
    };
    EXPECT_EQ(inventory, expectedUnrecognised);
}

}  // namespace
}  // namespace tsr
