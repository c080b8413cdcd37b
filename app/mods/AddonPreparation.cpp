#include "app/mods/AddonPreparation.h"

#include "platform/crypto/Sha256.h"
#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <system_error>

platform::Result<AddonPreparation> PrepareAddon(const std::filesystem::path& packaged,
                                                const std::filesystem::path& target,
                                                const std::optional<std::string>& knownSha256,
                                                InstallProgress& progress)
{
    // Only a damaged file is refused as AddonCheck::Damaged; every other failure is this machine's.
    auto failed = [&packaged](platform::ErrorKind kind, std::string cause) {
        return platform::Error{kind, "Cannot prepare", "the add-on " + packaged.string(), std::move(cause)};
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(packaged, error))
        return failed(platform::ErrorKind::Missing, "the packaged file " + packaged.string() + " does not exist");
    std::uint64_t size = std::filesystem::file_size(packaged, error);
    if (error)
        return failed(platform::ErrorKind::Failed,
                      "cannot read the size of " + packaged.string() + ": " + error.message());

    platform::Result<AddonCheck::Findings> check = AddonCheck::Check(packaged);
    if (!check && check.GetError().kind == AddonCheck::Damaged)
        return failed(AddonCheck::Damaged, check.GetError().cause);
    if (!check)
        return failed(platform::ErrorKind::Failed, "it could not be checked: " + check.GetError().cause);
    AddonPreparation prepared{std::move(check).Value(), {}};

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
    platform::Status copied = platform::CopyFileAtomically(
        packaged, target, [&progress, hashing](std::uint64_t done) { progress.SetDone(hashing + done); });
    if (!copied)
        return failed(platform::ErrorKind::Failed, copied.GetError().Message());
    progress.SetDone(hashing + size);
    return prepared;
}
