// The settings accessors: keys, encodings, defaults, the seven cached values, the locale
// separators and the two secrets, which live in the key file rather than the settings.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/RozadeDirudAzaRazuzedi_Layers.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/crypto/Crypto.h"
#include "platform/store/PlatformKeyStore.h"

namespace tsr {

namespace {

OfficeFileManager* settingsStore() { return OfficeFileManager::defaultManager(); }

bool storedFlag(const char16_t* key) { return settingsStore()->getBoolSetting(String::literal(key).get()); }
void storeFlag(const char16_t* key, bool value) {
    settingsStore()->setBoolSettingForKey(value, String::literal(key).get());
}
int32_t storedInteger(const char16_t* key) { return settingsStore()->getIntegerSetting(String::literal(key).get()); }
void storeInteger(const char16_t* key, int32_t value) {
    settingsStore()->setIntegerSettingForKey(value, String::literal(key).get());
}
Ref<String> storedText(const char16_t* key) { return settingsStore()->stringForKey(String::literal(key).get()); }
void storeText(const char16_t* key, const String* value) {
    settingsStore()->setObjectForKey(const_cast<String*>(value), String::literal(key).get());
}

// A cached 0-or-1 setting: read from the store while the cache is -1.
bool cachedPositive(int32_t& cache, const char16_t* key) {
    if (cache == -1) cache = storedInteger(key) > 0 ? 1 : 0;
    return cache == 1;
}

// ---- secrets
constexpr const char* kSecretService = "tessary.settings";
constexpr uint32_t kPasscodeIterations = 20000;

std::optional<std::string> findSecret(const char* account) {
    std::optional<platformstore::KeyStore> store = platformstore::KeyStore::standard();
    if (!store) return std::nullopt;
    std::string secret;
    if (store->find(kSecretService, account, &secret) != platformstore::KeyStore::Status::Success) return std::nullopt;
    return secret;
}

void storeSecret(const char* account, const String* value) {
    std::optional<platformstore::KeyStore> store = platformstore::KeyStore::standard();
    if (!store) return;
    if (!value) {
        store->remove(kSecretService, account);
        return;
    }
    const std::string text = value->toUTF8();
    if (store->update(kSecretService, account, text) == platformstore::KeyStore::Status::NotFound)
        store->add(kSecretService, account, text);
}

std::string hexText(const uint8_t* bytes, size_t length) {
    static const char* const digits = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// PBKDF2 with HMAC-SHA-256, one 32-byte block.
std::vector<uint8_t> passcodeDerivedKey(const std::string& passcode, const std::vector<uint8_t>& salt,
                                        uint32_t iterations) {
    return crypto::PBKDF2(crypto::HashAlgorithm::SHA256, passcode.data(), passcode.size(), salt.data(), salt.size(),
                          iterations, 32);
}

// "pbkdf2-sha256$ITERATIONS$SALT$KEY", hexadecimal.
std::string passcodeRecord(const std::string& passcode, const std::vector<uint8_t>& salt, uint32_t iterations) {
    const std::vector<uint8_t> key = passcodeDerivedKey(passcode, salt, iterations);
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + hexText(salt.data(), salt.size()) + "$" +
           hexText(key.data(), key.size());
}

std::vector<uint8_t> hexBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace

bool PasscodeMatchesRecord(const String* entered, const String* storedRecord) {
    if (!entered || RirizoReruzu::IsEmptySafe(storedRecord)) return false;
    const std::string record = storedRecord->toUTF8();
    const size_t first = record.find('$');
    const size_t second = first == std::string::npos ? first : record.find('$', first + 1);
    const size_t third = second == std::string::npos ? second : record.find('$', second + 1);
    if (first == std::string::npos || second == std::string::npos || third == std::string::npos) return false;
    const unsigned long iterations = std::strtoul(record.substr(first + 1, second - first - 1).c_str(), nullptr, 10);
    if (iterations == 0 || iterations > 10000000) return false;
    const std::string saltText = record.substr(second + 1, third - second - 1);
    if (saltText.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    const std::vector<uint8_t> salt = hexBytes(saltText);
    const std::string expected = passcodeRecord(entered->toUTF8(), salt, static_cast<uint32_t>(iterations));
    // Compared in full whatever the first difference, so the time says nothing of the record.
    if (expected.size() != record.size()) return false;
    unsigned difference = 0;
    for (size_t i = 0; i < expected.size(); ++i) difference |= static_cast<unsigned char>(expected[i] ^ record[i]);
    return difference == 0;
}

bool RozadeDirudAzaRazuzedi::autoSaveDisabled() { return storedFlag(u"app_auto_save_disabled"); }
void RozadeDirudAzaRazuzedi::setAutoSaveDisabled(bool value) { storeFlag(u"app_auto_save_disabled", value); }
bool RozadeDirudAzaRazuzedi::getAnalyticsDisabled() { return UsageAnalyticsReporter::shared().optOut(); }
void RozadeDirudAzaRazuzedi::setAnalyticsDisabled(bool value) { UsageAnalyticsReporter::shared().setOptOut(value); }
bool RozadeDirudAzaRazuzedi::getGoogleConvertFlag() { return storedFlag(u"app_google_convert"); }
void RozadeDirudAzaRazuzedi::setGoogleConvertFlag(bool value) { storeFlag(u"app_google_convert", value); }
bool RozadeDirudAzaRazuzedi::getSharingEnabled() { return storedFlag(u"app_sharing_enabled"); }
void RozadeDirudAzaRazuzedi::setSharingEnabled(bool value) { storeFlag(u"app_sharing_enabled", value); }
bool RozadeDirudAzaRazuzedi::getSharingSecurityEnabled() { return storedFlag(u"app_sharingSecurity_enabled"); }
void RozadeDirudAzaRazuzedi::setSharingSecurityEnabled(bool value) { storeFlag(u"app_sharingSecurity_enabled", value); }
Ref<String> RozadeDirudAzaRazuzedi::getSecurityUserName() { return storedText(u"app_security_username"); }
void RozadeDirudAzaRazuzedi::setSecurityUserName(const String* value) { storeText(u"app_security_username", value); }

Ref<String> RozadeDirudAzaRazuzedi::getSecurityPassword() {
    const std::optional<std::string> secret = findSecret("app_security_password");
    return secret ? String::fromUTF8(*secret) : nullptr;
}
void RozadeDirudAzaRazuzedi::setSecurityPassword(const String* value) { storeSecret("app_security_password", value); }

bool RozadeDirudAzaRazuzedi::getPreventSleep() { return storedFlag(u"app_prevent_sleep"); }
void RozadeDirudAzaRazuzedi::setPreventSleep(bool value) {
    storeFlag(u"app_prevent_sleep", value);
    UIApplication::sharedApplication()->setIdleTimerDisabled(value);
}

bool RozadeDirudAzaRazuzedi::GetUnderMobileIronControl() { return storedFlag(u"app_under_mobile_iron_control"); }
void RozadeDirudAzaRazuzedi::SetUnderMobileIronControl(bool value) {
    storeFlag(u"app_under_mobile_iron_control", value);
    settingsStore()->synchronize();
    if (RootViewController* browser = topMostViewController()) browser->hideBackButton(true);
    UpdateMobileIronStatusMessage();
}

Ref<String> RozadeDirudAzaRazuzedi::getPasscode() {
    const std::optional<std::string> record = findSecret("app_passcode");
    return record ? String::fromUTF8(*record) : nullptr;
}

void RozadeDirudAzaRazuzedi::setPasscode(const String* value) {
    if (RirizoReruzu::IsEmptySafe(value)) {
        storeSecret("app_passcode", nullptr);
        return;
    }
    std::vector<uint8_t> salt(16);
    if (!crypto::RandomBytes(salt.data(), salt.size())) return;
    const Ref<String> record = String::fromUTF8(passcodeRecord(value->toUTF8(), salt, kPasscodeIterations));
    storeSecret("app_passcode", record.get());
}

bool RozadeDirudAzaRazuzedi::checkPasscode(const String* entered) {
    const std::optional<std::string> record = findSecret("app_passcode");
    if (!record) return false;
    const Ref<String> stored = String::fromUTF8(*record);
    return PasscodeMatchesRecord(entered, stored.get());
}

bool RozadeDirudAzaRazuzedi::isPasscoded() {
    const Ref<String> passcode = getPasscode();
    return !RirizoReruzu::IsEmptySafe(passcode.get());
}

void RozadeDirudAzaRazuzedi::moveSecretsOutOfSettings() {
    if (const Ref<String> password = storedText(u"app_security_password")) {
        setSecurityPassword(password.get());
        settingsStore()->removeObjectForKey(String::literal(u"app_security_password").get());
    }
    if (const Ref<String> passcode = storedText(u"app_passcode")) {
        setPasscode(passcode.get());
        settingsStore()->removeObjectForKey(String::literal(u"app_passcode").get());
    }
}

Ref<String> RozadeDirudAzaRazuzedi::GetTrackChangesAuthorName() { return storedText(u"track_changes_author_name"); }
void RozadeDirudAzaRazuzedi::SetTrackChangesAuthorName(const String* value) {
    storeText(u"track_changes_author_name", value);
}

bool RozadeDirudAzaRazuzedi::GetDrawParagraphMarkers() {
    if (drawParagraphMarkers == -1) drawParagraphMarkers = storedFlag(u"app_draw_paragraph_markers") ? 1 : 0;
    return drawParagraphMarkers == 1;
}
void RozadeDirudAzaRazuzedi::SetDrawParagraphMarkers(bool value) {
    storeFlag(u"app_draw_paragraph_markers", value);
    drawParagraphMarkers = value ? 1 : 0;
}

bool RozadeDirudAzaRazuzedi::getCustomiseFormatSettings() { return storedFlag(u"app_customise_format_settings"); }
void RozadeDirudAzaRazuzedi::setCustomiseFormatSettings(bool value) {
    storeFlag(u"app_customise_format_settings", value);
    // The separators in use follow the switch at once: the stored ones when it is on, else the
    // locale's.
    setupLocaleSettings();
}

bool RozadeDirudAzaRazuzedi::getShowFileExtensions() {
    return cachedPositive(showFileExtensions, u"app_show_file_extensions");
}
void RozadeDirudAzaRazuzedi::setShowFileExtensions(bool value) {
    storeInteger(u"app_show_file_extensions", value ? 1 : 0);
    showFileExtensions = value ? 1 : 0;
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getShowHiddenFiles() { return cachedPositive(showHiddenFiles, u"app_show_hidden_files"); }
void RozadeDirudAzaRazuzedi::setShowHiddenFiles(bool value) {
    storeInteger(u"app_show_hidden_files", value ? 1 : 0);
    showHiddenFiles = value ? 1 : 0;
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getShowFoldersFirst() { return true; }
void RozadeDirudAzaRazuzedi::setShowFoldersFirst(bool value) {
    storeInteger(u"app_show_folders_in_alphabetical_order", value ? 0 : 1);
    reloadData();
}

int32_t RozadeDirudAzaRazuzedi::getSortType() {
    if (fileSortType == 0) {
        fileSortType = storedInteger(u"app_sort_files_type");
        if (fileSortType == 0) fileSortType = 2;
    }
    return fileSortType;
}
void RozadeDirudAzaRazuzedi::setSortType(int32_t value) {
    storeInteger(u"app_sort_files_type", value);
    fileSortType = value;
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getShowSizes() { return cachedPositive(showSizes, u"app_show_sizes"); }
void RozadeDirudAzaRazuzedi::setShowSizes(bool value) {
    storeInteger(u"app_show_sizes", value ? 1 : 0);
    showSizes = value ? 1 : 0;
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getDocumentSpellCheckEnabled() {
    return storedInteger(u"app_document_spell_check_enabled") > 0;
}
void RozadeDirudAzaRazuzedi::setDocumentSpellCheckEnabled(bool value) {
    storeInteger(u"app_document_spell_check_enabled", value ? 1 : 0);
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getDocumentWordCountEnabled() {
    return cachedPositive(wordCountEnabled, u"app_document_word_count_enabled");
}
void RozadeDirudAzaRazuzedi::setDocumentWordCountEnabled(bool value) {
    storeInteger(u"app_document_word_count_enabled", value ? 1 : 0);
    wordCountEnabled = value ? 1 : 0;
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getFullScreenOnLoad() { return storedInteger(u"app_supress_full_screen_on_load") == 0; }
void RozadeDirudAzaRazuzedi::setFullScreenOnLoad(bool value) {
    storeInteger(u"app_supress_full_screen_on_load", value ? 0 : 1);
    reloadData();
}

bool RozadeDirudAzaRazuzedi::getDocumentWrapToScreenWidth() {
    if (documentWrapToScreenWidth == -1) {
        const int32_t stored = storedInteger(u"app_document_wrap_to_screen_width");
        documentWrapToScreenWidth = stored == 2 ? 1 : stored == 0 ? (IsIPad() ? 0 : 1) : 0;
    }
    return documentWrapToScreenWidth == 1;
}
void RozadeDirudAzaRazuzedi::setDocumentWrapToScreenWidth(bool value) {
    storeInteger(u"app_document_wrap_to_screen_width", value ? 2 : 1);
    documentWrapToScreenWidth = value ? 1 : 0;
}

int32_t RozadeDirudAzaRazuzedi::getNewDocumentFormat() {
    const int32_t stored = storedInteger(u"newDocumentFormat");
    return stored == 0 || stored == 4 ? 4 : 9;
}
void RozadeDirudAzaRazuzedi::setNewDocumentFormat(int32_t value) { storeInteger(u"newDocumentFormat", value); }
int32_t RozadeDirudAzaRazuzedi::getNewSpreadsheetFormat() {
    return storedInteger(u"newSpreadsheetFormat") == 0 ? 0 : 11;
}
void RozadeDirudAzaRazuzedi::setNewSpreadsheetFormat(int32_t value) { storeInteger(u"newSpreadsheetFormat", value); }
int32_t RozadeDirudAzaRazuzedi::getNewPresentationFormat() {
    const int32_t stored = storedInteger(u"newPresentationFormat");
    return stored == 0 || stored == 6 ? 6 : 10;
}
void RozadeDirudAzaRazuzedi::setNewPresentationFormat(int32_t value) { storeInteger(u"newPresentationFormat", value); }
int32_t RozadeDirudAzaRazuzedi::getDefaultPaperSize() { return storedInteger(u"newDocumentPaperSize"); }
void RozadeDirudAzaRazuzedi::setDefaultPaperSize(int32_t value) { storeInteger(u"newDocumentPaperSize", value); }

void RozadeDirudAzaRazuzedi::getLocalSettings(char16_t* dateSeparator, char16_t* decimalSeparator,
                                              char16_t* listSeparator, char16_t* thousandSeparator) {
    const auto date = static_cast<char16_t>(storedInteger(u"app_date_separator"));
    const auto decimal = static_cast<char16_t>(storedInteger(u"app_decimal_separator"));
    const auto list = static_cast<char16_t>(storedInteger(u"app_list_separator"));
    const auto thousand = static_cast<char16_t>(storedInteger(u"app_thousand_separator"));
    if (date != 0 && getCustomiseFormatSettings()) {
        if (dateSeparator) *dateSeparator = date;
        if (decimalSeparator) *decimalSeparator = decimal;
        if (listSeparator) *listSeparator = list;
        if (thousandSeparator) *thousandSeparator = thousand;
        return;
    }
    char16_t secondDate = 0;
    RirizoReruzu::GetDefaultLocalSettings(dateSeparator, &secondDate, decimalSeparator, thousandSeparator,
                                          listSeparator);
}

void RozadeDirudAzaRazuzedi::setLocalSettings(char16_t dateSeparator, char16_t decimalSeparator, char16_t listSeparator,
                                              char16_t thousandSeparator) {
    storeInteger(u"app_date_separator", dateSeparator);
    storeInteger(u"app_decimal_separator", decimalSeparator);
    storeInteger(u"app_list_separator", listSeparator);
    storeInteger(u"app_thousand_separator", thousandSeparator);
    // What getLocalSettings gives from now on: the separators stored are in use only while
    // customising is on.
    setupLocaleSettings();
}

void RozadeDirudAzaRazuzedi::setupLocaleSettings() {
    char16_t date = 0, decimal = 0, list = 0, thousand = 0;
    getLocalSettings(&date, &decimal, &list, &thousand);
    RirizoReruzu::SetLocaleSettings(date, u'-', decimal, thousand, list);
    // The cell grammar reads the separators when it is built: built again, typed dates, numbers
    // and formulas are read with these, not with the ones in use when the first cell was typed.
    BNFHelper::Reset();
}

void RozadeDirudAzaRazuzedi::UpdateMobileIronStatusMessage() {
    if (IsIPad() && m_detailViewController) m_detailViewController->UpdateMobileIronStatusMessage();
}

}  // namespace tsr
