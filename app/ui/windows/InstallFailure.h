#pragma once

// The ways an install can fail that the install-result page shows as its failure state, and their codes in the
// page's data ("failure"), which holds text only.

#include <optional>
#include <string_view>

enum class InstallFailure { NotSaved, Damaged, NotOpened };

constexpr std::string_view PageDataCode(InstallFailure failure)
{
    switch (failure) {
    case InstallFailure::NotSaved: return "not_saved";
    case InstallFailure::Damaged: return "damaged";
    case InstallFailure::NotOpened: return "not_opened";
    }
    return "not_saved";
}

constexpr std::optional<InstallFailure> InstallFailureOfCode(std::string_view code)
{
    for (InstallFailure failure : {InstallFailure::NotSaved, InstallFailure::Damaged, InstallFailure::NotOpened}) {
        if (PageDataCode(failure) == code)
            return failure;
    }
    return std::nullopt;
}
