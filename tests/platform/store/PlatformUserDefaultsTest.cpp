// The settings store's file: round trips of every kind of value, the getters' conversions, the
// merge of two processes' changes, a damaged file, and plistlib reading what the store wrote and
// the store reading what plistlib wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Foundation.h"
#include "platform/store/PlatformUserDefaults.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using tsr::platformstore::PlatformUserDefaults;

namespace {

// The store's setters and getters take String keys, while the sample table and the failure
// messages use std::string, so every key passes through here as UTF-8.
Ref<String> settingsKey(const std::string& name) { return String::fromUTF8(name); }

// Null gives "<null>", so a getter that found nothing shows up in a comparison or a message as a
// plain mismatch and is never dereferenced.
std::string settingsText(const Object* object) { return object ? object->description()->toUTF8() : "<null>"; }

// The values of tests/fixtures/store/settings_plist.py's EXPECTED, in the store's objects.
std::vector<std::pair<std::string, Ref<Object>>> settingsSampleValues() {
    // Each byte value from 0 to 255 occurs once, so the data setting covers NUL and the high bytes
    // as well as printable ones.
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
    Ref<MutableArray> inner = MutableArray::create({Number::withDouble(3.5), Number::withBool(false)});
    Ref<MutableDictionary> nested = MutableDictionary::create();
    // An empty array two dictionaries down: an empty container has to come back as an empty
    // container, not as a missing key.
    nested->setObjectForKey(MutableArray::create(), u"empty"_s);
    Ref<MutableDictionary> dictionary = MutableDictionary::create();
    dictionary->setObjectForKey(u"account"_s, u"name"_s);
    dictionary->setObjectForKey(Number::withInt(8080), u"port"_s);
    dictionary->setObjectForKey(nested, u"nested"_s);
    // The order matters as well as the contents. ChangingAKeyToAnotherKindOfValueSurvivesTheFile
    // gives key i the value five places on, and with these twelve entries that is another kind for
    // every key. An entry added or moved here needs that pairing checked again, and the Python
    // fixture changed with it.
    return {
        {"int.zero", Number::withInt(0)},
        {"int.negative", Number::withInt(-5)},
        {"int.min", Number::withInt(std::numeric_limits<int64_t>::min())},
        {"int.max", Number::withInt(std::numeric_limits<int64_t>::max())},
        {"bool.true", Number::withBool(true)},
        {"bool.false", Number::withBool(false)},
        {"text", String::fromUTF8("Grüße, 東京 & <tags>")},
        {"real", Number::withDouble(-0.25)},
        {"date", Date::withTimeIntervalSinceReferenceDate(390472215.0)},
        {"data", Data::create(bytes)},
        {"array", MutableArray::create({Number::withInt(1), u"two"_s, inner})},
        {"dictionary", dictionary},
    };
}

// Number equality ignores the kind; a setting must come back as the same kind.
void expectSameSetting(const Object* found, const Object* expected, const std::string& key) {
    // A failed ASSERT in a helper returns from the helper only. The caller's loop goes on to the
    // next key, which is why each message carries the key.
    ASSERT_NE(found, nullptr) << key;
    EXPECT_TRUE(found->isEqual(expected)) << key << ": " << settingsText(found) << " for " << settingsText(expected);
    // The cast gives null for anything but a number, so other values stop at isEqual. Only a
    // top-level number has its kind compared; numbers inside a container are compared through the
    // container's own isEqual.
    if (auto* number = cast<const Number>(expected)) {
        auto* foundNumber = cast<const Number>(found);
        ASSERT_NE(foundNumber, nullptr) << key;
        EXPECT_EQ(foundNumber->kind(), number->kind()) << key;
    }
}

// Nothing here makes the Library/Preferences folders. The damaged-file test creates them itself
// because it writes a file before any store exists; the other tests leave that to the store.
std::string settingsPath(const tsr::testing::TemporaryFolder& folder) {
    return folder.native("Library/Preferences/tessary.plist");
}

}  // namespace

TEST(PlatformUserDefaults, EveryKindOfValueSurvivesTheFile) {
    tsr::testing::TemporaryFolder folder;
    {
        // The writing store is gone before the second one opens the path, so what is compared
        // below can only have come through the file.
        PlatformUserDefaults store(settingsPath(folder));
        for (const auto& [key, value] : settingsSampleValues()) store.setObject(value.get(), settingsKey(key));
        ASSERT_TRUE(store.synchronize());
    }
    PlatformUserDefaults reread(settingsPath(folder));
    for (const auto& [key, value] : settingsSampleValues())
        expectSameSetting(reread.objectForKey(settingsKey(key)).get(), value.get(), key);
    // Only the file and its lock are left: the temporary file was renamed into place.
    std::vector<std::string> names = tsr::testing::FolderEntries(folder.native("Library/Preferences"));
    // Sorting makes the comparison independent of the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tessary.plist", "tessary.plist.lock"}));
}

// The keys listed are the file's with this process's unwritten changes over them: a key set since
// the last write is there, one removed is not, before and after the write.
TEST(PlatformUserDefaults, KeysAreTheFilesWithThisProcesssChanges) {
    tsr::testing::TemporaryFolder folder;
    {
        PlatformUserDefaults store(settingsPath(folder));
        EXPECT_TRUE(store.keys().empty());
        // Set out of order on purpose: the listing expected below is sorted.
        for (const char* key : {"b", "a", "c"}) store.setInteger(1, settingsKey(key));
        ASSERT_TRUE(store.synchronize());
    }
    PlatformUserDefaults store(settingsPath(folder));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b", "c"}));
    store.removeObjectForKey(settingsKey("b"));
    store.setBool(false, settingsKey("d"));
    // Setting null on a key that holds nothing must not make the key appear in the listing.
    store.setObject(nullptr, settingsKey("never"));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c", "d"}));
    ASSERT_TRUE(store.synchronize());
    // The pending changes have now become the file's own contents, and the listing must not differ
    // for it.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c", "d"}));
}

// Every key given a value of another kind and written over the file: scalars replace scalars in
// place, containers replace and are replaced whole.
TEST(PlatformUserDefaults, ChangingAKeyToAnotherKindOfValueSurvivesTheFile) {
    tsr::testing::TemporaryFolder folder;
    const auto samples = settingsSampleValues();
    {
        PlatformUserDefaults store(settingsPath(folder));
        for (const auto& [key, value] : samples) store.setObject(value.get(), settingsKey(key));
        // This first write puts the original values on disk, so the second has existing entries of
        // another kind to replace instead of adding to an empty file.
        ASSERT_TRUE(store.synchronize());
        // With twelve samples, int.zero (0) takes bool.false (5), text (6) takes the dictionary
        // (11), and real (7) wraps round to int.zero, as (7 + 5) % 12 is 0.
        for (size_t i = 0; i < samples.size(); ++i)
            store.setObject(samples[(i + 5) % samples.size()].second.get(), settingsKey(samples[i].first));
        ASSERT_TRUE(store.synchronize());
    }
    PlatformUserDefaults reread(settingsPath(folder));
    for (size_t i = 0; i < samples.size(); ++i)
        expectSameSetting(reread.objectForKey(settingsKey(samples[i].first)).get(),
                          samples[(i + 5) % samples.size()].second.get(), samples[i].first);
}

TEST(PlatformUserDefaults, UnsetKeysReadEmptyAndGettersConvertAsThePlatform) {
    PlatformUserDefaults store("");
    const Ref<String> key = u"k"_s;
    EXPECT_EQ(store.integerForKey(key), 0);
    EXPECT_FALSE(store.boolForKey(key));
    EXPECT_EQ(store.stringForKey(key), nullptr);
    EXPECT_EQ(store.objectForKey(key), nullptr);
    EXPECT_EQ(store.dataForKey(key), nullptr);

    // One stored value and what each getter must make of it. Nothing is synchronized in this test,
    // so the getters convert the values as they were set, without a trip through a file.
    struct Case {
        Ref<Object> stored;
        // Reals lose their fraction (2.5 gives 2). Text is read as leading blanks, a sign and
        // digits up to the first other character, so " 17 apples" gives 17 and "yes" gives 0.
        // Twenty nines stop at the largest int64_t and do not wrap.
        int64_t integer;
        // Text has a rule of its own here and does not go through the integer: "yes" and "True"
        // are true though their integer is 0, "000" is false, and "-0009" is true for its 9.
        bool flag;
        const char* text;  // null: no string
    };
    // clang-format off
    const Case cases[] = {
        {Number::withInt(-42),            -42, true,  "-42"},
        {Number::withDouble(2.5),           2, true,  "2.5"},
        {Number::withBool(true),            1, true,  "1"},
        {u" 17 apples"_s,                  17, true,  " 17 apples"},
        {u"-0009"_s,                       -9, true,  "-0009"},
        {u"yes"_s,                          0, true,  "yes"},
        {u"True"_s,                         0, true,  "True"},
        {u"no"_s,                           0, false, "no"},
        {u"000"_s,                          0, false, "000"},
        {u"99999999999999999999"_s, std::numeric_limits<int64_t>::max(), true, "99999999999999999999"},
        {Data::create("ab", 2),             0, false, nullptr},
        {MutableArray::create({Number::withInt(1)}), 0, false, nullptr},
        {Date::withTimeIntervalSinceReferenceDate(5), 0, false, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // All rows share one key, so each value also has to replace the row before it completely.
        store.setObject(c.stored.get(), key);
        const std::string what = settingsText(c.stored.get());
        EXPECT_EQ(store.integerForKey(key), c.integer) << what;
        EXPECT_EQ(store.boolForKey(key), c.flag) << what;
        const Ref<String> text = store.stringForKey(key);
        if (c.text) EXPECT_EQ(settingsText(text.get()), c.text) << what;
        else EXPECT_EQ(text, nullptr) << what;
        // Only the Data row may answer here; text and numbers are not turned into bytes.
        EXPECT_EQ(store.dataForKey(key) != nullptr, cast<Data>(c.stored.get()) != nullptr) << what;
    }
}

TEST(PlatformUserDefaults, RefusesWhatIsNoPropertyListAndKeepsCopies) {
    PlatformUserDefaults store("");
    const Ref<String> key = u"k"_s;
    // The 7 tells a refusal from a removal: had a refused value cleared the key, the integer read
    // back would be 0.
    store.setInteger(7, key);
    // The null marker, a text with a NUL and a container holding either are not stored.
    for (const Ref<Object>& refused : std::vector<Ref<Object>>{
             Ref<Object>(Null::null()), String::create(std::u16string(u"a\0b", 3)),
             MutableArray::create({Ref<Object>(Null::null())}), Date::withTimeIntervalSinceReferenceDate(1e12)}) {
        // The text is built with an explicit length of 3, otherwise it would end at its NUL and be
        // an ordinary "a". The date is refused for its size: 1e12 seconds is more than 31,000
        // years after the reference date.
        store.setObject(refused.get(), key);
        EXPECT_EQ(store.integerForKey(key), 7) << settingsText(refused.get());
    }
    // A mutable value changed after it was set does not change the setting.
    Ref<MutableString> text = MutableString::create(u"before");
    store.setObject(text.get(), key);
    // Nothing has been written at this point, so the copy has to be taken when the value is set.
    // One put off until the write would read "beforeafter".
    text->appendString(u"after"_s);
    EXPECT_EQ(settingsText(store.stringForKey(key).get()), "before");
    store.removeObjectForKey(key);
    EXPECT_EQ(store.objectForKey(key), nullptr);
}

TEST(PlatformUserDefaults, TwoProcessesKeepBothTheirChanges) {
    tsr::testing::TemporaryFolder folder;
    const std::string path = settingsPath(folder);
    {
        PlatformUserDefaults first(path);
        first.setInteger(1, u"shared"_s);
        first.setInteger(1, u"removedByChild3"_s);
        ASSERT_TRUE(first.synchronize());
    }
    PlatformUserDefaults parent(path);
    // This change stays pending while the children write, so the parent's view of the file is out
    // of date by the time it synchronizes. It must then apply its own change alone and not put
    // back what it read earlier.
    parent.setObject(u"parent"_s.get(), u"fromParent"_s);
    // Several writers at once: each must wait for the lock and merge into what the others wrote.
    std::vector<pid_t> children;
    for (int child = 0; child < 6; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Declared outside the inner scope so that the store is destroyed before _exit, which
            // runs no destructors. For the same reason the child leaves the inherited parent store
            // and the temporary folder alone. The exit status is its only report, as a failed
            // expectation in the child would not reach the parent's test result.
            bool ok = true;
            {
                PlatformUserDefaults store(path);
                store.setInteger(-100 - child, settingsKey("child" + std::to_string(child)));
                // The key is in the file all six children start from, so a sibling that wrote back
                // everything it had read could bring it back.
                if (child == 3) store.removeObjectForKey(u"removedByChild3"_s);
                ok = store.synchronize();
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Every child is reaped before the parent writes, which makes the parent's write the last
        // one and the expected contents the same in whatever order the children ran.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(parent.synchronize());

    PlatformUserDefaults reread(path);
    for (int child = 0; child < 6; ++child)
        EXPECT_EQ(reread.integerForKey(settingsKey("child" + std::to_string(child))), -100 - child) << child;
    EXPECT_EQ(reread.integerForKey(u"shared"_s), 1);
    EXPECT_EQ(reread.objectForKey(u"removedByChild3"_s), nullptr);
    EXPECT_EQ(settingsText(reread.stringForKey(u"fromParent"_s).get()), "parent");
    // The parent took up the children's changes when it wrote.
    EXPECT_EQ(parent.integerForKey(u"child5"_s), -105);
}

TEST(PlatformUserDefaults, ADamagedFileReadsEmptyAndIsKeptAside) {
    // clang-format off
    const std::vector<std::string> damaged = {
        "not a property list",
        "<?xml version=\"1.0\"?><plist><array><string>a root that is no dictionary</string></array></plist>",
        "<plist><dict><key>k</key><integer>1</integer>",
        "<plist>" + std::string(20000, ' ') + std::string(400, '<') + "</plist>",
        "<plist><dict><key>k</key>" + [] { std::string s; for (int i = 0; i < 300; ++i) s += "<array>"; return s; }() +
            "</dict></plist>",
    };
    // clang-format on
    for (const std::string& bytes : damaged) {
        // A new folder for each sample, so no .damaged file left by an earlier one can satisfy the
        // check below.
        tsr::testing::TemporaryFolder folder;
        const std::string path = settingsPath(folder);
        std::filesystem::create_directories(folder.native("Library/Preferences"));
        tsr::testing::WriteFileText(path, bytes);
        PlatformUserDefaults store(path);
        // The third sample breaks off after a complete entry, k = 1. A file that cannot be read to
        // its end must yield nothing at all, so even that key is absent.
        EXPECT_EQ(store.objectForKey(u"k"_s), nullptr) << bytes.substr(0, 60);
        store.setBool(true, u"fresh"_s);
        ASSERT_TRUE(store.synchronize());
        // The bytes kept aside must be exactly those found, before the new file takes their place.
        EXPECT_EQ(tsr::testing::ReadFileText(path + ".damaged"), bytes);
        PlatformUserDefaults reread(path);
        EXPECT_TRUE(reread.boolForKey(u"fresh"_s));
    }
}

TEST(PlatformUserDefaults, NothingIsWrittenWithoutChanges) {
    tsr::testing::TemporaryFolder folder;
    const std::string path = settingsPath(folder);
    {
        PlatformUserDefaults store(path);
        // Reading a key that is not set must not count as a change.
        EXPECT_EQ(store.integerForKey(u"k"_s), 0);
        EXPECT_TRUE(store.synchronize());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PlatformUserDefaults, PlistlibReadsTheFileAndTheStoreReadsPlistlibs) {
    tsr::testing::TemporaryFolder folder;
    const std::string ours = settingsPath(folder);
    {
        PlatformUserDefaults store(ours);
        for (const auto& [key, value] : settingsSampleValues()) store.setObject(value.get(), settingsKey(key));
        ASSERT_TRUE(store.synchronize());
    }
    // The script is run in three modes: check reads the store's file, write makes one with
    // plistlib, and read goes over that file after the store has changed it.
    const std::string script = std::string(TSR_FIXTURES_DIR) + "/store/settings_plist.py";
    const tsr::testing::ToolRun checked = tsr::testing::RunPythonChecker(script + " check '" + ours + "'");
    // A skip leaves the test at once, so without the tool the reading of plistlib's file is not
    // tried either.
    if (checked.status == tsr::testing::kToolMissing) GTEST_SKIP() << checked.output;
    EXPECT_EQ(checked.status, 0) << checked.output;

    const std::string theirs = folder.native("theirs.plist");
    const tsr::testing::ToolRun written = tsr::testing::RunPythonChecker(script + " write '" + theirs + "'");
    // An ASSERT, since everything below needs this file; a failed check above still lets this half
    // run.
    ASSERT_EQ(written.status, 0) << written.output;
    PlatformUserDefaults store(theirs);
    for (const auto& [key, value] : settingsSampleValues())
        expectSameSetting(store.objectForKey(settingsKey(key)).get(), value.get(), key);
    // A change written back keeps plistlib's other keys as they were.
    store.setInteger(-1, u"int.negative"_s);
    ASSERT_TRUE(store.synchronize());
    const tsr::testing::ToolRun after = tsr::testing::RunPythonChecker(script + " read '" + theirs + "'");
    EXPECT_EQ(after.status, 0) << after.output;
    PlatformUserDefaults reread(theirs);
    EXPECT_EQ(reread.integerForKey(u"int.negative"_s), -1);
    // A key the store did not touch, at the edge of the integer range, must come through the load
    // and the rewrite unchanged.
    EXPECT_EQ(reread.integerForKey(u"int.min"_s), std::numeric_limits<int64_t>::min());
}
