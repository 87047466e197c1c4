// Every modifier group of the LibreOffice-made .doc fixtures (run, paragraph and section
// exceptions, paragraph exceptions kept in the Data stream, style exceptions), as
// tests/fixtures/doc/sprm_walk.py cut them out: each reads through SPRM::Read with the walker's
// opcodes and writes back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/PX.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

struct WalkedDocGroup {
    std::string file, kind;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> opCodes;
};

std::vector<WalkedDocGroup> walkedDocGroups() {
    std::vector<WalkedDocGroup> groups;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/groups.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        WalkedDocGroup group;
        std::string hex, ops;
        fields >> group.file >> group.kind >> hex >> ops;
        if (hex != "-") group.bytes = tsr::testing::HexBytes(hex);
        std::istringstream opList(ops == "-" ? "" : ops);
        for (std::string op; std::getline(opList, op, ',');)
            group.opCodes.push_back(uint16_t(std::stoul(op, nullptr, 16)));
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<uint16_t> opCodesOf(const Array* sprms) {
    std::vector<uint16_t> opCodes;
    for (const Ref<Object>& sprm : sprms->objects()) opCodes.push_back(static_cast<SPRM*>(sprm.get())->m_usOpCode);
    return opCodes;
}

TEST(LibreOfficeDocGroups, EveryGroupReadsWithTheWalkersOpcodesAndWritesBackByteForByte) {
    const std::vector<WalkedDocGroup> groups = walkedDocGroups();
    ASSERT_GE(groups.size(), 90u);
    std::vector<std::string> kindsSeen;
    bool wideTableDefinition = false;
    for (const WalkedDocGroup& group : groups) {
        SCOPED_TRACE(group.file + " " + group.kind + " " +
                     tsr::testing::HexText(group.bytes.data(), group.bytes.size()));
        MemoryInputStream stream(group.bytes.data(), uint32_t(group.bytes.size()));
        std::vector<uint8_t> written;
        if (group.kind.rfind("upx", 0) == 0) {
            const int kind = group.kind[3] - '0';
            Ref<UPX> upx = make<UPX>();
            ASSERT_TRUE(upx->Read(&stream, kind));
            EXPECT_EQ(opCodesOf(upx->m_sprms.get()), group.opCodes);
            written = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return upx->Write(s, kind); });
        } else {
            Ref<MutableArray> sprms = MutableArray::create();
            uint32_t consumed = 0;
            while (consumed < group.bytes.size()) {
                Ref<SPRM> sprm = make<SPRM>();
                const uint16_t length = sprm->Read(&stream);
                ASSERT_NE(length, 0);
                consumed += length;
                wideTableDefinition |= sprm->m_usOpCode == sprmTDefTable && sprm->m_usParamSize > 255;
                sprms->addObject(std::move(sprm));
            }
            EXPECT_EQ(opCodesOf(sprms.get()), group.opCodes);
            written = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) {
                for (const Ref<Object>& sprm : sprms->objects())
                    if (!static_cast<SPRM*>(sprm.get())->Write(s)) return false;
                return true;
            });
        }
        EXPECT_EQ(stream.GetOffset(), group.bytes.size());
        EXPECT_EQ(written, group.bytes);
        kindsSeen.push_back(group.kind);
    }
    for (const char* kind : {"chpx", "papx", "hugepapx", "sepx", "upx1", "upx2"}) {
        EXPECT_NE(std::find(kindsSeen.begin(), kindsSeen.end(), kind), kindsSeen.end()) << kind;
    }
    EXPECT_TRUE(wideTableDefinition) << "the 13-column row's table definition passes 255 bytes";
}

}  // namespace
}  // namespace tsr
