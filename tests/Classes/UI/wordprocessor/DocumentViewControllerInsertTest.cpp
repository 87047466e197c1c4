// The word-processing editor's insert commands on the headless host: the tab-stop search,
// pictures refused for their size, the note dialog, and a scripted run on a tablet and a phone
// over a .docx and a .doc (breaks, a comment and a footnote typed in the dialog, a 3 x 3 table, a
// picture, a rectangle; the picture made inline and floating again, wrapped square, sent behind
// the text, 40 % transparent) whose saved files python-docx and lxml, or LibreOffice's flat XML
// export, read back (tests/fixtures/wpeditor/commands, see its NOTE).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/Choosers/InsertBreakViewController.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/InsertTextViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/WordEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The commands tests' editor on a copy of a word-processing fixture, with what the insertion
// checks ask of it.
struct InsertingEditor : CommandsEditorOnHost {
    explicit InsertingEditor(Size window = HeadlessHost::kTabletSize, const std::string& fixture = "python-docx.docx")
        : CommandsEditorOnHost("wpeditor/" + fixture, window) {}
    CoreTextPageView* active() const { return page() ? page()->GetActivePageView() : nullptr; }
    std::string path() const { return folder.native(name); }
    void caretAt(uint32_t offset) {
        Ref<DocumentRange> r = document()->newRange(offset, offset);
        page()->SelectRange(r.get());
    }
    // The hosted frame view whose object is a picture (or not), none when there is none.
    BaseOfficeDocumentFrameView* frameOf(bool picture) const {
        for (uint32_t slot = 0; page() && slot < page()->GetNumberOfCoreTextViews(); ++slot)
            if (CoreTextPageView* shown = page()->pageViewInSlot(slot))
                for (const Ref<BaseOfficeDocumentFrameView>& view : shown->viewObjects())
                    if ((dynamic_cast<TessaryImage*>(view->GetQuilletObjectBase()) != nullptr) == picture)
                        return view.get();
        return nullptr;
    }
    std::string readBack() const {
        const ToolRun run = RunPythonChecker(FixturePath("wpeditor/commands/read_insertions.py") + " '" + path() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

Ref<UIImage> stripedPicture(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const bool stripe = (i / 4 % width) / 8 % 2;
        bytes[i] = stripe ? 0x20 : 0xE0;
        bytes[i + 1] = 0x80;
        bytes[i + 2] = stripe ? 0xE0 : 0x20;
        bytes[i + 3] = 0xFF;
    }
    return UIImage::imageWithCGImage(
        graphics::Image::create(width, height, graphics::ImageFormat::ARGB32, width * 4, bytes.data(), bytes.size()));
}

Ref<TableProperties> threeByThree() {
    Ref<TableProperties> properties = make<TableProperties>();
    properties->numberOfNormalRows = 3;
    properties->numberOfNormalColumns = 3;
    return properties;
}

}  // namespace

TEST(WordEditorInsert, TheTabStopSearchSkipsTakenPlacesAndStartsAgainPastTheWidth) {
    struct Case {
        const char* name;
        std::vector<double> stops;
        double width;
        double expected;
    };
    // clang-format off
    const Case cases[] = {
        {"no stops",                 {},                      6.5, 0.25},
        {"two taken",                {0.25, 0.75},            6.5, 1.25},
        {"past the width",           {0.25, 0.75},            1.0, 0.45},
        {"nearly there is free",     {0.2500001},             6.5, 0.25},
        {"second round taken too",   {0.25, 0.75, 0.45},      1.0, 0.95},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(DocumentViewController::NonConflictingTabStopPosition(c.stops, c.width), c.expected);
    }
}

TEST(WordEditorInsert, PicturesTooLargeToHoldInsertNothing) {
    InsertingEditor e;
    ASSERT_NE(e.document(), nullptr);
    const uint32_t length = e.document()->GetGlyphLength();
    e.editor->imageAdded(stripedPicture(1, DocumentViewController::kMostPictureSide + 1).get());
    e.editor->imageAdded(nullptr);
    EXPECT_EQ(e.frameOf(true), nullptr);
    EXPECT_EQ(e.document()->GetGlyphLength(), length);
    EXPECT_FALSE(e.editor->IsDirty());
    // One just within the side limit goes in.
    e.editor->imageAdded(stripedPicture(1, DocumentViewController::kMostPictureSide).get());
    EXPECT_NE(e.frameOf(true), nullptr);
}

TEST(WordEditorInsert, TheInsertButtonsChooserHandsItsShapeToTheEditor) {
    InsertingEditor e;
    ASSERT_NE(e.document(), nullptr);
    e.editor->showNoteObjectChooser();
    e.host.runUntilIdle();
    UIPopoverController* popover = e.editor->popOverController();
    ASSERT_NE(popover, nullptr);
    auto* navigation = dynamic_cast<UINavigationController*>(popover->contentViewController());
    auto* chooser = navigation ? dynamic_cast<NewNoteObjectViewController*>(navigation->topViewController()) : nullptr;
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->delegate(), static_cast<NewNoteObjectViewControllerDelegate*>(e.editor.get()));
    Ref<QuilletRectangle> rectangle = make<QuilletRectangle>(nullptr);
    chooser->delegate()->shapeChosen(rectangle.get());
    e.host.runUntilIdle();
    EXPECT_NE(e.frameOf(false), nullptr);
    EXPECT_EQ(e.editor->popOverController(), nullptr) << "the chooser closed";
}

// The format bar's break button opens the break chooser in a popover; its "page break" row puts a
// page break at the caret and the chooser stays up for another.
TEST(WordEditorInsert, TheBreakButtonsChooserPutsAPageBreakAtTheCaret) {
    InsertingEditor e;
    ASSERT_NE(e.document(), nullptr);
    e.caretAt(5);
    const uint32_t length = e.document()->GetGlyphLength();
    e.editor->iPadBreakChanged();
    e.host.runUntilIdle();
    UIPopoverController* popover = e.editor->popOverController();
    ASSERT_NE(popover, nullptr);
    auto* navigation = dynamic_cast<UINavigationController*>(popover->contentViewController());
    auto* chooser = navigation ? dynamic_cast<InsertBreakViewController*>(navigation->topViewController()) : nullptr;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->viewDelegate(), static_cast<InsertBreakViewControllerDelegate*>(e.editor.get()));
    chooser->tableViewDidSelectRowAtIndexPath(chooser->tableView(), {0, 2});
    e.host.runUntilIdle();
    EXPECT_GT(e.document()->GetGlyphLength(), length);
    EXPECT_EQ(e.document()->GetOffsetOfFirstPageBreakFromOffset(0, e.document()->GetGlyphLength()), 5u)
        << "a page break where the caret was";
    EXPECT_TRUE(e.editor->IsDirty());
}

// The page view's edit menu opens the note dialog (a popover on a tablet, a modal screen on a
// phone); what is typed there goes in at the caret when done is pressed. An empty footnote or
// endnote adds nothing; a comment goes in whatever its text and turns the markup on.
TEST(WordEditorInsert, TheNoteDialogPutsWhatWasTypedAtTheCaret) {
    enum Kind { kFootnote, kEndnote, kComment };
    struct Case {
        const char* name;
        Size window;
        Kind kind;
        std::u16string typed;
        const char* title;
    };
    // clang-format off
    const Case cases[] = {
        {"tablet footnote",     HeadlessHost::kTabletSize, kFootnote, u"Tablet note.",  "Insert Footnote"},
        {"tablet empty comment", HeadlessHost::kTabletSize, kComment, u"",              "Insert Comment"},
        {"phone endnote",       HeadlessHost::kPhoneSize,  kEndnote,  u"Phone endnote.", "Insert Endnote"},
        {"phone empty footnote", HeadlessHost::kPhoneSize,  kFootnote, u"",              "Insert Footnote"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InsertingEditor e(c.window);
        ASSERT_NE(e.document(), nullptr);
        e.caretAt(5);
        const uint32_t length = e.document()->GetGlyphLength();
        if (c.kind == kFootnote) e.page()->insertFootnote();
        else if (c.kind == kEndnote) e.page()->insertEndnote();
        else e.page()->insertComment();
        e.host.runUntilIdle();
        UINavigationController* navigation = nullptr;
        if (c.window.width == HeadlessHost::kTabletSize.width) {
            ASSERT_NE(e.editor->popOverController(), nullptr);
            navigation = dynamic_cast<UINavigationController*>(e.editor->popOverController()->contentViewController());
        } else {
            EXPECT_EQ(e.editor->popOverController(), nullptr);
            navigation = dynamic_cast<UINavigationController*>(e.editor->modalViewController());
        }
        auto* dialog = navigation ? dynamic_cast<InsertTextViewController*>(navigation->topViewController()) : nullptr;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title()->toUTF8(), c.title);
        EXPECT_EQ(dialog->type(), int32_t(c.kind));
        ASSERT_NE(dialog->textView(), nullptr);
        if (!c.typed.empty()) ASSERT_TRUE(e.host.insertText(c.typed));
        // Typing in the dialog leaves the document alone until done.
        EXPECT_EQ(e.document()->GetGlyphLength(), length);
        ASSERT_NE(dialog->navigationItem()->rightBarButtonItem(), nullptr);
        ASSERT_TRUE(dialog->navigationItem()->rightBarButtonItem()->sendAction());
        e.host.advance(1);
        EXPECT_EQ(e.editor->popOverController(), nullptr);
        EXPECT_EQ(e.editor->modalViewController(), nullptr);
        if (c.kind == kComment) {
            EXPECT_TRUE(e.document()->AnyComments());
            EXPECT_TRUE(e.editor->GetShouldShowTrackChanges());
        } else if (c.typed.empty()) {
            EXPECT_EQ(e.document()->GetGlyphLength(), length) << "an empty note is not added";
        } else {
            EXPECT_GT(e.document()->GetGlyphLength(), length) << "the note's reference mark";
        }
    }
}

namespace {

bool onTablet(const InsertingEditor& e) {
    return e.host.window()->bounds().size.width > HeadlessHost::kPhoneSize.width;
}

// The note dialog the editor shows, as a popover's content or a modal screen.
InsertTextViewController* shownNoteDialog(InsertingEditor& e) {
    UIViewController* shown = e.editor->popOverController() ? e.editor->popOverController()->contentViewController()
                                                            : e.editor->modalViewController();
    auto* navigation = dynamic_cast<UINavigationController*>(shown);
    return navigation ? dynamic_cast<InsertTextViewController*>(navigation->topViewController()) : nullptr;
}

// Types into the open note dialog through the keyboard and presses its done button.
void typeNoteAndInsert(InsertingEditor& e, const std::u16string& text) {
    InsertTextViewController* dialog = shownNoteDialog(e);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(e.host.insertText(text));
    ASSERT_TRUE(dialog->navigationItem()->rightBarButtonItem()->sendAction());
    e.host.advance(1);
}

// A break at the caret: on a tablet from the format bar's break chooser, on a phone (whose bars
// have no break button) from the page view's edit menu, which offers the continuous section break.
void insertBreakAtCaret(InsertingEditor& e, bool pageBreak) {
    if (onTablet(e)) {
        e.editor->iPadBreakChanged();
        e.host.runUntilIdle();
        auto* navigation =
            e.editor->popOverController()
                ? dynamic_cast<UINavigationController*>(e.editor->popOverController()->contentViewController())
                : nullptr;
        auto* chooser =
            navigation ? dynamic_cast<InsertBreakViewController*>(navigation->topViewController()) : nullptr;
        ASSERT_NE(chooser, nullptr);
        chooser->tableViewDidSelectRowAtIndexPath(chooser->tableView(), {0, pageBreak ? 2u : 5u});
    } else if (pageBreak) {
        e.page()->insertPageBreak();
    } else {
        e.page()->insertSectionBreak();
    }
    e.host.runUntilIdle();
}

}  // namespace

// The scripted session on both devices and both formats: a next-page (tablet) or continuous
// (phone) section break and a page break, a comment and a footnote typed in the dialog, a 3 x 3
// table, a picture made inline and floating again, wrapped square, behind the text, 40 %
// transparent, and a rectangle. python-docx and lxml read the .docx; the .doc is read in
// LibreOffice's flat XML export, one conversion for both devices' files.
// A 4 × 4 table chosen at the end of a paragraph (a header row and column over 3 × 3, as the
// chooser's first style) shows whole at once: its overlay counts four rows and columns, and the
// window draws the empty table's five lines each way (a cell edge falling on a pixel's edge was
// left out, and the table looked 3 × 3), as it does once the pages are laid out again.
TEST(WordEditorInsert, AChosenTableIsDrawnWholeAtOnce) {
    InsertingEditor e;
    ASSERT_NE(e.document(), nullptr);
    e.caretAt(93);  // after "Last gamma."
    e.host.runUntilIdle();
    Ref<TableProperties> properties = threeByThree();
    properties->numberOfHeaderRows = 1;
    properties->numberOfHeaderColumns = 1;
    e.editor->tableChosen(properties.get());
    e.host.advance(1);
    TableSelectionOverlayView* overlay = e.page()->tableSelectionOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetNumberOfRows(), 4);
    EXPECT_EQ(overlay->GetNumberOfColumns(), 4);
    // The overlay stands 25 points out from the table on every side.
    const Rect around = overlay->convertRectToView(overlay->bounds(), nullptr);
    const Rect table{{around.origin.x + 25, around.origin.y + 25}, {around.size.width - 50, around.size.height - 50}};
    e.page()->deselectSelectedTable(false);
    e.host.advance(1);
    e.host.composeAll();
    const std::vector<double> atOnce = GreyOfImage(*e.host.image());
    const Size size = e.host.window()->bounds().size;
    const uint32_t W = uint32_t(size.width);
    // The lines across the table one way: runs of neighbouring pixel columns (or rows) at least a
    // quarter dark over the table's other side, the cell edges' dashes.
    const auto linesAcross = [&](bool vertical) {
        const int from = int(std::floor(vertical ? table.origin.x : table.origin.y)) - 2;
        const int to =
            int(std::ceil(vertical ? table.origin.x + table.size.width : table.origin.y + table.size.height)) + 2;
        const int a = int(vertical ? table.origin.y : table.origin.x) + 2;
        const int b = int(vertical ? table.origin.y + table.size.height : table.origin.x + table.size.width) - 2;
        int lines = 0;
        bool inLine = false;
        for (int i = from; i <= to; ++i) {
            int dark = 0;
            for (int j = a; j < b; ++j)
                if (atOnce[size_t(vertical ? j : i) * W + size_t(vertical ? i : j)] < 160) ++dark;
            const bool line = dark * 4 >= b - a;
            if (line && !inLine) ++lines;
            inLine = line;
        }
        return lines;
    };
    EXPECT_EQ(linesAcross(true), 5) << "column edges";
    EXPECT_EQ(linesAcross(false), 5) << "row edges";
    DocumentInfo* info = e.page()->documentInfo();
    info->invalidateLayoutFrom(info->GetPageInfo(0, false));
    e.page()->ReLayOututVisiblePages();
    e.host.advance(1);
    e.host.composeAll();
    const std::vector<double> laidAgain = GreyOfImage(*e.host.image());
    EXPECT_GE(StructuralSimilarity(atOnce, laidAgain, W, uint32_t(size.height)), 0.999);
}

TEST(WordEditorInsert, ScriptedInsertionsSaveWhatIndependentReadersFind) {
    if (RunPythonChecker("-c 'import docx, lxml'").status != 0) GTEST_SKIP() << "python-docx or lxml is missing";
    struct Session {
        const char* name;
        Size window;
        const char* fixture;
    };
    TemporaryFolder saved;
    std::vector<std::string> savedDocs;
    for (const Session s : {Session{"tablet-docx", HeadlessHost::kTabletSize, "python-docx.docx"},
                            Session{"phone-docx", HeadlessHost::kPhoneSize, "python-docx.docx"},
                            Session{"tablet-doc", HeadlessHost::kTabletSize, "lo.doc"},
                            Session{"phone-doc", HeadlessHost::kPhoneSize, "lo.doc"}}) {
        SCOPED_TRACE(s.name);
        const bool docx = std::string(s.fixture).ends_with(".docx");
        InsertingEditor e(s.window, s.fixture);
        ASSERT_NE(e.document(), nullptr);
        // From the end backwards, so that each offset is the fixture's own.
        e.caretAt(62);
        insertBreakAtCaret(e, false);
        e.caretAt(30);
        insertBreakAtCaret(e, true);
        Ref<DocumentRange> beta = e.document()->newRange(6, 10);
        e.page()->SelectRange(beta.get());
        e.page()->insertComment();
        e.host.runUntilIdle();
        typeNoteAndInsert(e, u"A comment on beta.");
        e.caretAt(5);
        e.page()->insertFootnote();
        e.host.runUntilIdle();
        typeNoteAndInsert(e, u"Typed in the dialog.");

        e.caretAt(0);
        e.editor->tableChosen(threeByThree().get());
        e.host.runUntilIdle();
        e.editor->imageAdded(stripedPicture(64, 32).get());
        e.host.runUntilIdle();
        ASSERT_NE(e.frameOf(true), nullptr) << "the picture arrives floating";
        Ref<QuilletRectangle> rectangle = make<QuilletRectangle>(nullptr);
        e.editor->shapeChosen(rectangle.get());
        e.host.runUntilIdle();
        ASSERT_NE(e.frameOf(false), nullptr);

        // Inline first: saved as an inline drawing.
        e.editor->SetIsFloating(false, e.frameOf(true), -1);
        e.host.runUntilIdle();
        EXPECT_EQ(e.frameOf(true), nullptr);
        ASSERT_NE(e.page()->GetSelectedInlineImage(), nullptr);
        std::string read;
        if (docx) {
            ASSERT_TRUE(e.editor->save());
            read = e.readBack();
            EXPECT_NE(read.find("tables 1\ngrid 3 3\n"), std::string::npos) << read;
            EXPECT_NE(read.find("inline-pictures 1\nanchored-pictures 0\n"), std::string::npos) << read;
        }

        // Floating again, wrapped square, behind the text, 40 % transparent.
        e.editor->SetIsFloating(true, nullptr, 1);
        e.host.runUntilIdle();
        BaseOfficeDocumentFrameView* picture = e.frameOf(true);
        ASSERT_NE(picture, nullptr);
        e.editor->SetWrapType(1, picture);
        EXPECT_EQ(e.editor->GetWrapType(picture), 1);
        e.active()->setActiveFrameView(picture);
        e.editor->SetZOrder(0, picture);
        e.editor->TransparencyChanged(0.6f, picture);
        FloatingItem* item = e.editor->FloatingItemForFrameView(picture);
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->GetOpacity(), 0.6, 1e-6);
        // A panel value that is no number leaves it.
        e.editor->TransparencyChanged(std::nanf(""), picture);
        EXPECT_NEAR(item->GetOpacity(), 0.6, 1e-6);
        ASSERT_TRUE(e.editor->save());
        if (!docx) {
            const std::string kept = saved.native(std::string(s.name) + ".doc");
            std::filesystem::copy_file(e.path(), kept);
            savedDocs.push_back(kept);
            continue;
        }
        read = e.readBack();
        EXPECT_NE(read.find("inline-pictures 0\nanchored-pictures 1\nanchored-picture wrap=square behind=1\n"),
                  std::string::npos)
            << read;
        EXPECT_NE(read.find("shapes 1"), std::string::npos) << read;
        EXPECT_NE(read.find("grid 3 3"), std::string::npos) << read;
        EXPECT_NE(read.find("page-breaks 1\nsections 2\n"), std::string::npos) << read;
        EXPECT_NE(read.find("footnote Typed in the dialog.\n"), std::string::npos) << read;
        EXPECT_NE(read.find("comment A comment on beta.\n"), std::string::npos) << read;
    }
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is missing: the saved .doc files are not read back";
    std::string arguments = FixturePath("wpeditor/commands/read_fodt_insertions.py");
    for (const std::string& doc : savedDocs) arguments += " '" + doc + "'";
    const ToolRun run = RunPythonChecker(arguments);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* device : {"tablet", "phone"}) {
        SCOPED_TRACE(device);
        const std::string head = std::string("file ") + device + "-doc.doc\n";
        const size_t from = run.output.find(head);
        ASSERT_NE(from, std::string::npos) << run.output;
        const size_t to = run.output.find("file ", from + head.size());
        const std::string read = run.output.substr(from, to == std::string::npos ? std::string::npos : to - from);
        for (const char* fact : {"tables 1\ngrid 3 3\n", "inline-pictures 0\nanchored-pictures 1\n",
                                 "anchored-picture wrap=square behind=1\n", "shapes 1\n", "page-breaks 1\n",
                                 "footnote Typed in the dialog.\n", "comment A comment on beta.\n"})
            EXPECT_NE(read.find(fact), std::string::npos) << fact << " in\n" << read;
        // A next-page section starts a page style there; a continuous one is a section of the text.
        EXPECT_NE(read.find(std::string(device) == "tablet" ? "page-style-starts 1\n" : "text-sections 1\n"),
                  std::string::npos)
            << read;
    }
}
