#include "platform/di/DiContainer.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/Injection.h"
#include "platform/runtime/Installer.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// Cannot work without a Service; counts the Awakes of all of its kind.
class NeedyClient : public Component {
public:
    static inline int awoken = 0;
    Service* service = nullptr;

    void Visit(Fields& f) override { f.InjectRequired("service", service); }

protected:
    void Awake() override { ++awoken; }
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

TEST(DiContainer, UnboundOptionalServiceLeavesTheFieldNullQuietly)
{
    LogCapture capture;
    Engine engine;
    OtherService unrelated;
    engine.Container().Bind(unrelated);

    Client& client = engine.CreateObject("Lonely").AddComponent<Client>();
    engine.RunFrame(1.0 / 60);

    EXPECT_EQ(client.service, nullptr);
    EXPECT_TRUE(client.IsActiveAndEnabled());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(DiContainer, UnboundRequiredServiceIsRefusedWithOneLineAndNothingOfItWakes)
{
    const std::string line = "Needy: platform::(anonymous namespace)::NeedyClient.service: expected a "
                             "platform::(anonymous namespace)::Service bound in the container, found none";
    struct Case {
        const char* name;
        std::function<void(Engine&)> add;
    };
    const Case cases[] = {
        {"scene started with it",
         [](Engine& engine) {
             std::vector<std::unique_ptr<GameObject>> roots;
             roots.push_back(std::make_unique<GameObject>(engine, "Needy"));
             roots.back()->AddComponent<NeedyClient>();
             engine.StartScene(std::move(roots));
         }},
        {"component added by hand", [](Engine& engine) { engine.CreateObject("Needy").AddComponent<NeedyClient>(); }},
        {"template instantiated under an object",
         [](Engine& engine) {
             GameObject& parent = engine.CreateObject("Parent");
             auto copy = std::make_unique<GameObject>(engine, "Needy");
             copy->AddComponent<NeedyClient>();
             engine.AddInstance(std::move(copy), &parent);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeedyClient::awoken = 0;
        Engine engine;
        OtherService unrelated;
        engine.Container().Bind(unrelated);

        try {
            c.add(engine);
            ADD_FAILURE() << "nothing was refused";
        } catch (const UnmetInjection& unmet) {
            EXPECT_THAT(unmet.what(), ::testing::EndsWith(line));
        }
        engine.RunFrame(1.0 / 60);
        EXPECT_EQ(NeedyClient::awoken, 0);
    }
}

TEST(DiContainer, BoundRequiredServiceIsInjectedBeforeAwake)
{
    NeedyClient::awoken = 0;
    Engine engine;
    Service service;
    engine.Container().Bind(service);

    NeedyClient& client = engine.CreateObject("Needy").AddComponent<NeedyClient>();

    EXPECT_EQ(client.service, &service);
    EXPECT_EQ(NeedyClient::awoken, 1);
}

TEST(DiContainer, EngineServicesAreBoundAsTheyAreAdded)
{
    Engine engine;
    Service& service = engine.AddService(std::make_unique<Service>());

    Client& client = engine.CreateObject("Root").AddComponent<Client>();

    EXPECT_EQ(engine.Container().Resolve<Service>(), &service);
    EXPECT_EQ(client.service, &service);
}

} // namespace
} // namespace platform
