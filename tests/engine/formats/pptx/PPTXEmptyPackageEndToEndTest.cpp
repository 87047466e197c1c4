// A new package, empty and with one slide, saved to a file and checked by independent tools: the
// archive tests clean, every part is well-formed, check_lists.py finds the lists, relationships
// and parts consistent, LibreOffice opens it with the master's placeholders, body style and
// slide size, and a title typed into it in LibreOffice and saved again reads back through the
// package objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/presentation/SlideNotesText.h"

namespace tsr {
namespace {

// What LibreOffice 7.4 reads: one slide of 10 by 7.5 inches; a master page made from the layout,
// so its title frame stands where the layout's "Title 1" does (0.75, 2.33 inches; 8.5 by 1.61);
// outline styles from the master's body style, 32 pt at the first level; and the theme's colours.
// LibreOffice draws bullets with characters of its own, and reads the body style's level n + 1
// into its outline n from the second level on (a level 2 of 26 pt leaves outline 2 at 24 pt, a
// level 3 of 23 pt makes it 23 pt), so those lines are its reading, not the package's.
constexpr const char* kExpectedListing =
    "slides 1\n"
    "size 10.00 x 7.50\n"
    "master title at 0.75 2.33 size 8.50 1.61\n"
    "outline 1 bullet U+25CF size 32pt\n"
    "outline 2 bullet U+2013 size 24pt\n"
    "outline 3 bullet U+25CF size 20pt\n"
    "outline 4 bullet U+2013 size 20pt\n"
    "outline 5 bullet U+25CF size 20pt\n"
    "outline 6 bullet U+25CF size 20pt\n"
    "outline 7 bullet U+25CF size 20pt\n"
    "outline 8 bullet U+25CF size 20pt\n"
    "outline 9 bullet U+25CF size 20pt\n"
    "theme colour dk1 #000000\n"
    "theme colour lt1 #ffffff\n"
    "theme colour dk2 #1f497d\n"
    "theme colour lt2 #eeece1\n"
    "theme colour accent1 #4f81bd\n"
    "theme colour accent2 #c0504d\n"
    "theme colour accent3 #9bbb59\n"
    "theme colour accent4 #8064a2\n"
    "theme colour accent5 #4bacc6\n"
    "theme colour accent6 #f79646\n"
    "theme colour hlink #0000ff\n"
    "theme colour folHlink #800080\n";

std::string QuotedPath(const std::string& path) { return "'" + path + "'"; }

// The new package, with a slide when asked, saved at the path.
void SaveNewPackage(const std::string& path, bool withSlide) {
    auto package = make<PPTXDocument>();
    PPTXHelper::SetupEmptyPPTXDocument(package.get(), false);
    if (withSlide) {
        ASSERT_TRUE(package->GetPPTXPresentation()->NewSlide(0));
    }
    ASSERT_TRUE(package->SaveToFile(String::fromUTF8(path).get()));
}

TEST(PPTXEmptyPackageEndToEnd, SavedPackagesAreSoundForTheTools) {
    if (!testing::HaveCommand("unzip") || !testing::HaveCommand("xmllint"))
        GTEST_SKIP() << "unzip and xmllint are needed";
    const bool haveChecker = testing::HavePython() && testing::HavePythonModule("lxml");
    testing::TemporaryFolder folder;
    for (const bool withSlide : {false, true}) {
        SCOPED_TRACE(withSlide ? "with a slide" : "empty");
        const std::string path = folder.native(withSlide ? "slide.pptx" : "empty.pptx");
        SaveNewPackage(path, withSlide);
        const testing::ToolRun test = testing::RunShell("unzip -tq " + QuotedPath(path));
        EXPECT_EQ(0, test.status) << test.output;
        const std::string parts = folder.native(withSlide ? "slide" : "empty");
        ASSERT_EQ(0, testing::RunShell("unzip -qo " + QuotedPath(path) + " -d " + QuotedPath(parts)).status);
        const testing::ToolRun wellFormed =
            testing::RunShell("cd " + QuotedPath(parts) + " && find . -type f -print0 | xargs -0 xmllint --noout");
        EXPECT_EQ(0, wellFormed.status) << wellFormed.output;
        if (!haveChecker) continue;
        const testing::ToolRun lists =
            testing::RunPythonChecker(QuotedPath(testing::FixturePath("pptx/check_lists.py")) + " " + QuotedPath(path));
        EXPECT_EQ(0, lists.status) << lists.output;
    }
}

TEST(PPTXEmptyPackageEndToEnd, LibreOfficeShowsTheMasterAndKeepsATypedTitle) {
    if (!testing::HavePython() || !testing::HavePythonModule("lxml") || !testing::HaveCommand("soffice"))
        GTEST_SKIP() << "LibreOffice and python3 with lxml are needed";
    testing::TemporaryFolder folder;
    const std::string path = folder.native("new.pptx");
    SaveNewPackage(path, true);
    const std::string script = QuotedPath(testing::FixturePath("pptx/check_new_package.py"));
    const testing::ToolRun listing = testing::RunPythonChecker(script + " --lo-listing " + QuotedPath(path));
    ASSERT_EQ(0, listing.status) << listing.output;
    EXPECT_EQ(kExpectedListing, listing.output);

    if (!testing::HavePythonModule("uno")) GTEST_SKIP() << "python3 has no uno module";
    const std::string typed = folder.native("typed.pptx");
    const testing::ToolRun run = testing::RunPythonChecker(script + " --type-title 'Quarterly review' " +
                                                           QuotedPath(path) + " " + QuotedPath(typed));
    ASSERT_EQ(0, run.status) << run.output;
    auto package = make<PPTXDocument>();
    ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(typed).get()));
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    ASSERT_EQ(1u, presentation->GetSlideCount());
    std::string titles;
    XMLTag* tree = presentation->GetSlide(0)->GetRootTag()->GetSubTag(0)->GetSubTag(0);
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        const std::string type = testing::AttributeOf(OpenXMLHelper::GetShapePlaceholderTag(shape), u"type");
        if (type != "title" && type != "ctrTitle") continue;
        XMLTag* body = OpenXMLHelper::findDrawingChildNamed(shape, u"p:txBody");
        for (uint32_t p = 0; body && p < body->GetSubTagCount(); ++p)
            for (uint32_t r = 0; r < body->GetSubTag(p)->GetSubTagCount(); ++r)
                if (XMLTag* text = OpenXMLHelper::findDrawingChildNamed(body->GetSubTag(p)->GetSubTag(r), u"a:t"))
                    titles += text->GetCText(true)->toUTF8();
    }
    EXPECT_EQ("Quarterly review", titles);
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// A new deck's slide follows no master in the model, so notes typed into it make no notes page:
// nothing wrote them into the package, and the save lost them (the slide edit check found it).
// They are now written into the slide's notes part, which our reader and LibreOffice read.
TEST(PPTXEmptyPackageEndToEnd, NotesTypedIntoANewDecksSlideAreSaved) {
    Ref<PresentationDocument> deck = PPTXReaderWriter::NewPresentationForPPTX();
    ASSERT_TRUE(deck && deck->GetSlideCount() == 1);
    testing::TypeSlideNotes(deck.get(), 0, u"Speaker notes");
    ErrorOb error;
    Ref<Data> saved = PPTXReaderWriter::PresentationToPPTXData(deck.get(), &error, make<PresentationUIInfo>().get());
    ASSERT_TRUE(saved);
    ErrorOb readError;
    Ref<PresentationDocument> back =
        PPTXReaderWriter::PresentationFromPPTXData(saved.get(), &readError, make<PresentationUIInfo>().get());
    ASSERT_TRUE(back);
    EXPECT_EQ(testing::SlideNotesText(back.get(), 0), u"Speaker notes");

    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    testing::TemporaryFolder folder;
    ASSERT_TRUE(saved->writeToFile(folder.native("notes.pptx").c_str(), true));
    const testing::ToolRun listing = testing::RunPythonChecker(QuotedPath(testing::FixturePath("pptx/notes_texts.py")) +
                                                               " " + QuotedPath(folder.native("notes.pptx")));
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.output, "slide 1: Speaker notes\n");
}

}  // namespace
}  // namespace tsr
