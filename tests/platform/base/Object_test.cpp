/*
 * Checks that a weak handle reaches its object while it lives and asserts once the object has been
 * destroyed and a frame has run.
 */
#include "platform/base/Object.h"

#include "platform/runtime/Engine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WeakDeathTest, CallThroughAHandleWhoseObjectIsGoneAsserts)
{
    Engine engine;
    GameObject& object = engine.CreateObject("Gone");
    Weak<GameObject> weak(&object);
    EXPECT_EQ(weak->Name(), "Gone");
    engine.Destroy(object);
    engine.RunFrame(1.0 / 60);

    // Where NDEBUG turns assertions off, this macro merely runs the statement and expects no
    // death.
    EXPECT_DEBUG_DEATH((void)weak.operator->(), "Weak handle whose object is gone");
}

} // namespace
} // namespace platform
