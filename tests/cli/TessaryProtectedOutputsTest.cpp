// The pages and slides of a password-protected input drawn into a PDF or a picture are readable by
// their owner only, as every other output of such an input; those of a plain input follow the
// umask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/Files.h"

using namespace tsr::testing;

TEST(TessaryProtectedOutputs, PagesAndSlidesOfAProtectedInputAreOwnerOnly) {
    TemporaryFolder folder;
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    };
    struct Case {
        const char* input;
        const char* password;  // null for a plain input
    };
    const Case cases[] = {
        {"doc/lo_rc4_paragraphs.doc", "Secret 7"},
        {"doc/lo_cryptoapi_paragraphs.doc", "Secret 7"},
        {"docx/lo-agile-sha512-aes256.docx", "p\xC3\xA4ss-W0rd"},
        {"pptx/lo_deck-agile-sha512-aes256.pptx", "p\xC3\xA4ss-W0rd"},
        {"pptx/lo_deck-standard-aes128.pptx", "p\xC3\xA4ss-W0rd"},
        {"doc/lo_paragraphs.doc", nullptr},
        {"pptx/lo_deck.pptx", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const char* extension : {".pdf", ".png"}) {
            SCOPED_TRACE(std::string(c.input) + " to " + extension);
            const std::string out = folder.native("out-" + std::to_string(++n) + extension);
            Environment environment;
            if (c.password) environment = {{"TESSARY_PASSWORD", c.password}};
            const TessaryRun run = RunTessary({"convert", FixturePath(c.input), out}, environment);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(modeOf(out), (c.password ? 0600u : 0666u) & ~mask);
        }
    }
}
