// The plain-text fixtures of tests/fixtures/text (see the NOTE there): files written by iconv in
// several encodings and line endings, each with iconv's own reading, LibreOffice's reading and the
// bytes a save must give.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Utf.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using FixtureLines = std::vector<std::u16string>;

struct PlainTextFixtureFile {
    std::string name, encoding, ending;
    bool finalBreak = false;
};

std::vector<PlainTextFixtureFile> textFixtureManifest() {
    std::vector<PlainTextFixtureFile> fixtures;
    std::istringstream lines(testing::ReadFileText(testing::FixturePath("text/MANIFEST")));
    std::string final;
    for (PlainTextFixtureFile fixture; lines >> fixture.name >> fixture.encoding >> fixture.ending >> final;) {
        fixture.finalBreak = final == "yes";
        fixtures.push_back(fixture);
    }
    return fixtures;
}

std::u16string textFixtureUTF8(const std::string& file) {
    std::string bytes = testing::ReadFileText(testing::FixturePath("text/" + file));
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const std::optional<std::u16string> text = utf::decodeUTF8(bytes);
    EXPECT_TRUE(text.has_value()) << file;
    return text.value_or(u"");
}

FixtureLines splitFixtureText(const std::u16string& text, const std::u16string& separator) {
    FixtureLines lines;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::u16string::npos; start = at + separator.size())
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

FixtureLines fixtureParagraphs(const DocumentObjectContainer* document) {
    FixtureLines lines;
    const uint32_t count = document->objects() ? document->objects()->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(int32_t(i)));
        if (!paragraph) continue;
        std::u16string text;
        for (int32_t b = 0; b < paragraph->blockCount(); ++b)
            if (auto* block = cast<TextBlock>(paragraph->blockAtIndex(b)); block && block->text())
                text += block->text()->u16();
        lines.push_back(text);
    }
    return lines;
}

std::u16string separatorOf(const PlainTextFixtureFile& fixture) {
    return fixture.ending == "crlf" ? u"\r\n" : fixture.ending == "cr" ? u"\r" : u"\n";
}

// iconv's reading cut at the file's own line separator: a break at the very end makes no line,
// unless it is CR LF, which the import tests at the CR and so ends with an empty paragraph.
FixtureLines iconvLines(const PlainTextFixtureFile& fixture) {
    FixtureLines lines = splitFixtureText(textFixtureUTF8(fixture.name + ".utf8"), separatorOf(fixture));
    if (fixture.finalBreak && fixture.ending != "crlf") lines.pop_back();
    return lines;
}

TEST(PlainTextFixtures, ImportGivesIconvsAndLibreOfficesLines) {
    const std::vector<PlainTextFixtureFile> fixtures = textFixtureManifest();
    ASSERT_GE(fixtures.size(), 10u);
    for (const PlainTextFixtureFile& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        Ref<Document> document =
            ReadDocumentFromTextFile(String::fromUTF8(testing::FixturePath("text/" + fixture.name + ".txt")).get());
        ASSERT_NE(document, nullptr);
        FixtureLines paragraphs = fixtureParagraphs(document.get());
        EXPECT_EQ(paragraphs, iconvLines(fixture));
        // LibreOffice ends every line with LF and makes no empty paragraph of a final CR LF.
        FixtureLines libreOffice = splitFixtureText(textFixtureUTF8(fixture.name + ".lo.txt"), u"\n");
        libreOffice.pop_back();
        if (fixture.finalBreak && fixture.ending == "crlf") paragraphs.pop_back();
        EXPECT_EQ(paragraphs, libreOffice);
    }
}

// The fixture's bytes, and what exporting its document gives: in the export's own form, that of
// text not read from a file, when the document forgets the file's; else in the file's form.
struct FixtureExport {
    std::vector<uint8_t> source, saved;
};

FixtureExport exportedFixture(const PlainTextFixtureFile& fixture, bool keepFileForm) {
    FixtureExport out;
    out.source = testing::ReadFileBytes(testing::FixturePath("text/" + fixture.name + ".txt"));
    Ref<Document> document = CreateDocumentFromTextData(Data::create(out.source.data(), out.source.size()).get());
    EXPECT_NE(document, nullptr);
    if (!document) return out;
    EXPECT_TRUE(document->m_textFileForm.has_value());
    if (!keepFileForm) document->m_textFileForm.reset();
    Ref<Data> saved = CreateTextDataFromDocument(document.get());
    EXPECT_NE(saved, nullptr);
    if (saved) out.saved.assign(saved->bytes(), saved->bytes() + saved->length());
    return out;
}

TEST(PlainTextFixtures, ExportGivesIconvsBytesAndAFileInTheExportFormBackUnchanged) {
    int unchanged = 0;
    for (const PlainTextFixtureFile& fixture : textFixtureManifest()) {
        SCOPED_TRACE(fixture.name);
        const FixtureExport exported = exportedFixture(fixture, false);
        const std::vector<uint8_t> expected =
            testing::ReadFileBytes(testing::FixturePath("text/" + fixture.name + ".export"));
        EXPECT_EQ(exported.saved, expected);
        if (exported.source == expected) {
            EXPECT_EQ(exported.saved, exported.source);
            ++unchanged;
        }
    }
    EXPECT_GE(unchanged, 3) << "the fixtures hold files already in the export form";
}

// Every fixture read and saved again is the same file, byte for byte: its encoding (a mark or
// none), its line ends and its last break are the file's.
TEST(PlainTextFixtures, AFileReadAndSavedAgainIsTheSameFile) {
    for (const PlainTextFixtureFile& fixture : textFixtureManifest()) {
        SCOPED_TRACE(fixture.name);
        const FixtureExport exported = exportedFixture(fixture, true);
        EXPECT_EQ(exported.saved, exported.source);
    }
}

// LibreOffice's word-processing documents of three fixtures, read by the engine and converted to
// a light document, give the text file's lines.
TEST(PlainTextFixtures, LibreOfficesDocumentsOfTheFilesComeBackAsTheirLines) {
    int documents = 0;
    for (const PlainTextFixtureFile& fixture : textFixtureManifest()) {
        const std::string doc = testing::FixturePath("text/" + fixture.name + ".lo.doc");
        if (!std::ifstream(doc).good()) continue;
        SCOPED_TRACE(fixture.name);
        ++documents;
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<Document1> engine = DOCReaderWriter::DocumentFromDOCFile(String::fromUTF8(doc).get(), error.get(), nullptr);
        ASSERT_NE(engine, nullptr);
        Ref<Document> document = CreateDocumentFromEngineDocument(engine.get());
        ASSERT_NE(document, nullptr);
        FixtureLines expected = iconvLines(fixture);
        if (fixture.finalBreak && fixture.ending == "crlf") expected.pop_back();
        EXPECT_EQ(fixtureParagraphs(document.get()), expected);
    }
    EXPECT_EQ(documents, 3);
}

}  // namespace
}  // namespace tsr
