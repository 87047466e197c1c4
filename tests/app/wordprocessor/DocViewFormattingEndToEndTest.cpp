// Formatting documents end to end: the document python-docx wrote and LibreOffice's .doc save of
// it (tests/fixtures/docview/formatting, see the NOTE there) bound to the document view on the
// headless host, formatted by one scripted run of character, paragraph, list, column, named-style
// and table-style commands and a spelling correction, then saved. python-docx reads the saved
// .docx, and LibreOffice's .docx save of the saved .doc, for the properties the run set.
#include <gtest/gtest.h>

#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/NamedStyle.h"
#include "platform/foundation/TextServices.h"
#include "platform/services/TextChecker.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct FormattingSession {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;
    explicit FormattingSession(const std::string& fixture) {
        const Ref<String> path = String::fromUTF8(testing::FixturePath("docview/formatting/" + fixture));
        document = fixture.ends_with(".docx") ? DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr)
                                              : DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr);
        if (!document) return;
        view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
        testing::BindDocViewToDocument(view.get(), document.get(), host, owner);
        // Checking spelling from here on: the pages are laid out again with their misspellings.
        view->documentInfo()->SetSpellCheckEnabled(true);
        view->invalidateAllPages();
        view->ReLayOututVisiblePages();
        view->becomeFirstResponder();
    }
    ~FormattingSession() {
        if (!view) return;
        view->setViewDelegate(nullptr);
        view->setDelegate(nullptr);
        view->resignFirstResponder();
    }
    std::u16string text() const {
        std::u16string all;
        for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
        return all;
    }
    uint32_t find(const std::u16string& what) const {
        const size_t at = text().find(what);
        EXPECT_NE(at, std::u16string::npos) << "no such text in the document";
        return at == std::u16string::npos ? 0 : uint32_t(at);
    }
    void select(const std::u16string& what) {
        const uint32_t at = find(what);
        selectOffsets(at, at + uint32_t(what.size()));
    }
    void selectOffsets(uint32_t from, uint32_t to) {
        Ref<CoreTextRange> r = make<CoreTextRange>(document->newRange(from, to).get());
        view->setSelectedTextRange(r.get());
    }
    void caretIn(const std::u16string& what, uint32_t plus = 1) {
        const uint32_t at = find(what) + plus;
        selectOffsets(at, at);
    }
    // By name, whatever its case: the .docx names its built-in styles in lower case ("heading 2").
    NamedStyle* namedStyle(std::u16string_view name) const {
        const auto lower = [](std::u16string_view text) {
            std::u16string out(text);
            for (char16_t& c : out)
                if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
            return out;
        };
        for (uint32_t i = 0; i < document->GetStyleCount(); ++i) {
            NamedStyle* style = document->GetStyle(i);
            if (style && style->styleName() && lower(style->styleName()->view()) == lower(name)) return style;
        }
        return nullptr;
    }
    // The overlay over the table holding the text, with the region given.
    Ref<TableSelectionOverlayView> overlayOn(const std::u16string& cellText, _table_region region) {
        Ref<DocumentPosition> at = document->newOffsetPosition(find(cellText));
        CoreTextPageInfo* page = view->documentInfo()->GetPageContainingDocumentPosition(at.get(), false);
        Ref<TableSelectionOverlayView> overlay = make<TableSelectionOverlayView>(Rect{});
        if (page) overlay->setTable(page->GetTableFrameFromDocumentPosition(at.get(), true));
        overlay->setSelectedRegion(region);
        view->addSubview(overlay);
        return overlay;
    }
};

// The run: each step as a user of the toolbar and panels takes it.
void formatAsTheRunDoes(FormattingSession& s) {
    s.select(u"Plain bold and underlined end.");
    EXPECT_EQ(s.view->boldFromInsertionPoint(), -1);
    s.view->performBold();
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 1);
    s.view->performBold();
    EXPECT_EQ(s.view->boldFromInsertionPoint(), 0);
    s.select(u"Plain bold");
    s.view->performItalic();
    s.select(u" and underlined");
    EXPECT_EQ(s.view->underlineFromInsertionPoint(), -1);
    s.view->performUnderline();

    s.select(u"Second paragraph");
    s.view->setFontSize(17);
    s.view->setFontFace(String::literal(u"Liberation Serif").get());
    s.view->setTextColor(0xC00000FFu);
    s.view->setTextBackgroundColor(0xFFFF00FFu);
    EXPECT_EQ(s.view->fontSizeFromInsertionPoint(), 17);
    s.view->centerAlign();
    s.view->setLineSpacingMultiplier(1.5f);
    s.view->setParagraphTopMargin(12);

    s.caretIn(u"After the table.");
    s.view->justifyAlign();
    s.view->indentRight();
    s.view->indentRight();

    s.caretIn(u"I will");
    s.view->bullet();
    EXPECT_EQ(s.view->GetListType(), 2);
    s.caretIn(u"First item");
    s.view->numberingWithToggle(false);
    EXPECT_EQ(s.view->GetListType(), 3);
    s.caretIn(u"Numbered item");
    s.view->numbering();
    EXPECT_EQ(s.view->GetListType(), 1);

    s.caretIn(u"Section two");
    s.view->setColumnCountAtInsertionPoint(2);
    EXPECT_EQ(s.view->columnCountAtInsertionPoint(), 2u);

    s.caretIn(u"The end.");
    // The chooser offers the document's styles; where the reader kept none, the one it would make.
    Ref<NamedStyle> heading = s.namedStyle(u"Heading 2");
    if (!heading) {
        heading = make<NamedStyle>(s.document.get());
        heading->setStyleName(String::literal(u"Heading 2").get());
        heading->m_pCharacterStyle->SetBold_(true);
        heading->m_pCharacterStyle->SetFontSize(13);
    }
    s.view->paragraphStyleChooserViewDidChooseNamedStyle(heading.get());

    Ref<TableSelectionOverlayView> overlay = s.overlayOn(u"A1", {});
    ASSERT_TRUE(overlay->table());
    Ref<TableProperties> preset = make<TableProperties>();
    preset->numberOfHeaderRows = 1;
    preset->headerRowColor = 0x1F497DFFu;
    preset->rowColor = 0xFFFFFFFFu;
    s.view->tableWasSelected(preset.get());
    s.view->SetHeaderRowCount(2);
    EXPECT_EQ(s.view->GetHeaderRowCount(), 2u);
    overlay->removeFromSuperview();

    s.caretIn(u"recieve", 2);
    DocumentInfo* info = s.view->documentInfo();
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(info->insertionPoint(), false);
    ASSERT_TRUE(page);
    ASSERT_TRUE(s.view->SpellErrorTouchHandled(page, false));
    s.host.advance(0.25);
    const auto& items = UIMenuController::sharedMenuController()->menuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(std::u16string(items[0]->title()->view()), u"receive");
    s.view->spellCorrectionChosen0(UIMenuController::sharedMenuController());
    EXPECT_NE(s.text().find(u"I will receive the parcel."), std::u16string::npos);
}

struct FormattingFixture {
    const char* file;
    // What the binary writer does not yet keep of this document (see the fixtures' NOTE): a font
    // or a column count set on a document read from .docx, a list removed from a paragraph read
    // from .doc.
    const char* uncheckedInDoc;
};

// Both fixtures are formatted and saved first, so that LibreOffice, whose start costs more than
// both exports, turns the two binary saves into .docx in one call; each save is then checked as
// before, named by its fixture.
TEST(DocViewFormattingEndToEnd, AScriptedRunSavesWhatItSet) {
    if (!UITextChecker::hasDictionaryFor("en_US")) GTEST_SKIP() << "the en_US Hunspell dictionary is not installed";
    const FormattingFixture fixtures[] = {{"formatting.docx", "font,columns"}, {"formatting.doc", "list-removed"}};
    testing::TemporaryFolder folder;
    text::SetCurrentLocale("en_US");
    for (const FormattingFixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.file);
        FormattingSession s(fixture.file);
        ASSERT_TRUE(s.document);
        formatAsTheRunDoes(s);
        const std::string stem = std::string("saved-") + fixture.file;
        ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(s.document.get(), folder.engine(stem + ".docx").get(), nullptr,
                                                         nullptr));
        ASSERT_TRUE(
            DOCReaderWriter::DocumentToDOCFile(s.document.get(), folder.engine(stem + ".doc").get(), nullptr, nullptr));
    }
    text::SetCurrentLocale(nullptr);
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python3-docx is not installed";
    const std::string checker = testing::FixturePath("docview/formatting/check_formatting.py");
    for (const FormattingFixture& fixture : fixtures) {
        const std::string stem = std::string("saved-") + fixture.file;
        const testing::ToolRun docx = testing::RunPythonChecker(checker + " " + folder.native(stem + ".docx"));
        EXPECT_EQ(docx.status, 0) << fixture.file << ": " << docx.output;
    }
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    std::string files;
    for (const FormattingFixture& fixture : fixtures)
        files += " '" + folder.native(std::string("saved-") + fixture.file + ".doc") + "'";
    const testing::ToolRun soffice = testing::RunShell(
        "timeout -k 10 600 soffice -env:UserInstallation=file://" + folder.native("profile") +
        " --headless --convert-to 'docx:MS Word 2007 XML' --outdir '" + folder.native("lo") + "'" + files);
    ASSERT_EQ(soffice.status, 0) << soffice.output;
    for (const FormattingFixture& fixture : fixtures) {
        const testing::ToolRun doc =
            testing::RunPythonChecker(checker + " " + folder.native(std::string("lo/saved-") + fixture.file + ".docx") +
                                      " " + fixture.uncheckedInDoc);
        EXPECT_EQ(doc.status, 0) << fixture.file << ": " << doc.output;
    }
}

}  // namespace
}  // namespace tsr
