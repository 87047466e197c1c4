// The recording doubles through which the model's tests observe its low-level edits: what they
// log, and the DOC double's shadow main text, which later checks compare with the model's DOC
// projection, so a wrong shadow would hide a wrong edit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"

namespace tsr {
namespace {

// One edit on a fresh "abc\r", the text the shadow must hold afterwards, and how many calls
// reached past the end of the text.
struct ShadowCase {
    const char* name;
    // The edit sees the plain DOCDocument interface, so the double is reached through its virtual
    // methods, as it is when the model calls it.
    std::function<void(DOCDocument&)> edit;
    std::u16string expected;
    uint32_t outOfRange;
};

// Offsets count the paragraph mark. A move's target is counted before the text is taken out:
// moving 1 character from 0 to 3 gives "bca\r". A table adds one mark for each cell and one for
// each row end, so 2 by 2 gives 2 * (2 + 1) = 6. Text inserted at 7 lands at the end, at 4, and is
// counted as out of range, while a table at 9 also lands at the end and is not counted.
TEST(RecordingDOCDocument, ShadowMainTextFollowsInsertsAndDeletes) {
    // Every case starts from "abc\r" (one paragraph).
    const std::vector<ShadowCase> cases = {
        {"text", [](DOCDocument& d) { d.InsertText(String::literal(u"XY"), 1); }, u"aXYbc\r", 0},
        {"text at the end", [](DOCDocument& d) { d.InsertMainDocumentText(String::literal(u"Z"), 4, true); }, u"abc\rZ",
         0},
        {"paragraph break", [](DOCDocument& d) { d.InsertParagraphBreak(2, -1); }, u"ab\rc\r", 0},
        {"section break", [](DOCDocument& d) { d.AddSectionBreak(3, 2); }, u"abc\f\r", 0},
        {"footnote reference", [](DOCDocument& d) { d.AddFootnote(1, String::literal(u"note")); },
         u"a\x02"
         u"bc\r",
         0},
        {"picture", [](DOCDocument& d) { d.InsertImage(0, 0x64, 1440, 1440, 1000, 1000, nullptr, 0); },
         u"\x01"
         u"abc\r",
         0},
        {"floating shape", [](DOCDocument& d) { d.InsertFloatingEllipse(2, 0, 0, 720, 720); },
         u"ab\x08"
         u"c\r",
         0},
        {"delete", [](DOCDocument& d) { d.DeleteContent(1, 2); }, u"a\r", 0},
        {"delete section break", [](DOCDocument& d) { d.DeleteSectionBreak(0); }, u"bc\r", 0},
        {"move forward", [](DOCDocument& d) { d.MoveContent(0, 3, 1); }, u"bca\r", 0},
        {"move backward", [](DOCDocument& d) { d.MoveContent(2, 0, 2); }, u"c\rab", 0},
        {"move into itself", [](DOCDocument& d) { d.MoveContent(0, 1, 2); }, u"abc\r", 0},
        {"body table", [](DOCDocument& d) { d.InsertTable(0, 1, 2, 2); },
         u"\x07\x07\x07\x07\x07\x07"
         u"abc\r",
         0},
        {"nested table", [](DOCDocument& d) { d.InsertTable(0, 2, 1, 1); }, u"\r\rabc\r", 0},
        {"table past the end goes at the end", [](DOCDocument& d) { d.InsertTable(9, 1, 1, 1); }, u"abc\r\x07\x07", 0},
        {"rejected insertion", [](DOCDocument& d) { d.RejectTrackInsertTextChange(nullptr, 0, 1); }, u"bc\r", 0},
        {"insert past the end", [](DOCDocument& d) { d.InsertText(String::literal(u"!"), 7); }, u"abc\r!", 1},
        {"delete past the end", [](DOCDocument& d) { d.DeleteContent(3, 5); }, u"abc", 1},
        {"property edits leave the text alone", [](DOCDocument& d) { d.SetTextBold(0, 3, true); }, u"abc\r", 0},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = make<tsr::testing::RecordingDOCDocument>(u"abc\r");
        c.edit(*document);
        EXPECT_EQ(document->shadowMainText(), c.expected);
        EXPECT_EQ(document->outOfRangeCalls(), c.outOfRange);
        // Zero even for the bold edit: a call that leaves the text alone counts as followed.
        EXPECT_EQ(document->unprojectedCalls(), 0u);
        // One edit makes one entry. An operation that the double carried out through another
        // logged call would show up here as two.
        EXPECT_EQ(document->log().calls().size(), 1u);
    }
}

TEST(RecordingDOCDocument, LogsEachCallWithItsValuesAndCountsTheOnesTheShadowCannotFollow) {
    auto document = make<tsr::testing::RecordingDOCDocument>(u"abcd\r");
    // The calls go through the base type, so a method that the double failed to override would be
    // missing from the log.
    DOCDocument& seam = *document;
    seam.SetTextFontSize(1, 2, 10.5);
    seam.SetTextFontName(0, 4, String::literal(u"Arial"));
    seam.SetParagraphLineSpacing(0, 5, 1.5, true);
    // This call and the next need the table's structure, which the shadow's flat text does not
    // have, so they are logged and counted but change nothing in it.
    seam.DeleteTableRow(0, 1, 2);
    seam.InsertTableCell(0, 1, 0, 1);
    EXPECT_EQ(document->log().lines(), (std::vector<std::string>{
                                           "SetTextFontSize(1, 2, 10.5)",
                                           "SetTextFontName(0, 4, \"Arial\")",
                                           "SetParagraphLineSpacing(0, 5, 1.5, true)",
                                           "DeleteTableRow(0, 1, 2)",
                                           "InsertTableCell(0, 1, 0, 1)",
                                       }));
    // Just the row and cell calls count. The three formatting calls do not, because they cannot
    // change the text.
    EXPECT_EQ(document->unprojectedCalls(), 2u);
    EXPECT_EQ(document->shadowMainText(), u"abcd\r");
}

TEST(DOCDocument, TheSeamWritesNothingAndAnswersNeutralValues) {
    auto document = make<DOCDocument>();
    // A document with nothing in it answers zero for an offset and null for an anchor.
    EXPECT_EQ(document->GetHeaderDocumentOffset(), 0u);
    EXPECT_EQ(document->FindMainDocumentSpa(0), nullptr);
}

// The shape operations are no seam any more: a document with no text and no drawing layer yet takes
// a shape at its start, anchored there.
TEST(DOCDocument, AnEmptyDocumentTakesShapesAtItsStart) {
    auto document = make<DOCDocument>();
    // Kept to compare ids later: the position of this shape's anchor changes with the next
    // insertion.
    OfficeArtSpContainer* rectangle = document->InsertFloatingRectangle(0, 0, 0, 10, 10);
    // The shape's properties are read further down, so the test has to stop here if they are
    // missing.
    ASSERT_TRUE(rectangle && rectangle->shapeProp);
    // Goes in at the start as well, ahead of the rectangle, whose anchor moves from 0 to 1.
    OfficeArtSpContainer* inlineShape = document->InsertInlineShape(0, 1, 10, 10);
    ASSERT_TRUE(inlineShape && inlineShape->shapeProp);
    // Each shape takes one character of the main text for its anchor.
    EXPECT_EQ(document->GetMainDocumentSize(), 2u);
    const Spa* locked = document->FindMainDocumentSpa(0);
    ASSERT_NE(locked, nullptr);
    // The anchor names its shape by id, and this is what ties the text position to the drawing.
    EXPECT_EQ(locked->lid, inlineShape->shapeProp->spid);
    // The flag tells the two kinds apart: set for the inline shape, clear for the floating one.
    EXPECT_TRUE(locked->fAnchorDock);
    const Spa* floating = document->FindMainDocumentSpa(1);
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->lid, rectangle->shapeProp->spid);
    EXPECT_FALSE(floating->fAnchorDock);
}

TEST(DOCXModifier, ForwardsToThePackageWithTheObjectsItWasGiven) {
    auto package = make<tsr::testing::RecordingDOCXDocument>();
    auto body = make<DOCXDocumentObjectContainer>();
    // Both paragraphs belong to a body of their own that is not part of the package. The modifier
    // passes on the objects it is given without looking them up.
    Ref<DOCXParagraph> first = body->NewParagraph(0);
    Ref<DOCXParagraph> second = body->NewParagraph(1);
    package->log().nameObject(first.get(), "p1");
    package->log().nameObject(second.get(), "p2");

    DOCXModifier::SetParagraphAlignment(package, first, second, true, 2);
    DOCXModifier::TrackInsertTextChange(package, nullptr, second, 3, 4, String::literal(u"Ann"));
    DOCXModifier::SetFloatingItemWrapType(package, first, 0, 1);
    // No package: nothing to write to and nothing breaks.
    DOCXModifier::SetParagraphAlignment(nullptr, first, second, true, 2);
    // Three lines for four calls, since the one with no package leaves no trace. A null paragraph
    // is logged as "none" and is still forwarded.
    EXPECT_EQ(package->log().lines(), (std::vector<std::string>{
                                          "SetParagraphAlignment(p1, p2, true, 2)",
                                          "TrackInsertTextChange(none, p2, 3, 4, \"Ann\")",
                                          "SetFloatingItemWrapType(p1, 0, 1)",
                                      }));
}

// Only 1 to 3 have a name, and the values on either side, 0 and 4, give null. The quotes come from
// the log's way of printing text; "both" is the file format's word for justified.
TEST(DOCXModifier, TextAlignmentToString) {
    EXPECT_EQ(tsr::testing::RecordingLog::text(DOCXModifier::TextAlignmentToString(1).get()), "\"center\"");
    EXPECT_EQ(tsr::testing::RecordingLog::text(DOCXModifier::TextAlignmentToString(2).get()), "\"right\"");
    EXPECT_EQ(tsr::testing::RecordingLog::text(DOCXModifier::TextAlignmentToString(3).get()), "\"both\"");
    EXPECT_EQ(DOCXModifier::TextAlignmentToString(0), nullptr);
    EXPECT_EQ(DOCXModifier::TextAlignmentToString(4), nullptr);
}

}  // namespace
}  // namespace tsr
