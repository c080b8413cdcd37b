#pragma once

// A generated online catalogue and its minisign signature, with a key made for the run: the same index on every
// run, its entries shaped as publishers write them (an English and a German text, a description of a few sentences,
// three screenshots, two tags and two game versions). Made in a temporary folder, removed with the object.

#include "app/catalogue/CatalogueIndex.h"
#include "platform/crypto/MinisignPublicKey.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

CatalogueIndex MadeCatalogueIndex(int entries);

class SignedCatalogue {
public:
    explicit SignedCatalogue(int entries);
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

private:
    std::filesystem::path root;
    std::string indexText, signatureText, keyLine;
    std::optional<platform::MinisignPublicKey> key;
    std::string error;
};

} // namespace bench
