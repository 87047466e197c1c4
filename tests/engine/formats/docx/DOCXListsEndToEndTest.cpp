// List membership against independent readers: python-docx lists made from its template's list
// styles and with a second level added through lxml, LibreOffice's round trip of them, and the
// three-level list of the main-text fixture. Every paragraph's list state must agree with the
// label LibreOffice's text export puts before it (tests/fixtures/docx/list_labels.py). Then a
// plain paragraph made bulleted and a list item taken out of its list, saved through the package,
// read as such by python-docx and LibreOffice, with a numbering part xmllint accepts
// (list_membership.py). See tests/fixtures/docx/NOTE.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct ListedParagraph {
    DOCXParagraph* paragraph;
    std::string text;
    bool inList = false, bulleted = false;
    uint32_t level = 0, number = 0;
};

// Every paragraph of the body, cells and content controls included, in reading order, with the
// list state it reads (asked in that order, as the conversion asks).
class ListStateCollector : public ParagraphIterator {
public:
    bool Callback(DOCXDocumentObject* object, uint32_t /*position*/) override {
        auto* paragraph = cast<DOCXParagraph>(object);
        if (!paragraph) return true;
        ListedParagraph listed{paragraph, ""};
        for (uint32_t i = 0; i < paragraph->GetRunCount(); ++i)
            if (MutableString* text = paragraph->GetRunAtIndex(i)->GetText()) listed.text += text->toUTF8();
        paragraph->GetListInfo(&listed.inList, &listed.bulleted, &listed.level, &listed.number, nullptr);
        paragraphs.push_back(listed);
        return true;
    }
    std::vector<ListedParagraph> paragraphs;
};

std::vector<ListedParagraph> collectListStates(DOCXDocument* package) {
    ListStateCollector collector;
    package->m_pDOCXMainDocument->IterateParagraphs(&collector);
    return collector.paragraphs;
}

// list_labels.py's lines, by package.
std::map<std::string, std::vector<std::string>> exportedLines(const std::string& output) {
    std::map<std::string, std::vector<std::string>> lines;
    std::vector<std::string>* current = nullptr;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0) current = &lines[line.substr(3)];
        else if (current) current->push_back(line);
    }
    return lines;
}

// A label names a number when it is digits or letters closed by "." or ")"; anything else is a
// bullet. "Begins" when it is the first number of its kind.
bool labelIsNumber(const std::string& label) {
    if (label.size() < 2 || (label.back() != '.' && label.back() != ')')) return false;
    for (size_t i = 0; i + 1 < label.size(); ++i)
        if (!isalnum(static_cast<unsigned char>(label[i]))) return false;
    return true;
}

bool labelBegins(const std::string& label) {
    const std::string value = label.substr(0, label.size() - 1);
    return value == "1" || value == "a" || value == "A" || value == "i" || value == "I";
}

TEST(DOCXListsEndToEnd, ListStatesAgreeWithTheLabelsAnIndependentReaderShows) {
    const std::vector<std::string> paths = {testing::FixturePath("docx/pd_lists.docx"),
                                            testing::FixturePath("docx/lo_lists.docx"),
                                            testing::FixturePath("doc/pd_main_text.docx")};
    std::string arguments;
    for (const std::string& path : paths) arguments += " '" + path + "'";
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/list_labels.py") + "'" + arguments);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "the labels need LibreOffice";
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::vector<std::string>> exported = exportedLines(run.output);

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Ref<DOCXDocument> package = make<DOCXDocument>();
        ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(path).get()));
        const std::vector<std::string>& lines = exported[path];
        ASSERT_FALSE(lines.empty());
        size_t labelled = 0, matchedItems = 0, next = 0;
        for (const std::string& line : lines)
            labelled += line.find(' ') != std::string::npos &&
                        (labelIsNumber(line.substr(0, line.find(' '))) || line.rfind("\xE2\x80\xA2 ", 0) == 0);
        for (const ListedParagraph& p : collectListStates(package.get())) {
            if (p.text.empty()) continue;
            // The paragraph's line: its text alone, or a label, a space and its text.
            std::string label;
            size_t at = next;
            for (; at < lines.size(); ++at) {
                const std::string& line = lines[at];
                if (line == p.text) break;
                if (line.size() > p.text.size() + 1 &&
                    line.compare(line.size() - p.text.size(), p.text.size(), p.text) == 0 &&
                    line[line.size() - p.text.size() - 1] == ' ') {
                    label = line.substr(0, line.size() - p.text.size() - 1);
                    break;
                }
            }
            if (at == lines.size()) continue;
            next = at + 1;
            SCOPED_TRACE(p.text + " labelled \"" + label + "\"");
            EXPECT_EQ(p.inList, !label.empty());
            if (!p.inList) continue;
            ++matchedItems;
            EXPECT_EQ(p.bulleted, !labelIsNumber(label));
            if (p.bulleted) {
                EXPECT_EQ(p.number, 0u);
                continue;
            }
            // A number that begins its level is the level's start; one that continues it reads 0.
            EXPECT_EQ(p.number != 0, labelBegins(label));
            if (p.number != 0 && isdigit(static_cast<unsigned char>(label[0]))) {
                EXPECT_EQ(std::to_string(p.number) + label.back(), label);
            }
        }
        EXPECT_EQ(matchedItems, labelled);
        EXPECT_GE(matchedItems, 5u);
    }
}

TEST(DOCXListsEndToEnd, BulletedAndUnlistedParagraphsSaveAsIndependentReadersExpect) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(testing::FixturePath("docx/pd_lists.docx")).get()));
    DOCXParagraph *plain = nullptr, *item = nullptr;
    for (const ListedParagraph& p : collectListStates(package.get())) {
        if (p.text == "Plain after") plain = p.paragraph;
        if (p.text == "Bullet two") item = p.paragraph;
    }
    ASSERT_TRUE(plain && item);
    // Both neighbours of "Plain after" are numbered: a new bulleted list is made for it.
    plain->SetBulleted(0);
    item->SetNoList();
    testing::TemporaryFolder folder;
    const std::string saved = folder.native("edited.docx");
    ASSERT_TRUE(package->SaveToFile(String::fromUTF8(saved).get()));

    const testing::ToolRun membership =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/list_membership.py") + "' '" + saved + "'");
    if (membership.status == testing::kToolMissing) GTEST_SKIP() << "the check needs python-docx and xmllint";
    ASSERT_EQ(membership.status, 0) << membership.output;
    EXPECT_NE(membership.output.find("\nPlain after|ListParagraph|0 "), std::string::npos) << membership.output;
    EXPECT_NE(membership.output.find("\nBullet two|Normal|-\n"), std::string::npos) << membership.output;
    EXPECT_NE(membership.output.find("\nBullet one|ListBullet|-\n"), std::string::npos) << membership.output;
    EXPECT_NE(membership.output.find("numbering: well-formed"), std::string::npos) << membership.output;

    const testing::ToolRun labels =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/list_labels.py") + "' '" + saved + "'");
    if (labels.status == testing::kToolMissing) GTEST_SKIP() << "the labels need LibreOffice";
    ASSERT_EQ(labels.status, 0) << labels.output;
    EXPECT_NE(labels.output.find("\n\xE2\x80\xA2 Plain after\n"), std::string::npos) << labels.output;
    EXPECT_NE(labels.output.find("\nBullet two\n"), std::string::npos) << labels.output;
    EXPECT_NE(labels.output.find("\n\xE2\x80\xA2 Bullet one\n"), std::string::npos) << labels.output;
}

}  // namespace
}  // namespace tsr
