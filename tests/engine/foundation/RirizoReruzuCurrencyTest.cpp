#include <gtest/gtest.h>

#include <set>

#include "engine/foundation/RirizoReruzu_Currency.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

TEST(CurrencySymbols, SymbolsAndPlacement) {
    struct Case {
        uint32_t code;
        const char16_t* symbol;
        bool prefix;
    };
    const Case cases[] = {
        {1000, u"\u20AC", true}, {1002, u"$", true},      {8, u"$", true},        {41, u"\u00A3", true},
        {1003, u"\u00A5", true}, {1004, u"EC$", true},    {1008, u"SDR", true},   {7, u"S", true},
        {98, u"NAS", true},      {37, u"\u010D", true},   {106, u"B./", true},    {152, u"Z$", true},
        {1, u"\u060B", false},   {25, u"\u17DB", false},  {75, u"\u20AD", false}, {92, u"\u20AE", false},
        {142, u"\u20B4", false}, {148, u"\u20AB", false},
    };
    for (const Case& c : cases) {
        bool prefix = !c.prefix;
        String* symbol = RR::GetCurrencySymbol(c.code, &prefix);
        ASSERT_NE(symbol, nullptr) << c.code;
        EXPECT_EQ(symbol->u16(), c.symbol) << c.code;
        EXPECT_EQ(prefix, c.prefix) << c.code;
        EXPECT_EQ(RR::GetCurrencySymbol(c.code, nullptr), symbol);  // a null flag is accepted
    }
}

TEST(CurrencySymbols, CodesWithoutASymbol) {
    for (uint32_t code : {0u, 2u, 4u, 150u, 153u, 999u, 1009u, 4294967295u}) {
        bool prefix = false;
        EXPECT_EQ(RR::GetCurrencySymbol(code, &prefix), nullptr) << code;
        EXPECT_TRUE(prefix) << code;
    }
    // 1..152 hold exactly the 121 codes that have symbols; 1000..1008 all have one.
    int withSymbol = 0;
    for (uint32_t code = 1; code <= 152; ++code) withSymbol += RR::GetCurrencySymbol(code, nullptr) != nullptr;
    EXPECT_EQ(withSymbol, 152 - 31);
    for (uint32_t code = 1000; code <= 1008; ++code) EXPECT_NE(RR::GetCurrencySymbol(code, nullptr), nullptr) << code;
}
