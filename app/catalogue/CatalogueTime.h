#pragma once

// The one form of time a catalogue index holds: ISO 8601 in UTC to the second, "2024-05-01T12:00:00Z", which sorts
// as text in time order. Any thread.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Nothing unless `text` is exactly that form and a real date and time of day.
std::optional<std::chrono::sys_seconds> ParseCatalogueTime(std::string_view text);
std::string FormatCatalogueTime(std::chrono::sys_seconds time);
