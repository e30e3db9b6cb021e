/*
 * Checks how an offer reads its JSON text: rewards, type, purchase name, localization and picture
 * paths. Each test builds an offer through the fixture's event helper, reads its getters, and most
 * then look at the log. Missing, broken or mistyped input must end in default values, and faults
 * inside an otherwise readable object are gathered into a single log line.
 */
#include "EventFixture.h"

#include "model/events/OfferDescriptor.h"

namespace {

class OffersTest : public EventFixture {};

TEST_F(OffersTest, AnEmptyObjectIsALoadedOfferWithoutRewards) {
    auto offer = event<OfferDescriptor>("{}");
    EXPECT_EQ(offer->id, -1);
    EXPECT_EQ(offer->type(), 0);
    EXPECT_TRUE(offer->gashaponRewards().empty());
    EXPECT_EQ(offer->iapName(), "");
    EXPECT_TRUE(offer->isLoaded());
    // The text has been read by now, so there is nothing left to load.
    EXPECT_FALSE(offer->loadJSONIfNeeded());
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(OffersTest, AnOfferWithoutTextOrWithABrokenOneAnswersTheDefaults) {
    // No text at all, an object cut short, and an array where an object is expected.
    for (const char* text : {"", "{\"t_c\":2", "[{\"t_c\":2}]"}) {
        SCOPED_TRACE(text);
        auto offer = event<OfferDescriptor>(text);
        EXPECT_EQ(offer->type(), 0);
        EXPECT_EQ(offer->iapName(), "");
        EXPECT_TRUE(offer->gashaponRewards().empty());
        // A broken text still counts as loaded; only the empty one does not.
        EXPECT_EQ(offer->isLoaded(), *text != '\0');
    }
}

TEST_F(OffersTest, RewardsTypeAndPurchaseNameAreRead) {
    auto offer = event<OfferDescriptor>(
        R"({"grs":[{"r_c":2,"r_a":500,"w":0.5},7],"t_c":2,"i_n":"com.example.slicer.offer1",)"
        R"("locs":[{"t":"Sale","l":"en","d":"Half price"}],"p_u":"https://cdn.example.com/offers/sale.png",)"
        R"("b_u":"https://cdn.example.com/offers/wide.png"})");
    ASSERT_EQ(offer->gashaponRewards().size(), 1u);
    const GashaponRewardDescriptor* reward = offer->gashaponRewards()[0];
    EXPECT_EQ(reward->rewardType, RewardDescriptorTypeCash);
    EXPECT_EQ(reward->amount, 500);
    EXPECT_FLOAT_EQ(reward->weight, 0.5f);
    EXPECT_EQ(offer->type(), 2);
    EXPECT_EQ(offer->iapName(), "com.example.slicer.offer1");
    ASSERT_NE(offer->getLocalizationForLocale(), nullptr);
    EXPECT_EQ(offer->getLocalizationForLocale()->description, "Half price");
    EXPECT_EQ(offer->resourcePrefix(), "em-of");
    // The path is the folder, the resource prefix, "-p-" for the picture and the URL's last part:
    // ".../offers/sale.png" becomes "em-of-p-sale.png". The banner uses "-b-" in the same way.
    EXPECT_EQ(offer->getPictureResourcePath(), resources->folder() + "em-of-p-sale.png");
    EXPECT_EQ(offer->getBannerResourcePath(), resources->folder() + "em-of-b-wide.png");
    // The number in "grs" is skipped and named in the offer's one line.
    ASSERT_EQ(logs->lines().size(), 1u);
    EXPECT_TRUE(logs->contains("Event em-of JSON, read as absent: \"grs\"[1]: not an object"));
}

TEST_F(OffersTest, OfferKeysOfTheWrongTypeCountAsAbsent) {
    auto offer = event<OfferDescriptor>(R"({"grs":{"w":1},"t_c":"2","i_n":5})");
    EXPECT_TRUE(offer->gashaponRewards().empty());
    EXPECT_EQ(offer->type(), 0);
    EXPECT_EQ(offer->iapName(), "");
    // Three faulty keys share one line, which names each of them.
    ASSERT_EQ(logs->lines().size(), 1u);
    for (const char* part : {"\"grs\" is not an array", "\"t_c\" is not a 32-bit integer", "\"i_n\" is not a text"}) {
        EXPECT_TRUE(logs->contains(part)) << part;
    }
}

}  // namespace
