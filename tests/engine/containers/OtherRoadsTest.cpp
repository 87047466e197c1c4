// With TSR_TEST_OTHER_ROADS set, this executable's tests take the roads that its build does not
// take by itself: parses cut their objects from regions in the memory-checked tree, and inflate
// runs the bulk loop of processors without BMI2. CTest runs the XML, inflate and zip tables of
// cases once more that way (containers/other_roads), so that CI, whose tree is memory-checked on
// a processor with BMI2, passes them through both roads.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLNodePool.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipHelper_Inflate.h"
#include "platform/foundation/MemoryChecking.h"

using namespace tsr;

namespace {

[[maybe_unused]] const bool kContainersTestOtherRoads = [] {
    if (!std::getenv("TSR_TEST_OTHER_ROADS")) return false;
    XMLNodePool::SetParseRegionsForTesting(true);
    ZipHelper::SetPlainInflateLoopForTesting(true);
    return true;
}();

}  // namespace

// A parsed element's block names the region that keeps the parsed text exactly where regions are
// cut.
TEST(ContainersOtherRoads, ParsedTagsComeFromARegionWhereRegionsAreCut) {
    // The setting as it is (the other-roads run, or the environment, may have switched it on).
    const bool regions = XMLNodePool::SetParseRegionsForTesting(true);
    XMLNodePool::SetParseRegionsForTesting(regions);
#ifndef TSR_MEMORY_CHECKED
    EXPECT_TRUE(regions);
#endif
    Ref<XMLDocument> document = XMLHelper::ParseXML(String::create(std::u16string(u"<r a='1'><s/></r>")), false, false);
    ASSERT_TRUE(document);
    EXPECT_EQ(XMLNodePool::KeptFor(document->GetRootTag()->GetSubTag(0)) != nullptr, regions);
}
