#pragma once
// The XML parts of one package of tests/fixtures/ooxml/elements (see the NOTE there), parsed, for
// the element tests that read what LibreOffice wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Inflate.h"
#include "engine/containers/ZipHelper_Read.h"
#include "tests/support/Files.h"

namespace tsr::testing {

struct ElementFixturePart {
    std::string name;
    Ref<XMLDocument> document;
};

// The parts whose path matches, sorted by path; a part that cannot be read fails the test. The
// folder is the fixtures' one below tests/fixtures.
inline std::vector<ElementFixturePart> ReadElementFixtureParts(const char* package, const std::regex& partNames,
                                                               const char* folder = "ooxml/elements/") {
    std::vector<ElementFixturePart> parts;
    const std::vector<uint8_t> bytes = ReadFileBytes(FixturePath(folder) + package);
    Ref<ZipFile> zip = ZipHelper::ReadZipFileFromData(bytes.data(), uint32_t(bytes.size()));
    if (!zip) {
        ADD_FAILURE() << package << " is no zip archive";
        return parts;
    }
    for (uint32_t i = 0; i < zip->m_pZippedFiles->count(); ++i) {
        auto* entry = static_cast<ZippedFile*>(zip->m_pZippedFiles->objectAtIndex(i));
        const std::string name = entry->GetFilePath()->toUTF8();
        if (!std::regex_search(name, partNames)) continue;
        Ref<Data> data = ZipHelper::Decompress(entry);
        Ref<XMLDocument> document =
            data ? XMLHelper::ParseXML(
                       String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length())),
                       false, false)
                 : nullptr;
        if (!document) {
            ADD_FAILURE() << package << ": " << name << " does not read";
            continue;
        }
        parts.push_back({name, document});
    }
    std::sort(parts.begin(), parts.end(),
              [](const ElementFixturePart& a, const ElementFixturePart& b) { return a.name < b.name; });
    return parts;
}

// A fixture script's JSON of lines per package: {"package": ["line", ...], ...} with two spaces of
// indent per level, packages in the order given.
inline std::string PackageLinesJson(const std::vector<std::pair<std::string, std::vector<std::string>>>& packages) {
    std::string json = "{\n";
    for (size_t p = 0; p < packages.size(); ++p) {
        const auto& [package, lines] = packages[p];
        json += "  \"" + package + "\": [\n";
        for (size_t i = 0; i < lines.size(); ++i)
            json += "    \"" + lines[i] + (i + 1 < lines.size() ? "\",\n" : "\"\n");
        json += p + 1 < packages.size() ? "  ],\n" : "  ]\n";
    }
    return json + "}\n";
}

// The JSON a test wrote against the one a fixture script wrote, line by line, so that a failure
// names the first line that differs rather than the whole file.
inline void ExpectFixtureJsonLines(const std::string& ours, const char* fixtureName,
                                   const char* folder = "ooxml/elements/") {
    const std::string expected = ReadFileText(FixturePath(folder) + fixtureName);
    std::istringstream ourLines(ours), theirLines(expected);
    std::string ourLine, theirLine;
    for (int line = 1; std::getline(theirLines, theirLine); ++line) {
        std::getline(ourLines, ourLine);
        ASSERT_EQ(ourLine, theirLine) << fixtureName << " line " << line;
    }
    EXPECT_FALSE(std::getline(ourLines, ourLine)) << "more tags than lxml found: " << ourLine;
}

}  // namespace tsr::testing
