// Every formatted disk page of the LibreOffice-made .doc fixtures reads to the runs that
// tests/fixtures/doc/fkp_walk.py lists (pages.txt): FC ranges, style indexes and modifiers, those
// of the 13-column table's row ends taken from the Data stream. Written again and read back, each
// page gives the same runs; a page holding a run too large for any page is refused instead.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

struct WalkedFkpPage {
    std::string file, kind;
    uint32_t pageNumber = 0;
    std::vector<std::string> runs;  // "fcMin-fcMax:istd:modifiers" as the walker prints them
};

std::vector<WalkedFkpPage> walkedFkpPages() {
    std::vector<WalkedFkpPage> pages;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/pages.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        WalkedFkpPage page;
        size_t count = 0;
        fields >> page.file >> page.kind >> page.pageNumber >> count;
        for (std::string run; fields >> run;) page.runs.push_back(run);
        EXPECT_EQ(page.runs.size(), count) << line.substr(0, 60);
        pages.push_back(std::move(page));
    }
    return pages;
}

Ref<MutableData> fkpFixtureStream(const std::string& file, const char16_t* stream) {
    ErrorOb error;
    uint32_t length = 0;
    return CompoundFileHelper::ReadStreamFromCompoundFile(
        String::fromUTF8(tsr::testing::FixturePath("doc/" + file)).get(), String::literal(stream).get(), &length,
        &error);
}

// A run in the walker's notation.
std::string describeFkpRun(const PX* run, bool paragraph) {
    std::ostringstream text;
    text << std::hex << run->m_fcMin << "-" << run->m_fcMax << ":";
    if (paragraph) text << static_cast<const PAPX*>(run)->m_usISTD;
    else text << "-";
    const std::vector<uint8_t> modifiers =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return run->WriteSPRMs(s); });
    text << ":" << (modifiers.empty() ? "-" : tsr::testing::HexText(modifiers.data(), modifiers.size()));
    return text.str();
}

std::vector<std::string> describeFkpRuns(const FKP* page, bool paragraph) {
    std::vector<std::string> runs;
    for (const Ref<Object>& run : page->m_pPXs->objects())
        runs.push_back(describeFkpRun(static_cast<const PX*>(run.get()), paragraph));
    return runs;
}

Ref<FKP> readFixtureFkp(const uint8_t* bytes, uint32_t length, bool paragraph, const Data* data, bool* ok) {
    MemoryInputStream stream(bytes, length);
    Ref<FKP> page = paragraph ? Ref<FKP>(make<PAPX_FKP>(0, 0)) : Ref<FKP>(make<CHPX_FKP>(0, 0));
    *ok = page->Read(&stream, data);
    return page;
}

TEST(LibreOfficeDocPages, EveryPageReadsToTheWalkersRunsAndWritesBackToThem) {
    const std::vector<WalkedFkpPage> pages = walkedFkpPages();
    ASSERT_GE(pages.size(), 10u);
    std::map<std::string, std::pair<Ref<MutableData>, Ref<MutableData>>> files;
    uint32_t rewritten = 0, refused = 0, dataRuns = 0;
    for (const WalkedFkpPage& walked : pages) {
        SCOPED_TRACE(walked.file + " " + walked.kind + " page " + std::to_string(walked.pageNumber));
        auto& streams = files[walked.file];
        if (!streams.first) {
            streams.first = fkpFixtureStream(walked.file, u"\\WordDocument");
            streams.second = fkpFixtureStream(walked.file, u"\\Data");
        }
        ASSERT_TRUE(streams.first);
        const bool paragraph = walked.kind == "papx";
        const uint32_t at = walked.pageNumber * FKP::kPageSize;
        ASSERT_LE(at + FKP::kPageSize, streams.first->length());
        bool ok = false;
        Ref<FKP> page =
            readFixtureFkp(streams.first->bytes() + at, FKP::kPageSize, paragraph, streams.second.get(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(describeFkpRuns(page.get(), paragraph), walked.runs);

        // A run whose modifiers the file kept in the Data stream is too large for a page: the
        // writer moves it back there first, so the page alone is refused.
        bool tooLarge = false;
        for (const Ref<Object>& run : page->m_pPXs->objects()) {
            if (paragraph && static_cast<PAPX*>(run.get())->GetLength(false) >= 512) tooLarge = true;
        }
        dataRuns += tooLarge;
        MemoryOutputStream out;
        const bool written = page->Write(&out);
        EXPECT_EQ(written, !tooLarge);
        if (!written) {
            ++refused;
            continue;
        }
        const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(out);
        ASSERT_EQ(bytes.size(), FKP::kPageSize);
        Ref<FKP> again = readFixtureFkp(bytes.data(), uint32_t(bytes.size()), paragraph, nullptr, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(describeFkpRuns(again.get(), paragraph), walked.runs);
        EXPECT_TRUE(again->Match(page.get()));
        if (paragraph) {
            ASSERT_EQ(again->m_ulExtraDataLength, page->m_ulExtraDataLength);
            EXPECT_EQ(std::vector<uint8_t>(again->m_pExtraData__, again->m_pExtraData__ + again->m_ulExtraDataLength),
                      std::vector<uint8_t>(page->m_pExtraData__, page->m_pExtraData__ + page->m_ulExtraDataLength));
        }
        ++rewritten;
    }
    EXPECT_GE(rewritten, 8u);
    EXPECT_EQ(refused, 2u) << "the 13-column table's two pages with row ends kept in the Data stream";
    EXPECT_EQ(dataRuns, refused);
}

}  // namespace
}  // namespace tsr
