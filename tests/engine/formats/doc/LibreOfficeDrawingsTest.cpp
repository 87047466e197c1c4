// The drawings of a .doc that LibreOffice wrote from a document with two floating pictures, a
// rectangle, an ellipse, a line, a group of two shapes and an inline picture
// (tests/fixtures/doc/lo_drawings.*, see NOTE), checked against an independent walk of its
// OfficeArt records (oart_walk.py, lo_drawings.json), the pictures that went in, and the kinds of
// object LibreOffice's own export of the .doc shows (lo_drawings_kinds.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/PICF.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// One line of the walker's listing: its kind (the first key) and its numbers and flags.
struct DrawingListing {
    std::string kind;
    std::map<std::string, int64_t> values;
};

std::vector<DrawingListing> readDrawingListing() {
    std::vector<DrawingListing> listing;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_drawings.json")));
    const std::regex kind(R"re(^\{"(\w+)": \{)re");
    const std::regex field(R"re("(\w+)": (-?\d+|true|false))re");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, kind)) continue;
        DrawingListing item{match[1], {}};
        for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it) {
            const std::string value = (*it)[2];
            item.values[(*it)[1]] = value == "true" ? 1 : value == "false" ? 0 : std::stoll(value);
        }
        listing.push_back(item);
    }
    return listing;
}

std::vector<DrawingListing> listingOf(const std::vector<DrawingListing>& listing, const std::string& kind) {
    std::vector<DrawingListing> found;
    for (const auto& item : listing)
        if (item.kind == kind) found.push_back(item);
    return found;
}

struct LibreOfficeDrawings {
    Ref<DocumentInfo_> info = make<DocumentInfo_>();
    Ref<DOCDocument> document;
    std::vector<DrawingListing> listing = readDrawingListing();

    LibreOfficeDrawings() {
        ErrorOb error;
        document = DocHelper::ReadDOCDocumentFromDOCFileNew(
            String::fromUTF8(tsr::testing::FixturePath("doc/lo_drawings.doc")).get(), &error, info.get(), nullptr);
    }
};

// Each shape container of the group tree, depth first, with its depth (the top group's are 1);
// then the drawing's own shape at depth 0, as the walker lists them.
void collectDocShapes(OfficeArtSpgrContainer* group, int depth,
                      std::vector<std::pair<OfficeArtSpContainer*, int>>& out) {
    for (const auto& block : group->rgfb) {
        if (auto* nested = dynamic_cast<OfficeArtSpgrContainer*>(block->m_pContainedObject_.get()))
            collectDocShapes(nested, depth + 1, out);
        else if (auto* shape = dynamic_cast<OfficeArtSpContainer*>(block->m_pContainedObject_.get()))
            out.emplace_back(shape, depth);
    }
}

TEST(LibreOfficeDrawings, ShapesAnchorsAndIdsAreThoseTheWalkerLists) {
    LibreOfficeDrawings doc;
    ASSERT_NE(doc.document, nullptr);
    OfficeArtContent* content = doc.document->m_pOAContent.get();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(doc.document->m_psDrawingsReadInPart_, nullptr);
    ASSERT_NE(content->GetDrawing(0), nullptr);
    EXPECT_EQ(content->GetDrawing(1), nullptr);

    std::vector<std::pair<OfficeArtSpContainer*, int>> shapes;
    DOCOfficeArtDgContainer* drawing = content->GetDrawing(0)->container.get();
    ASSERT_NE(drawing->groupShape, nullptr);
    collectDocShapes(drawing->groupShape.get(), 1, shapes);
    if (drawing->shape) shapes.emplace_back(drawing->shape.get(), 0);
    const std::vector<DrawingListing> listed = listingOf(doc.listing, "shape");
    ASSERT_EQ(shapes.size(), listed.size());
    uint32_t highest = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const OfficeArtFSP* fsp = shapes[i].first->shapeProp.get();
        ASSERT_NE(fsp, nullptr) << i;
        const auto& values = listed[i].values;
        EXPECT_EQ(fsp->spid, values.at("spid")) << i;
        EXPECT_EQ(fsp->rh.recInstance, values.at("type")) << i;
        EXPECT_EQ(fsp->fGroup, values.at("group") != 0) << i;
        EXPECT_EQ(fsp->fPatriarch, values.at("patriarch") != 0) << i;
        EXPECT_EQ(shapes[i].second, values.at("depth")) << i;
        auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shapes[i].first->clientAnchor.get());
        EXPECT_EQ(anchor != nullptr, values.count("clientAnchor") != 0) << i;
        if (anchor) {
            EXPECT_EQ(anchor->clientanchor, values.at("clientAnchor")) << i;
        }
        highest = std::max(highest, fsp->spid);
    }

    const std::vector<DrawingListing> anchors = listingOf(doc.listing, "anchor");
    PlcfSpa* plex = doc.document->m_pPlcspaMom.get();
    ASSERT_EQ(plex->m_pElements->count(), anchors.size());
    for (size_t i = 0; i < anchors.size(); ++i) {
        const auto* spa = static_cast<const Spa*>(plex->m_pElements->objectAtIndex(uint32_t(i)));
        const auto& values = anchors[i].values;
        EXPECT_EQ(spa->lid, values.at("lid")) << i;
        EXPECT_EQ(spa->rca->left, values.at("left")) << i;
        EXPECT_EQ(spa->rca->top, values.at("top")) << i;
        EXPECT_EQ(spa->rca->right, values.at("right")) << i;
        EXPECT_EQ(spa->rca->bottom, values.at("bottom")) << i;
        const uint32_t flags = uint32_t(values.at("flags"));
        EXPECT_EQ(spa->wr, (flags >> 5) & 0xF) << i;
        EXPECT_EQ(spa->fBelowText, (flags & 0x4000) != 0) << i;
    }

    // The next shape id lies above every id read and above spidMax.
    const DrawingListing head = listingOf(doc.listing, "content").at(0);
    const uint32_t next = doc.info->GetNextContainerID();
    EXPECT_GT(next, highest);
    EXPECT_GT(next, uint32_t(head.values.at("spidMax")));
    // Ids start at 2048 whatever the file's are below it.
    EXPECT_EQ(next, std::max<uint32_t>(2048, std::max<uint32_t>(highest, uint32_t(head.values.at("spidMax"))) + 1));
}

TEST(LibreOfficeDrawings, TheContentWritesBackToTheSameRecords) {
    LibreOfficeDrawings doc;
    ASSERT_NE(doc.document, nullptr);
    ASSERT_NE(doc.document->m_pOAContent, nullptr);
    tsr::testing::LibreOfficeDocFile file;
    tsr::testing::ReadLibreOfficeDocFib("lo_drawings", file);
    const FIB* fib = file.document->m_pFIB.get();
    const std::vector<uint8_t> original = tsr::testing::TableSlice(file.table, fib->fcDggInfo, fib->lcbDggInfo);
    ASSERT_FALSE(original.empty());

    const std::vector<uint8_t> written = tsr::testing::BytesWrittenBy(
        [&](BaseBinaryOutputStream* stream) { return doc.document->m_pOAContent->Write(stream); });
    EXPECT_EQ(written.size(), doc.document->m_pOAContent->GetLength());
    // The bytes differ only where fields are dropped: the client data's value (written as 0) and
    // the flag bits of the split-menu colours other than the scheme-index bit.
    ASSERT_EQ(written.size(), original.size());
    std::vector<std::pair<size_t, size_t>> dropped;
    for (size_t at = 0; at + 8 <= original.size(); ++at) {
        const uint16_t type = tsr::testing::LE16At(original, at + 2);
        const uint32_t length = tsr::testing::LE32At(original, at + 4);
        if (type == 0xF011 && length == 4) dropped.emplace_back(at + 8, at + 12);
        if (type == 0xF11E && length == 16)
            for (size_t colour = 0; colour < 4; ++colour)
                dropped.emplace_back(at + 11 + 4 * colour, at + 12 + 4 * colour);
    }
    size_t differences = 0;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == original[i]) continue;
        ++differences;
        const bool allowed = std::any_of(dropped.begin(), dropped.end(),
                                         [&](const auto& range) { return i >= range.first && i < range.second; });
        EXPECT_TRUE(allowed) << "byte " << i << " differs: " << int(written[i]) << " for " << int(original[i]);
    }
    EXPECT_GT(differences, 0u);  // LibreOffice's client data carry a value, which is not kept

    MemoryInputStream again(written.data(), uint32_t(written.size()));
    OfficeArtContent reread;
    ASSERT_TRUE(reread.Read(&again, uint32_t(written.size()), nullptr));
    EXPECT_TRUE(reread.DrawingGroupData->Match(doc.document->m_pOAContent->DrawingGroupData.get()));
    ASSERT_NE(reread.GetDrawing(0), nullptr);
    EXPECT_TRUE(reread.GetDrawing(0)->container->Match(doc.document->m_pOAContent->GetDrawing(0)->container.get()));
}

TEST(LibreOfficeDrawings, EachBlipHoldsThePictureThatWentIn) {
    LibreOfficeDrawings doc;
    ASSERT_NE(doc.document, nullptr);
    ASSERT_NE(doc.document->m_pOAContent, nullptr);
    const auto& images = doc.document->m_pOAContent->m_imageData;
    const std::vector<DrawingListing> blips = listingOf(doc.listing, "blip");
    ASSERT_EQ(images.size(), blips.size());
    const char* const pictures[] = {"red", "green"};
    ASSERT_EQ(images.size(), std::size(pictures));
    for (size_t i = 0; i < images.size(); ++i) {
        ASSERT_NE(images[i], nullptr) << i;
        EXPECT_EQ(images[i]->m_pOfficeArtFBSE->foDelay, blips[i].values.at("foDelay")) << i;
        const std::vector<uint8_t> png = tsr::testing::ReadFileBytes(
            tsr::testing::FixturePath(std::string("doc/lo_drawings_") + pictures[i] + ".png"));
        const std::vector<uint8_t>& blip = images[i]->m_data;
        // A PNG record: its header, one uid, the tag byte, then the file.
        ASSERT_EQ(blip.size(), 8 + 16 + 1 + png.size()) << i;
        EXPECT_EQ(tsr::testing::LE16At(blip, 2), blips[i].values.at("blipRecType")) << i;
        EXPECT_TRUE(std::equal(png.begin(), png.end(), blip.begin() + 25)) << pictures[i];
    }
}

std::string exportedKindOf(TessaryObjectBase* object) {
    if (dynamic_cast<TessaryObjectGroup*>(object)) return "draw:g";
    if (dynamic_cast<TessaryImage*>(object)) return "draw:image";
    if (dynamic_cast<QuilletEllipse*>(object)) return "custom-shape:ellipse";
    if (dynamic_cast<QuilletRectangle*>(object)) return "custom-shape:rectangle";
    if (dynamic_cast<TessaryLine*>(object)) return "draw:line";
    return "other";
}

void collectExportedKinds(TessaryObjectBase* object, std::vector<std::string>& kinds) {
    kinds.push_back(exportedKindOf(object));
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object))
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
            collectExportedKinds(group->GetObjectAtIndex(i), kinds);
}

TEST(LibreOfficeDrawings, TraversalMakesTheKindsLibreOfficeShows) {
    LibreOfficeDrawings doc;
    ASSERT_NE(doc.document, nullptr);
    ASSERT_NE(doc.document->m_pOAContent, nullptr);
    OfficeArtSpgrContainer* top = doc.document->m_pOAContent->GetDrawing(0)->container->groupShape.get();
    std::vector<std::string> kinds;
    PlcfSpa* plex = doc.document->m_pPlcspaMom.get();
    for (uint32_t i = 0; i < plex->m_pElements->count(); ++i) {
        const auto* spa = static_cast<const Spa*>(plex->m_pElements->objectAtIndex(i));
        OfficeArtBase* anchored = tsr::testing::FindDocAnchoredShape(top, spa->lid);
        ASSERT_NE(anchored, nullptr) << spa->lid;
        OfficeTraverser traverser(doc.info.get());
        anchored->Traverse(&traverser);
        // A group stays on the traverser's stack with its members; a lone shape is taken over.
        Ref<TessaryGraphicObjectBase> shape = traverser.TakeCurrentShape();
        if (!traverser.m_pGroupStack.empty()) collectExportedKinds(traverser.m_pGroupStack.front().get(), kinds);
        else if (shape) collectExportedKinds(shape.get(), kinds);
        else ADD_FAILURE() << "nothing made for " << spa->lid;
    }
    // The inline picture is the picture record's shape, a picture frame of its own.
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_drawings_kinds.txt")));
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);) shown.push_back(line);
    kinds.push_back("draw:image");
    std::sort(kinds.begin(), kinds.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(kinds, shown);
}

TEST(LibreOfficeDrawings, TheInlinePictureHasTheSourcesSizeAndScale) {
    LibreOfficeDrawings doc;
    ASSERT_NE(doc.document, nullptr);
    ASSERT_NE(doc.document->m_dataStream, nullptr);
    const DrawingListing listed = listingOf(doc.listing, "picture").at(0);
    const Data* data = doc.document->m_dataStream.get();
    const uint32_t location = uint32_t(listed.values.at("location"));
    ASSERT_LT(location, data->length());
    MemoryInputStream stream(data->bytes() + location, uint32_t(data->length() - location));
    PICFAndOfficeArtData picture;
    ASSERT_TRUE(picture.Read(&stream));
    EXPECT_EQ(picture.picf->lcb, listed.values.at("lcb"));
    EXPECT_EQ(stream.GetOffset(), picture.picf->lcb);
    EXPECT_EQ(picture.picf->mfpf->mm, listed.values.at("mm"));
    const PICMID* picmid = picture.picf->picmid.get();
    EXPECT_EQ(picmid->dxaGoal, listed.values.at("dxaGoal"));
    EXPECT_EQ(picmid->dyaGoal, listed.values.at("dyaGoal"));
    EXPECT_EQ(picmid->mx, listed.values.at("mx"));
    EXPECT_EQ(picmid->my, listed.values.at("my"));
    // The source's frame was 0.6 inch square: 864 twips once scaled.
    EXPECT_EQ(picmid->dxaGoal * picmid->mx / 1000, 864);
    EXPECT_EQ(picmid->dyaGoal * picmid->my / 1000, 864);
    ASSERT_NE(picture.picture->shape->shapeProp, nullptr);
    EXPECT_EQ(picture.picture->shape->shapeProp->spid, listed.values.at("spid"));
    const OfficeArtFBSE* entry = picture.GetOfficeArtFBSE();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->embeddedBlip, nullptr);
    const std::vector<uint8_t> png = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_drawings_blue.png"));
    EXPECT_EQ(std::vector<uint8_t>(entry->embeddedBlip->m_data,
                                   entry->embeddedBlip->m_data + entry->embeddedBlip->m_ulDataLength),
              png);
    // Written back it is the same record, but for the header fields that are dropped: the MFPF's
    // extents, the inner header and PICMID's reserved fields come back as zeros.
    const std::vector<uint8_t> written =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return picture.Write(s); });
    std::vector<uint8_t> expected(data->bytes() + location, data->bytes() + location + picture.picf->lcb);
    std::fill(expected.begin() + 8, expected.begin() + 28, 0);
    std::fill(expected.begin() + 36, expected.begin() + 46, 0);
    std::fill(expected.begin() + 62, expected.begin() + 68, 0);
    EXPECT_EQ(written, expected);
}

// A line of oart_walk.py --records without the body's hash of the records whose fields the reader
// drops (the client data's value, the split-menu colours' flag bits: see above).
std::vector<std::string> keptDrawingRecords(const std::string& listing) {
    std::vector<std::string> lines;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("file ", 0) == 0) continue;
        if (line.find(" F011 ") != std::string::npos || line.find(" F11E ") != std::string::npos)
            line = line.substr(0, line.rfind(' '));
        lines.push_back(line);
    }
    return lines;
}

// lo_drawings_unmodelled.doc (NOTE: lo_drawings.doc with a solver container holding an alignment
// rule, a record of an undefined type in the top group and a shape's second tertiary property
// table) reads with its drawings whole and saves: every record comes back where it was, and
// LibreOffice shows our save with the pictures, shapes and text boxes it shows in the original.
TEST(LibreOfficeDrawings, RecordsTheReaderDoesNotModelSurviveASave) {
    ErrorOb error;
    const std::string original = tsr::testing::FixturePath("doc/lo_drawings_unmodelled.doc");
    Ref<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCFileNew(String::fromUTF8(original).get(), &error,
                                                                         make<DocumentInfo_>().get(), nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->m_psDrawingsReadInPart_, nullptr);
    tsr::testing::TemporaryFolder folder;
    const std::string saved = folder.native("lo_drawings_unmodelled.doc");
    ASSERT_TRUE(DocHelper::WriteDOCDocumentToDOCFile(document.get(), String::fromUTF8(saved).get(), &error, nullptr))
        << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
    Ref<DOCDocument> again = DocHelper::ReadDOCDocumentFromDOCFileNew(String::fromUTF8(saved).get(), &error,
                                                                      make<DocumentInfo_>().get(), nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_psDrawingsReadInPart_, nullptr);
    EXPECT_EQ(again->m_szTextBuffer, document->m_szTextBuffer);

    const std::string walker = tsr::testing::FixturePath("doc/oart_walk.py");
    const tsr::testing::ToolRun before =
        tsr::testing::RunPythonChecker("'" + walker + "' --records '" + original + "'");
    if (before.status == tsr::testing::kToolMissing) GTEST_SKIP() << before.output;
    const tsr::testing::ToolRun after = tsr::testing::RunPythonChecker("'" + walker + "' --records '" + saved + "'");
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_EQ(after.status, 0) << after.output;
    const std::vector<std::string> records = keptDrawingRecords(before.output);
    for (const char* planted : {" F013 0 12 ", " F150 7 5 "})
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const std::string& line) {
            return line.find(planted) != std::string::npos;
        })) << planted;
    EXPECT_EQ(keptDrawingRecords(after.output), records);

    if (!tsr::testing::HaveCommand("soffice") || !tsr::testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "LibreOffice or python3-lxml is not installed";
    const std::string copied = folder.native("original.doc");
    tsr::testing::WriteFileBytes(copied, tsr::testing::ReadFileBytes(original));
    const tsr::testing::ToolRun convert = tsr::testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("") + "' '" + copied + "' '" + saved + "'");
    ASSERT_EQ(convert.status, 0) << convert.output;
    const std::string check = tsr::testing::FixturePath("doc/fodt_drawing_check.py");
    auto seen = [&](const std::string& doc, const std::string& fodt) {
        const tsr::testing::ToolRun run =
            tsr::testing::RunPythonChecker("'" + check + "' '" + doc + "' '" + fodt + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        // The Data stream's length is the save's own.
        return run.output.substr(run.output.find('\n') + 1);
    };
    const std::string shown = seen(copied, folder.native("original.fodt"));
    EXPECT_NE(shown.find("image png"), std::string::npos) << shown;
    EXPECT_NE(shown.find("shape custom-shape"), std::string::npos) << shown;
    EXPECT_EQ(seen(saved, folder.native("lo_drawings_unmodelled.fodt")), shown);
}

}  // namespace
}  // namespace tsr
