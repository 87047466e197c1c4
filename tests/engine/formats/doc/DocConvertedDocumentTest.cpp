// A DOC file built from a rich-text document that has none behind it: the fixed tables every such
// file gets, the text and its width, sections and their page setup, the runs of the first pages;
// then whole documents saved and read back by our reader and by independent ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1_FromDocument.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// A body of sections of one-run paragraphs (an empty string: an empty paragraph).
Ref<Document1> convertedModel(const std::vector<std::vector<std::u16string>>& sections) {
    Ref<Document1> model = make<Document1>();
    DocumentContent* content = model->GetDocumentContent();
    for (size_t s = 0; s < sections.size(); ++s) {
        Section1* section = content->NewSection(0xFFFFFFFFu);
        for (size_t p = 0; p < sections[s].size(); ++p) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            if (!sections[s][p].empty()) rt::appendTextRun(paragraph, sections[s][p]);
        }
    }
    content->ClearCache();
    return model;
}

std::u16string convertedText(const DOCDocument* document) {
    std::u16string text;
    const std::vector<uint8_t>& bytes = document->m_szTextBuffer;
    for (uint32_t cp = 0; cp < document->m_cpFullTextLength; ++cp)
        text += document->m_bUnicodeText ? char16_t(bytes[2 * cp] | bytes[2 * cp + 1] << 8) : char16_t(bytes[cp]);
    return text;
}

const FcCompressed* convertedPiece(const DOCDocument* document) {
    const PLC_PCD* pieces = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (pieces->m_uiElements != 1) return nullptr;
    return static_cast<const PCD*>(pieces->m_pElements->objectAtIndex(0))->m_pFCCompressed.get();
}

std::vector<uint32_t> convertedPlexCPs(const PLC* plex) {
    if (!plex->m_pCPs) return {};
    return std::vector<uint32_t>(plex->m_pCPs, plex->m_pCPs + plex->m_uiElements + 1);
}

std::vector<std::pair<uint16_t, uint16_t>> convertedSectionModifiers(const SEPX* section) {
    std::vector<std::pair<uint16_t, uint16_t>> modifiers;
    for (uint32_t i = 0; i < section->m_pPRLs->count(); ++i) {
        const auto* sprm = static_cast<const SPRM*>(section->m_pPRLs->objectAtIndex(i));
        modifiers.emplace_back(sprm->m_usOpCode, sprm->m_wParam);
    }
    return modifiers;
}


// A document made through the model's edits, without a DOC file: paragraphs, a sentence with a
// character outside 8-bit text when wide, a bold word, a two-cell table, a page break, an inline
// picture, a floating picture anchored in the second paragraph and a second section.
Ref<Document1> convertedEditedModel(bool wide) {
    Ref<Document1> model = convertedModel({{u"Alpha beta", u"Gamma"}});
    DocumentContent* content = model->GetDocumentContent();
    Ref<PaperInfo> letter = make<PaperInfo>();
    letter->SetWidth_(8.5);
    letter->SetHeight_(11);
    model->SetDefaultPaperInfo(letter.get());
    auto at = [&](uint32_t glyph) { return content->newOffsetPosition(glyph); };
    model->InsertText(at(0).get(), String::create(std::u16string(wide ? u"Price \u20AC5 " : u"Price 5 ")).get());
    const uint32_t end = content->GetGlyphLength();
    model->InsertText(at(end - 1).get(), String::literal(u" delta\rEpsilon zeta").get());
    Ref<CharacterStyle> bold = make<CharacterStyle>();
    bold->SetBold_(true);
    model->SetTextStyle(at(0).get(), at(5).get(), bold.get());
    Table1* table = model->CreateTable(at(content->GetGlyphLength() - 1).get(), 2, 1);
    EXPECT_NE(table, nullptr);
    if (table) {
        auto* row = cast<TableRow1>(table->BaseChildObject1::GetObject(0));
        for (uint32_t c = 0; row && c < 2; ++c) {
            auto* cell = cast<TableCell1>(row->BaseChildObject1::GetObject(c));
            Ref<DocumentPosition> inCell = content->newOffsetPosition(cell->GetGlyphOffset());
            model->InsertText(inCell.get(), String::literal(c == 0 ? u"cell one" : u"cell two").get());
        }
    }
    const uint32_t last = content->GetGlyphLength() - 1;
    model->InsertText(at(last).get(), String::literal(u"Before break").get());
    Ref<DocumentPosition> breakAt = at(content->GetGlyphLength() - 1);
    model->AddPageBreak(breakAt.get());
    model->InsertText(at(content->GetGlyphLength() - 1).get(), String::literal(u"After break").get());
    Ref<ImageAttributes1> picture = rt::smallPicture();
    model->InsertImage(at(content->GetGlyphLength() - 1).get(), picture.get());
    Ref<ImageAttributes1> floating = rt::smallPicture();
    EXPECT_NE(model->AddFloatingImage(at(26).get(), 0.5, 0.25, floating.get()), nullptr);
    model->AddSectionBreak(at(content->GetGlyphLength() - 1).get(), 2);
    model->InsertText(at(content->GetGlyphLength() - 1).get(), String::literal(u"Second section").get());
    return model;
}

// The words of a text, in order: whatever separates cells, paragraphs and lines does not count.
// The words of a text, in order: whatever separates cells, paragraphs and lines does not count.
// LibreOffice's byte-order mark is not part of the text; antiword's picture marker is a word.
std::vector<std::string> convertedWords(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    for (size_t at = 0; (at = text.find("[pic]", at)) != std::string::npos; at += 7) text.replace(at, 5, " [pic] ");
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        const bool separator = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '|' || c == '\f' || c == 7;
        if (!separator) word += c;
        if (separator && !word.empty()) words.push_back(word), word.clear();
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// How a reader shows an inline picture: not at all, as antiword's word "[pic]", or as catdoc
// does, which drops what its line held before the picture (its lines end at paragraph marks only).
enum class ConvertedPictures { kNone, kWord, kDropLine };

// The model's words as the DOC text holds them, marks separating words.
std::vector<std::string> convertedModelWords(Document1* model, ConvertedPictures pictures) {
    rt::DocProjectionIterator walk;
    model->GetDocumentContent()->Iterate(&walk);
    std::u16string plain, line;
    for (const char16_t c : walk.text) {
        if ((c == 0x01 || c == 0x08) && pictures == ConvertedPictures::kDropLine) line.clear();
        else if (c == 0x01) line += pictures == ConvertedPictures::kWord ? u" [pic] " : u" ";
        else if (c == 0x08) continue;  // a floating item's anchor takes no place in the text
        else line += c < 0x20 ? u' ' : c;
        if (c == u'\r') plain += line, line.clear();
    }
    return convertedWords(String::create(plain + line)->toUTF8());
}

// The DOC projection of a model as a converted save reads back into our reader: with a space
// for a note or comment reference, whose stories a converted file does not carry.
std::string convertedExpectedProjection(Document1* model) {
    rt::DocProjectionIterator walk;
    model->GetDocumentContent()->Iterate(&walk);
    std::u16string text;
    for (const char16_t c : walk.text) text += c == 0x02 || c == 0x05 ? u' ' : c;
    return rt::escapeForDump(text);
}
}  // namespace

// A new document for DOC output, and a body of one empty paragraph: the text is the final
// paragraph mark alone, 8-bit, in one piece at FC 4096 (the doubled offset of compressed text),
// with one section over it and nothing in the Data stream; the fixed tables are in place.
TEST(DocConvertedDocumentTest, EmptyDocumentIsOneParagraphMarkWithTheFixedTables) {
    Ref<Document1> fresh = DOCReaderWriter::NewDocumentForDOC(nullptr);
    Ref<Document1> oneParagraph = convertedModel({{u""}});
    Ref<DOCDocument> converted = DOCReaderWriter::DOCDocumentFromDocument(oneParagraph.get());
    ASSERT_TRUE(fresh->m_pDOCDocument);
    EXPECT_EQ(fresh->m_pDOCDocument->m_pDocumentInfo_.get(), fresh->m_pDocumentInfo.get());
    for (DOCDocument* document : {fresh->m_pDOCDocument.get(), converted.get()}) {
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(convertedText(document), u"\r");
        EXPECT_FALSE(document->m_bUnicodeText);
        ASSERT_EQ(document->m_szTextBuffer.size(), 2u);
        EXPECT_EQ(document->m_szTextBuffer[1], 0);
        EXPECT_EQ(document->m_pFIB->ccpText, 1u);
        const FcCompressed* piece = convertedPiece(document);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->m_uiFc, 4096u);
        EXPECT_TRUE(piece->m_bCompressed);
        EXPECT_EQ(convertedPlexCPs(document->m_pCLX->m_pPCDT->m_pPlcPcd.get()), (std::vector<uint32_t>{0, 1}));
        EXPECT_EQ(convertedPlexCPs(document->m_pSectionTable.get()), (std::vector<uint32_t>{0, 1}));
        EXPECT_EQ(document->m_pSections->count(), 1u);
        EXPECT_TRUE(!document->m_dataStream || document->m_dataStream->length() == 0);

        ASSERT_EQ(document->m_pFontTable->GetEntryCount(), 14u);
        EXPECT_FALSE(document->m_pFontTable->m_bExtended);
        const char16_t* fonts[] = {u"Times New Roman", u"Symbol",
                                   u"Arial",           u"Cambria",
                                   u"Courier New",     u"Monotype Corsiva",
                                   u"Tahoma",          u"Wingdings",
                                   u"Georgia",         u"Trebuchet MS",
                                   u"Verdana",         u"Calibri",
                                   u"Helvetica",       u"Hiragino Mincho ProN"};
        for (uint32_t i = 0; i < 14; ++i) EXPECT_EQ(document->m_pFontTable->EntryAt(i)->m_psString->u16(), fonts[i]);

        ASSERT_EQ(document->m_pSTDs->count(), 31u);
        EXPECT_EQ(document->m_pSTSHI->cstd, 31u);
        EXPECT_EQ(document->m_pSTSHI->ftcAsci, 11u);
        ASSERT_TRUE(document->m_pSTSHI->m_pGrflsdOrLocked);
        EXPECT_EQ(document->m_pSTSHI->m_pGrflsdOrLocked->size(), 156u);
        for (uint32_t istd : {0u, 10u, 11u, 12u, 15u, 16u, 30u}) {
            SCOPED_TRACE(istd);
            EXPECT_FALSE(RirizoReruzu::IsNull(document->m_pSTDs->objectAtIndex(istd)));
        }
        for (uint32_t istd : {1u, 9u, 13u, 14u, 17u, 29u}) {
            SCOPED_TRACE(istd);
            EXPECT_TRUE(RirizoReruzu::IsNull(document->m_pSTDs->objectAtIndex(istd)));
        }

        const FIB* fib = document->m_pFIB.get();
        EXPECT_TRUE(fib->fWhichTblStm);
        EXPECT_TRUE(fib->fExtChar);
        EXPECT_FALSE(fib->fEncrypted);
        EXPECT_EQ(fib->GetnFib(), 0x010Cu);
        EXPECT_EQ(fib->nFibBack, 0x00BFu);
        EXPECT_EQ(fib->Lid, 0x0409u);

        ASSERT_TRUE(document->m_pAssociatedStrings);
        ASSERT_EQ(document->m_pAssociatedStrings->GetEntryCount(), 18u);
        for (uint32_t i = 0; i < 18; ++i) {
            const String* text = document->m_pAssociatedStrings->EntryAt(i)->m_psString.get();
            const std::u16string expected = i == 2 ? u"Title" : (i == 6 || i == 7 ? u"Author" : u"");
            EXPECT_EQ(text ? text->u16() : u"", expected) << i;
        }
        ASSERT_EQ(document->m_pSttbfRMark->GetEntryCount(), 1u);
        EXPECT_EQ(document->m_pSttbfRMark->EntryAt(0)->m_psString->u16(), u"Unknown");
        ASSERT_TRUE(document->m_pRmdThreading);
        EXPECT_EQ(document->m_pRmdThreading->m_pSTTBMessage->GetEntryCount(), 1u);
        EXPECT_EQ(document->m_pRmdThreading->m_pSTTBMessage->m_nExtraData, 8u);
        EXPECT_EQ(document->m_pRmdThreading->m_pSTTBStyle->GetEntryCount(), 1u);
        EXPECT_EQ(document->m_pRmdThreading->m_pSTTBAuthorAttrib->m_nExtraData, 2u);
        EXPECT_EQ(document->m_pRmdThreading->m_pSTTBAuthorAttrib->GetEntryCount(), 0u);
    }
}

// The text is 8-bit only when every character reads back from 8-bit text as itself: below 256 and
// outside U+0080 to U+009F, which 8-bit text reads through the code page as other characters.
TEST(DocConvertedDocumentTest, TextIsSixteenBitWhenAnyCharacterNeedsIt) {
    struct Case {
        std::u16string text;
        bool unicode;
    };
    const Case cases[] = {
        {u"abc", false},   {u"caf\u00E9 \u00FF", false}, {u"x\u0100", true},
        {u"\u20AC", true}, {u"a\u0085b", true},          {u"\u009F", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::escapeForDump(c.text));
        Ref<Document1> model = convertedModel({{c.text}});
        Ref<DOCDocument> document = DOCReaderWriter::DOCDocumentFromDocument(model.get());
        ASSERT_TRUE(document);
        EXPECT_EQ(document->m_bUnicodeText, c.unicode);
        EXPECT_EQ(convertedText(document.get()), c.text + u"\r");
        const size_t width = c.unicode ? 2 : 1;
        EXPECT_EQ(document->m_szTextBuffer.size(), (c.text.size() + 2) * width);
        const FcCompressed* piece = convertedPiece(document.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->m_bCompressed, !c.unicode);
        EXPECT_EQ(piece->m_uiFc, c.unicode ? 2048u : 4096u);
        EXPECT_EQ(piece->GetFC(), 2048u);
    }
}

// Three sections: four section CPs, the last the text length, and three page setups each holding
// the eleven modifiers in their order.
TEST(DocConvertedDocumentTest, ThreeSectionsGiveFourSectionPositions) {
    Ref<Document1> model = convertedModel({{u"a"}, {u"bb", u"x"}, {u"ccc"}});
    Ref<DOCDocument> document = DOCReaderWriter::DOCDocumentFromDocument(model.get());
    ASSERT_TRUE(document);
    EXPECT_EQ(convertedText(document.get()), u"a\fbb\rx\fccc\r");
    EXPECT_EQ(convertedPlexCPs(document->m_pSectionTable.get()), (std::vector<uint32_t>{0, 2, 7, 11}));
    ASSERT_EQ(document->m_pSections->count(), 3u);
    const uint16_t opCodes[] = {0x9031, 0xB01F, 0xB020, 0xB021, 0xB022, 0x9023, 0x9024, 0xB025, 0xB017, 0xB018, 0x900C};
    const uint32_t bounds[][2] = {{0, 2}, {2, 7}, {7, 11}};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* section = static_cast<const SEPX*>(document->m_pSections->objectAtIndex(i));
        EXPECT_EQ(section->m_cpMin_, bounds[i][0]);
        EXPECT_EQ(section->m_cpMax_, bounds[i][1]);
        const auto modifiers = convertedSectionModifiers(section);
        ASSERT_EQ(modifiers.size(), 11u);
        for (size_t k = 0; k < 11; ++k) EXPECT_EQ(modifiers[k].first, opCodes[k]) << k;
        EXPECT_EQ(modifiers[0].second, 360);
        EXPECT_EQ(modifiers[7].second, 0);
        EXPECT_EQ(modifiers[10].second, 708);
    }
}

// Two paragraphs ab and cd: their runs follow the text from FC 2048, one or two bytes a character,
// the second paragraph's run taking the final mark through the section end; the character runs
// cover the same bytes without a gap.
TEST(DocConvertedDocumentTest, RunsFollowTheTextFromTheTextStart) {
    struct Case {
        std::u16string second;
        std::vector<std::pair<uint32_t, uint32_t>> paragraphs;
    };
    const Case cases[] = {
        {u"cd", {{2048, 2051}, {2051, 2054}}},
        {u"c\u0100", {{2048, 2054}, {2054, 2060}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::escapeForDump(c.second));
        Ref<Document1> model = convertedModel({{u"ab", c.second}});
        Ref<DOCDocument> document = DOCReaderWriter::DOCDocumentFromDocument(model.get());
        ASSERT_TRUE(document);
        EXPECT_EQ(convertedText(document.get()), u"ab\r" + c.second + u"\r");
        std::vector<std::pair<uint32_t, uint32_t>> paragraphs;
        Ref<MutableArray> papxs = document->GetOrderedPAPXs();
        for (uint32_t i = 0; i < papxs->count(); ++i) {
            const auto* run = static_cast<const PX*>(papxs->objectAtIndex(i));
            paragraphs.emplace_back(run->m_fcMin, run->m_fcMax);
        }
        EXPECT_EQ(paragraphs, c.paragraphs);
        Ref<MutableArray> chpxs = document->GetOrderedCHPXs();
        ASSERT_GT(chpxs->count(), 0u);
        uint32_t fc = 2048;
        for (uint32_t i = 0; i < chpxs->count(); ++i) {
            const auto* run = static_cast<const PX*>(chpxs->objectAtIndex(i));
            EXPECT_EQ(run->m_fcMin, fc) << i;
            fc = run->m_fcMax;
        }
        EXPECT_EQ(fc, c.paragraphs.back().second);
    }
}

// Statistics count the text a save writes: words, characters other than white space, white
// space (paragraph marks included), paragraphs with something other than white space, and 0
// lines; every counter may be left out.
TEST(DocConvertedDocumentTest, DocumentStatsCountTheSavedText) {
    Ref<Document1> model = convertedModel({{u"ab cd", u"", u"ef"}});
    uint32_t words = 9, characters = 9, spaces = 9, paragraphs = 9, lines = 9;
    EXPECT_TRUE(DocHelper1::GetDocumentStats(model.get(), &words, &characters, &spaces, &paragraphs, &lines));
    EXPECT_EQ(words, 3u);
    EXPECT_EQ(characters, 6u);
    EXPECT_EQ(spaces, 4u);
    EXPECT_EQ(paragraphs, 2u);
    EXPECT_EQ(lines, 0u);
    EXPECT_TRUE(DocHelper1::GetDocumentStats(model.get(), nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(model->m_pDOCDocument);
}

// Page lengths in twips, rounded half away from zero; what the signed 16 bits of the operand
// cannot hold is held to their range instead of wrapping (a 23-inch page would turn negative),
// and what is not a number is 0.
TEST(DocConvertedDocumentTest, PageLengthsAreTwipsHeldToTheOperandRange) {
    struct Case {
        double inches;
        int16_t twips;
    };
    const Case cases[] = {
        {8.5, 12240},  {-0.25, -360},   {0.5, 720},     {1.0 / 2880, 1},
        {23.0, 32767}, {-40.0, -32767}, {1e300, 32767}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inches);
        Ref<Document1> model = convertedModel({{u"a"}});
        Section1* section = model->GetSection(0);
        Ref<PaperInfo> paper = make<PaperInfo>();
        paper->SetWidth_(c.inches);
        paper->SetHeight_(11);
        section->SetPaperInfo_(paper.get());
        Ref<MarginInfo> margins = make<MarginInfo>();
        margins->SetupPageDefaults();
        margins->SetLeftMargin_(c.inches);
        margins->SetBottomMargin_(c.inches);
        section->SetMarginInfo_(margins.get());
        section->m_footerDistance = c.inches;
        Ref<DOCDocument> document = DOCReaderWriter::DOCDocumentFromDocument(model.get());
        ASSERT_TRUE(document);
        const auto modifiers =
            convertedSectionModifiers(static_cast<const SEPX*>(document->m_pSections->objectAtIndex(0)));
        ASSERT_EQ(modifiers.size(), 11u);
        EXPECT_EQ(int16_t(modifiers[1].second), c.twips);  // paper width
        EXPECT_EQ(int16_t(modifiers[2].second), 15840);  // 11 inches
        EXPECT_EQ(int16_t(modifiers[3].second), c.twips);  // left margin
        EXPECT_EQ(int16_t(modifiers[6].second), c.twips);  // bottom margin
        EXPECT_EQ(int16_t(modifiers[9].second), c.twips);  // footer distance
    }
}

}  // namespace tsr

namespace tsr {
namespace {

Ref<Document1> convertedReadBack(const Data* saved) {
    ErrorOb error;
    return DOCReaderWriter::DocumentFromDOCData(saved, &error, nullptr);
}

// The resolved character format of the first text run under node, "" without one.
std::string convertedFirstRunFormat(BaseChildObject1* node) {
    if (auto* run = cast<TextRunBase>(node)) return rt::resolvedCharacterFormatForDump(run->GetCharacterStyle());
    for (uint32_t i = 0; i < node->BaseChildObject1::GetObjectCount(); ++i) {
        BaseChildObject1* child = node->BaseChildObject1::GetObject(i);
        const std::string format = child ? convertedFirstRunFormat(child) : "";
        if (!format.empty()) return format;
    }
    return "";
}

}  // namespace

// A document made through the model's edits, saved without a DOC file behind it, keeps the file
// it got for its later edits, and reads back with the same text, marks, table and breaks, the
// same sections and the bold word bold, its inline picture and its floating picture's anchor
// where they were; in 8-bit and in 16-bit text.
TEST(DocConvertedDocumentTest, EditedDocumentSavesAndReadsBackTheSameModel) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16-bit" : "8-bit");
        Ref<Document1> model = convertedEditedModel(wide);
        const std::string before = convertedExpectedProjection(model.get());
        ErrorOb error;
        Ref<MutableData> saved = DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
        ASSERT_TRUE(saved);
        ASSERT_TRUE(model->m_pDOCDocument);
        EXPECT_EQ(model->m_pDOCDocument->m_bUnicodeText, wide);
        // The picture's record, padded to whole 4096-byte blocks.
        const Data* dataStream = model->m_pDOCDocument->m_dataStream.get();
        ASSERT_TRUE(dataStream);
        EXPECT_GT(dataStream->length(), 0u);
        EXPECT_EQ(dataStream->length() % 4096, 0u);
        Ref<Document1> again = convertedReadBack(saved.get());
        ASSERT_TRUE(again);
        EXPECT_EQ(rt::docProjection(again->GetDocumentContent()), before);
        EXPECT_EQ(again->GetSectionCount(), 2u);
        EXPECT_NE(convertedFirstRunFormat(again->GetDocumentContent()).find("bold"), std::string::npos);
    }
}

// The writer hands one modifier object to every run with the same opcode and operand. The file it
// made is kept and takes the model's next edits: centring one paragraph, or indenting it, changes
// that paragraph alone, on the next save as in the model.
TEST(DocConvertedDocumentTest, AnEditToOneParagraphOfAKeptConvertedFileLeavesItsLikesAlone) {
    const auto alignments = [](Document1* document) {
        std::vector<std::pair<int32_t, double>> found;
        Section1* section = document->GetSection(0);
        for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
            auto* paragraph = cast<Paragraph1>(section->GetObject(i));
            ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
            int32_t alignment = -1;
            double left = -1;
            if (style) style->GetAlignment(&alignment);
            if (style && style->GetMarginInfo()) left = style->GetMarginInfo()->GetLeftMargin();
            found.emplace_back(alignment, left);
        }
        return found;
    };
    Ref<Document1> model = convertedModel({{u"One", u"Two", u"Three"}});
    ErrorOb error;
    ASSERT_TRUE(DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr));
    ASSERT_TRUE(model->m_pDOCDocument);
    DocumentContent* content = model->GetDocumentContent();
    Ref<DocumentPosition> second = content->newOffsetPosition(5);
    Ref<ParagraphStyle1> centred = make<ParagraphStyle1>();
    centred->SetAlignment_(1);
    model->SetParagraphStyleEx(second.get(), second.get(), centred.get());
    Ref<ParagraphStyle1> indented = make<ParagraphStyle1>();
    indented->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    Ref<DocumentPosition> third = content->newOffsetPosition(9);
    model->SetParagraphStyleEx(third.get(), third.get(), indented.get());
    Ref<MutableData> saved = DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    Ref<Document1> again = convertedReadBack(saved.get());
    ASSERT_TRUE(again);
    const auto back = alignments(again.get());
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].first, 0);
    EXPECT_EQ(back[1].first, 1);
    EXPECT_EQ(back[2].first, 0);
    EXPECT_NEAR(back[0].second, 0, 1e-9);
    EXPECT_NEAR(back[1].second, 0, 1e-9);
    EXPECT_NEAR(back[2].second, 0.5, 1e-9);
}

// The same saves read by LibreOffice (text export), catdoc and antiword give the model's words in
// order; olefile finds the table stream the header names, every pair, piece, page and section
// inside its stream, and whole 4096-byte streams, the Data stream with the picture included.
TEST(DocConvertedDocumentTest, OtherReadersReadTheSavedText) {
    const bool haveLibreOffice = testing::HaveCommand("soffice");
    const bool haveCatdoc = testing::HaveCommand("catdoc");
    const bool haveAntiword = testing::HaveCommand("antiword");
    const bool haveOlefile = testing::HavePythonModule("olefile");
    if (!haveLibreOffice && !haveCatdoc && !haveAntiword && !haveOlefile)
        GTEST_SKIP() << "none of LibreOffice, catdoc, antiword and python3-olefile is installed";
    testing::TemporaryFolder folder;
    // Both saves first: LibreOffice exports them together, one start a format, as its start costs
    // more than a document's export.
    std::vector<Ref<Document1>> models;
    std::vector<std::vector<std::string>> modelWords;  // as the model held them before its save
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16-bit" : "8-bit");
        models.push_back(convertedEditedModel(wide));
        modelWords.push_back(convertedModelWords(models.back().get(), ConvertedPictures::kNone));
        ErrorOb error;
        ASSERT_TRUE(DOCReaderWriter::DocumentToDOCFile(
            models.back().get(), folder.engine(std::string(wide ? "wide" : "narrow") + ".doc").get(), &error, nullptr));
    }
    const std::string both = "'" + folder.native("narrow.doc") + "' '" + folder.native("wide.doc") + "'";
    if (haveLibreOffice) {
        const testing::ToolRun convert =
            testing::RunShell("timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" +
                              folder.native("profile") + " --convert-to 'txt:Text (encoded):UTF8' --outdir '" +
                              folder.native("") + "' " + both);
        ASSERT_EQ(convert.status, 0) << convert.output;
        const testing::ToolRun flat = testing::RunShell(
            "timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" +
            folder.native("profile") + " --convert-to fodt --outdir '" + folder.native("") + "' " + both);
        ASSERT_EQ(flat.status, 0) << flat.output;
    }
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "16-bit" : "8-bit");
        Document1* model = models[wide ? 1 : 0].get();
        const std::vector<std::string>& words = modelWords[wide ? 1 : 0];
        const std::string name = wide ? "wide" : "narrow";
        const std::string path = folder.native(name + ".doc");
        if (haveLibreOffice) {
            EXPECT_EQ(convertedWords(folder.read(name + ".txt")), words) << "LibreOffice";
            const testing::ToolRun summary =
                testing::RunPythonChecker("'" + testing::FixturePath("doc/fodt_summary.py") + "' --props '" +
                                          folder.native(name + ".fodt") + "'");
            if (summary.status != testing::kToolMissing) {
                EXPECT_NE(summary.output.find("width=8.5in height=11in"), std::string::npos) << summary.output;
                EXPECT_NE(summary.output.find("span Price | weight=bold"), std::string::npos) << summary.output;
                EXPECT_NE(summary.output.find("frame "), std::string::npos) << summary.output;
            }
        }
        if (haveCatdoc) {
            const testing::ToolRun run = testing::RunShell("catdoc -w -d utf-8 '" + path + "'");
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(convertedWords(run.output), convertedModelWords(model, ConvertedPictures::kDropLine)) << "catdoc";
        }
        if (haveAntiword) {
            const testing::ToolRun run = testing::RunShell("antiword -m UTF-8.txt '" + path + "'");
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(convertedWords(run.output), convertedModelWords(model, ConvertedPictures::kWord)) << "antiword";
        }
        if (haveOlefile) {
            const std::string checker = testing::FixturePath("doc/check_saved.py");
            const testing::ToolRun run = testing::RunPythonChecker("'" + checker + "' '" + path + "' '" + path + "'");
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

// The LibreOffice fixtures read, their DOC file dropped and saved through one built from the
// model: our reader reads the main text back as it was. (lo_conversion is not among them: its
// vertically merged cell reads as a cell opening with an empty paragraph, which our reader does
// not read back from a file that holds one.)
TEST(DocConvertedDocumentTest, FixturesSavedThroughANewFileReadBackTheSameText) {
    const char* const fixtures[] = {"lo_paragraphs", "lo_table3",      "lo_table13", "lo_fonts_bookmarks",
                                    "lo_properties", "lo_fields",      "lo_lists",   "lo_styles_sections",
                                    "lo_8bit",       "lo_out_of_order"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        ErrorOb error;
        const std::string path = testing::FixturePath(std::string("doc/") + name + ".doc");
        Ref<Document1> model =
            DOCReaderWriter::DocumentFromDOCFile(String::createFromUTF8(path).get(), &error, nullptr);
        ASSERT_TRUE(model);
        model->m_pDOCDocument = nullptr;
        const std::string before = convertedExpectedProjection(model.get());
        Ref<MutableData> saved = DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
        ASSERT_TRUE(saved);
        Ref<Document1> again = convertedReadBack(saved.get());
        ASSERT_TRUE(again);
        EXPECT_EQ(rt::docProjection(again->GetDocumentContent()), before);
    }
}

}  // namespace tsr
