/*
 * Turns distance into strength: -0.25 gives 0.75, 1.5 gives -0.5.
 */
#include "platform/ui/ItemEffectBase.h"

#include <cmath>

namespace platform {

float ItemEffectBase::AbsoluteEffectRatio(float displacement) { return 1 - std::fabs(displacement); }

} // namespace platform
