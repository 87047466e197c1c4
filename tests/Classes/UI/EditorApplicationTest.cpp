// What the editors ask of the running application through EditorApplication, which the application
// delegate answers: a word editor the shell made keeps the application's stored settings both
// ways (one made on its own keeps its own), and the slide show plays on the application's window
// on a second screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/EditorApplication.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/Classes/UI/ApplicationOverDocuments.h"

using namespace tsr;

namespace {

// The application's stored editor settings as a test found them, put back when it ends.
struct KeptEditorSettings {
    RozadeDirudAzaRazuzedi* delegate;
    bool wordCount = delegate->getDocumentWordCountEnabled();
    bool spellCheck = delegate->getDocumentSpellCheckEnabled();
    bool marks = delegate->GetDrawParagraphMarkers();
    bool wrap = delegate->getDocumentWrapToScreenWidth();
    int32_t paper = delegate->getDefaultPaperSize();
    Ref<String> author = delegate->GetTrackChangesAuthorName();
    ~KeptEditorSettings() {
        delegate->setDocumentWordCountEnabled(wordCount);
        delegate->setDocumentSpellCheckEnabled(spellCheck);
        delegate->SetDrawParagraphMarkers(marks);
        delegate->setDocumentWrapToScreenWidth(wrap);
        delegate->setDefaultPaperSize(paper);
        delegate->SetTrackChangesAuthorName(author.get());
    }
};

}  // namespace

TEST(EditorApplication, AWordEditorTheShellMadeKeepsTheApplicationsSettings) {
    tsr::testing::ApplicationOverDocuments running;
    RozadeDirudAzaRazuzedi* delegate = running.delegate;
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(EditorApplication::current(), static_cast<EditorApplication*>(delegate));
    const KeptEditorSettings kept{delegate};

    // The browser and the tablet's pane each give the editors they make an application of this kind.
    OfficeDocumentApplication opener;
    Ref<DocumentViewController> shellMade = make<DocumentViewController>();
    shellMade->setAppDelegate(&opener);
    Ref<DocumentViewController> alone = make<DocumentViewController>();
    DocumentEditorSettings* settings = shellMade->settings();
    DocumentEditorSettings* own = alone->settings();
    ASSERT_NE(settings, own);

    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // The editor's switches are stored by the application...
        settings->setDocumentWordCountEnabled(on);
        settings->setDocumentSpellCheckEnabled(!on);
        settings->SetDrawParagraphMarkers(on);
        settings->setDocumentWrapToScreenWidth(!on);
        EXPECT_EQ(delegate->getDocumentWordCountEnabled(), on);
        EXPECT_EQ(delegate->getDocumentSpellCheckEnabled(), !on);
        EXPECT_EQ(delegate->GetDrawParagraphMarkers(), on);
        EXPECT_EQ(delegate->getDocumentWrapToScreenWidth(), !on);
        // ...and what the application stores is what the editor reads.
        delegate->setDocumentWordCountEnabled(!on);
        delegate->SetDrawParagraphMarkers(!on);
        delegate->setDocumentWrapToScreenWidth(on);
        EXPECT_EQ(settings->getDocumentWordCountEnabled(), !on);
        EXPECT_EQ(settings->GetDrawParagraphMarkers(), !on);
        EXPECT_EQ(settings->getDocumentWrapToScreenWidth(), on ? 2 : 1);
    }
    delegate->setDefaultPaperSize(2);
    EXPECT_EQ(settings->getDefaultPaperSize(), 2);
    delegate->SetTrackChangesAuthorName(u"Reviewer A"_s.get());
    ASSERT_NE(settings->GetTrackChangesAuthorName(), nullptr);
    EXPECT_EQ(settings->GetTrackChangesAuthorName()->toUTF8(), "Reviewer A");

    // The editor made on its own leaves the application's settings alone.
    const bool stored = delegate->getDocumentWordCountEnabled();
    own->setDocumentWordCountEnabled(!stored);
    EXPECT_EQ(delegate->getDocumentWordCountEnabled(), stored);
    EXPECT_EQ(own->getDocumentWordCountEnabled(), !stored);
}

TEST(EditorApplication, TheShowPlaysOnTheApplicationsSecondScreen) {
    tsr::testing::ApplicationOverDocuments running;
    RozadeDirudAzaRazuzedi* delegate = running.delegate;
    ASSERT_NE(delegate, nullptr);
    PresentationViewController::setExternalWindowSource(nullptr);
    EXPECT_EQ(PresentationViewController::currentExternalWindow(), nullptr) << "one screen, no window";

    Ref<UIScreen> second = UIScreen::connectScreen({1920, 1080}, 1);
    running.app.host.advance(1);
    const Ref<UIWindow> external(PresentationViewController::currentExternalWindow());
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(external.get(), delegate->externalWindow());
    EXPECT_EQ(external->bounds().size.width, 1920);
    EXPECT_FALSE(external->isHidden());
    // The show's end lets the application's window go.
    PresentationViewController::disconnectCurrentExternalScreen();
    EXPECT_TRUE(external->isHidden());
    UIScreen::disconnectScreen(second.get());
    running.app.host.advance(1);
    EXPECT_EQ(PresentationViewController::currentExternalWindow(), nullptr);
}
