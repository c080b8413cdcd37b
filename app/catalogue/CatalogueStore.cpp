#include "app/catalogue/CatalogueStore.h"

#include "platform/crypto/MinisignSignature.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"

#include <charconv>
#include <future>

namespace {

// Names the stored pair: the sequence, in decimal.
constexpr const char* AcceptedName = "accepted";
// The index being checked, already on the disk; named as a pair's index, so a crash's leftover is removed with the
// other pairs at the next acceptance.
constexpr const char* StagedName = "index-incoming.json";
// Work beside the calling thread: a thread of its own when one can be started, else run at get().
constexpr auto Beside = std::launch::async | std::launch::deferred;

std::string IndexName(std::uint64_t sequence) { return "index-" + std::to_string(sequence) + ".json"; }
std::string SignatureName(std::uint64_t sequence) { return IndexName(sequence) + ".minisig"; }

platform::Error Refused(platform::ErrorKind kind, std::string cause)
{
    return platform::Error{kind, "Refused the catalogue index", "", std::move(cause)};
}

platform::Error Failed(std::string cause)
{
    return platform::Error{platform::ErrorKind::Failed, "Cannot keep the catalogue index", "", std::move(cause)};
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

// The BLAKE2b-512 of `bytes`; of a mapped file in pieces, each given back once hashed.
platform::Result<platform::Blake2b512Digest> Digest(std::string_view bytes, const platform::MappedFile* stored)
{
    auto bytesOf = [](std::string_view part) {
        return std::span(reinterpret_cast<const unsigned char*>(part.data()), part.size());
    };
    if (!stored)
        return platform::Blake2b512(bytesOf(bytes));
    constexpr size_t Piece = size_t{1} << 20;
    platform::Blake2b512Stream stream;
    for (size_t at = 0; at < bytes.size(); at += Piece) {
        stream.Update(bytesOf(bytes.substr(at, Piece)));
        stored->Release(at, at + Piece);
    }
    return stream.Finish();
}

} // namespace

CatalogueStore::CatalogueStore(std::filesystem::path storeFolder, platform::MinisignPublicKey publicKey,
                               CatalogueLimits indexLimits)
    : folder(std::move(storeFolder)), key(publicKey), limits(indexLimits)
{}

platform::Result<CatalogueStore::Checked> CatalogueStore::Check(std::string_view indexBytes,
                                                                std::string_view signatureBytes,
                                                                const platform::MappedFile* stored) const
{
    if (indexBytes.size() > limits.maxBytes)
        return Refused(platform::ErrorKind::TooLarge,
                       "it is larger than " + std::to_string(limits.maxBytes) + " bytes");
    auto signature = platform::MinisignSignature::Parse(signatureBytes);
    if (!signature)
        return Refused(signature.GetError().kind, signature.GetError().Message());
    // Hashing the bytes for the signature and parsing them take about as long: side by side. The parsed index is
    // given out only once the signature has passed, and a failed signature is the refusal whatever the parse found.
    // The digest is taken for either kind of signature: it is what tells a resent index from another.
    std::future<platform::Result<platform::Blake2b512Digest>> verifying = std::async(Beside, [&] {
        auto digest = Digest(indexBytes, stored);
        if (!digest)
            return digest;
        platform::Status verified = signature->GetAlgorithm() == platform::MinisignSignature::Algorithm::Prehashed
                                        ? signature->VerifyDigest(key, digest.Value(), "the index")
                                        : signature->Verify(key, indexBytes, "the index");
        // A signature of the whole text reads it all again.
        if (stored)
            stored->Release(0, indexBytes.size());
        if (!verified)
            return platform::Result<platform::Blake2b512Digest>(
                Refused(verified.GetError().kind, verified.GetError().cause));
        return digest;
    });
    CatalogueIndex::Passed passed;
    if (stored)
        passed = [stored](size_t bytes) { stored->Release(0, bytes); };
    platform::Result<CatalogueIndex> parsed = CatalogueIndex::Parse(indexBytes, limits, passed);
    platform::Result<platform::Blake2b512Digest> digest = verifying.get();
    if (!digest)
        return digest.GetError();
    if (!parsed)
        return parsed.GetError();
    return Checked{std::move(parsed).Value(), digest.Value()};
}

platform::Result<CatalogueStore::Acceptance> CatalogueStore::Accept(std::string_view indexBytes,
                                                                    std::string_view signatureBytes)
{
    // The bytes go to the disk (and are flushed) while they are checked, under a name no start reads; only an
    // accepted index is then renamed into its pair.
    std::future<platform::Status> staging = std::async(Beside, [&] { return Stage(indexBytes); });
    platform::Result<Checked> checked = Check(indexBytes, signatureBytes);
    platform::Status staged = staging.get();
    platform::Result<Acceptance> taken =
        checked ? Take(std::move(checked).Value(), staged, signatureBytes) : checked.GetError();
    // Renamed into its pair when taken; nothing of it stays otherwise.
    std::error_code ignored;
    std::filesystem::remove(folder / StagedName, ignored);
    if (!taken)
        platform::Log::Warning(taken.GetError().Message());
    return taken;
}

platform::Result<CatalogueStore::Acceptance> CatalogueStore::Take(Checked checked, const platform::Status& staged,
                                                                  std::string_view signatureBytes)
{
    CatalogueIndex& index = checked.index;
    if (held && index.sequence < held->sequence)
        return Refused(platform::ErrorKind::Invalid, "its sequence " + std::to_string(index.sequence) +
                                                         " is lower than the held " + std::to_string(held->sequence) +
                                                         ": an old index sent again");
    if (held && index.sequence == held->sequence) {
        if (checked.digest == heldDigest)
            return Acceptance::Unchanged;
        return Refused(platform::ErrorKind::Invalid,
                       "its sequence " + std::to_string(index.sequence) + " was accepted before with other content");
    }
    if (!staged)
        return staged.GetError();
    if (platform::Status stored = Store(index.sequence, signatureBytes); !stored)
        return stored.GetError();
    for (const std::string& warning : index.warnings)
        platform::Log::Warning(warning);
    held = std::make_shared<const CatalogueIndex>(std::move(index));
    heldDigest = checked.digest;
    RemoveOtherPairs(held->sequence);
    return Acceptance::Accepted;
}

platform::Status CatalogueStore::Stage(std::string_view indexBytes) const
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Failed("cannot create " + folder.string() + ": " + error.message());
    return platform::WriteFileAtomically(folder / StagedName, indexBytes);
}

platform::Status CatalogueStore::Store(std::uint64_t sequence, std::string_view signatureBytes) const
{
    // The pair first, then the name that makes it the held one: until that rename the previous pair stays held.
    // The signature's atomic write syncs the folder, which makes the index's rename before it durable too.
    std::error_code error;
    std::filesystem::rename(folder / StagedName, folder / IndexName(sequence), error);
    if (error)
        return Failed("cannot rename " + (folder / StagedName).string() + ": " + error.message());
    const std::string accepted = std::to_string(sequence) + "\n";
    for (auto [name, bytes] : {std::pair{SignatureName(sequence), signatureBytes},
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
    // Mapped, not read: its text would otherwise be held whole beside the entries parsed from it. The pair's files
    // are only ever replaced by a rename, so the mapped one is never rewritten under the reader.
    auto index = platform::MappedFile::Open(folder / IndexName(sequence), "the stored catalogue file", limits.maxBytes);
    if (!index)
        return ignored(index.GetError().Message());
    auto signature = Read(folder / SignatureName(sequence), platform::MinisignSignature::MaxSize);
    if (!signature)
        return ignored(signature.GetError().Message());
    auto checked = Check(index->Text(), signature.Value(), &index.Value());
    if (!checked)
        return ignored(checked.GetError().Message());
    if (checked->index.sequence != sequence)
        return ignored("the stored index's sequence is " + std::to_string(checked->index.sequence) + ", not " +
                       std::to_string(sequence));
    held = std::make_shared<const CatalogueIndex>(std::move(checked->index));
    heldDigest = checked->digest;
    return {};
}
