/*
 * Plays a short full-screen introduction to a level's chapter: black ground, scenery picture,
 * chapter and theme name, and two characters sliding in from opposite sides. Either entry method
 * blocks input, builds the elements and starts the slide; show also fades the finished page in
 * first. The enemy's action sequence is the clock of the scene and ends in finish, which fades a
 * snapshot out, tells the delegate and removes the view. The running and ended flags let the input
 * block be dropped and taken again when the view leaves and re-enters a scene.
 */
#include "app/intro/WorldIntroductionCinematicView.h"

#include "app/common/DrawnPictures.h"
#include "core/drawing/UCGContext.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedFormat.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// These add up to 0.5 + 0.5 + 1.5 = 2.5 s from animate to finish, then 0.25 s of fading out; show
// puts its 0.15 s fade-in before them.
constexpr float kSlideWait = 0.5f;
constexpr float kSlide = 0.5f;
constexpr float kStay = 1.5f;
constexpr float kFadeOut = 0.25f;
constexpr float kFadeIn = 0.15f;
constexpr int kTextZOrder = 2;

float points(float length) {
    return ScreenManager::sharedInstance()->convertFloat(length, 1.0f);
}

eng::Label* whiteLabel(const std::string& text, const std::string& font, float size) {
    eng::Label* label = ApplicationUtils::createLabel(text, font, size, eng::Size(0, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!label) return nullptr;
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    return label;
}

// The theme's background scaled to the picture's width, its middle cropped to pw × h.
eng::Sprite* sceneryPicture(const Theme* theme, float pw, float h) {
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(pw);
    image->height = static_cast<int>(h);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    eng::Sprite* background = eng::Sprite::create("Backgrounds/" + (theme ? theme->backgroundPicture : ""));
    SpriteWithRatio::fitSpriteWidth(background, pw);
    // Centring the background on the texture makes a picture taller than h lose equal strips at
    // its top and bottom.
    background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(eng::Vec2(pw / 2, h / 2));
    context->getDrawable()->addChild(background);
    image->createTexture();
    eng::Sprite* sprite = DrawnPictures::spriteOf(image.get());
    // The texture's height was cut to a whole number, so the sprite is given the exact size that
    // the mask uses.
    sprite->setContentSize(eng::Size(pw, h));
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    return sprite;
}

}  // namespace

WorldIntroductionCinematicView* WorldIntroductionCinematicView::create() {
    return eng::createAutoreleased<WorldIntroductionCinematicView>();
}

bool WorldIntroductionCinematicView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    // The view covers the screen, and swallowing touches keeps them from reaching what lies
    // beneath it.
    setSwallowTouches(true);
    return true;
}

std::string WorldIntroductionCinematicView::chapterText(int number) {
    const std::string format = LocalizationManager::sharedInstance()->getLocalizedString("chapter", "");
    return ApplicationUtils::toUppercase(LocalizedFormat::withInteger(format, number));
}

float WorldIntroductionCinematicView::pictureHeight(float W, float H, float top, float bottom,
                                                    float textBlock) {
    // The picture gives up the top padding, then the bottom padding, if the page is too tall. With
    // W = 400, H = 640, top 40, bottom 30 and textBlock 80, pw is 300, h0 is 480 and room is 570.
    // The text and margin need 108 + 50 = 158, so 638 is too much and h becomes 440; 598 is still
    // too much and h becomes 410. The second test uses the height already reduced by the first.
    const float pw = std::floor(0.75f * W);
    const float ratio = std::min(H / W, 1.8f);
    const float margin = (W - pw) / 2;
    const float room = H - top - bottom;
    const float h0 = pw * ratio;
    float h = h0;
    if (h0 + 1.35f * textBlock + margin > room) h -= top;
    if (margin + 1.35f * textBlock + h > room) h -= bottom;
    return h;
}

void WorldIntroductionCinematicView::block() {
    running_ = true;
    ended_ = false;
    // isRunning is the node's state in the scene, unlike the running_ flag. Before the view is in
    // a scene no block is taken here; onEnter takes it later because running_ is already set.
    if (isRunning()) inputBlock_.set(true);
}

void WorldIntroductionCinematicView::showNotModal(LevelDescriptor* level) {
    block();
    createElements(level);
    animate();
}

void WorldIntroductionCinematicView::show(LevelDescriptor* level) {
    block();
    // The view stays hidden while it is built and photographed, so the finished page does not
    // flash up before its fade-in.
    setVisible(false);
    createElements(level);
    eng::Sprite* fadeIn = snapshot();
    setVisible(true);
    // Without a snapshot the introduction still plays, merely without the fade.
    if (!fadeIn) {
        animate();
        return;
    }
    fadeIn->setOpacity(0);
    addChild(fadeIn, 1);
    // The real content is hidden during the fade, as it would otherwise show at full strength
    // behind the transparent snapshot. The callback brings it back before the slide starts.
    contentLayer->setVisible(false);
    fadeIn->runAction(
        eng::Sequence::create({eng::FadeTo::create(kFadeIn, 255), eng::CallFunc::create([this, fadeIn] {
                                   fadeIn->removeFromParent();
                                   contentLayer->setVisible(true);
                                   animate();
                               })}));
}

eng::Sprite* WorldIntroductionCinematicView::snapshot() {
    if (!contentLayer) return nullptr;
    const eng::Size size = contentLayer->contentSize();
    eng::Sprite* sprite = eng::RenderTarget::snapshot(contentLayer, size);
    if (!sprite) return nullptr;
    // The snapshot is given the layer's size in points and centred over it, so swapping one for
    // the other moves nothing: a 400 × 800 layer at (0, 0) puts its centre at (200, 400).
    sprite->setContentSize(size);
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(contentLayer->position() + eng::Vec2(size.width / 2, size.height / 2));
    return sprite;
}

void WorldIntroductionCinematicView::createElements(LevelDescriptor* level) {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    const float top = ViewUtils::completeTopPadding(), bottom = ViewUtils::completeBottomPadding();

    // 1. The view and its black layer.
    setContentSize(screen);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(eng::Vec2(W / 2, H / 2));
    // A second call replaces the previous page instead of adding to it.
    if (contentLayer) contentLayer->removeFromParent();
    contentLayer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), W, H);
    contentLayer->setAnchorPoint(eng::Vec2(0, 0));
    contentLayer->setPosition(eng::Vec2(0, 0));
    addChild(contentLayer);

    // 2. The page's theme and chapter.
    ThemeManager* themes = ThemeManager::sharedInstance();
    // A null level is accepted: it gives theme type 0, the first chapter and the layout for worlds
    // other than the classic one.
    Theme* theme = themes->themeForType(level ? level->findThemeType() : 0);
    WorldDescriptor* world = level ? level->world : nullptr;
    const int perPage = world ? world->levelsPerPage : 0;
    // Integer division finds the page: position 25 with 10 levels per page gives 2, shown as
    // chapter 3. The check on perPage keeps a world without pages from dividing by zero.
    const int chapter = level && perPage > 0 ? level->position / perPage : 0;
    const bool classic = world && world->position == 0;

    // 3. The two lines of text.
    chapterLabel =
        whiteLabel(chapterText(chapter + 1), SettingsManager::sharedInstance()->boldFontName, points(16));
    nameLabel = whiteLabel(ApplicationUtils::toAsciiUppercase(theme ? theme->displayName : ""),
                           "fonts/hanzi2.TTF", points(28));
    const float gap1 = points(8), gap2 = points(2);
    const float chapterHeight = chapterLabel ? chapterLabel->contentSize().height : 0.0f;
    const float nameHeight = nameLabel ? nameLabel->contentSize().height : 0.0f;
    const float textBlock = gap1 + nameHeight + chapterHeight + gap2;

    // 4. The picture of the scenery.
    const float pw = std::floor(0.75f * W);
    const float margin = (W - pw) / 2;
    const float h0 = pw * std::min(H / W, 1.8f);
    const float h = pictureHeight(W, H, top, bottom, textBlock);
    picture = MaskedView::create();
    // A height below 1 would be cut to a texture of no rows, so the picture is then left out; the
    // text is still placed from h.
    if (picture && h >= 1.0f) {
        // The rectangle's origin is its top-left corner, so the lower edge ends up one margin
        // above the bottom padding, matching the space at the sides.
        picture->round(eng::Rect(W / 2 - pw / 2, bottom + margin + h, pw, h), 0.05f * h,
                       MaskedView::AllCorners);
        if (eng::Sprite* scenery = sceneryPicture(theme, pw, h)) picture->getMaskedNode()->addChild(scenery);
        contentLayer->addChild(picture);
    }

    // 5. The text block, centred between the picture's top and the screen's.
    const float pictureTop = bottom + margin + h;
    // With H = 800, a picture top of 620 and a text block of 60, the middle is 710 and the block's
    // top 740. If the chapter line is 20 high, its bottom is at 720; with gaps of 8 and 2 the
    // white line covers 712 to 714 and the name starts at 710. Both labels are anchored at their
    // top, so these values are their positions.
    const float blockTop = (pictureTop + H) / 2 + textBlock / 2;
    const float chapterBottom = blockTop - chapterHeight;
    if (chapterLabel) {
        chapterLabel->setPosition(eng::Vec2(W / 2, blockTop));
        contentLayer->addChild(chapterLabel, kTextZOrder);
    }
    // The line is as wide as the wider of the two labels, and a missing label counts as zero.
    const float lineWidth = std::max(chapterLabel ? chapterLabel->contentSize().width : 0.0f,
                                     nameLabel ? nameLabel->contentSize().width : 0.0f);
    line = eng::ColorLayer::create(eng::Color4B(255, 255, 255, 255), lineWidth, gap2);
    line->setAnchorPoint(eng::Vec2(0, 0));
    line->setPosition(eng::Vec2(W / 2 - lineWidth / 2, chapterBottom - gap1));
    contentLayer->addChild(line, kTextZOrder);
    if (nameLabel) {
        nameLabel->setPosition(eng::Vec2(W / 2, chapterBottom - gap1 - gap2));
        contentLayer->addChild(nameLabel, kTextZOrder);
    }

    // 6. The two character layers and where they go.
    enemyLayer = eng::Node::create();
    heroLayer = eng::Node::create();
    // Each character has a screen-sized layer of its own, so moving the layer slides the whole
    // figure. The text's z-order of 2 keeps it in front of them.
    for (eng::Node* layer : {enemyLayer, heroLayer}) {
        layer->setContentSize(screen);
        layer->setAnchorPoint(eng::Vec2(0, 0));
        layer->setPosition(eng::Vec2(0, 0));
        contentLayer->addChild(layer);
    }
    Utils::UCGContext* heroContext = Utils::UCGContext::createWithParent(heroLayer);
    Utils::UCGContext* enemyContext = Utils::UCGContext::createWithParent(enemyLayer);
    // The figures are scaled from h0, the height before any padding was taken off, so a shortened
    // picture does not shrink them.
    const float c = 0.85f * h0;
    const float w = 0.45f * c;
    const float k = classic ? -0.85f : -1.27f;
    const float y = classic ? H - 1.1f * c : H - 0.75f * c;
    const float x = classic ? 1.2f * w : 1.1f * w;
    // The offset cancels the start at -x and leaves the hero's drawing point at W / 2 + w × k. For
    // W = 400 and w = 200 in the classic world, the hero goes from -240 to 30 and the enemy from
    // 640 to 370, each 170 from the middle. Elsewhere the offset is 166: the hero goes from -220
    // to -54 and the enemy from 420 to 254. The enemy's extra -w makes a figure of width w end 54
    // from the middle on both sides.
    slideOffset = eng::Vec2(x + W / 2 + w * k, 0);

    // 7. The hero: attacking with the current sword in the classic world, else standing unarmed.
    if (CharacterTheme* hero = themes->killerTheme) {
        // The hero theme is shared, and the skins tile sets another size on it, so the size must
        // be set again before the sprites are loaded and drawn.
        hero->updateSizes(c);
        hero->loadSprites();
        if (classic) {
            hero->drawAttackingInContext(heroContext, eng::Vec2(-x, y), false,
                                         themes->swordTheme ? themes->swordTheme->swordPicture : "");
        } else {
            hero->drawStandingInContext(heroContext, eng::Vec2(-x, y), false, false, "");
        }
    }
    // 8. The theme's enemy, facing the hero.
    if (CharacterTheme* enemy = theme ? theme->character : nullptr) {
        enemy->updateSizes(c);
        enemy->loadSprites();
        if (classic) {
            enemy->drawAttackingInContext(enemyContext, eng::Vec2(x + W, y), true,
                                          std::vector<std::string>{});
        } else {
            enemy->drawStandingInContext(enemyContext, eng::Vec2(x + W - w, y), true, false, "");
        }
    }
}

void WorldIntroductionCinematicView::animate() {
    // Both layers must exist, so createElements has to run first. They move by opposite offsets
    // over the same time, and the enemy's sequence alone carries on to finish, which therefore
    // runs once per animation.
    heroLayer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSlideWait), eng::MoveBy::create(kSlide, slideOffset)}));
    enemyLayer->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kSlideWait), eng::MoveBy::create(kSlide, eng::Vec2(-slideOffset.x, 0)),
         eng::DelayTime::create(kStay), eng::CallFunc::create([this] { finish(); })}));
}

void WorldIntroductionCinematicView::finish() {
    // The snapshot has to be taken while the content is still visible; the fade then works on this
    // one sprite.
    eng::Sprite* fadeOut = snapshot();
    auto end = [this] {
        // The flags change before the delegate is called, so a re-entry from there on does not
        // block input again. During that call the view is still in its parent and input is still
        // blocked; the block is released afterwards, before the removal.
        ended_ = true;
        running_ = false;
        if (delegate) delegate->worldIntroductionCinematicViewDidHide(this);
        inputBlock_.set(false);
        // The parent may hold the last reference: keep the view until the frame ends.
        retain();
        removeFromParent();
        autorelease();
    };
    if (!fadeOut) {
        end();
        return;
    }
    addChild(fadeOut, 1);
    contentLayer->setVisible(false);
    fadeOut->runAction(eng::Sequence::create({eng::FadeTo::create(kFadeOut, 0), eng::CallFunc::create(end)}));
}

void WorldIntroductionCinematicView::onEnter() {
    Widget::onEnter();
    // Covers a view that was started before being added to a scene, or taken out and put back
    // while still playing.
    if (running_ && !ended_) inputBlock_.set(true);
}

void WorldIntroductionCinematicView::onExit() {
    // A view outside the scene must not keep input blocked. The running flag is left alone, so
    // onEnter can take the block again.
    inputBlock_.set(false);
    Widget::onExit();
}
