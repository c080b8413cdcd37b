#pragma once

// A range of texts read in place (a catalogue entry's tags, say) as strings, to compare whole with what a test
// expects.

#include <ranges>
#include <string>
#include <vector>

template <std::ranges::range Texts>
std::vector<std::string> Strings(Texts&& texts)
{
    return std::vector<std::string>(std::ranges::begin(texts), std::ranges::end(texts));
}
