/*
 * Drives ListenersHolder through a subclass that logs its add and remove hooks, so a test can
 * compare the hooks that fired with the listeners a notification reaches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/ListenersHolder.h"

using namespace ww;

namespace {

struct Listener {
    std::string name;
};

class RecordingHolder : public ListenersHolder<Listener> {
public:
    std::vector<std::string> hooks;

protected:
    void didAddListener(Listener* listener) override { hooks.push_back("+" + listener->name); }
    void didRemoveListener(Listener* listener) override { hooks.push_back("-" + listener->name); }
};

std::vector<std::string> notified(RecordingHolder& holder) {
    std::vector<std::string> names;
    holder.notifyListeners([&](Listener* listener) { names.push_back(listener->name); });
    return names;
}

}  // namespace

TEST(ListenersHolder, KeepsRegistrationOrderAndRefusesDuplicates) {
    Listener a{"a"}, b{"b"}, c{"c"};
    RecordingHolder holder;
    holder.addListener(&a);
    holder.addListener(&b);
    // A repeated add is refused outright: a keeps its first place and no second "+a" is logged.
    holder.addListener(&a);
    holder.addListener(&c);
    holder.removeListener(&b);
    // b is already gone, so this must not log a second "-b".
    holder.removeListener(&b);
    EXPECT_EQ(notified(holder), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(holder.hooks, (std::vector<std::string>{"+a", "+b", "+c", "-b"}));
}

TEST(ListenersHolder, ListenerRemovedDuringNotificationIsSkipped) {
    Listener a{"a"}, b{"b"}, c{"c"};
    RecordingHolder holder;
    for (Listener* l : {&a, &b, &c}) holder.addListener(l);
    std::vector<std::string> names;
    holder.notifyListeners([&](Listener* listener) {
        names.push_back(listener->name);
        // Changes the list while the holder is walking it: b is still waiting its turn, and the
        // walk must pass over it and still reach c.
        if (listener == &a) holder.removeListener(&b);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
}
