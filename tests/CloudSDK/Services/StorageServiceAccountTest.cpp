// An account's field values, the account form's editing of them, validation, the credential check
// before a save, and the keyed record with its secrets in the key file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/StorageService.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/Null.h"
#include "platform/store/PlatformKeyStore.h"
#include "platform/store/PlatformPropertyList.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Each pair is group, then row, counted from 0. Group 0 holds rows 0 to 2 and group 1 the same, so
// {0, 3} and {2, 0} are the first positions past the end, which the out-of-range test relies on.
constexpr CloudIndexPath kAtUser{0, 0}, kAtPassword{0, 1}, kAtDescription{0, 2}, kAtServer{1, 0}, kAtPort{1, 1},
    kAtSSL{1, 2};

// Expected messages come from the same lookup the service uses, so the tests compare against
// whatever wording the strings hold and do not depend on one translation.
std::string localizedAccountText(const char* key) {
    return CloudRirizoReruzu::LocalizeString(String::fromUTF8(key), nullptr)->toUTF8();
}

Ref<StorageService> newWebDAVAccount() {
    return StorageService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
}

// The form's controls, one per field of a WebDAV account, registered as the form does.
struct WebDAVForm {
    Ref<FakeFormControl> user = make<FakeFormControl>(CloudFormControl::Kind::Text);
    Ref<FakeFormControl> password = make<FakeFormControl>(CloudFormControl::Kind::Text);
    Ref<FakeFormControl> description = make<FakeFormControl>(CloudFormControl::Kind::Text);
    Ref<FakeFormControl> server = make<FakeFormControl>(CloudFormControl::Kind::Text);
    Ref<FakeFormControl> port = make<FakeFormControl>(CloudFormControl::Kind::Text);
    Ref<FakeFormControl> ssl = make<FakeFormControl>(CloudFormControl::Kind::Switch);

    // The edit is opened before any value is read, so the controls show the edit's values. A
    // second form on the same account therefore continues from what an earlier one handed in. The
    // account is used only during construction and is not kept.
    explicit WebDAVForm(StorageService* account) {
        account->startAccountEdit();
        // These are plain pointers. The form's own references keep the controls alive, so the form
        // has to outlive whatever the test does with them.
        const std::pair<CloudIndexPath, FakeFormControl*> all[] = {
            {kAtUser, user},     {kAtPassword, password}, {kAtDescription, description},
            {kAtServer, server}, {kAtPort, port},         {kAtSSL, ssl}};
        // Only the text controls are filled here. The switch is registered without a value from
        // this loop.
        for (const auto& [at, control] : all) {
            // The form shows each value in its control, then hands the control over.
            if (control->controlKind() == CloudFormControl::Kind::Text)
                control->setText(cast<String>(account->valueAtIndexPath(at)));
            account->setUIControlForIndexPath(at, control);
        }
    }
};

// A kind that checks credentials on save, with an account class that counts its checks.
class CheckedService : public StorageService {
public:
    // Both overrides only count. A check that was started therefore stays open until the test
    // reports an outcome itself through GenericFinishedWithError.
    int checks = 0, logouts = 0;
    // The same name is used to register the factory and is passed to the definition's
    // initWithData. Change all of them together, or a new account of this kind may no longer be a
    // CheckedService.
    const char* serviceClassName() const override { return "CheckedService"; }
    void checkCredentials() override { ++checks; }
    void Logout() override { ++logouts; }
};

class CheckedServiceDefinition : public CloudServiceAccountDefinition {
public:
    // The lambda runs once, on the first call, and registers the class before the definition that
    // names it exists. detach() gives up the reference and nothing releases it, so the pointer
    // stays valid for later tests.
    static CheckedServiceDefinition* sharedManager() {
        static CheckedServiceDefinition* const made = [] {
            StorageService::registerServiceClass("CheckedService",
                                                 [] { return Ref<StorageService>(make<CheckedService>()); });
            return make<CheckedServiceDefinition>().detach();
        }();
        return made;
    }
    // One group with one row: the description, whose default is "Checked". Position {0, 0} is
    // therefore the only one the tests can use with this kind.
    CheckedServiceDefinition() {
        const Ref<Array> only = Array::create(
            {CloudServicePropertyField::initWithData("CheckedServiceDefinition", u"desc"_s, u"Description"_s, u""_s,
                                                     u"Checked"_s, PropertyFieldText, 0, nullptr)});
        initWithData({0, 0}, nullptr, nullptr, Array::create({only}), true, 78, "CheckedService", nullptr, nullptr,
                     u"Checked"_s, nullptr, nullptr, nullptr);
    }
    // Only a clash of names can fail here. No user name or password is asked for, as the kind has
    // no such fields.
    Ref<String> validateAccount(StorageService* account) override {
        return StorageService::validateUniqueNameInAccount(account);
    }
};

// Stands in for the stored account list. Numbers are handed out by counting up before answering,
// so the first account gets 41, and a test can tell from that number which list was asked.
class CountingAccountList : public CloudAccountList {
public:
    uint32_t next = 40;
    int saves = 0;
    uint32_t uniqueAccountId() override { return ++next; }
    // Counts the save and reports success in one expression, since the count is above 0 after the
    // increment.
    bool saveAccounts() override { return ++saves > 0; }
    void removeAccountsWithServiceClass(const char*) override {}
};

// Turns archived bytes back into a dictionary the test can inspect. The data must not be null.
// Bytes that do not parse give null, and so does a top-level object that is not a dictionary. The
// length is passed along, so the bytes need no terminating NUL.
Ref<Dictionary> recordOf(const Data* data) {
    platformstore::PropertyListNode node = platformstore::ParsePropertyListDictionary(
        std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length()));
    if (!node) return nullptr;
    // The objects have to be built before the node is freed, because the conversion reads the
    // node. The parsed node is released by hand, and only the reference-counted copy leaves the
    // function.
    Ref<Object> record = platformstore::ObjectFromPropertyListNode(node);
    platformstore::FreePropertyListNode(node);
    return cast<Dictionary>(record);
}

// The keys are sorted so that the comparison with a written-out list does not depend on the
// dictionary's own order.
std::vector<std::string> recordKeys(const Dictionary* record) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record->entries()) keys.push_back(textOf(key));
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

TEST(StorageServiceAccount, NewAccountsStartWithTheFieldsDefaults) {
    const Ref<StorageService> webdav = newWebDAVAccount();
    // The account is made from a definition alone, yet it has to come out as the kind's own class,
    // because later tests cast it to reach WebDAV members.
    EXPECT_NE(cast<WebDAVService>(webdav), nullptr);
    EXPECT_EQ(textOf(webdav->valueAtIndexPath(kAtPort)), "80");
    EXPECT_EQ(textOf(webdav->valueAtIndexPath(kAtSSL)), "off");
    EXPECT_EQ(textOf(webdav->valueAtIndexPath(kAtServer)), "");
    EXPECT_EQ(textOf(webdav->name()), "WebDAV");
    EXPECT_EQ(textOf(webdav->nameLabel()), localizedAccountText("DESCRIPTION"));
    EXPECT_EQ(textOf(webdav->authToken()), "");
    EXPECT_EQ(webdav->displayOrder(), 0);

    // A field without a default holds the null marker: answered as none, but latest as it is.
    const Ref<StorageService> notes = StorageService::initForNewAccount(NoteServiceDefinition::sharedManager());
    EXPECT_EQ(textOf(notes->name()), "Notes");
    // Position {0, 1} exists in this kind but has no default. Null from valueAtIndexPath can thus
    // mean an empty field as well as a position that does not exist; latestFieldValue tells the
    // two apart.
    EXPECT_EQ(notes->valueAtIndexPath({0, 1}), nullptr);
    EXPECT_EQ(notes->latestFieldValue({0, 1}).get(), Null::null());
    EXPECT_EQ(notes->username(), nullptr);
    // This kind answers null for the user name, and setting one must still be harmless. Callers
    // may use the setter without first asking what the kind offers.
    notes->setUsername(u"ignored"_s);
    EXPECT_EQ(notes->password(), nullptr);
}

TEST(StorageServiceAccount, PositionsOutOfRangeAreIgnored) {
    const Ref<StorageService> account = newWebDAVAccount();
    // One control serves all four positions. Each registration has to be refused, or the lookup at
    // the end of the loop would find it.
    const Ref<FakeFormControl> control = make<FakeFormControl>(CloudFormControl::Kind::Text, "x");
    for (const CloudIndexPath at :
         {CloudIndexPath{0, 3}, CloudIndexPath{2, 0}, CloudIndexPath{-1, 0}, CloudIndexPath{0, -1}}) {
        SCOPED_TRACE(std::to_string(at.group) + "," + std::to_string(at.row));
        account->setValueAtIndexPath(u"x"_s, at);
        account->setUIControlForIndexPath(at, control);
        // Negative numbers have to be refused as well as large ones: used as an index without a
        // check, -1 would read before the start of the list.
        EXPECT_EQ(account->valueAtIndexPath(at), nullptr);
        EXPECT_EQ(account->latestFieldValue(at), nullptr);
        EXPECT_EQ(account->UIControlForIndexPath(at), nullptr);
    }
    // An absent value puts the field's default back.
    account->setValueAtIndexPath(u"8080"_s, kAtPort);
    account->setValueAtIndexPath(nullptr, kAtPort);
    // "8080" was stored first, so reading "80" shows that null brought the default back rather
    // than being ignored or leaving the field empty.
    EXPECT_EQ(textOf(account->valueAtIndexPath(kAtPort)), "80");
    // A plain account has no fields at all.
    const Ref<StorageService> plain = make<StorageService>();
    // Made directly and not from a definition, the account has no groups, so even {0, 0} is out of
    // range. The name is itself a field value and is null for the same reason.
    plain->setValueAtIndexPath(u"x"_s, {0, 0});
    EXPECT_EQ(plain->valueAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(plain->name(), nullptr);
}

TEST(StorageServiceAccount, EditCancelFailedCheckAndEditAgain) {
    const Ref<StorageService> account = newWebDAVAccount();
    // No edit is open yet, so this goes straight to the saved values. It is the value each cancel
    // below has to bring back.
    account->setValueAtIndexPath(u"old.example"_s, kAtServer);
    {
        WebDAVForm form(account);
        form.server->type("new.example");
        // The form's typing reaches the values only when they are taken.
        EXPECT_EQ(textOf(account->valueAtIndexPath(kAtServer)), "old.example");
        // A value the service learns during an edit goes to both sets.
        account->setValueAtIndexPath(u"learned"_s, kAtUser);
        // The value is readable during the edit and, after the cancel, from the saved set too. Had
        // it gone to the edit's set alone, cancelling would have hidden it.
        EXPECT_EQ(textOf(account->valueAtIndexPath(kAtUser)), "learned");
        account->cancelAccountEdit();
        EXPECT_EQ(textOf(account->valueAtIndexPath(kAtUser)), "learned");
        EXPECT_EQ(textOf(account->valueAtIndexPath(kAtServer)), "old.example");
    }
    {
        // Save took the form's values, the check failed, then Cancel.
        WebDAVForm form(account);
        form.server->type("typed.example");
        form.password->type("pw1");
        // Null means valid. The description still has its default "WebDAV", the user name is
        // "learned" from the first block, and "pw1" was just typed. Validation takes the controls'
        // values before judging them, so the next line reads the typed server although nothing has
        // been saved.
        EXPECT_EQ(account->validateAccount(), nullptr);
        EXPECT_EQ(textOf(account->valueAtIndexPath(kAtServer)), "typed.example");
        account->cancelAccountEdit();
        EXPECT_EQ(textOf(account->valueAtIndexPath(kAtServer)), "old.example");
        // The saved set never received a password, so after the cancel "pw1" is no longer visible.
        // It is still in the edit's set, as the next edit shows.
        EXPECT_EQ(textOf(account->password()), "");
    }
    // The next edit starts from what the form had given; the saved values are unchanged.
    account->startAccountEdit();
    EXPECT_EQ(textOf(account->valueAtIndexPath(kAtServer)), "typed.example");
    EXPECT_EQ(textOf(account->password()), "pw1");
    // Closes the edit by making its values the saved ones. The server therefore reads the same
    // before and after this call, where a cancel would have returned it to "old.example".
    account->copyUpdateDataToSaveddData();
    EXPECT_FALSE(account->editing());
    EXPECT_EQ(textOf(account->valueAtIndexPath(kAtServer)), "typed.example");
}

// Several missing values give one text: the messages in the order description, user name,
// password, joined by line breaks with none at the end. A complete account gives null, which
// textOf writes as "(none)".
TEST(StorageServiceAccount, ValidationNamesEachMissingValueOnItsLine) {
    const std::string description = localizedAccountText("MUST_ENTER_DESCRIPTION"),
                      user = localizedAccountText("MUST_ENTER_USERNAME"),
                      password = localizedAccountText("MUST_ENTER_PASSWORD");
    struct Case {
        const char* description;
        const char* user;
        const char* password;
        std::string message;
    } cases[] = {
        {"", "", "", description + "\n" + user + "\n" + password},
        {"Work", "", "s3cret", user},
        {"", "anna", "s3cret", description},
        {" ", "anna", "s3cret", "(none)"},  // one space is a description
        {"Work", "anna", "", password},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case gets a new account and form, because typed values stay in an account's edit
        // set and would otherwise fill the gaps of the next case.
        const Ref<StorageService> account = newWebDAVAccount();
        WebDAVForm form(account);
        // A new account already has the description "WebDAV". Typing an empty text has to replace
        // it, or the cases that expect a missing description would pass validation.
        form.description->type(c.description);
        form.user->type(c.user);
        form.password->type(c.password);
        EXPECT_EQ(textOf(account->validateAccount()), c.message);
    }
    // A kind without credentials asks only for the description.
    const Ref<StorageService> notes = StorageService::initForNewAccount(NoteServiceDefinition::sharedManager());
    notes->startAccountEdit();
    // Empty text is not the same as null here. Null would put the default "Notes" back and the
    // account would be valid, while empty text stays and is reported.
    notes->setValueAtIndexPath(u""_s, {0, 0});
    EXPECT_EQ(textOf(notes->validateAccount()), description);
}

TEST(StorageServiceAccount, ValidationMakesTheWebDAVAccountUseTheTypedServer) {
    const Ref<StorageService> account = newWebDAVAccount();
    WebDAVForm form(account);
    form.server->type("https://dav.example/team/");
    EXPECT_NE(account->validateAccount(), nullptr);  // no user name yet: the server is taken all the same
    const WebDAVService* webdav = cast<WebDAVService>(account);
    EXPECT_EQ(textOf(webdav->m_psConnectServer), "dav.example");
    EXPECT_EQ(textOf(webdav->m_psRoot), "team");
}

TEST(StorageServiceAccount, TheSSLSwitchSetsThePortText) {
    const Ref<StorageService> account = newWebDAVAccount();
    WebDAVForm form(account);
    // Turning the control runs the handler that registration attached. The handler writes into the
    // control found at the port's position, so both controls must be registered first.
    form.ssl->turn(true);
    EXPECT_EQ(textOf(form.port->text()), "443");
    form.port->type("8443");
    // The port follows the switch without regard to what was typed: 8443 is replaced by 80, not
    // kept or restored later.
    form.ssl->turn(false);
    EXPECT_EQ(textOf(form.port->text()), "80");
    // Registered again at its place, the switch is not subscribed twice; elsewhere it changes nothing.
    account->setUIControlForIndexPath(kAtSSL, form.ssl);
    // One handler after two registrations. A second one would run the port change twice for each
    // turn of the switch.
    EXPECT_EQ(form.ssl->handlerCount(), 1u);
    EXPECT_EQ(form.port->handlerCount(), 0u);
    // Without a text control at the port the switch does nothing.
    account->setUIControlForIndexPath(kAtPort, make<FakeFormControl>(CloudFormControl::Kind::Other));
    // The control now at the port is not a text control. The form still holds the old one, but it
    // is no longer registered, so its text stays "80" instead of becoming "443".
    form.ssl->turn(true);
    EXPECT_EQ(textOf(form.port->text()), "80");
}

TEST(StorageServiceAccount, FormDataSkipsReadOnlyFieldsAndControlsWithoutText) {
    const Ref<StorageService> notes = StorageService::initForNewAccount(NoteServiceDefinition::sharedManager());
    notes->setValueAtIndexPath(u"ABC-1"_s, {0, 1});  // set by the service
    notes->startAccountEdit();
    const Ref<FakeFormControl> description = make<FakeFormControl>(CloudFormControl::Kind::Text);  // no text
    const Ref<FakeFormControl> code = make<FakeFormControl>(CloudFormControl::Kind::Text, "typed");
    const Ref<FakeFormControl> convert = make<FakeFormControl>(CloudFormControl::Kind::Switch);
    notes->setUIControlForIndexPath({0, 0}, description);
    notes->setUIControlForIndexPath({0, 1}, code);
    notes->setUIControlForIndexPath({0, 2}, convert);
    convert->turn(true);
    // Takes the controls' values into the edit's set under three different rules. A control
    // without text leaves "Notes" in place, the read-only field keeps "ABC-1" against "typed", and
    // the switch is stored as on.
    notes->copyUIDataToAccountUpdateData();
    EXPECT_EQ(textOf(notes->latestFieldValue({0, 0})), "Notes");
    EXPECT_EQ(textOf(notes->latestFieldValue({0, 1})), "ABC-1");
    EXPECT_EQ(textOf(notes->latestFieldValue({0, 2})), "on");
    // A read-only field still keeps its control, so the form can find it again. Only the taking of
    // its text is skipped.
    EXPECT_EQ(notes->UIControlForIndexPath({0, 1}).get(), code.get());
}

TEST(StorageServiceAccount, CredentialCheckOnlyWhereTheKindAsksForIt) {
    const Ref<PairRecorder> recorder = make<PairRecorder>();
    // No check: the answer comes after the current event, never during the call.
    const Ref<StorageService> notes = StorageService::initForNewAccount(NoteServiceDefinition::sharedManager());
    notes->checkCredentialsIfRequiredWithResultCallback(recorder, &PairRecorder::record<7>, nullptr);
    // Nothing may be reported before the call returns, so a caller can finish its own setup first.
    // The answer arrives when the run loop is next run.
    EXPECT_TRUE(recorder->reports.empty());
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"authenticated (none)"});

    // A check: both the check's pair and the error pair go to the caller, and the check starts.
    const Ref<StorageService> account = StorageService::initForNewAccount(CheckedServiceDefinition::sharedManager());
    CheckedService* checked = cast<CheckedService>(account);
    ASSERT_NE(checked, nullptr);
    // Drops the first answer, so that the comparison below counts only what this account reports.
    recorder->reports.clear();
    checked->checkCredentialsIfRequiredWithResultCallback(recorder, &PairRecorder::record<7>, nullptr);
    EXPECT_EQ(checked->checks, 1);
    Ref<CloudErrorOb> error = make<CloudErrorOb>();
    error->SetError(u"refused"_s);
    // The counting check does not answer by itself, so the test plays the service and reports a
    // failure. It reaches the recorder once, as the credential answer with the error's text, and
    // not as a general "error" report.
    checked->GenericFinishedWithError(error);
    EXPECT_EQ(recorder->reports, std::vector<std::string>{"authenticated 'refused'"});

    // A caller gone before the queued answer is not called.
    {
        // The recorder is freed at the closing brace while the answer is still queued. The queue
        // must therefore not hold a plain pointer to it.
        const Ref<PairRecorder> gone = make<PairRecorder>();
        notes->checkCredentialsIfRequiredWithResultCallback(gone, &PairRecorder::record<7>, nullptr);
    }
    // Nothing is compared here. A call to the recorder would use freed memory, so the test passes
    // by getting through this line.
    RunLoop::mainRunLoop().runUntilIdle();
}

TEST(StorageServiceAccount, SavingLogsOutTakesTheFormAndSavesTheList) {
    CountingAccountList list;
    // Installed before the account is made, because the account takes its number from the
    // installed list at creation: 40 plus one gives 41.
    StorageService::setAccountList(&list);
    const Ref<StorageService> account = StorageService::initForNewAccount(CheckedServiceDefinition::sharedManager());
    EXPECT_EQ(account->uniqueId(), 41u);
    account->startAccountEdit();
    const Ref<FakeFormControl> description = make<FakeFormControl>(CloudFormControl::Kind::Text, "Team");
    account->setUIControlForIndexPath({0, 0}, description);
    // One call has to log out the old session, take "Team" from the control in place of the
    // default, close the edit and save the list. The expectations below check each of these once.
    account->saveAccountData();
    // The list lives on this test's stack, so it is uninstalled before the test returns and no
    // later account asks it.
    StorageService::setAccountList(nullptr);
    EXPECT_EQ(cast<CheckedService>(account)->logouts, 1);
    EXPECT_EQ(list.saves, 1);
    EXPECT_FALSE(account->editing());
    EXPECT_EQ(textOf(account->name()), "Team");
}

// A list installed and then freed (a test that stopped early, an owner gone) leaves no pointer
// behind: the next account is numbered by the shared list. Freeing a list that was replaced leaves
// the one installed since.
TEST(StorageServiceAccount, AnInstalledListThatIsFreedIsNoLongerUsed) {
    CloudAccountList* shared = CloudServiceAccountManager::sharedManager();
    {
        // Freed at the closing brace while still installed. Its destruction has to withdraw it, as
        // nobody else does so here.
        CountingAccountList gone;
        StorageService::setAccountList(&gone);
    }
    EXPECT_EQ(&StorageService::accountList(), shared);

    CountingAccountList kept;
    {
        CountingAccountList replaced;
        StorageService::setAccountList(&replaced);
        // Here "replaced" is still alive but no longer installed. When it is freed at the brace it
        // must compare itself with the installed list first; clearing without looking would remove
        // "kept".
        StorageService::setAccountList(&kept);
    }
    EXPECT_EQ(&StorageService::accountList(), &kept);
    // Number 41 is the first that "kept" hands out, which shows that new accounts really ask it.
    EXPECT_EQ(StorageService::initForNewAccount(CheckedServiceDefinition::sharedManager())->uniqueId(), 41u);
    StorageService::setAccountList(nullptr);
}

TEST(StorageServiceAccount, DisplayOrderSortsLowerFirstAndEqualAsAfter) {
    const Ref<StorageService> a = newWebDAVAccount(), b = newWebDAVAccount();
    a->setDisplayOrder(1);
    b->setDisplayOrder(2);
    EXPECT_EQ(a->sortDisplayOrder(b), -1);
    EXPECT_EQ(b->sortDisplayOrder(a), 1);
    b->setDisplayOrder(1);
    // With both orders at 1 the answer is 1 in either direction, never 0. A caller cannot learn
    // from this comparison that two accounts have equal order.
    EXPECT_EQ(a->sortDisplayOrder(b), 1);
    EXPECT_EQ(b->sortDisplayOrder(a), 1);
}

TEST(StorageServiceAccount, RecordsKeepEveryFieldButTheSecrets) {
    // Has to exist before the account is archived and stay until the end, because archiving writes
    // the secrets to the key store and reading the record fetches them from there.
    const KeyStoreScope keys;
    const Ref<StorageService> account = newWebDAVAccount();
    account->setName(u"Team files"_s);
    account->setUsername(u"anna"_s);
    account->setPassword(u"s3cret"_s);
    account->setValueAtIndexPath(u"dav.example/team"_s, kAtServer);
    account->setValueAtIndexPath(Number::withBool(true), kAtSSL);
    account->setAuthToken(u"token-1"_s);
    account->setDisplayOrder(3);
    // Archiving does two things: it returns the record's bytes, and it files the password and
    // token in the key store. The record alone is not enough to restore the account.
    const Ref<Data> archived = account->archivedRecord();
    ASSERT_NE(archived, nullptr);

    const Ref<Dictionary> record = recordOf(archived);
    ASSERT_NE(record, nullptr);
    // The password and the token have no key here. The port was never set, yet its default is
    // written, so the record does not depend on later defaults.
    EXPECT_EQ(recordKeys(record), (std::vector<std::string>{"class", "desc", "keyid", "port", "server", "serviceClass",
                                                            "servicedisplayorder", "ssl", "username"}));
    // Two names are kept: "class" is the service class to create, "serviceClass" the kind whose
    // fields apply. Reading needs both, as the test of unknown kinds shows.
    EXPECT_EQ(textOf(record->objectForKey(u"class"_s)), "WebDAVService");
    EXPECT_EQ(textOf(record->objectForKey(u"serviceClass"_s)), "Other WebDAV");
    EXPECT_EQ(keys.secret(account->secretsId() + "/pw"), "s3cret");
    EXPECT_EQ(keys.secret(account->secretsId() + "/serviceAuth"), "token-1");

    const Ref<StorageService> read = StorageService::accountFromArchivedRecord(archived);
    ASSERT_NE(cast<WebDAVService>(read), nullptr);
    for (const CloudIndexPath at : {kAtUser, kAtPassword, kAtDescription, kAtServer, kAtPort, kAtSSL})
        EXPECT_EQ(textOf(read->valueAtIndexPath(at)), textOf(account->valueAtIndexPath(at)));
    EXPECT_EQ(textOf(read->authToken()), "token-1");
    EXPECT_EQ(read->displayOrder(), 3);
    // Not just the field comes back: the account read from the record has also split
    // "dav.example/team" and is ready to use that host.
    EXPECT_EQ(textOf(cast<WebDAVService>(read)->server()), "dav.example");
    EXPECT_FALSE(read->recordNeedsRewrite());

    // A cleared password leaves the key file too.
    read->setPassword(u""_s);
    // Encoding brings the key store in line with the account. The entry is looked up under the
    // first account's id, which works because the id travels with the record and both accounts
    // share it.
    read->encodeWithCoder();
    EXPECT_EQ(keys.secret(account->secretsId() + "/pw"), "(none)");
}

TEST(StorageServiceAccount, AnOlderRecordsSecretsMoveToTheKeyFile) {
    const KeyStoreScope keys;
    Ref<MutableDictionary> old = MutableDictionary::create();
    old->setObjectForKey(u"WebDAVService"_s, u"class"_s);
    old->setObjectForKey(u"Other WebDAV"_s, u"serviceClass"_s);
    old->setObjectForKey(Number::withInt(2), u"servicedisplayorder"_s);
    old->setObjectForKey(u"Old"_s, u"desc"_s);
    old->setObjectForKey(u"anna"_s, u"username"_s);
    // This older layout carries the password and, on the next line, the token in the record
    // itself, and it has no "keyid".
    old->setObjectForKey(u"typed-long-ago"_s, u"pw"_s);
    old->setObjectForKey(u"old-token"_s, u"serviceAuth"_s);
    const Ref<StorageService> account = StorageService::initWithCoder(old);
    ASSERT_NE(account, nullptr);
    // Reading has already moved the secrets, but the stored record still contains them. The flag
    // tells the owner to write the record again; until that happens the old text remains where it
    // was.
    EXPECT_TRUE(account->recordNeedsRewrite());
    EXPECT_EQ(textOf(account->password()), "typed-long-ago");
    // The secret is in the key store before anything is encoded. If the program stopped between
    // reading and rewriting, the password would exist in both places rather than in neither.
    EXPECT_EQ(keys.secret(account->secretsId() + "/pw"), "typed-long-ago");
    EXPECT_EQ(keys.secret(account->secretsId() + "/serviceAuth"), "old-token");
    const Ref<MutableDictionary> rewritten = account->encodeWithCoder();
    EXPECT_EQ(rewritten->objectForKey(u"pw"_s), nullptr);
    EXPECT_EQ(rewritten->objectForKey(u"serviceAuth"_s), nullptr);
    // Fields the record lacks read as the null marker, not as their defaults.
    EXPECT_EQ(account->valueAtIndexPath(kAtPort), nullptr);
    EXPECT_EQ(account->latestFieldValue(kAtPort).get(), Null::null());
    // The key file is the user's alone.
    for (const auto& entry : std::filesystem::directory_iterator(keys.folder())) {
        // The word struct is needed because the function stat has the same name and hides the
        // type.
        struct stat status {};
        ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
        // The mask covers the group's and others' permission bits. Mode 0600 gives 0 and passes;
        // 0640 gives 040 and fails.
        EXPECT_EQ(status.st_mode & 077, 0u) << entry.path();
    }
}

TEST(StorageServiceAccount, RecordsOfUnknownOrDisabledKindsMakeNoAccount) {
    const KeyStoreScope keys;
    const CloudServicesScope services;
    Ref<MutableDictionary> record = MutableDictionary::create();
    record->setObjectForKey(u"BoxV2Service"_s, u"class"_s);
    record->setObjectForKey(u"Box"_s, u"serviceClass"_s);
    // The Box adapter is not registered: a plain account keeps the record as it is.
    const Ref<StorageService> box = StorageService::initWithCoder(record);
    ASSERT_NE(box, nullptr);
    // The plain account answers with the class name from the record, not its own. Writing the list
    // again thus keeps the name, and the account can be read properly once its adapter is
    // registered.
    EXPECT_STREQ(box->serviceClassName(), "BoxV2Service");
    // The archived record is checked for null first, since recordOf reads through its argument.
    EXPECT_EQ(textOf(box->archivedRecord() ? recordOf(box->archivedRecord())->objectForKey(u"class"_s) : nullptr),
              "BoxV2Service");
    // The switch is shared by the whole process, so it is turned back on two lines below. That
    // also makes sure the next cases are refused for their own reason and not because Box is off.
    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(3, false);
    EXPECT_EQ(StorageService::initWithCoder(record), nullptr);
    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(3, true);
    record->setObjectForKey(u"NoSuchClass"_s, u"class"_s);
    EXPECT_EQ(StorageService::initWithCoder(record), nullptr);
    // Now the class is a known one and only the kind is wrong. Either name alone is enough to
    // refuse a record.
    record->setObjectForKey(u"StorageService"_s, u"class"_s);
    record->setObjectForKey(u"No such kind"_s, u"serviceClass"_s);
    EXPECT_EQ(StorageService::initWithCoder(record), nullptr);
    // Kinds compare exactly, and a kind outside the registry is never read back.
    record->setObjectForKey(u"box"_s, u"serviceClass"_s);
    EXPECT_EQ(StorageService::initWithCoder(record), nullptr);
    record->setObjectForKey(u"Notes"_s, u"serviceClass"_s);
    // Makes sure the Notes definition exists before the record is read, so the refusal cannot come
    // from a definition that was not yet made.
    EXPECT_NE(NoteServiceDefinition::sharedManager(), nullptr);
    EXPECT_EQ(StorageService::initWithCoder(record), nullptr);
    const char notAList[] = "not a property list";
    // The size includes the terminating NUL, 20 bytes in all. Bytes that are no property list have
    // to give null and not a half-made account.
    EXPECT_EQ(StorageService::accountFromArchivedRecord(Data::create(notAList, sizeof notAList)), nullptr);
}
