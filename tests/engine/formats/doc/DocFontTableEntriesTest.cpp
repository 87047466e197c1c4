// The font-table entries the kept DOC file adds: the fixed fonts' bytes as the font table writes
// them, their order in a new table, the bare entry, names given to runs twice, and LibreOffice
// reading a save that names a font the file did not list.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/FontTable.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/DocEditFixture.h"
#include "tests/engine/formats/doc/LibreOfficeSavedExport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The table of one entry as the font table writes it: count, extra bytes 0, then the entry's
// length byte and its bytes.
std::vector<uint8_t> fontEntryTableBytes(uint8_t ffid, uint8_t chs, const std::vector<uint8_t>& panose,
                                         const std::vector<uint32_t>& signature, const std::u16string& name) {
    std::vector<uint8_t> ffn = {ffid};
    tsr::testing::AppendLE16(ffn, uint16_t(400));
    ffn.push_back(chs);
    ffn.push_back(0);  // no alternate name
    ffn.insert(ffn.end(), panose.begin(), panose.end());
    for (uint32_t word : signature) tsr::testing::AppendLE32(ffn, word);
    for (char16_t unit : name) tsr::testing::AppendLE16(ffn, unit);
    tsr::testing::AppendLE16(ffn, uint16_t(0));
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, uint16_t(1));
    tsr::testing::AppendLE16(bytes, uint16_t(0));
    bytes.push_back(uint8_t(ffn.size()));
    bytes.insert(bytes.end(), ffn.begin(), ffn.end());
    return bytes;
}

std::vector<uint8_t> fontTableWrittenBytes(STTB_FontTable* table) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return table->Write(s); });
}

// A document whose font table is in the form files hold it (not extended, one byte a length).
Ref<DOCDocument> newFontTableDocument() {
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pFontTable->m_bExtended = false;
    return document;
}

std::string hexOfFontTable(const std::vector<uint8_t>& bytes) {
    return tsr::testing::HexText(bytes.data(), bytes.size());
}

struct FixedFontCase {
    uint32_t (DOCDocument::*add)();
    std::u16string name;
    uint8_t ffid;  // pitch in bits 0-1, TrueType bit 2, family in bits 4-6
    uint8_t chs;
    std::vector<uint8_t> panose;
    std::vector<uint32_t> signature;
};

// In the order a new file's table holds them.
const std::vector<FixedFontCase>& fixedFontCases() {
    // clang-format off
    static const std::vector<FixedFontCase> cases = {
        {&DOCDocument::AddFontTableEntry_TimesNewRoman, u"Times New Roman", 0x16, 0,
         {2, 2, 6, 3, 5, 4, 5, 2, 3, 4}, {0x20007A87, 0x80000000, 8, 0, 0x1FF, 0}},
        {&DOCDocument::AddFontTableEntry_Symbol, u"Symbol", 0x16, 2,
         {5, 5, 1, 2, 1, 7, 6, 2, 5, 7}, {0, 0x10000000, 0, 0, 0x80000000, 0}},
        {&DOCDocument::AddFontTableEntry_Arial, u"Arial", 0x26, 0,
         {2, 0x0B, 6, 4, 2, 2, 2, 2, 2, 4}, {0x20007A87, 0x80000000, 8, 0, 0x1FF, 0}},
        {&DOCDocument::AddFontTableEntry_Cambria, u"Cambria", 0x16, 0,
         {2, 4, 5, 3, 5, 4, 6, 3, 2, 4}, {0xA00002EF, 0x4000004B, 0, 0, 0x9F, 0}},
        {&DOCDocument::AddFontTableEntry_CourierNew, u"Courier New", 0x35, 0,
         {2, 7, 3, 9, 2, 2, 5, 2, 4, 4}, {0xE0002AFF, 0xC0007843, 9, 0, 0x1FF, 0}},
        {&DOCDocument::AddFontTableEntry_MonotypeCorsiva, u"Monotype Corsiva", 0x46, 0,
         {3, 1, 1, 1, 1, 2, 1, 1, 1, 1}, {0x287, 0, 0, 0, 0x9F, 0}},
        {&DOCDocument::AddFontTableEntry_Tahoma, u"Tahoma", 0x26, 0,
         {2, 0x0B, 6, 4, 3, 5, 4, 4, 2, 4}, {0xE1002AFF, 0xC000605B, 0x29, 0, 0x101FF, 0}},
        {&DOCDocument::AddFontTableEntry_Wingdings, u"Wingdings", 0x06, 2,
         {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0x10000000, 0, 0, 0x80000000, 0}},
        {&DOCDocument::AddFontTableEntry_Georgia, u"Georgia", 0x16, 0,
         {2, 4, 5, 2, 5, 4, 5, 2, 3, 3}, {0x287, 0, 0, 0, 0x9F, 0}},
        {&DOCDocument::AddFontTableEntry_TrebuchetMS, u"Trebuchet MS", 0x26, 0,
         {2, 0x0B, 6, 3, 2, 2, 2, 2, 2, 4}, {0x287, 0, 0, 0, 0x9F, 0}},
        {&DOCDocument::AddFontTableEntry_Verdana, u"Verdana", 0x26, 0,
         {2, 0x0B, 6, 4, 3, 5, 4, 4, 2, 4}, {0xA10006FF, 0x4000205B, 0x10, 0, 0x19F, 0}},
        {&DOCDocument::AddFontTableEntry_Calibri, u"Calibri", 0x26, 0,
         {2, 0x0F, 5, 2, 2, 2, 4, 3, 2, 4}, {0xA00002EF, 0x4000207B, 0, 0, 0x9F, 0}},
        // The two that are not TrueType.
        {&DOCDocument::AddFontTableEntry_Helvetica, u"Helvetica", 0x22, 0,
         {2, 0x0B, 6, 4, 2, 2, 2, 2, 2, 4}, {3, 0, 0, 0, 1, 0}},
        {&DOCDocument::AddFontTableEntry_HiraginoMinchoProN, u"Hiragino Mincho ProN", 0x00, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 1, 0}},
    };
    // clang-format on
    return cases;
}

TEST(DocFontTableEntries, FixedFontsWriteTheirFamilyPitchPanoseAndSignature) {
    for (const FixedFontCase& font : fixedFontCases()) {
        SCOPED_TRACE(String::create(font.name)->toUTF8());
        Ref<DOCDocument> document = newFontTableDocument();
        EXPECT_EQ((document.get()->*font.add)(), 0u);
        EXPECT_EQ(hexOfFontTable(fontTableWrittenBytes(document->m_pFontTable.get())),
                  hexOfFontTable(fontEntryTableBytes(font.ffid, font.chs, font.panose, font.signature, font.name)));
    }
}

TEST(DocFontTableEntries, ANewTableTakesTheFixedFontsInOrderAndRepeatsAppend) {
    Ref<DOCDocument> document = make<DOCDocument>();
    const std::vector<FixedFontCase>& fonts = fixedFontCases();
    for (uint32_t i = 0; i < fonts.size(); ++i) EXPECT_EQ((document.get()->*fonts[i].add)(), i);
    // The bullets' fonts sit where the list levels look for them.
    STTB_FontTable* table = document->m_pFontTable.get();
    EXPECT_EQ(table->FontAt(1)->m_psString->u16(), u"Symbol");
    EXPECT_EQ(table->FontAt(4)->m_psString->u16(), u"Courier New");
    EXPECT_EQ(table->FontAt(7)->m_psString->u16(), u"Wingdings");
    // The operations append without looking: the same font twice is two entries.
    EXPECT_EQ(document->AddFontTableEntry_Verdana(), 14u);
    EXPECT_EQ(document->AddFontTableEntry_Verdana(), 15u);
}

TEST(DocFontTableEntries, TheBareEntryHoldsTheNameAndNothingElse) {
    struct BareCase {
        const char* label;
        std::u16string given;
        std::u16string kept;
    };
    const std::u16string thirtyOne(31, u'x');
    const std::vector<BareCase> cases = {
        {"a name", u"Made Up Sans", u"Made Up Sans"},
        {"31 units", thirtyOne, thirtyOne},
        {"40 units, cut", std::u16string(40, u'y'), std::u16string(31, u'y')},
        // A pair whose high half would be unit 31 goes whole.
        {"a pair across the cut", std::u16string(30, u'z') + u"\U0001D11E", std::u16string(30, u'z')},
        {"empty", u"", u""},
    };
    for (const BareCase& c : cases) {
        SCOPED_TRACE(c.label);
        Ref<DOCDocument> document = newFontTableDocument();
        EXPECT_EQ(document->AddFontTableEntry(String::create(c.given).get()), 0u);
        EXPECT_EQ(hexOfFontTable(fontTableWrittenBytes(document->m_pFontTable.get())),
                  hexOfFontTable(
                      fontEntryTableBytes(0, 0, std::vector<uint8_t>(10, 0), std::vector<uint32_t>(6, 0), c.kept)));
    }
    Ref<DOCDocument> document = make<DOCDocument>();
    EXPECT_EQ(document->AddFontTableEntry(nullptr), 0u);
    EXPECT_EQ(document->m_pFontTable->FontAt(0)->m_psString->u16(), u"");
}

// A name given to runs a second time, in any case, finds the entry the first time added: a fixed
// font's, a bare one's, and one whose name was cut.
TEST(DocFontTableEntries, ANameGivenTwiceReusesItsEntry) {
    const std::u16string longName = u"An Uncommonly Long Font Family Name Indeed";
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"Georgia", u"GEORGIA"},
        {u"Hiragino Mincho Pro", u"hiragino mincho pron"},
        {u"Made Up Sans", u"made up sans"},
        {longName, longName},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(String::create(first)->toUTF8());
        tsr_doc_edit::EditDoc e(u"abcdefgh\r", 9);
        e.characterPages({{{0, 9}}});
        e.paragraphPages({{{0, 9}}});
        STTB_FontTable* fonts = e.doc->m_pFontTable.get();
        const uint32_t before = fonts->GetEntryCount();
        e.doc->SetTextFontName(0, 2, String::create(first).get());
        ASSERT_EQ(fonts->GetEntryCount(), before + 1);
        e.doc->SetTextFontName(4, 2, String::create(second).get());
        EXPECT_EQ(fonts->GetEntryCount(), before + 1);
        for (uint32_t cp : {0u, 4u}) {
            const SPRM* ascii = e.doc->GetCHPXAtOffset(cp, nullptr, nullptr)->FindSPRM(0x4A4F);
            ASSERT_NE(ascii, nullptr);
            EXPECT_EQ(ascii->m_wParam, before);
        }
    }
}

// A name looked up again after the table changed under it finds the entry the table holds now:
// the table replaced by one of as many entries with the name elsewhere, the answered entry taken
// out, and the answered entry renamed.
TEST(DocFontTableEntries, ANameLookedUpAgainFollowsTheTableAsItIsNow) {
    const auto tableOf = [](std::initializer_list<const char16_t*> names) {
        Ref<STTB_FontTable> table = make<STTB_FontTable>();
        for (const char16_t* name : names)
            table->AddEntry(StringTableEntry::initWithString(String::literal(name).get()).get(), UINT32_MAX);
        return table;
    };
    struct Change {
        const char* what;
        std::function<void(DOCDocument*)> change;
    };
    const std::vector<Change> changes = {
        {"replaced",
         [&](DOCDocument* d) {
             d->m_pFontTable = tableOf({u"Georgia", u"Made Up Sans", u"Arial"});
         }},
        {"entry taken out", [](DOCDocument* d) { d->m_pFontTable->DeleteEntry(1); }},
        {"entry renamed",
         [](DOCDocument* d) { d->m_pFontTable->EntryAt(1)->m_psString = String::literal(u"Verdana"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Ref<DOCDocument> document = newFontTableDocument();
        document->m_pFontTable = tableOf({u"Georgia", u"Arial", u"Made Up Sans"});
        ASSERT_EQ(document->FontTableIndexForName(String::literal(u"Made Up Sans").get()), 2u);
        ASSERT_EQ(document->FontTableIndexForName(String::literal(u"arial").get()), 1u);
        c.change(document.get());
        const int32_t now = document->m_pFontTable->FindStringEntryNoCase(String::literal(u"arial").get());
        const uint32_t index = document->FontTableIndexForName(String::literal(u"arial").get());
        if (now >= 0) {
            EXPECT_EQ(index, uint32_t(now));
        } else {
            // Not in the table any more: added again, at its end.
            EXPECT_EQ(index, document->m_pFontTable->GetEntryCount() - 1);
            EXPECT_TRUE(RirizoReruzu::MatchStringNoCase(document->m_pFontTable->EntryAt(index)->m_psString.get(),
                                                        String::literal(u"Arial").get()));
        }
    }
}

// LibreOffice's flat export of a save whose runs name fonts the file did not list declares them
// with the family and pitch of their entries.
TEST(DocFontTableEntries, LibreOfficeReadsTheAddedFonts) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    Ref<Data> original = Data::createWithContentsOfFile(tsr::testing::FixturePath("doc/lo_paragraphs.doc").c_str());
    ASSERT_NE(original, nullptr);
    ErrorOb error;
    Ref<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(original.get(), &error, nullptr, nullptr);
    ASSERT_NE(document, nullptr);
    STTB_FontTable* fonts = document->m_pFontTable.get();
    for (const char16_t* name : {u"Georgia", u"Courier New", u"Trebuchet MS"})
        ASSERT_LT(fonts->FindStringEntryNoCase(String::literal(name).get()), 0) << "the fixture lists it already";
    document->SetTextFontName(0, 4, String::literal(u"Georgia").get());
    document->SetTextFontName(5, 4, String::literal(u"Courier New").get());
    document->SetTextFontName(10, 4, String::literal(u"Trebuchet MS").get());

    tsr::testing::TemporaryFolder folder;
    const std::string fodt = tsr::testing::SavedDocAsFlatText(document.get(), folder, "fonts");
    ASSERT_FALSE(fodt.empty());
    struct Declared {
        const char* name;
        const char* generic;
        const char* pitch;  // LibreOffice 7.4 writes none for a fixed-pitch entry
    };
    for (const Declared& font : {Declared{"Georgia", "roman", "variable"}, Declared{"Courier New", "modern", nullptr},
                                 Declared{"Trebuchet MS", "swiss", "variable"}}) {
        SCOPED_TRACE(font.name);
        std::smatch face;
        ASSERT_TRUE(std::regex_search(
            fodt, face, std::regex(std::string("<style:font-face style:name=\"") + font.name + "\"[^>]*>")));
        EXPECT_NE(face.str().find(std::string("style:font-family-generic=\"") + font.generic + "\""), std::string::npos)
            << face.str();
        if (font.pitch) {
            EXPECT_NE(face.str().find(std::string("style:font-pitch=\"") + font.pitch + "\""), std::string::npos)
                << face.str();
        }
        // A run's style names it.
        EXPECT_NE(fodt.find(std::string("style:font-name=\"") + font.name + "\""), std::string::npos);
    }
}

}  // namespace
}  // namespace tsr
