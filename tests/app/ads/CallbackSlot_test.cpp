/*
 * Runs short scripts of steps against a CallbackSlot and compares which callbacks ran, and whether
 * the slot ends empty, with a table.
 */
#include "app/ads/CallbackSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreV2::Ads {
namespace {

TEST(CallbackSlot, StoringReplacesAndCompletionRunsOnceThenEmpties)
{
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string ran;
        bool emptyAfter;
    };
    // Each callback appends its letter to the result, so "aa" means that a ran twice. Invoke
    // leaves the callback in place, while Complete uses it up.
    const Case cases[] = {
        {"empty slot completes quietly", {"complete"}, "", true},
        {"stored callback runs at completion", {"store a", "complete"}, "a", true},
        {"completion runs it only once", {"store a", "complete", "complete"}, "a", true},
        {"a replaced callback never runs", {"store a", "store b", "complete"}, "b", true},
        {"invoke keeps the callback", {"store a", "invoke", "invoke"}, "aa", false},
        {"clear drops it", {"store a", "clear", "complete"}, "", true},
        {"a callback stored during completion stays", {"store restore", "complete"}, "r", false},
    };
    for (const Case& c : cases) {
        CallbackSlot slot;
        std::string ran;
        for (const std::string& step : c.steps) {
            if (step == "store a")
                slot.Store([&ran] { ran += "a"; });
            else if (step == "store b")
                slot.Store([&ran] { ran += "b"; });
            else if (step == "store restore")
                slot.Store([&ran, &slot] {
                    ran += "r";
                    // This callback never runs, as the script completes only once; it is there to
                    // leave the slot filled. Complete must therefore empty the slot before it
                    // calls the callback: clearing afterwards would throw away what was stored
                    // here.
                    slot.Store([&ran] { ran += "x"; });
                });
            else if (step == "complete")
                slot.Complete();
            else if (step == "invoke")
                slot.Invoke();
            else if (step == "clear")
                slot.Clear();
        }
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_EQ(slot.IsEmpty(), c.emptyAfter) << c.name;
    }
}

} // namespace
} // namespace CoreV2::Ads
