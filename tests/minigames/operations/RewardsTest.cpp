// Reward tiles, the round badge, the claim of pending rank rewards and the reward animation.
#include "OperationsFixture.h"

#include "core/input/InteractionsManager.h"
#include "engine/core/ColorLayer.h"
#include "minigames/operations/OperationMenuButton.h"
#include "minigames/operations/OperationRewardView.h"
#include "minigames/operations/OperationView.h"
#include "minigames/operations/RewardClaimAnimation.h"
#include "ui/views/MaskedView.h"

namespace {

using operations_test::kDay;
using operations_test::kNow;

class Rewards : public operations_test::Operations {
  protected:
    // The tile's content is built by setFrame, so the reward and the operation have to be set
    // before it. A later change to either does not show in an existing tile, which is why the
    // tests make a new one after changing the operation. The view holds plain pointers, so the
    // caller keeps both objects alive.
    OperationRewardView* tile(AchievementDescriptor* reward, OperationDescriptor* op = nullptr) {
        OperationRewardView* view = OperationRewardView::create();
        view->achievement = reward;
        view->operation = op;
        view->setFrame(eng::Rect(0, 145, 100, 145));
        scene()->addChild(view);
        return view;
    }
    // Looks at the scene's direct children, where an animation places itself on creation. One that
    // has finished or been removed drops out of the result, so an empty list also proves that it
    // is gone.
    std::vector<RewardClaimAnimation*> animations() const {
        std::vector<RewardClaimAnimation*> found;
        for (eng::Node* child : scene()->children())
            if (auto* animation = dynamic_cast<RewardClaimAnimation*>(child)) found.push_back(animation);
        return found;
    }
    // An ended operation the player took part in, ranked first (alone on its leaderboard), with
    // these achievements.
    OperationDescriptor* endedOperation(const std::string& achievements) {
        store(record(R"("e_c":5,"c":3)", "Past raid", "", achievements), kNow - 3 * kDay, kNow - kDay, 7,
              [](OperationDescriptor& op) {
                  op.playing = true;
                  op.bestStars = 4;
              });
        load();
        OperationDescriptor* op = byReference(7);
        // Settles the leaderboard before tiles and claims ask for the player's rank. With no
        // opponents stored, that rank is 1.
        op->updateSortedOpponents(false);
        return op;
    }
};

TEST_F(Rewards, TilesShowWhatTheRewardGrants) {
    struct Case {
        RewardDescriptorType type;
        int amount;
        const char* name;
        const char* picture;
        const char* text;
    };
    // The rows sit on the edges where the picture changes: 499 coins against 500, one ticket
    // against two. For a power-up the name is a number in text form that selects the picture.
    // Power-up "5" and reward type 7 have no picture, yet still show their amount.
    const Case cases[] = {
        {RewardDescriptorTypeCash, 500, "", "Shop/shop_coin_pile.png", "x500"},
        {RewardDescriptorTypeCash, 499, "", "Shop/shop_coins.png", "x499"},
        {RewardDescriptorTypeTicket, 1, "", "Shop/shop_ticket.png", "x1"},
        {RewardDescriptorTypeTicket, 2, "", "Shop/shop_tickets.png", "x2"},
        {RewardDescriptorTypePowerUp, 1, "1", "PowerUps/golden_gun_2.png", "x1"},
        {RewardDescriptorTypePowerUp, 3, "4", "PowerUps/super_grenade.png", "x3"},
        {RewardDescriptorTypePowerUp, 1, "5", "", "x1"},
        {7, 1, "", "", "x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.picture);
        AchievementDescriptor reward(AchievementDescriptorCategoryFree, AchievementDescriptorTypeRank, 1, c.type,
                                     c.amount, c.name);
        OperationRewardView* view = tile(&reward);
        EXPECT_EQ(view->pictureName, c.picture);
        // Without a picture name no picture node is made, so code that uses the picture has to
        // allow for null.
        EXPECT_EQ(view->picture != nullptr, std::string(c.picture) != "");
        if (view->picture) {
            EXPECT_EQ(view->picture->opacity(), 255);
            // The picture hangs under the masked node rather than the tile itself, so that the
            // mask shapes it.
            EXPECT_EQ(view->picture->parent(), view->mask->getMaskedNode());
            EXPECT_TRUE(shell_test::near(view->picture->contentSize(), eng::Size(100, 100)));
        }
        ASSERT_NE(view->label, nullptr);
        EXPECT_EQ(view->label->string(), c.text);
        // The picture takes a 100 by 100 square of the 145 high tile, leaving a strip of 45 for
        // the text. The font is 0.7 of that strip, 31.5, and the label is centred in it at 22.5.
        EXPECT_FLOAT_EQ(view->label->fontSize(), 0.7f * 45);
        EXPECT_TRUE(shell_test::near(view->label->position(), eng::Vec2(50, 22.5f)));
        // The reward lives on the stack for one pass of the loop, so its tile leaves the scene
        // before the pointer goes stale.
        view->removeFromParent();
    }
}

TEST_F(Rewards, ASuitShowsTheSkinsPortraitOnBlue) {
    AchievementDescriptor suit(AchievementDescriptorCategoryFree, AchievementDescriptorTypeRank, 1,
                               RewardDescriptorTypeSuit, 1, "killer_normal");
    OperationRewardView* view = tile(&suit);
    ASSERT_NE(view->picture, nullptr);
    // A suit shows a fixed word in place of the "x1" its amount would give.
    EXPECT_EQ(view->label->string(), "SKIN");
    view->setPosition(eng::Vec2(100, 600));
    // A frame has to be drawn before its pixels can be read.
    step(1);
    // A corner of the square, away from the portrait and the rounded mask.
    EXPECT_TRUE(pixelNear(100 + 25, 600 - 8, eng::Color4B(0x85, 0xd1, 0xfa, 255), 6));
    dumpFrame("operation_reward_suit_tile");
}

TEST_F(Rewards, UnobtainedRewardsAndTheUnboughtBonusAreDimmed) {
    // The achievements are read back by index below, in the order they are written here: free for
    // rank 1, free for rank 2, then the paid one for rank 1.
    OperationDescriptor* op = endedOperation(rankReward(1, 2, 100) + "," + rankReward(2, 2, 100) + "," +
                                             rankReward(1, 2, 50, "x", 2));
    const std::vector<AchievementDescriptor*>& all = op->achievements();
    ASSERT_EQ(all.size(), 3u);
    // Ranked first: the free rank-1 reward is obtained, the rank-2 one is not, the paid one needs
    // the bonus.
    EXPECT_EQ(tile(all[0], op)->picture->opacity(), 255);
    EXPECT_EQ(tile(all[1], op)->picture->opacity(), OperationRewardView::kDimmedOpacity);
    EXPECT_EQ(tile(all[2], op)->picture->opacity(), OperationRewardView::kDimmedOpacity);
    op->bonus = true;
    // Rank 1 was reached all along, so buying the bonus is all that lifts the paid reward from
    // dimmed to full opacity.
    EXPECT_EQ(tile(all[2], op)->picture->opacity(), 255);

    struct Case {
        bool bonusCategory;
        bool bought;
        const char* picture;
        const char* text;
        uint8_t opacity;
    };
    // Category tiles stand for a whole row of rewards and show a word instead of an amount. The
    // bonus one is dimmed until the bonus is bought, while the free one stays bright without it.
    const Case categories[] = {
        {true, false, "bonus_reward.png", "Bonus", OperationRewardView::kDimmedOpacity},
        {true, true, "bonus_reward.png", "Bonus", 255},
        {false, false, "normal_reward.png", "Free", 255},
    };
    for (const Case& c : categories) {
        SCOPED_TRACE(c.picture);
        // Set anew for each row, which also undoes the purchase made above before the first row is
        // built.
        op->bonus = c.bought;
        OperationRewardView* view = OperationRewardView::create();
        view->operation = op;
        view->bonusCategory = c.bonusCategory;
        view->freeCategory = !c.bonusCategory;
        view->setFrame(eng::Rect(0, 145, 100, 145));
        EXPECT_EQ(view->pictureName, c.picture);
        ASSERT_NE(view->picture, nullptr);
        EXPECT_EQ(view->picture->opacity(), c.opacity);
        EXPECT_EQ(view->label->string(), c.text);
        // Unlike reward tiles, category tiles have their picture outside a mask.
        EXPECT_EQ(view->mask, nullptr);
    }
}

TEST_F(Rewards, BadgesAreRoundAndSizedByTheirValue) {
    struct Case {
        int value;
        bool rank;
        const char* text;
        float factor;
    };
    // The factor follows the length of the text shown, not the value: "7" is one character and
    // gets 1.1, while "12" and "#3" are two and get 1.35. The "#" of a rank thus makes even a
    // single digit use the larger factor.
    const Case cases[] = {{7, false, "7", 1.1f}, {12, false, "12", 1.35f}, {3, true, "#3", 1.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BackgroundColorView* badge = OperationMenuButton::addBadgeToNode(scene(), c.value, eng::Vec2(300, 400), 40,
                                                                         c.rank);
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->round);
        EXPECT_TRUE(colorNear(badge->fillColor, ThemeManager::sharedInstance()->yellowColor));
        std::vector<const eng::Label*> labels;
        labelsUnder(badge, labels);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->string(), c.text);
        const eng::Size label = labels[0]->contentSize();
        // The badge is a square on the label's longer side, which keeps it round. For example, a
        // "7" measuring 20 by 30 would give a side of 33.
        const float side = std::max(label.width, label.height) * c.factor;
        EXPECT_TRUE(shell_test::near(badge->contentSize(), eng::Size(side, side)));
        EXPECT_TRUE(shell_test::near(labels[0]->position(), eng::Vec2(side / 2, side / 2)));
        EXPECT_TRUE(shell_test::near(badge->position(), eng::Vec2(300, 400)));
        // With the anchor in the middle, the point passed in is the badge's centre whatever size
        // the text gives it.
        EXPECT_EQ(badge->anchorPoint(), eng::Vec2(0.5f, 0.5f));
        badge->removeFromParent();
    }
}

TEST_F(Rewards, PendingRankRewardsAreClaimedOnceAndCelebrated) {
    serverDate();
    OperationDescriptor* op = endedOperation(rankReward(1, 2, 300));
    ASSERT_TRUE(op->rewardsPending());
    const int coins = user.coins;
    // One call does the whole claim: it marks the operation claimed in memory and in the database,
    // adds the coins and starts the animation with the rewards obtained. The stored mark matters
    // because the flag in memory is lost with the process.
    OperationView::checkPendingRewards(op);
    EXPECT_TRUE(op->claimed);
    EXPECT_EQ(storedInt(op->id, "claimed"), 1);
    EXPECT_EQ(user.coins, coins + 300);
    ASSERT_EQ(animations().size(), 1u);
    // The one achievement was obtained, so the animation's list equals the full list of the
    // operation.
    EXPECT_EQ(animations()[0]->rewards, op->achievements());

    // A second claim finds nothing due.
    OperationView::checkPendingRewards(op);
    EXPECT_EQ(user.coins, coins + 300);
    EXPECT_EQ(animations().size(), 1u);
}

TEST_F(Rewards, NothingAchievedClaimsNothingAndShowsNothing) {
    serverDate();
    // The sole reward is for rank 2 and the player is first, so nothing is due. The operation is
    // then left unclaimed rather than marked as settled.
    OperationDescriptor* op = endedOperation(rankReward(2, 2, 300));
    const int coins = user.coins;
    OperationView::checkPendingRewards(op);
    EXPECT_FALSE(op->claimed);
    EXPECT_EQ(user.coins, coins);
    EXPECT_TRUE(animations().empty());
}

TEST_F(Rewards, TheAnimationDimsTurnsItsRaysAndShowsEachRewardForASecond) {
    AchievementDescriptor coins(AchievementDescriptorCategoryFree, AchievementDescriptorTypeRank, 1,
                                RewardDescriptorTypeCash, 500, "");
    InteractionsManager* input = InteractionsManager::sharedInstance();
    // The count is shared by all that block input, so the checks compare it with its value before
    // the animation instead of zero.
    const int blocksBefore = input->ignoreCount;
    RewardClaimAnimation* animation = RewardClaimAnimation::create();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->parent(), scene());
    EXPECT_EQ(animation->localZOrder(), 10000);
    animation->rewards = {&coins};
    // Sounds are counted as a difference too, since earlier ones may have been started already.
    const size_t purchases = started("win-star");
    animation->show();
    // Input is blocked by show itself, before the first frame runs.
    EXPECT_EQ(input->ignoreCount, blocksBefore + 1);
    step(10);
    EXPECT_EQ(animation->dimLayer->opacity(), 200);
    ASSERT_NE(animation->raySprite, nullptr);
    ASSERT_NE(animation->tile, nullptr);
    EXPECT_EQ(started("win-star"), purchases + 1);
    EXPECT_FLOAT_EQ(animation->tileWidth, 0.34f * 1080);
    const float start = animation->raySprite->rotation();
    // Frames since show() at the checks: 10, 15, 23, 63, 73 and 83. The tile is still growing at
    // 15, full size at 23, present at 63 and gone at 73; the block is released by 83.
    step(5);
    // Mid-growth.
    EXPECT_GT(animation->tile->scale(), 0.01f);
    EXPECT_LT(animation->tile->scale(), 1.0f);
    dumpFrame("operation_reward_animation_mid_tile");
    step(8);
    EXPECT_FLOAT_EQ(animation->tile->scale(), 1.0f);
    // A degree a frame: a full turn in 360 frames.
    EXPECT_NEAR(animation->raySprite->rotation() - start, 13.0f, 1e-3f);
    EXPECT_EQ(input->ignoreCount, blocksBefore + 1);
    step(40);
    EXPECT_NE(animation->tile, nullptr);
    step(10);
    // The reward has shown its second: the dim fades out, then the block goes with the animation.
    EXPECT_EQ(animation->tile, nullptr);
    EXPECT_EQ(animation->raySprite, nullptr);
    EXPECT_EQ(input->ignoreCount, blocksBefore + 1);
    step(10);
    EXPECT_EQ(input->ignoreCount, blocksBefore);
    EXPECT_TRUE(animations().empty());
}

TEST_F(Rewards, TheAnimationRemovedEarlyGivesItsBlockBack) {
    AchievementDescriptor coins(AchievementDescriptorCategoryFree, AchievementDescriptorTypeRank, 1,
                                RewardDescriptorTypeCash, 100, "");
    InteractionsManager* input = InteractionsManager::sharedInstance();
    const int blocksBefore = input->ignoreCount;
    RewardClaimAnimation* animation = RewardClaimAnimation::create();
    // Two rewards make sure that the sequence is far from its end when it is removed after 20
    // frames.
    animation->rewards = {&coins, &coins};
    animation->show();
    step(20);
    EXPECT_EQ(input->ignoreCount, blocksBefore + 1);
    animation->removeFromParent();
    // Removal gives the block back at once, without waiting for another frame. Otherwise input
    // would stay blocked with nothing left to release it.
    EXPECT_EQ(input->ignoreCount, blocksBefore);
    // Runs well past the time of the first reward, so a leftover callback that released the block
    // a second time would show as a count below the starting one.
    step(120);
    EXPECT_EQ(input->ignoreCount, blocksBefore);
}

}  // namespace
