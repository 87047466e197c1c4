#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/DML_StyleMatrix.h"
#include "engine/ooxml/DML_Theme.h"
#include "engine/ooxml/DML_Transforms.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/SML_Drawing.h"
#include "engine/ooxml/WML_Drawing.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

// Records in the form drawings.py writes them (see its docstring): "-" for what is absent.
std::string drawingFixtureText(const String* text) { return text ? text->toUTF8() : "-"; }

std::string drawingFixtureCText(const OpenXMLBase* element) {
    return element ? drawingFixtureText(element->m_psCText_.get()) : "-";
}

bool drawingFixtureKeepsTag(const OpenXMLBase* element, std::u16string_view name) {
    OpenXMLKeptSubTags* kept = element ? element->GetUnrecognisedSubTags() : nullptr;
    if (!kept) return false;
    for (XMLTag* tag : *kept) {
        if (tag->MatchName(name)) return true;
    }
    return false;
}

std::string drawingFixturePlacement(const WML_20_4_drawing_Base& drawing, const char* kind) {
    const WML_20_4_extent* extent = drawing.m_pWML_extent_.get();
    const WML_20_4_docPr* docPr = drawing.m_pWML_docPr_.get();
    std::string record =
        std::string(kind) + " " + drawingFixtureText(extent ? extent->m_psCx.get() : nullptr) + " " +
        drawingFixtureText(extent ? extent->m_psCy.get() : nullptr) + " | " +
        drawingFixtureText(drawing.m_psDistT_.get()) + " " + drawingFixtureText(drawing.m_psDistB_.get()) + " " +
        drawingFixtureText(drawing.m_psDistL_.get()) + " " + drawingFixtureText(drawing.m_psDistR_.get()) + " | ";
    for (const Ref<String>* text : {&docPr->m_psId, &docPr->m_psName, &docPr->m_psDescr})
        record += drawingFixtureText(text->get()) + " | ";
    return record;
}

// Each "wp:inline" and "wp:anchor" of the tree, in document order, through the factories the
// word-processing drawing code calls.
void drawingFixtureDocumentRecords(XMLTag* tag, std::vector<std::string>& records) {
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child->MatchName(std::u16string_view(u"wp:inline"))) {
            Ref<WML_20_4_inline> drawing = WML_20_4_inline::ParseInline(child, nullptr);
            EXPECT_TRUE(testing::ConservationDifferences(drawing.get(), "WML_20_4_inline").empty());
            const WML_20_4_extent* extent = drawing->m_pWML_extent_.get();
            // The size as the drawing code reads it: the extent's texts as integers.
            records.push_back(
                drawingFixturePlacement(*drawing, "inline") + "- - | " +
                (drawingFixtureKeepsTag(drawing->m_pDML_graphic_.get(), u"a:graphicData") ? "graphicData" : "-") +
                " | " + std::to_string(OpenXMLHelper::NumberFromString(extent->m_psCx.get())) + " " +
                std::to_string(OpenXMLHelper::NumberFromString(extent->m_psCy.get())));
        } else if (child->MatchName(std::u16string_view(u"wp:anchor"))) {
            Ref<WML_20_4_anchor> drawing = WML_20_4_anchor::ParseAnchor(child, nullptr);
            EXPECT_TRUE(testing::ConservationDifferences(drawing.get(), "WML_20_4_anchor").empty());
            auto offset = [](const auto& position) {
                return position && position->m_pWML_posOffset
                           ? drawingFixtureText(position->m_pWML_posOffset->m_psPosOffset.get())
                           : std::string("-");
            };
            records.push_back(
                drawingFixturePlacement(*drawing, "anchor") + offset(drawing->m_pWML_positionH) + " " +
                offset(drawing->m_pWML_positionV) + " | " +
                (drawingFixtureKeepsTag(drawing->m_pDML_graphic_.get(), u"a:graphicData") ? "graphicData" : "-") +
                " | -");
        } else {
            drawingFixtureDocumentRecords(child, records);
        }
    }
}

// A start or end marker: its four texts as written.
template <class Marker>
std::string drawingFixtureMarker(const Marker* marker) {
    if (!marker) return "- - - -";
    std::string text;
    for (const OpenXMLBase* part : {static_cast<const OpenXMLBase*>(marker->m_pSML_col.get()),
                                    static_cast<const OpenXMLBase*>(marker->m_pSML_colOff.get()),
                                    static_cast<const OpenXMLBase*>(marker->m_pSML_row.get()),
                                    static_cast<const OpenXMLBase*>(marker->m_pSML_rowOff.get())})
        text += (text.empty() ? "" : " ") + drawingFixtureCText(part);
    return text;
}

std::vector<std::string> drawingFixtureSheetRecords(XMLTag* root) {
    Ref<SML_wsDr> drawing = SML_wsDr::ParseSML_wsDr(root, nullptr);
    EXPECT_TRUE(testing::ConservationDifferences(drawing.get(), "SML_wsDr").empty());
    std::vector<std::string> records;
    for (const Ref<SML_anchor_Base>& anchor : drawing->m_pAnchors) {
        const auto* two = dynamic_cast<const SML_twoCellAnchor*>(anchor.get());
        std::string record = anchor->m_pXMLTag->GetName_()->toUTF8().substr(4) + " " +
                             drawingFixtureText(two ? two->m_psEditAs.get() : nullptr) + " | " +
                             drawingFixtureMarker(anchor->m_pSML_from_.get()) + " | " +
                             drawingFixtureMarker(two ? two->m_pSML_to.get() : nullptr) + " | ";
        const SML_xfrm* xfrm = anchor->m_pSML_graphicFrame_ ? anchor->m_pSML_graphicFrame_->m_pSML_xfrm.get() : nullptr;
        const DML_20_1_7_off* off = xfrm ? xfrm->m_pSML_off.get() : nullptr;
        const DML_20_1_7_ext* ext = xfrm ? xfrm->m_pSML_ext.get() : nullptr;
        record += drawingFixtureText(off ? off->m_psX.get() : nullptr) + " " +
                  drawingFixtureText(off ? off->m_psY.get() : nullptr) + " " +
                  drawingFixtureText(ext ? ext->m_psCx.get() : nullptr) + " " +
                  drawingFixtureText(ext ? ext->m_psCy.get() : nullptr);
        records.push_back(record);
    }
    return records;
}

std::vector<std::string> drawingFixtureThemeRecords(XMLDocument* document) {
    Ref<DML_20_1_6_theme> theme = DML_20_1_6_theme::ParseTheme(document, nullptr);
    EXPECT_TRUE(testing::ConservationDifferences(theme.get(), "DML_20_1_6_theme").empty());
    const DML_20_1_6_clrScheme* scheme = theme->m_themeElements ? theme->m_themeElements->m_clrScheme.get() : nullptr;
    if (!scheme) return {"no colour scheme"};
    const std::pair<const char*, const DML_20_1_4_1_Base*> slots[] = {
        {"dk1", scheme->m_dk1.get()},         {"lt1", scheme->m_lt1.get()},
        {"dk2", scheme->m_dk2.get()},         {"lt2", scheme->m_lt2.get()},
        {"accent1", scheme->m_accent1.get()}, {"accent2", scheme->m_accent2.get()},
        {"accent3", scheme->m_accent3.get()}, {"accent4", scheme->m_accent4.get()},
        {"accent5", scheme->m_accent5.get()}, {"accent6", scheme->m_accent6.get()},
        {"hlink", scheme->m_hlink.get()},     {"folHlink", scheme->m_folHlink.get()},
    };
    std::vector<std::string> records;
    for (const auto& [name, slot] : slots) {
        std::string model = "- -";
        if (slot && slot->m_sysClr) {
            const String* last = slot->m_sysClr->m_psLastClr.get();
            model = "sysClr " + drawingFixtureText(last ? last : slot->m_sysClr->m_psVal_.get());
        } else if (slot && slot->m_srgbClr) {
            model = "srgbClr " + drawingFixtureText(slot->m_srgbClr->m_psVal_.get());
        } else if (slot && slot->m_schemeClr) {
            model = "schemeClr " + drawingFixtureText(slot->m_schemeClr->m_psVal_.get());
        }
        records.push_back(std::string(name) + " " + model);
    }
    return records;
}

void drawingFixtureJsonList(const std::string& key, const std::vector<std::string>& records, std::string& json) {
    json += std::string(json.empty() ? "{\n" : ",\n") + " \"" + key + "\": [";
    for (size_t i = 0; i < records.size(); ++i) json += std::string(i ? "," : "") + "\n  \"" + records[i] + "\"";
    json += records.empty() ? "]" : "\n ]";
}

// Word-processing pictures from python-docx and LibreOffice, a workbook's drawing part from
// openpyxl re-saved by LibreOffice (and openpyxl's own, in a default namespace), and their theme
// parts: what the element classes read equals what lxml, python-docx and openpyxl read.
TEST(DrawingFixture, PlacementsAnchorsAndThemesEqualThePythonReaders) {
    const std::regex parts("^(word/document\\.xml|xl/drawings/[^/]*\\.xml|(word|xl)/theme/[^/]*\\.xml)$");
    std::string json;
    // In the script's key order: package and part name, sorted.
    for (const char* package : {"charts_openpyxl.xlsx", "drawing_anchor.docx", "drawing_charts.xlsx",
                                "drawing_inline.docx", "drawing_inline_lo.docx"}) {
        for (const testing::ElementFixturePart& part : testing::ReadElementFixtureParts(package, parts)) {
            const std::string key = std::string(package) + " " + part.name;
            XMLTag* root = part.document->GetRootTag();
            if (part.name == "word/document.xml") {
                std::vector<std::string> records;
                drawingFixtureDocumentRecords(root, records);
                drawingFixtureJsonList(key, records, json);
            } else if (part.name.find("/drawings/") != std::string::npos) {
                drawingFixtureJsonList(key, drawingFixtureSheetRecords(root), json);
            } else {
                drawingFixtureJsonList(key, drawingFixtureThemeRecords(part.document.get()), json);
            }
        }
    }
    json += "\n}\n";
    testing::ExpectFixtureJsonLines(json, "drawings.json");
}

}  // namespace
}  // namespace tsr
