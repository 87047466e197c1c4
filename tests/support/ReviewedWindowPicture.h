#pragma once
// A headless host's window against a reviewed PNG beside the test fixtures: grey-level SSIM of at
// least 0.99, so that an unintended change in look fails. With the environment variable named
// set to a folder, the picture is written there instead (how the reviewed ones are made).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr::testing {

// The fixture is FIXTURES/folder/name.png.
inline void ExpectWindowLooksAsReviewed(HeadlessHost& host, const std::string& folder, const std::string& name,
                                        const char* writeVariable) {
    host.composeAll();
    if (const char* out = std::getenv(writeVariable)) {
        ASSERT_TRUE(host.writePNG(std::string(out) + "/" + name + ".png"));
        return;
    }
    const Size size = host.window()->bounds().size;
    const std::vector<double> reference = GreyOfPNGFile(FixturePath(folder + "/" + name + ".png"));
    ASSERT_EQ(reference.size(), size_t(size.width * size.height)) << name;
    const std::vector<double> drawn = GreyOfImage(*host.image());
    const double similarity = StructuralSimilarity(drawn, reference, uint32_t(size.width), uint32_t(size.height));
    ::testing::Test::RecordProperty("ssim_" + name, std::to_string(similarity));
    EXPECT_GE(similarity, 0.99) << name;
}

}  // namespace tsr::testing
