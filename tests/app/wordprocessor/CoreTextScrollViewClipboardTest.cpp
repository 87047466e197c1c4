// The document view's clipboard, edit menu and object selection on the headless host, over the
// documents of tests/fixtures/docview/clipboard: the items the menu offers in each state, the
// pasteboard items each kind of selection writes and which of them a paste prefers, other
// programs' text and pictures under the management policy, the insert commands' messages, the
// writing direction, and which object a tap selects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/foundation/InputLanguage.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIMenuController.h"
#include "tests/app/wordprocessor/DocViewClipboardSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

namespace tsr {
namespace {

using testing::ClipboardDocSession;
using testing::pasteboardSummary;
using Region = _table_region;

const char* const kMenuActions[] = {"select:",
                                    "selectAll:",
                                    "cut:",
                                    "copy:",
                                    "paste:",
                                    "delete:",
                                    "insertFootnote:",
                                    "insertTab:",
                                    "insertPageBreak:",
                                    "openFieldURL:",
                                    "acceptSelectedChange:",
                                    "ShowTrackChangeReviewPane:",
                                    "makeTextWritingDirectionRightToLeft:",
                                    "makeTextWritingDirectionLeftToRight:",
                                    "spellCorrectionChosen0:"};

std::string offeredActions(CoreTextScrollView* view) {
    std::string out;
    for (const char* action : kMenuActions)
        if (view->canPerformAction(action, nullptr)) out += std::string(out.empty() ? "" : " ") + action;
    return out;
}

// An input language for the run of one test, put back after it.
struct ScopedInputLanguage {
    explicit ScopedInputLanguage(const char16_t* language) {
        SetCurrentInputModeLanguage(String::literal(language).get());
    }
    ~ScopedInputLanguage() { SetCurrentInputModeLanguage(String::literal(u"en").get()); }
};

TEST(DocViewEditMenu, OffersItsItemsPerState) {
    struct Case {
        const char* name;
        std::function<void(ClipboardDocSession&)> state;
        const char* offered;
    };
    auto rtlParagraph = [](ClipboardDocSession& s) {
        s.caretAt(s.find(u"Last paragraph"));
        s.info()->insertionPoint()->GetParagraph()->SetRTL(true);
    };
    TrackChangeInfo change;
    const std::vector<Case> cases = {
        {"caret", [](ClipboardDocSession& s) { s.caretAt(s.find(u"end.")); },
         "select: selectAll: paste: insertTab: insertPageBreak:"},
        {"range", [](ClipboardDocSession& s) { s.select(s.find(u"bold"), s.find(u" and")); },
         "cut: copy: paste: insertFootnote:"},
        {"whole table in the overlay", [](ClipboardDocSession& s) { s.selectInTable(s.find(u"A1"), {}); },
         "select: selectAll: copy: paste: delete:"},
        {"overlay row",
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {1, 0, 1, 2, true, false});
         },
         "cut: copy: paste: delete:"},
        {"overlay column",
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {0, 1, 2, 1, false, true});
         },
         "delete:"},
        {"overlay cell",
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {0, 0, 1, 1, false, false});
         },
         "cut: copy: paste: delete:"},
        {"tracked change",
         [&](ClipboardDocSession& s) {
             s.caretAt(s.find(u"end."));
             s.view->setSelectedTrackChange(&change);
         },
         "acceptSelectedChange:"},
        {"hyperlink field", [](ClipboardDocSession& s) { s.tap(s.find(u"example") + 2); }, "openFieldURL:"},
        {"misspelling (the spelling part answers)",
         [](ClipboardDocSession& s) {
             s.caretAt(s.find(u"end."));
             s.view->spellingMenuQuery = [](const std::string& action) -> std::optional<bool> {
                 return action.starts_with("spellCorrectionChosen") || action == "noReplacementsFound:";
             };
         },
         "spellCorrectionChosen0:"},
        {"right-to-left keyboard, left-to-right paragraph",
         [](ClipboardDocSession& s) {
             SetCurrentInputModeLanguage(String::literal(u"he").get());
             s.caretAt(s.find(u"end."));
         },
         "select: selectAll: paste: insertTab: insertPageBreak: makeTextWritingDirectionRightToLeft:"},
        {"right-to-left keyboard, right-to-left paragraph",
         [&](ClipboardDocSession& s) {
             SetCurrentInputModeLanguage(String::literal(u"ar").get());
             rtlParagraph(s);
         },
         "select: selectAll: paste: insertTab: insertPageBreak: makeTextWritingDirectionLeftToRight:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        ScopedInputLanguage english(u"en");
        c.state(s);
        EXPECT_EQ(offeredActions(s.view.get()), c.offered);
        s.view->setSelectedTrackChange(nullptr);
    }
}

TEST(DocViewEditMenu, ShowsItsItemsWherePointedAndNotWhenReadOnly) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    UIMenuController* menu = UIMenuController::sharedMenuController();
    s.caretAt(s.find(u"end."));
    s.view->showMenuWithDelay();
    EXPECT_TRUE(s.view->willShowMenu());
    EXPECT_FALSE(menu->isMenuVisible());
    s.host.advance(0.5);
    EXPECT_FALSE(s.view->willShowMenu());
    ASSERT_TRUE(menu->isMenuVisible());
    std::vector<std::string> custom;
    for (const Ref<UIMenuItem>& item : menu->menuItems()) custom.push_back(item->action());
    EXPECT_EQ(custom.size(), 11u);
    EXPECT_EQ(menu->shownActions(),
              (std::vector<std::string>{"paste:", "select:", "selectAll:", "insertTab:", "insertPageBreak:",
                                        "insertColumnBreak:", "insertSectionBreak:"}));
    s.view->hideMenuIfShowing();
    EXPECT_FALSE(menu->isMenuVisible());
    // The animated caret scroll that hid the menu brings it back at its end.
    s.view->setReshowMenuAfterScroll(true);
    s.view->scrollViewDidEndScrollingAnimation();
    EXPECT_TRUE(menu->isMenuVisible());
    EXPECT_FALSE(s.view->GetReshowMenuAfterScroll());
    s.view->hideMenu();
    s.view->setReadOnly(true);
    s.view->showMenu();
    EXPECT_FALSE(menu->isMenuVisible());
}

// The mean darkness of the window's picture over the rectangle (window points, scale 1).
double darknessOfWindowIn(HeadlessHost& host, const Rect& area) {
    host.composeAll();
    Ref<graphics::Image> part = host.image()->createWithImageInRect(area);
    if (!part) return 0;
    const std::vector<double> grey = testing::GreyOfImage(*part);
    double dark = 0;
    for (double g : grey) dark += 1 - g / 255;
    return grey.empty() ? 0 : dark / double(grey.size());
}

// Typing hides the menu at once: the key's own frame no longer shows the strip. A touch's start
// hides it animated, the strip fading out over the next moments.
TEST(DocViewEditMenu, TypingHidesTheMenuAtOnceATouchFadesIt) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    UIMenuController* menu = UIMenuController::sharedMenuController();
    s.caretAt(s.find(u"end."));
    s.view->showMenu();
    ASSERT_TRUE(menu->isMenuVisible());
    const Rect strip = menu->menuFrame();
    ASSERT_GT(strip.size.width, 0);
    const double shown = darknessOfWindowIn(s.host, strip);
    EXPECT_GT(shown, 0.5) << "the strip is dark where it shows";

    ASSERT_TRUE(s.host.insertText(u"x"));
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_LT(darknessOfWindowIn(s.host, strip), shown / 3) << "the key's frame still shows the menu";

    s.view->showMenu();
    ASSERT_TRUE(menu->isMenuVisible());
    const Rect again = menu->menuFrame();
    s.view->hideMenu(true);
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_GT(darknessOfWindowIn(s.host, again), 0.5) << "an animated hide fades, it does not vanish";
    s.host.advance(0.5);
    EXPECT_LT(darknessOfWindowIn(s.host, again), shown / 3);
}

TEST(DocViewClipboard, EachSelectionKindWritesItsTypes) {
    struct Case {
        const char* name;
        std::function<void(ClipboardDocSession&)> select;
        std::vector<std::string> types;  // without byte counts; empty: the pasteboard kept
    };
    const std::string doc = "com.veltrane.scrivel.2";
    const std::vector<Case> cases = {
        {"range",
         [](ClipboardDocSession& s) { s.select(s.find(u"bold"), s.find(u" end")); },
         {doc, "public.utf8-plain-text"}},
        {"whole table", [](ClipboardDocSession& s) { s.selectInTable(s.find(u"A1"), {}); }, {doc}},
        {"row (the first of those selected)",
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {0, 0, 2, 2, true, false});
         },
         {doc + ".tablerow"}},
        {"cell",
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {1, 1, 1, 1, false, false});
         },
         {doc + ".tablecell"}},
        {"column",
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {0, 0, 2, 1, false, true});
         },
         {}},
        {"caret", [](ClipboardDocSession& s) { s.caretAt(s.find(u"end")); }, {}},
        {"picture (its glyph)",
         [](ClipboardDocSession& s) { s.tap(s.find(u"Picture: ") + 9); },
         {doc, "public.utf8-plain-text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        const Ref<Data> before = Data::create("kept", 4);
        Pasteboard::generalPasteboard()->setData(before.get(), u"org.example.kept");
        c.select(s);
        s.view->copy(nullptr);
        std::vector<std::string> types;
        for (const PasteboardItem& item : Pasteboard::generalPasteboard()->items())
            types.push_back(String::create(item.type)->toUTF8());
        EXPECT_EQ(types, c.types.empty() ? std::vector<std::string>{"org.example.kept"} : c.types);
    }
}

// The selection (the source's "bold words and italic words") copied, checked as plain text, and
// pasted before "Last paragraph"; answers where it went.
uint32_t copyThenPasteBeforeTheLastParagraph(ClipboardDocSession& s) {
    s.view->copy(nullptr);
    const Ref<Data> plain = Pasteboard::generalPasteboard()->dataForPasteboardType(kUTTypeUTF8PlainText);
    EXPECT_TRUE(plain);
    if (plain)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain->bytes()), plain->length()),
                  "bold words and italic words\r\n");
    const uint32_t at = s.find(u"Last paragraph");
    s.caretAt(at);
    s.view->paste(nullptr);
    EXPECT_EQ(s.text().substr(at, 27), u"bold words and italic words");
    return at;
}

TEST(DocViewClipboard, ARangeGoesOutAsItsTextAndComesBackFormatted) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    s.select(s.find(u"bold"), s.find(u" end"));
    const uint32_t at = copyThenPasteBeforeTheLastParagraph(s);
    EXPECT_EQ(s.info()->insertionPoint()->GetGlyphOffset(), at + 27);
    // One undo takes the paste away.
    s.view->SetUndoBoundary();
    s.document->GetUndoManager()->Undo(nullptr);
    EXPECT_EQ(s.text().find(u"bold words and italic wordsLast"), std::u16string::npos);
}

// A selection whose ends came in the other order (a handle dragged past the other, a range the
// text input handed over end first) copies and pastes the same text as the range in order, also
// when the paste replaces it.
TEST(DocViewClipboard, AReversedRangeCopiesAndPastesLikeTheSameRangeInOrder) {
    struct Case {
        const char* name;
        bool reversed;
        bool viaTextInput;  // through setSelectedTextRange, else the layout's selection
    };
    const Case cases[] = {{"in order", false, false}, {"reversed", true, false}, {"reversed, text input", true, true}};
    std::u16string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        const uint32_t from = s.find(u"bold"), to = s.find(u" end");
        auto selectIt = [&] {
            const uint32_t a = c.reversed ? to : from, b = c.reversed ? from : to;
            Ref<DocumentRange> range = s.document->newRange(a, b);
            if (c.viaTextInput) {
                Ref<CoreTextRange> wrapped = make<CoreTextRange>(range.get());
                s.view->setSelectedTextRange(wrapped.get());
            } else {
                s.info()->SetSelectionRange(range.get());
            }
        };
        selectIt();
        copyThenPasteBeforeTheLastParagraph(s);
        // Pasted over itself, the selection gives way to the same text.
        const std::u16string before = s.text();
        selectIt();
        s.view->paste(nullptr);
        EXPECT_EQ(s.text(), before);
        if (expected.empty()) expected = s.text();
        EXPECT_EQ(s.text(), expected);
    }
}

TEST(DocViewClipboard, PasteOverASelectionIsOneUndoStepWithTheDeletion) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    s.select(s.find(u"italic"), s.find(u" end"));
    s.view->copy(nullptr);
    s.view->SetUndoBoundary();
    s.select(s.find(u"Last"), s.find(u" paragraph."));
    s.view->paste(nullptr);
    EXPECT_TRUE(s.has(u"italic words paragraph."));
    s.view->SetUndoBoundary();
    s.document->GetUndoManager()->Undo(nullptr);
    EXPECT_TRUE(s.has(u"Last paragraph."));
    EXPECT_FALSE(s.has(u"italic words paragraph."));
}

TEST(DocViewClipboard, PastePrefersTheRowOverTheDocumentType) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    s.selectInTable(s.find(u"A1"), {1, 0, 1, 2, true, false});
    s.view->copy(nullptr);
    const Ref<Data> row =
        Pasteboard::generalPasteboard()->dataForPasteboardType(CoreTextScrollView::kTableRowPasteboardType);
    ASSERT_TRUE(row);
    Ref<Data> words = Data::create("\x41\x00", 2);
    Pasteboard::generalPasteboard()->setData(words.get(), CoreTextScrollView::kDocumentPasteboardType);
    Pasteboard::generalPasteboard()->addItem(row.get(), CoreTextScrollView::kTableRowPasteboardType);
    // Outside a table the row becomes a table of its own at the caret.
    s.view->hideSelectionOverlayForTable(false);
    const uint32_t at = s.find(u"Last paragraph");
    s.caretAt(at);
    s.view->paste(nullptr);
    // The second row once more, after the caret, and nothing of the document item.
    EXPECT_GE(s.text().rfind(u"A2"), at);
    EXPECT_NE(s.text().find(u"A2"), s.text().rfind(u"A2"));
    EXPECT_TRUE(s.has(u"B2\aLast paragraph") || s.has(u"B2\rLast paragraph") || s.text().rfind(u"B2") > at);
}

TEST(DocViewClipboard, OtherProgramsTextAndPicturesFollowThePolicy) {
    const char* home = std::getenv("TESSARY_HOME");
    ASSERT_TRUE(home);
    const std::string preferences = std::string(home) + "/Library/Preferences";
    std::filesystem::create_directories(preferences);
    const std::string policy = preferences + "/management.plist";
    ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, true);
    std::vector<uint8_t> jpeg;
    {
        auto p = make<Picture>(8, 6, PixelLayout::RGB, std::vector<uint8_t>(8 * 6 * 3, 90));
        const Ref<Data> png = picture::EncodePictureAsPNG(p.get());
        jpeg.assign(png->bytes(), png->bytes() + png->length());
    }
    for (const bool forbidden : {false, true}) {
        SCOPED_TRACE(forbidden ? "forbidden" : "allowed");
        testing::WriteFileText(policy, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                                   "<dict><key>features</key><dict><key>0x64</key><") +
                                           (forbidden ? "false" : "true") + "/></dict></dict></plist>\n");
        ClipboardDocSession s("target.docx");
        ASSERT_TRUE(s.document);
        // Plain text from another program, only under the plain type, with letters beyond ASCII.
        const std::string utf8 = "Fremd \xC3\xA9t\xC3\xA9 \xE6\x97\xA5";
        const Ref<Data> text = Data::create(utf8.data(), utf8.size());
        Pasteboard::generalPasteboard()->setData(text.get(), u"public.plain-text");
        s.caretAt(s.find(u"Target last"));
        s.view->paste(nullptr);
        EXPECT_EQ(s.has(u"Fremd \u00e9t\u00e9 \u65e5"), !forbidden);
        // A picture.
        const Ref<Data> picture = Data::create(jpeg);
        Pasteboard::generalPasteboard()->setData(picture.get(), u"public.png");
        const uint32_t length = s.document->GetGlyphLength();
        s.caretAt(s.find(u"Target first"));
        s.view->paste(nullptr);
        EXPECT_EQ(s.document->GetGlyphLength(), forbidden ? length : length + 1);
        // Our own type is taken whatever the policy says.
        const uint32_t second = s.find(u"Target second");
        s.select(second, s.find(u" paragraph.", second));
        s.view->copy(nullptr);
        s.caretAt(s.find(u"Target last"));
        s.view->paste(nullptr);
        EXPECT_TRUE(s.has(u"Target secondTarget last")) << String::create(s.text())->toUTF8();
    }
    std::filesystem::remove(policy);
}

TEST(DocViewClipboard, WhatDoesNotReadWholeLeavesTheDocumentAsItWas) {
    std::vector<uint8_t> oversize;
    {
        // A PNG header announcing a picture wider than any surface.
        auto p = make<Picture>(20000, 1, PixelLayout::RGB, std::vector<uint8_t>(20000 * 3, 1));
        const Ref<Data> png = picture::EncodePictureAsPNG(p.get());
        oversize.assign(png->bytes(), png->bytes() + png->length());
    }
    struct Case {
        const char* name;
        std::u16string type;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"document type cut short",
         std::u16string(CoreTextScrollView::kDocumentPasteboardType),
         {0, 0, 0, 0, 9, 0, 0, 0, 1}},
        {"row type with a huge count",
         std::u16string(CoreTextScrollView::kTableRowPasteboardType),
         {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"cell type of noise", std::u16string(CoreTextScrollView::kTableCellPasteboardType), {0xDE, 0xAD, 0xBE, 0xEF}},
        {"a picture that says it is too wide", u"public.png", oversize},
        {"a JPEG that is only its marker", u"public.jpeg", {0xFF, 0xD8, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("target.docx");
        ASSERT_TRUE(s.document);
        const std::u16string before = s.text();
        const Ref<Data> data = Data::create(c.bytes);
        Pasteboard::generalPasteboard()->setData(data.get(), c.type);
        s.caretAt(s.find(u"Target second"));
        EXPECT_FALSE(s.view->PasteAtDocumentPosition(s.info()->insertionPoint()));
        EXPECT_EQ(s.text(), before);
    }
}

TEST(DocViewClipboard, DeleteAndCutInTheOverlay) {
    struct Case {
        const char* name;
        Region region;
        bool cut;
        std::vector<std::u16string> kept, gone;
    };
    const std::vector<Case> cases = {
        {"delete the first selected row", {0, 0, 2, 2, true, false}, false, {u"A2", u"B2"}, {u"A1", u"B1"}},
        {"delete the first selected column", {0, 0, 2, 1, false, true}, false, {u"B1", u"B2"}, {u"A1", u"A2"}},
        {"delete with a cell selected: the table", {1, 1, 1, 1, false, false}, false, {}, {u"A1", u"B2"}},
        {"cut a row", {1, 0, 1, 2, true, false}, true, {u"A1", u"B1"}, {u"A2", u"B2"}},
        // Nothing goes to the pasteboard for a column, so nothing is taken away.
        {"cut a column", {0, 0, 2, 1, false, true}, true, {u"A1", u"A2", u"B1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        s.selectInTable(s.find(u"A1"), c.region);
        if (c.cut) s.view->cut(nullptr);
        else s.view->delete_(nullptr);
        for (const std::u16string& t : c.kept) EXPECT_TRUE(s.has(t)) << String::create(t)->toUTF8();
        for (const std::u16string& t : c.gone) EXPECT_FALSE(s.has(t)) << String::create(t)->toUTF8();
        EXPECT_TRUE(s.has(u"After the grid."));
    }
}

// A section break chosen from the menu right after a table ends the section with an empty
// paragraph of its own: it stays on the table's page, the next section starts the next page, and no
// page holds the break alone. LibreOffice counts the saved .docx's pages the same.
TEST(DocViewEditMenu, ASectionBreakAfterATableStaysOnTheTablesPage) {
    const bool soffice = testing::HaveCommand("soffice") && testing::HaveCommand("pdfinfo");
    testing::TemporaryFolder folder;
    for (const char* fixture : {"source.docx", "source.doc"}) {
        SCOPED_TRACE(fixture);
        ClipboardDocSession s(fixture);
        ASSERT_TRUE(s.document);
        s.view->CalculatePageCount();
        const int pagesBefore = s.info()->GetPageCount();
        s.caretAt(s.find(u"After the grid."));
        ASSERT_TRUE(s.view->canPerformAction("insertSectionBreak:", nullptr));
        s.view->performAction("insertSectionBreak:", nullptr);
        s.view->CalculatePageCount();
        ASSERT_EQ(s.document->GetSectionCount(), 2u);
        EXPECT_EQ(s.info()->GetPageCount(), pagesBefore + 1);
        const uint32_t sectionEnd = s.document->GetSection(0)->GetGlyphLength();
        CoreTextPageInfo* first = s.info()->GetPageInfo(0, true);
        ASSERT_TRUE(first && first->pageContinuationInfo());
        EXPECT_EQ(first->pageContinuationInfo()->GetFirstDocumentPosition()->GetGlyphOffset(), sectionEnd)
            << "the table's page ends with its section";
        for (int n = 0; n < s.info()->GetPageCount(); ++n)
            EXPECT_FALSE(s.info()->GetPageInfo(n, true)->placedNothing()) << "page " << n + 1;
        EXPECT_EQ(s.pageOf(s.find(u"After the grid."))->pageNumber(), 1);
        if (!soffice) continue;
        // Saved in its own format, as the editor saves it.
        const bool doc = std::string(fixture).ends_with(".doc");
        const std::string stem = doc ? "break-doc" : "break-docx", saved = stem + (doc ? ".doc" : ".docx");
        const Ref<String> path = folder.engine(saved);
        ASSERT_TRUE(doc ? DOCReaderWriter::DocumentToDOCFile(s.document.get(), path.get(), nullptr, nullptr)
                        : DOCXReaderWriter::DocumentToDOCXFile(s.document.get(), path.get(), nullptr, nullptr));
        const testing::ToolRun convert = testing::RunShell(
            "timeout -k 10 600 soffice -env:UserInstallation=file://" + folder.native("profile") +
            " --headless --convert-to pdf --outdir '" + folder.native("pdf") + "' '" + folder.native(saved) + "'");
        ASSERT_EQ(convert.status, 0) << convert.output;
        const std::vector<std::string> sizes =
            testing::PDFPageSizesOf(testing::PDFInfoOf(folder.native("pdf/" + stem + ".pdf")));
        EXPECT_EQ(int(sizes.size()), s.info()->GetPageCount()) << "LibreOffice's pages of the saved file";
    }
    if (!soffice) GTEST_SKIP() << "LibreOffice or pdfinfo is not installed: the saved files were not counted";
}

TEST(DocViewEditMenu, InsertCommandsReachTheOwnerWithTheSelection) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    const uint32_t from = s.find(u"bold"), to = s.find(u" and");
    s.select(from, to);
    s.owner.heard.clear();
    for (const char* action : {"insertFootnote:", "insertEndnote:", "insertComment:"})
        s.view->performAction(action, nullptr);
    // Even while the overlay is shown the commands go through.
    s.selectInTable(s.find(u"A1"), {});
    s.caretAt(s.find(u"end."));
    s.owner.heard.clear();
    for (const char* action : {"insertTab:", "insertPageBreak:", "insertColumnBreak:", "insertSectionBreak:"})
        s.view->performAction(action, nullptr);
    EXPECT_EQ(s.owner.content(), (std::vector<std::string>{"break0", "contentAdded", "break2", "break3", "break4"}));
    ClipboardDocSession t("source.docx");
    t.select(from, to);
    t.owner.heard.clear();
    t.view->insertFootnote();
    t.view->insertEndnote();
    t.view->insertComment();
    // The note marks go at the range's end, not its start.
    const std::string end = std::to_string(to);
    EXPECT_EQ(t.owner.content(), (std::vector<std::string>{"footnote@" + end, "endnote@" + std::to_string(to),
                                                           "comment@" + std::to_string(from) + "-" + end}));
}

TEST(DocViewWritingDirection, MarksTheParagraphsTheRangeTouches) {
    struct Case {
        const char* name;
        const char16_t* from;
        const char16_t* to;  // the range ends at its start
        std::vector<bool> rtl;  // "Plain start", "After the grid", "Picture", "Link"
    };
    const std::vector<Case> cases = {
        {"within one paragraph", u"After the", u"grid.", {false, true, false, false}},
        {"over two, ending at the start of a third", u"After the", u"Link:", {false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        s.select(s.find(c.from), s.find(c.to));
        s.view->makeTextWritingDirectionRightToLeft(nullptr);
        std::vector<bool> got;
        for (const char16_t* p : {u"Plain start", u"After the grid", u"Picture", u"Link"})
            got.push_back(s.document->newOffsetPosition(s.find(p))->GetParagraph()->GetRTL());
        EXPECT_EQ(got, c.rtl);
        s.view->makeTextWritingDirectionLeftToRight(nullptr);
        EXPECT_FALSE(s.document->newOffsetPosition(s.find(u"After the grid"))->GetParagraph()->GetRTL());
    }
}

// A paragraph of a .doc turned right to left keeps its indents at its start and end: the file's
// physical left and right indents change sides with the direction. Read back by us, the paragraph
// has the indents it had; read by LibreOffice, it has those of the same paragraph written right
// to left from the start (rtl_reference.docx, see the NOTE of tests/fixtures/docview/direction).
// The indented paragraph of the fixture turned right to left from the menu, saved and read back,
// then turned back; LibreOffice's reading of the turned file is compared with the reference's.
void turnADocParagraphAndBack(const std::string& fixture, bool libreOffice) {
    ClipboardDocSession s(fixture);
    ASSERT_TRUE(s.document);
    auto indents = [](Document1* document, uint32_t at) {
        Paragraph1* paragraph = document->newOffsetPosition(at)->GetParagraph();
        MarginInfo* margins =
            paragraph && paragraph->GetParagraphStyle() ? paragraph->GetParagraphStyle()->GetMarginInfo() : nullptr;
        return margins ? std::to_string(int(margins->GetLeftMargin() * 1440 + 0.5)) + " " +
                             std::to_string(int(margins->GetRightMargin() * 1440 + 0.5)) +
                             (paragraph->GetRTL() ? " rtl" : "")
                       : std::string("none");
    };
    const uint32_t at = s.find(u"The indented");
    EXPECT_EQ(indents(s.document.get(), at), "1440 360");
    s.select(at + 4, at + 12);
    ASSERT_TRUE(s.view->canPerformAction("makeTextWritingDirectionRightToLeft:", nullptr));
    s.view->performAction("makeTextWritingDirectionRightToLeft:", nullptr);
    testing::TemporaryFolder folder;
    const Ref<String> saved = folder.engine("turned.doc");
    ASSERT_TRUE(DOCReaderWriter::DocumentToDOCFile(s.document.get(), saved.get(), nullptr, nullptr));
    Ref<Document1> again = DOCReaderWriter::DocumentFromDOCFile(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(indents(again.get(), at), "1440 360 rtl");
    // Turned back, the file reads as it was.
    s.select(at + 4, at + 12);
    s.view->performAction("makeTextWritingDirectionLeftToRight:", nullptr);
    const Ref<String> back = folder.engine("back.doc");
    ASSERT_TRUE(DOCReaderWriter::DocumentToDOCFile(s.document.get(), back.get(), nullptr, nullptr));
    Ref<Document1> backAgain = DOCReaderWriter::DocumentFromDOCFile(back.get(), nullptr, nullptr);
    ASSERT_TRUE(backAgain);
    EXPECT_EQ(indents(backAgain.get(), at), "1440 360");

    if (!libreOffice) return;
    testing::WriteFileBytes(folder.native("reference.docx"),
                            testing::ReadFileBytes(testing::FixturePath("docview/direction/rtl_reference.docx")));
    const testing::ToolRun convert =
        testing::RunShell("timeout -k 10 600 soffice -env:UserInstallation=file://" + folder.native("profile") +
                          " --headless --convert-to fodt --outdir '" + folder.native("fodt") + "' '" +
                          folder.native("turned.doc") + "' '" + folder.native("reference.docx") + "'");
    ASSERT_EQ(convert.status, 0) << convert.output;
    const testing::ToolRun check =
        testing::RunPythonChecker(testing::FixturePath("docview/direction/check_direction.py") + " " +
                                  folder.native("fodt/turned.fodt") + " " + folder.native("fodt/reference.fodt"));
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(DocViewWritingDirection, ADocParagraphTurnedKeepsItsIndentsAtItsStartAndEnd) {
    // The menu offers the direction to one who types a right-to-left language.
    ScopedInputLanguage hebrew(u"he");
    const bool libreOffice = testing::HaveCommand("soffice") && testing::HavePythonModule("lxml");
    // LibreOffice's own save holds logical indents; the other holds the older, physical ones.
    for (const char* fixture : {"indents.doc", "indents_physical.doc"}) {
        SCOPED_TRACE(fixture);
        turnADocParagraphAndBack(std::string("direction/") + fixture, libreOffice);
    }
    if (!libreOffice)
        GTEST_SKIP() << "LibreOffice or python3-lxml is not installed: the saved files were not read by LibreOffice";
}

TEST(DocViewObjectSelection, ATapSelectsTheObjectThere) {
    struct Case {
        const char* name;
        const char16_t* text;
        int32_t delta;
        bool answer;
        const char* selected;  // table, picture, field, break or caret
    };
    const std::vector<Case> cases = {
        {"table", u"B2", 0, true, "table"},
        {"inline picture", u"Picture: ", 9, true, "picture"},
        {"field", u"example", 3, false, "field"},
        {"after a page break on its page", u"After the break", 0, false, "caret"},
        {"plain text", u"Plain start", 3, false, "caret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        const uint32_t at = uint32_t(int32_t(s.find(c.text)) + c.delta);
        EXPECT_EQ(s.tap(at), c.answer);
        std::string selected = "caret";
        if (s.view->TableSelectionOverlayVisible()) selected = "table";
        else if (s.view->GetSelectedInlineImage()) selected = "picture";
        else if (s.view->IsFieldSelected()) selected = "field";
        else if (s.view->IsBreakSelected()) selected = "break";
        EXPECT_EQ(selected, c.selected);
        if (selected == "caret") {
            EXPECT_TRUE(s.info()->GetSelectionRange()->IsEmpty());
            EXPECT_EQ(s.info()->insertionPoint()->GetGlyphOffset(), at);
        }
        if (selected == "field") EXPECT_EQ(s.info()->GetSelectionRange()->GetStart()->GetGlyphOffset() < at, true);
        if (selected == "picture") {
            EXPECT_TRUE(s.view->IsInlineImageSelected());
            // A tap on plain text afterwards ends it.
            EXPECT_FALSE(s.tap(s.find(u"Plain start")));
            EXPECT_EQ(s.view->GetSelectedInlineImage(), nullptr);
        }
    }
}

TEST(DocViewObjectSelection, BreaksAreSelectedOnlyOnTheTappedPage) {
    struct Case {
        const char* name;
        bool sectionBreak;  // one made inside "After the grid."
        std::function<uint32_t(ClipboardDocSession&)> where;
        bool selected;
    };
    const std::vector<Case> cases = {
        // The page break's glyph ends the page before the tapped one.
        {"just after a page break", false, [](ClipboardDocSession& s) { return s.find(u"After the break"); }, false},
        {"the last glyph of a section that is not the last", true,
         [](ClipboardDocSession& s) { return s.find(u"the grid.") - 1; }, true},
        {"the last glyph of the document", false,
         [](ClipboardDocSession& s) { return s.document->GetGlyphLength() - 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        if (c.sectionBreak) {
            // A continuous one, so that its mark stays on the page of the text before it.
            Ref<DocumentPosition> inside = s.document->newOffsetPosition(s.find(u"the grid."));
            s.document->AddSectionBreak(inside.get(), 0);
            s.owner.relayout();
        }
        const uint32_t at = c.where(s);
        EXPECT_FALSE(s.tap(at));
        EXPECT_EQ(s.view->IsBreakSelected(), c.selected);
        DocumentRange* range = s.info()->GetSelectionRange();
        EXPECT_EQ(range->GetStart()->GetGlyphOffset(), at);
        EXPECT_EQ(range->GetEnd()->GetGlyphOffset(), c.selected ? at + 1 : at);
    }
}

TEST(DocViewEditMenu, GoToOpensTheFieldsAddressEscaped) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    std::vector<std::string> opened;
    UIApplication::sharedApplication()->setURLHandler([&](const String* url, bool) {
        opened.push_back(url->toUTF8());
        return true;
    });
    s.tap(s.find(u"example") + 2);
    ASSERT_TRUE(s.view->canPerformAction("openFieldURL:", nullptr));
    s.view->performAction("openFieldURL:", nullptr);
    UIApplication::sharedApplication()->setURLHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a%20b"});
}

TEST(DocViewObjectSelection, SelectingAnInlineItemFindsItOnItsPage) {
    ClipboardDocSession s("source.docx");
    ASSERT_TRUE(s.document);
    CoreTextPageInfo* page = s.pageOf(s.find(u"Picture: ") + 9);
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->inlineItems().empty());
    InlineItem* item = page->inlineItems().front()->image();
    s.view->SetSelectedInlineImage1(item);
    ASSERT_TRUE(s.view->GetSelectedInlineImage());
    EXPECT_EQ(s.view->GetSelectedInlineImage()->image(), item);
    s.view->deselectSelectedInlineImage();
    EXPECT_EQ(s.view->GetSelectedInlineImage(), nullptr);
}

// The fuzz target's seeds: what the view writes for a range across the table, a row and a cell,
// behind the byte that names the type.
TEST(DocViewClipboard, TheFuzzSeedsAreCopiedSelections) {
    struct Seed {
        const char* name;
        uint8_t type;
        std::function<void(ClipboardDocSession&)> select;
        std::u16string_view pasteboardType;
    };
    const std::vector<Seed> seeds = {
        {"range.bin", 0, [](ClipboardDocSession& s) { s.select(s.find(u"bold"), s.find(u"Picture:") + 12); },
         CoreTextScrollView::kDocumentPasteboardType},
        {"row.bin", 1,
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {1, 0, 1, 2, true, false});
         },
         CoreTextScrollView::kTableRowPasteboardType},
        {"cell.bin", 2,
         [](ClipboardDocSession& s) {
             s.selectInTable(s.find(u"A1"), {0, 1, 1, 1, false, false});
         },
         CoreTextScrollView::kTableCellPasteboardType},
    };
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        seed.select(s);
        s.view->copy(nullptr);
        const Ref<Data> data = Pasteboard::generalPasteboard()->dataForPasteboardType(seed.pasteboardType);
        ASSERT_TRUE(data);
        std::vector<uint8_t> bytes{seed.type};
        bytes.insert(bytes.end(), data->bytes(), data->bytes() + data->length());
        const std::string path = std::string(TSR_SOURCE_DIR) + "/fuzz/seeds/docdata_paste/" + seed.name;
        if (std::getenv("TSR_WRITE_FUZZ_SEEDS")) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            testing::WriteFileBytes(path, bytes);
        }
        EXPECT_EQ(testing::ReadFileBytes(path), bytes);
        // The target that saves what the pastes made starts from the same selections.
        const std::string savePath = std::string(TSR_SOURCE_DIR) + "/fuzz/seeds/docdata_paste_save/" + seed.name;
        EXPECT_EQ(testing::ReadFileBytes(savePath), bytes);
    }
}

}  // namespace
}  // namespace tsr
