// The write-back base's own operations: the complex-shape edits written into a kept shape
// container, and the document's pictures read from and written to the separate pictures stream.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"

using namespace tsr;

namespace {

// A parentless group whose members write back through the base interface.
class KeptRecordsOwner : public TessaryObjectGroup {
public:
    KeptRecordsOwner() : TessaryObjectGroup(nullptr, false) {}
    OfficeProtocolInfo* GetProtocolInfo() const override { return m_pInfo.get(); }
    Ref<OfficeProtocolInfo> m_pInfo = make<OfficeProtocolInfo>();
};

uint32_t adjustValueOf(OfficeArtSpContainer* container, uint16_t id = 0x147) {
    OfficeArtFOPTE* entry = container->shapePrimaryOptions ? container->shapePrimaryOptions->GetProperty(id) : nullptr;
    return entry ? entry->op : 0xDEADBEEFu;
}

// A PNG picture record: its uid, tag and the given bytes.
std::vector<uint8_t> pngRecordBytes(std::vector<uint8_t> data) {
    std::vector<uint8_t> body(16, 0x11);
    body.push_back(0xFF);
    body.insert(body.end(), data.begin(), data.end());
    return tsr::testing::OfficeArtRecordBytes(0, 0x6E0, 0xF01E, body);
}

struct BlipEntryValues {
    uint32_t foDelay;
    uint32_t cRef;
    uint32_t btWin32;
};

Ref<OfficeArtDggContainer> drawingGroupWithEntries(const std::vector<BlipEntryValues>& entries) {
    auto group = make<OfficeArtDggContainer>();
    group->blipStore = make<OfficeArtBStoreContainer>();
    for (const auto& values : entries) {
        Ref<OfficeArtFBSE> entry = OfficeArtFBSE::initWithBlipType(uint8_t(values.btWin32));
        entry->foDelay = values.foDelay;
        entry->cRef = values.cRef;
        auto block = make<OfficeArtBStoreContainerFileBlock>();
        block->SetContainedObject(entry);
        group->blipStore->rgfb.push_back(block);
    }
    return group;
}

OfficeArtFBSE* blipEntry(OfficeArtDggContainer* group, size_t index) {
    return dynamic_cast<OfficeArtFBSE*>(group->blipStore->rgfb[index]->m_pContainedObject_.get());
}

std::vector<uint8_t> createdPictureData(OfficeProtocolInfo* info, uint32_t* length) {
    std::unique_ptr<uint8_t, FreeDeleter> data(info->CreatePictureData(length));
    return data ? std::vector<uint8_t>(data.get(), data.get() + *length) : std::vector<uint8_t>();
}

}  // namespace

TEST(OfficeProtocolInfo, ComplexShapeEditsReachTheKeptShapeRecord) {
    auto owner = make<KeptRecordsOwner>();
    auto shape = make<TessaryComplexShape>(owner.get(), String::literal(u"rect").get());
    auto container = make<OfficeArtSpContainer>();
    container->GetOrCreateShapeProp(1);
    shape->m_pShapeContainer = container.get();

    shape->SetPresetShapeType(String::literal(u"star5").get());
    EXPECT_EQ(container->shapeProp->GetInstance(), 12);
    shape->SetPresetShapeType(String::literal(u"noSuchShape").get());
    EXPECT_EQ(container->shapeProp->GetInstance(), 0);

    // A value that is no number is none the shape holds: the shape type's default, no property.
    const std::pair<double, uint32_t> values[] = {{0.5, 10800}, {-0.1, 0}, {1e12, 0xFFFFFFFF}, {NAN, 0xDEADBEEFu}};
    for (auto [value, expected] : values) {
        shape->SetAdjustValue(0, value);
        EXPECT_EQ(adjustValueOf(container.get()), expected) << value;
    }
    // Another adjust value is written in its own place, and the first keeps its own (the word
    // processor's object editing used to leave the fourth's value in the first's place).
    shape->SetAdjustValue(0, 0.5);
    shape->SetAdjustValue(3, 0.25);
    EXPECT_EQ(adjustValueOf(container.get()), 10800u);
    EXPECT_EQ(adjustValueOf(container.get(), 0x14A), 5400u);
    // The second and third, which the shape does not hold, are left to the shape type's defaults.
    EXPECT_EQ(container->shapePrimaryOptions->fopt.size(), 2u);

    // A shape that keeps no container (read from XML, or new) changes nothing.
    auto loose = make<TessaryComplexShape>(owner.get(), String::literal(u"rect").get());
    loose->SetPresetShapeType(String::literal(u"star5").get());
    loose->SetAdjustValue(0, 0.75);
    EXPECT_EQ(container->shapeProp->GetInstance(), 0);
    EXPECT_EQ(adjustValueOf(container.get()), 10800u);
    owner->m_pInfo->SetComplexShapeType(nullptr, String::literal(u"star5").get());
    owner->m_pInfo->SetShapeAdjustValue(nullptr, 0.75);
}

TEST(OfficeProtocolInfo, PicturesStreamEntriesAndPlaceholders) {
    const std::vector<uint8_t> png = pngRecordBytes({1, 2, 3, 4});
    const std::vector<uint8_t> cmyk = tsr::testing::OfficeArtRecordBytes(0, 0x6E2, 0xF02A, std::vector<uint8_t>(17));
    const std::vector<uint8_t> stream = tsr::testing::ConcatBytes({png, cmyk});
    const uint32_t cmykAt = uint32_t(png.size());
    auto group = drawingGroupWithEntries({{0, 1, 6},
                                          {0xFFFFFFFF, 1, 6},
                                          {0, 0, 6},
                                          {0, 1, 1},
                                          {cmykAt, 1, 5},
                                          {uint32_t(stream.size()) - 4, 1, 6}});  // no room for a header
    auto info = make<OfficeProtocolInfo>();
    EXPECT_FALSE(info->DoSetupImagesFromPicturesData(stream.data(), uint32_t(stream.size()), group.get()));
    ASSERT_EQ(info->m_pImages.size(), 6u);
    ASSERT_TRUE(info->m_pImages[0]);
    EXPECT_EQ(info->m_pImages[0]->rh.recType, 0xF01E);
    EXPECT_EQ(info->m_pImages[0]->m_pOfficeArtFBSE, blipEntry(group.get(), 0));
    for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(info->m_pImages[i]) << i;

    // Written back: the one picture at offset 0; the entries without one keep their offsets.
    blipEntry(group.get(), 0)->foDelay = 77;
    uint32_t length = 0;
    EXPECT_EQ(createdPictureData(info.get(), &length), png);
    EXPECT_EQ(length, png.size());
    EXPECT_EQ(blipEntry(group.get(), 0)->foDelay, 0u);
    EXPECT_EQ(blipEntry(group.get(), 1)->foDelay, 0xFFFFFFFFu);
    EXPECT_EQ(blipEntry(group.get(), 4)->foDelay, cmykAt);
}

TEST(OfficeProtocolInfo, PicturesAreBoundedByTheStream) {
    const std::vector<uint8_t> png = pngRecordBytes({1, 2, 3, 4});
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::vector<BlipEntryValues> entries;
        bool result;
        std::vector<bool> pictures;
    };
    std::vector<uint8_t> huge = png;
    tsr::testing::PutLE32At(huge, 4, 0xFFFFFFF0);
    const Case cases[] = {
        // Many entries naming one picture: each would copy it, so only as many as the stream
        // holds are read.
        {"one picture named five times",
         png,
         {{0, 1, 6}, {0, 1, 6}, {0, 1, 6}, {0, 1, 6}, {0, 1, 6}},
         true,
         {true, false, false, false, false}},
        {"twice in a stream twice as long",
         tsr::testing::ConcatBytes({png, png}),
         {{0, 1, 6}, {0, 1, 6}, {0, 1, 6}},
         true,
         {true, true, false}},
        {"a body longer than the stream", huge, {{0, 1, 6}}, false, {false}},
        {"an offset past the stream", png, {{0xFFFFFFF0, 1, 6}}, false, {false}},
        {"no bytes", {}, {{0, 1, 6}}, false, {false}},
        {"no entry yields a picture", png, {{0xFFFFFFFF, 1, 6}}, true, {false}},
    };
    for (const auto& c : cases) {
        auto group = drawingGroupWithEntries(c.entries);
        auto info = make<OfficeProtocolInfo>();
        EXPECT_EQ(info->DoSetupImagesFromPicturesData(c.stream.empty() ? nullptr : c.stream.data(),
                                                      uint32_t(c.stream.size()), group.get()),
                  c.result)
            << c.what;
        std::vector<bool> pictures;
        for (const auto& image : info->m_pImages) pictures.push_back(bool(image));
        EXPECT_EQ(pictures, c.pictures) << c.what;
    }
}

TEST(OfficeProtocolInfo, PicturesWithoutAStoreOrWithABadBody) {
    auto info = make<OfficeProtocolInfo>();
    auto bare = make<OfficeArtDggContainer>();
    EXPECT_TRUE(info->DoSetupImagesFromPicturesData(nullptr, 0, bare.get()));
    EXPECT_TRUE(info->m_pImages.empty());
    uint32_t length = 9;
    EXPECT_EQ(info->CreatePictureData(&length), nullptr);
    EXPECT_EQ(length, 0u);

    // A picture body too short for its own fields raises the read error.
    const std::vector<uint8_t> cut = tsr::testing::OfficeArtRecordBytes(0, 0x6E0, 0xF01E, {1, 2, 3});
    auto group = drawingGroupWithEntries({{0, 1, 6}});
    bool raised = false;
    try {
        info->DoSetupImagesFromPicturesData(cut.data(), uint32_t(cut.size()), group.get());
    } catch (const Exception& e) {
        raised = e.name() == "Read Error";
    }
    EXPECT_TRUE(raised);
}

TEST(OfficeProtocolInfo, WrittenPicturesLieBackToBackInListOrder) {
    auto first = make<OfficeArtBlipPNG>();
    first->SetData(reinterpret_cast<const uint8_t*>("abc"), 3, true);
    auto second = make<OfficeArtBlipJPEG>();
    second->SetData(reinterpret_cast<const uint8_t*>("defgh"), 5, true);
    auto group = drawingGroupWithEntries({{500, 1, 6}, {600, 1, 5}});
    first->m_pOfficeArtFBSE = blipEntry(group.get(), 1);  // the list order decides, not the store's
    second->m_pOfficeArtFBSE = blipEntry(group.get(), 0);
    auto info = make<OfficeProtocolInfo>();
    info->m_pImages = {first, nullptr, second};
    uint32_t length = 0;
    const std::vector<uint8_t> data = createdPictureData(info.get(), &length);
    const std::vector<uint8_t> expected = tsr::testing::ConcatBytes(
        {tsr::testing::OfficeArtWrittenBytes(first.get()), tsr::testing::OfficeArtWrittenBytes(second.get())});
    EXPECT_EQ(data, expected);
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(blipEntry(group.get(), 1)->foDelay, 0u);
    EXPECT_EQ(blipEntry(group.get(), 0)->foDelay, first->GetFullLength());
}
