/*
 * Offers a controller's file to the one handler the host installs for the whole process, telling
 * the delegate before, after and on closing; the menu opens and closes within a single call.
 */
#include "platform/ui/UIDocumentInteractionController.h"

#include <sys/stat.h>

namespace tsr {

namespace {
UIDocumentInteractionController::OpenInHandler& openInHandler() {
    static UIDocumentInteractionController::OpenInHandler handler;
    return handler;
}
}  // namespace

void UIDocumentInteractionController::setOpenInHandler(OpenInHandler handler) { openInHandler() = std::move(handler); }

Ref<UIDocumentInteractionController> UIDocumentInteractionController::interactionControllerWithURL(const String* path) {
    if (!path) return nullptr;
    return make<UIDocumentInteractionController>(String::create(path->view()));
}

bool UIDocumentInteractionController::presentOpenInMenuFromBarButtonItem(UIBarButtonItem*, bool) {
    OpenInHandler handler = openInHandler();
    if (!handler || !m_path) return false;
    // A delegate call may drop the last outside reference; this one keeps the controller alive
    // until the return.
    Ref<UIDocumentInteractionController> self(this);
    m_shown = true;
    const std::string path = m_path->toUTF8();
    // The host's one receiver stands for every application that could take the file.
    const Ref<String> receiver = String::literal(u"host");
    if (m_delegate) m_delegate->documentInteractionControllerWillBeginSendingToApplication(this, receiver.get());
    // A delegate that refused the receiver has taken the file away: nothing is handed over.
    struct stat info {};
    std::string application;
    // Did-end is sent only if the file still exists and the handler answers true; dismissal and
    // the true result follow either way.
    if (::stat(path.c_str(), &info) == 0 && handler(path, &application) && m_delegate)
        m_delegate->documentInteractionControllerDidEndSendingToApplication(this, receiver.get());
    dismissMenuAnimated(false);
    return true;
}

void UIDocumentInteractionController::dismissMenuAnimated(bool) {
    if (!m_shown) return;
    // Cleared before the delegate is told, so a dismissal from inside that call returns at once
    // without a second notice.
    m_shown = false;
    if (m_delegate) m_delegate->documentInteractionControllerDidDismissOpenInMenu(this);
}

}  // namespace tsr
