// Tracked changes written into a package's paragraphs: typing and deleting with tracking on, the
// accept and reject decisions, and the settings switch; each checked on the markup it leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"

namespace tsr {
namespace {

using testing::ParsedParagraph;

constexpr const char* kTrackStampAttributes = " w:id=\"12\" w:author=\"Ann\" w:date=\"2012-03-04T09:05:00Z\"";

// Change 12 made at 09:05 UTC on the 4th of March 2012.
Ref<Tsr_TrackChangeInfo> trackStamp() {
    auto info = make<Tsr_TrackChangeInfo>();
    info->m_uiTrackChangeNumber = 12;
    info->m_pdtTimestamp_ = Date::withTimeIntervalSince1970(1330851900.0);
    return info;
}

std::string trackRun(const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; }
std::string trackDeletedRun(const std::string& text) { return "<w:r><w:delText>" + text + "</w:delText></w:r>"; }

DOCXParagraphObject* trackObjectAt(DOCXParagraph* paragraph, uint32_t index) {
    paragraph->SetupParagraphObjects();
    return paragraph->GetParagraphObject(index);
}

TEST(DOCXTrackChanges, TypedTextIsWrappedInOneInsertion) {
    auto document = make<DOCXDocument>();
    ParsedParagraph q(trackRun("aXYZbc"));
    document->TrackInsertTextChange(trackStamp().get(), q.paragraph.get(), 1, 3, String::literal(u"R&D <QA>").get());
    EXPECT_EQ(q.written(), trackRun("a") +
                               "<w:ins w:id=\"12\" w:author=\"R&amp;D &lt;QA&gt;\" w:date=\"2012-03-04T09:05:00Z\">" +
                               trackRun("XYZ") + "</w:ins>" + trackRun("bc"));
    EXPECT_EQ(q.paragraph->GetGlyphLength(), 7u);
    auto* insertion = cast<DOCXRevision>(trackObjectAt(q.paragraph.get(), 1));
    ASSERT_TRUE(insertion);
    EXPECT_EQ(testing::Utf8Of(insertion->GetAuthor().get()), "R&D <QA>");
}

// Text typed into a hyperlink is wrapped inside the link, as LibreOffice writes and reads it: an
// insertion around the link would cut it in two. Inside another revision nothing is wrapped.
TEST(DOCXTrackChanges, TypingInsideAHyperlinkIsWrappedInsideItAndInsideARevisionNot) {
    const std::string ins = std::string("<w:ins") + kTrackStampAttributes + ">";
    const struct {
        std::string holder;
        std::string written;
    } cases[] = {
        {"<w:hyperlink r:id=\"rId9\">" + trackRun("link") + "</w:hyperlink>",
         "<w:hyperlink r:id=\"rId9\">" + trackRun("l") + ins + trackRun("in") + "</w:ins>" + trackRun("k") +
             "</w:hyperlink>"},
        {"<w:hyperlink r:id=\"rId9\">" + trackRun("li") + trackRun("nk") + "</w:hyperlink>",
         "<w:hyperlink r:id=\"rId9\">" + trackRun("l") + ins + trackRun("i") + trackRun("n") + "</w:ins>" +
             trackRun("k") + "</w:hyperlink>"},
        {"<w:ins w:id=\"1\" w:author=\"Bob\">" + trackRun("link") + "</w:ins>",
         "<w:ins w:id=\"1\" w:author=\"Bob\">" + trackRun("link") + "</w:ins>"},
    };
    for (const auto& c : cases) {
        ParsedParagraph p(c.holder);
        auto document = make<DOCXDocument>();
        document->TrackInsertTextChange(trackStamp().get(), p.paragraph.get(), 1, 2, String::literal(u"Ann").get());
        EXPECT_EQ(p.written(), c.written) << c.holder;
        EXPECT_EQ(p.paragraph->GetGlyphLength(), 5u) << c.holder;
    }
}

TEST(DOCXTrackChanges, DeletedRunsEachGetADeletionOfTheSameChange) {
    ParsedParagraph p(trackRun("one") + trackRun("two") + trackRun("three"));
    auto document = make<DOCXDocument>();
    auto removed = MutableArray::create();
    document->TrackDeleteContentChange(trackStamp().get(), p.paragraph.get(), 0, 6, String::literal(u"Ann").get(),
                                       removed.get());
    const std::string del = std::string("<w:del") + kTrackStampAttributes + ">";
    EXPECT_EQ(p.written(), del + trackDeletedRun("one") + "</w:del>" + del + trackDeletedRun("two") + "</w:del>" +
                               trackRun("three"));
    EXPECT_EQ(removed->count(), 2u);
    EXPECT_EQ(p.paragraph->GetGlyphLength(), 6u);

    // A deletion already at the offset is passed and counts nothing; the part of a trackRun in range
    // is split off.
    auto more = MutableArray::create();
    document->TrackDeleteContentChange(trackStamp().get(), p.paragraph.get(), 0, 2, String::literal(u"Bob").get(),
                                       more.get());
    EXPECT_EQ(testing::Occurrences(p.written(), "<w:delText>th</w:delText>"), 1u);
    EXPECT_EQ(testing::Occurrences(p.written(), trackRun("ree")), 1u);
    EXPECT_EQ(more->count(), 1u);
}

// What lies at a deletion's start and holds no glyph: a field's end belongs to the field before
// and stays out (taken in, the field would not end); a marker goes in with the text, so that the
// deletion is one stretch that later edits at its offset pass whole.
TEST(DOCXTrackChanges, WhatHoldsNoGlyphAtADeletionsStart) {
    struct Case {
        const char* name;
        std::string paragraph;
        std::string expected;
        uint32_t removed;
    };
    const std::string field =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
        trackRun("1") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const std::string marker = "<w:commentRangeEnd w:id=\"0\"/>";
    const std::string del = std::string("<w:del") + kTrackStampAttributes + ">";
    const std::string deletedB = del + trackDeletedRun("b") + "</w:del>" + trackRun("c");
    const Case cases[] = {
        {"a field's end", trackRun("a") + field + trackRun("bc"), trackRun("a") + field + deletedB, 1},
        {"a comment's end", trackRun("a1") + marker + trackRun("bc"),
         trackRun("a1") + del + marker + "</w:del>" + deletedB, 2},
    };
    for (const Case& c : cases) {
        ParsedParagraph p(c.paragraph);
        auto document = make<DOCXDocument>();
        auto removed = MutableArray::create();
        document->TrackDeleteContentChange(trackStamp().get(), p.paragraph.get(), 2, 1, String::literal(u"Ann").get(),
                                           removed.get());
        EXPECT_EQ(p.written(), c.expected) << c.name;
        EXPECT_EQ(removed->count(), c.removed) << c.name;
    }
}

TEST(DOCXTrackChanges, DeletingInsertedText) {
    struct Case {
        const char* deleter;
        uint32_t length;
        std::string expected;
    };
    const std::string ins = "<w:ins w:id=\"3\" w:author=\"ann\" w:date=\"2011-01-01T00:00:00Z\">";
    const Case cases[] = {
        // The inserting author, whatever the case: the text goes without a trace.
        {"Ann", 2, ins + trackRun("cde") + "</w:ins>"},
        {"Ann", 5, ""},
        // Another author: a deletion inside the insertion, which is cut where the deletion ends;
        // what stays inserted follows in the other part.
        {"Bob", 2,
         ins + "<w:del w:id=\"12\" w:author=\"Bob\" w:date=\"2012-03-04T09:05:00Z\">" + trackDeletedRun("ab") +
             "</w:del></w:ins>" + ins + trackRun("cde") + "</w:ins>"},
    };
    for (const Case& c : cases) {
        ParsedParagraph p(ins + trackRun("abcde") + "</w:ins>");
        auto document = make<DOCXDocument>();
        auto removed = MutableArray::create();
        document->TrackDeleteContentChange(trackStamp().get(), p.paragraph.get(), 0, c.length,
                                           String::fromUTF8(c.deleter).get(), removed.get());
        EXPECT_EQ(p.written(), c.expected) << c.deleter << " " << c.length;
        EXPECT_EQ(p.paragraph->GetGlyphLength(), 1u + (c.deleter == std::string("Bob") ? 3u : 5u - c.length));
        EXPECT_GE(removed->count(), 1u);
    }
}

TEST(DOCXTrackChanges, AcceptingAnInsertionUnwrapsItAndKeepsOffsets) {
    ParsedParagraph p(trackRun("a") + "<w:ins w:id=\"4\" w:author=\"Ann\">" + trackRun("bc") + trackRun("de") +
                      "</w:ins>" + trackRun("f"));
    auto document = make<DOCXDocument>();
    document->AcceptTrackInsertTextChange(trackStamp().get(), p.paragraph.get(), 1, 4);
    EXPECT_EQ(p.written(), trackRun("a") + trackRun("bc") + trackRun("de") + trackRun("f"));
    uint32_t start = 0;
    EXPECT_EQ(testing::RunTextOf(p.paragraph->GetRunAtOffset(3, &start)), "de");
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(trackObjectAt(p.paragraph.get(), 2)->GetDOCXParent(), p.paragraph.get());
}

TEST(DOCXTrackChanges, RejectingAnInsertionRemovesItsTextButKeepsANestedDeletion) {
    const std::string nested = "<w:del w:id=\"5\" w:author=\"Bob\">" + trackDeletedRun("xy") + "</w:del>";
    ParsedParagraph p(trackRun("a") + "<w:ins w:id=\"4\" w:author=\"Ann\">" + nested + trackRun("bc") + "</w:ins>" +
                      trackRun("d"));
    auto document = make<DOCXDocument>();
    document->RejectTrackInsertTextChange(trackStamp().get(), p.paragraph.get(), 1, 2);
    EXPECT_EQ(p.written(), trackRun("a") + "<w:ins w:id=\"4\" w:author=\"Ann\">" + nested + "</w:ins>" + trackRun("d"));

    // Accepting an insertion leaves another author's deletion inside it a deletion.
    ParsedParagraph q(trackRun("a") + "<w:ins w:id=\"4\" w:author=\"Ann\">" + nested + trackRun("bc") + "</w:ins>");
    document->AcceptTrackInsertTextChange(trackStamp().get(), q.paragraph.get(), 1, 2);
    EXPECT_EQ(q.written(), trackRun("a") + nested + trackRun("bc"));
}

TEST(DOCXTrackChanges, RejectingOneRunOfADeletionRestoresOnlyThatRun) {
    ParsedParagraph p(trackRun("a") + "<w:del w:id=\"6\" w:author=\"Ann\">" + trackDeletedRun("one") +
                      trackDeletedRun("two") + trackDeletedRun("six") + "</w:del>");
    auto document = make<DOCXDocument>();
    auto* deletion = cast<DOCXRevision>(trackObjectAt(p.paragraph.get(), 1));
    ASSERT_TRUE(deletion);
    deletion->Setup();
    auto* middle = cast<DOCXParagraphObject>(deletion->m_pParagraphObjects->objectAtIndex(1));
    document->RejectTrackDeleteContentChange(p.paragraph.get(), middle, 1, 3);
    const std::string del = "<w:del w:id=\"6\" w:author=\"Ann\">";
    EXPECT_EQ(p.written(), trackRun("a") + del + trackDeletedRun("one") + "</w:del>" + trackRun("two") + del +
                               trackDeletedRun("six") + "</w:del>");
    EXPECT_EQ(middle->GetDOCXParent(), p.paragraph.get());
    EXPECT_EQ(p.paragraph->GetGlyphLength(), 5u);
}

TEST(DOCXTrackChanges, DecidingOnARunLongerThanItsPackageRunTakesTheRunsAfterIt) {
    // The model's run "cdef" was one run; a comment's start had cut the package's in two, and
    // the deletion that followed holds the marker in a deletion of its own. "gh", another model
    // run's, stays deleted either way.
    const std::string del = "<w:del w:id=\"6\" w:author=\"Ann\">";
    const std::string marker = del + "<w:commentRangeStart w:id=\"1\"/></w:del>";
    const std::string gh = del + trackDeletedRun("gh") + "</w:del>";
    struct Case {
        bool accept;
        std::string written;
        uint32_t glyphs;  // with the mark
    } cases[] = {
        {false, trackRun("ab") + trackRun("cd") + marker + trackRun("ef") + gh + trackRun("i"), 8},
        {true, trackRun("ab") + marker + gh + trackRun("i"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept ? "accepted" : "rejected");
        ParsedParagraph p(trackRun("ab") + del + trackDeletedRun("cd") + "</w:del>" + marker + del +
                          trackDeletedRun("ef") + trackDeletedRun("gh") + "</w:del>" + trackRun("i"));
        auto document = make<DOCXDocument>();
        auto* deletion = cast<DOCXRevision>(trackObjectAt(p.paragraph.get(), 1));
        ASSERT_TRUE(deletion);
        deletion->Setup();
        auto* cd = cast<DOCXParagraphObject>(deletion->m_pParagraphObjects->objectAtIndex(0));
        if (c.accept) document->AcceptTrackDeleteContentChange(p.paragraph.get(), cd, 4);
        else document->RejectTrackDeleteContentChange(p.paragraph.get(), cd, 2, 4);
        EXPECT_EQ(p.written(), c.written);
        EXPECT_EQ(p.paragraph->GetGlyphLength(), c.glyphs);
    }
}

TEST(DOCXTrackChanges, RejectingDeletionsWithoutAnObjectWalksTheRange) {
    ParsedParagraph p(trackRun("a") + "<w:del w:id=\"6\" w:author=\"Ann\">" + trackDeletedRun("bc") + "</w:del>" +
                      "<w:del w:id=\"7\" w:author=\"Ann\">" + trackDeletedRun("de") + "</w:del>" + trackRun("f"));
    auto document = make<DOCXDocument>();
    // The range reaches past the last deletion: the walk ends there.
    document->RejectTrackDeleteContentChange(p.paragraph.get(), nullptr, 1, 9);
    EXPECT_EQ(p.written(), trackRun("a") + trackRun("bc") + trackRun("de") + trackRun("f"));

    // Accepting a deletion removes its trackRun and the emptied revision.
    ParsedParagraph q(trackRun("a") + "<w:del w:id=\"6\" w:author=\"Ann\">" + trackDeletedRun("bc") + "</w:del>");
    auto* deletion = cast<DOCXRevision>(trackObjectAt(q.paragraph.get(), 1));
    ASSERT_TRUE(deletion);
    deletion->Setup();
    document->AcceptTrackDeleteContentChange(
        q.paragraph.get(), cast<DOCXParagraphObject>(deletion->m_pParagraphObjects->objectAtIndex(0)), 2);
    EXPECT_EQ(q.written(), trackRun("a"));
}

// A deletion over a hyperlink's text goes inside the link, where other writers put it and
// readers find it; the link's runs count no glyph then. Deciding on it from its first run (the
// model's run for the link's text stands for both package runs) unwraps it in the link or takes
// the runs away, and the link with them when nothing is left in it.
TEST(DOCXTrackChanges, ADeletionOverAHyperlinkGoesInsideTheLink) {
    const std::string bold = "<w:r><w:rPr><w:b/></w:rPr><w:t>site</w:t></w:r>";
    const std::string boldDeleted = "<w:r><w:rPr><w:b/></w:rPr><w:delText>site</w:delText></w:r>";
    const std::string link = "<w:hyperlink r:id=\"rId9\">";
    const std::string del = std::string("<w:del") + kTrackStampAttributes + ">";
    struct LinkCase {
        const char* name;
        uint32_t offset, length;
        std::string pending;
        uint32_t pendingGlyphs;  // with the mark
        // The lengths of the model's runs the deletion took: each decided on from its first
        // package run, the link's text being one model run over both of the link's runs.
        std::vector<uint32_t> modelRuns;
        std::string accepted, rejected;
    } cases[] = {
        {"the whole link and text before it",
         1,
         10,
         trackRun("a") + del + trackDeletedRun("bc") + "</w:del>" + link + del + trackDeletedRun("one ") + boldDeleted +
             "</w:del></w:hyperlink>" + trackRun("d"),
         3,
         {2, 8},
         trackRun("a") + trackRun("d"),
         trackRun("a") + trackRun("bc") + link + trackRun("one ") + bold + "</w:hyperlink>" + trackRun("d")},
        {"inside the link",
         4,
         3,
         trackRun("abc") + link + trackRun("o") + del + "<w:r><w:delText xml:space=\"preserve\">ne </w:delText></w:r>" +
             "</w:del>" + bold + "</w:hyperlink>" + trackRun("d"),
         10,
         {3},
         trackRun("abc") + link + trackRun("o") + bold + "</w:hyperlink>" + trackRun("d"),
         trackRun("abc") + link + trackRun("o") + "<w:r><w:t xml:space=\"preserve\">ne </w:t></w:r>" + bold +
             "</w:hyperlink>" + trackRun("d")},
    };
    for (const LinkCase& c : cases) {
        for (bool accept : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (accept ? ", accepted" : ", rejected"));
            ParsedParagraph p(trackRun("abc") + link + trackRun("one ") + bold + "</w:hyperlink>" + trackRun("d"));
            auto document = make<DOCXDocument>();
            auto made = MutableArray::create();
            document->TrackDeleteContentChange(trackStamp().get(), p.paragraph.get(), c.offset, c.length,
                                               String::literal(u"Ann").get(), made.get());
            EXPECT_EQ(p.written(), c.pending);
            EXPECT_EQ(p.paragraph->GetGlyphLength(), c.pendingGlyphs);
            std::vector<std::pair<DOCXRun*, uint32_t>> decisions;
            uint32_t next = 0;
            for (uint32_t length : c.modelRuns) {
                ASSERT_LT(next, made->count());
                decisions.emplace_back(cast<DOCXRun>(made->objectAtIndex(next)), length);
                for (uint32_t taken = 0; taken < length && next < made->count(); ++next)
                    taken += cast<DOCXParagraphObject>(made->objectAtIndex(next))->GetLength();
            }
            // From the last, as the model takes its hidden runs.
            for (auto it = decisions.rbegin(); it != decisions.rend(); ++it) {
                ASSERT_TRUE(it->first);
                if (accept) document->AcceptTrackDeleteContentChange(p.paragraph.get(), it->first, it->second);
                else document->RejectTrackDeleteContentChange(p.paragraph.get(), it->first, 0, it->second);
            }
            EXPECT_EQ(p.written(), accept ? c.accepted : c.rejected);
        }
    }
}

TEST(DOCXTrackChanges, EnsureRevisionInsideRangeSplitsAtBothEnds) {
    ParsedParagraph p("<w:ins w:id=\"4\" w:author=\"Ann\">" + trackRun("abcdef") + "</w:ins>");
    auto document = make<DOCXDocument>();
    auto* insertion = cast<DOCXRevision>(trackObjectAt(p.paragraph.get(), 0));
    ASSERT_TRUE(insertion);
    DOCXRevision* inside = document->EnsureRevisionInsideRange(insertion, 0, 2, 3);
    ASSERT_TRUE(inside);
    EXPECT_EQ(p.paragraph->GetParagraphObjectOffset(inside), 2u);
    EXPECT_EQ(inside->GetGlyphLength(), 3u);
    EXPECT_EQ(testing::Occurrences(p.written(), "<w:ins w:id=\"4\" w:author=\"Ann\">"), 3u);
}

TEST(DOCXTrackChanges, TheSwitchKeepsOneTrackRevisionsInItsPlace) {
    std::vector<testing::PackageEntry> entries = testing::DOCXMinimalEntries();
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    // Off on a package without settings makes no settings part.
    package->EnableTrackChanges(false);
    EXPECT_FALSE(package->m_pSettingsXMLDocument);

    package->m_pSettingsXMLDocument = testing::ParseDOCXFragment(
        "<w:settings><w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/><w:compat/></w:settings>");
    package->EnableTrackChanges(true);
    package->EnableTrackChanges(true);
    XMLTag* root = package->m_pSettingsXMLDocument->GetRootTag();
    EXPECT_EQ(testing::WrittenChildren(root),
              "<w:zoom w:percent=\"100\"/><w:trackRevisions></w:trackRevisions><w:defaultTabStop w:val=\"720\"/>"
              "<w:compat/>");
    package->EnableTrackChanges(false);
    EXPECT_EQ(testing::WrittenChildren(root),
              "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/><w:compat/>");
}

}  // namespace
}  // namespace tsr
