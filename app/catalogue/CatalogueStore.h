#pragma once

// The online catalogue the app last accepted, kept in a folder of the data folder so the next start works offline.
// Accept takes a downloaded index and its minisign signature: the signature must be the configured key's over those
// very bytes, the index must parse (CatalogueIndex), and its sequence must not be lower than the held one's (an old
// index replayed); the same sequence is taken only with the same bytes, and then changes nothing. An accepted pair
// is written whole before it is held: each file atomically, then the one small file naming the pair, so a crash at
// any point leaves the previous pair or the new one, never a mix. A refusal leaves what is held, on disk and in
// memory, as it was; Accept logs why as a warning, and the caller only decides what the user sees (at most
// CatalogueUpdateFailedKey). LoadStored, at start, verifies the stored pair again: one that fails is ignored with a
// log line, and nothing is held (the built-in catalogue stays).
// One thread at a time, a worker's: verifying and parsing thousands of entries is long work (Accept and LoadStored
// hash the bytes for the signature, parse them and, for Accept, write them on threads of their own side by side,
// and return once all have ended). What Held gives is immutable and may go to any thread.

#include "app/catalogue/CatalogueIndex.h"
#include "platform/base/Result.h"
#include "platform/crypto/Ed25519.h"
#include "platform/crypto/MinisignPublicKey.h"
#include "platform/files/MappedFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The text key of the one quiet line a user may see when an update of the catalogue was refused or failed.
inline constexpr const char* CatalogueUpdateFailedKey = "catalogue_update_failed";

class CatalogueStore {
public:
    enum class Acceptance { Accepted, Unchanged };

    // `folder` is the store's own (created when a pair is first accepted), e.g. DATA/catalogue.
    CatalogueStore(std::filesystem::path folder, platform::MinisignPublicKey key, CatalogueLimits limits = {});

    [[nodiscard]] platform::Result<Acceptance> Accept(std::string_view indexBytes, std::string_view signatureBytes);

    // Success when nothing is stored too; an Error (also logged) when a stored pair was ignored.
    platform::Status LoadStored();

    // Null while nothing is accepted.
    std::shared_ptr<const CatalogueIndex> Held() const { return held; }

private:
    struct Checked {
        CatalogueIndex index;
        // Of the index's bytes, which tells a resent index from another of the same sequence.
        platform::Blake2b512Digest digest;
    };

    // Verified and parsed, or why not; nothing is changed. `stored`, when given, maps `indexBytes`: the hash and the
    // parse each give back the pages they have passed, so the index is never resident whole beside its entries.
    platform::Result<Checked> Check(std::string_view indexBytes, std::string_view signatureBytes,
                                    const platform::MappedFile* stored = nullptr) const;
    // A checked index held, when its sequence allows and its staged bytes could be stored.
    platform::Result<Acceptance> Take(Checked checked, const platform::Status& staged, std::string_view signatureBytes);
    // The index's bytes written whole beside the pairs, before they are checked.
    platform::Status Stage(std::string_view indexBytes) const;
    // The staged index renamed into the pair of `sequence`, its signature beside it, then the pair named held.
    platform::Status Store(std::uint64_t sequence, std::string_view signatureBytes) const;
    void RemoveOtherPairs(std::uint64_t sequence) const;

    std::filesystem::path folder;
    platform::MinisignPublicKey key;
    CatalogueLimits limits;
    std::shared_ptr<const CatalogueIndex> held;
    platform::Blake2b512Digest heldDigest{};
};
