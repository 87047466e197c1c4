// Edits of LibreOffice's package (notes, a comment, a tracked insertion and deletion, a table and
// a section) that once left a model paragraph disagreeing with its package paragraph: after each
// step every model paragraph still agrees with its package paragraph (DOCXTreeCheck.h), and the
// edited document saves through the kept package and reads back into the same text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/richtext/DOCXTreeCheck.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// The package's body in glyphs: "Package tests" (0), "A first note[fn] and bold words." (14),
// "A second note[fn] and an endnote[en]." (44), "Commented word[ref] here." (76), "Before
// inserted words [removed words ]after." (98, the insertion at 105 to 120, the deletion taking no
// glyph at 120), a 2 x 2 table (127 to 150, "Item" at 127, the first row's end at 138, the
// second's at 149) and "The end." (150).
struct LinkedPackage {
    // Read from the file's bytes, as the fuzz target reads the packages its scripts failed on.
    explicit LinkedPackage(const char* fixture) {
        const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(fixture));
        document =
            DOCXReaderWriter::DocumentFromDOCXData(Data::create(bytes.data(), bytes.size()).get(), nullptr, nullptr);
    }
    Ref<DocumentPosition> at(uint32_t glyph) const { return document->GetDocumentContent()->newOffsetPosition(glyph); }
    // The glyph offset just before the mark of the section.
    uint32_t sectionEnd(uint32_t index) const {
        Section1* section = document->GetSection(index);
        return section->GetGlyphOffset() + section->GetGlyphLength() - 1;
    }
    uint32_t firstSectionEnd() const { return sectionEnd(0); }
    Ref<Document1> document;
};

using LinkStep = std::function<void(LinkedPackage&)>;

LinkStep typeAt(uint32_t glyph, const char16_t* text) {
    return [=](LinkedPackage& p) {
        p.document->InsertText(p.at(glyph).get(), String::create(std::u16string(text)).get());
    };
}

LinkStep sectionBreakAt(uint32_t glyph) {
    return [=](LinkedPackage& p) { p.document->AddSectionBreak(p.at(glyph).get(), 1); };
}

LinkStep deleteBetween(uint32_t from, uint32_t to) {
    return [=](LinkedPackage& p) { p.document->DeleteContent(p.at(from).get(), p.at(to).get()); };
}

LinkStep tableAt(uint32_t glyph) {
    return [=](LinkedPackage& p) { p.document->CreateTable(p.at(glyph).get(), 2, 2); };
}

LinkStep pageBreakAt(uint32_t glyph) {
    return [=](LinkedPackage& p) { p.document->AddPageBreak(p.at(glyph).get()); };
}

// A rectangle anchored at the glyph; deleted again when asked, which finds its package run by the
// model's offset.
LinkStep rectangleAt(uint32_t glyph, bool deleteAgain) {
    return [=](LinkedPackage& p) {
        ObjectAnchor* anchor = p.document->AddFloatingShape(8, p.at(glyph).get(), 0.5, 0.5, 1.0, 0.5);
        ASSERT_TRUE(anchor);
        if (deleteAgain) anchor->GetFloatingItem()->Delete();
    };
}

LinkStep commentBetween(uint32_t from, uint32_t to) {
    return [=](LinkedPackage& p) {
        p.document->AddComment(p.document->newRange(from, to).get(), String::literal(u"c").get());
    };
}

LinkStep outOfListBetween(uint32_t from, uint32_t to) {
    return [=](LinkedPackage& p) {
        auto style = make<ParagraphStyle1>();
        style->SetList_(false);
        p.document->SetParagraphStyleEx(p.at(from).get(), p.at(to).get(), style.get());
    };
}

// Changes tracked from here on under the author's name.
LinkStep trackingAs(const char16_t* author) {
    return [=](LinkedPackage& p) {
        p.document->SetAuthor(String::create(std::u16string(author)).get());
        p.document->EnableTrackChanges(true);
    };
}

const LinkStep untracked = [](LinkedPackage& p) { p.document->EnableTrackChanges(false); };
const LinkStep rejectAll = [](LinkedPackage& p) { p.document->RejectAllChanges(); };
const LinkStep acceptAll = [](LinkedPackage& p) { p.document->AcceptAllChanges(); };
const LinkStep undoOnce = [](LinkedPackage& p) { ASSERT_TRUE(p.document->GetUndoManager()->Undo(nullptr)); };

struct LinkCase {
    const char* name;
    std::vector<LinkStep> steps;
    // lo_package.docx unless named.
    const char* fixture = "docx/lo_package.docx";
    // Text the body still shows after the steps, where an edit reaching past its range is the fault.
    const char* keeps = nullptr;
};

TEST(DOCXEditLinks, EveryStepKeepsModelAndPackageParagraphsAlike) {
    const LinkStep typeAtFirstSectionEnd = [](LinkedPackage& p) {
        p.document->InsertText(p.at(p.firstSectionEnd()).get(), String::literal(u"Z").get());
    };
    const LinkStep returnAtFirstSectionEnd = [](LinkedPackage& p) {
        p.document->InsertText(p.at(p.firstSectionEnd()).get(), String::literal(u"\r").get());
    };
    const LinkStep removeFirstSectionBreak = [](LinkedPackage& p) {
        p.document->DeleteSectionBreak(p.at(p.firstSectionEnd()).get());
    };
    const LinkStep typeAtSecondSectionEnd = [](LinkedPackage& p) {
        p.document->InsertText(p.at(p.sectionEnd(1)).get(), String::literal(u"xy").get());
    };
    const LinkStep returnAtSecondSectionEnd = [](LinkedPackage& p) {
        p.document->InsertText(p.at(p.sectionEnd(1)).get(), String::literal(u"\r").get());
    };
    const LinkStep deleteBeforeSecondSectionEnd = [](LinkedPackage& p) {
        p.document->DeleteContent(p.at(p.sectionEnd(1) - 2).get(), p.at(p.sectionEnd(1)).get());
    };
    const LinkStep removeSecondSectionBreak = [](LinkedPackage& p) {
        p.document->DeleteSectionBreak(p.at(p.sectionEnd(1)).get());
    };
    const std::vector<LinkCase> cases = {
        // Text typed after an object that is no run starts a model run of its own; the package put
        // it at the start of the run that follows.
        {"typing after a footnote reference", {typeAt(27, u"xy")}},
        {"typing after an endnote reference", {typeAt(74, u"xy")}},
        {"typing after a comment reference", {typeAt(91, u"xy")}},
        {"typing after another author's insertion, before a deletion", {typeAt(120, u"xy")}},
        // The typed text goes before the deletion in both, so rejecting it brings the deleted
        // text back after the typed text (which goes, as a rejected insertion) in both.
        {"typing after another author's insertion, before a deletion, then every change rejected",
         {typeAt(120, u"xy"), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // lx_control.docx: "Before a tab", a tab, "after it." (65 to 88) and "First line", a line
        // break, "second line of one paragraph." (88 to 129), each in one run of the package.
        {"typing after a tab", {typeAt(78, u"xy")}, "docx/lx_control.docx"},
        {"typing after a line break", {typeAt(99, u"xy")}, "docx/lx_control.docx"},
        // Marks and breaks inside a tracked insertion cut the insertion in the package too.
        {"Return inside a tracked insertion", {typeAt(110, u"\r")}},
        {"Return at a tracked insertion's start", {typeAt(105, u"\r")}},
        {"a page break inside a tracked insertion",
         {[](LinkedPackage& p) { p.document->AddPageBreak(p.at(112).get()); }}},
        {"a table inside a tracked insertion",
         {[](LinkedPackage& p) { p.document->CreateTable(p.at(112).get(), 2, 2); }}},
        {"a section break inside a tracked insertion", {sectionBreakAt(112)}},
        // Rejecting a tracked deletion brings each run back in the package too, also when the
        // deletion took text that leaves without a trace in both: the author's own insertion, or a
        // hyperlink's text (lo_content.docx: "Visit " at 170, the link 176 to 192, " now.").
        {"a deletion over the author's own insertion, then every change rejected",
         {typeAt(20, u"xy"), deleteBetween(16, 40), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        {"a deletion over a hyperlink, then every change rejected",
         {deleteBetween(171, 197), [](LinkedPackage& p) { p.document->RejectAllChanges(); }},
         "docx/lo_content.docx"},
        // At a paragraph's start, too, typed text goes before a deletion lying there in both.
        {"typing at a paragraph's start before a deletion, then every change rejected",
         {deleteBetween(76, 80), typeAt(76, u"xy"), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // A comment starting inside a run cuts it in the package alone: rejecting the deletion of
        // that run brings back the text of both its package runs.
        {"a deletion over a comment's start inside a run, then every change rejected",
         {commentBetween(55, 69), deleteBetween(48, 92), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // Deleted text inside a range deleted without tracking stays deleted text in both.
        {"an untracked deletion over deleted text, then every change rejected",
         {[](LinkedPackage& p) { p.document->EnableTrackChanges(false); }, deleteBetween(118, 123),
          [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // Deleted text where a paragraph is cut goes with the second half in both, so that
        // rejecting the deletion brings it back in the same paragraph.
        {"a section break where a deletion lies, then every change rejected",
         {sectionBreakAt(120), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // Also where a comment's range starts right after the deleted text ("Commente[d ]" and
        // then the range of "word", which the model has no marker for).
        {"a section break between deleted text and a comment's range, then every change rejected",
         {deleteBetween(84, 86), sectionBreakAt(84), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // At a paragraph's end the position follows the text deleted there, which stays before
        // the new mark in the model: the package moved it to the new paragraph.
        {"Return after deleted text ending a paragraph, then every change rejected",
         {deleteBetween(157, 158), typeAt(157, u"\r"), [](LinkedPackage& p) { p.document->RejectAllChanges(); }}},
        // A section break before a paragraph or a table: the new paragraph ending the first section
        // carries the package's break, the section after it ends where the old one did.
        {"a section break at a paragraph's start, then typing at the section's end",
         {sectionBreakAt(14), typeAtFirstSectionEnd, typeAtFirstSectionEnd}},
        {"a section break at a paragraph's start, then Return at the section's end",
         {sectionBreakAt(44), returnAtFirstSectionEnd}},
        // Inside a paragraph the break leaves the first half without a mark, ending the section:
        // Return at the section's end gives it one new paragraph, not an empty one besides. The
        // new paragraph is the one the section's mark ends, as the package's split hands it the
        // section's end: typing there reaches it, and removing the break (or deleting its mark)
        // joins it with the paragraph after it in both.
        {"a section break inside a paragraph, then Return at the section's end",
         {sectionBreakAt(20), returnAtFirstSectionEnd}},
        {"a section break inside a paragraph, then Return and typing at the section's end",
         {sectionBreakAt(20), returnAtFirstSectionEnd, typeAtFirstSectionEnd}},
        {"a section break inside a paragraph, then Return at the section's end, the break removed",
         {sectionBreakAt(20), returnAtFirstSectionEnd, removeFirstSectionBreak}},
        {"a section break inside a paragraph, then Return at the section's end, the section's mark deleted",
         {sectionBreakAt(20), returnAtFirstSectionEnd,
          [](LinkedPackage& p) {
              p.document->DeleteContent(p.at(p.firstSectionEnd()).get(), p.at(p.firstSectionEnd() + 1).get());
          }}},
        // The paragraph the section's mark ended gets a mark of its own and the new one ends the
        // section, so removing the break joins the new one, not the paragraph, to what follows.
        {"a section break inside a paragraph, then Return at the section's end, the break removed",
         {sectionBreakAt(20), typeAt(20, u"\r"), removeFirstSectionBreak}},
        {"a section break at a paragraph's start, then Return at the section's end, the break removed",
         {sectionBreakAt(44), typeAt(44, u"\r"), removeFirstSectionBreak}},
        {"a section break at a paragraph's start, removed again", {sectionBreakAt(76), removeFirstSectionBreak}},
        // A second break at the same place finds the first break's empty paragraph, which the
        // section's mark ends: the package cuts it, and the new section gets the empty second half,
        // which ends it where the first section ended. The model kept both empty paragraphs in the
        // first section.
        {"two section breaks at a paragraph's start", {sectionBreakAt(44), sectionBreakAt(44)}},
        {"two section breaks at a paragraph's start, then typing at both sections' ends",
         {sectionBreakAt(44), sectionBreakAt(44), typeAtFirstSectionEnd, typeAtSecondSectionEnd}},
        {"two section breaks at a paragraph's start, the first removed",
         {sectionBreakAt(44), sectionBreakAt(44), removeFirstSectionBreak}},
        {"a section break before a table", {sectionBreakAt(127)}},
        {"a section break before a table, then typing at the section's end",
         {sectionBreakAt(127), typeAtFirstSectionEnd}},
        {"a section break before a table, removed again", {sectionBreakAt(127), removeFirstSectionBreak}},
        // A second break inside the paragraph that ends the first section: the package hands that
        // paragraph's section end to the half after the break, which then ends the middle section.
        {"a second section break inside the first section's last paragraph, then typing at its end",
         {sectionBreakAt(70), sectionBreakAt(60), typeAtSecondSectionEnd}},
        {"a second section break inside the first section's last paragraph, then Return at its end",
         {sectionBreakAt(70), sectionBreakAt(60), returnAtSecondSectionEnd}},
        {"a second section break inside the first section's last paragraph, then a deletion at its end",
         {sectionBreakAt(70), sectionBreakAt(60), deleteBeforeSecondSectionEnd}},
        {"a second section break inside the first section's last paragraph, the first removed",
         {sectionBreakAt(70), sectionBreakAt(60), removeSecondSectionBreak}},
        {"a second section break inside the first section's last paragraph, the second removed",
         {sectionBreakAt(70), sectionBreakAt(60), removeFirstSectionBreak}},
        // Return or a table inside the paragraph that ends a section: the package cut it and handed
        // the section end to the half after the cut.
        {"Return inside the first section's last paragraph, then typing at the section's end",
         {sectionBreakAt(70), typeAt(50, u"\r"), typeAtFirstSectionEnd}},
        {"Return inside the first section's last paragraph, the break removed",
         {sectionBreakAt(70), typeAt(50, u"\r"), removeFirstSectionBreak}},
        {"a table inside the first section's last paragraph, then typing at the section's end",
         {sectionBreakAt(70), [](LinkedPackage& p) { p.document->CreateTable(p.at(50).get(), 2, 2); },
          typeAtFirstSectionEnd}},
        // pd_package.docx: "Plain, bold, italic and marked runs; …" from 14.
        {"a table inside the first section's last paragraph, the break removed",
         {sectionBreakAt(41), [](LinkedPackage& p) { p.document->CreateTable(p.at(15).get(), 3, 2); },
          removeFirstSectionBreak},
         "docx/pd_package.docx"},
        // The same at the start of that paragraph: the break's own empty paragraph goes before it,
        // and the paragraph goes on ending the section after.
        {"a second section break at the first section's last paragraph's start, then typing at its end",
         {sectionBreakAt(70), sectionBreakAt(44), typeAtSecondSectionEnd}},
        {"a second section break at the first section's last paragraph's start, the first removed",
         {sectionBreakAt(70), sectionBreakAt(44), removeSecondSectionBreak}},
        {"columns on a new section, then six glyphs deleted",
         {sectionBreakAt(44),
          [](LinkedPackage& p) { p.document->SetSectionColumns(p.at(44).get(), p.at(44).get(), 2); },
          [](LinkedPackage& p) { p.document->DeleteContent(p.at(44).get(), p.at(50).get()); }}},
        // lx_control.docx: "Runs: …" (23, its mark at 64) before a block content control holding
        // "Before a tab…" (65, its mark at 87), then "First line" (88). The model joins paragraphs
        // across the control's edge; so does the package.
        // The runs of the inline control of "Runs: bold, italic, underlined and large." (23) are
        // the paragraph's own in the model and stay inside the control in the package.
        {"text deleted inside an inline content control", {deleteBetween(30, 40)}, "docx/lx_control.docx"},
        {"Return inside an inline content control", {typeAt(35, u"\r")}, "docx/lx_control.docx"},
        {"a note inside an inline content control",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(35).get(), String::literal(u"n").get()); }},
         "docx/lx_control.docx"},
        {"tracked typing and deleting inside an inline content control",
         {[](LinkedPackage& p) { p.document->EnableTrackChanges(true); }, typeAt(35, u"xy"), deleteBetween(40, 45),
          [](LinkedPackage& p) { p.document->RejectAllChanges(); }},
         "docx/lx_control.docx"},
        {"from before a block content control into it", {deleteBetween(60, 70)}, "docx/lx_control.docx"},
        {"the mark before a block content control deleted", {deleteBetween(64, 65)}, "docx/lx_control.docx"},
        {"the mark ending a block content control deleted", {deleteBetween(87, 88)}, "docx/lx_control.docx"},
        {"from the mark before a block content control into it", {deleteBetween(64, 70)}, "docx/lx_control.docx"},
        // A section may end inside a block content control: the package cuts the control's
        // paragraph and puts the section's end there, where the model reads it.
        {"a section break inside a block content control", {sectionBreakAt(70)}, "docx/lx_control.docx"},
        {"a section break inside a block content control, columns set, typing at its end, removed",
         {sectionBreakAt(70),
          [](LinkedPackage& p) { p.document->SetSectionColumns(p.at(60).get(), p.at(60).get(), 2); },
          typeAtFirstSectionEnd, removeFirstSectionBreak},
         "docx/lx_control.docx"},
        // lo_content.docx: "Visit " (170), a hyperlink "the example site" (176 to 192), " now.". Text
        // typed after the link stays out of it; a mark, a table or a section break inside it go
        // before the whole link, which is never cut.
        {"typing after a hyperlink", {typeAt(192, u"xy")}, "docx/lo_content.docx"},
        {"Return at a hyperlink's start", {typeAt(176, u"\r")}, "docx/lo_content.docx"},
        {"Return inside a hyperlink", {typeAt(180, u"\r")}, "docx/lo_content.docx"},
        {"a table inside a hyperlink",
         {[](LinkedPackage& p) { p.document->CreateTable(p.at(180).get(), 2, 2); }},
         "docx/lo_content.docx"},
        {"a section break inside a hyperlink", {sectionBreakAt(180)}, "docx/lo_content.docx"},
        // What the model puts inside a link goes into the link's result, and into the link's runs
        // in the package.
        {"a page break inside a hyperlink", {pageBreakAt(180)}, "docx/lo_content.docx"},
        {"a shape inside a hyperlink, deleted again", {rectangleAt(180, true)}, "docx/lo_content.docx"},
        // lo_link_insert.docx: "Visit " (0), a hyperlink "the " (6), "new " inserted by Ann (10 to
        // 14), "example site" (to 26), then " now.". Changes inside the link's text stay inside the
        // link in the package, where the model's runs of the link's result are.
        {"typing by another author inside an insertion in a hyperlink, then every change rejected",
         {trackingAs(u"Bob"), typeAt(12, u"zz"), rejectAll},
         "docx/lo_link_insert.docx"},
        {"typing untracked inside an insertion in a hyperlink, then every change rejected",
         {untracked, typeAt(12, u"zz"), rejectAll},
         "docx/lo_link_insert.docx"},
        {"a tracked deletion over an insertion in a hyperlink, then every change rejected",
         {trackingAs(u"Bob"), deleteBetween(8, 16), rejectAll},
         "docx/lo_link_insert.docx"},
        {"a tracked deletion over an insertion in a hyperlink, then every change accepted",
         {trackingAs(u"Bob"), deleteBetween(8, 16), acceptAll},
         "docx/lo_link_insert.docx"},
        {"the author's own insertion in a hyperlink deleted in part, then every change rejected",
         {trackingAs(u"Ann"), deleteBetween(11, 13), rejectAll},
         "docx/lo_link_insert.docx"},
        {"an untracked deletion over an insertion in a hyperlink, then every change rejected",
         {untracked, deleteBetween(8, 16), rejectAll},
         "docx/lo_link_insert.docx"},
        // A page break inside the insertion goes before the link in both; the package found no run
        // to cut there and put the break at the paragraph's end.
        {"a page break inside an insertion in a hyperlink", {pageBreakAt(12)}, "docx/lo_link_insert.docx"},
        // Two deletions over the insertion, then every change rejected: rejecting the insertion's
        // second part found its emptied first part in the package again and left the text there.
        {"deletions over an insertion in a hyperlink, then every change rejected",
         {trackingAs(u"Bob"), deleteBetween(9, 13), deleteBetween(4, 11), rejectAll},
         "docx/lo_link_insert.docx"},
        // Typed at the link's start right after a note, the text goes before the link in both; the
        // package took it into the link's first run.
        {"typing after a footnote at a hyperlink's start",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(6).get(), String::literal(u"n").get()); },
          typeAt(7, u"dg")},
         "docx/lo_link.docx"},
        // lo_link.docx: "Visit " (0), a hyperlink "the example site" (6 to 22), " now." (22). A
        // deletion taking the whole link's text takes the link from the package and the model
        // alike: the model kept an empty field linked to the removed element, so a shape put after
        // it, Return and text typed before it, and the shape deleted again took a letter of that
        // text from the package instead.
        {"the whole hyperlink deleted, a shape and text where it was, then the shape deleted",
         {deleteBetween(2, 27), rectangleAt(2, false), typeAt(2, u"\rpp"), deleteBetween(3, 4)},
         "docx/lo_link.docx"},
        // lo_link_insert.docx ("Visit " (0), a hyperlink "the " (6), "new " inserted by Ann (10
        // to 14), "example site", " now."): a link holding another author's insertion goes whole
        // too; one holding deleted text, also inside that insertion, stays in both with it, and
        // rejecting every change gives that text back inside the link.
        {"the whole hyperlink holding an insertion deleted, then typing there",
         {untracked, deleteBetween(4, 28), typeAt(4, u"ab")},
         "docx/lo_link_insert.docx"},
        {"a tracked deletion inside an insertion in a hyperlink, the whole link deleted untracked, then every "
         "change rejected",
         {trackingAs(u"Bob"), deleteBetween(11, 13), untracked, deleteBetween(4, 28), rejectAll},
         "docx/lo_link_insert.docx"},
        // Undone, the field comes back whole with its text, linked to the link the package paragraph
        // takes back, and text typed inside it goes into it in both. Beside a shape the package
        // paragraph cannot take its element back: the link's text comes back there as text of its
        // own, still in the same place as the model's.
        {"the whole hyperlink deleted and undone, then typing inside it",
         {deleteBetween(4, 24), undoOnce, typeAt(10, u"xy")},
         "docx/lo_link.docx"},
        {"the whole hyperlink deleted beside a shape and undone, then typing inside it",
         {rectangleAt(0, false), deleteBetween(4, 25), undoOnce, typeAt(12, u"xy")},
         "docx/lo_link.docx"},
        // lo_link.docx: "Visit " (0), a hyperlink "the example site" (6 to 22), " now." (22 to 27).
        // A section break or a table at the paragraph's end right after deleted text (the link's
        // tail and " now.", or the last "."): the model keeps that text before the cut, as Return
        // does, and the package moved it to the paragraph after the cut, so rejecting the deletion
        // brought it back a paragraph apart in the two.
        {"a section break after a hyperlink's deleted tail, then every change rejected",
         {trackingAs(u"Ann"), deleteBetween(16, 27), sectionBreakAt(16), rejectAll},
         "docx/lo_link.docx"},
        {"a table after a hyperlink's deleted tail, then every change rejected",
         {trackingAs(u"Ann"), deleteBetween(16, 27), tableAt(16), rejectAll},
         "docx/lo_link.docx"},
        {"a table after deleted text ending a paragraph, then every change rejected",
         {trackingAs(u"Ann"), deleteBetween(26, 27), tableAt(26), rejectAll},
         "docx/lo_link.docx"},
        {"a table after deleted text ending a paragraph, then every change accepted",
         {trackingAs(u"Ann"), deleteBetween(26, 27), tableAt(26), acceptAll},
         "docx/lo_link.docx"},
        {"a section break after deleted text ending a paragraph, undone, then every change rejected",
         {trackingAs(u"Ann"), deleteBetween(26, 27), sectionBreakAt(26), undoOnce, rejectAll},
         "docx/lo_link.docx"},
        {"a table after deleted text ending a paragraph, undone, then every change rejected",
         {trackingAs(u"Ann"), deleteBetween(26, 27), tableAt(26), undoOnce, rejectAll},
         "docx/lo_link.docx"},
        // Text typed inside the link right before its deleted "exa" (10 to 13) goes before that
        // deleted text in both; the package joined it to "mple site" behind the deletion, and
        // rejecting every change then kept the typed text in the package.
        {"a hyperlink's word partly deleted, typing right before the deleted part, all rejected",
         {trackingAs(u"Ann"), deleteBetween(10, 13), typeAt(10, u"xy"), rejectAll},
         "docx/lo_link.docx"},
        {"a hyperlink's word partly deleted, typing right before the deleted part, all accepted",
         {trackingAs(u"Ann"), deleteBetween(10, 13), typeAt(10, u"xy"), acceptAll},
         "docx/lo_link.docx"},
        {"a hyperlink's word partly deleted, untracked typing right before the deleted part, all rejected",
         {trackingAs(u"Ann"), deleteBetween(10, 13), untracked, typeAt(10, u"xy"), rejectAll},
         "docx/lo_link.docx"},
        // lo_link.docx: "Visit " (0), a hyperlink "the example site" (6 to 22), " now.", then "The
        // end." (28), a comment from the link's start (6). Deleting "the" under tracking puts the
        // comment's range start into a deletion of its own before the link, which holds no text
        // and is nothing to the model. Return inside the link puts the mark before the link, and
        // the text typed after it goes into the link behind its deleted "the" in the model; the
        // package put it before that deletion, outside the link.
        {"a comment from a hyperlink's start, its first word deleted, typing with a Return inside the link",
         {commentBetween(6, 30), trackingAs(u"Ann"), deleteBetween(6, 9), typeAt(7, u"k\rab")},
         "docx/lo_link.docx"},
        {"a comment from a hyperlink's start, its first word deleted, typing with a Return inside the link, all "
         "rejected",
         {commentBetween(6, 30), trackingAs(u"Ann"), deleteBetween(6, 9), typeAt(7, u"k\rab"), rejectAll},
         "docx/lo_link.docx"},
        {"a comment from a hyperlink's start, its first word deleted, typing with a Return inside the link, all "
         "accepted",
         {commentBetween(6, 30), trackingAs(u"Ann"), deleteBetween(6, 9), typeAt(7, u"k\rab"), acceptAll},
         "docx/lo_link.docx"},
        {"a comment from a hyperlink's start, its first word deleted, Return before the link, typing after it",
         {commentBetween(6, 30), trackingAs(u"Ann"), deleteBetween(6, 9), typeAt(6, u"\r"), typeAt(7, u"ab")},
         "docx/lo_link.docx"},
        {"typing into a hyperlink under tracking, Return inside the link, then every change rejected",
         {trackingAs(u"Ann"), typeAt(180, u"xy"), typeAt(181, u"\r"), rejectAll},
         "docx/lo_content.docx"},
        {"typing into a hyperlink under tracking, a deletion over it, then every change accepted",
         {trackingAs(u"Bob"), typeAt(180, u"xy"), trackingAs(u"Ann"), deleteBetween(178, 190), acceptAll},
         "docx/lo_content.docx"},
        // The table of contents (9 to 37) runs over two package paragraphs; its first, "Notes and
        // changes", has none of its own in the model. A shape put there and deleted again leaves
        // the package too, or text typed after it lands one glyph early in the package.
        {"a shape inside a field's first result paragraph, deleted again, then typing after it",
         {rectangleAt(10, true), typeAt(15, u"xy")},
         "docx/lo_content.docx"},
        // Typing right after a note at the start of the table of contents' second result
        // paragraph ("Tables\t1", 29) continues in that paragraph: the new run went before the
        // whole field, and the text's offset in it lay past its end.
        {"a footnote at a field's second result paragraph's start, then typing after it",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(29).get(), String::literal(u"n").get()); },
          typeAt(30, u"xy")},
         "docx/lo_content.docx"},
        {"a footnote inside a hyperlink",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(180).get(), String::literal(u"n").get()); }},
         "docx/lo_content.docx"},
        // A comment ending inside a link ends before it, where the model puts its reference; the
        // package put the reference after the paragraph's text.
        {"a comment ending inside a hyperlink", {commentBetween(172, 180)}, "docx/lo_content.docx"},
        // lo_content.docx opens with a table of contents whose result is "Notes and changes\t1"
        // (10, in the package paragraph the field starts in) and "Tables\t1" (29 to 37). A shape
        // deleted from the first result paragraph leaves the package too: left there, it put the
        // package's text one glyph off the model's, and a deletion to the result's end left a "1".
        {"a shape inside a table of contents' result, deleted again, then the result's text deleted",
         {rectangleAt(19, true), deleteBetween(14, 37)},
         "docx/lo_content.docx"},
        // ../doc/pd_main_text.docx: a table of contents whose result runs over three package
        // paragraphs, "Made by python\t1" (94), "Landscape part\t2" (110) and "Legal part\t3" (127);
        // the model holds them inside the field, each linked to its package paragraph.
        {"a page break inside a field's result running over paragraphs", {pageBreakAt(115)}, "doc/pd_main_text.docx"},
        {"a shape inside a field's result running over paragraphs", {rectangleAt(115, false)}, "doc/pd_main_text.docx"},
        // One in the first result paragraph, which has no package paragraph of its own, is found in
        // the field's paragraph's when deleted again; the package kept it, and typing after it
        // went one glyph off.
        {"a shape inside a field's first result paragraph, deleted again, then typing after it",
         {rectangleAt(100, true), typeAt(104, u"xy")},
         "doc/pd_main_text.docx"},
        // Text typed and deleted and a note put there reach the result paragraph's own package
        // paragraph.
        {"a footnote inside a field's result running over paragraphs",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(115).get(), String::literal(u"n").get()); }},
         "doc/pd_main_text.docx"},
        {"typing inside a field's result running over paragraphs", {typeAt(115, u"xy")}, "doc/pd_main_text.docx"},
        // Typed right after a note or a break there, the text follows it in that result paragraph in
        // both; the model made its run before the whole field, at an offset past the run's end.
        {"a footnote inside a field's result running over paragraphs, then typing after it",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(115).get(), String::literal(u"n").get()); },
          typeAt(116, u"xy")},
         "doc/pd_main_text.docx"},
        {"a page break inside a field's result running over paragraphs, then typing after it",
         {pageBreakAt(115), typeAt(116, u"xy")},
         "doc/pd_main_text.docx"},
        // Right after the field (140), a note goes at the end of the last result paragraph in
        // both; the package put it into the paragraph the field starts in.
        {"a footnote right after a field's result running over paragraphs",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(140).get(), String::literal(u"n").get()); }},
         "doc/pd_main_text.docx"},
        {"a deletion inside a field's result running over paragraphs",
         {deleteBetween(112, 114)},
         "doc/pd_main_text.docx"},
        // The first result paragraph's mark has no glyph in the model: typing at the second's
        // start goes into the second in both, and a deletion over that mark neither counts nor
        // joins there, also when it takes the whole first part and the paragraph before.
        {"typing at the second result paragraph's start", {typeAt(110, u"xy")}, "doc/pd_main_text.docx"},
        {"typing at the third result paragraph's start", {typeAt(127, u"xy")}, "doc/pd_main_text.docx"},
        {"a deletion over the first result paragraph's end", {deleteBetween(105, 115)}, "doc/pd_main_text.docx"},
        {"a deletion from the paragraph before into the second result paragraph",
         {deleteBetween(81, 122)},
         "doc/pd_main_text.docx"},
        // The marks of the second and third result paragraphs (126, 139) and of the paragraph
        // holding the field (140) are kept: a deletion reaching one ends there in both, where the
        // package joined the paragraphs and the model took what followed the mark instead.
        {"a deletion over a result paragraph's mark", {deleteBetween(124, 130)}, "doc/pd_main_text.docx"},
        {"a deletion from the last result paragraph past the field's end",
         {deleteBetween(130, 143)},
         "doc/pd_main_text.docx"},
        {"the mark of the paragraph holding the field deleted", {deleteBetween(140, 141)}, "doc/pd_main_text.docx"},
        // "Page " (224), a page number field of result "1" (229), " holds a" (230): the field's
        // characters stay when a deletion takes its result, as the model keeps the field.
        {"a deletion of a field's result and the text after it", {deleteBetween(229, 235)}, "doc/pd_main_text.docx"},
        // A table right after the field goes after the field's end in both; the package cut the
        // paragraph before the end, and the field ran on over the table.
        {"a table right after a page number field",
         {[](LinkedPackage& p) { p.document->CreateTable(p.at(230).get(), 2, 2); }},
         "doc/pd_main_text.docx"},
        // Text typed right after the field follows it in both; the package joined it to the
        // field's result, so a table made inside that text cut the field in the package and the
        // table read back as part of its result, and a tracked insertion there was never marked,
        // so rejecting every change kept the text in the package.
        {"a table inside text typed right after a page number field",
         {typeAt(230, u"xyz"), [](LinkedPackage& p) { p.document->CreateTable(p.at(231).get(), 3, 1); }},
         "doc/pd_main_text.docx"},
        {"a table inside text typed under tracking right after a page number field",
         {trackingAs(u"Ann"), typeAt(230, u"xyz"),
          [](LinkedPackage& p) { p.document->CreateTable(p.at(231).get(), 3, 1); }},
         "doc/pd_main_text.docx"},
        {"text typed under tracking right after a page number field, every change rejected",
         {trackingAs(u"Ann"), typeAt(230, u"xyz"), rejectAll},
         "doc/pd_main_text.docx"},
        {"text typed under tracking right after a page number field, every change accepted, then a table in it",
         {trackingAs(u"Ann"), typeAt(230, u"xyz"), acceptAll,
          [](LinkedPackage& p) { p.document->CreateTable(p.at(231).get(), 3, 1); }},
         "doc/pd_main_text.docx"},
        // An object put at a field's start goes before the field in both.
        {"a shape at a page number field's start", {rectangleAt(229, false)}, "doc/pd_main_text.docx"},
        {"a footnote at a page number field's start",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(229).get(), String::literal(u"n").get()); }},
         "doc/pd_main_text.docx"},
        {"a footnote at a table of contents' start",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(94).get(), String::literal(u"n").get()); }},
         "doc/pd_main_text.docx"},
        // The model's mark after the field is the first result paragraph's, which the package
        // holds before the second: typing there goes at the end of the result's last paragraph,
        // and Return puts the new paragraph after the one the field ends in, as the package can.
        {"typing after a field's result running over paragraphs", {typeAt(140, u"xy")}, "doc/pd_main_text.docx"},
        {"Return after a field's result running over paragraphs, then typing",
         {typeAt(140, u"\r"), typeAt(141, u"xy")},
         "doc/pd_main_text.docx"},
        // A table there follows that last package paragraph too, and the empty paragraph after it
        // is the half the package cut off.
        {"a table after a field's result running over paragraphs, then typing after it",
         {[](LinkedPackage& p) { p.document->CreateTable(p.at(140).get(), 2, 2); }, typeAt(147, u"xy")},
         "doc/pd_main_text.docx"},
        // A shape or a page break there goes at the end of the last result paragraph in both, as a
        // note does (the package put it into the first), so a table after the field (now at 141)
        // follows that paragraph too.
        {"a shape after a field's result running over paragraphs, then a table after the field",
         {rectangleAt(140, false), [](LinkedPackage& p) { p.document->CreateTable(p.at(141).get(), 2, 2); }},
         "doc/pd_main_text.docx"},
        {"a page break after a field's result running over paragraphs, then a table after the field",
         {pageBreakAt(140), [](LinkedPackage& p) { p.document->CreateTable(p.at(141).get(), 2, 2); }},
         "doc/pd_main_text.docx"},
        // Typing after the field then follows the note or break in that paragraph in both; the
        // model put the text after the whole field.
        {"a footnote after a field's result running over paragraphs, then typing after the field",
         {[](LinkedPackage& p) { p.document->AddFootnote(p.at(140).get(), String::literal(u"n").get()); },
          typeAt(141, u"xy")},
         "doc/pd_main_text.docx"},
        {"a page break after a field's result running over paragraphs, then typing after the field",
         {pageBreakAt(140), typeAt(141, u"xy")},
         "doc/pd_main_text.docx"},
        // Typing at the start of a field that opens its paragraph goes before the field in both.
        {"typing at a table of contents opening its paragraph", {typeAt(94, u"xy")}, "doc/pd_main_text.docx"},
        // A table or a section break goes before the whole field, as a mark does.
        {"a table inside a field's result running over paragraphs",
         {[](LinkedPackage& p) { p.document->CreateTable(p.at(118).get(), 2, 2); }},
         "doc/pd_main_text.docx"},
        {"a section break inside a field's result running over paragraphs",
         {sectionBreakAt(118)},
         "doc/pd_main_text.docx"},
        // Right after such a field the break cuts the package paragraph the field ends in, which
        // then ends the section; the package cut the field's first paragraph, inside the result.
        {"a section break after a field's result running over paragraphs",
         {sectionBreakAt(140)},
         "doc/pd_main_text.docx"},
        {"a section break after a field's result running over paragraphs, then typing at the section's end, "
         "removed again",
         {sectionBreakAt(140), typeAtFirstSectionEnd, removeFirstSectionBreak},
         "doc/pd_main_text.docx"},
        // lo_content.docx: a table of contents (9 to 37) whose result is two paragraphs, "Tables\t1"
        // the last from 28. The section's end, on the package paragraph the field ends in, reads
        // back as the end of the paragraph holding the field; read as the end of the result's last
        // paragraph, it took the mark between the result's two lines.
        {"a section break after a field's result of two paragraphs", {sectionBreakAt(37)}, "docx/lo_content.docx"},
        // Return then at the section's end gives the paragraph holding the field its mark back,
        // after the field, and the new paragraph ends the section.
        {"a section break after a field's result of two paragraphs, then Return at the section's end, the "
         "break removed",
         {sectionBreakAt(37), typeAt(37, u"\r"), removeFirstSectionBreak},
         "docx/lo_content.docx"},
        {"a section break after a field's result of two paragraphs, then Return and typing at the section's end",
         {sectionBreakAt(37), typeAt(37, u"\r"), typeAtFirstSectionEnd},
         "docx/lo_content.docx"},
        // A section break at the end of "Contents" (8) leaves the break a glyph of no paragraph:
        // the search for the marks a deletion keeps stopped there, so a tracked deletion from
        // before the break across the whole table of contents into the heading after it took the
        // mark after the field and the heading's first letters in the package, not in the model.
        {"a section break before a table of contents, then a tracked deletion across it into the next heading",
         {trackingAs(u"Ann"), sectionBreakAt(8), deleteBetween(5, 49)},
         "docx/lo_content.docx"},
        {"a section break before a table of contents, a tracked deletion across it, every change rejected",
         {trackingAs(u"Ann"), sectionBreakAt(8), deleteBetween(5, 49), rejectAll},
         "docx/lo_content.docx"},
        {"a section break before a table of contents, a tracked deletion across it, every change accepted",
         {trackingAs(u"Ann"), sectionBreakAt(8), deleteBetween(5, 49), acceptAll},
         "docx/lo_content.docx"},
        // With the first result paragraph's text ("Notes and changes\t1", 9 to 28) deleted under
        // tracking, the field's start is also the start of the second result paragraph: text typed
        // there, before the field in the model, went into the second package paragraph. Return
        // inside the result puts its mark before the field, so the text typed after it goes there
        // too.
        {"a tracked deletion of a table of contents' first result line, then typing at the field's start",
         {trackingAs(u"Ann"), deleteBetween(9, 28), typeAt(9, u"xy")},
         "docx/lo_content.docx"},
        {"a tracked deletion into a table of contents' second result line, then typing with a Return in it",
         {trackingAs(u"Ann"), deleteBetween(9, 29), typeAt(12, u" p\r  p")},
         "docx/lo_content.docx"},
        {"a tracked deletion into a table of contents' second result line, typing with a Return, all rejected",
         {trackingAs(u"Ann"), deleteBetween(9, 29), typeAt(12, u" p\r  p"), rejectAll},
         "docx/lo_content.docx"},
        {"a tracked deletion into a table of contents' second result line, typing with a Return, all accepted",
         {trackingAs(u"Ann"), deleteBetween(9, 29), typeAt(12, u" p\r  p"), acceptAll},
         "docx/lo_content.docx"},
        // With the text of the table of contents' second result paragraph ("Tables\t1", 28 to 36)
        // deleted outright, that paragraph holds nothing but its mark: text typed at its start went
        // to the end of the first result paragraph in the model and into the second in the
        // package.
        {"the text of a table of contents' second result line deleted, then typing at that line's start",
         {untracked, deleteBetween(28, 36), typeAt(28, u"xy")},
         "docx/lo_content.docx"},
        {"the text of a table of contents' second result line deleted, typing there tracked, all rejected",
         {untracked, deleteBetween(28, 36), trackingAs(u"Ann"), typeAt(28, u"xy"), rejectAll},
         "docx/lo_content.docx"},
        {"the text of a table of contents' second result line deleted, typing there tracked, all accepted",
         {untracked, deleteBetween(28, 36), trackingAs(u"Ann"), typeAt(28, u"xy"), acceptAll},
         "docx/lo_content.docx"},
        // lo_content.docx, changes tracked: "Kept " (129), "added by Ann " inserted by Ann (134 to
        // 147), "old words " deleted by Bob, "and ", "added by Bob " inserted by Bob, "done.", then
        // "Visit " (170) and the hyperlink "the example site" (176 to 192). A deletion from inside
        // Ann's insertion to inside the link leaves insertions holding only deleted text before the
        // link's visible "mple site". Text typed before such an insertion goes before it in both,
        // as before a deletion; the package took it into the link, after the link's deleted start.
        {"a deletion from an insertion into a hyperlink, then typing where it was, then every change rejected",
         {deleteBetween(136, 183), typeAt(136, u"ab"), rejectAll},
         "docx/lo_content.docx"},
        // Return inside the link puts its mark before the link and the deleted text, so the text
        // typed after the mark opens the paragraph in both.
        {"a deletion from an insertion into a hyperlink, then typing with a Return inside the link",
         {deleteBetween(136, 183), typeAt(137, u"y\rab")},
         "docx/lo_content.docx"},
        {"a deletion from an insertion into a hyperlink, typing with a Return inside the link, all rejected",
         {deleteBetween(136, 183), typeAt(137, u"y\rab"), rejectAll},
         "docx/lo_content.docx"},
        {"a deletion from an insertion into a hyperlink, typing with a Return inside the link, all accepted",
         {deleteBetween(136, 183), typeAt(137, u"y\rab"), acceptAll},
         "docx/lo_content.docx"},
        // pd_lists.docx and lo_lists.docx: "Bullet one" (13) and "Bullet two" (24) in a bulleted
        // list, "Between the lists" (35), "Number one" (53) of a numbered one, "Outer A" (100),
        // "Inner a" (108), "Inner b" (116). The joined paragraph is the second one's properties, so
        // it is labelled as a numbered item; a paragraph whose list came with it and from its style
        // "List Number" leaves both (the package names its style anew).
        {"a bulleted item joined to a numbered item", {deleteBetween(30, 58)}, "docx/pd_lists.docx"},
        {"an item of a list and of a list style taken out of both", {outOfListBetween(110, 118)}, "docx/lo_lists.docx"},
        // pd_story.docx: a table whose first row's second cell (89) holds an empty paragraph, a
        // nested table (90 to 103, its first row's two cells empty, that row's end at 92) and an
        // empty paragraph (103). A deletion from the nested table's start to that row's end takes
        // a cell's last mark, and with it the whole nested table, and ends there: it went on over
        // a glyph after the nested table in the model, and took the enclosing table instead from
        // the package.
        {"a nested table's start to its first row's end, a shape after the nested table",
         {rectangleAt(103, false), deleteBetween(90, 92)},
         "docx/pd_story.docx"},
        // A comment whose range starts on a row's end starts in the package where the model's
        // range first reaches a paragraph.
        {"a comment from the first row's end", {[](LinkedPackage& p) {
             p.document->AddComment(p.document->newRange(138, 144).get(), String::literal(u"c").get());
         }}},
        {"a comment from the table's last row end", {[](LinkedPackage& p) {
             p.document->AddComment(p.document->newRange(149, 155).get(), String::literal(u"c").get());
         }}},
        // lo_content.docx: the cell "Holds a table" (240) holds a 1 x 2 table (254, its row end at
        // 268), then "After the inner table" (269). A range from the inner table's start to its row
        // end takes that table whole and ends there. Taken at the outer table's level, it cost the
        // package the outer table and went on in the model into the paragraph after.
        {"a nested table from its start to its row end",
         {untracked, deleteBetween(254, 268)},
         "docx/lo_content.docx",
         "Holds a table\nAfter the inner table\n"},
        {"a nested table from its start to its row end, tracked",
         {deleteBetween(254, 268)},
         "docx/lo_content.docx",
         "Holds a table\nAfter the inner table\n"},
        // Nor does such a range take the tables after it: a 2 x 2 table made inside "The end." (153).
        {"a table from its start to its first row end, with another table after it",
         {untracked, tableAt(153), deleteBetween(127, 138)},
         "docx/lo_package.docx",
         "Before inserted words after.\nThe\n\n\n\n\n end.\n"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedPackage p(c.fixture);
        ASSERT_TRUE(p.document);
        for (size_t step = 0; step < c.steps.size(); ++step) {
            c.steps[step](p);
            for (const std::string& problem : rt::checkDOCXParagraphLinks(p.document.get()))
                ADD_FAILURE() << "step " << step << ": " << problem;
        }
        const std::string text = DOCXPlainText::BodyTextUTF8(p.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
        if (c.keeps) {
            EXPECT_NE(text.find(c.keeps), std::string::npos) << text;
        }
        Ref<Data> saved = DOCXReaderWriter::DocumentToDOCXData(p.document.get(), nullptr, nullptr);
        ASSERT_TRUE(saved);
        Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), text);
    }
}

// A deletion of whole paragraphs, then undone, then redone: model and package agree after each,
// the saves read back into the text the model shows, and the undo saves the main document as the
// unedited save has it, the redo as the edit did. lo_package.docx: "Package tests" (0), "A first
// note[fn] and bold words." (14), "A second note[fn] and an endnote[en]." (44), "Commented
// word[ref] here." (76), "Before inserted words [removed words ]after." (98), a 2 x 2 table (127)
// and "The end." (150); changes are tracked in it.
TEST(DOCXEditLinks, WholeParagraphsDeletedUndoneAndRedoneKeepModelAndPackageAlike) {
    struct UndoCase {
        const char* name;
        uint32_t from, to;
        const char* fixture = "docx/lo_package.docx";
        // Redone, a tracked deletion inside a hyperlink takes new revision numbers.
        bool renumbersTrackedRedo = false;
        // A comment the deletion took comes back from its own record as a new comment of its
        // text, range and author, under a new number.
        bool takesComment = false;
    };
    const UndoCase cases[] = {
        {"a paragraph holding a note, with its mark", 14, 44},
        {"a paragraph holding a note, without its mark", 14, 43},
        {"two paragraphs holding notes", 14, 76},
        {"a paragraph holding a comment", 76, 98, "docx/lo_package.docx", false, true},
        {"a paragraph before a table, without its mark", 98, 126},
        // The mark of a paragraph with text (deleted text too) stays before a table, which goes
        // instead: undo puts the package's own table back.
        {"a paragraph before a table, with its mark", 98, 127},
        {"the last paragraph", 150, 158},
        {"the first paragraph, before one holding a note", 0, 14},
        // lo_link.docx: "Visit [the example site] now." (0, a hyperlink from 6 to 22), "The end." (28).
        {"a paragraph holding a hyperlink, with its mark", 0, 28, "docx/lo_link.docx", true},
        {"a paragraph holding a hyperlink, without its mark", 0, 27, "docx/lo_link.docx", true},
    };
    testing::TemporaryFolder folder;
    // The notes parts too where the package has them: a note the deletion took comes back as it was.
    std::string pairs, notePairs;
    for (const bool tracking : {true, false}) {
        for (const UndoCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (tracking ? ", tracked" : ", untracked"));
            [&] {
                LinkedPackage p(c.fixture);
                ASSERT_TRUE(p.document);
                p.document->EnableTrackChanges(tracking);
                auto shown = [](Document1* document) {
                    return DOCXPlainText::BodyTextUTF8(document, DOCXPlainText::BodyTextPurpose::Reading);
                };
                // The links checked, the document saved and read back into the text it shows.
                auto checkAndSave = [&](const char* when) {
                    for (const std::string& problem : rt::checkDOCXParagraphLinks(p.document.get()))
                        ADD_FAILURE() << when << ": " << problem;
                    const std::string file = folder.native(std::string(when) + "-" + std::to_string(&c - cases) +
                                                           (tracking ? "-t" : "-u") + ".docx");
                    EXPECT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(p.document.get(), String::fromUTF8(file).get(),
                                                                     nullptr, nullptr));
                    Ref<Document1> again =
                        DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(file).get(), nullptr, nullptr);
                    EXPECT_TRUE(again && shown(again.get()) == shown(p.document.get())) << when;
                    return file;
                };
                const std::string text = shown(p.document.get());
                const std::string before = checkAndSave("before");
                OfficeUndoManager* undo = p.document->GetUndoManager();
                const uint32_t steps = undo->GetUndoActionCount();
                deleteBetween(c.from, c.to)(p);
                const std::string deletedText = shown(p.document.get());
                const std::string edited = checkAndSave("deleted");
                // One step, undone and redone at once.
                ASSERT_EQ(undo->GetUndoActionCount(), steps + 1);
                ASSERT_TRUE(undo->Undo(nullptr));
                EXPECT_EQ(shown(p.document.get()), text);
                const std::string undone = checkAndSave("undone");
                ASSERT_TRUE(undo->Redo(nullptr));
                EXPECT_EQ(shown(p.document.get()), deletedText);
                const std::string redone = checkAndSave("redone");
                std::string both = c.takesComment ? "" : " '" + before + "' '" + undone + "'";
                if (!(tracking && c.renumbersTrackedRedo)) both += " '" + edited + "' '" + redone + "'";
                pairs += both;
                if (std::string_view(c.fixture) == "docx/lo_package.docx") notePairs += both;
            }();
        }
    }
    const std::string compare = "'" + testing::FixturePath("docx/same_canonical_parts.py") + "' ";
    for (const auto& [part, files] : {std::pair{"word/document.xml", pairs}, std::pair{"word/footnotes.xml", notePairs},
                                      std::pair{"word/endnotes.xml", notePairs}}) {
        const testing::ToolRun run = testing::RunPythonChecker(compare + part + files);
        if (run.status == testing::kToolMissing) GTEST_SKIP() << "the comparison needs python3 with lxml";
        EXPECT_EQ(run.status, 0) << part << "\n" << run.output;
    }
}

}  // namespace
}  // namespace tsr
