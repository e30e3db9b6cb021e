/*
 * Builds the bundle list from an empty manager and compares it, place by place, with a table of
 * expected values, then tries the two look-ups. The strings go in before initialize(), so that a
 * name with an entry comes out translated and the others stay as their keys.
 */
#include "ProgressFixture.h"

#include "model/shop/BundleDescriptor.h"
#include "model/shop/BundleManager.h"

namespace {

class Bundles : public ProgressFixture {};

TEST_F(Bundles, FiveBuiltInBundlesInOrder) {
    writeStrings(R"({"shop.bundle.bullet": "Bullet time"})");
    BundleManager bundles;
    bundles.initialize();
    struct Expected {
        const char* name;
        const char* characterType;
        int coins;
        int tickets;
        bool hidden;
    } expected[] = {{"", "", 0, 0, true},
                    {"shop.bundle.starter", "killer_red", 2500, 2, false},
                    {"Bullet time", "killer_pulp_fiction", 5000, 5, false},
                    {"shop.bundle.killer", "killer_brock_tamber", 25000, 20, false},
                    {"shop.bundle.assassin", "killer_hitman", 60000, 50, false}};
    // Stops the test on a wrong size, since the loop below indexes five entries.
    ASSERT_EQ(bundles.bundles.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const BundleDescriptor& bundle = *bundles.bundles[i];
        EXPECT_EQ(bundle.name, expected[i].name) << i;
        EXPECT_EQ(bundle.characterType, expected[i].characterType) << i;
        EXPECT_EQ(bundle.coins, expected[i].coins) << i;
        EXPECT_EQ(bundle.tickets, expected[i].tickets) << i;
        EXPECT_EQ(bundle.hidden, expected[i].hidden) << i;
        EXPECT_FALSE(bundle.purchased()) << i;
        EXPECT_EQ(bundle.purchaser, nullptr);
    }
    EXPECT_EQ(bundles.bundleForCharacterType("killer_hitman"), bundles.bundles[4]);
    EXPECT_EQ(bundles.bundleForCharacterType("killer_normal"), nullptr);
    // The look-up is case-sensitive: a capital K finds nothing.
    EXPECT_EQ(bundles.bundleForCharacterType("Killer_hitman"), nullptr);
    // Every bundle has a null purchaser here, yet asking for null must not match the first of
    // them.
    EXPECT_EQ(bundles.bundleForPurchaser(nullptr), nullptr);
}

}  // namespace
