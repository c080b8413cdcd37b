#include "app/mods/AddonPreparation.h"

#include "platform/crypto/Sha256.h"
#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <system_error>

AddonPreparation PrepareAddon(const std::filesystem::path& packaged, const std::filesystem::path& target,
                              const std::optional<std::string>& knownSha256, InstallProgress& progress)
{
    AddonPreparation prepared;
    auto failed = [&prepared](AddonPreparation::Outcome outcome, std::string cause) {
        prepared.outcome = outcome;
        prepared.cause = std::move(cause);
        return prepared;
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(packaged, error))
        return failed(AddonPreparation::Outcome::Failed, "the packaged file " + packaged.string() + " does not exist");
    std::uint64_t size = std::filesystem::file_size(packaged, error);
    if (error)
        return failed(AddonPreparation::Outcome::Failed, "cannot read the size of " + packaged.string() + ": " + error.message());

    prepared.check = AddonCheck::Check(packaged);
    if (prepared.check.outcome == AddonCheck::Outcome::Damaged)
        return failed(AddonPreparation::Outcome::Damaged, prepared.check.problem);
    if (prepared.check.outcome == AddonCheck::Outcome::Unchecked)
        return failed(AddonPreparation::Outcome::Failed, "it could not be checked: " + prepared.check.problem);

    // The hash and the copy each read the whole file: together they are the work the bar shows.
    std::uint64_t hashing = knownSha256 ? 0 : size;
    progress.SetTotal(hashing + size);
    if (knownSha256) {
        prepared.sha256 = *knownSha256;
    } else {
        std::optional<std::string> hash =
            platform::Sha256HexOfFile(packaged, [&progress](std::uint64_t done) { progress.SetDone(done); });
        prepared.sha256 = hash.value_or("");
    }
    progress.SetDone(hashing);
    std::string copyFailure = platform::CopyFileAtomically(
        packaged, target, [&progress, hashing](std::uint64_t done) { progress.SetDone(hashing + done); });
    if (!copyFailure.empty())
        return failed(AddonPreparation::Outcome::Failed, copyFailure);
    progress.SetDone(hashing + size);
    return prepared;
}
