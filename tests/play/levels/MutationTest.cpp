// Seeded mutations of the golden levels (numbers changed, keys dropped, value types swapped,
// arrays cut short), each loaded into a play view and played for 10 frames: bad level data must
// never crash (the suite runs under the sanitizers).
#include "GoldenLevels.h"

#include "tests/play/view/PlayViewFixture.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include <climits>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using rapidjson::Value;

// Holds one generator behind every choice, so the same seed and the same documents in the same
// order give the same mutations.
class Mutator {
  public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    // Makes one to four changes. The nodes are collected again before each one, because the change
    // before may have removed or replaced values that the old pointers led to. The root is in the
    // list too, so a whole level can turn into a number or a string.
    void mutate(Value& root, rapidjson::Document::AllocatorType& a) {
        const int changes = 1 + pick(4);
        for (int i = 0; i < changes; ++i) {
            std::vector<Value*> nodes;
            collect(root, nodes);
            Value& target = *nodes[pick(static_cast<int>(nodes.size()))];
            switch (pick(4)) {
                case 0: changeNumber(target); break;
                case 1: dropKey(target); break;
                case 2: swapType(target, a); break;
                case 3: cutShort(target); break;
            }
        }
    }

  private:
    // Gives 0 to n − 1; n must be above 0. The modulo is unsigned, so no result is negative.
    int pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    static void collect(Value& v, std::vector<Value*>& out) {
        out.push_back(&v);
        if (v.IsObject()) {
            for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) collect(m->value, out);
        } else if (v.IsArray()) {
            for (Value& item : v.GetArray()) collect(item, out);
        }
    }

    // Overwrites the target whatever its type, arrays and objects included.
    void changeNumber(Value& v) {
        static const double odd[] = {0.0, -1.0, 1.5, 1e9, -1e12, 3.0e38, 1e300, -1e300, 2147483648.0};
        switch (pick(4)) {
            case 0: v.SetInt(INT_MAX - pick(2)); break;
            case 1: v.SetInt(-pick(1000)); break;
            // Stays below 2^52, so a double holds it exactly, though it is mostly far outside an
            // int.
            case 2: v.SetInt64(static_cast<int64_t>(random_()) << 20); break;
            default: v.SetDouble(odd[pick(9)]); break;
        }
    }

    void dropKey(Value& v) {
        if (!v.IsObject() || v.MemberCount() == 0) return;
        // RemoveMember may move the last member into the gap, so the order of the keys can change
        // too.
        v.RemoveMember(v.MemberBegin() + pick(static_cast<int>(v.MemberCount())));
    }

    void swapType(Value& v, rapidjson::Document::AllocatorType& a) {
        switch (pick(6)) {
            case 0: v.SetString("x", a); break;
            case 1: v.SetBool(pick(2) == 0); break;
            case 2: v.SetNull(); break;
            case 3: v.SetArray(); break;
            case 4: v.SetObject(); break;
            default: v.SetDouble(0.5); break;
        }
    }

    // Keeps 0 to size − 1 items, so at least one goes: of five items, a pick of 2 leaves the first
    // two.
    void cutShort(Value& v) {
        if (!v.IsArray() || v.Empty()) return;
        const int keep = pick(static_cast<int>(v.Size()));
        while (static_cast<int>(v.Size()) > keep) v.PopBack();
    }

    std::mt19937 random_;
};

using LevelMutations = play_test::PlayScreen;

TEST_F(LevelMutations, TwoThousandMutatedLevelsLoadAndPlayWithoutACrash) {
    std::vector<rapidjson::Document> levels;
    for (const golden::GoldenLevel& level : golden::goldenLevels()) {
        std::ifstream in(golden::path(std::string(level.name) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        levels.emplace_back();
        levels.back().Parse(text.str().c_str());
        ASSERT_FALSE(levels.back().HasParseError()) << level.name;
        if (level.pack) {  // the level objects of a pack's entries
            rapidjson::Document& pack = levels.back();
            // A push_back below may move the documents and leave `pack` dangling; the loop goes on
            // through the array's own storage, which moves along with its document.
            for (Value& entry : pack["cs"].GetArray()) {
                rapidjson::Document j;
                j.CopyFrom(entry["j"], j.GetAllocator());
                levels.push_back(std::move(j));
            }
        }
    }
    ForwardRefPtr<GameView> view = GameView::create();
    scene()->addChild(view.get());
    // One generator runs through all rounds, so repeating a failing round needs the rounds before
    // it.
    Mutator mutator(20261226);
    int loaded = 0, skipping = 0;
    for (int i = 0; i < 2000; ++i) {
        rapidjson::Document copy;
        // A fresh deep copy keeps mutations from piling up across rounds.
        copy.CopyFrom(levels[static_cast<size_t>(i) % levels.size()], copy.GetAllocator());
        mutator.mutate(copy, copy.GetAllocator());
        view->loadLevel(copy);
        for (int frame = 0; frame < 10; ++frame) view->update(1.0f / 60.0f);
        if (!view->elements.empty()) ++loaded;
        if (logs().count("; skipped") > 0) ++skipping;
        // Cleared each round, so a skipped line counts for its own level only.
        logs().clear();
    }
    // Both roads were taken: levels with elements skipped for bad data, and levels that loaded.
    EXPECT_GT(skipping, 0);
    EXPECT_GT(loaded, 0);
    // The one view counts on across loads: 2000 levels × 10 frames.
    EXPECT_EQ(view->frameCount, 20000.0f);
    view->removeFromParent();
}

}  // namespace
