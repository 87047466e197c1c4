// Opening and saving DOC files through DOCReaderWriter: LibreOffice's saves read into the
// rich-text model paragraph by paragraph and cell by cell as their expected texts (made from the
// same source documents) say, protected saves ask for their password, and saving writes the kept
// DOC file and marks the document clean as the save information asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Data.h"
#include "tests/support/Files.h"

namespace {

using tsr::cast;
using tsr::make;
using tsr::Ref;

Ref<tsr::Document1> entryRead(const char* name, tsr::ErrorOb* error, tsr::DocumentUIInfo* info = nullptr) {
    const std::vector<uint8_t> bytes =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath(std::string("doc/") + name));
    Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
    return tsr::DOCReaderWriter::DocumentFromDOCData(data.get(), error, info);
}

std::string entryUTF8(const tsr::String* text) {
    std::string out;
    if (text)
        for (char16_t c : text->view()) out += c < 0x80 ? char(c) : '?';
    return out;
}

// Every paragraph's text in reading order, cells included; a table also adds "[table r x c]".
void entryParagraphs(tsr::BaseChildObject1* node, std::vector<std::string>* out) {
    for (uint32_t i = 0; i < node->BaseChildObject1::GetObjectCount(); ++i) {
        tsr::BaseChildObject1* child = node->BaseChildObject1::GetObject(i);
        if (auto* paragraph = cast<tsr::Paragraph1>(child)) {
            std::string text = entryUTF8(paragraph->GetText(false).get());
            // The paragraph's own mark.
            if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
            out->push_back(text);
            continue;
        }
        if (auto* table = cast<tsr::Table1>(child)) {
            auto* row = cast<tsr::TableRow1>(table->BaseChildObject1::GetObject(0));
            out->push_back("[table " + std::to_string(table->BaseChildObject1::GetObjectCount()) + " x " +
                           std::to_string(row ? row->BaseChildObject1::GetObjectCount() : 0) + "]");
        }
        if (child) entryParagraphs(child, out);
    }
}

std::vector<std::string> entryExpectedLines(const char* name) {
    std::istringstream in(tsr::testing::ReadFileText(tsr::testing::FixturePath(std::string("doc/") + name)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> entryNonEmpty(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& t : texts)
        if (!t.empty()) out.push_back(t);
    return out;
}

}  // namespace

// Paragraphs with tabs and runs, and a table of 2 rows by 13 cells between two paragraphs: the
// texts are the expected files' lines (the paragraph and cell texts of the source documents).
TEST(DocEntryPointsTest, LibreOfficeSavesReadParagraphsAndCells) {
    tsr::ErrorOb error;
    Ref<tsr::Document1> paragraphs = entryRead("lo_paragraphs.doc", &error);
    ASSERT_TRUE(paragraphs);
    std::vector<std::string> texts;
    entryParagraphs(paragraphs->GetDocumentContent(), &texts);
    EXPECT_EQ(entryNonEmpty(texts), entryExpectedLines("lo_paragraphs.expected.txt"));
    EXPECT_NE(paragraphs->m_pDOCDocument, nullptr);

    Ref<tsr::Document1> table = entryRead("lo_table13.doc", &error);
    ASSERT_TRUE(table);
    texts.clear();
    entryParagraphs(table->GetDocumentContent(), &texts);
    std::vector<std::string> expected = entryExpectedLines("lo_table13.expected.txt");
    expected.insert(expected.begin() + 1, "[table 2 x 13]");
    EXPECT_EQ(entryNonEmpty(texts), expected);
}

// A protected save: none and 0x8000 without a password, none and 0x8002 with a wrong one, the
// unprotected save's paragraphs with the right one.
TEST(DocEntryPointsTest, ProtectedSaveNeedsItsPassword) {
    struct Case {
        const char* password;
        int32_t code;
    };
    const Case cases[] = {{nullptr, 0x8000}, {"wrong", 0x8002}, {"Secret 7", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password ? c.password : "(none)");
        Ref<tsr::DocumentUIInfo> info = make<tsr::DocumentUIInfo>();
        if (c.password) info->m_psPassword = tsr::String::fromUTF8(c.password);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = entryRead("lo_rc4_paragraphs.doc", &error, info.get());
        EXPECT_EQ(error.GetErrorCode(), c.code);
        EXPECT_EQ(bool(model), c.code == 0);
        if (!model) continue;
        std::vector<std::string> texts;
        entryParagraphs(model->GetDocumentContent(), &texts);
        EXPECT_EQ(entryNonEmpty(texts), entryExpectedLines("lo_paragraphs.expected.txt"));
    }
}

// A read document saves its kept DOC file, which reads again with the same paragraphs; it is
// marked clean unless the save information says not to. A new document gets its DOC file built
// at once, saves it and is marked clean.
TEST(DocEntryPointsTest, SavingWritesTheKeptFileAndMarksClean) {
    struct Case {
        bool withInfo, setClean, clean;
    };
    const Case cases[] = {{false, true, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withInfo) + std::to_string(c.setClean));
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = entryRead("lo_paragraphs.doc", &error);
        ASSERT_TRUE(model);
        tsr::DOCDocument* kept = model->m_pDOCDocument.get();
        model->SetDirty();
        Ref<tsr::DocumentUIInfo> info = make<tsr::DocumentUIInfo>();
        info->m_bSetCleanOnSave = c.setClean;
        Ref<tsr::MutableData> saved =
            tsr::DOCReaderWriter::DocumentToDOCData(model.get(), &error, c.withInfo ? info.get() : nullptr);
        ASSERT_TRUE(saved);
        EXPECT_EQ(model->m_pDOCDocument.get(), kept);
        EXPECT_EQ(model->IsDirty(), !c.clean);
        Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr);
        ASSERT_TRUE(again);
        std::vector<std::string> before, after;
        entryParagraphs(model->GetDocumentContent(), &before);
        entryParagraphs(again->GetDocumentContent(), &after);
        EXPECT_EQ(after, before);
    }

    Ref<tsr::Document1> fresh = tsr::DOCReaderWriter::NewDocumentForDOC(nullptr);
    ASSERT_TRUE(fresh->m_pDOCDocument);
    tsr::DOCDocument* built = fresh->m_pDOCDocument.get();
    fresh->SetDirty();
    tsr::ErrorOb error;
    Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(fresh.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fresh->m_pDOCDocument.get(), built);
    EXPECT_FALSE(fresh->IsDirty());
    EXPECT_TRUE(tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, nullptr));
}

// The bytes of one stream of a compound file held in memory; empty when it has none.
std::vector<uint8_t> entryStream(const tsr::Data* bytes, const char16_t* path) {
    tsr::ErrorOb error;
    Ref<tsr::CompoundFile> file = tsr::CompoundFileHelper::ReadCompoundFileFromData(bytes, &error);
    auto* stream =
        file ? dynamic_cast<tsr::CompoundFileStream*>(file->FindCompoundFileObject(tsr::String::literal(path).get()))
             : nullptr;
    if (!stream) return {};
    return std::vector<uint8_t>(stream->m_pData, stream->m_pData + stream->m_ulDataLength);
}

// A document opened from bytes and saved again keeps the streams it does not read (document
// properties, the object pool), as one opened from a path does, protected or not.
TEST(DocEntryPointsTest, OpenedFromBytesSavesTheOtherStreamsBack) {
    struct Case {
        const char* name;
        const char16_t* password;
    };
    const Case cases[] = {{"lo_properties.doc", nullptr}, {"lo_rc4_paragraphs.doc", u"Secret 7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes =
            tsr::testing::ReadFileBytes(tsr::testing::FixturePath(std::string("doc/") + c.name));
        Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
        const std::vector<uint8_t> summary = entryStream(data.get(), u"\\\x05SummaryInformation");
        ASSERT_FALSE(summary.empty());
        Ref<tsr::DocumentUIInfo> info = make<tsr::DocumentUIInfo>();
        if (c.password) info->m_psPassword = tsr::String::literal(c.password);
        tsr::ErrorOb error;
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCData(data.get(), &error, info.get());
        ASSERT_TRUE(model);
        Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model.get(), &error, info.get());
        ASSERT_TRUE(saved);
        EXPECT_EQ(entryStream(saved.get(), u"\\\x05SummaryInformation"), summary);
        Ref<tsr::Document1> again = tsr::DOCReaderWriter::DocumentFromDOCData(saved.get(), &error, info.get());
        ASSERT_TRUE(again);
        std::vector<std::string> before, after;
        entryParagraphs(model->GetDocumentContent(), &before);
        entryParagraphs(again->GetDocumentContent(), &after);
        EXPECT_EQ(after, before);
    }
}

// What is not a DOC file reads as none, without throwing.
TEST(DocEntryPointsTest, DamagedInputReadsAsNone) {
    const std::vector<std::vector<uint8_t>> inputs = {{}, {0xD0, 0xCF, 0x11, 0xE0}, std::vector<uint8_t>(4096, 0xFF)};
    for (const auto& bytes : inputs) {
        Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
        tsr::ErrorOb error;
        EXPECT_FALSE(tsr::DOCReaderWriter::DocumentFromDOCData(data.get(), &error, nullptr));
    }
}

// lo_conversion.doc: three sections, each opening with the paragraph its expectation names, the
// named paragraphs in order (tabs left out, as the expectations write them), and the rows' cells
// in the last section.
TEST(DocEntryPointsTest, LibreOfficeSectionsHoldTheirParagraphsAndRows) {
    tsr::ErrorOb error;
    Ref<tsr::Document1> model = entryRead("lo_conversion.doc", &error);
    ASSERT_TRUE(model);
    std::vector<std::string> sectionTexts, paragraphTexts, rowTexts;
    for (const std::string& line : entryExpectedLines("lo_conversion.expected.txt")) {
        std::istringstream words(line);
        std::string kind, word, text;
        words >> kind;
        while (words >> word)
            if (word.find('=') == std::string::npos) text += (text.empty() ? "" : " ") + word;
        if (kind == "section") sectionTexts.push_back(text);
        if (kind == "paragraph") paragraphTexts.push_back(text);
        if (kind == "row") rowTexts.push_back(text);
    }
    tsr::DocumentContent* content = model->GetDocumentContent();
    ASSERT_EQ(content->BaseChildObject1::GetObjectCount(), sectionTexts.size());
    std::vector<std::string> all;
    for (uint32_t i = 0; i < sectionTexts.size(); ++i) {
        std::vector<std::string> texts;
        entryParagraphs(content->BaseChildObject1::GetObject(i), &texts);
        texts = entryNonEmpty(texts);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), sectionTexts[i]);
        if (i + 1 == sectionTexts.size()) {
            for (const std::string& row : rowTexts)
                EXPECT_NE(std::find(texts.begin(), texts.end(), row), texts.end()) << row;
        }
        for (std::string& t : texts) t.erase(std::remove(t.begin(), t.end(), '\t'), t.end());
        all.insert(all.end(), texts.begin(), texts.end());
    }
    auto at = all.begin();
    for (const std::string& expected : paragraphTexts) {
        at = std::find(at, all.end(), expected);
        EXPECT_NE(at, all.end()) << expected;
        if (at == all.end()) break;
    }
}

// lo_fields.doc: the page-number field and the hyperlink read as fields of their kinds, the
// hyperlink with its address and both with their results, inside the paragraphs that hold them.
TEST(DocEntryPointsTest, LibreOfficeFieldsReadWithInstructionAndResult) {
    tsr::ErrorOb error;
    Ref<tsr::Document1> model = entryRead("lo_fields.doc", &error);
    ASSERT_TRUE(model);
    std::vector<tsr::Tsr_Field*> fields;
    std::vector<std::string> holders;
    tsr::BaseChildObject1* section = model->GetDocumentContent()->BaseChildObject1::GetObject(0);
    ASSERT_TRUE(section);
    for (uint32_t i = 0; i < section->BaseChildObject1::GetObjectCount(); ++i) {
        tsr::BaseChildObject1* paragraph = section->BaseChildObject1::GetObject(i);
        for (uint32_t j = 0; paragraph && j < paragraph->BaseChildObject1::GetObjectCount(); ++j) {
            if (auto* field = cast<tsr::Tsr_Field>(paragraph->BaseChildObject1::GetObject(j))) {
                fields.push_back(field);
                holders.push_back(entryUTF8(paragraph->GetText(false).get()));
            }
        }
    }
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->GetType(), tsr::Tsr_Field::kTypePage);
    ASSERT_TRUE(fields[0]->GetFieldContent());
    EXPECT_EQ(entryUTF8(fields[0]->GetFieldContent()->GetText(false).get()), "1");
    EXPECT_EQ(holders[0].rfind("Page ", 0), 0u) << holders[0];
    EXPECT_EQ(fields[1]->GetType(), tsr::Tsr_Field::kTypeHyperlink);
    // The model keeps the target as the instruction writes it, quotes included.
    EXPECT_EQ(entryUTF8(fields[1]->GetHyperlinkURL()), "\"https://example.org/\"");
    ASSERT_TRUE(fields[1]->GetFieldContent());
    EXPECT_EQ(entryUTF8(fields[1]->GetFieldContent()->GetText(false).get()), "link");
}
