#pragma once
// What the editors ask of the running application, whichever screen opened them: the word
// processor's settings, kept in the application's store, and the external screen a slide show
// plays on. The application delegate answers it; an editor made without the application (a
// test's, the command line's) finds none.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class UIWindow;

class EditorApplication {
public:
    virtual ~EditorApplication() = default;
    // The running application's delegate, when it answers this; none before it is made and after
    // it goes.
    static EditorApplication* current();

    // 0 US Letter, 1 US Legal, 2 A4, 3 A5.
    virtual int32_t getDefaultPaperSize() = 0;
    virtual bool getDocumentWrapToScreenWidth() = 0;
    virtual void setDocumentWrapToScreenWidth(bool value) = 0;
    virtual bool getDocumentSpellCheckEnabled() = 0;
    virtual void setDocumentSpellCheckEnabled(bool value) = 0;
    virtual bool getDocumentWordCountEnabled() = 0;
    virtual void setDocumentWordCountEnabled(bool value) = 0;
    virtual Ref<String> GetTrackChangesAuthorName() = 0;
    virtual bool GetDrawParagraphMarkers() = 0;
    virtual void SetDrawParagraphMarkers(bool value) = 0;
    // The window on the external screen; none while no screen is connected.
    virtual UIWindow* externalWindow() = 0;
    virtual void disconnectExternalScreen() = 0;
};

}  // namespace tsr
