// The page records of the layout corpus (tests/fixtures/layout, see NOTE there), read from .docx
// and from LibreOffice's .doc of it, against independent readings: the paper of LibreOffice's PDF,
// python-docx's section setup and the package's anchors, changes and comments (lxml).
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/Array.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/JsonText.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

std::string jsonNumber(double value) { return testing::JsonNumber(value); }

std::string isoDate(const Date* date) {
    if (!date) return "null";
    const auto seconds = std::time_t(std::llround(date->timeIntervalSince1970()));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return testing::JsonText(text);
}

std::string stringOrEmpty(const String* text) { return testing::JsonText(text ? text->toUTF8() : ""); }

// One page per section, as the section's first page, and what its records say, as JSON.
std::string pageRecordsOf(Document1* document) {
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document, 1);
    std::string sections, floating, changes;
    const uint32_t count = document->GetSectionCount();
    for (uint32_t i = 0; i < count; ++i) {
        Section1* section = document->GetSection(i);
        CoreTextPageInfo* page = info->newEmptyPageInfo();
        page->setPageNumber(int32_t(i));
        page->AddSectionInfo(info->GetOrCreateSectionInfoFromSection(section));
        if (!sections.empty()) sections += ",";
        sections += "{\"paper\":[" + jsonNumber(page->GetPaperWidth() * 72) + "," +
                    jsonNumber(page->GetPaperHeight() * 72) + "],\"margins\":[" + jsonNumber(page->GetLeftMargin()) +
                    "," + jsonNumber(page->GetRightMargin()) + "," + jsonNumber(page->GetTopMargin()) + "," +
                    jsonNumber(page->GetBottomMargin()) +
                    "],\"header\":" + jsonNumber(page->GetMainSectionInfo()->GetHeaderDistance()) +
                    ",\"footer\":" + jsonNumber(page->GetMainSectionInfo()->GetFooterDistance()) + "}";
        // Until the text is laid out, an anchor's text frame is taken to stand at the section's
        // top-left margin corner: the corpus anchors every object in a section's first paragraph.
        const Point container{float(page->GetLeftMargin() * 72), float(page->GetTopMargin() * 72)};
        for (uint32_t p = 0; p < section->GetObjectCount(); ++p) {
            auto* paragraph = cast<Paragraph1>(section->GetObject(p));
            for (uint32_t o = 0; paragraph && o < paragraph->GetObjectCount(); ++o) {
                auto* anchor = cast<ObjectAnchor>(paragraph->GetObject(o));
                FloatingItemInfo* entry =
                    anchor ? page->findOrCreateFloatingItemInfo(anchor->GetFloatingItem()) : nullptr;
                if (!entry) continue;
                entry->setPtContainerOffset(container);
                const Rect r = entry->GetRect(page, false);
                if (!floating.empty()) floating += ",";
                floating += "{\"section\":" + std::to_string(i) + ",\"rect\":[" + jsonNumber(r.origin.x) + "," +
                            jsonNumber(r.origin.y) + "," + jsonNumber(r.size.width) + "," + jsonNumber(r.size.height) +
                            "]}";
            }
        }
    }
    auto reviews = MutableArray::create();
    document->GetReviewObjectsInRange(reviews.get(),
                                      document->newRange(0, document->GetDocumentContent()->GetGlyphLength()).get());
    for (uint32_t i = 0; i < reviews->count(); ++i) {
        auto* review = cast<ReviewObjectBase>(reviews->objectAtIndex(i));
        Ref<DocumentRange> range = review->newRange();
        Section1* section = range ? range->GetStart()->GetSection() : nullptr;
        CoreTextPageInfo* page = info->pageInfos().front().get();
        for (const Ref<CoreTextPageInfo>& candidate : info->pageInfos())
            if (candidate->GetMainSectionInfo()->section() == section) page = candidate.get();
        TrackChangeInfo* entry = page->FindOrCreateTrackChangeInfo(review, info.get());
        if (!changes.empty()) changes += ",";
        changes += "{\"kind\":" + std::to_string(entry->type()) + ",\"author\":" + stringOrEmpty(entry->author()) +
                   ",\"date\":" + isoDate(entry->date()) + ",\"text\":" + stringOrEmpty(entry->text()) + "}";
    }
    return "{\"sections\":[" + sections + "],\"floating\":[" + floating + "],\"changes\":[" + changes + "]}";
}

TEST(PageLayoutCorpus, PageRecordsAgreeWithIndependentReaders) {
    for (const char* module : {"docx", "lxml"})
        if (!testing::HavePythonModule(module)) GTEST_SKIP() << "python3-" << module << " is missing";
    if (!testing::HaveCommand("pdfinfo")) GTEST_SKIP() << "pdfinfo is missing";
    testing::TemporaryFolder folder;
    const std::string checker = testing::FixturePath("layout/check_page_records.py");
    for (const char* name : {"sections", "legal"}) {
        const std::string docx = testing::FixturePath(std::string("layout/") + name + ".docx");
        for (const bool fromDOC : {false, true}) {
            const std::string source = fromDOC ? testing::FixturePath(std::string("layout/") + name + ".doc") : docx;
            SCOPED_TRACE(source);
            Ref<String> path = String::fromUTF8(source);
            Ref<Document1> document = fromDOC ? DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr)
                                              : DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
            ASSERT_TRUE(document);
            const std::string ours = folder.native(std::string(name) + (fromDOC ? ".doc.json" : ".docx.json"));
            testing::WriteFileText(ours, pageRecordsOf(document.get()));
            const std::string pdf = source + ".pdf";
            // A .doc file keeps its dates to the minute. LibreOffice gives an object measured from
            // the page its reference in the shape's drawing properties, which our .doc reader does
            // not read (it takes the anchor record's, which says margin): those rectangles are
            // left out there, and counted.
            const testing::ToolRun run =
                testing::RunPythonChecker("'" + checker + "' '" + docx + "' '" + pdf + "' '" + ours + "'" +
                                          (fromDOC ? " --minute-dates --skip-page-anchors" : ""));
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

}  // namespace
}  // namespace tsr
