// Metafiles that LibreOffice wrote, read whole: the engine's records and functions must be those
// an independent struct walker lists (the .records files beside the fixtures; see their NOTE).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileInputStream.h"
#include "platform/foundation/String.h"

namespace {

// Gives one string per line of the listing, without its line break. A path that cannot be opened
// gives an empty list and no error, so callers have to check the size themselves.
std::vector<std::string> wmfWalkerListing(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Writes the metafile in the walker's own text form, so that two listings compare as plain
// strings: one line for the header, then one per record. Any change to the wording, the hex case
// or the padding here breaks equality with the .records files.
std::vector<std::string> wmfEngineListing(const tsr::WMFObject& metafile) {
    std::vector<std::string> lines;
    char text[64];
    if (auto* placeable = dynamic_cast<tsr::META_PLACEABLERecord*>(metafile.m_pHeaderRecord.get())) {
        const tsr::WMFRect& box = *placeable->BoundingBox;
        std::snprintf(text, sizeof text, "placeable %d %d %d %d", box.Left, box.Top, box.Right, box.Bottom);
        lines.push_back(text);
    } else {
        lines.push_back("header");
    }
    for (size_t i = 0; i < metafile.m_pRecords.size(); ++i) {
        // After a placeable header the metafile header is the first record; the walker skips it.
        if (i == 0 && dynamic_cast<tsr::META_HEADERRecord*>(metafile.m_pRecords[0].get())) continue;
        // Four upper-case hex digits with leading zeros: function 0x0214 becomes "0x0214" and the
        // end record "0x0000".
        std::snprintf(text, sizeof text, "0x%04X", metafile.m_pRecords[i]->RecordFunction);
        lines.push_back(text);
    }
    return lines;
}

TEST(WMFFixtures, RecordsMatchAnIndependentWalker) {
    for (const char* name : {"shapes", "picture"}) {
        const std::string base = std::string(TSR_FIXTURES_DIR) + "/drawing/wmf/" + name;
        tsr::ErrorOb error;
        tsr::Ref<tsr::WMFObject> metafile =
            tsr::WMFHelper::ReadFromWMFFile(tsr::String::fromUTF8(base + ".wmf").get(), &error);
        ASSERT_TRUE(metafile) << name;
        const std::vector<std::string> expected = wmfWalkerListing(base + ".records");
        // A listing that is missing or cut short stops here under the fixture's name, before the
        // long comparison is printed.
        ASSERT_GT(expected.size(), 60u) << name;
        EXPECT_EQ(wmfEngineListing(*metafile), expected) << name;
        ASSERT_TRUE(dynamic_cast<tsr::META_EOFRecord*>(metafile->m_pRecords.back().get())) << name;
        // With a placeable header, index 0 holds the metafile header, so index 1 is the first
        // record after it.
        auto* escape = dynamic_cast<tsr::META_ESCAPERecord*>(metafile->m_pRecords[1].get());
        ASSERT_TRUE(escape) << name;
        EXPECT_EQ(escape->EscapeFunction, 0x000F) << name;
    }
}

// A stream that is not in memory is read whole first, from its position; the records are the same.
TEST(WMFFixtures, AFileStreamReadsAsTheBytesDo) {
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/drawing/wmf/shapes.wmf";
    tsr::ErrorOb error;
    tsr::Ref<tsr::WMFObject> fromBytes = tsr::WMFHelper::ReadFromWMFFile(tsr::String::fromUTF8(path).get(), &error);
    ASSERT_TRUE(fromBytes);
    tsr::FileInputStream stream(tsr::String::fromUTF8(path).get());
    tsr::Ref<tsr::WMFObject> fromFile = tsr::WMFHelper::ReadFromWMFStream(&stream, &error);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(wmfEngineListing(*fromFile), wmfEngineListing(*fromBytes));
    // The stream is left at its end, since its remaining bytes are all taken before any record is
    // parsed.
    EXPECT_EQ(stream.GetOffset(), stream.GetLength());
}

TEST(WMFFixtures, ThePictureIsAStretchedDIB) {
    tsr::ErrorOb error;
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/drawing/wmf/picture.wmf";
    tsr::Ref<tsr::WMFObject> metafile = tsr::WMFHelper::ReadFromWMFFile(tsr::String::fromUTF8(path).get(), &error);
    ASSERT_TRUE(metafile);
    const tsr::META_STRETCHDIBRecord* stretch = nullptr;
    // The loop does not stop at a match, so with several such records the last one is checked.
    for (const auto& record : metafile->m_pRecords)
        if (auto* found = dynamic_cast<tsr::META_STRETCHDIBRecord*>(record.get())) stretch = found;
    ASSERT_TRUE(stretch);
    const tsr::BitmapInfoHeader* header = stretch->DIB->GetInfoHeader();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Width, 4);
    EXPECT_EQ(header->Height, 4);
    // What remains of the bitmap after the 40-byte info header and 4 bytes per colour must be
    // pixels, with nothing left over.
    EXPECT_EQ(stretch->DIB->BitmapBufferLen, stretch->DIB->GetLength() - 40 - 4 * stretch->DIB->ColorsUsed);
    // RecordSize counts 16-bit words and GetLength counts bytes, hence the factor of two.
    EXPECT_EQ(stretch->GetLength(), 2 * stretch->RecordSize);
}

// A file that cannot be opened yields a null reference and raises nothing. The test relies on no
// fixture ever being named missing.wmf.
TEST(WMFFixtures, AFileThatCannotBeReadGivesNone) {
    tsr::ErrorOb error;
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/drawing/wmf/missing.wmf";
    EXPECT_FALSE(tsr::WMFHelper::ReadFromWMFFile(tsr::String::fromUTF8(path).get(), &error));
}

}  // namespace
