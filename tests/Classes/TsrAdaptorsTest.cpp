// The application's adaptors onto the engine: the ones that do more than pass their arguments on
// (argument order, slide sizes, the clean marking of a presentation, the option objects, dates)
// and the index and creation contracts the editors rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Classes/TsrAdaptors.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Foundation.h"
#include "tests/support/richtext/TreeBuilders.h"

using namespace tsr;

namespace {

// Calls adaptor methods on documents, presentations and workbooks and compares them with the
// engine's own methods or with values spelt out in the test. The tests share no objects: each
// builds what it needs, and slide sizes, option objects and dates run through small tables of
// cases. Where both routes could be wrong in the same way, a literal result is checked as well.
// The text helper turns a null string into a visible marker, so null and empty stay apart in
// comparisons.
std::string adaptorText(const String* s) { return s ? s->toUTF8() : "<null>"; }

// One paragraph "abcdef" in a document of its own.
struct AdaptorDocument {
    Ref<Document1> document = make<Document1>();
    // Borrowed from the document above, so it is valid only while this object holds that document.
    Paragraph1* paragraph = nullptr;
    AdaptorDocument() {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        paragraph = section->NewParagraph(0xFFFFFFFFu);
        tsr::testing::richtext::appendTextRun(paragraph, u"abcdef");
        // The text went straight into the tree, so the content's cache is cleared before any
        // position is asked for.
        document->GetDocumentContent()->ClearCache();
    }
    // Offsets count from the start of the document: in "abcdef", 1 stands before "b" and 4 before
    // "e".
    Ref<DocumentPosition> at(uint32_t offset) const {
        return document->GetDocumentContent()->newOffsetPosition(offset);
    }
    // Gives the runs in order, each followed by a space, with a star after the text of a bold one.
    std::string runs() const { return tsr::testing::richtext::boldRunsOf(paragraph); }
};

}  // namespace

TEST(TsrAdaptors, StyleAdaptorsTakeTheStyleFirstAndStyleTheSameRange) {
    // Two equal documents are needed because styling changes them: one goes through the adaptor,
    // the other through the engine.
    AdaptorDocument byAdaptor, byEngine;
    auto bold = make<CharacterStyle>();
    bold->SetBold_(true);
    // The adaptor takes the style first, the engine takes it last. The end of the range is not
    // included, so 1 to 4 makes "bcd" bold and splits the paragraph into three runs.
    byAdaptor.document->setTextStyle(bold, byAdaptor.at(1), byAdaptor.at(4));
    byEngine.document->SetTextStyle(byEngine.at(1), byEngine.at(4), bold);
    EXPECT_EQ(byAdaptor.runs(), "a bcd* ef ");
    EXPECT_EQ(byAdaptor.runs(), byEngine.runs());

    auto right = make<ParagraphStyle1>();
    right->SetAlignment_(ParagraphStyle1::kAlignRight);
    byAdaptor.document->setParagraphStyle(right, byAdaptor.at(0), byAdaptor.at(2));
    // The getter reports through its pointer, so the variable holds -1 until the call fills it in.
    int32_t alignment = -1;
    byAdaptor.paragraph->GetParagraphStyle()->GetAlignment(&alignment);
    EXPECT_EQ(alignment, ParagraphStyle1::kAlignRight);

    // The document's positions and lengths as the engine gives them.
    EXPECT_EQ(byAdaptor.document->glyphLength(), byAdaptor.document->GetGlyphLength());
    EXPECT_EQ(byAdaptor.document->startPosition()->glyphOffset(), 0u);
    // Counted on from the start position: 0 + 3 gives 3.
    EXPECT_EQ(byAdaptor.document->startPosition()->documentPosition(3, 0)->glyphOffset(), 3u);
    EXPECT_EQ(byAdaptor.document->sectionAtIndex(0), byAdaptor.document->GetSection(0));
    EXPECT_EQ(byAdaptor.paragraph->document123(), byAdaptor.document.get());
}

TEST(TsrAdaptors, SlideSizesNeverNarrowWhatAFloatCannotHold) {
    Ref<PresentationDocument> presentation = make<PresentationDocument>();
    struct Case {
        double inches;
        float expected;
    };
    // clang-format off
    const Case cases[] = {
        {10.0, 10.0f},
        {7.5, 7.5f},
        {1.0 / 3.0, static_cast<float>(1.0 / 3.0)},
        {1e300, 0.0f},
        {-1e300, 0.0f},
        {std::numeric_limits<double>::infinity(), 0.0f},
        {std::numeric_limits<double>::quiet_NaN(), 0.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The fields are doubles and are written directly, so the getters meet values no check has
        // filtered.
        presentation->m_slideWidth = c.inches;
        presentation->m_slideHeight = c.inches;
        // A float ends near 3.4e38, and converting a double beyond its range is undefined in C++,
        // so 1e300 must come back as 0. Infinity and NaN give 0 too, although a float could hold
        // them. A third is only rounded, which is why its expected value is cast the same way.
        EXPECT_EQ(presentation->slideWidth(), c.expected) << c.inches;
        EXPECT_EQ(presentation->slideHeight(), c.expected) << c.inches;
    }
}

TEST(TsrAdaptors, SetCleanWithAFalseFlagReportsOnceAndStillMarksClean) {
    Ref<PresentationDocument> presentation = make<PresentationDocument>();
    presentation->SetDirty();
    ASSERT_TRUE(presentation->isDirty());
    ::testing::internal::CaptureStderr();
    // Even with the first flag false the presentation ends up clean; the false flag shows only as
    // a report on stderr. With both flags false the last change is kept, while the call below with
    // both true clears it.
    presentation->setClean(false, false);
    // Reading the captured text also ends the capture, which has to happen before the next one
    // starts.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(presentation->isDirty());
    EXPECT_NE(presentation->GetLastChange(), nullptr);
    // The report carries the source file's name and the failed expression, so renaming either
    // changes the text looked for here.
    EXPECT_NE(log.find("Assert failed in TsrAdaptors.cpp:"), std::string::npos) << log;
    EXPECT_NE(log.find("'clean', PresentationDocument::setClean"), std::string::npos) << log;
    // The first and the last occurrence are at the same place, so the report was written exactly
    // once.
    EXPECT_EQ(log.find("Assert failed"), log.rfind("Assert failed")) << log;

    // Made dirty again, so that the second call has something to clean.
    presentation->SetDirty();
    ::testing::internal::CaptureStderr();
    presentation->setClean(true, true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(presentation->isDirty());
    EXPECT_EQ(presentation->GetLastChange(), nullptr);
}

TEST(TsrAdaptors, SlideOperationsFollowTheEngine) {
    Ref<PresentationDocument> presentation = make<PresentationDocument>();
    Slide* first = presentation->createSlide(0, nullptr);
    Slide* second = presentation->createSlide(1, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(presentation->slideCount(), 2u);
    EXPECT_EQ(presentation->slideAtIndex(1), second);
    // With two slides the valid indexes are 0 and 1; an index past the end gives null, not a
    // failure.
    EXPECT_EQ(presentation->slideAtIndex(2), nullptr);
    EXPECT_EQ(presentation->masterSlideAtIndex(99), nullptr);
    // A source index out of range returns false and leaves the order alone, as the next move
    // relies on.
    EXPECT_FALSE(presentation->moveSlideFrom(5, 0));
    // Moving 1 to 0 turns first, second into second, first.
    EXPECT_TRUE(presentation->moveSlideFrom(1, 0));
    EXPECT_EQ(presentation->slideAtIndex(0), second);
    EXPECT_EQ(first->masterSlide(), first->GetMasterSlide());
    EXPECT_NE(first->addRectangleAtX(1, 1, 2, 2), nullptr);
    // Index 0 holds the second slide since the move, so the first one remains. Neither slide
    // pointer is used after this.
    presentation->deleteSlideAtIndex(0);
    EXPECT_EQ(presentation->slideCount(), 1u);
    EXPECT_TRUE(presentation->isDirty());
}

TEST(TsrAdaptors, WorkbookAndWorksheetAdaptors) {
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    bool created = false;
    // This lookup makes the cell when there is none and says so through the flag. The same call
    // again returns the same cell and sets the flag back to false.
    const Ref<Cell> cell = sheet->cellForColumn(2, 3, &created);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(sheet->cellForColumn(2, 3, &created), cell);
    EXPECT_FALSE(created);
    EXPECT_EQ(sheet->cellForColumnRow(2, 3), cell);
    // This variant only looks: it gives null for an absent cell and does not create one.
    EXPECT_EQ(sheet->cellForColumnRow(9, 9), nullptr);
    // A new string every time, empty for no cell.
    const Ref<String> empty = sheet->cellValueForColumn(9, 9);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(adaptorText(empty), "");
    // The earlier string is still held, so its address cannot have been reused, and a different
    // pointer means a different object.
    EXPECT_NE(sheet->cellValueForColumn(9, 9), empty);

    EXPECT_NE(workbook->addEmptyWorksheet(u"Extra"_s), nullptr);
    // Despite its name the call returns the name of the sheet already at that index; index 1 is
    // the sheet just added.
    EXPECT_EQ(adaptorText(workbook->newSheetName(1)), "Extra");
    EXPECT_EQ(adaptorText(workbook->sheetNameAtIndex(1)), adaptorText(workbook->newSheetName(1)));
    // Two sheets exist here, so index 2 is past the end and gives null, unlike the empty string
    // for an absent cell.
    EXPECT_EQ(workbook->sheetNameAtIndex(2), nullptr);
    workbook->deleteWorksheetAtIndex(1);
    EXPECT_EQ(workbook->GetWorksheetCount(), 1u);
    // Cleaned first, because the edits above could have left the workbook dirty and hidden a
    // markDirty that did nothing.
    workbook->SetClean(true);
    workbook->markDirty();
    EXPECT_TRUE(workbook->IsDirty());
    EXPECT_NE(workbook->GetLastChange(), nullptr);
}

TEST(TsrAdaptors, OptionObjectsStartAsTheReadersExpect) {
    const Ref<String> password = u"p\u00e4ss"_s;
    struct Case {
        const char* factory;
        // The common base type lets three option classes share one table; the lambdas below find
        // the real class by casting.
        Ref<OfficeUIInfo> info;
        const String* password;
        bool cleanOnSave;
        int support;  // -1: the class has no such flag
    };
    auto support = [](OfficeUIInfo* info) {
        if (auto* workbook = cast<WorkbookUIInfo>(info)) return workbook->m_bSupportPasswordProtection ? 1 : 0;
        if (auto* presentation = cast<PresentationUIInfo>(info))
            return presentation->m_bSupportPasswordProtection ? 1 : 0;
        return -1;
    };
    // Returns the stored pointer itself, so the check below compares identity, not text. The last
    // cast is used without a null test: a further option class needs its own branch here before it
    // gets a row.
    auto passwordOf = [](OfficeUIInfo* info) -> const String* {
        if (auto* workbook = cast<WorkbookUIInfo>(info)) return workbook->m_psPassword.get();
        if (auto* presentation = cast<PresentationUIInfo>(info)) return presentation->m_psPassword.get();
        return cast<DocumentUIInfo>(info)->m_psPassword.get();
    };
    // clang-format off
    const Case cases[] = {
        {"WorkbookUIInfo::infoWithPassword(none)", WorkbookUIInfo::infoWithPassword(nullptr), nullptr, true, 1},
        {"WorkbookUIInfo::infoWithPassword", WorkbookUIInfo::infoWithPassword(password), password, true, 1},
        {"WorkbookUIInfo::infoWithPasswordCleanOnSave", WorkbookUIInfo::infoWithPasswordCleanOnSave(password, false), password, false, 1},
        {"WorkbookUIInfo::infoWithPasswordSupportPasswordProtection", WorkbookUIInfo::infoWithPasswordSupportPasswordProtection(nullptr, false), nullptr, true, 0},
        {"PresentationUIInfo::infoWithPassword", PresentationUIInfo::infoWithPassword(password), password, true, 0},
        {"PresentationUIInfo::infoWithPassword(clean)", PresentationUIInfo::infoWithPassword(password, false), password, false, 0},
        {"DocumentUIInfo::info", DocumentUIInfo::info(), nullptr, true, -1},
        {"DocumentUIInfo::infoWithPassword", DocumentUIInfo::infoWithPassword(password), password, true, -1},
        {"DocumentUIInfo::infoWithPassword(clean)", DocumentUIInfo::infoWithPassword(nullptr, false), nullptr, false, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The object refers to the password given, not a copy.
        EXPECT_EQ(passwordOf(c.info), c.password) << c.factory;
        EXPECT_EQ(c.info->m_bSetCleanOnSave, c.cleanOnSave) << c.factory;
        // Workbook options support password protection unless told otherwise, presentation options
        // start without it, and document options have no such flag and give -1.
        EXPECT_EQ(support(c.info), c.support) << c.factory;
    }
    EXPECT_EQ(WorkbookUIInfo::infoWithPassword(nullptr)->m_uiSelectedTab, 0u);
    EXPECT_EQ(DocumentUIInfo::info()->m_iProgress, 0);
}

TEST(TsrAdaptors, MakeDateCarriesAndWidensTwoDigitYears) {
    struct Case {
        int32_t year;
        // Unsigned and not limited to calendar ranges: month 13 or second 60 is accepted and
        // carried over.
        uint32_t month, day, hour, minute, second;
        bool twoDigit;
        int32_t y, m, d, h, mi, s;
    };
    // clang-format off
    const Case cases[] = {
        {49,   1,  1,  0,  0,  0, true,  2049, 1, 1, 0, 0, 0},
        {50,   1,  1,  0,  0,  0, true,  1950, 1, 1, 0, 0, 0},
        {2013, 5, 17,  8, 30, 15, true,  2013, 5, 17, 8, 30, 15},
        {49,   1,  1,  0,  0,  0, false,   49, 1, 1, 0, 0, 0},
        {2013, 13, 1,  0,  0,  0, false, 2014, 1, 1, 0, 0, 0},
        {2013, 2, 29, 23, 59, 60, false, 2013, 3, 2, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // With the two-digit flag 49 becomes 2049 and 50 becomes 1950, while 2013 stays as it is;
        // without the flag 49 remains the year 49. Carrying works through every field: 29 February
        // 2013 is 1 March, and 23:59:60 pushes it on to 2 March at midnight.
        const Ref<Date> date = MakeDate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.twoDigit);
        ASSERT_NE(date, nullptr);
        const Ref<Date> engine =
            RirizoReruzu::CreateDate(c.year, c.month, c.day, c.hour, c.minute, c.second, c.twoDigit);
        // Compared as points in time first, then taken apart into fields, so an error shared by
        // adaptor and engine still shows against the table.
        EXPECT_EQ(date->timeIntervalSinceReferenceDate(), engine->timeIntervalSinceReferenceDate()) << c.year;
        int32_t y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
        RirizoReruzu::GetDateTimeInfo(date, &y, &m, &d, &h, &mi, &s, false);
        // All six fields are compared at once, so a failure prints the whole date. The outer
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ((std::vector<int32_t>{y, m, d, h, mi, s}), (std::vector<int32_t>{c.y, c.m, c.d, c.h, c.mi, c.s}))
            << c.year << "-" << c.month << "-" << c.day;
    }
    // With the last argument true the match ignores case, so both "B" and "b" are replaced.
    EXPECT_EQ(adaptorText(RirizoReruzu::stringWithTemplate(u"a-B-b"_s, u"b"_s, u"x"_s, true)), "a-x-x");
    EXPECT_EQ(adaptorText(RirizoReruzu::trimString(u"  t  "_s)), "t");
}
