/*
 * Exercises the custom events of EventDispatcher: named listeners, the user data they receive, and
 * changes made to the listener list while an event is being delivered. Each test has a dispatcher
 * of its own, and its handlers append to a local list or counter. Dispatch runs the handlers
 * before it returns, so results can be checked on the next line and handlers may refer to locals.
 */
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::EventCustom;
using eng::EventDispatcher;
using eng::EventListenerCustom;

TEST(CustomEvents, ListenersOfTheNameRunSynchronouslyInAddOrderWithUserData) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    int payload = 7;
    dispatcher.addCustomEventListener("did_update_coin_count_notification", [&](EventCustom* e) {
        calls.push_back("first:" + e->name + ":" + std::to_string(*static_cast<int*>(e->userData)));
    });
    dispatcher.addCustomEventListener("other_notification", [&](EventCustom*) { calls.push_back("other"); });
    dispatcher.addCustomEventListener("did_update_coin_count_notification", [&](EventCustom* e) {
        // Compares addresses, not values: the listener gets the caller's own pointer, which is why
        // a handler can read the payload in place.
        calls.push_back(std::string("second:") + (e->userData == &payload ? "same" : "different"));
    });
    dispatcher.dispatchCustomEvent("did_update_coin_count_notification", &payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:did_update_coin_count_notification:7", "second:same"}));
    calls.clear();
    // A name without listeners is no error and calls nobody.
    dispatcher.dispatchCustomEvent("nobody_listens");
    EXPECT_TRUE(calls.empty());
}

TEST(CustomEvents, RemovedListenerHearsNothing) {
    EventDispatcher dispatcher;
    int heard = 0;
    // The returned pointer is the handle that removeEventListener needs to take off this one
    // listener.
    auto* listener = dispatcher.addCustomEventListener("x", [&](EventCustom*) { ++heard; });
    dispatcher.dispatchCustomEvent("x");
    dispatcher.removeEventListener(listener);
    dispatcher.dispatchCustomEvent("x");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(dispatcher.listenerCount(), 0u);
    dispatcher.removeEventListener(nullptr);  // ignored
}

// What handlers do to the dispatcher while it is delivering: the cases a lock overlay
// removing itself, or a splash replacing the scene, run into.
enum class Mutation { RemoveSelf, RemoveLater, AddNew, RemoveAllOfName, DispatchNested };

// Expected calls of two dispatches in a row: firstRound is the one in which the list is first
// changed, secondRound shows what that change left behind.
struct MutationCase {
    const char* name;
    Mutation mutation;
    std::vector<std::string> firstRound;
    std::vector<std::string> secondRound;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const MutationCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomEventMutation : public ::testing::TestWithParam<MutationCase> {};

TEST_P(CustomEventMutation, IsSafeAndTakesEffectAsDocumented) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference: both pointers are filled in
    // by the add calls, before anything is dispatched.
    EventListenerCustom* c = nullptr;
    EventListenerCustom* a = nullptr;
    // Limits the nesting to one level; without it the first handler would dispatch to itself
    // endlessly. It stays true, so the second round is a plain a, b, c.
    bool nested = false;
    a = dispatcher.addCustomEventListener("n", [&](EventCustom*) {
        calls.push_back("a");
        switch (GetParam().mutation) {
            case Mutation::RemoveSelf:
                dispatcher.removeEventListener(a);
                break;
            case Mutation::RemoveLater:
                dispatcher.removeEventListener(c);
                break;
            case Mutation::AddNew:
                // A listener added during delivery waits for the next dispatch. The second round
                // adds one more, also unheard in that round, so "new" appears there once and not
                // twice.
                dispatcher.addCustomEventListener("n", [&](EventCustom*) { calls.push_back("new"); });
                break;
            case Mutation::RemoveAllOfName:
                dispatcher.removeCustomEventListeners("n");
                break;
            case Mutation::DispatchNested:
                if (!nested) {
                    nested = true;
                    dispatcher.dispatchCustomEvent("n");
                }
                break;
        }
    });
    dispatcher.addCustomEventListener("n", [&](EventCustom*) { calls.push_back("b"); });
    // Added last, so it has not yet been called when the first handler removes it.
    c = dispatcher.addCustomEventListener("n", [&](EventCustom*) { calls.push_back("c"); });

    dispatcher.dispatchCustomEvent("n");
    EXPECT_EQ(calls, GetParam().firstRound);
    // Only the record is cleared; the listeners stay as the first round left them.
    calls.clear();
    dispatcher.dispatchCustomEvent("n");
    EXPECT_EQ(calls, GetParam().secondRound);
}

// In the nested case the outer dispatch calls "a", which runs a complete inner dispatch "a", "b",
// "c" before the outer one goes on with "b", "c". The case names become test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomEventMutation,
    ::testing::Values(
        MutationCase{"removeSelf", Mutation::RemoveSelf, {"a", "b", "c"}, {"b", "c"}},
        MutationCase{"removeOneNotYetCalled", Mutation::RemoveLater, {"a", "b"}, {"a", "b"}},
        MutationCase{"addDuringDispatch", Mutation::AddNew, {"a", "b", "c"}, {"a", "b", "c", "new"}},
        MutationCase{"removeAllOfName", Mutation::RemoveAllOfName, {"a"}, {}},
        MutationCase{
            "nestedDispatch", Mutation::DispatchNested, {"a", "a", "b", "c", "b", "c"}, {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<MutationCase>& info) { return std::string(info.param.name); });

TEST(CustomEvents, HandlerMayRemoveEveryListenerIncludingItself) {
    EventDispatcher dispatcher;
    int calls = 0;
    dispatcher.addCustomEventListener("n", [&](EventCustom*) {
        ++calls;
        // The running handler is removed along with the one still waiting. The second listener is
        // therefore skipped in this dispatch and the next dispatch finds nobody, which leaves the
        // count at 1.
        dispatcher.removeAllEventListeners();
    });
    dispatcher.addCustomEventListener("n", [&](EventCustom*) { ++calls; });
    dispatcher.dispatchCustomEvent("n");
    dispatcher.dispatchCustomEvent("n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dispatcher.listenerCount(), 0u);
}

}  // namespace
