#pragma once

// How a save of an add-on to public storage ended.

namespace CoreV2::Core {

enum class SavingResult { Successful = 0, Unsuccessful = 1, None = 2 };

} // namespace CoreV2::Core
