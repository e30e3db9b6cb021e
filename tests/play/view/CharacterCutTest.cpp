// The blade on characters: an unarmed enemy's part cut kills it, an armed one parries with sparks
// and a swing, and each part cut from a body part takes its share of the picture and bleeds from
// its cut face.
#include "CharacterFixture.h"

#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/event/EventDispatcher.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Victim.h"
#include "play/elements/CuttablePin.h"
#include "play/sound/BloodSound.h"
#include "tests/play/slicing/OutlineText.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace character_test;

// Counts every play the throttle lets through.
class CountingBloodSound : public BloodSound {
  public:
    // The base class is not called, so nothing sounds; the count tells how many asks got past the
    // throttle.
    void playSoundToExtend() override { ++plays; }
    int plays = 0;
};

class CharacterCut : public CharactersOf<320, 568> {
  public:
    // The recording backend goes in after the base setup and before the level is loaded, so every
    // blade sound of a test is written down. The sound manager is shared between tests, hence the
    // explicit unmute.
    void SetUp() override {
        CharactersOf::SetUp();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The raw pointer is taken before the move hands the backend to the audio engine, which
        // owns it from then on.
        sounds_ = backend.get();
        for (const char* file : {"sword_swing.ogg", "sword_impact.ogg"}) sounds_->addSound(file, 0.1f);
        eng::AudioEngine::useBackend(std::move(backend));
        SoundManager::sharedInstance()->setMute(false);
        view->par = 1;
        emptyLevel();
    }
    // The pool is drained first, so objects released during the test go while the fixture still
    // stands.
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        CharactersOf::TearDown();
    }

    // This is a whole gesture from touch-down to touch-up. Both points are view points, while the
    // dispatcher wants world points, so each one is converted.
    void strokeView(Vec2 a, Vec2 b) {
        eng::EventDispatcher* touches = eng::EventDispatcher::instance();
        touches->touchBegan(view->convertToWorldSpace(a));
        touches->touchMoved(view->convertToWorldSpace(b));
        touches->touchEnded(view->convertToWorldSpace(b));
    }
    // A horizontal stroke through a view point, 160 points long.
    void strokeThrough(Vec2 p) { strokeView(p - Vec2(80, 0), p + Vec2(80, 0)); }
    // The golden katana's strike through a view point: its effect cuts through `completeSlice`
    // 0.65 s after touch-up; this cuts at once, as the strike does.
    void goldenStrikeThrough(Vec2 p) {
        eng::EventDispatcher* touches = eng::EventDispatcher::instance();
        touches->touchBegan(view->convertToWorldSpace(p - Vec2(80, 0)));
        touches->touchMoved(view->convertToWorldSpace(p + Vec2(80, 0)));
        // No touch-up is sent, so the blade is put away by hand and the slice completed with the
        // stroke gathered so far.
        view->bladeVisible = false;
        view->completeSlice();
    }
    // Only lines that begin with "start " count, so loading a sound is no play. The spaces around
    // the file name keep it from matching inside a longer one.
    size_t count(const std::string& file) {
        size_t n = 0;
        for (const auto& call : sounds_->calls()) {
            if (call.rfind("start ", 0) == 0 && call.find(" " + file + " ") != std::string::npos) ++n;
        }
        return n;
    }
    // The world's shapes are read, not the victim's own list, so new pieces are counted along with
    // whole parts.
    std::vector<KillablePart*> partsInWorld() const {
        std::vector<KillablePart*> found;
        for (Shapes::Shape* shape : view->world->shapes) {
            if (auto* part = dynamic_cast<KillablePart*>(shape)) found.push_back(part);
        }
        return found;
    }

    eng::RecordingAudioBackend* sounds_ = nullptr;
};

// The stroke is 160 long and may cross the arms as well as the torso, so the test asks only for
// more parts than before, not for a fixed number.
TEST_F(CharacterCut, CuttingAnUnarmedEnemysPartKillsIt) {
    Victim* victim = ragdoll(100, {0, 0}, false, true);
    ASSERT_TRUE(victim);
    // A reference of its own keeps the victim readable after the stroke, whatever the view lets go
    // of.
    ForwardRefPtr<Victim> held(victim);
    const size_t before = partsInWorld().size();
    strokeThrough(victim->parts[kBody]->position);
    EXPECT_TRUE(victim->killed);
    EXPECT_GT(partsInWorld().size(), before);
    EXPECT_EQ(view->strokesUsed, 1);
    // The level's only enemy: the level is won.
    EXPECT_TRUE(view->allVictimsKilled);
    EXPECT_TRUE(view->levelDone);
    // The dead head.
    for (KillablePart* part : victim->parts) {
        if (part->isHead) EXPECT_EQ(part->texture, victim->killedTexture);
    }
}

// The blade cuts nothing in either row, and the arm swings in both. What differs is the answer: a
// hit on the torso gives the impact sound and sparks, a hit on the foot only the swing sound.
TEST_F(CharacterCut, AnArmedEnemyParriesWithSparksAndASwingAndItsFeetShowNoSparks) {
    struct Case {
        const char* name;
        Part through;
        size_t impacts;
    };
    for (const Case& c : {Case{"the torso and the arms", kBody, 1}, Case{"a foot", kLeftFoot, 0}}) {
        SCOPED_TRACE(c.name);
        emptyLevel();
        Victim* victim = ragdoll(100, {0, 0}, false, false);
        ASSERT_TRUE(victim);
        const size_t before = partsInWorld().size();
        // The sparks are compared with the number before the stroke, since the manager is not
        // emptied between the rows.
        const size_t sparks = view->particleManager.animations.size();
        sounds_->clearCalls();
        const Vec2 at = victim->parts[c.through]->position;
        if (c.through == kBody) {
            strokeThrough(at);
        } else {
            // Up through the foot alone, between the lower legs.
            strokeView(at - Vec2(0, 10), at + Vec2(0, 8));
        }
        EXPECT_FALSE(victim->killed);
        EXPECT_EQ(partsInWorld().size(), before);
        // A parried stroke costs the player nothing.
        EXPECT_EQ(view->strokesUsed, 0);
        EXPECT_EQ(victim->armFramesLeft, 14);
        EXPECT_EQ(count("sword_impact.ogg"), c.impacts);
        EXPECT_EQ(view->particleManager.animations.size() > sparks, c.impacts > 0);
        // The two sounds exclude each other: 1 − 1 = 0 swings with an impact, 1 − 0 = 1 without.
        EXPECT_EQ(count("sword_swing.ogg"), 1u - c.impacts);
    }
}

// Up through the torso alone: between the legs, beside the arms, ending inside the head.
void strokeUpThroughTorso(CharacterCut& test, Victim* victim);

// Two halves mean two asks for the sound at the same moment. With a minimum interval of 2 seconds
// the second is dropped, with 0 both are heard, and with blood off neither gets through.
TEST_F(CharacterCut, EachHalfOfACutPartBleedsFromItsCutFaceAndAsksForTheBloodSoundOnce) {
    struct Case {
        const char* name;
        bool bloodOff;
        double throttle;  // seconds
        int heard;
    };
    const Case cases[] = {
        {"blood on", false, 2.0, 1}, {"blood off", true, 2.0, 0}, {"every ask heard", false, 0.0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyLevel();
        view->bloodDisabled = c.bloodOff;
        auto counting = std::make_unique<CountingBloodSound>();
        // The view takes the sound over below, so this pointer is what the test reads the count
        // from.
        CountingBloodSound* asked = counting.get();
        asked->minimumInterval = c.throttle;
        // The clock stands still, so the time between the two asks is 0 and the result does not
        // depend on the machine's speed.
        asked->setClock([] { return 100.0; });
        view->bloodSound = std::move(counting);
        Victim* victim = ragdoll(100, {0, 0}, false, true);
        ASSERT_TRUE(victim);
        // The torso's length is read before the stroke; afterwards the whole part is no longer
        // there to measure, and the cut runs along this length.
        const float length = victim->parts[kBody]->containingBox().size.height;
        strokeUpThroughTorso(*this, victim);
        std::vector<KillablePart*> halves;
        for (KillablePart* part : partsInWorld()) {
            // Limbs belong to the same victim but were not cut and carry no emitters, so the
            // second test leaves just the torso's halves. They are found with blood off too: the
            // setting silences the sound but still makes the emitters.
            if (part->ownerVictim.get() == victim && !part->bloods.empty()) halves.push_back(part);
        }
        ASSERT_EQ(halves.size(), 2u);
        const float spacing = 4.0f * GameView::finalScale * 1.1f * victim->relativeArea;
        // The emitters are spread along the cut and their number is rounded up, with at least one:
        // a face 2.5 spacings long gets 3.
        const size_t expected = std::max<size_t>(1, static_cast<size_t>(std::ceil(length / spacing)));
        for (KillablePart* half : halves) {
            EXPECT_TRUE(half->isBody);
            EXPECT_EQ(half->bloods.size(), expected);
            for (KillablePartBlood* blood : half->bloods) {
                EXPECT_GE(blood->totalFrames, 40);
                EXPECT_LE(blood->totalFrames, 79);
                // On the cut face 2 points beside the stroke, spraying away from its half.
                const bool leftwards = std::cos(blood->emitAngle) < -0.99f;
                EXPECT_NEAR(blood->emitOffset.x, leftwards ? 2.0f : -2.0f, 0.05f);
                EXPECT_TRUE(leftwards || std::cos(blood->emitAngle) > 0.99f);
            }
        }
        EXPECT_EQ(asked->plays, c.heard);
    }
}

void strokeUpThroughTorso(CharacterCut& test, Victim* victim) {
    const Vec2 torso = victim->parts[kBody]->position;
    const eng::Rect box = victim->parts[kBody]->containingBox();
    // The box is relative to the part's position. The stroke starts 14 below its lower edge and
    // ends 12 above its upper one, so it passes right through the torso but stops before it has
    // crossed the head.
    test.strokeView(torso + Vec2(0, box.origin.y - 14), torso + Vec2(0, box.origin.y + box.size.height + 12));
}

// The index marks which parts still hang together, so the two halves of a cut body must not share
// one, while everything pinned to a half must carry that half's.
TEST_F(CharacterCut, EachNewPartTakesAFreshCollisionIndexSharedWithThePartsPinnedToIt) {
    Victim* victim = ragdoll(100, {0, 0}, false, true);
    ASSERT_TRUE(victim);
    const int32_t highest = view->nextCollisionIndex;
    strokeUpThroughTorso(*this, victim);
    std::set<int32_t> torsoIndexes;
    for (KillablePart* part : partsInWorld()) {
        if (part->ownerVictim.get() != victim || !part->isBody) continue;
        // The comparison is strict: a new torso half must lie beyond the counter's value from
        // before the stroke, so it cannot share an index with an uncut part.
        EXPECT_GT(part->collisionIndex, highest);
        torsoIndexes.insert(part->collisionIndex);
    }
    EXPECT_EQ(torsoIndexes.size(), 2u);
    // A part pinned to another shares its index; the arms and legs took their half's.
    size_t shared = 0;
    for (CuttablePin* pin : view->pins) {
        auto* a = dynamic_cast<KillablePart*>(pin->shapeA);
        auto* b = dynamic_cast<KillablePart*>(pin->shapeB);
        // Pins with an end on something other than a body part have no pair of indexes to compare.
        if (!a || !b) continue;
        EXPECT_EQ(a->collisionIndex, b->collisionIndex);
        if (torsoIndexes.count(a->collisionIndex)) ++shared;
    }
    // At least four pins must hang on the torso's halves; without this the loop would also pass if
    // every limb had simply come off.
    EXPECT_GE(shared, 4u);
}

TEST_F(CharacterCut, ALimbWhosePinFallsInTheStripFallsFree) {
    Victim* victim = ragdoll(100, {0, 0}, false, true);
    ASSERT_TRUE(victim);
    ASSERT_FALSE(victim->joints.empty());
    // The pin is removed by the cut and read afterwards. Holding it also keeps its address from
    // being used again by a new pin, which the last loop relies on.
    ForwardRefPtr<CuttablePin> shoulder(victim->joints.front());
    // The anchor is brought up to date with the part it sits on before it is used as the point to
    // cut through.
    view->world->synchronizeJoin(shoulder.get());
    const size_t before = view->pins.size();
    strokeThrough(shoulder->anchorA);
    EXPECT_TRUE(victim->killed);
    // The pin's place falls within the cut itself, so no piece is left to carry it and no new pin
    // takes over.
    EXPECT_EQ(shoulder->replacement, nullptr);
    EXPECT_LT(view->pins.size(), before);
    for (CuttablePin* pin : view->pins) EXPECT_NE(pin, shoulder.get());
}

// Both characters are built uncuttable, so what decides is the hostage flag alone: the golden
// blade ignores the armour of an enemy but passes over a hostage.
TEST_F(CharacterCut, TheGoldenKatanaCutsAnArmedEnemyAndLeavesAHostageAlone) {
    struct Case {
        const char* name;
        bool hostage;
    };
    for (const Case& c : {Case{"armed enemy", false}, Case{"hostage", true}}) {
        SCOPED_TRACE(c.name);
        emptyLevel();
        Victim* victim = ragdoll(100, {0, 0}, false, false, c.hostage ? &hostage : nullptr);
        ASSERT_TRUE(victim);
        // The builder takes a skin but no hostage flag, so the flag is set here; the skin alone
        // would not make the character a hostage.
        victim->hostage = c.hostage;
        const size_t before = partsInWorld().size();
        view->activePowerUp = 5;
        sounds_->clearCalls();
        goldenStrikeThrough(victim->parts[kBody]->position);
        EXPECT_EQ(victim->killed, !c.hostage);
        EXPECT_EQ(partsInWorld().size() > before, !c.hostage);
        EXPECT_EQ(count("sword_impact.ogg"), 0u);
        // The arm stays still even on the armed enemy: this blade is never parried, so neither the
        // impact sound nor the swing belongs to it.
        EXPECT_EQ(victim->armFramesLeft, 0);
    }
}

}  // namespace

namespace {

// A body part of `victim` with a 40 × 60 picture whose polygon is the picture's rectangle.
ForwardRefPtr<KillablePart> pictured(Victim* victim) {
    // The part joins the victim but gets no shapes, since these tests need only its picture. The
    // corners start at (0, 0), so the picture's centre (20, 30) matches the body's origin.
    ForwardRefPtr<KillablePart> part = KillablePart::create();
    victim->addPart(part.get());
    part->textureSize = eng::Size(40, 60);
    part->texturePolygon = CuttablePolygon::create();
    for (const Vec2& v : std::vector<Vec2>{{0, 0}, {40, 0}, {40, 60}, {0, 60}})
        part->texturePolygon->addVertex(v);
    return part;
}

TEST_F(CharacterCut, ACutPartsPictureIsCutInPictureSpaceAlongTheCrossingReachingTenTimesFurther) {
    struct Case {
        const char* name;
        bool crossed;  // the piece was cut from a crossing (else it is an uncut piece alone)
        Vec2 entry, exit;
        bool right;
        std::vector<Vec2> picture;
    };
    // The piece lies above y = 5 (body frame), below the part's top; the picture's centre is at
    // the body's origin.
    const std::vector<Vec2> piece = {{-20, 5}, {20, 5}, {20, 20}, {-20, 20}};
    // This is the piece shifted by half the picture, (20, 30): (−20, 5) becomes (0, 35) and (20,
    // 20) becomes (40, 50). It is the fallback when no cut through the picture can be made.
    const std::vector<Vec2> moved = {{0, 35}, {40, 35}, {40, 50}, {0, 50}};
    // A cut picture keeps everything on its side of the line, not just what the piece covers: the
    // right half reaches up to 60 although the piece ends at 50. The crossing is lengthened by ten
    // times its own length at both ends, so its length decides whether it spans the 40 wide
    // picture.
    const Case cases[] = {
        {"across the part, the right half",
         true,
         {-20, 5},
         {20, 5},
         true,
         {{0, 35}, {40, 35}, {40, 60}, {0, 60}}},
        {"across the part, the left half",
         true,
         {-20, 5},
         {20, 5},
         false,
         {{0, 35}, {0, 0}, {40, 0}, {40, 35}}},
        // 4 long, reaching 40 either way: across the whole picture.
        {"a short crossing reaches the picture's sides",
         true,
         {-2, 5},
         {2, 5},
         true,
         {{0, 35}, {40, 35}, {40, 60}, {0, 60}}},
        // 1 long, reaching 10 either way: short of the sides, so the piece's outline moved.
        {"a crossing too short to reach", true, {-0.5f, 5}, {0.5f, 5}, true, moved},
        {"an uncut piece alone", false, {}, {}, true, moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForwardRefPtr<Victim> victim = Victim::create();
        ForwardRefPtr<KillablePart> old = pictured(victim.get());
        ForwardRefPtr<CuttablePolygon> p = CuttablePolygon::create();
        for (const Vec2& v : piece) p->addVertex(v);
        ForwardRefPtr<Intersection> cut = Intersection::create();
        if (c.crossed) {
            cut->setEntryPoint(c.entry);
            cut->setExitPoint(c.exit);
            cut->edgeIndex = c.right ? 1 : 0;
            // The crossing and the side travel on the piece, as newPartFromPiece is handed no
            // other word of the cut. The side chooses which half of the picture the new part
            // keeps.
            p->intersection = cut.get();
            p->isRightHalf = c.right;
        }
        // The copy keeps the old part's data but none of its shapes; the piece is then added as
        // its only one.
        ForwardRefPtr<KillablePart> made(old->copyWithoutShapes());
        made->addShape(p.get());
        view->newPartFromPiece(made.get(), old.get(), p.get());
        ASSERT_TRUE(made->texturePolygon);
        EXPECT_EQ(slicing_test::outlineText(made->texturePolygon->vertices), slicing_test::outlineText(c.picture));
        // Blood only from a cut face.
        EXPECT_EQ(made->bloods.empty(), !c.crossed);
    }
}

TEST_F(CharacterCut, EmittersOnANewPiecesOutlinePassOverOncePerPiece) {
    ForwardRefPtr<Victim> victim = Victim::create();
    ForwardRefPtr<KillablePart> old = pictured(victim.get());
    // An emitter passes once for each square whose outline it lies on. (10, 5) is on the shared
    // side and passes twice, and so does one 0.0005 beside it, within the tolerance. The corner
    // (20, 10) touches one square, while (5, 5) inside and (30, 5) outside touch none.
    struct Emitter {
        Vec2 at;
        size_t passed;
    };
    // The new part: two squares side by side, sharing the side x = 10.
    const Emitter emitters[] = {{{10, 5}, 2},  {{10.0005f, 5}, 2}, {{5, 0}, 1},
                                {{20, 10}, 1}, {{5, 5}, 0},        {{30, 5}, 0}};
    for (const Emitter& e : emitters) {
        KillablePartBlood* blood = KillablePartBlood::create();
        blood->emitOffset = e.at;
        old->bloods.pushBack(blood);
    }
    ForwardRefPtr<KillablePart> made(old->copyWithoutShapes());
    for (float x : {0.0f, 10.0f}) {
        CuttablePolygon* square = CuttablePolygon::create();
        square->setAsBoxOfSizeAtOrigin(eng::Size(10, 10), Vec2(x, 0));
        made->addShape(square);
    }
    // The new part is moved and turned to show that offsets are compared in the body's own frame;
    // measured in the world, they would miss both squares.
    made->position = Vec2(100, 200);
    made->rotation = 1.0f;
    view->passBloodOver(made.get(), old.get());
    std::vector<KillablePartBlood*> expected;
    for (size_t i = 0; i < std::size(emitters); ++i) {
        for (size_t k = 0; k < emitters[i].passed; ++k) expected.push_back(old->bloods.at(i));
    }
    // Pointers are compared, so the same emitters must be handed on, not copies, in the old part's
    // order with repeats side by side.
    EXPECT_EQ(std::vector<KillablePartBlood*>(made->bloods.begin(), made->bloods.end()), expected);
}

}  // namespace
