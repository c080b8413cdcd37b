#pragma once

// A generated online catalogue and its minisign signature, with a key made for the run: the same index on every
// run, its entries shaped as publishers write them (an English and a German text, a description of a few sentences,
// three screenshots, two tags and two game versions). Made in a temporary folder, removed with the object.

#include "app/catalogue/CatalogueIndex.h"
#include "platform/crypto/MinisignPublicKey.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bench {

// `sequence` tells one made index from the next; the entries are the same.
CatalogueIndex MadeCatalogueIndex(int entries, std::uint64_t sequence = 1);

class SignedCatalogue {
public:
    explicit SignedCatalogue(int entries, std::uint64_t sequence = 1);
    ~SignedCatalogue();
    SignedCatalogue(const SignedCatalogue&) = delete;
    SignedCatalogue& operator=(const SignedCatalogue&) = delete;

    // Empty when the index was made and signed.
    const std::string& Error() const { return error; }
    // The folder holding index.json, its gzip copy index.json.gz and index.json.minisig, as a publisher deploys them.
    std::filesystem::path Served() const { return root / "served"; }
    const std::string& IndexText() const { return indexText; }
    const std::string& SignatureText() const { return signatureText; }
    const platform::MinisignPublicKey& Key() const { return *key; }
    // The .pub file's key line, as catalogue.json and the device profile name it.
    const std::string& PublicKeyLine() const { return keyLine; }
    // A folder as Served() with the same entries under the next sequence, signed with the same key: what a
    // publisher's next upload holds. Made on the first call; empty when it could not be.
    std::filesystem::path NextServed();

private:
    std::filesystem::path SecretKey() const { return root / "catalogue.key"; }
    // index.json, its gzip copy and its signature into `folder`; empty when written, else why not.
    std::string Publish(const std::filesystem::path& folder, const std::string& text) const;

    std::filesystem::path root;
    int entryCount;
    std::uint64_t firstSequence;
    std::string indexText, signatureText, keyLine;
    std::optional<platform::MinisignPublicKey> key;
    std::string error;
};

} // namespace bench
