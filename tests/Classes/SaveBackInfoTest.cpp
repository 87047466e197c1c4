// The save-back record of a handed-over document, the partner test over the exchange's
// configured prefix and sample client, and the edit-and-return scheme test.
#include <gtest/gtest.h>

#include "Classes/BuildConfiguration.h"
#include "Classes/SaveBackInfo.h"
#include "exchange/VtDocument.h"

using namespace tsr;

TEST(SaveBackInfo, NewRecordAndItsFields) {
    const Ref<MutableString> sender = MutableString::create(u"com.example.sender");
    const Ref<SaveBackInfo> info = SaveBackInfo::infoWithUTI(sender.get());
    EXPECT_TRUE(info->removeFileOnSaveBack());
    EXPECT_EQ(info->type(), 0);
    EXPECT_EQ(info->metadata(), nullptr);
    EXPECT_FALSE(info->IsPartnerSaveBack());
    EXPECT_FALSE(info->IsVTSecureSaveBack());
    // The record keeps a copy of the identifier, at creation and through the setter.
    sender->appendString(u".changed"_s.get());
    EXPECT_EQ(info->uti()->toUTF8(), "com.example.sender");
    info->setUti(sender.get());
    sender->appendString(u".again"_s.get());
    EXPECT_EQ(info->uti()->toUTF8(), "com.example.sender.changed");

    const Ref<Object> exchangeDocument = make<VtDocument>();
    info->setMetadata(exchangeDocument);
    EXPECT_EQ(info->metadata(), exchangeDocument.get());
    // The two kinds are never both true.
    for (const int32_t type : {0, 4, 5, 1, -1}) {
        info->setType(type);
        EXPECT_EQ(info->IsPartnerSaveBack(), type == SaveBackInfo::kSaveBackPartner) << type;
        EXPECT_EQ(info->IsVTSecureSaveBack(), type == SaveBackInfo::kSaveBackEditAndReturn) << type;
    }
}

TEST(SaveBackInfo, PartnersByPrefixOrTheSampleClient) {
    ScopedConfigurationOverride prefix(ConfigurationValue::SaveBackPartnerPrefix, std::string("com.partner."));
    ScopedConfigurationOverride sample(ConfigurationValue::SaveBackSampleClientIdentifier,
                                       std::string("com.maker.SampleClient"));
    struct Case {
        const char* identifier;
        bool partner;
    };
    const Case cases[] = {
        {"com.partner.mail", true},
        {"com.partner.", true},
        // The prefix test counts case.
        {"COM.PARTNER.mail", false},
        {"com.partnerX.mail", false},
        {"com.maker.SampleClient", true},
        {"com.maker.SampleClient2", false},
        {"", false},
        {"com.other.app", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveBackInfo::IsSaveBackPartner(String::fromUTF8(c.identifier).get()), c.partner) << c.identifier;
    EXPECT_FALSE(SaveBackInfo::IsSaveBackPartner(nullptr));
}

TEST(VtDocument, OnlyTheConfiguredSchemeExactly) {
    ScopedConfigurationOverride scheme(ConfigurationValue::EditAndReturnURLScheme, std::string("tsr-return"));
    EXPECT_TRUE(VtDocument::isLoopwayScheme(u"tsr-return"_s.get()));
    EXPECT_FALSE(VtDocument::isLoopwayScheme(u"TSR-return"_s.get()));
    EXPECT_FALSE(VtDocument::isLoopwayScheme(u"tsr-return2"_s.get()));
    EXPECT_FALSE(VtDocument::isLoopwayScheme(u"file"_s.get()));
    EXPECT_FALSE(VtDocument::isLoopwayScheme(nullptr));
    // Overrides nest: the inner one gives way to the outer again.
    {
        ScopedConfigurationOverride other(ConfigurationValue::EditAndReturnURLScheme, std::string("nested"));
        EXPECT_TRUE(VtDocument::isLoopwayScheme(u"nested"_s.get()));
    }
    EXPECT_TRUE(VtDocument::isLoopwayScheme(u"tsr-return"_s.get()));
}
