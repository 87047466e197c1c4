// The locale's separators and currency symbol against Python's ICU binding over the same ICU, and
// the temporary files made exclusively under unique names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"
#include "platform/services/LocaleInfo.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformTemporaryFile.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Each locale becomes one line on both sides, language|decimal|grouping|currency, so a single
// string comparison covers all four fields.
TEST(LocaleInfo, SeparatorsAndCurrencyAreICUsForTheLocale) {
    // Importing the module is the probe, so a python3 that lacks the binding skips the test too
    // instead of failing it.
    if (testing::RunShell("/usr/bin/python3 -c 'import icu'").status != 0)
        GTEST_SKIP() << "Python's ICU binding (python3-icu) is not installed";
    // The script below spells out the same list. Output lines are paired with locales by position
    // alone, so a change to one list must be made to the other in the same order.
    const std::vector<std::string> locales = {"en_US", "de_DE", "fr_FR", "ja_JP", "de_CH", "ar_EG"};
    std::string script = "import icu\nD = icu.DecimalFormatSymbols\nfor l in [" +
                         std::string("'en_US','de_DE','fr_FR','ja_JP','de_CH','ar_EG'") +
                         "]:\n    s = D(icu.Locale(l))\n    print('|'.join([icu.Locale(l).getLanguage(), "
                         "s.getSymbol(D.kDecimalSeparatorSymbol), s.getSymbol(D.kGroupingSeparatorSymbol), "
                         "s.getSymbol(D.kCurrencySymbol)]))\n";
    testing::TemporaryFolder folder;
    folder.write("symbols.py", script);
    const testing::ToolRun run = testing::RunShell("/usr/bin/python3 '" + folder.native("symbols.py") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    for (const std::string& locale : locales) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << locale;
        const LocaleInfo info = LocaleInfo::forLocale(locale.c_str());
        const std::string ours = info.language + "|" + utf::encodeUTF8(info.decimalSeparator) + "|" +
                                 utf::encodeUTF8(info.groupingSeparator) + "|" + utf::encodeUTF8(info.currencySymbol);
        EXPECT_EQ(ours, line) << locale;
        // The list separator is not read from the script but follows from the decimal one: de_DE
        // writes 1,5 and so needs ";", while en_US writes 1.5 and can use ",".
        EXPECT_EQ(info.listSeparator, info.decimalSeparator == u"," ? u";" : u",") << locale;
    }

    // The current locale's, unless a test put its own in place.
    text::SetCurrentLocale("de_DE");
    EXPECT_EQ(LocaleInfo::current().decimalSeparator, u",");
    LocaleInfo fixed = LocaleInfo::forLocale("en_US");
    // The override wins while de_DE is still the current locale, so the decimal separator turns
    // from "," to ".".
    LocaleInfo::setCurrentForTesting(fixed);
    EXPECT_EQ(LocaleInfo::current().decimalSeparator, u".");
    // Clearing the override brings de_DE back into view, which shows that the override left the
    // current locale itself alone.
    LocaleInfo::setCurrentForTesting(std::nullopt);
    EXPECT_EQ(LocaleInfo::current().language, "de");
    text::SetCurrentLocale(nullptr);
}

TEST(TemporaryFile, EachIsNewPrivateAndUniquelyNamed) {
    testing::TemporaryFolder folder;
    std::set<std::string> paths;
    for (int k = 0; k < 20; ++k) {
        platformstore::TemporaryFile file =
            platformstore::createUniqueTemporaryFile("mail-", ".eml", folder.native(""));
        ASSERT_TRUE(file.valid());
        // insert().second is false for a path seen before. The files are closed but not deleted in
        // the loop, so each new name is chosen with the earlier ones still in the folder.
        EXPECT_TRUE(paths.insert(file.path).second) << file.path;
        // With a start position of 0, rfind can match only at the front, so this is a prefix test.
        EXPECT_EQ(file.path.rfind(folder.native("mail-"), 0), 0u) << file.path;
        EXPECT_EQ(file.path.substr(file.path.size() - 4), ".eml");
        struct stat st {};
        // Asking the descriptor rather than the path checks the very file that was opened.
        ASSERT_EQ(::fstat(file.descriptor, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        ::close(file.descriptor);
    }
    // A slash is refused in either part: "../x" would climb out of the folder and "a" with "/b"
    // would point into a subfolder.
    for (const auto& [prefix, suffix] : {std::pair{"../x", ""}, std::pair{"a", "/b"}})
        EXPECT_FALSE(platformstore::createUniqueTemporaryFile(prefix, suffix, folder.native("")).valid());
    // The folder has to exist already; a missing one gives an invalid file.
    EXPECT_FALSE(platformstore::createUniqueTemporaryFile("a", "", folder.native("missing")).valid());
    // Without a folder argument the file goes to temporaryFolder(), outside this test's own
    // folder, so the test has to unlink it itself.
    platformstore::TemporaryFile inDefault = platformstore::createUniqueTemporaryFile("tsr-test-", "");
    ASSERT_TRUE(inDefault.valid());
    EXPECT_EQ(inDefault.path.rfind(platformstore::temporaryFolder(), 0), 0u);
    ::close(inDefault.descriptor);
    ::unlink(inDefault.path.c_str());
}

}  // namespace
}  // namespace tsr
