// Packages written by independent programs, read by the package layer with every part parsed and
// written back from its tree, then checked by an independent reader against the original: the
// archive is sound, every XML part is well-formed and canonically equal to its source, entries
// come in the package's order, and LibreOffice converts both to the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "tests/engine/ooxml/PlainOpenXMLPackage.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Every XML part parsed and kept; a save writes each from its tree where the format would, in
// the source archive's order, so the trees themselves meet the checker.
class EveryPartPackage : public tsr::testing::PlainOpenXMLPackage {
public:
    // The names of the entries that did not parse (none expected).
    std::vector<std::string> LoadEveryPart() {
        std::vector<std::string> failed;
        for (const auto& object : *m_pZipFile->m_pZippedFiles) {
            auto* entry = static_cast<ZippedFile*>(object.get());
            const std::u16string_view name = entry->GetFilePath()->view();
            if (!name.ends_with(u".xml") && !name.ends_with(u".rels")) continue;
            Ref<XMLDocument> part = GetXMLDocumentFromZippedFile(entry->GetFilePath());
            if (!part) {
                failed.push_back(entry->GetFilePath()->toUTF8());
                continue;
            }
            m_trees.push_back({entry, std::move(part)});
        }
        return failed;
    }

    Ref<MutableArray> GetSaveZipFiles() override {
        Ref<MutableArray> list = OpenXMLDocument::GetSaveZipFiles();
        if (!list) return nullptr;
        for (const auto& object : *m_pZipFile->m_pZippedFiles) {
            auto* entry = static_cast<ZippedFile*>(object.get());
            if (ZipFile::FindZippedFileInList(entry->GetFilePath(), list.get())) continue;
            XMLDocument* tree = treeOf(entry);
            const bool added = tree ? DoAddZipFile(entry->GetFilePath(), tree, list.get())
                                    : DoAddZippedFileFromZippedFile(entry, list.get());
            if (!added) return nullptr;
        }
        return list;
    }

private:
    XMLDocument* treeOf(const ZippedFile* entry) const {
        for (const auto& [owner, tree] : m_trees)
            if (owner == entry) return tree.get();
        return nullptr;
    }
    std::vector<std::pair<const ZippedFile*, Ref<XMLDocument>>> m_trees;
};

std::vector<std::string> PackageFixtures() {
    std::vector<std::string> names;
    const std::string folder = tsr::testing::FixturePath("ooxml");
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = file.path().extension();
        if (extension == ".xlsx" || extension == ".docx" || extension == ".pptx")
            names.push_back(file.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the checker on a saved copy; false when the checker's tools are missing (the test skips).
// Every (original, saved) pair in one run of the checker, which names the saved package of a pair
// that fails (and converts each kind of package in one LibreOffice start).
bool CheckSavedPackages(const std::vector<std::pair<std::string, std::string>>& pairs, const char* options) {
    std::string arguments = "'" + tsr::testing::FixturePath("ooxml/check_package.py") + "' " + options;
    for (const auto& [original, saved] : pairs) arguments += " '" + original + "' '" + saved + "'";
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(arguments);
    if (run.status == tsr::testing::kToolMissing) return false;
    EXPECT_EQ(run.status, 0) << run.output;
    return true;
}

TEST(OpenXMLPackageRoundTrip, IndependentPackagesSaveUnchanged) {
    const std::vector<std::string> fixtures = PackageFixtures();
    if (fixtures.empty()) GTEST_SKIP() << "no packages in " << tsr::testing::FixturePath("ooxml");
    if (!tsr::testing::HavePython() || !tsr::testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "the checker needs python3 with lxml";
    tsr::testing::TemporaryFolder folder;
    // Sizes of the originals, of the saves with every part written from its tree, and of the saves
    // that copy every part they did not load.
    size_t originalBytes = 0, treeBytes = 0, copyBytes = 0;
    std::vector<std::pair<std::string, std::string>> fromTreesPairs, copiedPairs;
    for (const std::string& name : fixtures) {
        SCOPED_TRACE(name);
        const std::string original = tsr::testing::FixturePath("ooxml/" + name);
        const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(original);
        auto data = Data::create(bytes.data(), bytes.size());

        auto package = make<EveryPartPackage>();
        ASSERT_TRUE(package->ReadFromData(data.get()));
        ASSERT_TRUE(package->m_pContentTypes && package->m_pContentTypes->m_pXMLDocument);
        EXPECT_GT(package->m_pRelationships->m_pRelationships->count(), 0u);
        EXPECT_EQ(package->LoadEveryPart(), std::vector<std::string>{});
        const std::string fromTrees = folder.native("trees-" + name);
        ASSERT_TRUE(package->SaveToFile(String::fromUTF8(fromTrees).get()));
        fromTreesPairs.emplace_back(original, fromTrees);

        auto untouched = make<tsr::testing::PlainOpenXMLPackage>();
        ASSERT_TRUE(untouched->ReadFromData(data.get()));
        const std::string copied = folder.native("copied-" + name);
        ASSERT_TRUE(untouched->SaveToFile(String::fromUTF8(copied).get()));
        copiedPairs.emplace_back(original, copied);

        originalBytes += bytes.size();
        treeBytes += std::filesystem::file_size(fromTrees);
        copyBytes += std::filesystem::file_size(copied);
        std::printf("%s: %zu bytes read, %ju saved from trees, %ju saved untouched\n", name.c_str(), bytes.size(),
                    std::uintmax_t(std::filesystem::file_size(fromTrees)),
                    std::uintmax_t(std::filesystem::file_size(copied)));
    }
    // Saves use stored deflate blocks only, so they are several times larger than the originals.
    std::printf("all packages: %zu bytes read; from trees %zu (factor %.2f), untouched %zu (factor %.2f)\n",
                originalBytes, treeBytes, double(treeBytes) / double(originalBytes), copyBytes,
                double(copyBytes) / double(originalBytes));
    if (!CheckSavedPackages(fromTreesPairs, "--convert")) GTEST_SKIP() << "the checker's tools are missing";
    CheckSavedPackages(copiedPairs, "");
}

}  // namespace
}  // namespace tsr
