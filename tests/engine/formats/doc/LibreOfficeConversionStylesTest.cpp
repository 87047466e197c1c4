// lo_conversion.doc, saved by LibreOffice from a flat text document written by hand: every run,
// paragraph, section and row that lo_conversion.expected.txt (extracted from that document) names
// is found by its text in the DOC file, and the styles built from it carry the stated values.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/Files.h"

namespace {

using tsr::make;
using tsr::Ref;

// One line of the expectation file. The keys in values depend on kind; a flag such as bold counts
// as stated when its key is there, whatever its value.
struct ConversionExpectation {
    std::string kind, text;
    std::map<std::string, std::string> values;
};

// The first word of a line is the kind; after it, words with an equals sign become values and the
// others are joined by single spaces into the text. A line such as "run Some text bold=1 size=12"
// gives the text "Some text" and two values. A value cannot hold a space, and the text cannot hold
// a word with an equals sign.
std::vector<ConversionExpectation> conversionExpectations() {
    std::vector<ConversionExpectation> out;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_conversion.expected.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        ConversionExpectation e;
        words >> e.kind;
        std::string word;
        while (words >> word) {
            const size_t eq = word.find('=');
            // The split is at the first equals sign, so a later one stays in the value.
            if (eq == std::string::npos) e.text += (e.text.empty() ? "" : " ") + word;
            else e.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        out.push_back(e);
    }
    return out;
}

// Takes RRGGBB without a leading sign and adds a full alpha as the low byte: "FF8000" becomes
// 0xFF8000FF. std::stoul throws on text that does not start as a number.
uint32_t conversionRGBA(const std::string& hex) { return uint32_t(std::stoul(hex, nullptr, 16)) << 8 | 0xFF; }

// Holds the parsed DOC file and the model that its named styles are set up in. The methods use doc
// without checking it, so a test has to assert that it is not null first.
struct ConversionFile {
    Ref<tsr::DOCDocument> doc;
    Ref<tsr::Document1> model = make<tsr::Document1>();

    ConversionFile() {
        const std::vector<uint8_t> bytes =
            tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_conversion.doc"));
        Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
        tsr::ErrorOb error;
        doc = tsr::DocHelper::ReadDOCDocumentFromDOCData(data.get(), &error, nullptr, nullptr);
        // The named styles have to be in the model before paragraph styles are built, since
        // SetupParagraphStyleNamedStyle is given this model together with a style index. When the
        // read fails, doc stays null and the model is left as created.
        if (doc) tsr::DOCReaderWriter::SetupNamedStyles(doc.get(), model.get());
    }
    // Turns a byte offset in the file into a character index, taking the text as one stretch in a
    // single encoding. With the text starting at 2048, offset 2058 is character 5 in two-byte text
    // and 10 in one-byte text. The subtraction is unsigned, so fc must not lie before the text
    // start.
    uint32_t cpOfFC(uint32_t fc) { return (fc - doc->GetTextStart()) / (doc->m_bUnicodeText ? 2 : 1); }
    // The run's characters, tabs and paragraph marks left out; cps, when asked for, gets the CP of
    // each character kept.
    std::string textOf(const tsr::PX* run, std::vector<uint32_t>* cps = nullptr) {
        std::string out;
        // m_fcMax is exclusive, and the second bound stops a run that reaches beyond the
        // document's text.
        for (uint32_t cp = cpOfFC(run->m_fcMin); cp < cpOfFC(run->m_fcMax) && cp < doc->m_cpFullTextLength; ++cp) {
            const uint16_t c = doc->GetTextChar(cp);
            // Characters from 0x80 up are dropped along with the control characters, so the texts
            // in the expectation file have to be plain ASCII. Because of the gaps, an index into
            // the result is not a distance in CPs: for a tab at CP 10 followed by "ab", the result
            // is "ab" and cps is 11, 12.
            if (c < 0x20 || c >= 0x80) continue;
            out.push_back(char(c));
            if (cps) cps->push_back(cp);
        }
        return out;
    }
    // The CP where text starts: in a character run of exactly that text, else in the first run
    // holding it (the text of a paragraph that no run of its own sets apart).
    uint32_t cpOfRunText(const std::string& text, const tsr::CHPX** found) {
        Ref<tsr::MutableArray> runs = doc->GetOrderedCHPXs();
        // The exact pass has to finish over the whole list before the looser one starts; otherwise
        // an earlier, longer run that happens to contain the text would be taken instead of the
        // run with its own formatting.
        for (bool exact : {true, false}) {
            for (const Ref<tsr::Object>& object : runs->objects()) {
                const auto* run = tsr::cast<tsr::CHPX>(object.get());
                std::vector<uint32_t> cps;
                const std::string own = textOf(run, &cps);
                const size_t at = own.find(text);
                if (at == std::string::npos || (exact && own != text)) continue;
                *found = run;
                // cps has one entry for each character of own, so the match position leads
                // straight to its CP, even with dropped characters before it.
                return cps[at];
            }
        }
        *found = nullptr;
        // 0 is also the CP of the first character, so a caller has to look at found, not at the
        // result, to learn that nothing matched.
        return 0;
    }
    // Where no paragraph run covers the CP, the result is a PAP with its initial values, never
    // null.
    Ref<tsr::PAP> papAt(uint32_t cp) {
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        if (const tsr::PAPX* run = doc->GetPAPXAtOffset(cp, nullptr, nullptr)) pap->AdjustWithPAPX(doc.get(), run);
        return pap;
    }
};

}  // namespace

// Takes the expectations one at a time, finds the place by its text and builds the style, section
// or row that the kind asks for. Flags, alignment and list membership are checked even when the
// line does not name them, so formatting that appears where the source has none also fails. Other
// values are compared only where the line gives them, apart from keys read with at(), which a line
// of that kind must have.
TEST(LibreOfficeConversionStylesTest, StylesCarryWhatTheSourceDocumentStates) {
    ConversionFile f;
    ASSERT_TRUE(f.doc);
    const std::vector<ConversionExpectation> expectations = conversionExpectations();
    ASSERT_FALSE(expectations.empty());
    // One state serves all the expectations in file order, so whatever it keeps while styles are
    // built carries over from one line to the next.
    tsr::DocParseState state(f.doc.get());
    Ref<tsr::MutableArray> paragraphRuns = f.doc->GetOrderedPAPXs();
    uint32_t checked = 0;
    for (const ConversionExpectation& e : expectations) {
        SCOPED_TRACE(e.kind + " " + e.text);
        const auto& v = e.values;
        if (e.kind == "run") {
            const tsr::CHPX* found = nullptr;
            const uint32_t cp = f.cpOfRunText(e.text, &found);
            ASSERT_NE(found, nullptr);
            // The character style is built against the paragraph that holds the run, so the
            // paragraph properties are looked up from the CP where the text was found.
            Ref<tsr::PAP> pap = f.papAt(cp);
            Ref<tsr::CharacterStyle> style =
                tsr::DocHelper1::StyleObjectFromCHPX(&state, f.doc.get(), f.model.get(), pap.get(), found);
            // The getter's result says whether the style has the attribute, and flag receives its
            // value; a style without the attribute and one that has it switched off both count as
            // not bold. The flag is cleared before each getter so that the previous answer cannot
            // leak into the next check.
            bool flag = false;
            EXPECT_EQ(style->GetBold(&flag) && flag, v.count("bold") != 0);
            flag = false;
            EXPECT_EQ(style->GetItalic(&flag) && flag, v.count("italic") != 0);
            flag = false;
            EXPECT_EQ(style->GetUnderline(&flag) && flag, v.count("underline") != 0);
            flag = false;
            EXPECT_EQ(style->GetStrikethrough(&flag) && flag, v.count("strike") != 0);
            uint32_t color = 0;
            if (v.count("color")) {
                EXPECT_TRUE(style->GetTextColor(&color) && color == conversionRGBA(v.at("color")));
            }
            if (v.count("highlight")) {
                EXPECT_TRUE(style->GetHighlightColor(&color) && color == conversionRGBA(v.at("highlight")));
            }
            double size = 0;
            if (v.count("size")) {
                // An exact comparison works here because DOC stores sizes in half points, which a
                // double holds without rounding, for example 10.5.
                EXPECT_TRUE(style->GetFontSize(&size) && size == std::stod(v.at("size")));
            }
            if (v.count("font")) {
                std::string name = v.at("font");
                // The file writes spaces in font names as underscores, since its words are split
                // at white space: "Times_New_Roman" stands for "Times New Roman".
                for (char& c : name) c = c == '_' ? ' ' : c;
                tsr::ObjectRef holder;
                ASSERT_TRUE(style->GetFontName(&holder));
                ASSERT_NE(holder.Str(), nullptr);
                EXPECT_EQ(holder.Str()->toUTF8(), name);
            }
        } else if (e.kind == "paragraph") {
            const tsr::PAPX* found = nullptr;
            // The whole text of the paragraph has to match, not a part of it. The loop does not
            // stop at a match, so of several equal paragraphs the last one is used.
            for (const Ref<tsr::Object>& object : paragraphRuns->objects())
                if (f.textOf(tsr::cast<tsr::PAPX>(object.get())) == e.text) found = tsr::cast<tsr::PAPX>(object.get());
            ASSERT_NE(found, nullptr);
            Ref<tsr::PAP> pap = make<tsr::PAP>();
            pap->AdjustWithPAPX(f.doc.get(), found);
            Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
            tsr::DocHelper1::SetupParagraphStyle(style.get(), f.doc.get(), pap.get(), &state);
            tsr::DocHelper1::SetupParagraphStyleNamedStyle(f.doc.get(), f.model.get(), style.get(), pap->m_istd);
            // The getter's result is ignored, and -1 matches no unstated alignment: a paragraph
            // without the key passes only if the getter really delivers 0.
            int32_t alignment = -1;
            style->GetAlignment(&alignment);
            EXPECT_EQ(alignment, v.count("align") ? std::stoi(v.at("align")) : 0);
            const tsr::MarginInfo* margins = style->GetMarginInfo_();
            // One twip in inches, the unit of the margins and offsets. DOC stores whole twips, so
            // a length from the source can be rounded: 1 cm is 566.93 twips and is stored as 567,
            // well within the tolerance.
            const double kTwip = 1 / 1440.0;
            if (v.count("left")) {
                EXPECT_NEAR(margins->GetLeftMargin_(), std::stod(v.at("left")), kTwip);
            }
            if (v.count("right")) {
                EXPECT_NEAR(margins->GetRightMargin_(), std::stod(v.at("right")), kTwip);
            }
            if (v.count("first")) {
                EXPECT_NEAR(style->GetFirstLineOffset_(), std::stod(v.at("first")), kTwip);
            }
            if (v.count("before")) {
                EXPECT_NEAR(margins->GetTopMargin_(), std::stod(v.at("before")), kTwip);
            }
            if (v.count("after")) {
                EXPECT_NEAR(margins->GetBottomMargin_(), std::stod(v.at("after")), kTwip);
            }
            // Line spacing is either a multiple of the line height or a size in points. The file
            // uses a different key for each, and the mode is checked before the number, so that 12
            // points cannot pass as 12 lines.
            if (v.count("lines")) {
                ASSERT_NE(style->GetLineSpacing_(), nullptr);
                EXPECT_TRUE(style->GetLineSpacing_()->IsMultiplier());
                EXPECT_DOUBLE_EQ(style->GetLineSpacing_()->GetMultipler(), std::stod(v.at("lines")));
            }
            if (v.count("points")) {
                ASSERT_NE(style->GetLineSpacing_(), nullptr);
                EXPECT_FALSE(style->GetLineSpacing_()->IsMultiplier());
                EXPECT_DOUBLE_EQ(style->GetLineSpacing_()->GetPointSize(), std::stod(v.at("points")));
            }
            if (v.count("tabs")) {
                // The stops are joined into one string of position:type:leader groups separated by
                // commas, such as "1:0:0,2.5:0:0". Comparing it as text checks number, order and
                // content at once, but the file has to write the numbers just as a stream prints
                // them by default.
                std::string stops;
                tsr::TabInfo* tabs = style->GetTabInfo_();
                ASSERT_NE(tabs, nullptr);
                for (uint32_t i = 0; i < tabs->GetTabStopCount(); ++i) {
                    const tsr::TabStop1* stop = tabs->GetTabStop(i);
                    std::ostringstream one;
                    one << stop->GetPosition() << ":" << stop->GetType() << ":" << stop->GetLeaderType();
                    stops += (stops.empty() ? "" : ",") + one.str();
                }
                EXPECT_EQ(stops, v.at("tabs"));
            }
            uint32_t background = 0;
            if (v.count("background")) {
                EXPECT_TRUE(style->GetBackgroundColor_(&background) &&
                            background == conversionRGBA(v.at("background")));
            }
            if (v.count("border")) {
                ASSERT_NE(style->GetBorderInfo_(), nullptr);
                // Only the presence of the four sides is checked, not their width, style or color.
                EXPECT_TRUE(style->GetBorderInfo_()->GetTopBorder() && style->GetBorderInfo_()->GetBottomBorder() &&
                            style->GetBorderInfo_()->GetLeftBorder() && style->GetBorderInfo_()->GetRightBorder());
            }
            // Membership in a list is checked for each paragraph. With the list key, the line also
            // has to give level, numbered and number, because at() throws for a missing key.
            bool list = false, numbered = false;
            uint32_t level = 0, number = 0;
            style->GetList(&list);
            EXPECT_EQ(list, v.count("list") != 0);
            if (v.count("list")) {
                EXPECT_TRUE(style->GetIndentLevel(&level));
                EXPECT_EQ(level, uint32_t(std::stoul(v.at("level"))));
                EXPECT_EQ(style->GetNumbered(&numbered) && numbered, v.at("numbered") == "1");
                // The result is not checked, so number stays 0 if the getter does not set it, and
                // that is then compared with the stated number.
                style->GetNumber(&number);
                EXPECT_EQ(number, uint32_t(std::stoul(v.at("number"))));
            }
        } else if (e.kind == "section") {
            // Marks "not found"; 0 would not do, since a paragraph can start at CP 0.
            uint32_t cp = 0xFFFFFFFF;
            for (const Ref<tsr::Object>& object : paragraphRuns->objects())
                if (f.textOf(tsr::cast<tsr::PAPX>(object.get())) == e.text)
                    cp = f.cpOfFC(tsr::cast<tsr::PAPX>(object.get())->m_fcMin);
            ASSERT_NE(cp, 0xFFFFFFFFu);
            // A section is named by the text of a paragraph inside it; the start of that paragraph
            // is enough to find the section's record.
            tsr::SEPX* record = f.doc->GetSEPXAtOffset(cp, nullptr);
            ASSERT_NE(record, nullptr);
            Ref<tsr::Section1> section = make<tsr::Section1>();
            tsr::DocHelper1::SetupSectionFromSEPX(section.get(), record);
            // The column count is the one optional key here; page size, orientation and the four
            // margins have to be on each section line.
            if (v.count("columns")) {
                EXPECT_EQ(section->m_uiColumns, uint32_t(std::stoul(v.at("columns"))));
            }
            ASSERT_TRUE(section->m_pPaperInfo);
            EXPECT_NEAR(section->m_pPaperInfo->GetWidth(), std::stod(v.at("width")), 1 / 1440.0);
            EXPECT_NEAR(section->m_pPaperInfo->GetHeight(), std::stod(v.at("height")), 1 / 1440.0);
            EXPECT_EQ(section->m_pPaperInfo->GetPortrait(), v.at("portrait") == "1");
            ASSERT_TRUE(section->m_pMarginInfo);
            EXPECT_NEAR(section->m_pMarginInfo->GetTopMargin_(), std::stod(v.at("top")), 1 / 1440.0);
            EXPECT_NEAR(section->m_pMarginInfo->GetBottomMargin_(), std::stod(v.at("bottom")), 1 / 1440.0);
            EXPECT_NEAR(section->m_pMarginInfo->GetLeftMargin_(), std::stod(v.at("left")), 1 / 1440.0);
            EXPECT_NEAR(section->m_pMarginInfo->GetRightMargin_(), std::stod(v.at("right")), 1 / 1440.0);
        } else if (e.kind == "row") {
            // The row end after the paragraph holding the first cell's text.
            bool inRow = false;
            // In a DOC table the properties of a row belong to the paragraph that ends it, marked
            // by m_fTtp, not to the paragraphs in its cells. The search therefore goes on from the
            // matching text to the next such mark and stops there, before the ends of later rows
            // are reached.
            const tsr::PAPX* rowEnd = nullptr;
            for (const Ref<tsr::Object>& object : paragraphRuns->objects()) {
                const auto* run = tsr::cast<tsr::PAPX>(object.get());
                if (f.textOf(run) == e.text) inRow = true;
                Ref<tsr::PAP> pap = make<tsr::PAP>();
                pap->AdjustWithPAPX(f.doc.get(), run);
                if (inRow && pap->m_fTtp) {
                    rowEnd = run;
                    break;
                }
            }
            ASSERT_NE(rowEnd, nullptr);
            Ref<tsr::PAP> pap = make<tsr::PAP>();
            pap->AdjustWithPAPX(f.doc.get(), rowEnd);
            Ref<tsr::Table1> table = make<tsr::Table1>();
            // The row and its cells are made before the setup call, because the checks below read
            // the first cell's background and merge state after SetupRowFromPAP has run. The row
            // is a plain pointer obtained from table, which stays in scope while it is used.
            tsr::TableRow1* row = table->NewRow(0);
            row->NewCell(0);
            row->NewCell(1);
            tsr::DocHelper1::SetupRowFromPAP(row, pap.get());
            EXPECT_TRUE(row->GetHeightSpecified());
            EXPECT_NEAR(row->GetHeight(), std::stod(v.at("height")), 1 / 1440.0);
            EXPECT_EQ(row->GetHeightExact(), v.at("exact") == "1");
            // A cell without a background is white with alpha 0. Stated colors get alpha 0xFF from
            // conversionRGBA, so a cell filled with white, 0xFFFFFFFF, is told apart from an
            // unfilled one.
            EXPECT_EQ(row->GetCellAt(0)->GetBackgroundColor_(),
                      v.at("background") == "none" ? 0xFFFFFF00u : conversionRGBA(v.at("background")));
            EXPECT_EQ(row->GetCellAt(0)->GetMergedWithCellAbove(), v.at("merged") == "1");
        }
        ++checked;
    }
    EXPECT_EQ(checked, expectations.size());
}
