// The build's configuration values and their overrides for tests.
#include <gtest/gtest.h>

#include "Classes/BuildConfiguration.h"

using namespace tsr;

// Each row ties a value to the function that reads it. Overriding with the opposite of the built
// value makes a change visible whichever way the build is set.
TEST(BuildConfiguration, ThisBuildsValuesAndOverridesThatEndWithTheirScope) {
    struct Case {
        ConfigurationValue value;
        bool (*read)();
        bool built;
    };
    const Case cases[] = {
        {ConfigurationValue::FileVersionsEnabled, FileVersionsEnabled, true},
        {ConfigurationValue::EncryptedFilesSupported, EncryptedFilesSupported, true},
        {ConfigurationValue::UseSandboxDocuments, UseSandboxDocuments, false},
        {ConfigurationValue::UseEngineWordProcessor, UseEngineWordProcessor, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.built);
        {
            ScopedConfigurationOverride flipped(c.value, !c.built);
            EXPECT_EQ(c.read(), !c.built);
            {
                ScopedConfigurationOverride back(c.value, c.built);
                EXPECT_EQ(c.read(), c.built);
            }
            // The inner scope's end brings back the outer override, not the built value:
            // UseSandboxDocuments reads false, true, false, true, false in turn.
            EXPECT_EQ(c.read(), !c.built);
        }
        EXPECT_EQ(c.read(), c.built);
    }
}
