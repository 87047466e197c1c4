#include "engine/foundation/OfficeDefaults.h"

#include <gtest/gtest.h>

namespace tsr {
namespace {

class OfficeDefaultsTest : public ::testing::Test {
protected:
    void TearDown() override { OfficeDefaults::CleanupOfficeDefaults(); }
};

void ExpectValuesAtCreation(const OfficeDefaults* d) {
    EXPECT_FALSE(d->GetBold());
    EXPECT_FALSE(d->GetItalic());
    EXPECT_FALSE(d->GetUnderline());
    EXPECT_FALSE(d->GetStrikethrough());
    EXPECT_EQ(d->GetFontSize(), 11.0);
    ASSERT_NE(d->GetFontName(), nullptr);
    EXPECT_EQ(d->GetFontName()->toUTF8(), "Helvetica");
    EXPECT_EQ(d->GetTextColor(), 0x000000FFu);
    EXPECT_EQ(d->GetHighlightColor(), 0xFFFFFF00u);
}

TEST_F(OfficeDefaultsTest, SharedInstanceStartsWithThePlainFormat) {
    OfficeDefaults* shared = OfficeDefaults::GetOfficeDefaults();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(OfficeDefaults::GetOfficeDefaults(), shared);
    EXPECT_EQ(OfficeDefaults::get_pOfficeDefaults(), shared);
    ExpectValuesAtCreation(shared);
}

TEST_F(OfficeDefaultsTest, CleanupGivesAFreshInstanceNextTime) {
    Ref<OfficeDefaults> old = OfficeDefaults::GetOfficeDefaults();
    old->SetBold(true);
    old->SetTextColor(0xFF0000FF);
    OfficeDefaults::CleanupOfficeDefaults();
    EXPECT_EQ(OfficeDefaults::get_pOfficeDefaults(), nullptr);
    OfficeDefaults* fresh = OfficeDefaults::GetOfficeDefaults();
    EXPECT_NE(fresh, old.get());
    ExpectValuesAtCreation(fresh);
    EXPECT_TRUE(old->GetBold());  // a holder of the old instance keeps its values
}

TEST_F(OfficeDefaultsTest, SetPointerReplacesTheSharedInstance) {
    auto custom = make<OfficeDefaults>();
    custom->SetItalic(true);
    OfficeDefaults::set_pOfficeDefaults(custom);
    EXPECT_EQ(OfficeDefaults::GetOfficeDefaults(), custom.get());
    EXPECT_TRUE(OfficeDefaults::GetOfficeDefaults()->GetItalic());
}

TEST_F(OfficeDefaultsTest, FontName) {
    OfficeDefaults* d = OfficeDefaults::GetOfficeDefaults();
    Ref<String> stored = d->GetFontName();
    d->SetFontName(stored);
    EXPECT_EQ(d->GetFontName(), stored);
    auto courier = String::literal(u"Courier");
    d->SetFontName(courier);
    EXPECT_EQ(d->GetFontName(), courier);
    d->SetFontName(nullptr);
    EXPECT_EQ(d->GetFontName(), nullptr);
}

}  // namespace
}  // namespace tsr
