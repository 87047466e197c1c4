#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

using tsr::testing::HaveCommand;
using tsr::testing::HavePythonModule;
using tsr::testing::LE32At;
using tsr::testing::PutLE16At;
using tsr::testing::PutLE32At;
using tsr::testing::RunShell;
using tsr::testing::TemporaryFolder;
using tsr::testing::ToolRun;
using tsr::testing::WriteFileBytes;

Bytes fixture(const std::string& name) {
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath("containers/compound/" + name));
}

Bytes pattern(uint32_t length, uint32_t seed) {
    Bytes b(length);
    for (uint32_t i = 0; i < length; ++i) b[i] = uint8_t((i * seed + i / 251) & 0xFF);
    return b;
}

Ref<String> S(const std::string& text) { return String::fromUTF8(text); }

Ref<CompoundFile> Read(const Bytes& bytes) {
    auto data = Data::create(bytes.data(), bytes.size());
    return CompoundFileHelper::ReadCompoundFileFromData(data.get(), nullptr);
}

Bytes StreamBytes(CompoundFile* file, const std::string& path) {
    uint32_t length = 0xDEAD;
    const uint8_t* data = file->GetStreamData(S(path).get(), &length);
    if (!data) return {};
    return Bytes(data, data + length);
}

// A stream made over a buffer the test keeps alive.
struct Owned {
    std::vector<Bytes> buffers;
    Ref<CompoundFileStream> stream(const std::string& name, Bytes bytes) {
        buffers.push_back(std::move(bytes));
        return make<CompoundFileStream>(buffers.back().data(), uint32_t(buffers.back().size()), S(name).get());
    }
};

Bytes writeCompound(const Array* objects, int32_t kind = 2, int32_t mode = -1,
                    CompoundFileObject* rootChild = nullptr) {
    Ref<MutableData> data =
        CompoundFileHelper::WriteCompoundFileToDataEx(kind, nullptr, mode, rootChild, objects, nullptr);
    if (!data) return {};
    return data->vector();
}

// Streams written side by side under the root entry, linked as a right-leaning chain.
Bytes WriteFlat(const std::vector<std::pair<std::string, Bytes>>& streams, Owned& owned) {
    auto list = MutableArray::create();
    CompoundFileObject* previous = nullptr;
    for (const auto& [name, bytes] : streams) {
        auto s = owned.stream(name, bytes);
        if (previous) previous->m_pRightSibling_ = s.get();
        previous = s.get();
        list->addObject(s);
    }
    return writeCompound(list.get());
}

// What olefile finds in a file: "path=size:checksum" per stream, sorted by path.
std::string OlefileListing(const std::string& path) {
    TemporaryFolder dir;
    dir.write("list.py",
              "import sys, olefile\n"
              "o = olefile.OleFileIO(sys.argv[1])\n"
              "out = []\n"
              "for p in o.listdir():\n"
              "    d = o.openstream(p).read()\n"
              "    s = sum((i % 251 + 1) * b for i, b in enumerate(d)) & 0xFFFFFFFF\n"
              "    out.append('%s=%d:%d' % ('/'.join(p), len(d), s))\n"
              "print('|'.join(sorted(out)))\n");
    return RunShell(tsr::testing::PythonProgram() + " " + dir.native("list.py") + " " + path).output;
}

std::string Listing(const std::map<std::string, Bytes>& streams) {
    std::vector<std::string> items;
    for (const auto& [path, bytes] : streams) {
        uint32_t sum = 0;
        for (size_t i = 0; i < bytes.size(); ++i) sum += uint32_t((i % 251 + 1) * bytes[i]);
        items.push_back(path + "=" + std::to_string(bytes.size()) + ":" + std::to_string(sum));
    }
    std::sort(items.begin(), items.end());
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "|") + item;
    return out + "\n";
}

// The streams of the fixture as gsf was given them (see the fixture note).
std::map<std::string, Bytes> GsfStreams() {
    Bytes inner;
    for (int i = 0; i < 30; ++i)
        inner.insert(inner.end(),
                     {'i', 'n', 'n', 'e', 'r', ' ', 's', 't', 'r', 'e', 'a', 'm', ' ', 't', 'e', 'x', 't'});
    Bytes c4095(4095), c4096(4096), small(100);
    for (uint32_t i = 0; i < 4095; ++i) c4095[i] = uint8_t((i * 7) & 255);
    for (uint32_t i = 0; i < 4096; ++i) c4096[i] = uint8_t((i * 11) & 255);
    for (uint32_t i = 0; i < 100; ++i) small[i] = uint8_t(i);
    return {{"Small", small}, {"Cut4095", c4095}, {"Cut4096", c4096}, {"Empty", {}}, {"Storage/Inner", inner}};
}

}  // namespace

// ---- reading files of an independent writer ----------------------------------------------------

TEST(CompoundFileReading, FileWrittenByGsf) {
    const Bytes bytes = fixture("gsf.ole");
    ASSERT_FALSE(bytes.empty());
    for (bool early : {false, true}) {
        Bytes copy = bytes;
        if (early) {
            const uint8_t sig[8] = {0x0E, 0x11, 0xFC, 0x0D, 0xD0, 0xCF, 0x11, 0xE0};
            std::memcpy(copy.data(), sig, 8);
        }
        SCOPED_TRACE(early ? "early signature" : "signature");
        Ref<CompoundFile> file = Read(copy);
        ASSERT_TRUE(file);
        for (const auto& [path, expected] : GsfStreams()) {
            std::string backslashed = "\\" + path;
            for (char& c : backslashed)
                if (c == '/') c = '\\';
            EXPECT_EQ(StreamBytes(file.get(), backslashed), expected) << path;
            // The same through the path search, which does not build the model.
            MemoryInputStream in(copy.data(), uint32_t(copy.size()));
            uint32_t length = 0xDEAD;
            Ref<MutableData> one =
                CompoundFileHelper::ReadStreamFromCompoundStream(&in, S(backslashed).get(), &length, nullptr);
            ASSERT_TRUE(one) << path;
            EXPECT_EQ(one->vector(), expected) << path;
            EXPECT_EQ(length, expected.size());
        }
        auto* inner = file->FindCompoundFileObject(S("\\STORAGE\\inner").get());
        ASSERT_TRUE(inner);
        ASSERT_TRUE(inner->m_pParent);
        EXPECT_EQ(inner->m_pParent->m_psName->toUTF8(), "Storage");
        EXPECT_FALSE(file->FindCompoundFileObject(S("\\Small").get())->m_pParent);
        EXPECT_EQ(file->m_pCFObjects->count(), 6u);
    }
}

TEST(CompoundFileReading, PathsAndLookUps) {
    const Bytes bytes = fixture("gsf.ole");
    Ref<CompoundFile> file = Read(bytes);
    ASSERT_TRUE(file);
    uint32_t length = 77;
    EXPECT_EQ(file->GetStreamData(S("\\Storage").get(), &length), nullptr);  // a storage
    EXPECT_EQ(length, 77u);
    EXPECT_TRUE(file->GetStreamData(S("\\sMALL").get()));

    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"\\SMALL", true},          {"Small", false},         {"\\Storage", false},
        {"\\Storage\\", false},     {"\\Small\\More", false}, {"", false},
        {"\\Storage\\Inner", true}, {"\\\\Small", false},     {"\\Missing", false},
    };
    for (const auto& c : cases) {
        MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
        uint32_t out = 0xDEAD;
        Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundStream(&in, S(c.path).get(), &out, nullptr);
        EXPECT_EQ(bool(data), c.found) << c.path;
        if (!c.found) {
            EXPECT_EQ(out, 0u) << c.path;
        }
    }

    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    auto names = MutableArray::create();
    ASSERT_TRUE(CompoundFileHelper::EnumerateCompoundFileStructureFromStream(&in, names.get(), nullptr));
    std::vector<std::string> listed;
    for (const auto& n : *names) listed.push_back(static_cast<String*>(n.get())->toUTF8());
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0], "Root Entry");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Cut4095", "Cut4096", "Empty", "Inner", "Root Entry", "Small", "Storage"}));
}

// ---- writing -----------------------------------------------------------------------------------

TEST(CompoundFileWriting, OneSmallStreamLayout) {
    Bytes content = pattern(100, 3);
    MemoryOutputStream out;
    ASSERT_TRUE(
        CompoundFileHelper::WriteDataToCompoundFileStream(&out, 4, content.data(), 100, S("Workbook").get(), nullptr));
    uint32_t length = 0;
    const uint8_t* p = out.GetBytes(&length);
    const Bytes b(p, p + length);
    ASSERT_EQ(b.size(), 2560u);
    EXPECT_EQ(LE32At(b, 44), 1u);  // FAT sectors
    EXPECT_EQ(LE32At(b, 48), 3u);  // directory start
    EXPECT_EQ(LE32At(b, 56), 4096u);  // cutoff
    EXPECT_EQ(LE32At(b, 60), 1u);  // mini FAT start
    EXPECT_EQ(LE32At(b, 64), 1u);
    EXPECT_EQ(LE32At(b, 68), 0xFFFFFFFEu);  // no DIFAT
    EXPECT_EQ(LE32At(b, 72), 0u);
    EXPECT_EQ(LE32At(b, 76), 2u);  // FAT in sector 2
    EXPECT_EQ(LE32At(b, 80), 0xFFFFFFFFu);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), b.begin() + 512));
    EXPECT_EQ(LE32At(b, 1024), 1u);  // mini FAT: two mini sectors
    EXPECT_EQ(LE32At(b, 1028), 0xFFFFFFFEu);
    EXPECT_EQ(LE32At(b, 1032), 0xFFFFFFFFu);
    const uint32_t fat[] = {0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFF};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LE32At(b, 1536 + 4 * i), fat[i]) << i;
    // Root entry: black, mini stream at 0 with 128 bytes, child 1, word-processing class id.
    EXPECT_EQ(b[2048 + 66], 5);
    EXPECT_EQ(b[2048 + 67], 1);
    EXPECT_EQ(LE32At(b, 2048 + 76), 1u);
    EXPECT_EQ(LE32At(b, 2048 + 80), 0x00020906u);
    EXPECT_EQ(LE32At(b, 2048 + 116), 0u);
    EXPECT_EQ(LE32At(b, 2048 + 120), 128u);
    EXPECT_EQ(LE32At(b, 2176 + 116), 0u);
    EXPECT_EQ(LE32At(b, 2176 + 120), 100u);
    EXPECT_EQ(b[2304 + 66], 0);  // unallocated entries
    EXPECT_EQ(LE32At(b, 2304 + 68), 0xFFFFFFFFu);
}

TEST(CompoundFileWriting, RootEntryByKindAndColourMode) {
    struct Case {
        int32_t kind, mode;
        uint8_t colour;
        uint32_t data1;
    } cases[] = {{16, -1, 0, 0x64818D10}, {2, -1, 1, 0x00020906}, {16, 1, 1, 0x64818D10}, {4, 0, 0, 0x00020906}};
    for (const auto& c : cases) {
        Owned owned;
        auto list = MutableArray::create({owned.stream("S", pattern(10, 1))});
        const Bytes b = writeCompound(list.get(), c.kind, c.mode);
        ASSERT_FALSE(b.empty());
        const size_t root = (LE32At(b, 48) + 1) * 512;
        EXPECT_EQ(b[root + 67], c.colour) << c.kind << " " << c.mode;
        EXPECT_EQ(LE32At(b, root + 80), c.data1) << c.kind;
    }
}

// Lengths around the mini-stream cutoff and the sector size; each written file is re-read by our
// reader and by olefile.
TEST(CompoundFileWriting, StreamSizesRoundTrip) {
    struct Case {
        uint32_t length;
        bool mini;
    } cases[] = {{0, true},    {1, true},     {63, true},    {64, true},    {513, true},
                 {4095, true}, {4096, false}, {4097, false}, {10000, false}};
    std::vector<std::pair<std::string, Bytes>> streams;
    std::map<std::string, Bytes> expected;
    for (const auto& c : cases) {
        const std::string name = "Len" + std::to_string(c.length);
        streams.emplace_back(name, pattern(c.length, c.length + 3));
        expected[name] = streams.back().second;
    }
    Owned owned;
    const Bytes b = WriteFlat(streams, owned);
    ASSERT_FALSE(b.empty());
    const size_t dir = (LE32At(b, 48) + 1) * 512;
    uint32_t regularStart = 0, miniStart = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const size_t e = dir + (i + 1) * 128;
        SCOPED_TRACE(cases[i].length);
        EXPECT_EQ(LE32At(b, e + 120), cases[i].length);
        if (cases[i].length == 0) {
            EXPECT_EQ(LE32At(b, e + 116), 0xFFFFFFFEu);
        } else if (cases[i].mini) {
            EXPECT_EQ(LE32At(b, e + 116), miniStart);
            miniStart += (cases[i].length + 63) / 64;
        } else {
            EXPECT_EQ(LE32At(b, e + 116), regularStart);
            regularStart += (cases[i].length + 511) / 512;
        }
    }
    Ref<CompoundFile> file = Read(b);
    ASSERT_TRUE(file);
    for (const auto& [name, bytes] : expected) EXPECT_EQ(StreamBytes(file.get(), "\\" + name), bytes) << name;

    if (!HavePythonModule("olefile")) GTEST_SKIP() << "python3 with olefile not available; our reader checked the file";
    TemporaryFolder dir2;
    WriteFileBytes(dir2.native("sizes.cfb"), b);
    EXPECT_EQ(OlefileListing(dir2.native("sizes.cfb")), Listing(expected));
}

TEST(CompoundFileWriting, DirectorySectorsAndUnallocatedEntries) {
    for (int count : {3, 4}) {
        Owned owned;
        auto list = MutableArray::create();
        for (int i = 0; i < count; ++i) list->addObject(owned.stream("S" + std::to_string(i), pattern(10, i + 1)));
        const Bytes b = writeCompound(list.get());
        const uint32_t dirStart = LE32At(b, 48);
        EXPECT_EQ(b.size() / 512 - 1 - dirStart, count == 3 ? 1u : 2u) << count;
    }
    // Entry 2 made unallocated: the entries after it keep their stream IDs, so links and path
    // searches still reach them.
    Owned owned;
    auto a = owned.stream("A", pattern(20, 1)), gone = owned.stream("Gone", pattern(20, 2)),
         c = owned.stream("C", pattern(20, 3));
    a->m_pRightSibling_ = c.get();
    c->m_pRightSibling_ = gone.get();
    auto list = MutableArray::create({a, gone, c});
    Bytes b = writeCompound(list.get(), 2, -1, a.get());
    const size_t dir = (LE32At(b, 48) + 1) * 512;
    b[dir + 2 * 128 + 66] = 0;
    Ref<CompoundFile> file = Read(b);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->m_pCFObjects->count(), 2u);
    EXPECT_EQ(StreamBytes(file.get(), "\\C"), pattern(20, 3));
    EXPECT_EQ(file->FindCompoundFileObject(S("\\A").get())->m_pRightSibling_,
              file->FindCompoundFileObject(S("\\C").get()));
    MemoryInputStream in(b.data(), uint32_t(b.size()));
    EXPECT_TRUE(CompoundFileHelper::ReadStreamFromCompoundStream(&in, S("\\C").get(), nullptr, nullptr));
}

TEST(CompoundFileWriting, RefusesWhatItCannotWrite) {
    Owned owned;
    auto a = owned.stream("A", pattern(5, 1));
    auto stranger = owned.stream("NotListed", pattern(5, 2));
    a->m_pLeftSibling_ = stranger.get();
    auto linkOutside = MutableArray::create({a});
    EXPECT_TRUE(writeCompound(linkOutside.get()).empty());

    auto longName = MutableArray::create({owned.stream(std::string(32, 'n'), pattern(5, 1))});
    EXPECT_TRUE(writeCompound(longName.get()).empty());
    auto longestName = MutableArray::create({owned.stream(std::string(31, 'n'), pattern(5, 1))});
    EXPECT_FALSE(writeCompound(longestName.get()).empty());
}

// A file read and written back keeps its streams, tree and signature; olefile reads the result.
TEST(CompoundFileWriting, ModelWrittenBack) {
    Bytes bytes = fixture("gsf.ole");
    const uint8_t early[8] = {0x0E, 0x11, 0xFC, 0x0D, 0xD0, 0xCF, 0x11, 0xE0};
    std::memcpy(bytes.data(), early, 8);
    Ref<CompoundFile> file = Read(bytes);
    ASSERT_TRUE(file);
    Ref<MutableData> again = CompoundFileHelper::WriteCompoundFileToData(file.get(), nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::memcmp(again->bytes(), early, 8), 0);
    Ref<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(again.get(), nullptr);
    ASSERT_TRUE(back);
    for (const auto& [path, expected] : GsfStreams()) {
        std::string backslashed = "\\" + path;
        for (char& c : backslashed)
            if (c == '/') c = '\\';
        EXPECT_EQ(StreamBytes(back.get(), backslashed), expected) << path;
    }

    // Saved to disk; olefile sees the same streams (with the usual signature: olefile knows no other).
    std::memcpy(file->m_pHeader->_abSig, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    TemporaryFolder dir;
    const auto path = S(dir.native("back.cfb"));
    ASSERT_TRUE(CompoundFileHelper::WriteCompoundFile(path.get(), file.get(), nullptr));
    Ref<CompoundFile> fromDisk = CompoundFileHelper::ReadCompoundFile(path.get(), nullptr);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(StreamBytes(fromDisk.get(), "\\Storage\\Inner"), GsfStreams()["Storage/Inner"]);

    // A write that cannot succeed leaves the saved file as it was.
    Owned owned;
    auto bad = owned.stream("Bad", pattern(5, 1));
    auto stranger = owned.stream("Stranger", pattern(5, 1));
    bad->m_pRightSibling_ = stranger.get();
    auto badList = MutableArray::create({bad});
    EXPECT_FALSE(
        CompoundFileHelper::WriteDataToCompoundFileEx(path.get(), 2, nullptr, -1, nullptr, badList.get(), nullptr));
    EXPECT_TRUE(CompoundFileHelper::ReadCompoundFile(path.get(), nullptr));

    if (!HavePythonModule("olefile")) GTEST_SKIP() << "python3 with olefile not available";
    EXPECT_EQ(OlefileListing(dir.native("back.cfb")), Listing(GsfStreams()));
}

// More than 109 FAT sectors: the FAT sector list continues in DIFAT sectors.
TEST(CompoundFileWriting, DifatBeyond109FatSectors) {
    const uint32_t big = 110u * 128u * 512u;
    std::vector<std::pair<std::string, Bytes>> streams = {{"Big", pattern(big, 5)}, {"Tail", pattern(300, 9)}};
    Owned owned;
    const Bytes b = WriteFlat(streams, owned);
    ASSERT_FALSE(b.empty());
    EXPECT_GT(LE32At(b, 44), 109u);  // FAT sectors
    EXPECT_EQ(LE32At(b, 72), 1u);  // one DIFAT sector
    Ref<CompoundFile> file = Read(b);
    ASSERT_TRUE(file);
    EXPECT_EQ(StreamBytes(file.get(), "\\Big"), streams[0].second);
    EXPECT_EQ(StreamBytes(file.get(), "\\Tail"), streams[1].second);

    TemporaryFolder dir;
    // The same contents put into a compound file by gsf, read by us.
    if (HaveCommand("gsf")) {
        WriteFileBytes(dir.native("Big"), streams[0].second);
        WriteFileBytes(dir.native("Tail"), streams[1].second);
        const ToolRun run = RunShell("cd " + dir.path().string() + " && gsf createole gsf.cfb Big Tail");
        ASSERT_EQ(run.status, 0) << run.output;
        const Bytes theirs = tsr::testing::ReadFileBytes(dir.native("gsf.cfb"));
        EXPECT_GT(LE32At(theirs, 72), 0u);
        Ref<CompoundFile> gsfFile = Read(theirs);
        ASSERT_TRUE(gsfFile);
        EXPECT_EQ(StreamBytes(gsfFile.get(), "\\Big"), streams[0].second);
        EXPECT_EQ(StreamBytes(gsfFile.get(), "\\Tail"), streams[1].second);
    } else {
        std::printf("gsf (libgsf-bin) is not installed: the independent writer's DIFAT was not checked\n");
    }
    if (!HavePythonModule("olefile")) GTEST_SKIP() << "python3 with olefile not available";
    WriteFileBytes(dir.native("ours.cfb"), b);
    EXPECT_EQ(OlefileListing(dir.native("ours.cfb")),
              Listing({{"Big", streams[0].second}, {"Tail", streams[1].second}}));
}

// ---- damaged files -----------------------------------------------------------------------------

namespace {

// A file with a regular stream, a small one and a storage holding a small one. Layout: Reg
// sectors 0-9, mini stream 10, mini FAT 11, FAT 12, directory 13-14 (Inner alone in 14).
Bytes threeKindsFile() {
    Owned owned;
    auto reg = owned.stream("Reg", pattern(5000, 3));
    auto small = owned.stream("Small", pattern(200, 4));
    auto storage = make<CompoundFileStorage>(S("Dir").get());
    auto inner = owned.stream("Inner", pattern(50, 5));
    reg->m_pRightSibling_ = small.get();
    small->m_pRightSibling_ = storage.get();
    storage->m_pChild = inner.get();
    auto list = MutableArray::create({reg, small, storage, inner});
    return writeCompound(list.get(), 2, -1, reg.get());
}

}  // namespace

TEST(CompoundFileReading, DamagedFilesFailCleanly) {
    // Each damage applied to a copy of a sound file. Header counts that disagree with sound chains
    // are not damage (HeaderCountsGiveWayToSoundChains); what stays here cannot be read.
    const Bytes good = threeKindsFile();
    ASSERT_TRUE(Read(good));
    // Layout: Reg sectors 0-9, mini stream 10, mini FAT 11, FAT 12, directory 13-14.
    ASSERT_EQ(LE32At(good, 48), 13u);
    const size_t fat = 13 * 512, dir = 14 * 512, miniFat = 12 * 512;
    auto entry = [&](int sid) { return dir + size_t(sid) * 128; };

    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"unknown signature", [](Bytes& b) { b[0] = 0x00; }},
        {"sector shift 10", [](Bytes& b) { b[30] = 10; }},
        {"sector shift 40", [](Bytes& b) { b[30] = 40; }},
        {"mini sector shift 7", [](Bytes& b) { b[32] = 7; }},
        {"mini cutoff 4095", [](Bytes& b) { PutLE32At(b, 56, 4095); }},
        {"FAT sector outside the file", [](Bytes& b) { PutLE32At(b, 76, 5000); }},
        {"loop in a stream chain", [&](Bytes& b) { PutLE32At(b, fat + 4 * 3, 1); }},
        {"FAT marker inside a chain", [&](Bytes& b) { PutLE32At(b, fat + 4 * 3, 0xFFFFFFFD); }},
        {"free sector inside a chain", [&](Bytes& b) { PutLE32At(b, fat + 4 * 3, 0xFFFFFFFF); }},
        {"chain shorter than the size", [&](Bytes& b) { PutLE32At(b, fat + 4 * 3, 0xFFFFFFFE); }},
        {"chain leaves the table", [&](Bytes& b) { PutLE32At(b, fat + 4 * 3, 200); }},
        {"stream larger than its chain", [&](Bytes& b) { PutLE32At(b, entry(1) + 120, 6000); }},
        {"stream size beyond the file", [&](Bytes& b) { PutLE32At(b, entry(1) + 120, 0xFFFFFF00); }},
        {"stream starts outside the file", [&](Bytes& b) { PutLE32At(b, entry(1) + 116, 90000); }},
        {"directory chain loops", [&](Bytes& b) { PutLE32At(b, fat + 4 * 14, 13); }},
        {"loop in the mini FAT", [&](Bytes& b) { PutLE32At(b, miniFat + 4 * 1, 0); }},
        {"mini sector beyond the mini stream", [&](Bytes& b) { PutLE32At(b, entry(2) + 116, 100); }},
        {"mini stream size beyond its chain", [&](Bytes& b) { PutLE32At(b, entry(0) + 120, 5000); }},
        {"sibling cycle", [&](Bytes& b) { PutLE32At(b, entry(3) + 72, 1); }},
        {"storage is its own child", [&](Bytes& b) { PutLE32At(b, entry(3) + 76, 3); }},
        {"child link back to the root", [&](Bytes& b) { PutLE32At(b, entry(3) + 76, 0); }},
        {"root entry of the wrong type", [&](Bytes& b) { b[entry(0) + 66] = 1; }},
        {"root entry unallocated", [&](Bytes& b) { b[entry(0) + 66] = 0; }},
        {"cut inside the header", [](Bytes& b) { b.resize(300); }},
        {"cut inside the FAT", [&](Bytes& b) { b.resize(fat + 100); }},
        {"cut inside the directory", [&](Bytes& b) { b.resize(dir + 100); }},
        {"cut inside a stream", [](Bytes& b) { b.resize(512 * 4); }},
        // Read after the regular stream's buffer was taken: the short sector raises the read
        // error, and the buffers already taken must still be given back.
        {"mini FAT in a sector cut short",
         [](Bytes& b) {
             b.resize(b.size() + 100, 0);
             PutLE32At(b, 60, 15);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        c.damage(b);
        EXPECT_FALSE(Read(b));
        // The path search either fails or raises the read error to its caller; both are clean.
        MemoryInputStream in(b.data(), uint32_t(b.size()));
        uint32_t length = 0xDEAD;
        try {
            Ref<MutableData> data =
                CompoundFileHelper::ReadStreamFromCompoundStream(&in, S("\\Reg").get(), &length, nullptr);
            if (data) {
                EXPECT_EQ(data->vector(), pattern(5000, 3));
            } else {
                EXPECT_EQ(length, 0u);
            }
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), "Read Error");
        }
    }
}

// Writers get the header's counts wrong while their chains are sound; other readers open such
// files, and so do we, reading what the chains give. Written back, the counts match the tables.
TEST(CompoundFileReading, HeaderCountsGiveWayToSoundChains) {
    const Bytes good = threeKindsFile();
    ASSERT_EQ(LE32At(good, 48), 13u);
    const size_t fat = 13 * 512, dir = 14 * 512;
    auto entry = [&](int sid) { return dir + size_t(sid) * 128; };
    const std::map<std::string, Bytes> all = {
        {"\\Reg", pattern(5000, 3)}, {"\\Small", pattern(200, 4)}, {"\\Dir\\Inner", pattern(50, 5)}};
    std::map<std::string, Bytes> withoutInner = all;
    withoutInner.erase("\\Dir\\Inner");

    // A file whose streams are all regular or empty: the writer gives it no mini FAT.
    Owned owned;
    auto big = owned.stream("Big", pattern(6000, 7));
    auto empty = owned.stream("Empty", {});
    big->m_pRightSibling_ = empty.get();
    auto regularList = MutableArray::create({big, empty});
    const Bytes regularOnly = writeCompound(regularList.get(), 2, -1, big.get());
    ASSERT_EQ(LE32At(regularOnly, 64), 0u);
    ASSERT_EQ(LE32At(regularOnly, 60), 0xFFFFFFFEu);

    struct Case {
        const char* what;
        const Bytes& base;
        std::function<void(Bytes&)> change;
        std::map<std::string, Bytes> streams;  // what the file still has
    } cases[] = {
        {"FAT count beyond the sectors present", good, [](Bytes& b) { PutLE32At(b, 44, 0x7FFFFFFF); }, all},
        {"FAT count beyond header and DIFAT", good, [](Bytes& b) { PutLE32At(b, 44, 110); }, all},
        {"FAT count 2 with one FAT sector listed", good, [](Bytes& b) { PutLE32At(b, 44, 2); }, all},
        {"mini FAT count beyond the file", good, [](Bytes& b) { PutLE32At(b, 64, 0x40000000); }, all},
        {"mini FAT count 1 over an empty chain",
         regularOnly,
         [](Bytes& b) { PutLE32At(b, 64, 1); },
         {{"\\Big", pattern(6000, 7)}, {"\\Empty", {}}}},
        {"directory chain ends with a free mark", good, [&](Bytes& b) { PutLE32At(b, fat + 4 * 14, 0xFFFFFFFF); }, all},
        {"directory chain ends a sector early", good, [&](Bytes& b) { PutLE32At(b, fat + 4 * 13, 0xFFFFFFFE); },
         withoutInner},
        {"directory chain cut by a free mark", good, [&](Bytes& b) { PutLE32At(b, fat + 4 * 13, 0xFFFFFFFF); },
         withoutInner},
        {"sibling link beyond the directory", good, [&](Bytes& b) { PutLE32At(b, entry(2) + 72, 40); }, all},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = c.base;
        c.change(b);
        Ref<CompoundFile> file = Read(b);
        ASSERT_TRUE(file);
        std::map<std::string, Bytes> reachable;
        for (const auto& [path, expected] : c.streams) {
            EXPECT_EQ(StreamBytes(file.get(), path), expected) << path;
            MemoryInputStream in(b.data(), uint32_t(b.size()));
            uint32_t length = 0;
            Ref<MutableData> one =
                CompoundFileHelper::ReadStreamFromCompoundStream(&in, S(path).get(), &length, nullptr);
            // The path search walks the tree: an entry the tree no longer reaches is not found.
            if (one) {
                EXPECT_EQ(one->vector(), expected) << path;
                reachable[path] = expected;
            } else {
                EXPECT_EQ(path, "\\Dir\\Inner");
            }
        }

        Ref<MutableData> again = CompoundFileHelper::WriteCompoundFileToData(file.get(), nullptr);
        ASSERT_TRUE(again);
        const Bytes w = again->vector();
        // The counts written are those of the tables written: the FAT sectors the header lists,
        // and the mini FAT's chain.
        uint32_t listed = 0;
        while (listed < 109 && LE32At(w, 76 + 4 * listed) != 0xFFFFFFFF) ++listed;
        EXPECT_EQ(LE32At(w, 44), listed);
        uint32_t miniFatChain = 0;
        for (uint32_t s = LE32At(w, 60); s < 0xFFFFFFFA && miniFatChain < 100; ++miniFatChain)
            s = LE32At(w, (LE32At(w, 76) + 1) * 512 + 4 * s);
        EXPECT_EQ(LE32At(w, 64), miniFatChain);
        Ref<CompoundFile> back = Read(w);
        ASSERT_TRUE(back);
        for (const auto& [path, expected] : c.streams) EXPECT_EQ(StreamBytes(back.get(), path), expected) << path;
        if (HavePythonModule("olefile")) {
            WriteFileBytes(folder.native("back.cfb"), w);
            std::map<std::string, Bytes> olefileSees;
            for (const auto& [path, expected] : reachable) {
                std::string slashed = path.substr(1);
                for (char& ch : slashed)
                    if (ch == '\\') ch = '/';
                olefileSees[slashed] = expected;
            }
            const std::string listing = OlefileListing(folder.native("back.cfb"));
            // The streams the tree reaches are all there with their bytes.
            for (const auto& [path, expected] : olefileSees) {
                const std::string item = Listing({{path, expected}});
                EXPECT_NE(listing.find(item.substr(0, item.size() - 1)), std::string::npos) << path << listing;
            }
        }
    }
}

TEST(CompoundFileReading, DifatLoopFails) {
    const uint32_t big = 110u * 128u * 512u;
    Owned owned;
    Bytes b = WriteFlat({{"Big", pattern(big, 5)}}, owned);
    ASSERT_TRUE(Read(b));
    // Two DIFAT sectors claimed, the first full and pointing at itself. (A list that ends with a
    // free mark before the count is reached is read as far as it goes, so the loop must be met.)
    const uint32_t difStart = LE32At(b, 68);
    PutLE32At(b, 72, 2);
    PutLE32At(b, 44, 109 + 127 + 5);
    for (uint32_t i = 0; i < 127; ++i) PutLE32At(b, (difStart + 1) * 512 + i * 4, LE32At(b, 76));
    PutLE32At(b, (difStart + 1) * 512 + 127 * 4, difStart);
    EXPECT_FALSE(Read(b));
}

// ---- model -------------------------------------------------------------------------------------

TEST(CompoundFileModel, NamesIdentifiersAndData) {
    DirectoryEntry entry(1);
    ASSERT_TRUE(entry.SetName(S("EncryptionIn").get()));
    EXPECT_EQ(entry.m_pEntry->_cb, 26);
    EXPECT_TRUE(std::all_of(entry.m_pEntry->_ab + 24, entry.m_pEntry->_ab + 64, [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(entry.Match(S("encryptionIN").get()));

    uint8_t noZero[64];
    for (int i = 0; i < 64; i += 2) {
        noZero[i] = uint8_t('a' + i / 2 % 26);
        noZero[i + 1] = 0;
    }
    EXPECT_EQ(CompoundFileHelper::newStringWithLMUnicodeBytes(noZero, 0, 64)->length(), 32u);
    EXPECT_EQ(CompoundFileHelper::newStringWithLMUnicodeBytes(noZero, 0, 7)->length(), 3u);

    UID_CLASS id;
    EXPECT_TRUE(id.IsNull());
    id.Setup(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_FALSE(id.IsNull());
    UID_CLASS word;
    CompoundFileHelper::SetupRootEntryCLSID(&word, 2);
    uint8_t form[16];
    word.CopyToData(form);
    const uint8_t expected[16] = {0x06, 0x09, 0x02, 0x00, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_EQ(std::memcmp(form, expected, 16), 0);
    MemoryInputStream in(form, 16);
    UID_CLASS back;
    ASSERT_TRUE(back.ReadFromStream(&in));
    EXPECT_TRUE(back.Match(&word));
    UID_CLASS fresh, other;
    ASSERT_TRUE(fresh.Generate());
    ASSERT_TRUE(other.Generate());
    EXPECT_FALSE(fresh.Match(&other));

    uint8_t keep[4] = {1, 2, 3, 4};
    CompoundFileStream stream(keep, 4, S("S").get());
    stream.SetData(static_cast<uint8_t*>(std::malloc(2)), 2, true);  // the old buffer is the caller's
    EXPECT_EQ(keep[3], 4);
    EXPECT_EQ(stream.GetData()->length(), 2u);
}

namespace {

// The start of a file made by hand: the header, the FAT in sector 0 (every sector free but the
// FAT's own and the directory's, sector 1, one sector long), the other bytes fill. Version 4 uses
// 4096-byte sectors, version 3 512-byte ones.
Bytes handMadeCompound(uint16_t version, size_t sectorsAfterHeader, uint8_t fill) {
    const size_t sector = version == 4 ? 4096 : 512;
    Bytes b((sectorsAfterHeader + 1) * sector, fill);
    std::fill(b.begin(), b.begin() + ptrdiff_t(3 * sector), 0);
    const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), b.begin());
    PutLE16At(b, 24, 0x003E);
    PutLE16At(b, 26, version);
    PutLE16At(b, 28, 0xFFFE);
    PutLE16At(b, 30, version == 4 ? 12 : 9);  // the sector shift
    PutLE16At(b, 32, 6);
    if (version == 4) PutLE32At(b, 40, 1);  // directory sectors
    PutLE32At(b, 44, 1);  // FAT sectors
    PutLE32At(b, 48, 1);  // first directory sector
    PutLE32At(b, 56, 4096);
    PutLE32At(b, 60, 0xFFFFFFFE);
    PutLE32At(b, 68, 0xFFFFFFFE);
    PutLE32At(b, 76, 0);  // the FAT is sector 0
    for (size_t i = 1; i < 109; ++i) PutLE32At(b, 76 + 4 * i, 0xFFFFFFFF);
    for (size_t i = 0; i < sector / 4; ++i) PutLE32At(b, sector + 4 * i, 0xFFFFFFFF);
    PutLE32At(b, sector, 0xFFFFFFFD);
    PutLE32At(b, sector + 4, 0xFFFFFFFE);
    return b;
}

// One directory entry of a file made by hand; no left sibling.
void putHandMadeEntry(Bytes& b, size_t at, const std::u16string& name, uint8_t kind, uint32_t right, uint32_t child,
                      uint32_t start, uint32_t size, uint32_t sizeHigh = 0) {
    for (size_t i = 0; i < name.size(); ++i) PutLE16At(b, at + 2 * i, uint16_t(name[i]));
    PutLE16At(b, at + 64, uint16_t(2 * (name.size() + 1)));
    b[at + 66] = kind;
    b[at + 67] = 1;
    PutLE32At(b, at + 68, 0xFFFFFFFF);
    PutLE32At(b, at + 72, right);
    PutLE32At(b, at + 76, child);
    PutLE32At(b, at + 116, start);
    PutLE32At(b, at + 120, size);
    PutLE32At(b, at + 124, sizeHigh);
}

// A version-4 file (4096-byte sectors) by hand: the header sector, one FAT sector, one directory
// sector with the root and a stream "Big" of 100 bytes whose size's high half is sizeHigh.
Bytes VersionFourFile(uint32_t sizeHigh) {
    constexpr size_t kSector = 4096;
    Bytes b = handMadeCompound(4, 3, 0);
    const size_t fat = kSector, dir = 2 * kSector;
    PutLE32At(b, fat + 8, 0xFFFFFFFE);
    putHandMadeEntry(b, dir, u"Root Entry", 5, 0xFFFFFFFF, 1, 0xFFFFFFFE, 0);
    putHandMadeEntry(b, dir + 128, u"Big", 2, 0xFFFFFFFF, 0xFFFFFFFF, 2, 100, sizeHigh);
    for (size_t i = 0; i < 100; ++i) b[3 * kSector + i] = uint8_t(i);
    return b;
}

}  // namespace

// A stream size that needs more than 32 bits is refused as damaged rather than read with its low
// half, which would cut the stream and report success.
TEST(CompoundFileReading, VersionFourSizesBeyond32BitsAreRefused) {
    Ref<CompoundFile> plain = Read(VersionFourFile(0));
    ASSERT_TRUE(plain);
    Bytes expected(100);
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = uint8_t(i);
    EXPECT_EQ(StreamBytes(plain, "\\Big"), expected);
    EXPECT_FALSE(Read(VersionFourFile(1)));
}

namespace {

// The directory entry of the stream whose one-letter name is letter.
size_t entryOfStreamNamed(const Bytes& file, char letter) {
    const size_t directory = (size_t(LE32At(file, 48)) + 1) * 512;
    for (size_t at = directory; at + 128 <= file.size(); at += 128) {
        if (file[at] == uint8_t(letter) && file[at + 1] == 0 && file[at + 2] == 0) return at;
    }
    return 0;
}

}  // namespace

// A file read from disk keeps its bytes, and streams whose sectors follow one another are used
// where they lie; a damaged file that chains two streams through the same sectors must still
// give each its own bytes, since a protected document's streams are decrypted in place.
TEST(CompoundFileReading, StreamsFromAFileAreUsedWhereTheyLie) {
    // Both regular streams (past the mini stream's cutoff), most of the file.
    Owned owned;
    const Bytes sound = WriteFlat({{"A", pattern(20000, 3)}, {"B", pattern(10000, 7)}}, owned);
    ASSERT_FALSE(sound.empty());
    const size_t a = entryOfStreamNamed(sound, 'A'), b = entryOfStreamNamed(sound, 'B');
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    Bytes shared = sound;
    PutLE32At(shared, b + 116, LE32At(sound, a + 116));

    TemporaryFolder dir;
    dir.write("sound.cfb", sound);
    dir.write("shared.cfb", shared);

    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(dir.engine("sound.cfb").get(), nullptr);
    ASSERT_TRUE(file);
    for (const char* path : {"\\A", "\\B"}) {
        SCOPED_TRACE(path);
        auto* stream = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(S(path).get()));
        ASSERT_TRUE(stream);
        EXPECT_FALSE(stream->m_bOwnsData);
        EXPECT_TRUE(stream->m_pKeptBytes_);
    }
    EXPECT_EQ(StreamBytes(file.get(), "\\A"), pattern(20000, 3));
    EXPECT_EQ(StreamBytes(file.get(), "\\B"), pattern(10000, 7));
    // The same bytes from memory are copied: the caller's data is not the model's to keep.
    Ref<CompoundFile> fromData = Read(sound);
    ASSERT_TRUE(fromData);
    auto* copied = dynamic_cast<CompoundFileStream*>(fromData->FindCompoundFileObject(S("\\A").get()));
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->m_bOwnsData);
    EXPECT_FALSE(copied->m_pKeptBytes_);

    Ref<CompoundFile> overlapping = CompoundFileHelper::ReadCompoundFile(dir.engine("shared.cfb").get(), nullptr);
    ASSERT_TRUE(overlapping);
    auto* first = dynamic_cast<CompoundFileStream*>(overlapping->FindCompoundFileObject(S("\\A").get()));
    auto* second = dynamic_cast<CompoundFileStream*>(overlapping->FindCompoundFileObject(S("\\B").get()));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->m_pData, second->m_pData);
    const Bytes whole = pattern(20000, 3);
    const Bytes prefix(whole.begin(), whole.begin() + 10000);
    std::memset(first->m_pData, 0xAA, first->m_ulDataLength);
    EXPECT_EQ(StreamBytes(overlapping.get(), "\\B"), prefix);
}

namespace {

// A version-3 file built sector by sector: the FAT in sector 0, the directory in sector 1, and
// regular streams (all past the mini stream's cutoff) chained through the sectors given, which
// must lie after sector 1. Sectors no stream takes stay free, filled with 0xEE.
struct ChainedStream {
    char name;
    uint32_t size;
    std::vector<uint32_t> sectors;
};

Bytes fileOfChainedStreams(const std::vector<ChainedStream>& streams) {
    constexpr size_t kSector = 512;
    uint32_t sectorCount = 2;
    for (const ChainedStream& s : streams)
        for (uint32_t sector : s.sectors) sectorCount = std::max(sectorCount, sector + 1);
    Bytes b = handMadeCompound(3, sectorCount, 0xEE);
    const size_t fat = kSector, dir = 2 * kSector;
    putHandMadeEntry(b, dir, u"Root Entry", 5, 0xFFFFFFFF, streams.empty() ? 0xFFFFFFFF : 1, 0xFFFFFFFE, 0);
    for (size_t n = 0; n < streams.size(); ++n) {
        const ChainedStream& s = streams[n];
        const uint32_t right = n + 1 < streams.size() ? uint32_t(n + 2) : 0xFFFFFFFF;
        putHandMadeEntry(b, dir + 128 * (n + 1), std::u16string(1, char16_t(s.name)), 2, right, 0xFFFFFFFF,
                         s.sectors.front(), s.size);
        const Bytes content = pattern(s.size, uint32_t(s.name));
        for (size_t i = 0; i < s.sectors.size(); ++i) {
            // A sector two streams share holds the later one's bytes, as a damaged file would.
            const size_t part = std::min<size_t>(kSector, s.size - i * kSector);
            std::copy_n(content.begin() + ptrdiff_t(i * kSector), part, b.begin() + (s.sectors[i] + 1) * kSector);
            PutLE32At(b, fat + 4 * s.sectors[i], i + 1 < s.sectors.size() ? s.sectors[i + 1] : 0xFFFFFFFE);
        }
    }
    return b;
}

}  // namespace

// A stream whose sectors climb through the file with other sectors between its runs (writers put
// FAT sectors there) is moved together inside the kept file rather than copied out of it. Whatever
// lies between its runs, or wherever two streams' sectors cross, each stream reads as written.
TEST(CompoundFileReading, StreamsSplitByOtherSectorsAreMovedTogether) {
    const struct {
        const char* name;
        std::vector<ChainedStream> streams;
        const char* keptWhole;  // the streams expected to use the kept file's bytes
    } cases[] = {
        {"runs around free sectors", {{'A', 5000, {2, 3, 4, 7, 8, 9, 10, 13, 14, 15}}}, "A"},
        {"runs around another stream, which is copied first",
         {{'A', 5000, {2, 3, 4, 7, 8, 9, 10, 13, 14, 15}}, {'B', 900, {5, 6}}},
         "A"},
        {"the other stream claimed first", {{'B', 900, {5, 6}}, {'A', 5000, {2, 3, 4, 7, 8, 9, 10, 13, 14, 15}}}, "B"},
        {"two streams interleaved",
         {{'A', 4608, {2, 4, 6, 8, 10, 12, 14, 16, 18}}, {'B', 4608, {3, 5, 7, 9, 11, 13, 15, 17, 19}}},
         "A"},
        {"a stream chained through another's gap sector",
         {{'A', 4608, {2, 3, 4, 6, 7, 8, 9, 10, 11}}, {'B', 4608, {5, 12, 13, 14, 15, 16, 17, 18, 19}}},
         "A"},
        {"a chain that goes back is copied", {{'A', 4608, {10, 9, 8, 7, 6, 5, 4, 3, 2}}}, ""},
        {"a last sector cut short by the file's end", {{'A', 4700, {2, 3, 4, 5, 6, 8, 9, 10, 11, 12}}}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = fileOfChainedStreams(c.streams);
        if (std::string(c.name).find("cut short") != std::string::npos) bytes.resize(bytes.size() - 512 + 92);
        TemporaryFolder dir;
        dir.write("split.cfb", bytes);
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(dir.engine("split.cfb").get(), nullptr);
        ASSERT_TRUE(file);
        Ref<CompoundFile> copied = Read(bytes);
        ASSERT_TRUE(copied);
        for (const ChainedStream& s : c.streams) {
            const std::string path = std::string("\\") + s.name;
            SCOPED_TRACE(path);
            EXPECT_EQ(StreamBytes(file.get(), path), pattern(s.size, uint32_t(s.name)));
            EXPECT_EQ(StreamBytes(copied.get(), path), pattern(s.size, uint32_t(s.name)));
            auto* stream = dynamic_cast<CompoundFileStream*>(file->FindCompoundFileObject(S(path).get()));
            ASSERT_TRUE(stream);
            const bool kept = std::string(c.keptWhole).find(s.name) != std::string::npos;
            EXPECT_EQ(!stream->m_bOwnsData, kept);
            EXPECT_EQ(bool(stream->m_pKeptBytes_), kept);
        }
    }
}

// A damaged file is read leniently, every entry kept whatever its links said; writing those links
// back gave a directory no reader could walk. Such trees are linked again from the parents.
TEST(CompoundFileWriting, DamagedTreesAreLinkedAgain) {
    Owned owned;
    auto a = owned.stream("A", pattern(70, 3));
    auto b = owned.stream("Bb", pattern(5000, 5));
    auto inner = owned.stream("Inner", pattern(33, 7));
    auto storage = make<CompoundFileStorage>(S("S").get(), true);
    a->m_pLeftSibling_ = a.get();  // a loop onto itself
    a->m_pRightSibling_ = b.get();
    b->m_pRightSibling_ = a.get();  // and back through a sibling
    storage->m_pChild = inner.get();
    inner->m_pRightSibling_ = inner.get();
    inner->m_pParent = storage.get();
    // The root's own child names nothing in the list, as when its entry was unreadable.
    auto list = MutableArray::create({a, b, storage, inner});
    const Bytes bytes = writeCompound(list.get());
    ASSERT_FALSE(bytes.empty());

    Ref<CompoundFile> back = Read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(StreamBytes(back.get(), "\\A"), pattern(70, 3));
    EXPECT_EQ(StreamBytes(back.get(), "\\Bb"), pattern(5000, 5));
    EXPECT_EQ(StreamBytes(back.get(), "\\S\\Inner"), pattern(33, 7));
    // In directory order, shorter names first, "A" < "S" < "Bb": the middle one is the root's child.
    const size_t directory = (size_t(LE32At(bytes, 48)) + 1) * 512;
    const uint32_t top = LE32At(bytes, directory + 76);
    EXPECT_EQ(bytes[directory + 128 * top], uint8_t('S'));
    for (size_t entry = 1; entry <= 4; ++entry) {
        const size_t at = directory + 128 * entry;
        EXPECT_NE(LE32At(bytes, at + 68), uint32_t(entry)) << "left sibling of entry " << entry;
        EXPECT_NE(LE32At(bytes, at + 72), uint32_t(entry)) << "right sibling of entry " << entry;
    }

    if (!HavePythonModule("olefile")) GTEST_SKIP() << "python3 with olefile not available";
    TemporaryFolder dir;
    WriteFileBytes(dir.native("relinked.cfb"), bytes);
    EXPECT_EQ(OlefileListing(dir.native("relinked.cfb")),
              Listing({{"A", pattern(70, 3)}, {"Bb", pattern(5000, 5)}, {"S/Inner", pattern(33, 7)}}));
}
