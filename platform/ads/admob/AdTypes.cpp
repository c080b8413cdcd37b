/*
 * Names an app state; whatever is not Background reads as "Foreground".
 */
#include "platform/ads/admob/AdTypes.h"

namespace platform::admob {

std::string_view ToString(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

} // namespace platform::admob
