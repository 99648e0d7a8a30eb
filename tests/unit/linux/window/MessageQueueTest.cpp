/*
 * Plays the user's part by hand: Add brings a message and Closed closes the open one. The queue's
 * show callback and the continuations made by Then append to the same vector. Comparing that one
 * log therefore proves the order between showing and running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/window/MessageQueue.h"

namespace kelvane::gtk {
namespace {

// What the user sees and what has run, in order.
struct Screen {
    std::vector<std::wstring> events;
    // The callback keeps this Screen's address, so a Screen must stay where it was built. The log
    // is declared first so that it exists before the queue and outlives it.
    MessageQueue messages{[this](const std::wstring& text) { events.push_back(L"shown: " + text); }};

    std::function<void()> Then(std::wstring name) {
        return [this, name] { events.push_back(L"ran: " + name); };
    }
};

TEST(MessageQueue, AMessageThatComesWhileAnotherIsOpenWaitsForIt) {
    Screen screen;
    screen.messages.Add(L"card refused", screen.Then(L"after refused"));
    screen.messages.Add(L"too slow", screen.Then(L"after too slow"));
    EXPECT_EQ(screen.events, std::vector<std::wstring>{L"shown: card refused"});

    // A closing runs the open message's continuation before it shows the next message.
    screen.messages.Closed();
    screen.messages.Closed();
    EXPECT_EQ(screen.events, (std::vector<std::wstring>{L"shown: card refused", L"ran: after refused",
                                                        L"shown: too slow", L"ran: after too slow"}));
}

// What runs after a message may show the next one; it waits behind those already waiting.
TEST(MessageQueue, AMessageFromAContinuationShowsAfterThoseWaiting) {
    Screen screen;
    screen.messages.Add(L"first", [&] { screen.messages.Add(L"third", {}); });
    screen.messages.Add(L"second", {});
    screen.messages.Closed();
    screen.messages.Closed();
    screen.messages.Closed();
    EXPECT_EQ(screen.events, (std::vector<std::wstring>{L"shown: first", L"shown: second", L"shown: third"}));
}

TEST(MessageQueue, AClosingWithNothingOpenRunsNothing) {
    Screen screen;
    // This early closing must not be remembered: the message added next keeps its continuation
    // until its own closing.
    screen.messages.Closed();
    screen.messages.Add(L"only", screen.Then(L"after only"));
    screen.messages.Closed();
    screen.messages.Closed();
    EXPECT_EQ(screen.events, (std::vector<std::wstring>{L"shown: only", L"ran: after only"}));
}

}  // namespace
}  // namespace kelvane::gtk
