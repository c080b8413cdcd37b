#include "platform/di/DiContainer.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/Installer.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {
namespace {


struct Service {
    int value = 0;
};
struct OtherService {};

// Asks for a Service; remembers whether it had it when it woke.
class Client : public Component {
public:
    Service* service = nullptr;
    bool hadServiceInAwake = false;

    void Visit(Fields& f) override { f.Inject("service", service); }

protected:
    void Awake() override { hadServiceInAwake = service != nullptr; }
};

class Provider : public Component {};
class DerivedProvider : public Provider {};

TEST(DiContainer, ResolveReturnsTheBoundInstanceOfThatTypeOnly)
{
    DiContainer container;
    Service service;
    container.Bind(service);

    EXPECT_EQ(container.Resolve<Service>(), &service);
    EXPECT_EQ(container.Resolve<OtherService>(), nullptr);
}

TEST(DiContainer, BindingTheSameTypeTwiceThrowsAndKeepsTheFirst)
{
    DiContainer container;
    Service first;
    Service second;
    OtherService other;
    container.Bind(first);

    EXPECT_THROW(container.Bind(second), std::logic_error);
    EXPECT_NO_THROW(container.Bind(other));
    EXPECT_EQ(container.Resolve<Service>(), &first);
}

TEST(DiContainer, BindFromComponentOnBindsTheFirstComponentOfThatType)
{
    Engine engine;
    GameObject& object = engine.CreateObject("Services");
    auto& derived = object.AddComponent<DerivedProvider>();
    object.AddComponent<Provider>();

    BindFromComponentOn<Provider>(engine.Container(), object);

    EXPECT_EQ(engine.Container().Resolve<Provider>(), &derived);
}

TEST(DiContainer, BindFromComponentOnThrowsWhenTheObjectCarriesNone)
{
    Engine engine;
    GameObject& object = engine.CreateObject("Services");
    object.AddComponent<Client>();

    EXPECT_THROW(BindFromComponentOn<Provider>(engine.Container(), object), std::runtime_error);
    EXPECT_EQ(engine.Container().Resolve<Provider>(), nullptr);
}

TEST(DiContainer, InjectedFieldIsSetBeforeAwakeOfComponentAddedToTheScene)
{
    struct Case {
        const char* name;
        std::function<Client&(Engine&)> add;
    };
    const Case cases[] = {
        {"component on a root object",
         [](Engine& engine) -> Client& { return engine.CreateObject("Root").AddComponent<Client>(); }},
        {"component on a child object",
         [](Engine& engine) -> Client& {
             GameObject& parent = engine.CreateObject("Parent");
             return engine.CreateObject("Child", &parent).AddComponent<Client>();
         }},
        {"component of an instantiated template",
         [](Engine& engine) -> Client& {
             auto copy = std::make_unique<GameObject>(engine, "Copy");
             Client& client = copy->AddComponent<Client>();
             engine.AddInstance(std::move(copy), nullptr);
             return client;
         }},
        {"component deep in a template instantiated under an object",
         [](Engine& engine) -> Client& {
             GameObject& parent = engine.CreateObject("Parent");
             auto copy = std::make_unique<GameObject>(engine, "Copy");
             auto inner = std::make_unique<GameObject>(engine, "Inner");
             Client& client = inner->AddComponent<Client>();
             copy->AddChild(std::move(inner));
             engine.AddInstance(std::move(copy), &parent);
             return client;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Engine engine;
        Service service;
        engine.Container().Bind(service);

        Client& client = c.add(engine);

        EXPECT_EQ(client.service, &service);
        EXPECT_TRUE(client.hadServiceInAwake);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    }
}

TEST(DiContainer, UnboundInjectedTypeIsLoggedAndLeavesTheFieldNull)
{
    LogCapture capture;
    Engine engine;
    OtherService unrelated;
    engine.Container().Bind(unrelated);

    Client& client = engine.CreateObject("Lonely").AddComponent<Client>();
    engine.RunFrame(1.0 / 60);

    EXPECT_EQ(client.service, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, "service"), 1u);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

} // namespace
} // namespace platform
