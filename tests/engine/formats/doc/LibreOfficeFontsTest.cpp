// The font tables and bookmark names of the LibreOffice-made .doc fixtures (tests/fixtures/doc),
// found through each file's information block: they read, and write back byte for byte; the font
// names are those LibreOffice itself declares when it exports the same file as a flat text
// document, and the bookmark names are those the document's source set.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_FIB.h"
#include "engine/formats/doc/DocHelper_Fonts.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using tsr::testing::kLibreOfficeDocFixtures;
using tsr::testing::LibreOfficeDocFile;
using tsr::testing::TableSlice;

void readLibreOfficeDocFile(const std::string& name, LibreOfficeDocFile& doc) {
    tsr::testing::ReadLibreOfficeDocFib(name, doc);
    if (::testing::Test::HasFatalFailure()) return;
    MemoryInputStream tableStream(doc.table.data(), uint32_t(doc.table.size()));
    ASSERT_TRUE(DocHelper::ReadFontTable(&tableStream, doc.document.get()));
}

std::vector<std::string> sttbNames(const STTB& table) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < table.m_pEntries->count(); ++i) {
        const String* name = table.EntryAt(i)->m_psString.get();
        names.push_back(name ? name->toUTF8() : "");
    }
    return names;
}

TEST(LibreOfficeDocFonts, FontTablesReadAndWriteBackByteForByte) {
    for (const char* name : kLibreOfficeDocFixtures) {
        SCOPED_TRACE(name);
        LibreOfficeDocFile doc;
        readLibreOfficeDocFile(name, doc);
        if (::testing::Test::HasFatalFailure()) return;
        const FIB* fib = doc.document->m_pFIB.get();
        STTB_FontTable* fonts = doc.document->m_pFontTable.get();
        EXPECT_FALSE(fonts->m_bExtended);
        // LibreOffice writes these three first whether or not the text uses them.
        const std::vector<std::string> names = sttbNames(*fonts);
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
                  (std::vector<std::string>{"Times New Roman", "Symbol", "Arial"}));
        // Its "Liberation Serif" carries "Times New Roman" as an alternate name.
        const int32_t serif = fonts->FindStringEntryNoCase(String::literal(u"liberation serif").get());
        ASSERT_GE(serif, 0);
        const FontTableEntry* serifFont = fonts->FontAt(uint32_t(serif));
        ASSERT_TRUE(serifFont->m_psAlternateUnits);
        EXPECT_EQ(serifFont->m_psAlternateUnits->u16(), std::u16string(u"Times New Roman\0", 16));
        EXPECT_EQ(serifFont->m_cbIxchSzAlt, 17);

        const std::vector<uint8_t> original = TableSlice(doc.table, fib->fcSttbfffn, fib->lcbSttbfffn);
        MemoryOutputStream out;
        out.Pad(7);  // the table need not start at 0, nor on any boundary
        ASSERT_TRUE(DocHelper::WriteFontTable(doc.document.get(), &out));
        EXPECT_EQ(fib->fcSttbfffn, 7u);
        EXPECT_EQ(fib->lcbSttbfffn, original.size());
        const std::vector<uint8_t> written = tsr::testing::WrittenBytes(out);
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + 7, written.end()), original);
    }
}

TEST(LibreOfficeDocFonts, BookmarkNamesAreThoseTheSourceSet) {
    LibreOfficeDocFile doc;
    readLibreOfficeDocFile("lo_fonts_bookmarks", doc);
    if (::testing::Test::HasFatalFailure()) return;
    const FC_LCB* pair = doc.document->m_pFIB->m_sttbfbkmk.get();
    ASSERT_NE(pair->m_lcb, 0u);
    const std::vector<uint8_t> original = TableSlice(doc.table, pair->m_fc, pair->m_lcb);
    MemoryInputStream stream(original.data(), uint32_t(original.size()));
    SttbfBkmk bookmarks;
    ASSERT_TRUE(bookmarks.Read(&stream));
    // As make_fixtures.py names them, in text order.
    EXPECT_EQ(sttbNames(bookmarks), (std::vector<std::string>{"Intro", "Middle_Range", "Point7", "LastWords"}));
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return bookmarks.Write(s); }), original);
}

// The style:font-face names of a flat text document. LibreOffice declares a face once per way
// it is used and tells the copies apart by a counter after the name ("Liberation Serif1"): a
// name that is another declared name plus digits is that name.
std::set<std::string> fodtFontFaceNames(const std::string& fodt) {
    std::set<std::string> declared;
    const std::regex face("<style:font-face style:name=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(fodt.begin(), fodt.end(), face); it != std::sregex_iterator(); ++it)
        declared.insert((*it)[1].str());
    std::set<std::string> names;
    for (const std::string& name : declared) {
        const size_t digits = name.find_last_not_of("0123456789") + 1;
        const std::string base = name.substr(0, digits);
        names.insert(digits < name.size() && declared.count(base) ? base : name);
    }
    return names;
}

TEST(LibreOfficeDocFonts, FontNamesAreThoseLibreOfficeExports) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    tsr::testing::TemporaryFolder folder;
    std::string files;
    for (const char* name : kLibreOfficeDocFixtures) files += " '" + tsr::testing::FixturePath("doc/") + name + ".doc'";
    // LibreOffice also declares the faces of its own default styles, which depend on the fonts
    // installed where it runs; a plain text file of no fonts of its own shows which they are.
    folder.write("lo_defaults.txt", "x\n");
    files += " '" + folder.native("lo_defaults.txt") + "'";
    const tsr::testing::ToolRun run = tsr::testing::RunShell(
        "timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("") + "'" + files);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::set<std::string> defaults = fodtFontFaceNames(folder.read("lo_defaults.fodt"));
    for (const char* name : kLibreOfficeDocFixtures) {
        SCOPED_TRACE(name);
        LibreOfficeDocFile doc;
        readLibreOfficeDocFile(name, doc);
        if (::testing::Test::HasFatalFailure()) return;
        const std::vector<std::string> names = sttbNames(*doc.document->m_pFontTable);
        // The first three are written into every file and declared only when used.
        const std::set<std::string> ours(names.begin() + 3, names.end());
        std::set<std::string> declared = fodtFontFaceNames(folder.read(std::string(name) + ".fodt"));
        for (const std::string& face : defaults)
            if (!ours.count(face)) declared.erase(face);
        EXPECT_EQ(ours, declared) << run.output;
    }
}

}  // namespace
}  // namespace tsr
