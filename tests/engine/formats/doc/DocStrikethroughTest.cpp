// Lines through and under the text and raised or lowered text as LibreOffice writes them in a
// .doc and a .docx (tests/fixtures/wordpages/NOTE), read on each run.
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

// Each word of the first paragraph of a fixture with what `value` reads of the run holding it.
template <class Value>
std::vector<std::pair<std::string, int32_t>> wordsOfFirstParagraph(const char* name, Value value) {
    std::vector<std::pair<std::string, int32_t>> words;
    const Ref<String> path = String::createFromUTF8(tsr::testing::FixturePath(name));
    const bool doc = std::string(name).ends_with(".doc");
    Ref<Document1> model = doc ? DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr)
                               : DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
    Section1* section = model ? model->GetSection(0) : nullptr;
    auto* paragraph = section ? cast<Paragraph1>(section->GetObject(0)) : nullptr;
    for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i) {
        auto* run = cast<TextRun>(paragraph->GetObject(i));
        if (!run || !run->GetText()) continue;
        const std::string text = run->GetText()->toUTF8();
        const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
        if (first == std::string::npos) continue;
        int32_t got = 0;
        if (run->GetStyle()) value(run->GetStyle(), &got);
        words.emplace_back(text.substr(first, last + 1 - first), got);
    }
    return words;
}

// The underline's style as the readers number it (a .docx's w:u names in order: 1 single,
// 2 dash, 10 dotted, 12 double, 13 thick, 14 wave), the same from a .doc's kul values.
TEST(DocStrikethrough, UnderlineStylesFromLibreOfficesFiles) {
    for (const char* name : {"wordpages/underlines.doc", "wordpages/underlines.docx"}) {
        SCOPED_TRACE(name);
        const std::vector<std::pair<std::string, int32_t>> expected = {{"single", 1}, {"double", 12}, {"dotted", 10},
                                                                       {"dashed", 2}, {"wave", 14},   {"thick", 13}};
        EXPECT_EQ(wordsOfFirstParagraph(name, [](CharacterStyle* s, int32_t* v) { s->GetUnderlineStyle(v); }),
                  expected);
    }
}

// Raised text is 1, lowered 2 (sprmCIss in the .doc, w:vertAlign in the .docx), the rest 0.
TEST(DocStrikethrough, SuperscriptAndSubscriptFromLibreOfficesFiles) {
    for (const char* name : {"wordpages/scripts.doc", "wordpages/scripts.docx"}) {
        SCOPED_TRACE(name);
        const std::vector<std::pair<std::string, int32_t>> expected = {
            {"before", 0}, {"super", 1}, {"middle", 0}, {"sub", 2}, {"after", 0}};
        EXPECT_EQ(wordsOfFirstParagraph(name, [](CharacterStyle* s, int32_t* v) { s->GetSuperSubscriptStyle(v); }),
                  expected);
    }
}

}  // namespace
