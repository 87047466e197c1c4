/*
 * Builds small zip packages in memory, reads them through PlainOpenXMLPackage and checks how parts
 * are looked up, recorded, edited and saved. Most look-up checks rest on marker parts, whose root
 * attribute n tells which entry was really loaded. The saving tests read the written archive back,
 * either entry by entry with the helpers below or as a second package, so that records in memory
 * and bytes on disk are both covered. Relationships and Styles_ are also tested on their own,
 * without a package around them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/Styles_.h"
#include "tests/engine/ooxml/PlainOpenXMLPackage.h"
#include "tests/support/EngineText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ZipEntryDates.h"

namespace tsr {
namespace {

using tsr::testing::PackageEntry;
using tsr::testing::PlainOpenXMLPackage;

// Null stays null instead of becoming an empty string, so the look-up cases can pass a missing
// start folder and a missing path as such.
Ref<String> PackageText(const char16_t* text) { return text ? String::literal(text) : nullptr; }

// Parts that say which entry they came from: <p n="…"/>.
std::string MarkerPart(const std::string& marker) { return "<?xml version=\"1.0\"?><p n=\"" + marker + "\"/>"; }

std::u16string MarkerOf(XMLDocument* document) {
    if (!document) return u"<none>";
    return tsr::testing::Text(document->GetRootTag()->GetUnquotedAttributeValue(String::literal(u"n").get()).get());
}

// Uses EXPECT because the fatal ASSERT macros only work in functions returning void. The package
// is therefore returned even when reading failed, with the failure already on record.
Ref<PlainOpenXMLPackage> ReadPackage(const std::vector<PackageEntry>& entries) {
    auto package = make<PlainOpenXMLPackage>();
    Ref<MutableData> archive = tsr::testing::BuildPackageArchive(entries);
    EXPECT_TRUE(archive && package->ReadFromData(archive.get()));
    return package;
}

// The names of a saved archive's entries, in order.
std::vector<std::string> EntryNames(const Data* archive) {
    // A null archive and one that cannot be read both give an empty list, so a failed save shows
    // up as a mismatch in the caller's comparison of names.
    std::vector<std::string> names;
    if (!archive) return names;
    Ref<ZipFile> zip = ZipHelper::ReadZipFileFromData(archive->bytes(), uint32_t(archive->length()));
    if (!zip) return names;
    for (const auto& object : *zip->m_pZippedFiles)
        names.push_back(static_cast<ZippedFile*>(object.get())->GetFilePath()->toUTF8());
    return names;
}

// The archive must not be null here, unlike in EntryNames, so callers check the saved data first
// where a save may fail. An entry that is absent and one that does not decompress both read as
// <missing>.
std::string EntryText(const Data* archive, const char* name) {
    Ref<ZipFile> zip = ZipHelper::ReadZipFileFromData(archive->bytes(), uint32_t(archive->length()));
    ZippedFile* entry = zip ? zip->FindZippedFile(String::fromUTF8(name).get()) : nullptr;
    Ref<Data> data = entry ? ZipHelper::Decompress(entry) : nullptr;
    return data ? std::string(data->bytes(), data->bytes() + data->length()) : std::string("<missing>");
}

// Mixes parts the base class records (theme, styles, app and core properties) with entries it has
// no place for: a made-up bin type, an unknown override and an override without a ContentType. The
// latter must survive a save although no record stands for them. The tests count on the gif
// extension and the worksheet names being absent.
const char* const kContentTypesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Default Extension=\"bin\" ContentType=\"application/x-made-up\"/>"
    "<Override PartName=\"/xl/theme/theme1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "<Override PartName=\"/xl/custom.xml\" ContentType=\"application/x-unknown+xml\"/>"
    "<Override PartName=\"/xl/no-type.xml\"/>"
    "</Types>";

// The ids leave a gap at rId2 on purpose, which the id test fills. The second relationship is
// external although its target looks like a path inside the package, so only TargetMode can tell
// the two apart.
const char* const kPackageRelsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://example.com/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://example.com/link\" Target=\"../xl/workbook.xml\" "
    "TargetMode=\"External\"/>"
    "</Relationships>";

TEST(OpenXMLDocumentParts, LookUpByNameCaseAndRelativeTarget) {
    Ref<PlainOpenXMLPackage> package = ReadPackage({
        {"xl/styles.xml", MarkerPart("styles")},
        {"xl/a.xml", MarkerPart("a")},
        {"word/media/image1.xml", MarkerPart("image")},
        {"docProps/app.xml", MarkerPart("app")},
        {"top.xml", MarkerPart("top")},
        {"word/media/caf\xC3\xA9 1.xml", MarkerPart("escaped")},
        {"word/100%.xml", MarkerPart("percent")},
    });
    struct Case {
        const char16_t* start;
        const char16_t* path;
        const char16_t* marker;
    };
    // Relative paths are resolved against the start as a folder: /word/drawings with
    // ../media/image1.xml gives /word/media/image1.xml. Segments of one dot and empty segments
    // drop out. In a/../../../top.xml from /xl the steps lead to /xl/a, /xl, the root and then
    // above it, so the result is nothing even though top.xml exists at the root. The lone byte
    // from %C3 is not valid UTF-8, so that name finds nothing either.
    const Case cases[] = {
        {nullptr, u"/xl/styles.xml", u"styles"},
        {nullptr, u"xl/styles.xml", u"styles"},
        {nullptr, u"/XL/STYLES.XML", u"styles"},
        // Letter case does not matter to a look-up (a package holding both spellings is refused).
        {nullptr, u"xl/A.XML", u"a"},
        {u"/word/drawings", u"../media/image1.xml", u"image"},
        {u"/word/drawings", u"/docProps/app.xml", u"app"},
        {u"/xl/worksheets", u"./../styles.xml", u"styles"},
        {u"/xl", u"worksheets/../styles.xml", u"styles"},
        {u"/xl", u"../word/./media//image1.xml", u"image"},
        {u"/word", u"../top.xml", u"top"},
        {u"", u"top.xml", u"top"},
        // Percent escapes are decoded when the name as written finds nothing.
        {u"/word/media", u"caf%C3%A9%201.xml", u"escaped"},
        {u"/word", u"100%.xml", u"percent"},
        {u"/word", u"100%25.xml", u"percent"},
        {u"/word/media", u"caf%C3.xml", u"<none>"},
        // Above the root, a URI with a scheme, and nothing at all name no part.
        {u"/word", u"../../top.xml", u"<none>"},
        {nullptr, u"../top.xml", u"<none>"},
        {u"/xl", u"a/../../../top.xml", u"<none>"},
        {u"/xl", u"http://example.com/styles.xml", u"<none>"},
        {u"/xl", u"file:///xl/styles.xml", u"<none>"},
        {u"/xl", u"missing.xml", u"<none>"},
        {u"/xl", nullptr, u"<none>"},
        {nullptr, u"xl/", u"<none>"},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> document =
            package->GetXMLDocumentFromZippedFileEx(PackageText(c.start).get(), PackageText(c.path).get());
        // Both inputs are printed with a failure, because the loop checks all cases on one line
        // and the marker alone would not tell which one went wrong.
        EXPECT_EQ(MarkerOf(document.get()), c.marker) << tsr::testing::U8(c.start) << " + " << tsr::testing::U8(c.path);
    }
}

TEST(OpenXMLDocumentParts, TextEncodingsByTheirFirstBytes) {
    // Every second byte is zero, so the length has to be given; without it the string would end at
    // the first zero. The markup has ten characters, which makes 20 bytes after the two of the
    // byte order mark.
    const std::string utf16le = std::string("\xFF\xFE", 2) + std::string("<\0p\0 \0n\0=\0\"\0\xE9\0\"\0/\0>\0", 20);
    const std::string utf16be = std::string("\xFE\xFF", 2) + std::string("\0<\0p\0 \0n\0=\0\"\0\xE9\0\"\0/\0>", 20);
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* marker;
    };
    // The same character, U+00E9, is written in four ways that must all read alike: both UTF-16
    // byte orders, and UTF-8 with and without a byte order mark. The single byte FF is the start
    // of a mark that never completes and must not be read past its end.
    const Case cases[] = {
        {"le.xml", utf16le, u"\u00E9"},
        {"be.xml", utf16be, u"\u00E9"},
        {"bom.xml", "\xEF\xBB\xBF<p n=\"\xC3\xA9\"/>", u"\u00E9"},
        {"plain.xml", "<p n=\"\xC3\xA9\"/>", u"\u00E9"},
        // Latin-1 bytes are no UTF-8, and a part that is not well-formed reads as nothing.
        {"latin1.xml", "<p n=\"\xE9\"/>", u"<none>"},
        {"broken.xml", "</p>", u"<none>"},
        {"one-byte.xml", "\xFF", u"<none>"},
    };
    std::vector<PackageEntry> entries;
    for (const Case& c : cases) entries.push_back({c.name, c.bytes, true});
    // All encodings sit in one package, so a part that fails to parse must not keep its neighbours
    // from loading.
    Ref<PlainOpenXMLPackage> package = ReadPackage(entries);
    for (const Case& c : cases) {
        Ref<XMLDocument> document = package->GetXMLDocumentFromZippedFile(String::fromUTF8(c.name).get());
        EXPECT_EQ(MarkerOf(document.get()), c.marker) << c.name;
    }
}

// A part whose stored bytes no longer match their CRC: the checked decompression refuses it, so
// it neither loads nor is copied into a save.
Ref<MutableData> ArchiveWithDamagedPart() {
    // The content types part stays intact, so that the damaged part alone is what makes a load or
    // a save fail.
    Ref<MutableData> archive = tsr::testing::BuildPackageArchive({
        {"[Content_Types].xml", kContentTypesXml},
        {"xl/damaged.xml", MarkerPart("DAMAGED")},
    });
    std::vector<uint8_t>& bytes = archive->mutableVector();
    // The search runs over the raw archive, so the marker must be stored as plain bytes, which
    // holds for a part this short. Upper case keeps it apart from the entry name xl/damaged.xml,
    // which also occurs in the archive.
    const std::string needle = "DAMAGED";
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    // One letter is replaced by another of the same size, so the offsets and lengths in the
    // archive stay right and only the checksum no longer fits.
    EXPECT_NE(at, bytes.end());
    *at = 'd';
    return archive;
}

TEST(OpenXMLDocumentParts, DamagedPartLoadsAsNothingAndFailsEverySave) {
    auto package = make<PlainOpenXMLPackage>();
    Ref<MutableData> archive = ArchiveWithDamagedPart();
    // Reading the package succeeds, since the damage only comes to light when this one part is
    // decompressed.
    ASSERT_TRUE(package->ReadFromData(archive.get()));
    EXPECT_FALSE(package->GetXMLDocumentFromZippedFile(String::literal(u"xl/damaged.xml").get()));

    EXPECT_FALSE(package->SaveToData());
    // A failed save must leave the stream untouched. The position shows that nothing was written
    // before the bad part was met, not even the parts that come ahead of it.
    MemoryOutputStream stream(0);
    EXPECT_FALSE(package->SaveToStream(&stream));
    EXPECT_EQ(stream.GetPosition(), 0u);

    tsr::testing::TemporaryFolder folder;
    // The file exists beforehand, so the test can tell a save that fails before replacing it from
    // one that truncates it first.
    folder.write("kept.xlsx", std::string("the old file"));
    EXPECT_FALSE(package->SaveToFile(folder.engine("kept.xlsx").get()));
    EXPECT_EQ(folder.read("kept.xlsx"), "the old file");
    // The folder must hold the old file and nothing else, so a failed save may not leave a
    // temporary file behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.xlsx"});
}

TEST(OpenXMLDocumentParts, NoArchiveNoPackage) {
    auto package = make<PlainOpenXMLPackage>();
    // Begins with the signature of a local file header but has no directory after it, so a check
    // of the first bytes alone would let it through.
    const std::string notZip = "PK\x03\x04 but nothing after";
    auto data = Data::create(notZip.data(), notZip.size());
    EXPECT_FALSE(package->ReadFromData(data.get()));
    // After a failed read both members are still null, so code that goes on with such a package
    // has to test them.
    EXPECT_FALSE(package->m_pContentTypes);
    EXPECT_FALSE(package->m_pRelationships);

    // An archive without content types or package relationships is still a package.
    Ref<PlainOpenXMLPackage> bare = ReadPackage({{"a.xml", MarkerPart("a")}});
    // The record object exists although the part does not; only its document is null. Code
    // reaching for the tree must check the document and not just m_pContentTypes.
    EXPECT_FALSE(bare->m_pContentTypes->m_pXMLDocument);
    ASSERT_TRUE(bare->m_pRelationships);
    EXPECT_EQ(bare->m_pRelationships->m_pRelationships->count(), 0u);
    Ref<Data> saved = bare->SaveToData();
    // The save does not make up the absent content types and relationships parts; the archive
    // comes back with its single entry.
    EXPECT_EQ(EntryNames(saved.get()), std::vector<std::string>{"a.xml"});
}

TEST(OpenXMLDocumentContentTypes, RecordsKnownPartsAndSavesUnknownOnesUnchanged) {
    // None of the parts named in the content types are in this archive, so the records below come
    // from the overrides alone and not from the entries.
    Ref<PlainOpenXMLPackage> package = ReadPackage({{"[Content_Types].xml", kContentTypesXml}});
    ContentTypes* types = package->m_pContentTypes.get();
    ASSERT_TRUE(types);
    // The null checks let a missing record fail as a comparison of texts instead of crashing the
    // test.
    EXPECT_EQ(tsr::testing::Text(types->m_pTheme ? types->m_pTheme->m_psPath.get() : nullptr), u"/xl/theme/theme1.xml");
    EXPECT_EQ(tsr::testing::Text(types->GetStylesPartName()), u"/xl/styles.xml");
    EXPECT_EQ(tsr::testing::Text(package->DetermineStylesPartName()), u"/xl/styles.xml");
    EXPECT_EQ(tsr::testing::Text(types->m_pDocPropsApps ? types->m_pDocPropsApps->m_psPath.get() : nullptr),
              u"/docProps/app.xml");
    EXPECT_EQ(tsr::testing::Text(types->m_pDocPropsCore ? types->m_pDocPropsCore->m_psPath.get() : nullptr),
              u"/docProps/core.xml");
    EXPECT_EQ(tsr::testing::Text(types->m_psRelsContentType.get()),
              u"application/vnd.openxmlformats-package.relationships+xml");
    EXPECT_EQ(tsr::testing::Text(types->m_psXmlContentType.get()), u"application/xml");
    // The base keeps no other part: the unknown override is in the tree only.
    EXPECT_EQ(types->m_pOverrides_->count(), 0u);
    EXPECT_FALSE(types->FindPartByName(String::literal(u"/xl/custom.xml").get()));
    // Part names are matched ignoring case, and the result is the same object that m_pStyles
    // holds, not a second record for the same part.
    EXPECT_EQ(types->FindPartByName(String::literal(u"/XL/STYLES.XML").get()), types->m_pStyles.get());

    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    const std::string written = EntryText(saved.get(), "[Content_Types].xml");
    // These are searched as whole elements, so attributes that were changed, dropped or put in
    // another order on the way through the tree would be noticed.
    for (const char* kept : {"<Override PartName=\"/xl/custom.xml\" ContentType=\"application/x-unknown+xml\"/>",
                             "<Default Extension=\"bin\" ContentType=\"application/x-made-up\"/>",
                             "<Override PartName=\"/xl/no-type.xml\"/>"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << "\nin " << written;
}

TEST(OpenXMLDocumentContentTypes, EditsChangeRecordAndTreeTogether) {
    Ref<PlainOpenXMLPackage> package = ReadPackage({{"[Content_Types].xml", kContentTypesXml}});
    ContentTypes* types = package->m_pContentTypes.get();
    XMLTag* root = types->m_pXMLDocument->GetRootTag();
    // Counts are compared with this starting value, so the test does not depend on how many
    // elements the constant holds.
    const uint32_t children = root->GetSubTagCount();

    // PNG matches the existing png entry ignoring case, so its type is replaced in place and the
    // number of children stays the same.
    types->SetExtensionContentType(String::literal(u"PNG").get(), String::literal(u"image/other").get());
    EXPECT_EQ(root->GetSubTagCount(), children);
    types->SetExtensionContentType(String::literal(u"gif").get(), String::literal(u"image/gif").get());
    ASSERT_EQ(root->GetSubTagCount(), children + 1);
    // A new extension goes to the front of the tree, at index 0, whereas new overrides are added
    // at the end.
    EXPECT_EQ(
        tsr::testing::Text(root->GetSubTag(0)->GetUnquotedAttributeValue(String::literal(u"Extension").get()).get()),
        u"gif");

    const Ref<String> sheetType = String::literal(u"application/x-sheet+xml");
    const Ref<String> format = String::literal(u"/xl/worksheets/sheet%d.xml");
    // Numbering starts at 1 here, while DoGetNextUniqueSubItemFilename in Relationships starts at
    // 2.
    EXPECT_EQ(tsr::testing::Text(types->GetNextUniquePartName(format.get(), sheetType.get()).get()),
              u"/xl/worksheets/sheet1.xml");
    ContentTypePart* first =
        types->AddPartNameOverride(String::literal(u"/xl/worksheets/sheet1.xml").get(), sheetType.get());
    // The name differs in case from what the format produces, yet it must still count as taking
    // number 2.
    types->AddPartNameOverride(String::literal(u"/XL/Worksheets/Sheet2.xml").get(), sheetType.get());
    // Another content type does not take a name.
    types->AddPartNameOverride(String::literal(u"/xl/worksheets/sheet3.xml").get(), String::literal(u"x/y").get());
    // Numbers 1 and 2 are taken for this type. The name sheet3.xml is recorded too, but under x/y,
    // so it is still offered.
    EXPECT_EQ(tsr::testing::Text(types->GetNextUniquePartName(format.get(), sheetType.get()).get()),
              u"/xl/worksheets/sheet3.xml");
    ASSERT_TRUE(first && first->m_pXMLTag);
    // Three overrides were added and each went to the end, so the first of them is the third from
    // last. The record points at that very element, which is how a later removal can reach it.
    EXPECT_EQ(root->GetSubTag(root->GetSubTagCount() - 3), first->m_pXMLTag);
    EXPECT_EQ(types->FindPartByName(String::literal(u"/xl/WORKSHEETS/sheet1.xml").get()), first);

    types->RemovePartNameOverride(String::literal(u"/xl/worksheets/sheet1.xml").get());
    EXPECT_FALSE(types->FindPartByName(String::literal(u"/xl/worksheets/sheet1.xml").get()));
    // The gif entry and two of the three overrides remain on top of the starting count. The
    // element went with the record, as a stale one would still be written.
    EXPECT_EQ(root->GetSubTagCount(), children + 1 + 2);
    // For a part with its own field the removal must clear that field as well, or
    // GetStylesPartName would go on naming a part that is gone.
    types->RemovePartNameOverride(String::literal(u"/xl/styles.xml").get());
    EXPECT_FALSE(types->m_pStyles);

    Ref<Data> saved = package->SaveToData();
    const std::string written = EntryText(saved.get(), "[Content_Types].xml");
    EXPECT_EQ(written.find("sheet1.xml"), std::string::npos) << written;
    EXPECT_EQ(written.find("/xl/styles.xml"), std::string::npos) << written;
    // The override is written with the spelling it was added with; ignoring case applies to
    // comparing names and does not change them.
    EXPECT_NE(
        written.find("<Override PartName=\"/XL/Worksheets/Sheet2.xml\" ContentType=\"application/x-sheet+xml\"/>"),
        std::string::npos)
        << written;
}

TEST(OpenXMLDocumentRelationships, ReadTargetsAndExternalOnesNameNoPart) {
    Ref<PlainOpenXMLPackage> package = ReadPackage({
        {"_rels/.rels", kPackageRelsXml},
        {"xl/workbook.xml", MarkerPart("workbook")},
    });
    Relationships* relationships = package->m_pRelationships.get();
    ASSERT_EQ(relationships->m_pRelationships->count(), 2u);
    EXPECT_EQ(tsr::testing::Text(relationships->GetTargetForID(String::literal(u"rId1").get())), u"xl/workbook.xml");
    // Ids are compared exactly, unlike part names, so RID1 does not find rId1 and the result is a
    // null string.
    EXPECT_EQ(tsr::testing::Text(relationships->GetTargetForID(String::literal(u"RID1").get())), u"<null>");
    EXPECT_EQ(tsr::testing::Text(relationships->GetTargetForType(String::literal(u"http://example.com/link").get())),
              u"../xl/workbook.xml");
    // An empty start folder stands for the package root, which turns xl/workbook.xml into
    // /xl/workbook.xml.
    const Ref<String> root = String::literal(u"");
    Relationship* internal = relationships->FindRelationshipForID(String::literal(u"rId1").get());
    Relationship* external = relationships->FindRelationshipForID(String::literal(u"rId3").get());
    EXPECT_EQ(MarkerOf(package->GetXMLDocumentFromRelationship(root.get(), internal).get()), u"workbook");
    // The mode is checked first, because the next check would also pass for an internal
    // relationship whose target merely failed to resolve.
    ASSERT_TRUE(external && external->IsExternal());
    // The same target read as a part would name /xl/workbook.xml from /xl/worksheets.
    EXPECT_EQ(
        MarkerOf(package->GetXMLDocumentFromRelationship(String::literal(u"/xl/worksheets").get(), external).get()),
        u"<none>");
}

TEST(OpenXMLDocumentRelationships, IdsReuseTheFirstGapAndDeletionsReachTheSavedPart) {
    Ref<PlainOpenXMLPackage> package = ReadPackage({{"_rels/.rels", kPackageRelsXml}});
    Relationships* relationships = package->m_pRelationships.get();
    const Ref<String> type = String::literal(u"http://example.com/part");
    // The package starts with rId1 and rId3, so the first new id fills the gap at 2 and the second
    // one, finding 1 to 3 taken, becomes rId4.
    EXPECT_EQ(tsr::testing::Text(relationships->AddRelationship(type.get(), String::literal(u"a&b.xml").get()).get()),
              u"rId2");
    EXPECT_EQ(tsr::testing::Text(relationships->AddRelationship(type.get(), String::literal(u"c.xml").get()).get()),
              u"rId4");
    // The caller asks for number 9 here, and the numbers skipped between 4 and 9 stay free.
    EXPECT_EQ(
        tsr::testing::Text(relationships->AddRelationshipEx(type.get(), String::literal(u"d.xml").get(), 9).get()),
        u"rId9");
    EXPECT_TRUE(relationships->DeleteRelationship(String::literal(u"rId1").get()));
    // Deleting the same id twice reports false the second time, so the result tells whether a
    // record was really removed.
    EXPECT_FALSE(relationships->DeleteRelationship(String::literal(u"rId1").get()));
    EXPECT_TRUE(relationships->DeleteRelationshipByType(type.get()));  // rId2, the first of its type
    // With rId2 gone, the first record left of this type is rId4, whose target is c.xml.
    EXPECT_EQ(tsr::testing::Text(relationships->GetTargetForType(type.get())), u"c.xml");
    // Both 1 and 2 are free by now, and the lowest is taken. A deleted id can thus come back with
    // another meaning, so ids must not be kept across deletions.
    EXPECT_EQ(tsr::testing::Text(relationships->AddRelationship(type.get(), String::literal(u"e.xml").get()).get()),
              u"rId1");

    Ref<Data> saved = package->SaveToData();
    // A second package reads the saved bytes, which proves that the additions and deletions
    // reached the tree and not only the list of records.
    auto reread = make<PlainOpenXMLPackage>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    std::vector<std::u16string> written;
    for (const auto& object : *reread->m_pRelationships->m_pRelationships) {
        auto* r = static_cast<Relationship*>(object.get());
        written.push_back(r->m_psId->u16() + u"=" + r->m_psTarget->u16());
    }
    // The order is that of the list and not of the numbers: rId1 was given out last and comes
    // last. The deleted a&b.xml is absent.
    EXPECT_EQ(written,
              (std::vector<std::u16string>{u"rId3=../xl/workbook.xml", u"rId4=c.xml", u"rId9=d.xml", u"rId1=e.xml"}));
}

// Free ids and part names, and records by id, are answered from an index of the records: each
// answer must be the one a walk of every record gives, whichever way the records changed.
TEST(OpenXMLDocumentRelationships, FreeNamesAndIdsFollowEveryChangeOfTheRecords) {
    Relationships relationships;
    relationships.GetOrCreateXMLDocument();
    const Ref<String> sheet = String::literal(u"http://example.com/worksheet");
    const Ref<String> other = String::literal(u"http://example.com/other");
    const Ref<String> format = String::literal(u"worksheets/sheet%d.xml");
    const auto add = [&](const String* type, const char16_t* target) {
        return tsr::testing::Text(relationships.AddRelationship(type, String::literal(target).get()).get());
    };
    // Asking for a name does not reserve it. The same name is offered until a record with that
    // target exists, so a caller must add the relationship before asking again.
    const auto nextName = [&] {
        return tsr::testing::Text(relationships.DoGetNextUniqueSubItemFilename(format.get(), sheet.get()).get());
    };
    // As a reader appends them, straight to the list.
    const auto append = [&](const char16_t* id, const String* type, const char16_t* target) {
        // Goes around AddRelationship, so the object is not told of the new record. The index has
        // to notice by itself that the list has grown.
        auto record = make<Relationship>();
        record->m_psId = String::literal(id);
        // The cast only serves to share the string through a counted reference; the text is not
        // changed.
        record->m_psType = Ref<String>(const_cast<String*>(type));
        record->m_psTarget = String::literal(target);
        // The raw pointer is taken before the move empties the local reference. It stays valid as
        // long as the list holds the record.
        Relationship* kept = record.get();
        relationships.m_pRelationships->addObject(std::move(record));
        return kept;
    };

    // With no records at all the first name offered is number 2, while ids start at 1.
    EXPECT_EQ(nextName(), u"worksheets/sheet2.xml");
    EXPECT_EQ(add(sheet.get(), u"worksheets/sheet2.xml"), u"rId1");
    EXPECT_EQ(nextName(), u"worksheets/sheet3.xml");
    // Targets are compared ignoring case; a number written with a leading zero, or the target of
    // another type, takes nothing.
    EXPECT_EQ(add(sheet.get(), u"WORKSHEETS/Sheet3.XML"), u"rId2");
    add(sheet.get(), u"worksheets/sheet04.xml");
    add(other.get(), u"worksheets/sheet4.xml");
    // Number 4 is still free: sheet04.xml is not what the format produces, and the record for
    // sheet4.xml has the other type. Both calls did use up an id, rId3 and rId4.
    EXPECT_EQ(nextName(), u"worksheets/sheet4.xml");
    Relationship* read = append(u"rId5", sheet.get(), u"worksheets/sheet4.xml");
    EXPECT_EQ(nextName(), u"worksheets/sheet5.xml");
    // A target written from the package root or through a parent names the same part.
    append(u"rId9", sheet.get(), u"/xl/worksheets/sheet5.xml");
    append(u"rId10", sheet.get(), u"../worksheets/sheet6.xml");
    // The two records above take 5 and 6 in spellings that differ from the format, so the next
    // free number is 7.
    EXPECT_EQ(nextName(), u"worksheets/sheet7.xml");
    // Ids are compared exactly: "RID6" and "rId06" leave rId6 free; of two records of one id the
    // first is found.
    append(u"RID6", other.get(), u"a.xml");
    append(u"rId06", other.get(), u"b.xml");
    append(u"rId5", other.get(), u"c.xml");
    // Compares pointers, since a later record carries the same id and only the identity of the
    // object shows which of the two was found.
    EXPECT_EQ(relationships.FindRelationshipForID(String::literal(u"rId5").get()), read);
    // Numbers 1 to 5 are taken and 9 and 10 lie beyond the gap, so the next ids are 6 and then 7.
    EXPECT_EQ(add(other.get(), u"d.xml"), u"rId6");
    EXPECT_EQ(add(other.get(), u"e.xml"), u"rId7");

    // A deletion frees its number, for ids and for names alike.
    EXPECT_TRUE(relationships.DeleteRelationship(String::literal(u"rId2").get()));
    EXPECT_EQ(relationships.FindRelationshipForID(String::literal(u"rId2").get()), nullptr);
    // The record of rId2 held WORKSHEETS/Sheet3.XML, so its deletion frees 3 among the names as
    // well as 2 among the ids.
    EXPECT_EQ(nextName(), u"worksheets/sheet3.xml");
    EXPECT_EQ(add(sheet.get(), u"worksheets/sheet3.xml"), u"rId2");
    // So does a record taken off the list by other hands.
    relationships.m_pRelationships->removeObjectAtIndex(0);
    EXPECT_EQ(relationships.FindRelationshipForID(String::literal(u"rId1").get()), nullptr);
    // The record at index 0 was the first one added, rId1 with sheet2.xml, and both numbers are
    // free again although DeleteRelationship was never called.
    EXPECT_EQ(nextName(), u"worksheets/sheet2.xml");
    EXPECT_EQ(add(other.get(), u"f.xml"), u"rId1");
    // The removals moved the later records to lower positions, so an index that kept old positions
    // would find the wrong record here or none.
    EXPECT_EQ(tsr::testing::Text(relationships.GetTargetForID(String::literal(u"rId7").get())), u"e.xml");
}

TEST(OpenXMLDocumentRelationships, NewPartFirstIdAndTargetEscaped) {
    Relationships relationships;
    XMLDocument* document = relationships.GetOrCreateXMLDocument();
    // The second call returns the same document, so calling it again cannot throw away
    // relationships already added.
    EXPECT_EQ(relationships.GetOrCreateXMLDocument(), document);
    EXPECT_EQ(tsr::testing::Text(
                  relationships.AddRelationship(String::literal(u"t").get(), String::literal(u"media/a&b\".png").get())
                      .get()),
              u"rId1");
    MemoryOutputStream stream(0);
    ASSERT_TRUE(document->WriteToStream(&stream, -1));
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    const std::string written(bytes, bytes + length);
    // In the file the ampersand and the quote must be escaped, or the attribute would end early
    // and the part would not be well-formed. The first relationship of an empty list gets rId1.
    EXPECT_NE(written.find("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"t\" Target=\"media/a&amp;b&quot;.png\"/>"),
              std::string::npos)
        << written;
    // Parsing the text again must give the target as it was passed in, which would fail if it were
    // escaped twice or not at all.
    Ref<XMLDocument> parsed = XMLHelper::ParseXML(String::fromUTF8(written).get(), false, false);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(
        tsr::testing::Text(
            parsed->GetRootTag()->GetSubTag(0)->GetUnquotedAttributeValue(String::literal(u"Target").get()).get()),
        u"media/a&b\".png");
}

TEST(OpenXMLDocumentRelationships, NextUniqueSubItemFilename) {
    struct Case {
        std::vector<std::pair<const char16_t*, const char16_t*>> related;  // type, target
        const char16_t* expected;
    };
    const char16_t* slide = u"http://example.com/slide";
    // Numbers are tried from 2 upwards, so slide1.xml has no effect on the result. With 2 and 3
    // taken, the latter in other letter case, the answer is 4.
    const Case cases[] = {
        {{}, u"slides/slide2.xml"},
        {{{slide, u"slides/slide1.xml"}}, u"slides/slide2.xml"},
        {{{slide, u"slides/slide2.xml"}, {slide, u"Slides/Slide3.xml"}}, u"slides/slide4.xml"},
        // Another type does not take the name.
        {{{u"http://example.com/other", u"slides/slide2.xml"}}, u"slides/slide2.xml"},
    };
    for (const Case& c : cases) {
        // Each case has its own object, so the names taken in one case cannot influence the next.
        Relationships relationships;
        relationships.GetOrCreateXMLDocument();
        for (const auto& [type, target] : c.related)
            relationships.AddRelationship(String::literal(type).get(), String::literal(target).get());
        Ref<String> name = relationships.DoGetNextUniqueSubItemFilename(String::literal(u"slides/slide%d.xml").get(),
                                                                        String::literal(slide).get());
        EXPECT_EQ(tsr::testing::Text(name.get()), c.expected);
    }
}

TEST(OpenXMLDocumentNumbers, DrawingCounterFollowsTheLargestImgNumber) {
    struct Case {
        std::vector<const char*> entries;
        uint32_t next;
    };
    // The largest number found decides, whatever the folder or letter case: 7 and 12 give 13.
    // Numbers whose successor does not fit 32 bits are passed over, so 99999999999 and 4294967295
    // leave 3 as the largest and 4 as the answer. The value 4294967294 still counts, because its
    // successor is the highest that fits.
    const Case cases[] = {
        {{"xl/media/img7.png", "word/media/IMG12.jpeg"}, 13},
        {{"xl/media/image1.png", "xl/worksheets/sheet1.xml"}, 1},
        {{"img40.png", "xl/media/imgx.png"}, 1},  // no folder; no digits (N = 0)
        {{"xl/media/img3.png", "xl/media/img99999999999.png", "xl/media/img4294967295.png"}, 4},
        {{"xl/media/img4294967294.png"}, 4294967295u},
    };
    for (const Case& c : cases) {
        std::vector<PackageEntry> entries;
        for (const char* name : c.entries) entries.push_back({name, "x", false});
        Ref<PlainOpenXMLPackage> package = ReadPackage(entries);
        // Calls the counter once per package, as each call moves it on; the package is read anew
        // for every case.
        EXPECT_EQ(package->GetNextDrawingNumber_(), c.next) << c.entries.front();
    }
    Ref<PlainOpenXMLPackage> package =
        ReadPackage({{"xl/media/img7.png", "x", false}, {"word/media/IMG12.jpeg", "x", false}});
    EXPECT_EQ(package->GetNextDrawingNumber_(), 13u);
    EXPECT_EQ(package->GetNextDrawingNumber_(), 14u);
    // The text form draws from the same counter and uses up a number too, so it follows 14 with
    // 15.
    EXPECT_EQ(tsr::testing::Text(package->GetNextDrawingNumberAsString_().get()), u"_x0000_s_15");
}

TEST(OpenXMLDocumentSaving, RegeneratedPartsFirstThenTheRestInArchiveOrder) {
    tsr::testing::FixedZipEntryDates fixed;  // two saves are compared byte for byte
    // The content begins with a zero byte, so the length is given: four odd bytes and seven
    // characters make 11. It shows that a copied part is not treated as text.
    const std::string binary("\x00\x01\x02\xFF binary", 11);
    Ref<PlainOpenXMLPackage> package = ReadPackage({
        {"docProps/core.xml", MarkerPart("core")},
        {"xl/b.bin", binary, false},
        {"[Content_Types].xml", kContentTypesXml},
        {"xl/theme/theme1.xml", MarkerPart("theme")},
        {"xl/theme/_rels/theme1.xml.rels", kPackageRelsXml},
        {"_rels/.rels", kPackageRelsXml},
        {"docProps/app.xml", MarkerPart("app")},
        {"xl/styles.xml", MarkerPart("styles")},
        {"xl/a.xml", MarkerPart("a")},
        {"xl/media/", "", false},  // a folder entry, as some zip tools write
    });
    // Shared parts are parsed only when asked for.
    EXPECT_FALSE(package->m_pThemesXMLDocument);
    // The first request parses the part, which also moves it to the parts that are written from
    // their tree when the package is saved.
    EXPECT_EQ(MarkerOf(package->GetThemesXMLDocument()), u"theme");
    ASSERT_TRUE(package->GetThemeRelationships());
    // The theme's relationships reuse the package constant, which holds two of them.
    EXPECT_EQ(package->GetThemeRelationships()->m_pRelationships->count(), 2u);
    package->GetThemesXMLDocument()->GetRootTag()->SetAttribute(String::literal(u"n").get(),
                                                                String::literal(u"edited").get());

    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    // The first five come from what the package holds in memory, in a fixed order that ignores the
    // archive's. The others follow as they stood in the source: b.bin first, the folder entry
    // last. The theme's relationships stay among them although they were asked for above.
    EXPECT_EQ(EntryNames(saved.get()),
              (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                        "xl/theme/theme1.xml", "xl/b.bin", "xl/theme/_rels/theme1.xml.rels",
                                        "xl/styles.xml", "xl/a.xml", "xl/media/"}));
    EXPECT_EQ(EntryText(saved.get(), "xl/b.bin"), binary);
    EXPECT_EQ(EntryText(saved.get(), "xl/a.xml"), MarkerPart("a"));
    EXPECT_NE(EntryText(saved.get(), "xl/theme/theme1.xml").find("n=\"edited\""), std::string::npos);

    Ref<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved->bytes(), uint32_t(saved->length()));
    // Method 0 means stored without compression in the zip format.
    EXPECT_EQ(zip->FindZippedFile(String::literal(u"xl/b.bin").get())->m_pZipLocalFileHeader->m_wCompressionMethod, 0);
    // A part too short to shrink is stored, though parts are compressed.
    EXPECT_EQ(zip->FindZippedFile(String::literal(u"xl/a.xml").get())->m_pZipLocalFileHeader->m_wCompressionMethod, 0);

    // Saving again gives the same archive: the source is never changed by a save.
    Ref<Data> again = package->SaveToData();
    ASSERT_TRUE(again);
    // The edited theme is written in both saves, so equal bytes also show that saving leaves the
    // edited tree as it was.
    EXPECT_EQ(again->vector(), saved->vector());

    tsr::testing::TemporaryFolder folder;
    ASSERT_TRUE(package->SaveToFile(folder.engine("saved.xlsx").get()));
    // The file must equal the archive made in memory, so both ways of saving give the same result.
    EXPECT_EQ(tsr::testing::ReadFileBytes(folder.native("saved.xlsx")), saved->vector());
}

// A package whose format keeps a styles part object, as the word-processing package does.
class PackageWithStyles : public PlainOpenXMLPackage {
public:
    // The styles object is made in the constructor because it has to exist before ReadFromData
    // runs. It gets the package as a plain pointer to its owner.
    PackageWithStyles() { m_pStyles = make<Styles_>(this); }
    // The base class goes first and keeps the parts it knows. Only a part it turns down is
    // compared with the made-up styles type, and false means that nobody keeps a record of it. The
    // content type is used without a check, so a part must have one when it gets here.
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) override {
        if (OpenXMLDocument::PossiblyRetainContentTypePart(part, contentTypes)) return true;
        if (!part->m_psContentType->isEqualToString(String::literal(u"application/x-word-styles+xml").get()))
            return false;
        contentTypes->m_pStyles = part;
        return true;
    }
};

TEST(OpenXMLDocumentStyles, NewStylesAreWellFormedAndFoundOnlyOnceAdded) {
    const std::string types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/x-word-styles+xml\"/></Types>";
    auto package = make<PackageWithStyles>();
    Ref<MutableData> archive = tsr::testing::BuildPackageArchive({
        {"[Content_Types].xml", types},
        {"word/styles.xml", "<w:styles xmlns:w=\"urn:w\"/>"},
    });
    ASSERT_TRUE(package->ReadFromData(archive.get()));
    Styles_* styles = package->m_pStyles.get();
    // Reading the package does not parse the styles; the document appears with the first call of
    // GetStylesXMLDocument. That call has to come before a style is created, since new styles are
    // appended to its root.
    EXPECT_FALSE(styles->m_pXMLDocument);
    ASSERT_TRUE(package->GetStylesXMLDocument());

    // Holds every character that would break the markup if it were written raw: an ampersand, both
    // angle brackets and quotes.
    const Ref<String> odd = String::fromUTF8("R&D <\"Notes\">");
    Ref<OXMLStyle_> paragraph = styles->CreateParagraphStyle(String::literal(u"Heading1").get(), odd.get(),
                                                             String::literal(u"Normal").get(), nullptr, false);
    Ref<OXMLStyle_> character =
        styles->CreateCharacterStyle(String::literal(u"Heading1Char").get(), String::literal(u"Heading 1 Char").get(),
                                     String::literal(u"Default").get(), String::literal(u"Heading1").get(), true);
    ASSERT_TRUE(paragraph && character);
    EXPECT_EQ(tsr::testing::Text(paragraph->m_psType.get()), u"paragraph");
    EXPECT_EQ(tsr::testing::Text(character->m_psType.get()), u"character");
    // Creating a style adds its element to the tree but not to the list that FindStyle searches.
    // The caller has to add it, as the next lines do, before it can be found by id.
    EXPECT_FALSE(styles->FindStyle(String::literal(u"Heading1").get()));
    styles->m_pStyles_->addObject(paragraph);
    styles->m_pStyles_->addObject(character);
    EXPECT_EQ(styles->FindStyle(String::literal(u"Heading1").get()), paragraph.get());
    // Style ids are matched with their letter case, and a null id finds nothing instead of
    // failing.
    EXPECT_FALSE(styles->FindStyle(String::literal(u"heading1").get()));
    EXPECT_FALSE(styles->FindStyle(nullptr));

    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(EntryNames(saved.get()), (std::vector<std::string>{"[Content_Types].xml", "word/styles.xml"}));
    auto reread = make<PackageWithStyles>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    XMLDocument* document = reread->GetStylesXMLDocument();
    // A failure prints the saved part, since a document that is missing here most likely means
    // that an unescaped name broke the markup.
    ASSERT_TRUE(document) << EntryText(saved.get(), "word/styles.xml");
    struct Written {
        std::u16string styleId;
        std::u16string children;  // name=value of each child, in order
        std::u16string name;
    };
    std::vector<Written> written;
    // The source root was empty, so its children are the new styles in the order in which they
    // were created.
    for (uint32_t i = 0; i < document->GetRootTag()->GetSubTagCount(); ++i) {
        XMLTag* style = document->GetRootTag()->GetSubTag(i);
        Written w{tsr::testing::Text(style->GetUnquotedAttributeValue(String::literal(u"w:styleId").get()).get()), u"",
                  u""};
        for (uint32_t j = 0; j < style->GetSubTagCount(); ++j) {
            XMLTag* child = style->GetSubTag(j);
            // Elements such as w:semiHidden have no w:val, so the value is null and only the name
            // is noted, without an equals sign.
            Ref<String> value = child->GetUnquotedAttributeValue(String::literal(u"w:val").get());
            w.children += child->GetName_()->u16() + (value ? u"=" + value->u16() : u"") + u";";
        }
        w.name = tsr::testing::Text(style->FindSubTag(String::literal(u"w:name").get(), 0)
                                        ->GetUnquotedAttributeValue(String::literal(u"w:val").get())
                                        .get());
        written.push_back(w);
    }
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].styleId, u"Heading1");
    EXPECT_EQ(written[0].name, odd->u16());
    // The link was null, so no w:link is written, and the false flag leaves out w:unhideWhenUsed.
    // The second style passes a link and true and gets both. The name comes back unescaped.
    EXPECT_EQ(written[0].children, u"w:name=R&D <\"Notes\">;w:basedOn=Normal;w:uiPriority=99;w:semiHidden;");
    EXPECT_EQ(
        written[1].children,
        u"w:name=Heading 1 Char;w:basedOn=Default;w:link=Heading1;w:uiPriority=99;w:semiHidden;w:unhideWhenUsed;");
}

TEST(OpenXMLDocumentStyles, SetupRunsOnce) {
    // Counts the calls of DoSetup, the step a style class overrides, while Setup is the entry
    // point that guards it.
    struct CountingStyle : OXMLStyle_ {
        using OXMLStyle_::OXMLStyle_;
        int runs = 0;
        void DoSetup() override { ++runs; }
    };
    // Without a package there is nothing to load a document from, which is what makes the last
    // check in this test possible.
    Styles_ styles(nullptr);
    CountingStyle style(&styles);
    style.Setup();
    style.Setup();
    // The second call must find m_bSetup set and return without running DoSetup again, so callers
    // may call Setup without keeping track.
    EXPECT_EQ(style.runs, 1);
    EXPECT_TRUE(style.m_bSetup);
    // No tree, no element to append to.
    EXPECT_FALSE(styles.CreateParagraphStyle(String::literal(u"a").get(), nullptr, nullptr, nullptr, false));
}

}  // namespace
}  // namespace tsr
