/*
 * Checks how ValueAt turns an item's displacement into the value of an effect. Each case sets the
 * two ranges on a bare effect and compares the result with the expected value.
 */
#include "platform/ui/TransitionEffectBase.h"

#include "platform/ui/Graphic.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class Effect : public TransitionEffectBase {
public:
    // Empty because only the mapping is under test, and it needs no graphic.
    void OnTransition(Graphic&, float) override {}
};

// The cases fill these fields by position, so their order must not change.
struct MappingCase {
    float minDisplacement;
    float maxDisplacement;
    float minValue;
    float maxValue;
    float displacement;
    float value;
};

class TransitionEffectMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TransitionEffectMapping, MapsTheDistanceLinearlyAndClampsToTheValueRange)
{
    const MappingCase& c = GetParam();
    Effect effect;
    effect.minDisplacement = c.minDisplacement;
    effect.maxDisplacement = c.maxDisplacement;
    effect.minValue = c.minValue;
    effect.maxValue = c.maxValue;
    EXPECT_NEAR(effect.ValueAt(c.displacement), c.value, 1e-6);
}

// The sign is dropped, so 0.25 and -0.25 both give 0.75. In the rising range 1.25 is halfway
// between 0.5 and 2, which gives 0.2 + 0.5 * 0.6 = 0.5. A zero-width range has no slope to divide
// by, so it jumps from one value to the other.
INSTANTIATE_TEST_SUITE_P(, TransitionEffectMapping,
                         ::testing::Values(
                             // The defaults: 1 at the centre, 0 from one panel away, either side.
                             MappingCase{0, 1, 1, 0, 0, 1}, MappingCase{0, 1, 1, 0, 0.25f, 0.75f},
                             MappingCase{0, 1, 1, 0, -0.25f, 0.75f}, MappingCase{0, 1, 1, 0, 3, 0},
                             MappingCase{0, 1, 1, 0, -3, 0},
                             // A rising range that starts away from the centre.
                             MappingCase{0.5f, 2, 0.2f, 0.8f, 1.25f, 0.5f}, MappingCase{0.5f, 2, 0.2f, 0.8f, 0, 0.2f},
                             MappingCase{0.5f, 2, 0.2f, 0.8f, 5, 0.8f},
                             // A zero-width range is a step.
                             MappingCase{1, 1, 0, 1, 0.5f, 0}, MappingCase{1, 1, 0, 1, 1.5f, 1}));

} // namespace
} // namespace platform
