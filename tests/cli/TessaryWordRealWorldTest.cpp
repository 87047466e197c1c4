// Word-processing files written by other programs, with the markup those programs use where our
// own writer and LibreOffice's use another: content controls around rows and cells, namespace
// prefixes of their own, phonetic guides, smart tags and custom markup (NOTEs beside the fixtures
// in tests/fixtures/docx/realworld and tests/fixtures/doc). Each reads as LibreOffice reads it,
// and what a conversion writes reads so too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

std::string realWorldPackage(const std::string& name) { return FixturePath("docx/realworld/" + name + ".docx"); }

void expectSameLines(const std::string& got, const std::string& expected) {
    const std::vector<std::string> ours = NormalisedTextLines(got);
    const std::vector<std::string> theirs = NormalisedTextLines(expected);
    ASSERT_EQ(ours.size(), theirs.size()) << JoinedTextLines(ours) << "\n--- expected:\n" << JoinedTextLines(theirs);
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << "line " << i;
}

// LibreOffice's text export of each file, into the folder as <base>.txt; false without soffice.
bool libreOfficeTextOf(const std::vector<std::string>& files, const TemporaryFolder& folder) {
    if (!HaveCommand("soffice")) return false;
    std::string inputs;
    for (const std::string& file : files) inputs += " '" + file + "'";
    const ToolRun run =
        RunShell("timeout 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
                 " --convert-to 'txt:Text (encoded):UTF8' --outdir '" + folder.native("lo") + "'" + inputs);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.status == 0;
}

struct PackageCase {
    const char* name;
    const char* fault;  // what was lost before
};

// clang-format off
const PackageCase kPackageCases[] = {
    {"lx_sdt_rows", "rows and a cell inside content controls, nested ones too"},
    {"et_ns0", "the main and styles parts under the prefix ns0"},
    {"lx_sdt_rows_ns0", "content-controlled rows under the prefix ns0"},
    {"lx_ruby", "a phonetic guide's base, a smart tag's and custom markup's runs"},
};
// clang-format on

TEST(TessaryWordRealWorld, PackagesReadAsLibreOfficeReadsThem) {
    TemporaryFolder folder;
    for (const PackageCase& c : kPackageCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.fault);
        const std::string text = folder.native(std::string(c.name) + ".txt");
        const TessaryRun run = RunTessary({"convert", realWorldPackage(c.name), text});
        ASSERT_EQ(run.status, 0) << run.err;
        expectSameLines(ReadFileText(text),
                        ReadFileText(FixturePath("docx/realworld/" + std::string(c.name) + ".lo.txt")));
    }
}

// Converted to .doc, the text is there: a package under another prefix made an empty file.
TEST(TessaryWordRealWorld, PackagesConvertToDOCWithTheirText) {
    TemporaryFolder folder;
    for (const PackageCase& c : kPackageCases) {
        SCOPED_TRACE(c.name);
        const std::string doc = folder.native(std::string(c.name) + ".doc");
        const TessaryRun run = RunTessary({"convert", realWorldPackage(c.name), doc});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = folder.native(std::string(c.name) + ".doc.txt");
        ASSERT_EQ(RunTessary({"convert", doc, text}).status, 0);
        expectSameLines(ReadFileText(text),
                        ReadFileText(FixturePath("docx/realworld/" + std::string(c.name) + ".lo.txt")));
    }
}

// A binary document converted to a package keeps what LibreOffice shows of it: the optional
// hyphens (U+00AD) and a phonetic guide's base text. Our reading of the package and, where it is
// installed, LibreOffice's reading of it give LibreOffice's text of the .doc.
TEST(TessaryWordRealWorld, DOCToDOCXKeepsWhatTheDocumentShows) {
    TemporaryFolder folder;
    const char* const names[] = {"lo_soft_hyphen", "lo_ruby"};
    std::vector<std::string> packages;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string package = folder.native(std::string(name) + ".docx");
        const TessaryRun run = RunTessary({"convert", FixturePath("doc/" + std::string(name) + ".doc"), package});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = folder.native(std::string(name) + ".txt");
        ASSERT_EQ(RunTessary({"convert", package, text}).status, 0);
        expectSameLines(ReadFileText(text), ReadFileText(FixturePath("doc/" + std::string(name) + ".lo_export.txt")));
        packages.push_back(package);
    }
    if (!libreOfficeTextOf(packages, folder)) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    for (const char* name : names) {
        SCOPED_TRACE(std::string("LibreOffice's reading of ") + name + ".docx");
        expectSameLines(ReadFileText(folder.native("lo/" + std::string(name) + ".txt")),
                        ReadFileText(FixturePath("doc/" + std::string(name) + ".lo_export.txt")));
    }
}

}  // namespace
}  // namespace tsr::testing
