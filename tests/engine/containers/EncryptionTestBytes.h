#pragma once
// Shared by the tests of protected files: their fixtures, length-prefixed UTF-16 strings and the
// data space map that such files carry.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"

namespace encryptiontest {

using Bytes = std::vector<uint8_t>;
using tsr::testing::AppendLE32;

inline const std::string kFixtureDir = tsr::testing::FixturePath("containers/encryption/");

inline Bytes readFixture(const std::string& name) { return tsr::testing::ReadFileBytes(kFixtureDir + name); }

inline Bytes bytesOf(const tsr::Data* data) { return data ? data->vector() : Bytes{}; }

// The password the protected fixtures and the tests' own files use.
inline tsr::Ref<tsr::String> password() { return tsr::String::literal(u"p\u00e4ss-W0rd"); }

// A length-prefixed UTF-16 string, padded to four bytes.
inline void lp(Bytes* b, const std::u16string& s) {
    AppendLE32(*b, uint32_t(s.size() * 2));
    for (char16_t c : s) {
        b->push_back(uint8_t(c));
        b->push_back(uint8_t(c >> 8));
    }
    if (s.size() % 2) b->insert(b->end(), {0, 0});
}

// A data space map as protected files carry it: one entry mapping the package stream to the
// strong encryption data space.
inline Bytes dataSpaceMap(const std::u16string& packageStream) {
    Bytes entry;
    AppendLE32(entry, 1);  // one reference component
    AppendLE32(entry, 0);  // a stream
    lp(&entry, packageStream);
    lp(&entry, u"StrongEncryptionDataSpace");
    Bytes map;
    AppendLE32(map, 8);
    AppendLE32(map, 1);
    AppendLE32(map, uint32_t(entry.size() + 4));
    map.insert(map.end(), entry.begin(), entry.end());
    return map;
}

inline Bytes dataSpaceDefinition() {
    Bytes d;
    AppendLE32(d, 8);
    AppendLE32(d, 1);
    lp(&d, u"StrongEncryptionTransform");
    return d;
}

// A protected file: "EncryptionInfo", "EncryptedPackage" and, unless the writer left it out, the
// data spaces storage.
inline Bytes protectedFileOf(Bytes infoBytes, Bytes packageBytes, const std::u16string& mappedStream,
                             bool withDataSpaces) {
    std::vector<Bytes> buffers = {std::move(infoBytes), std::move(packageBytes), dataSpaceMap(mappedStream),
                                  dataSpaceDefinition()};
    auto stream = [&](size_t i, const std::u16string& name) {
        return tsr::make<tsr::CompoundFileStream>(buffers[i].data(), uint32_t(buffers[i].size()),
                                                  tsr::String::create(name));
    };
    auto info = stream(0, u"EncryptionInfo");
    auto package = stream(1, u"EncryptedPackage");
    info->m_pRightSibling_ = package.get();
    auto list = tsr::MutableArray::create({info, package});
    auto spaces =
        tsr::make<tsr::CompoundFileStorage>(tsr::String::literal(u"\x06"
                                                                 u"DataSpaces"));
    auto map = stream(2, u"DataSpaceMap");
    auto infoStorage = tsr::make<tsr::CompoundFileStorage>(tsr::String::literal(u"DataSpaceInfo"));
    auto definition = stream(3, u"StrongEncryptionDataSpace");
    if (withDataSpaces) {
        package->m_pRightSibling_ = spaces.get();
        spaces->m_pChild = map.get();
        map->m_pRightSibling_ = infoStorage.get();
        infoStorage->m_pChild = definition.get();
        for (const tsr::Ref<tsr::CompoundFileObject>& o :
             std::vector<tsr::Ref<tsr::CompoundFileObject>>{spaces, map, infoStorage, definition})
            list->addObject(o);
    }
    tsr::Ref<tsr::MutableData> data =
        tsr::CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, info.get(), list, nullptr);
    return data ? data->vector() : Bytes{};
}

}  // namespace encryptiontest
