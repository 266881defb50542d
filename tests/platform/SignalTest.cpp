/*
 * Sends values through a publisher's signal and compares what its listeners heard, in order, with
 * a log written out by hand. The first test shares a thread-local flag and counter with a replaced
 * global operator new, and raises the flag only around the emits. The table test wires three named
 * listeners to one log and lets each case connect, disconnect or emit from inside a callback. The
 * later tests look at lifetime, partly through the use count of a shared_ptr that a listener
 * captured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

// AddressSanitizer keeps operator new for itself, so allocations are counted
// only in builds without it.
#if defined(__SANITIZE_ADDRESS__)
#define FURROW_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FURROW_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef FURROW_COUNTS_ALLOCATIONS
// A Clang build without AddressSanitizer enters the #elif above yet defines nothing there, so the
// default needs this #ifndef of its own; an #else would miss that build.
#define FURROW_COUNTS_ALLOCATIONS 1
#endif

namespace furrow::testing {
namespace {

// The allocations of this thread while `countAllocations` is set.
thread_local bool countAllocations = false;
thread_local int allocations = 0;

}  // namespace
}  // namespace furrow::testing

#if FURROW_COUNTS_ALLOCATIONS
// Replaces the allocator for the whole test binary, so it must keep the standard's promises: a
// request for 0 bytes still yields a non-null pointer, hence malloc(1), and failure throws instead
// of returning null. The default operator new[] calls this one, so arrays are counted too.
void* operator new(std::size_t size) {
    if (furrow::testing::countAllocations) ++furrow::testing::allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// The memory came from malloc, so both forms must give it back with free; the compiler may pick
// the sized one.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace furrow::testing {
namespace {

using Log = std::vector<std::string>;

struct Publisher {
    Signal<Publisher, int> changed;
    void Publish(int value) const { changed.Emit(value); }
};

// The access check happens while S is substituted, so a closed Emit makes the concept false. The
// same requires-expression outside a template would not compile.
template <class S>
concept EmittableBy = requires(const S& signal) { signal.Emit(1); };
static_assert(!EmittableBy<Signal<Publisher, int>>, "only the publisher emits its signal");

TEST(Signal, EmittingAllocatesNothing) {
    if (!FURROW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    Publisher publisher;
    std::string heard;
    std::vector<Connection> connections;
    for (int i = 0; i < 8; ++i) {
        // With value 0 each listener appends its own digit, "0" to "7". A string that short fits
        // the small-string buffer, so to_string adds no allocation of its own.
        connections.push_back(publisher.changed.Connect([&heard, i](int value) { heard += std::to_string(i + value); }));
    }
    // Room is made before counting starts, or the appends would grow the string and be counted
    // against the signal.
    heard.reserve(1000);
    countAllocations = true;
    allocations = 0;
    for (int emit = 0; emit < 10; ++emit) publisher.Publish(0);
    // Switched off before the checks, which may allocate themselves.
    countAllocations = false;
    EXPECT_EQ(allocations, 0);
    // Ten emits times eight listeners at one character each; this shows the emits did reach
    // everyone.
    EXPECT_EQ(heard.size(), 80u);
}

// Listeners A, B and C, connected in that order, each logging "A1" when
// called with 1 and then doing what the case asks of it.
struct Listeners {
    Publisher publisher;
    Log log;
    std::map<std::string, Connection> connections;
    std::function<void(Listeners&, const std::string& name, int value)> act;

    // The callback keeps `this`, so the struct must stay where it is while connected. It reads
    // `act` only when called, so `act` must be set before the first Publish; an empty
    // std::function throws.
    void Listen(const std::string& name) {
        connections[name] = publisher.changed.Connect([this, name](int value) {
            // Logged before acting, so what a nested emit logs comes after this entry: "B1", then
            // "A3".
            log.push_back(name + std::to_string(value));
            act(*this, name, value);
        });
    }
};

TEST(Signal, ListenersMayConnectAndDisconnectWhileAnEmitRuns) {
    using Act = std::function<void(Listeners&, const std::string&, int)>;
    struct Case {
        const char* name;
        Act act;
        Log log;  // after emitting 1, then 2
    };
    const Case cases[] = {
        {"NothingHappens", [](Listeners&, const std::string&, int) {}, {"A1", "B1", "C1", "A2", "B2", "C2"}},
        {"ADisconnectsItself",
         [](Listeners& l, const std::string& name, int) {
             if (name == "A") l.connections["A"].Disconnect();
         },
         {"A1", "B1", "C1", "B2", "C2"}},
        {"ADisconnectsALaterOne",
         [](Listeners& l, const std::string& name, int) {
             // C comes later in the same emit and is already skipped there, so not even "C1"
             // appears.
             if (name == "A") l.connections["C"].Disconnect();
         },
         {"A1", "B1", "A2", "B2"}},
        {"CDisconnectsAnEarlierOne",
         [](Listeners& l, const std::string& name, int) {
             // A has had its turn when C runs, so "A1" stays and only "A2" is missing.
             if (name == "C") l.connections["A"].Disconnect();
         },
         {"A1", "B1", "C1", "B2", "C2"}},
        {"AConnectsOneThatHearsFromTheNextEmit",
         [](Listeners& l, const std::string& name, int value) {
             // Without the check on the value, the second emit would connect another D and
             // overwrite the first one's entry in the map.
             if (name == "A" && value == 1) l.Listen("D");
         },
         {"A1", "B1", "C1", "A2", "B2", "C2", "D2"}},
        {"BEmitsAgainInside",
         [](Listeners& l, const std::string& name, int value) {
             // The nested emit calls B again with 3; the check on 1 stops the recursion there.
             if (name == "B" && value == 1) l.publisher.Publish(3);
         },
         {"A1", "B1", "A3", "B3", "C3", "C1", "A2", "B2", "C2"}},
        {"BDisconnectsCInsideANestedEmit",
         [](Listeners& l, const std::string& name, int value) {
             if (name == "B" && value == 1) l.publisher.Publish(3);
             // The disconnect made in the inner emit counts for the outer one too: neither "C3"
             // nor "C1" is logged.
             if (name == "B" && value == 3) l.connections["C"].Disconnect();
         },
         {"A1", "B1", "A3", "B3", "A2", "B2"}},
        {"BConnectsDThatTheNestedEmitItStartsReaches",
         [](Listeners& l, const std::string& name, int value) {
             if (name != "B" || value != 1) return;
             // D joins during emit 1 but before emit 3 starts, so the log has "D3" and no "D1".
             l.Listen("D");
             l.publisher.Publish(3);
         },
         {"A1", "B1", "A3", "B3", "C3", "D3", "C1", "A2", "B2", "C2", "D2"}},
    };
    for (const Case& c : cases) {
        Listeners listeners;
        listeners.act = c.act;
        for (const char* name : {"A", "B", "C"}) listeners.Listen(name);
        listeners.publisher.Publish(1);
        listeners.publisher.Publish(2);
        EXPECT_EQ(listeners.log, c.log) << c.name;
    }
}

TEST(Signal, ADisconnectedListenerIsKeptUntilTheOutermostEmitEnds) {
    Publisher publisher;
    auto token = std::make_shared<int>(7);
    Log log;
    // Declared ahead of the callbacks, which capture them by reference and use them once they are
    // assigned.
    Connection a, b;
    a = publisher.changed.Connect([&a, &log, token](int value) {
        a.Disconnect();
        // Its own captures are still there after it disconnected itself.
        log.push_back("A" + std::to_string(value) + " " + std::to_string(*token));
    });
    b = publisher.changed.Connect([&](int value) {
        if (value != 1) return;
        // A disconnected itself during emit 1, so this inner emit passes it over, and B returns at
        // once on 2.
        publisher.Publish(2);
        // The two owners are the local `token` and the copy in A's callback. The end of the inner
        // emit must not release A, since the outer one is still running.
        EXPECT_EQ(token.use_count(), 2) << "A is still held while the outer emit runs";
        EXPECT_FALSE(publisher.changed.Empty());
        b.Disconnect();
        EXPECT_TRUE(publisher.changed.Empty()) << "a disconnected listener does not count";
    });
    publisher.Publish(1);
    EXPECT_EQ(log, (Log{"A1 7"}));
    EXPECT_EQ(token.use_count(), 1) << "A went when the outermost emit ended";
    EXPECT_TRUE(publisher.changed.Empty());
}

TEST(Signal, AConnectionMayOutliveItsSignal) {
    auto token = std::make_shared<int>(0);
    Connection kept;
    {
        Publisher publisher;
        kept = publisher.changed.Connect([token](int) {});
    }
    // The handle in `kept` does not keep the callback alive, so only the local owner is left.
    EXPECT_EQ(token.use_count(), 1) << "the listener went with its signal";
    Connection moved = std::move(kept);
    // The signal is gone and the handle was moved, yet disconnecting must do nothing harmful, the
    // second time as well.
    moved.Disconnect();
    moved.Disconnect();
}

TEST(Signal, AListenerMayEndTheSignalWhileItRuns) {
    auto publisher = std::make_unique<Publisher>();
    Log log;
    Connection first = publisher->changed.Connect([&](int) {
        log.push_back("first");
        // Destroys the signal inside its own emit. `publisher` is null from here on, so the test
        // does not use it again after Publish.
        publisher.reset();
    });
    Connection second = publisher->changed.Connect([&](int) { log.push_back("second"); });
    publisher->Publish(1);
    EXPECT_EQ(log, (Log{"first", "second"})) << "an emit under way runs to its end";
}

}  // namespace
}  // namespace furrow::testing
