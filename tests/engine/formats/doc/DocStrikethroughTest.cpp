// Lines through the text as LibreOffice writes them in a .doc and a .docx
// (tests/fixtures/wordpages/NOTE): one line, two, or none, on each run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/Files.h"

namespace {

using namespace tsr;

TEST(DocStrikethrough, SingleAndDoubleLinesFromLibreOfficesFiles) {
    for (const char* name : {"wordpages/strike.doc", "wordpages/strike.docx"}) {
        SCOPED_TRACE(name);
        const Ref<String> path = String::createFromUTF8(tsr::testing::FixturePath(name));
        const bool doc = std::string(name).ends_with(".doc");
        Ref<Document1> model = doc ? DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr)
                                   : DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        Section1* section = model->GetSection(0);
        ASSERT_TRUE(section);
        auto* paragraph = cast<Paragraph1>(section->GetObject(0));
        ASSERT_TRUE(paragraph);
        // Each word's strike, by the run that holds its first letter.
        std::vector<std::pair<std::string, int32_t>> words;
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
            auto* run = cast<TextRun>(paragraph->GetObject(i));
            if (!run || !run->GetText()) continue;
            const std::string text = run->GetText()->toUTF8();
            if (text.find_first_not_of(' ') == std::string::npos) continue;
            int32_t strike = 0;
            if (run->GetStyle()) run->GetStyle()->GetStrikethroughStyle(&strike);
            words.emplace_back(text.substr(text.find_first_not_of(' ')), strike);
        }
        const std::vector<std::pair<std::string, int32_t>> expected = {{"plain ", 0}, {"single", 1}, {"double", 2}};
        EXPECT_EQ(words, expected);
    }
}

}  // namespace
