// Old accounts from the settings value "app_services": the blob's versions and truncation points
// as a table, then their conversion into accounts, and the settings key that goes only once the
// converted list is written.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/LittleEndian.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// One old record; nullptr strings are stored absent (presence byte 0 from version 1).
struct OldRecord {
    const char* name;
    // Signed here but appended as its unsigned 32-bit pattern.
    int32_t id;
    const char* server;
    uint32_t port;
    const char* root;
    const char* login;
    const char* password;
    // The raw byte as stored, not a bool: a value of 2 is expected to read as no SSL.
    uint8_t ssl;
    const char* token;
};

// Builds a blob and remembers where each record's strings start ("2.password" -> offset).
class LegacyBlob {
public:
    // Writes the 8-byte header. The count is only what the header claims; add() neither checks nor
    // changes it, so a case can promise 5 records and hold 2.
    LegacyBlob(uint32_t version, uint32_t count) : m_version(version) {
        AppendLE32(bytes, version);
        AppendLE32(bytes, count);
    }
    // Appends the fields in the order of the stored format, which must not change: name, id,
    // server, port, root, login, password, then the SSL byte from version 2 and the token from
    // version 3. Records are numbered from 1 in the place names.
    LegacyBlob& add(const OldRecord& record) {
        ++m_records;
        string("name", record.name);
        AppendLE32(bytes, static_cast<uint32_t>(record.id));
        string("server", record.server);
        AppendLE32(bytes, record.port);
        string("root", record.root);
        string("login", record.login);
        string("password", record.password);
        if (m_version >= 2) bytes.push_back(record.ssl);
        if (m_version >= 3) string("token", record.token);
        return *this;
    }
    // A string whose stored length is not its text's.
    LegacyBlob& lyingString(uint32_t length) {
        // No text follows and no place is remembered; the caller adds whatever bytes should come
        // after the length.
        if (m_version != 0) bytes.push_back(1);
        AppendLE32(bytes, length);
        return *this;
    }
    // An unknown place throws, so a misspelt cut ends the test instead of cutting somewhere else.
    size_t at(const std::string& place) const { return m_places.at(place); }
    // A cut must not lie beyond the end of bytes, since that many bytes are read from the buffer.
    Ref<Data> data(std::optional<size_t> cutAt = std::nullopt) const {
        return Data::create(bytes.data(), cutAt ? *cutAt : bytes.size());
    }
    // Open to the tests, which append, drop or pad raw bytes to make blobs that add() cannot.
    std::vector<uint8_t> bytes;

private:
    void string(const char* field, const char* text) {
        // The place is the string's first byte, before its presence byte. From version 1 on, +1 is
        // therefore the length and +5 the text.
        m_places[std::to_string(m_records) + "." + field] = bytes.size();
        if (m_version != 0) bytes.push_back(text ? 1 : 0);
        // From version 1 an absent string is the single byte 0. Version 0 cannot express absence,
        // so a null text goes on and is written with length 0.
        if (!text && m_version != 0) return;
        const std::u16string units = text ? std::u16string(String::fromUTF8(text)->view()) : std::u16string();
        // The length counts UTF-16 code units, not bytes: "s3cret" is stored as 6 followed by 12
        // bytes.
        AppendLE32(bytes, static_cast<uint32_t>(units.size()));
        for (char16_t unit : units) AppendLE16(bytes, unit);
    }
    uint32_t m_version;
    int m_records = 0;
    std::map<std::string, size_t> m_places;
};

// An absent string shows as a bare dash and an empty one as two quotes, so the expected texts tell
// them apart.
std::string fieldText(const String* text) { return text ? "'" + text->toUTF8() + "'" : "-"; }

// One line for each record in list order, with the port as a number and the SSL flag as "ssl" or
// "plain".
std::string describeRecords(const MutableArray* list) {
    std::string all;
    for (const Ref<Object>& entry : *list) {
        const RedundantCloudService* r = cast<RedundantCloudService>(entry.get());
        all += fieldText(r->m_psDisplayName) + " " + std::to_string(r->m_lServiceID) + " " + fieldText(r->m_psServer) +
               " " + std::to_string(r->m_uiPort) + " " + fieldText(r->m_psRootFolder) + " " +
               fieldText(r->m_psLoginName) + " " + fieldText(r->m_psPassword) + " " + (r->m_bUseSSL ? "ssl" : "plain") +
               " " + fieldText(r->m_psAuthToken) + "\n";
    }
    return all;
}

// Fills every field, so a version that leaves out SSL or token shows it as "plain" or "-".
const OldRecord kDav{"Team", 0, "dav.example", 8080, "/team", "anna", "s3cret", 1, "tok"};
const OldRecord kBox{"Box here", 3, "", 0, "", "", "", 0, "box-token"};
// Has both odd values: SSL byte 2 and an absent token.
const OldRecord kDropbox{"Photos", 4, "", 0, "", "", "", 2, nullptr};

}  // namespace

TEST(RedundantCloudService, BlobVersionsAndTruncationPoints) {
    // Cut: where the blob ends ("2.password+8": inside the second record's password, after its
    // presence byte, length and one and a half code units).
    struct Case {
        const char* title;
        LegacyBlob blob;
        const char* cut;
        bool answer;
        const char* records;
    };
    // Each case keeps its own copy of the blob: add() returns a reference to a temporary that is
    // gone after the statement.
    std::vector<Case> cases;
    cases.push_back({"version 0: no presence bytes, no SSL, no token", LegacyBlob(0, 1).add(kDav), nullptr, true,
                     "'Team' 0 'dav.example' 8080 '/team' 'anna' 's3cret' plain -\n"});
    // The second record has no strings at all, yet its id 4 and port 7 must still be read from the
    // right offsets.
    cases.push_back({"version 1: absent strings",
                     LegacyBlob(1, 2).add(kDav).add({nullptr, 4, nullptr, 7, nullptr, nullptr, nullptr, 0, nullptr}),
                     nullptr, true,
                     "'Team' 0 'dav.example' 8080 '/team' 'anna' 's3cret' plain -\n- 4 - 7 - - - plain -\n"});
    cases.push_back({"version 2: SSL bytes 1, 0 and 2", LegacyBlob(2, 3).add(kDav).add(kBox).add(kDropbox), nullptr,
                     true,
                     "'Team' 0 'dav.example' 8080 '/team' 'anna' 's3cret' ssl -\n"
                     "'Box here' 3 '' 0 '' '' '' plain -\n'Photos' 4 '' 0 '' '' '' plain -\n"});
    cases.push_back({"version 3: tokens, one absent", LegacyBlob(3, 2).add(kBox).add(kDropbox), nullptr, true,
                     "'Box here' 3 '' 0 '' '' '' plain 'box-token'\n'Photos' 4 '' 0 '' '' '' plain -\n"});
    cases.push_back({"count 0", LegacyBlob(3, 0), nullptr, true, ""});
    // The cut leaves 3 of the password's 12 bytes. The password is the last field in version 1, so
    // the record is kept without it; the third record is not reached.
    cases.push_back({"version 1 cut in the second password", LegacyBlob(1, 3).add(kDav).add(kDav).add(kBox),
                     "2.password+8", false,
                     "'Team' 0 'dav.example' 8080 '/team' 'anna' 's3cret' plain -\n"
                     "'Team' 0 'dav.example' 8080 '/team' 'anna' - plain -\n"});
    // The same cut with one more field behind it: the SSL byte cannot be read, and the whole
    // second record is dropped.
    cases.push_back({"version 2 cut in the second password: the SSL byte meets the end",
                     LegacyBlob(2, 3).add(kDav).add(kDav).add(kBox), "2.password+8", false,
                     "'Team' 0 'dav.example' 8080 '/team' 'anna' 's3cret' ssl -\n"});
    // Presence byte, length and one byte of text. The token is the last field in version 3, so the
    // record stays with its token absent.
    cases.push_back({"version 3 cut in the last token", LegacyBlob(3, 1).add(kBox), "1.token+6", false,
                     "'Box here' 3 '' 0 '' '' '' plain -\n"});
    // Ends after the presence byte and 2 of the 4 length bytes of the second name.
    cases.push_back({"version 1 cut in the second name: its id meets the end", LegacyBlob(1, 2).add(kBox).add(kBox),
                     "2.name+3", false, "'Box here' 3 '' 0 '' '' '' plain -\n"});
    cases.push_back({"count beyond the records", LegacyBlob(1, 5).add(kBox).add(kBox), nullptr, false,
                     "'Box here' 3 '' 0 '' '' '' plain -\n'Box here' 3 '' 0 '' '' '' plain -\n"});
    // The first name starts at 8, right after the header, so this cut at 6 falls inside the count.
    cases.push_back({"cut in the header", LegacyBlob(1, 1).add(kBox), "1.name-2", false, ""});
    // 8 - 8 = 0: a blob without a single byte, which has to answer false and add nothing.
    cases.push_back({"nothing at all", LegacyBlob(1, 1).add(kBox), "1.name-8", false, ""});
    {
        // Laid out by hand, because add() would write a whole record: the name "N", id 4, then the
        // server's false length.
        LegacyBlob lying(1, 1);
        lying.bytes.push_back(1);
        AppendLE32(lying.bytes, 1);
        AppendLE16(lying.bytes, u'N');
        AppendLE32(lying.bytes, 4);
        // Twice 0xFFFFFFFF is 0x1FFFFFFFE, which would wrap to 0xFFFFFFFE in 32 bits. The 64 bytes
        // behind it make sure the length itself is refused, not just an empty rest.
        lying.lyingString(0xFFFFFFFFu).bytes.resize(lying.bytes.size() + 64, 'x');
        cases.push_back({"a server length past the end, with bytes after it", lying, nullptr, false, ""});
    }
    {
        LegacyBlob odd(1, 1);
        odd.add(kDav);
        // The last string's text one byte short of whole code units.
        odd.bytes.pop_back();
        // 11 of the password's 12 bytes are left. The password becomes absent rather than
        // shortened to five characters.
        cases.push_back({"half a code unit at the end", odd, nullptr, false,
                         "'Team' 0 'dav.example' 8080 '/team' 'anna' - plain -\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::optional<size_t> cutAt;
        if (c.cut) {
            const std::string cut = c.cut;
            // Splits "2.password+8" into the place "2.password" and the offset 8. A cut without a
            // sign would make substr throw, so each one needs + or -, even for 0.
            const size_t sign = cut.find_first_of("+-");
            const size_t base = c.blob.at(cut.substr(0, sign));
            const long offset = std::stol(cut.substr(sign));
            // Added as signed numbers, since the offset may be negative.
            cutAt = static_cast<size_t>(static_cast<long>(base) + offset);
        }
        Ref<MutableArray> list = MutableArray::create();
        EXPECT_EQ(RedundantCloudService::CloudServicesFromBlob(c.blob.data(cutAt), list), c.answer);
        // Compared after a false answer too: the records read before the damage stay in the list.
        EXPECT_EQ(describeRecords(list), c.records);
    }
}

TEST(RedundantCloudService, OldAccountsBecomeAccountsWithTheirSecretsInTheKeyFile) {
    CloudServicesScope services;
    // No registered kind has id 7. It stands third of four, so the record after it shows that an
    // unknown kind is passed over without ending the conversion.
    const OldRecord unknownKind{"Gone", 7, "", 0, "", "", "", 0, nullptr};
    LegacyBlob blob(3, 4);
    blob.add(kDav).add(kBox).add(unknownKind).add(kDropbox);
    services.settings().setObject(blob.data(), u"app_services"_s);
    ASSERT_TRUE(services.settings().synchronize());

    EXPECT_TRUE(RedundantCloudService::convertLegacySettings(&services.settings(), true));
    // The flag given as the second argument above is expected back from the shared manager.
    EXPECT_TRUE(CloudServiceSDK::sharedManager()->oldFormatGoogleConvert());
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    // Four records less the one of unknown kind; the others keep their order, so Dropbox moves up
    // to index 2.
    ASSERT_EQ(accounts->accountsCount(), 3u);
    StorageService* dav = accounts->accountAtIndex(0);
    EXPECT_EQ(textOf(dav->name()), "Team");
    EXPECT_EQ(textOf(dav->username()), "anna");
    EXPECT_EQ(textOf(dav->password()), "s3cret");
    // Secrets are looked up in the key store by the account's secretsId with "/pw" for the
    // password and "/serviceAuth" for the token.
    EXPECT_EQ(services.secret(dav->secretsId() + "/pw"), "s3cret");
    EXPECT_EQ(services.secret(dav->secretsId() + "/serviceAuth"), "tok");
    EXPECT_STREQ(accounts->accountAtIndex(1)->serviceClassName(), "BoxV2Service");
    EXPECT_EQ(textOf(accounts->accountAtIndex(1)->authToken()), "box-token");
    // An absent description takes the kind's default; an absent token stays absent.
    EXPECT_EQ(textOf(accounts->accountAtIndex(2)->name()), "Photos");
    EXPECT_EQ(accounts->accountAtIndex(2)->authToken(), nullptr);

    platformstore::PlatformUserDefaults reread(services.settingsPath());
    // Read through a new object from the file, so the removal has reached the disk and not just
    // the settings in memory.
    EXPECT_EQ(reread.objectForKey(u"app_services"_s), nullptr);
    EXPECT_EQ(cast<Dictionary>(reread.objectForKey(u"CloudServices"_s).get())->count(), 3u);
    // Nothing to convert the next time.
    EXPECT_FALSE(RedundantCloudService::convertLegacySettings(&services.settings(), false));
}

TEST(RedundantCloudService, TheOldListStaysUntilTheConvertedOneIsWritten) {
    CloudServicesScope services;
    // Settings whose file cannot be written: its folder is a plain file.
    services.folder().write("not-a-folder", "x");
    // No file can be created below a plain file, so each write to these settings fails.
    SettingsFileStore unwritable(services.folder().native("not-a-folder") + "/settings.plist");
    LegacyBlob blob(1, 1);
    blob.add(kDav);
    unwritable.setObject(blob.data(), u"app_services"_s);
    // The shared manager saves the converted accounts, so it too has to point at the settings that
    // cannot be written.
    CloudServiceAccountManager::sharedManager()->setSettings(&unwritable);
    // True although nothing reached the disk: the answer tells that an old list was converted, not
    // that it was saved.
    EXPECT_TRUE(RedundantCloudService::convertLegacySettings(&unwritable, false));
    EXPECT_NE(unwritable.objectForKey(u"app_services"_s), nullptr);
    // The manager is given a plain pointer, so it is moved back before unwritable goes out of
    // scope.
    CloudServiceAccountManager::sharedManager()->setSettings(&services.settings());

    // An empty list is still saved once, and then the key goes.
    services.settings().setObject(LegacyBlob(2, 0).data(), u"app_services"_s);
    // Removes the account that the first half left in the shared manager; otherwise the count of 0
    // below would not hold.
    CloudServiceAccountManager::sharedManager()->setAccounts(nullptr);
    EXPECT_TRUE(RedundantCloudService::convertLegacySettings(&services.settings(), false));
    platformstore::PlatformUserDefaults reread(services.settingsPath());
    EXPECT_EQ(reread.objectForKey(u"app_services"_s), nullptr);
    // The new key is there with an empty dictionary, which differs from a key that was never
    // written.
    EXPECT_EQ(cast<Dictionary>(reread.objectForKey(u"CloudServices"_s).get())->count(), 0u);
}
