// Light documents saved as word-processing packages and read by independent tools (see
// tests/fixtures/light/check_light_docx.py): the plain-text fixtures of tests/fixtures/text and
// the "wordprocessing" byte-format selection of tests/fixtures/light/lightfmt.py. Every part
// passes unzip and xmllint; python-docx reads what the light tree holds; LibreOffice's text export
// is our plain-text export line for line, and its own save as .docx keeps the texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/JsonText.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using LightDOCXListing = std::map<std::string, std::vector<std::string>>;

std::string lightCheckerScript() { return "'" + testing::FixturePath("light/check_light_docx.py") + "'"; }

// The checker's listing, cut at its "== FILE" lines; the test skips when a tool is missing.
bool runLightDOCXChecker(const std::string& mode, const std::vector<std::string>& files, LightDOCXListing& listing) {
    std::string command = lightCheckerScript() + " " + mode;
    for (const std::string& file : files) command += " '" + file + "'";
    const testing::ToolRun run = testing::RunPythonChecker(command);
    if (run.status == testing::kToolMissing) return false;
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("== ", 0) == 0) current = &listing[line.substr(3)];
        else if (current) current->push_back(line);
    }
    return true;
}

std::string lightColourText(uint32_t colour, bool names) {
    Ref<String> text = OpenXMLHelper::ColorStringFromColor(colour, names, !names, false, false);
    return text ? text->toUTF8() : "none";
}

std::string lightNumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string lightRunKey(const StyleChange* style) {
    if (!style) return "font=None|size=none|b=0|i=0|u=0|color=none|hl=none";
    return "font=" + style->fontName()->toUTF8() + "|size=" + lightNumberText(style->fontSize()) +
           "|b=" + (style->bold() ? "1" : "0") + "|i=" + (style->italic() ? "1" : "0") +
           "|u=" + (style->underline() ? "1" : "0") + "|color=" + lightColourText(style->color(), false) +
           "|hl=" + lightColourText(style->backColor(), true);
}

// What the checker's describe should print for a light tree (its own docstring gives the form).
void describeLightStory(const DocumentObjectContainer* container, const std::string& indent,
                        std::vector<std::string>& lines) {
    const uint32_t count = container->objects() ? container->objects()->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject* object = container->GetObjectAtIndex(int32_t(i));
        if (auto* paragraph = cast<Paragraph>(object)) {
            std::string head = "p";
            // Side margins in pixels, space before and after in points; a list item's too.
            const std::pair<const char*, int32_t> margins[] = {{"left", paragraph->leftMarginTwips()},
                                                               {"right", paragraph->rightMarginTwips()},
                                                               {"before", paragraph->topMargin() * 20},
                                                               {"after", paragraph->bottomMargin() * 20}};
            for (const auto& [name, twips] : margins)
                if (twips) head += " " + std::string(name) + "=" + std::to_string(twips);
            if (paragraph->isBulleted()) {
                head += std::string(" list=") + (paragraph->numbering() ? "number/" : "bullet/") +
                        std::to_string(std::max(paragraph->GetLevel() - 1, 0));
            }
            if (paragraph->lineSpacing() && paragraph->bLineSpacingIsMultiplier())
                head += " line=" + lightNumberText(paragraph->lineSpacing() / 240.0);
            lines.push_back(indent + head);
            std::vector<std::pair<std::string, std::u16string>> runs;
            for (int32_t b = 0; b < paragraph->blockCount(); ++b) {
                Block* block = paragraph->blockAtIndex(b);
                if (auto* image = cast<ImageBlock>(block)) {
                    const ImageAttributes* a = image->imageAttributes();
                    // The shown size: the natural one times the ratio in thousandths.
                    runs.push_back(
                        {"pic cx=" + std::to_string(uint64_t(a->m_uiOriginalWidth) * a->m_usXRatio / 1000 * 635) +
                             " cy=" + std::to_string(uint64_t(a->m_uiOriginalHeight) * a->m_usYRatio / 1000 * 635) +
                             " bytes=" + std::to_string(a->m_ulDataLength),
                         u""});
                } else if (auto* text = cast<TextBlock>(block); text && text->text() && text->blockLength()) {
                    const std::string key = lightRunKey(text->style());
                    if (!runs.empty() && runs.back().first == key) runs.back().second += text->text()->view();
                    else runs.push_back({key, std::u16string(text->text()->view())});
                }
            }
            for (const auto& [key, text] : runs)
                lines.push_back(indent + "  " +
                                (key.rfind("pic", 0) == 0
                                     ? key
                                     : "r " + testing::JsonText(String::create(text)->toUTF8()) + "|" + key));
        } else if (auto* table = cast<Table>(object)) {
            int32_t columns = 0;
            const uint32_t rows = table->objects() ? table->objects()->count() : 0;
            for (uint32_t r = 0; r < rows; ++r)
                columns = std::max(columns, cast<TableRow>(table->GetObjectAtIndex(int32_t(r)))->cellCount());
            lines.push_back(indent + "table cols=" + std::to_string(columns));
            for (uint32_t r = 0; r < rows; ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                lines.push_back(indent + "row");
                for (int32_t c = 0; c < columns; ++c) {
                    TableCell* cell = c < row->cellCount() ? row->cellAtIndex(c) : nullptr;
                    lines.push_back(indent +
                                    "cell fill=" + (cell ? lightColourText(cell->m_colBackground(), false) : "none"));
                    if (cell && cell->objects() && cell->objects()->count())
                        describeLightStory(cell, indent + "  ", lines);
                    else lines.push_back(indent + "  p");
                }
            }
        }
    }
}

std::vector<std::string> describeLightDocument(const Document* document) {
    std::vector<std::string> lines;
    describeLightStory(document, "", lines);
    return lines;
}

// Our plain-text export of the document, cut into its lines (8-bit ISO 8859-1, or UTF-16LE
// after FF FE; lines joined by CR LF).
std::vector<std::string> lightPlainTextLines(Document* document) {
    // The export's own form, not that of the text file the document was read from.
    const std::optional<TextFileForm> form = document->m_textFileForm;
    document->m_textFileForm.reset();
    Ref<Data> data = CreateTextDataFromDocument(document);
    document->m_textFileForm = form;
    EXPECT_NE(data, nullptr);
    if (!data) return {};
    std::u16string units;
    const uint8_t* bytes = data->bytes();
    const size_t length = data->length();
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        for (size_t i = 2; i + 1 < length; i += 2) units += char16_t(bytes[i] | bytes[i + 1] << 8);
    } else {
        for (size_t i = 0; i < length; ++i) units += char16_t(bytes[i]);
    }
    std::vector<std::string> lines;
    if (units.empty()) return lines;
    size_t start = 0;
    for (size_t at; (at = units.find(u"\r\n", start)) != std::u16string::npos; start = at + 2)
        lines.push_back(String::create(units.substr(start, at - start))->toUTF8());
    lines.push_back(String::create(units.substr(start))->toUTF8());
    return lines;
}

struct LightDOCXSaved {
    std::string path;
    Ref<Document> document;  // as the save left it
};

std::vector<LightDOCXSaved> saveLightFixtures(const testing::TemporaryFolder& folder, bool& haveSelection) {
    std::vector<LightDOCXSaved> saved;
    std::istringstream manifest(testing::ReadFileText(testing::FixturePath("text/MANIFEST")));
    for (std::string line; std::getline(manifest, line);) {
        const std::string name = line.substr(0, line.find(' '));
        if (name.empty()) continue;
        Ref<Document> document =
            ReadDocumentFromTextFile(String::fromUTF8(testing::FixturePath("text/" + name + ".txt")).get());
        EXPECT_NE(document, nullptr) << name;
        if (!document) continue;
        saved.push_back({folder.native(name + ".docx"), document});
    }
    const std::string bytesPath = folder.native("wordprocessing.bin");
    const testing::ToolRun made = testing::RunPythonChecker("'" + testing::FixturePath("light/lightfmt.py") +
                                                            "' make wordprocessing '" + bytesPath + "'");
    haveSelection = made.status == 0;
    if (haveSelection) {
        const std::vector<uint8_t> bytes = testing::ReadFileBytes(bytesPath);
        Ref<Document> document = make<Document>();
        Ref<MutableArray> objects = document->documentObjectsFromData(Data::create(bytes.data(), bytes.size()).get());
        EXPECT_NE(objects, nullptr);
        for (uint32_t i = 0; objects && i < objects->count(); ++i)
            document->addDocumentObject(Ref<DocumentObject>(cast<DocumentObject>(objects->objectAtIndex(i))));
        // The byte format has no line spacing: the paragraph that names it gets one and a half lines.
        if (auto* spaced = cast<Paragraph>(document->GetObjectAtIndex(6))) {
            spaced->setLineSpacing(360);
            spaced->setBLineSpacingIsMultiplier(true);
        }
        saved.push_back({folder.native("wordprocessing.docx"), document});
    }
    for (const LightDOCXSaved& s : saved)
        EXPECT_TRUE(WriteDocumentToDOCXFile(s.document.get(), String::fromUTF8(s.path).get())) << s.path;
    return saved;
}

TEST(DOCXLightEndToEnd, IndependentToolsReadWhatTheLightTreeHolds) {
    testing::TemporaryFolder folder;
    bool haveSelection = false;
    const std::vector<LightDOCXSaved> saved = saveLightFixtures(folder, haveSelection);
    ASSERT_GE(saved.size(), 10u);
    std::vector<std::string> paths;
    for (const LightDOCXSaved& s : saved) paths.push_back(s.path);

    if (testing::HaveCommand("unzip") && testing::HaveCommand("xmllint")) {
        const testing::ToolRun parts = testing::RunPythonChecker(lightCheckerScript() + " parts " + [&] {
            std::string list;
            for (const std::string& path : paths) list += " '" + path + "'";
            return list;
        }());
        if (parts.status != testing::kToolMissing) {
            EXPECT_EQ(parts.status, 0) << parts.output;
        }
    }

    LightDOCXListing described;
    if (!runLightDOCXChecker("describe", paths, described)) GTEST_SKIP() << "python-docx is not installed";
    for (const LightDOCXSaved& s : saved) {
        SCOPED_TRACE(s.path);
        EXPECT_EQ(described[s.path], describeLightDocument(s.document.get()));
    }
    if (haveSelection) {
        // The selection's own features, so that a describe that lost them both ways still fails.
        const std::vector<std::string>& lines = described[folder.native("wordprocessing.docx")];
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        for (const char* expected :
             {"p left=720 line=1\n", "p list=bullet/0 line=1\n", "p list=bullet/1 line=1\n", "p list=number/0 line=1\n",
              "p list=number/1 line=1\n", "p line=1.5\n", "table cols=3\n", "cell fill=C0E0FF\n",
              "pic cx=457200 cy=457200 bytes=" /* shown at half its width */, "|color=FF0000|", "|hl=yellow", "|b=1|",
              "|u=1|", "|size=18|"})
            EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    } else {
        std::printf("the wordprocessing selection needs Pillow: only the text fixtures were checked\n");
    }

    LightDOCXListing libreOfficeText;
    if (!runLightDOCXChecker("lotext", paths, libreOfficeText)) GTEST_SKIP() << "soffice is not installed";
    for (const LightDOCXSaved& s : saved) {
        if (s.path == folder.native("wordprocessing.docx")) continue;  // list labels and cells
        SCOPED_TRACE(s.path);
        EXPECT_EQ(libreOfficeText[s.path], lightPlainTextLines(s.document.get()));
    }

    // LibreOffice's own save keeps every paragraph text python-docx reads from ours.
    LightDOCXListing texts, resaved;
    ASSERT_TRUE(runLightDOCXChecker("texts", paths, texts));
    ASSERT_TRUE(runLightDOCXChecker("resave", paths, resaved));
    for (const LightDOCXSaved& s : saved) {
        SCOPED_TRACE(s.path);
        EXPECT_FALSE(texts[s.path].empty());
        EXPECT_EQ(resaved[s.path], texts[s.path]);
    }
}

// What the editor's paragraph commands set reaches python-docx as a person set it: each
// alignment, 12 points above (240 twips, not 12 pixels' 216) and the margins of a list item.
TEST(DOCXLightEndToEnd, AlignmentSpacingAndListMarginsAsTheEditorSetThem) {
    testing::TemporaryFolder folder;
    Ref<Document> document = make<Document>();
    const char16_t* texts[] = {u"left", u"centred", u"right", u"justified"};
    for (int32_t alignment = 0; alignment < 4; ++alignment) {
        Ref<Paragraph> paragraph =
            Paragraph::paragraphWithText(String::create(std::u16string_view(texts[alignment])).get());
        paragraph->setAlignment(alignment);
        document->addDocumentObject(paragraph);
    }
    Ref<Paragraph> spaced = Paragraph::paragraphWithText(String::literal(u"spaced").get());
    spaced->setTopMargin(12);  // points, as "Space Above" sets them
    spaced->setBottomMargin(6);
    document->addDocumentObject(spaced);
    Ref<Paragraph> item = Paragraph::paragraphWithText(String::literal(u"item").get());
    item->setBulleted(true, true, false);
    item->setRightMarginTwips(360);
    item->setBottomMargin(3);
    document->addDocumentObject(item);
    ASSERT_GT(item->leftMarginTwips(), 0) << "the bullet's indent";
    const std::string path = folder.native("formatted.docx");
    ASSERT_TRUE(SaveDocumentToDOCXFile(document.get(), String::fromUTF8(path).get()));

    LightDOCXListing aligns, described;
    if (!runLightDOCXChecker("aligns", {path}, aligns)) GTEST_SKIP() << "python-docx is not installed";
    EXPECT_EQ(aligns[path], (std::vector<std::string>{"none", "center", "right", "justify", "none", "none"}));
    ASSERT_TRUE(runLightDOCXChecker("describe", {path}, described));
    std::vector<std::string> heads;
    for (const std::string& line : described[path])
        if (line.rfind("p", 0) == 0) heads.push_back(line);
    ASSERT_EQ(heads.size(), 6u);
    EXPECT_EQ(heads[4], "p before=240 after=120 line=1");
    EXPECT_EQ(heads[5],
              "p left=" + std::to_string(item->leftMarginTwips()) + " right=360 after=60 list=bullet/0 line=1");
}

}  // namespace
}  // namespace tsr
