#include "app/catalogue/CatalogueStore.h"

#include "platform/crypto/HashingFileBuffer.h"
#include "platform/crypto/MinisignSignature.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"

#include <charconv>
#include <istream>

namespace {

// Names the stored pair: the sequence, in decimal.
constexpr const char* AcceptedName = "accepted";

std::string IndexName(std::uint64_t sequence) { return "index-" + std::to_string(sequence) + ".json"; }
std::string SignatureName(std::uint64_t sequence) { return IndexName(sequence) + ".minisig"; }

platform::Error Refused(platform::ErrorKind kind, std::string cause)
{
    return platform::Error{kind, "Refused the catalogue index", "", std::move(cause)};
}

std::string_view Text(const std::vector<unsigned char>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

platform::Result<std::string> Read(const std::filesystem::path& file, size_t limit)
{
    platform::Result<std::vector<unsigned char>> read =
        platform::ReadWholeFile(file, "the stored catalogue file", limit);
    if (!read)
        return read.GetError();
    return std::string(Text(read.Value()));
}

} // namespace

CatalogueStore::CatalogueStore(std::filesystem::path storeFolder, platform::MinisignPublicKey publicKey,
                               CatalogueLimits indexLimits)
    : folder(std::move(storeFolder)), key(publicKey), limits(indexLimits)
{}

platform::Result<CatalogueStore::Checked> CatalogueStore::Check(std::string_view indexBytes,
                                                                std::string_view signatureBytes) const
{
    if (indexBytes.size() > limits.maxBytes)
        return Refused(platform::ErrorKind::TooLarge,
                       "it is larger than " + std::to_string(limits.maxBytes) + " bytes");
    auto signature = platform::MinisignSignature::Parse(signatureBytes);
    if (!signature)
        return Refused(signature.GetError().kind, signature.GetError().Message());
    auto digest =
        platform::Blake2b512(std::span(reinterpret_cast<const unsigned char*>(indexBytes.data()), indexBytes.size()));
    if (!digest)
        return digest.GetError();
    platform::Status verified = signature->GetAlgorithm() == platform::MinisignSignature::Algorithm::Prehashed
                                    ? signature->VerifyDigest(key, digest.Value(), "the index")
                                    : signature->Verify(key, indexBytes, "the index");
    if (!verified)
        return Refused(verified.GetError().kind, verified.GetError().cause);
    platform::Result<CatalogueIndex> index = CatalogueIndex::Parse(indexBytes, limits);
    if (!index)
        return index.GetError();
    return Checked{std::move(index).Value(), digest.Value()};
}

platform::Result<CatalogueStore::Checked> CatalogueStore::CheckFile(const std::filesystem::path& indexFile,
                                                                    std::string_view signatureBytes) const
{
    auto signature = platform::MinisignSignature::Parse(signatureBytes);
    if (!signature)
        return Refused(signature.GetError().kind, signature.GetError().Message());
    if (signature->GetAlgorithm() != platform::MinisignSignature::Algorithm::Prehashed)
        return Refused(platform::ErrorKind::Invalid, "a legacy signature is checked over the whole index");
    // Parsed while it is hashed, before the signature is known to hold: the reader takes any text safely, and the
    // entries are dropped unless it holds.
    platform::HashingFileBuffer pieces(indexFile, limits.maxBytes);
    std::istream text(&pieces);
    platform::Result<CatalogueIndex> index = CatalogueIndex::Parse(text, limits);
    platform::Result<platform::Blake2b512Digest> digest = pieces.Finish();
    if (!digest)
        return digest.GetError();
    platform::Status verified = signature->VerifyDigest(key, digest.Value(), "the index");
    if (!verified)
        return Refused(verified.GetError().kind, verified.GetError().cause);
    if (!index)
        return index.GetError();
    return Checked{std::move(index).Value(), digest.Value()};
}

platform::Result<CatalogueStore::Acceptance> CatalogueStore::Accept(std::string_view indexBytes,
                                                                    std::string_view signatureBytes)
{
    auto refuse = [](platform::Error error) {
        platform::Log::Warning(error.Message());
        return error;
    };
    platform::Result<Checked> checked = Check(indexBytes, signatureBytes);
    if (!checked)
        return refuse(checked.GetError());
    CatalogueIndex& index = checked->index;
    if (held && index.sequence < held->sequence)
        return refuse(Refused(platform::ErrorKind::Invalid,
                              "its sequence " + std::to_string(index.sequence) + " is lower than the held " +
                                  std::to_string(held->sequence) + ": an old index sent again"));
    if (held && index.sequence == held->sequence) {
        if (checked->digest == heldDigest)
            return Acceptance::Unchanged;
        return refuse(Refused(platform::ErrorKind::Invalid, "its sequence " + std::to_string(index.sequence) +
                                                                " was accepted before with other content"));
    }
    if (platform::Status stored = Store(index.sequence, indexBytes, signatureBytes); !stored)
        return refuse(stored.GetError());
    for (const std::string& warning : index.warnings)
        platform::Log::Warning(warning);
    held = std::make_shared<const CatalogueIndex>(std::move(index));
    heldDigest = checked->digest;
    RemoveOtherPairs(held->sequence);
    return Acceptance::Accepted;
}

platform::Status CatalogueStore::Store(std::uint64_t sequence, std::string_view indexBytes,
                                       std::string_view signatureBytes) const
{
    auto failed = [](const std::string& why) {
        return platform::Error{platform::ErrorKind::Failed, "Cannot keep the catalogue index", "", why};
    };
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return failed("cannot create " + folder.string() + ": " + error.message());
    // The pair first, then the name that makes it the held one: until that rename the previous pair stays held.
    const std::string accepted = std::to_string(sequence) + "\n";
    for (auto [name, bytes] :
         {std::pair{IndexName(sequence), indexBytes}, std::pair{SignatureName(sequence), signatureBytes},
          std::pair{std::string(AcceptedName), std::string_view(accepted)}}) {
        platform::Status written = platform::WriteFileAtomically(folder / name, bytes);
        if (!written)
            return written.GetError();
    }
    return {};
}

void CatalogueStore::RemoveOtherPairs(std::uint64_t sequence) const
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        std::string name = item.path().filename().string();
        bool pair = name.starts_with("index-") && (name.ends_with(".json") || name.ends_with(".json.minisig"));
        if (!pair || name == IndexName(sequence) || name == SignatureName(sequence))
            continue;
        std::error_code removal;
        if (!std::filesystem::remove(item.path(), removal) && removal)
            platform::Log::Warning("Cannot remove the old catalogue file " + item.path().string() + ": " +
                                   removal.message());
    }
}

platform::Status CatalogueStore::LoadStored()
{
    held.reset();
    auto ignored = [](std::string cause) {
        platform::Error error{platform::ErrorKind::Invalid, "The stored catalogue is ignored", "", std::move(cause)};
        platform::Log::Warning(error.Message());
        return error;
    };
    auto accepted = Read(folder / AcceptedName, 64);
    if (!accepted && accepted.GetError().kind == platform::ErrorKind::Missing)
        return {};
    if (!accepted)
        return ignored(accepted.GetError().Message());
    std::string_view number = accepted.Value();
    if (number.ends_with('\n'))
        number.remove_suffix(1);
    std::uint64_t sequence = 0;
    auto [end, parsed] = std::from_chars(number.data(), number.data() + number.size(), sequence);
    if (parsed != std::errc() || end != number.data() + number.size() || number.empty())
        return ignored((folder / AcceptedName).string() + " does not name a sequence");
    auto signature = Read(folder / SignatureName(sequence), platform::MinisignSignature::MaxSize);
    if (!signature)
        return ignored(signature.GetError().Message());
    platform::Result<Checked> checked = CheckFile(folder / IndexName(sequence), signature.Value());
    if (!checked) {
        // Read whole and checked as Accept checks it, so a legacy signature is checked and a fault is named as
        // Accept names it.
        auto index = Read(folder / IndexName(sequence), limits.maxBytes);
        if (!index)
            return ignored(index.GetError().Message());
        checked = Check(index.Value(), signature.Value());
        if (!checked)
            return ignored(checked.GetError().Message());
    }
    if (checked->index.sequence != sequence)
        return ignored("the stored index's sequence is " + std::to_string(checked->index.sequence) + ", not " +
                       std::to_string(sequence));
    held = std::make_shared<const CatalogueIndex>(std::move(checked->index));
    heldDigest = checked->digest;
    return {};
}
