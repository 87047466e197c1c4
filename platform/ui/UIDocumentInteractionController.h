#pragma once
// The open-in menu: a file offered to the other applications that can take it. There is no
// other application on this machine, so the host decides: it installs a handler that receives
// the file when the menu is shown (the browser host offers it as a download); with none
// installed no application takes the file and the menu cannot be shown.
#include <functional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class UIBarButtonItem;
class UIDocumentInteractionController;

class UIDocumentInteractionControllerDelegate {
public:
    virtual ~UIDocumentInteractionControllerDelegate() = default;
    virtual void documentInteractionControllerWillBeginSendingToApplication(UIDocumentInteractionController*,
                                                                            const String* /*application*/) {}
    virtual void documentInteractionControllerDidEndSendingToApplication(UIDocumentInteractionController*,
                                                                         const String* /*application*/) {}
    virtual void documentInteractionControllerDidDismissOpenInMenu(UIDocumentInteractionController*) {}
};

class UIDocumentInteractionController : public Object {
public:
    // The host's receiver: the file's path; answers whether an application took it (the
    // application's identifier goes into the second argument).
    using OpenInHandler = std::function<bool(const std::string& path, std::string* application)>;
    static void setOpenInHandler(OpenInHandler handler);

    explicit UIDocumentInteractionController(Ref<String> path) : m_path(std::move(path)) {}
    static Ref<UIDocumentInteractionController> interactionControllerWithURL(const String* path);
    String* URL() const { return m_path.get(); }
    UIDocumentInteractionControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIDocumentInteractionControllerDelegate* delegate) { m_delegate = delegate; }
    // False when no application can take the file. Otherwise the handler is given the file
    // (between the delegate's will-begin and did-end calls) and the menu closes again.
    bool presentOpenInMenuFromBarButtonItem(UIBarButtonItem* item, bool animated);
    void dismissMenuAnimated(bool animated);
    bool isMenuShown() const { return m_shown; }

private:
    Ref<String> m_path;
    UIDocumentInteractionControllerDelegate* m_delegate = nullptr;
    bool m_shown = false;
};

}  // namespace tsr
