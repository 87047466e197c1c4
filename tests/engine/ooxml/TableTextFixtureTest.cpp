/*
 * Turns a presentation's slide and theme and a separate table style part into lines of text and
 * compares them, as JSON, with a stored result. The slide and theme walkers descend from the root
 * tag until they meet an element they know, parse it with its factory and append records; the
 * table styles are parsed as a whole list. Differences found by the conservation check are
 * gathered in one shared list that must end empty. Field order, separators and the "-" for an
 * absent value are part of the comparison, so a change to a record's layout needs the same change
 * in the stored file.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/A4_1_CT_TextBody.h"
#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/DML_StyleMatrix.h"
#include "engine/ooxml/DML_TableStyles.h"
#include "engine/ooxml/DML_Tables.h"
#include "engine/ooxml/DML_Text.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// The records of table_text.py (see the NOTE beside it), built from the element objects.
std::string tableFixtureText(const Ref<String>& text) { return text ? text->toUTF8() : "-"; }

// Joins with single spaces the names of the direct children that pass the filter. A null tag gives
// an empty string, since the loop condition tests it before counting.
std::string tableFixtureNames(const XMLTag* tag, bool (*keep)(const std::string&)) {
    std::string names;
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i) {
        const std::string name = tag->GetSubTag(i)->GetName_()->toUTF8();
        if (keep(name)) names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

// The border objects of the cell properties, named by their tags, in document order.
std::string tableFixtureBorders(const DML_21_1_3_tcPr* properties) {
    // Missing properties give an empty string, the same as properties without borders.
    if (!properties) return "";
    const OpenXMLBase* borders[] = {properties->m_lnL.get(),      properties->m_lnR.get(),
                                    properties->m_lnT.get(),      properties->m_lnB.get(),
                                    properties->m_lnTlToBr.get(), properties->m_lnBlToTr.get()};
    std::string names;
    // The tags are the outer loop so that the result follows the document: a:lnR written before
    // a:lnL gives "a:lnR a:lnL", although the array has them the other way round. Objects are
    // matched by tag address, so only the tag that a field's object stands on is named.
    for (uint32_t i = 0; i < properties->m_pXMLTag->GetSubTagCount(); ++i) {
        for (const OpenXMLBase* border : borders) {
            if (border && border->m_pXMLTag == properties->m_pXMLTag->GetSubTag(i)) {
                names += (names.empty() ? "" : " ") + border->m_pXMLTag->GetName_()->toUTF8();
            }
        }
    }
    return names;
}

// A cell's paragraphs as the chart text body would take them from the same children.
size_t tableFixtureParagraphs(const DML_20_1_2_2_txBody* body) {
    // No text body counts as no paragraphs.
    if (!body) return 0;
    Ref<A4_1_CT_TextBody> text = make<A4_1_CT_TextBody>();
    for (uint32_t i = 0; i < body->m_pXMLTag->GetSubTagCount(); ++i) {
        // Each child is offered in turn and the answer is ignored, because the body turns down
        // names it does not know without changing. Children a:bodyPr, a:lstStyle, a:p, a:p give 2.
        text->ParseSubTag(body->m_pXMLTag->GetSubTag(i), nullptr);
    }
    return text->m_pPs.size();
}

// Walks down from any tag and adds the records of each a:tbl it meets, in document order. A table
// ends the descent, so its own content is reached only through the parsed objects.
void tableFixtureSlide(XMLTag* tag, std::vector<std::string>& records, std::vector<std::string>& lost) {
    if (tag->GetName_()->toUTF8() != "a:tbl") {
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) tableFixtureSlide(tag->GetSubTag(i), records, lost);
        return;
    }
    Ref<DML_21_1_3_tbl> table = DML_21_1_3_tbl::ParseTbl(tag, nullptr);
    // The check runs on the table object while it is alive; what is carried out of this function
    // is text only.
    const std::vector<std::string> differences = testing::ConservationDifferences(table.get(), "DML_21_1_3_tbl");
    lost.insert(lost.end(), differences.begin(), differences.end());
    const DML_21_1_3_tblPr* properties = table->m_tblPr.get();
    // One line for the table: firstRow, bandRow and the number of rows. With firstRow="1", no
    // bandRow and three rows it reads "tbl 1 - 3". A missing a:tblPr looks the same as one with
    // both attributes absent.
    records.push_back("tbl " + (properties ? tableFixtureText(properties->m_psFirstRow) : "-") + " " +
                      (properties ? tableFixtureText(properties->m_psBandRow) : "-") + " " +
                      std::to_string(table->m_pTrs.size()));
    for (const Ref<DML_21_1_3_tr>& row : table->m_pTrs) {
        records.push_back("tr " + tableFixtureText(row->m_psH) + " " + std::to_string(row->m_pTcs.size()));
        for (const Ref<DML_21_1_3_tc>& cell : row->m_pTcs) {
            const DML_21_1_3_tcPr* pr = cell->m_tcPr.get();
            // Reads one string field of the cell properties by member pointer, so the test for
            // missing properties stands in one place and gives "-" for each field.
            auto field = [&](Ref<String> DML_21_1_3_tcPr::*member) {
                return pr ? tableFixtureText(pr->*member) : std::string("-");
            };
            // Four groups parted by bars: spans and merges, margins with anchor and direction,
            // borders, paragraph count. A cell with gridSpan="2", marL="91440", anchor="ctr", one
            // a:lnL and one paragraph reads "tc 2 - - - | 91440 - - - ctr - | a:lnL | 1".
            records.push_back("tc " + tableFixtureText(cell->m_psGridSpan) + " " + tableFixtureText(cell->m_psRowSpan) +
                              " " + tableFixtureText(cell->m_psHMerge) + " " + tableFixtureText(cell->m_psVMerge) +
                              " | " + field(&DML_21_1_3_tcPr::m_psMarL) + " " + field(&DML_21_1_3_tcPr::m_psMarR) +
                              " " + field(&DML_21_1_3_tcPr::m_psMarT) + " " + field(&DML_21_1_3_tcPr::m_psMarB) + " " +
                              field(&DML_21_1_3_tcPr::m_psAnchor) + " " + field(&DML_21_1_3_tcPr::m_psVert) + " | " +
                              tableFixtureBorders(pr) + " | " +
                              std::to_string(tableFixtureParagraphs(cell->m_txBody.get())));
        }
    }
}

// Names the fills in list order by the tags they were read from. The list must not be null; an
// empty one gives an empty string.
std::string tableFixtureFills(const DML_20_1_4_FillStyleLstBase* list) {
    std::string names;
    for (const Ref<DML_20_1_Base>& fill : list->m_pFillStyles) {
        names += (names.empty() ? "" : " ") + fill->m_pXMLTag->GetName_()->toUTF8();
    }
    return names;
}

// The style matrix's records, then the font scheme's, as the script writes them whatever the
// order of the two in the theme.
void tableFixtureTheme(XMLTag* tag, std::vector<std::string>& records, std::vector<std::string>& fonts,
                       std::vector<std::string>& lost) {
    // The two schemes end the descent, and any other element is only passed through to its
    // children.
    const std::string name = tag->GetName_()->toUTF8();
    if (name == "a:fmtScheme") {
        Ref<DML_20_1_4_1_fmtScheme> scheme = DML_20_1_4_1_fmtScheme::ParseFmtScheme(tag, nullptr);
        auto children = [](const OpenXMLBase* list) {
            return tableFixtureNames(list ? list->m_pXMLTag : nullptr, [](const std::string&) { return true; });
        };
        // The four lists of the scheme are used without a test for null, so the theme being read
        // has to have all of them.
        records.push_back("fillStyleLst " + tableFixtureFills(scheme->m_fillStyleLst.get()));
        records.push_back("bgFillStyleLst " + tableFixtureFills(scheme->m_bgFillStyleLst.get()));
        // The lists of lines and effect styles hold objects only for their own children.
        std::string lines;
        for (size_t i = 0; i < scheme->m_lnStyleLst->m_pLns.size(); ++i) lines += i ? " a:ln" : "a:ln";
        // The names built from the line objects must equal those of the list's real child tags, so
        // a child without an object, or one of another name, is reported here. The walk goes on
        // after a mismatch.
        EXPECT_EQ(lines, children(scheme->m_lnStyleLst.get()));
        records.push_back("lnStyleLst " + lines);
        std::string effects;
        for (size_t i = 0; i < scheme->m_effectStyleLst->m_pEffectStyles.size(); ++i) {
            effects += i ? " a:effectStyle" : "a:effectStyle";
        }
        records.push_back("effectStyleLst " + effects);
        const std::vector<std::string> d = testing::ConservationDifferences(scheme.get(), "DML_20_1_4_1_fmtScheme");
        lost.insert(lost.end(), d.begin(), d.end());
        return;
    }
    if (name == "a:fontScheme") {
        Ref<DML_20_1_4_1_fontScheme> scheme = DML_20_1_4_1_fontScheme::ParseFontScheme(tag, nullptr);
        // The major fonts come before the minor ones whatever their order in the tag. Both
        // collections have to be present.
        for (const auto& [label, collection] :
             {std::pair<const char*, const DML_20_1_4_1_FontBase*>{"majorFont", scheme->m_majorFont.get()},
              {"minorFont", scheme->m_minorFont.get()}}) {
            // A collection without a:latin and one whose a:latin has no typeface both show "-".
            // With typeface "T" and two entries in the font list the line is "majorFont T 2".
            fonts.push_back(std::string(label) + " " +
                            (collection->m_latin ? tableFixtureText(collection->m_latin->m_psTypeface) : "-") + " " +
                            std::to_string(collection->m_pFonts.size()));
        }
        const std::vector<std::string> d = testing::ConservationDifferences(scheme.get(), "DML_20_1_4_1_fontScheme");
        lost.insert(lost.end(), d.begin(), d.end());
        return;
    }
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) tableFixtureTheme(tag->GetSubTag(i), records, fonts, lost);
}

// The text colour the import reads: of the colour fields set, the one whose tag was written last.
std::string tableFixtureColour(const DML_20_1_4_2_tcTxStyle* text) {
    // Two dashes, not one, because the result fills two places in the record: the colour's tag
    // name and its value.
    if (!text) return "- -";
    const OpenXMLBase* colours[] = {text->m_hslClr.get(),   text->m_prstClr.get(), text->m_schemeClr.get(),
                                    text->m_scrgbClr.get(), text->m_srgbClr.get(), text->m_sysClr.get()};
    std::string found = "- -";
    // Each kind of colour has its own field, so several can be set at once; the search does not
    // stop at the first match, and a later tag overwrites an earlier one. An a:schemeClr followed
    // by an a:srgbClr of "112233" gives "a:srgbClr 112233". Only direct children are compared,
    // which leaves out a colour inside a:fontRef.
    for (uint32_t i = 0; i < text->m_pXMLTag->GetSubTagCount(); ++i) {
        for (const OpenXMLBase* colour : colours) {
            if (colour && colour->m_pXMLTag == text->m_pXMLTag->GetSubTag(i)) {
                found = colour->m_pXMLTag->GetName_()->toUTF8() + " " + tableFixtureText(colour->m_psVal_);
            }
        }
    }
    return found;
}

// Gives one line for each style, followed by one for each of its parts. The list must not be null.
std::vector<std::string> tableFixtureStyles(const DML_20_1_4_2_tblStyleLst* list) {
    std::vector<std::string> records;
    for (const Ref<DML_20_1_4_2_tblStyle>& style : list->m_pTblStyles) {
        records.push_back("tblStyle " + tableFixtureText(style->m_psStyleId) + " " +
                          tableFixtureText(style->m_psStyleName));
        // The table background is not among these, so it gets no record.
        const DML_20_1_4_2_bandBase* parts[] = {
            style->m_wholeTbl.get(), style->m_band1H.get(),   style->m_band1V.get(),   style->m_band2H.get(),
            style->m_band2V.get(),   style->m_firstCol.get(), style->m_firstRow.get(), style->m_lastCol.get(),
            style->m_lastRow.get(),  style->m_neCell.get(),   style->m_nwCell.get(),   style->m_seCell.get(),
            style->m_swCell.get()};
        // As with the borders, the outer loop over the tags puts the parts in document order, and
        // a tag that no field's object stands on is passed over.
        for (uint32_t i = 0; i < style->m_pXMLTag->GetSubTagCount(); ++i) {
            for (const DML_20_1_4_2_bandBase* part : parts) {
                if (!part || part->m_pXMLTag != style->m_pXMLTag->GetSubTag(i)) continue;
                const DML_20_1_4_2_tcTxStyle* text = part->m_tcTxStyle.get();
                // A part without a cell style, one without a fill and one with an empty fill all
                // end in nothing after the bar.
                const DML_20_1_4_2_fill* fill = part->m_tcStyle ? part->m_tcStyle->m_fill.get() : nullptr;
                // A part with b="on", the colour above and two fills reads "a:wholeTbl on -
                // a:srgbClr 112233 | a:noFill a:solidFill"; one without a text style starts with
                // four dashes after its name.
                records.push_back(part->m_pXMLTag->GetName_()->toUTF8() + " " +
                                  (text ? tableFixtureText(text->m_psB) : "-") + " " +
                                  (text ? tableFixtureText(text->m_psI) : "-") + " " + tableFixtureColour(text) +
                                  " | " + (fill ? tableFixtureFills(fill) : ""));
            }
        }
    }
    return records;
}

// Appends one key with its array, one record to a line, in the layout of the stored file. Records
// are put between the quotes as they are, so they have to be free of characters that JSON escapes.
void appendTableFixtureKey(const char* key, const std::vector<std::string>& records, bool last, std::string& json) {
    json += std::string(" \"") + key + "\": [";
    for (size_t i = 0; i < records.size(); ++i) json += std::string(i ? ",\n" : "\n") + "  \"" + records[i] + "\"";
    // An empty array closes on the same line as "[]". The comma is left out after the last key, so
    // exactly one call, the final one, may pass true.
    json += std::string(records.empty() ? "]" : "\n ]") + (last ? "\n" : ",\n");
}

// The table, text, theme and table styles that LibreOffice Impress wrote (and the hand-written
// table-style part) read, through the factories the import calls, what lxml reads of them.
TEST(TableTextFixtures, ReadAsLxmlReadsThem) {
    std::vector<std::string> slide, theme, fonts, lost;
    // The pattern is anchored at the end, so a name such as "slide1.xml.rels" does not match.
    // Below, the part's name decides which walker gets its root.
    for (const testing::ElementFixturePart& part :
         testing::ReadElementFixtureParts("table_text.pptx", std::regex("slides/slide1\\.xml$|theme/theme1\\.xml$"))) {
        if (part.name.find("slide") != std::string::npos) tableFixtureSlide(part.document->GetRootTag(), slide, lost);
        if (part.name.find("theme") != std::string::npos)
            tableFixtureTheme(part.document->GetRootTag(), theme, fonts, lost);
    }
    // The font lines were collected apart and are added only once all parts are read, which puts
    // them behind the style matrix's lines.
    theme.insert(theme.end(), fonts.begin(), fonts.end());
    const std::string text = testing::ReadFileText(testing::FixturePath("ooxml/elements/tableStyles.xml"));
    Ref<DML_20_1_4_2_tblStyleLst> styles =
        DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(XMLHelper::ParseXML(String::fromUTF8(text), false, false), nullptr);
    // What follows reads through this pointer, so the test has to stop here if there is no list.
    ASSERT_TRUE(styles);
    const std::vector<std::string> d = testing::ConservationDifferences(styles.get(), "DML_20_1_4_2_tblStyleLst");
    lost.insert(lost.end(), d.begin(), d.end());
    // The message is evaluated only on failure, when the list has at least one entry, so front()
    // is not reached on an empty one.
    EXPECT_TRUE(lost.empty()) << lost.front();

    std::string json = "{\n";
    // The keys have to come in this order, since the text is compared by lines.
    appendTableFixtureKey("slide", slide, false, json);
    appendTableFixtureKey("tableStyles", tableFixtureStyles(styles.get()), false, json);
    appendTableFixtureKey("theme", theme, true, json);
    json += "}\n";
    testing::ExpectFixtureJsonLines(json, "table_text.json");

    // Of the two styles with the default's identifier the first is found; an identifier the part
    // lacks finds nothing, the default notwithstanding.
    const DML_20_1_4_2_tblStyle* found = styles->FindTblStyle(styles->m_psDef.get());
    ASSERT_NE(found, nullptr);
    // Comparing addresses, not names, tells apart two styles that share an identifier.
    EXPECT_EQ(found, styles->m_pTblStyles[0].get());
    EXPECT_EQ(styles->FindTblStyle(String::fromUTF8("{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}").get()),
              styles->m_pTblStyles[2].get());
    EXPECT_EQ(styles->FindTblStyle(String::fromUTF8("{00000000-0000-0000-0000-000000000000}").get()), nullptr);
}

}  // namespace
}  // namespace tsr
