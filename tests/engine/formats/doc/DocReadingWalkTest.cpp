// The conversion's reading state walked over every readable DOC fixture: the paragraph runs it
// hands out one by one, and the fields it builds from the begin, separator and end characters,
// against reading_walk.py, which finds both in the file's own bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PAP.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/ObjectRef.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

struct WalkedDocFile {
    std::vector<uint32_t> paragraphMarks;  // CPs
    std::vector<std::string> fields;  // "field BEGIN SEPARATOR END", by begin
};

// What reading_walk.py lists, by file name.
std::map<std::string, WalkedDocFile> walkedDocFixtures(const std::string& output) {
    std::map<std::string, WalkedDocFile> files;
    std::istringstream lines(output);
    std::string line;
    WalkedDocFile* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.rfind("file ", 0) == 0) {
            current = &files[line.substr(5)];
        } else if (current && line.rfind("para ", 0) == 0) {
            current->paragraphMarks.push_back(uint32_t(std::stoul(line.substr(5))));
        } else if (current && line.rfind("field ", 0) == 0) {
            current->fields.push_back(line);
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    return files;
}

std::string walkFieldLine(const DocParseField* field) {
    return "field " + std::to_string(field->m_ulStart) + " " +
           (field->m_ulSeparator == DocParseField::kNoCP ? std::string("-") : std::to_string(field->m_ulSeparator)) +
           " " + std::to_string(field->m_ulEnd);
}

// A field and those nested in it, each by its begin (they begin in that order).
void walkFieldLines(const DocParseField* field, std::vector<std::string>* lines) {
    lines->push_back(walkFieldLine(field));
    for (uint32_t i = 0; i < field->m_pSubFields->count(); ++i)
        walkFieldLines(static_cast<const DocParseField*>(field->m_pSubFields->objectAtIndex(i)), lines);
}

TEST(DocReadingWalk, EveryFixtureGivesOneParagraphRunPerMarkAndItsFields) {
    if (!tsr::testing::HavePythonModule("olefile")) GTEST_SKIP() << "python3-olefile is not installed";
    const std::string folder = tsr::testing::FixturePath("doc");
    std::string paths;
    for (const std::string& name : tsr::testing::FolderEntries(folder))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".doc") == 0) paths += " '" + folder + "/" + name + "'";
    const tsr::testing::ToolRun walked =
        tsr::testing::RunPythonChecker("'" + tsr::testing::FixturePath("doc/reading_walk.py") + "'" + paths);
    if (walked.status == tsr::testing::kToolMissing) GTEST_SKIP() << walked.output;
    ASSERT_EQ(walked.status, 0) << walked.output;
    const std::map<std::string, WalkedDocFile> files = walkedDocFixtures(walked.output);
    // The encrypted copies are left out; the plain ones are all there.
    ASSERT_GE(files.size(), 12u);
    ASSERT_EQ(files.count("lo_fields.doc"), 1u);
    EXPECT_FALSE(files.at("lo_fields.doc").fields.empty());

    for (const auto& [name, expected] : files) {
        SCOPED_TRACE(name);
        Ref<Data> bytes = Data::createWithContentsOfFile((folder + "/" + name).c_str());
        ASSERT_NE(bytes, nullptr);
        ErrorOb error;
        Ref<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
        ASSERT_NE(document, nullptr);
        const uint32_t width = document->m_bUnicodeText ? 2 : 1;

        // Paragraphs: from the story's start, each run handed out ends right after the next mark.
        // Where the text jumps to FCs stored elsewhere (pieces out of order), the state is set to
        // the new FC first, as the conversion does at a piece's start; a paragraph whose text goes
        // on in such a piece takes one run in each.
        DocParseState state(document.get());
        state.Setup(0, 0, nullptr);
        ObjectRef holder;
        const PAPX* run = nullptr;
        uint32_t cp = 0;
        for (uint32_t mark : expected.paragraphMarks) {
            for (; cp <= mark; ++cp) {
                const uint32_t fc = document->GetTextPosition(cp);
                if (run && fc >= run->m_fcMin && fc < run->m_fcMax) continue;
                if (run && fc != run->m_fcMax) {
                    ASSERT_TRUE(DocHelper::SetupDocParseStateForPAPX(document.get(), &state, fc)) << cp;
                }
                run = DocHelper::NewPAP(document.get(), &holder, &state);
                ASSERT_NE(run, nullptr) << "CP " << cp;
                EXPECT_NE(holder.Object(), nullptr);
                ASSERT_LE(run->m_fcMin, fc) << "CP " << cp;
                ASSERT_GT(run->m_fcMax, fc) << "CP " << cp;
            }
            EXPECT_EQ(run->m_fcMax, document->GetTextPosition(mark) + width) << "mark at " << mark;
        }
        // Set back to a paragraph's FC, the state hands out that paragraph's run again.
        if (expected.paragraphMarks.size() > 1) {
            const uint32_t second = expected.paragraphMarks[1];
            ASSERT_TRUE(
                DocHelper::SetupDocParseStateForPAPX(document.get(), &state, document->GetTextPosition(second)));
            const PAPX* again = DocHelper::NewPAP(document.get(), &holder, &state);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->m_fcMax, document->GetTextPosition(second) + width);
        }

        // Fields: the characters fed in story order, the fields that close collected.
        DocParseState fields(document.get());
        fields.Setup(0, 0, nullptr);
        std::vector<std::string> lines;
        for (uint32_t cp = 0; cp < document->GetMainDocumentSize(); ++cp) {
            const uint16_t c = document->GetTextChar(cp);
            if (c == 0x13) {
                fields.StartField(cp);
                // The character runs can be found at every field's begin.
                EXPECT_TRUE(
                    DocHelper::SetupDocParseStateForCHPX(document.get(), &fields, document->GetTextPosition(cp)));
            } else if (c == 0x14) {
                fields.FieldSeparator(cp);
            } else if (c == 0x15) {
                if (Ref<DocParseField> closed = fields.EndField(cp)) walkFieldLines(closed.get(), &lines);
            }
        }
        EXPECT_FALSE(fields.ParsingField());
        std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return std::stoul(a.substr(6)) < std::stoul(b.substr(6));
        });
        EXPECT_EQ(lines, expected.fields);
    }
}

}  // namespace
}  // namespace tsr
