// Sending the page's document as the attachment of a new message. The composer writes the
// message as an .eml file into the mail-out folder, reading the document in pieces as it writes;
// a document on a storage service is fetched first. The uuencoding of a file is kept beside it
// for a message body that carries the file as text.
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/Data.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

namespace {

Ref<String> mailText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// One uuencoded character: 0 is written as the grave accent, so that no line holds a space.
char uuCharacter(uint32_t value) { return value == 0 ? '`' : static_cast<char>(value + 32); }

}  // namespace

void EditSheetViewController::emailSheet() {
    if (!m_sheet) return;
    if (StorageService* service = m_sheet->service()) {
        service->setLoadedDelegate(this, [](Object* target, Object* report) {
            if (auto* page = cast<EditSheetViewController>(target)) page->documentLoadedForEmail(report);
        });
        service->setErrorDelegate(this, [](Object* target, Object* message) {
            if (auto* page = cast<EditSheetViewController>(target)) page->documentLoadedForEmailFailed(message);
        });
        Ref<String> local;
        service->loadFile(m_sheet->cookie(), &local);
        if (local) m_sheet->setFilename(local);
        showActivityScreen(true);
        return;
    }
    doEmailSheet(false);
}

void EditSheetViewController::documentLoadedForEmail(Object*) {
    showActivityScreen(false);
    doEmailSheet(false);
}

void EditSheetViewController::documentLoadedForEmailFailed(Object*) { showActivityScreen(false); }

void EditSheetViewController::doEmailSheet(bool) {
    if (!MailComposer::canSendMail(MailOutFolder()->toUTF8())) {
        ext::UIAlertView::alertWithTitle(mailText(u"COMPOSE_FAILED").get(), mailText(u"FAIL_OPEN_COMPOSE_VIEW").get(),
                                         nullptr, mailText(u"OK").get(), {})
            ->show();
        return;
    }
    displayComposerSheet();
}

Ref<String> EditSheetViewController::attachmentMimeType(const String* path) {
    const Ref<String> extension = pathExtension(path);
    // Case-sensitive on purpose: only the small-letter form is sent as text.
    if (extension->view() == u"pdf") return String::literal(u"text/plain");
    return RirizoReruzu::GetFileMimeType(path);
}

void EditSheetViewController::displayComposerSheet() {
    if (!m_sheet || !m_sheet->filename()) return;
    MailComposer composer(MailOutFolder()->toUTF8());
    std::u16string name = m_sheet->name() ? m_sheet->name()->u16() : std::u16string();
    name += u"." + pathExtension(m_sheet->filename())->u16();
    composer.addAttachmentFile(m_sheet->filename()->toUTF8(), attachmentMimeType(m_sheet->filename())->toUTF8(),
                               String::create(std::move(name))->toUTF8(), kMaximumAttachmentBytes);
    std::string path;
    std::string error;
    const MailComposeResult result = composer.compose(&path, &error);
    if (result == MailComposeResult::Saved) m_lastMessagePath = path;
    mailComposeController(result, error);
}

void EditSheetViewController::mailComposeController(MailComposeResult result, const std::string&) {
    // A message that could not be written is said so; the composer's other outcomes need no word.
    if (result == MailComposeResult::Failed)
        ext::UIAlertView::alertWithTitle(mailText(u"COMPOSE_FAILED").get(), mailText(u"FAIL_OPEN_COMPOSE_VIEW").get(),
                                         nullptr, mailText(u"OK").get(), {})
            ->show();
    SendAnalyticsEvent(u"Action"_s.get(), u"Emailed local file"_s.get(), nullptr, 0);
}

Ref<String> EditSheetViewController::UUEncodeFile(const String* path, const String* fileName) {
    Ref<Data> contents = path ? Data::createWithContentsOfFile(path->toUTF8().c_str()) : nullptr;
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t>& bytes = contents ? contents->vector() : empty;
    std::string text = "\r\n\r\nbegin 666 " + (fileName ? fileName->toUTF8() : std::string()) + "\r\n";
    for (size_t at = 0; at < bytes.size(); at += 45) {
        const size_t n = bytes.size() - at < 45 ? bytes.size() - at : 45;
        text += static_cast<char>(n + 32);
        size_t i = 0;
        for (; i + 3 <= n; i += 3) {
            const uint32_t x = bytes[at + i], y = bytes[at + i + 1], z = bytes[at + i + 2];
            text += uuCharacter(x / 4);
            text += uuCharacter((x % 4) * 16 + y / 16);
            text += uuCharacter((y % 16) * 4 + z / 64);
            text += uuCharacter(z % 64);
        }
        if (n - i == 1) {
            const uint32_t x = bytes[at + i];
            text += uuCharacter(x / 4);
            text += uuCharacter((x % 4) * 16);
            text += "``";
        } else if (n - i == 2) {
            const uint32_t x = bytes[at + i], y = bytes[at + i + 1];
            text += uuCharacter(x / 4);
            text += uuCharacter((x % 4) * 16 + y / 16);
            text += uuCharacter((y % 16) * 4);
            text += '`';
        }
        text += "\r\n";
    }
    text += "`\r\nend\r\n";
    return String::fromUTF8(text);
}

}  // namespace tsr
