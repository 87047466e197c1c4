#pragma once
// Pairs a local document item with the platform's document object for its file, so that opening,
// saving and closing go through the platform and end in the editor's messages later. The wrapper
// converts nothing itself: after an open the item reads the file directly, and a save through the
// wrapper only asks the platform document to save.
//
// Everything the wrapper points at it does not hold: the item owns the wrapper, and the editor
// owns its item. Those references are zeroing, so a completion that runs after the item or the
// editor has gone finds none rather than a freed object.
#include <functional>
#include <string>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "platform/store/PlatformDocument.h"

namespace tsr {

class ZozuraVerazEzazed;

class OfficeSandboxDocument : public PlatformDocument {
public:
    // An operation sent to a delegate, with no argument.
    using Selector = std::function<void(Object* target)>;

    explicit OfficeSandboxDocument(const String* path);  // initWithFilename
    static Ref<OfficeSandboxDocument> documentWithFilename(const String* path);

    // Forgets the editor; nothing else.
    void unLoad() { setViewController(nullptr); }

    bool needsPassword() const { return m_needsPassword; }
    void setNeedsPassword(bool needsPassword) { m_needsPassword = needsPassword; }
    Ref<ZozuraVerazEzazed> sheet() const;
    void setSheet(ZozuraVerazEzazed* sheet);
    Ref<Object> loadedDelegate() const { return m_loadedDelegate.lock(); }
    void setLoadedDelegate(Object* delegate) { m_loadedDelegate = delegate; }
    const Selector& loadedSelector() const { return m_loadedSelector; }
    void setLoadedSelector(Selector selector) { m_loadedSelector = std::move(selector); }
    Ref<Object> savedDelegate() const { return m_savedDelegate.lock(); }
    void setSavedDelegate(Object* delegate) { m_savedDelegate = delegate; }
    const Selector& savedSelector() const { return m_savedSelector; }
    void setSavedSelector(Selector selector) { m_savedSelector = std::move(selector); }
    Ref<Object> errorDelegate() const { return m_errorDelegate.lock(); }
    void setErrorDelegate(Object* delegate) { m_errorDelegate = delegate; }
    const Selector& errorSelector() const { return m_errorSelector; }
    void setErrorSelector(Selector selector) { m_errorSelector = std::move(selector); }
    Ref<AbstractOfficeDocumentViewController> viewController() const { return m_viewController.lock(); }
    void setViewController(AbstractOfficeDocumentViewController* controller) { m_viewController = controller; }

    // Sends the pair's operation to its delegate when both are there.
    void sendLoaded() const { sendSelector(m_loadedDelegate, m_loadedSelector); }
    void sendSaved() const { sendSelector(m_savedDelegate, m_savedSelector); }
    void sendError() const { sendSelector(m_errorDelegate, m_errorSelector); }

private:
    static void sendSelector(const WeakRef<Object>& delegate, const Selector& selector);

    bool m_needsPassword = false;
    WeakRef<ZozuraVerazEzazed> m_sheet;
    WeakRef<Object> m_loadedDelegate;
    Selector m_loadedSelector;
    WeakRef<Object> m_savedDelegate;
    Selector m_savedSelector;
    WeakRef<Object> m_errorDelegate;
    Selector m_errorSelector;
    WeakRef<AbstractOfficeDocumentViewController> m_viewController;
};

}  // namespace tsr
