// Drawing groups, drawings and pictures cut out of documents that LibreOffice wrote (see
// tests/fixtures/drawing/officeart/NOTE): read, dumped like the fixture script's own walker, and
// written back byte for byte.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/SafeMalloc.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/drawing/BuildingProtocolInfo.h"

using namespace tsr;

namespace {

std::vector<uint8_t> officeArtFixtureBytes(const std::string& name) {
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath("drawing/officeart/" + name));
}

void dumpOfficeArtTable(const OfficeArtPropertyBase* table, std::string& out) {
    if (!table) return;
    char line[64];
    std::snprintf(line, sizeof line, "FOPT 0x%X", unsigned(table->rh.recType));
    out += line;
    for (const auto& entry : table->fopt) {
        std::snprintf(line, sizeof line, " 0x%X=%" PRIu32, unsigned(entry->opid.GetWord()), entry->op);
        out += line;
    }
    out += "\n";
}

// Lists what the fixture script's walker lists, in the order a traversal opens the records.
struct OfficeArtDumpTraverser : OfficeBinaryTraverserBase {
    std::string out;
    void RecordStart(Object* record) override {
        OfficeBinaryTraverserBase::RecordStart(record);
        if (auto* fsp = dynamic_cast<OfficeArtFSP*>(record)) {
            char line[80];
            std::snprintf(line, sizeof line, "FSP %u spid %" PRIu32 " flags 0x%X\n", unsigned(fsp->GetInstance()),
                          fsp->spid, unsigned(fsp->GetFlags()));
            out += line;
        }
        dumpOfficeArtTable(dynamic_cast<OfficeArtPropertyBase*>(record), out);
    }
};

}  // namespace

TEST(OfficeArtFixtures, DrawingsReadDumpAndWriteBackUnchanged) {
    const char* names[] = {"doc_dg0", "ppt_dg0", "ppt_dg1",        "ppt_dg2",
                           "ppt_dg3", "xls_dg0", "ppt_presets_dg", "ppt_freeform_dg"};
    for (const char* name : names) {
        const std::vector<uint8_t> bytes = officeArtFixtureBytes(std::string(name) + ".bin");
        ASSERT_FALSE(bytes.empty()) << name;
        ErrorOb error;
        Ref<OfficeArtDgContainer> drawing = OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), &error);
        ASSERT_TRUE(drawing) << name << ": " << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
        OfficeArtDumpTraverser dump;
        drawing->Traverse(&dump);
        EXPECT_TRUE(dump.m_pStack.empty()) << name;
        EXPECT_EQ(dump.out, tsr::testing::ReadFileText(
                                tsr::testing::FixturePath("drawing/officeart/" + std::string(name) + ".dump")))
            << name;
        const std::vector<uint8_t> written = tsr::testing::OfficeArtWrittenBytes(drawing.get());
        EXPECT_EQ(written, bytes) << name;
        Ref<OfficeArtDgContainer> again =
            OfficeArtReader::ReadDrawing(written.data(), uint32_t(written.size()), &error);
        ASSERT_TRUE(again) << name;
        EXPECT_TRUE(again->Match(drawing.get()) && drawing->Match(again.get())) << name;
    }
}

TEST(OfficeArtFixtures, WhatTheDocumentsHold) {
    // The text document: a five-point star named by a complex property in a table of its own
    // kind beside it, a line, and the page background as the drawing's background shape.
    const std::vector<uint8_t> bytes = officeArtFixtureBytes("doc_dg0.bin");
    ErrorOb error;
    Ref<OfficeArtDgContainer> drawing = OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), &error);
    ASSERT_TRUE(drawing && drawing->groupShape && drawing->shape);
    ASSERT_EQ(drawing->groupShape->rgfb.size(), 3u);
    auto* star = dynamic_cast<OfficeArtSpContainer*>(drawing->groupShape->rgfb[1]->m_pContainedObject_.get());
    ASSERT_TRUE(star && star->shapeProp && star->shapePrimaryOptions && star->shapeTertiaryOptions1);
    EXPECT_EQ(star->shapeProp->GetInstance(), 12);
    OfficeArtFOPTE* name = star->shapePrimaryOptions->GetProperty(0x380);
    ASSERT_TRUE(name && name->opid.fBid && name->opid.fComplex);
    ASSERT_NE(name->GetComplexData(), nullptr);
    auto* line = dynamic_cast<OfficeArtSpContainer*>(drawing->groupShape->rgfb[2]->m_pContainedObject_.get());
    ASSERT_TRUE(line && line->shapeProp);
    EXPECT_EQ(line->shapeProp->GetInstance(), 20);
    EXPECT_TRUE(drawing->shape->shapeProp->fBackground);
    EXPECT_EQ(drawing->shape->shapeProp->GetFlags(), 0xE00u);
    EXPECT_EQ(drawing->drawingData->csp, 4u);
}

TEST(OfficeArtFixtures, DrawingGroupsReadAndWriteBackUnchanged) {
    struct Case {
        const char* name;
        size_t pictures;  // blip-store entries
        size_t embedded;  // of them holding their picture
    };
    const Case cases[] = {{"doc_dgg0", 0, 0}, {"ppt_dgg0", 2, 0}, {"xls_dgg0", 1, 1}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = officeArtFixtureBytes(std::string(c.name) + ".bin");
        ErrorOb error;
        Ref<OfficeArtDggContainer> group =
            OfficeArtReader::ReadDrawingGroup(bytes.data(), uint32_t(bytes.size()), &error);
        ASSERT_TRUE(group) << c.name << ": " << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
        ASSERT_TRUE(group->drawingGroup) << c.name;
        EXPECT_EQ(group->drawingGroup->Rgidcl.size() + 1, group->drawingGroup->head.cidcl) << c.name;
        const size_t pictures = group->blipStore ? group->blipStore->rgfb.size() : 0;
        EXPECT_EQ(pictures, c.pictures) << c.name;
        size_t embedded = 0;
        for (size_t i = 0; i < pictures; ++i) {
            auto* entry = dynamic_cast<OfficeArtFBSE*>(group->blipStore->rgfb[i]->m_pContainedObject_.get());
            if (entry && entry->embeddedBlip) ++embedded;
        }
        EXPECT_EQ(embedded, c.embedded) << c.name;
        std::string dump;
        dumpOfficeArtTable(group->drawingPrimaryOptions.get(), dump);
        dumpOfficeArtTable(group->drawingTertiaryOptions.get(), dump);
        EXPECT_EQ(dump, tsr::testing::ReadFileText(
                            tsr::testing::FixturePath("drawing/officeart/" + std::string(c.name) + ".dump")))
            << c.name;
        // The split-menu colours come last in these files; of each colour's flag byte only the
        // scheme-index bit is kept, so the 0x10 LibreOffice sets in the fourth colour is written as 0.
        ASSERT_EQ(tsr::testing::LE16At(bytes, bytes.size() - 24 + 2), 0xF11Eu) << c.name;
        std::vector<uint8_t> expected = bytes;
        for (size_t at = bytes.size() - 16; at < bytes.size(); at += 4) expected[at + 3] &= 0x08;
        EXPECT_NE(expected, bytes) << c.name;
        EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(group.get()), expected) << c.name;
    }
}

TEST(OfficeArtFixtures, PicturesOfThePresentationReadAndWriteBack) {
    // The separate picture stream: the PNG, then the EMF, which is stored deflated.
    const std::vector<uint8_t> bytes = officeArtFixtureBytes("ppt_pictures.bin");
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<OfficeArtBlip> png = make<OfficeArtBlipPNG>();
    Ref<OfficeArtBlip> emf = make<OfficeArtBlipEMF>();
    ASSERT_TRUE(png->Read(&stream));
    ASSERT_TRUE(emf->Read(&stream));
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    EXPECT_EQ(png->rh.recType, 0xF01E);
    EXPECT_EQ(emf->rh.recType, 0xF01A);
    ASSERT_TRUE(emf->metafileHeader);
    EXPECT_EQ(emf->metafileHeader->compression, 0);
    EXPECT_EQ(tsr::testing::ConcatBytes(
                  {tsr::testing::OfficeArtWrittenBytes(png.get()), tsr::testing::OfficeArtWrittenBytes(emf.get())}),
              bytes);
    // The inflated metafile is the one the presentation was made with.
    Ref<ImageAttributes1> picture = OfficeDocumentHelper::ImageAttributesFromOABlip(emf.get());
    ASSERT_TRUE(picture->m_pData_);
    const std::vector<uint8_t> original =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("drawing/emf/picture.emf"));
    EXPECT_EQ(
        std::vector<uint8_t>(picture->m_pData_->bytes(), picture->m_pData_->bytes() + picture->m_pData_->length()),
        original);
    EXPECT_EQ(emf->metafileHeader->cbSize, original.size());
}

TEST(OfficeArtFixtures, PresentationPicturesThroughTheWriteBackObject) {
    // The blip store names the two pictures of the "Pictures" stream by their offsets; read through
    // the write-back object, they give the PNG and the EMF the presentation was made with, and
    // written back they give the stream again with the same offsets.
    const std::vector<uint8_t> groupBytes = officeArtFixtureBytes("ppt_dgg0.bin");
    const std::vector<uint8_t> pictures = officeArtFixtureBytes("ppt_pictures.bin");
    ErrorOb error;
    Ref<OfficeArtDggContainer> group =
        OfficeArtReader::ReadDrawingGroup(groupBytes.data(), uint32_t(groupBytes.size()), &error);
    ASSERT_TRUE(group && group->blipStore);
    auto info = make<OfficeProtocolInfo>();
    EXPECT_TRUE(info->DoSetupImagesFromPicturesData(pictures.data(), uint32_t(pictures.size()), group.get()));
    ASSERT_EQ(info->m_pImages.size(), 2u);
    const char* originals[] = {"drawing/officeart/picture.png", "drawing/emf/picture.emf"};
    const uint32_t offsets[] = {0, 108};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(info->m_pImages[i]) << i;
        OfficeArtFBSE* entry = info->m_pImages[i]->m_pOfficeArtFBSE;
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->foDelay, offsets[i]) << i;
        Ref<ImageAttributes1> picture = OfficeDocumentHelper::ImageAttributesFromOABlip(info->m_pImages[i].get());
        ASSERT_TRUE(picture && picture->m_pData_) << i;
        EXPECT_EQ(
            std::vector<uint8_t>(picture->m_pData_->bytes(), picture->m_pData_->bytes() + picture->m_pData_->length()),
            tsr::testing::ReadFileBytes(tsr::testing::FixturePath(originals[i])))
            << i;
        entry->foDelay = 0x5555;  // so that the write must set it again
    }
    uint32_t length = 0;
    std::unique_ptr<uint8_t, FreeDeleter> written(info->CreatePictureData(&length));
    ASSERT_TRUE(written);
    EXPECT_EQ(std::vector<uint8_t>(written.get(), written.get() + length), pictures);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(info->m_pImages[i]->m_pOfficeArtFBSE->foDelay, offsets[i]) << i;
}

TEST(OfficeArtFixtures, ShapesBuiltIntoTheSlideDrawingWalkCleanly) {
    // The slide's drawing: a group of six shapes (ids 3073 to 3078) and the background 3079.
    const std::vector<uint8_t> bytes = officeArtFixtureBytes("ppt_dg2.bin");
    ErrorOb error;
    Ref<OfficeArtDgContainer> drawing = OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), &error);
    ASSERT_TRUE(drawing && drawing->groupShape && drawing->drawingData);
    const uint32_t cspBefore = drawing->drawingData->csp;
    auto info = make<tsr::testing::BuildingProtocolInfo>(3080);
    ASSERT_TRUE(OfficeBinaryHelper::CreateRectangleContainer(drawing.get(), info.get()));
    ASSERT_TRUE(OfficeBinaryHelper::CreateEllipseContainer(drawing.get(), info.get()));
    ASSERT_TRUE(OfficeBinaryHelper::CreateTriangleContainer(drawing.get(), info.get()));
    ASSERT_TRUE(OfficeBinaryHelper::CreateLineContainer(drawing.get(), 20, 0, info.get()));
    EXPECT_EQ(drawing->drawingData->csp, cspBefore + 4);
    EXPECT_EQ(drawing->drawingData->spidCur, 3083u);

    // Written, the drawing reads again with every length and count checked, and the fixture
    // script's own walker sees what a traversal of it sees.
    const std::vector<uint8_t> written = tsr::testing::OfficeArtWrittenBytes(drawing.get());
    Ref<OfficeArtDgContainer> again = OfficeArtReader::ReadDrawing(written.data(), uint32_t(written.size()), &error);
    ASSERT_TRUE(again) << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
    EXPECT_TRUE(again->Match(drawing.get()) && drawing->Match(again.get()));
    EXPECT_EQ(again->drawingData->csp, cspBefore + 4);
    EXPECT_EQ(again->drawingData->spidCur, 3083u);
    ASSERT_TRUE(again->solvers2);
    EXPECT_EQ(again->solvers2->rgfb.size(), 1u);
    OfficeArtDumpTraverser dump;
    again->Traverse(&dump);
    std::vector<uint32_t> ids;
    std::vector<unsigned> instances;
    for (size_t at = dump.out.find("FSP "); at != std::string::npos; at = dump.out.find("FSP ", at + 1)) {
        unsigned instance = 0, id = 0;
        ASSERT_EQ(std::sscanf(dump.out.c_str() + at, "FSP %u spid %u", &instance, &id), 2);
        instances.push_back(instance);
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{3072, 3073, 3074, 3075, 3076, 3077, 3078, 3080, 3081, 3082, 3083, 3079}));
    EXPECT_EQ(std::vector<unsigned>(instances.begin() + 7, instances.end() - 1), (std::vector<unsigned>{1, 3, 5, 20}));

    if (!tsr::testing::HavePython()) GTEST_SKIP() << "no Python for the fixture walker";
    tsr::testing::TemporaryFolder folder;
    folder.write("built.bin", written);
    const std::string path = folder.native("built.bin");
    const tsr::testing::ToolRun walk =
        tsr::testing::RunPythonChecker(tsr::testing::FixturePath("drawing/officeart/walk_officeart.py") + " " + path);
    ASSERT_EQ(walk.status, 0) << walk.output;
    EXPECT_EQ(walk.output, dump.out);
}
