/*
 * Checks the bridge on its own, with a small counter class and a listener interface in place of a
 * real plugin. RegisterCounter must run before a test can create counters, call echo or implement
 * the listener; after that, values go in as BridgeArgs and come back as BridgeValue, and misuse
 * shows up as exceptions that name what was wrong. Echo plays the app object behind a proxy and
 * notes the thread it was called on.
 */
#include "platform/bridge/PlatformBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform {
namespace {

using ::testing::HasSubstr;

// A class with an echoing static method, a counter per object and a constructor that takes the counter's start.
void RegisterCounter(PlatformBridge& bridge)
{
    BridgeClass type;
    type.name = "com.example.Counter";
    type.staticMethods = {
        {"echo",
         [](const BridgeArgs& args) -> BridgeValue {
             // The two numbers are the least and the most arguments allowed, both included, so
             // echo called with {1, 2} fails with "expected 1 argument, got 2".
             ExpectArgCount(args, 1, 1);
             return args[0];
         }},
    };
    type.constructor = [](const BridgeArgs& args) {
        ExpectArgCount(args, 1, 1);
        // The count lives behind a shared pointer so that copies of the closure keep counting on
        // the same int. It is made anew in each constructor call, which keeps one object's count
        // apart from another's.
        auto count = std::make_shared<int>(args[0].AsInt());
        return BridgeMethods{
            {"next", [count](const BridgeArgs&) -> BridgeValue { return ++*count; }},
        };
    };
    bridge.RegisterClass(std::move(type));
    bridge.RegisterInterface("com.example.Listener", {"onEvent"});
}

// Returns the method and its first argument joined by a colon, as in "onEvent:ping", so a test can
// see that both arrived. It needs a string argument: at throws when there is none, and AsString
// when it is of another type.
class Echo : public BridgeImplementation {
public:
    BridgeValue Invoke(const std::string& method, const BridgeArgs& args) override
    {
        thread = std::this_thread::get_id();
        return method + ":" + args.at(0).AsString();
    }
    std::thread::id thread;
};

TEST(PlatformBridge, UnknownClassMethodOrInterfaceThrowsNamingIt)
{
    PlatformBridge bridge;
    RegisterCounter(bridge);
    // Both are made before the table because its closures capture them by reference and run only
    // in the loop below.
    auto counter = bridge.CreateObject("com.example.Counter", {1});
    auto listener = bridge.ImplementInterface("com.example.Listener", std::make_shared<Echo>());
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* named;
    };
    // Static methods and object methods are looked up apart: echo exists on the class, yet calling
    // it on an object has to fail like an unknown name. The activity refuses unknown methods in
    // the same way as a registered class.
    const Case cases[] = {
        {"create unknown class", [&] { (void)bridge.CreateObject("com.example.Missing"); }, "com.example.Missing"},
        {"static of unknown class", [&] { (void)bridge.CallStatic("com.example.Missing", "echo", {1}); },
         "com.example.Missing"},
        {"unknown static method", [&] { (void)bridge.CallStatic("com.example.Counter", "reset"); }, "reset"},
        {"static through an object", [&] { (void)counter->CallStatic("reset"); }, "reset"},
        {"unknown object method", [&] { (void)counter->Call("previous"); }, "previous"},
        {"static is no object method", [&] { (void)counter->Call("echo", {1}); }, "echo"},
        {"unknown interface", [&] { (void)bridge.ImplementInterface("com.example.Missing", std::make_shared<Echo>()); },
         "com.example.Missing"},
        {"method the interface lacks", [&] { (void)listener->Invoke("onOther", {"x"}); }, "onOther"},
        {"activity method", [&] { (void)bridge.CurrentActivity()->Call("finish"); }, "finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.named));
        }
    }
}

TEST(PlatformBridge, ValuesCrossAStaticCallUnchanged)
{
    PlatformBridge bridge;
    RegisterCounter(bridge);
    auto object = bridge.CreateObject("com.example.Counter", {0});
    auto proxy = bridge.ImplementInterface("com.example.Listener", std::make_shared<Echo>());
    // Contains pairs that a loose conversion would merge: false and 0, null and the empty string.
    // Comparing the type name as well as the value keeps them distinct.
    const BridgeValue values[] = {BridgeValue(), true, false, 0, -7, "", "text", object, proxy};
    for (const BridgeValue& value : values) {
        SCOPED_TRACE(std::string(value.TypeName()));
        BridgeValue back = bridge.CallStatic("com.example.Counter", "echo", {value});
        EXPECT_EQ(back, value);
        EXPECT_EQ(back.TypeName(), value.TypeName());
    }
}

TEST(BridgeValue, ReadingAnotherTypeThrowsAndEmptyHandlesAreNull)
{
    struct Case {
        BridgeValue value;
        std::function<void(const BridgeValue&)> read;
    };
    // Reading never converts: 1 is not taken as true, nor "1" as 1, and null is not an empty
    // string.
    const Case cases[] = {
        {BridgeValue(1), [](const BridgeValue& v) { (void)v.AsBool(); }},
        {BridgeValue(true), [](const BridgeValue& v) { (void)v.AsInt(); }},
        {BridgeValue(), [](const BridgeValue& v) { (void)v.AsString(); }},
        {BridgeValue("1"), [](const BridgeValue& v) { (void)v.AsInt(); }},
        {BridgeValue("x"), [](const BridgeValue& v) { (void)v.AsObject(); }},
        {BridgeValue(3), [](const BridgeValue& v) { (void)v.AsProxy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value.TypeName()));
        EXPECT_THROW(c.read(c.value), BridgeError);
    }
    // An empty handle becomes null when wrapped, and null reads back as an empty handle, so a
    // missing object or proxy can be passed without an exception, unlike a missing string.
    EXPECT_TRUE(BridgeValue(BridgeObjectHandle()).IsNull());
    EXPECT_EQ(BridgeValue().AsObject(), nullptr);
    EXPECT_EQ(BridgeValue().AsProxy(), nullptr);
}

TEST(PlatformBridge, ObjectsHaveStateOfTheirOwnFromTheirConstructor)
{
    PlatformBridge bridge;
    RegisterCounter(bridge);
    auto first = bridge.CreateObject("com.example.Counter", {10});
    auto second = bridge.CreateObject("com.example.Counter", {0});

    // The counter adds before it returns, so a start of 10 gives 11 first. The second object still
    // begins from its own 0 after the first has moved on.
    EXPECT_EQ(first->Call("next").AsInt(), 11);
    EXPECT_EQ(first->Call("next").AsInt(), 12);
    EXPECT_EQ(second->Call("next").AsInt(), 1);
    EXPECT_EQ(first->ClassName(), "com.example.Counter");
    EXPECT_EQ(first->CallStatic("echo", {"via object"}).AsString(), "via object");
}

TEST(PlatformBridge, ArgumentsAMethodDoesNotTakeThrowNamingTheMethod)
{
    PlatformBridge bridge;
    RegisterCounter(bridge);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // These messages are compared whole, so the prefix is fixed too: class and method joined by a
    // dot, or the class followed by "constructor".
    const Case cases[] = {
        {"too many",
         [&] {
             (void)bridge.CallStatic("com.example.Counter", "echo", {1, 2});
         },
         "com.example.Counter.echo: expected 1 argument, got 2"},
        {"constructor type", [&] { (void)bridge.CreateObject("com.example.Counter", {"ten"}); },
         "com.example.Counter constructor: expected an int, got string"},
        {"proxy argument",
         [&] {
             // The interface was registered with method names only, so the type error comes from
             // Echo reading 5 as a string. The message must still name the interface and method,
             // which Echo knows nothing about.
             auto proxy = bridge.ImplementInterface("com.example.Listener", std::make_shared<Echo>());
             (void)proxy->Invoke("onEvent", {5});
         },
         "com.example.Listener.onEvent: expected a string, got int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const BridgeError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(PlatformBridge, RegisteringANameTwiceThrows)
{
    PlatformBridge bridge;
    RegisterCounter(bridge);
    BridgeClass again;
    again.name = "com.example.Counter";
    EXPECT_THROW(bridge.RegisterClass(std::move(again)), BridgeError);
    EXPECT_THROW(bridge.RegisterInterface("com.example.Listener", {}), BridgeError);
    // The refused class had no constructor, so a counter that still goes from 0 to 1 proves that
    // the first registration was left in place.
    EXPECT_EQ(bridge.CreateObject("com.example.Counter", {0})->Call("next").AsInt(), 1);
}

TEST(PlatformBridge, ProxyRunsTheAppObjectOnTheCallingThread)
{
    PlatformBridge bridge;
    RegisterCounter(bridge);
    auto echo = std::make_shared<Echo>();
    auto proxy = bridge.ImplementInterface("com.example.Listener", echo);
    BridgeValue result;
    std::thread::id caller;

    // The id is taken inside the thread because it can no longer be asked for after the join. The
    // join also orders the writes to caller, result and echo->thread before the checks below read
    // them.
    std::thread([&] {
        caller = std::this_thread::get_id();
        result = proxy->Invoke("onEvent", {"ping"});
    }).join();

    EXPECT_EQ(result.AsString(), "onEvent:ping");
    EXPECT_EQ(echo->thread, caller);
    EXPECT_NE(echo->thread, std::this_thread::get_id());
}

TEST(PlatformBridge, CurrentActivityIsOneObjectThatKnowsThePackage)
{
    PlatformBridge bridge("com.example.app");
    // Compares handles, so both calls have to return the same object and not two that look alike.
    EXPECT_EQ(bridge.CurrentActivity(), bridge.CurrentActivity());
    EXPECT_EQ(bridge.CurrentActivity()->ClassName(), PlatformBridge::ActivityClass);
    EXPECT_EQ(bridge.CurrentActivity()->Call("getPackageName").AsString(), "com.example.app");
}

} // namespace
} // namespace platform
