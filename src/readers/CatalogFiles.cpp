/*
 * Carries the catalogue's document and signature together as bytes, from the bundle or from the
 * app's own folder, until `verified` checks one against the other. Loading does not judge their
 * content.
 */
#include "readers/CatalogFiles.h"

#include "base/Unicode.h"
#include "platform/Files.h"
#include "platform/MainBundle.h"
#include "store/AppDatabase.h"

namespace halvorin {

namespace {
constexpr auto cachedDocument = "/ai-catalog.json";
constexpr auto cachedSignature = "/ai-catalog.json.sig";
} // namespace

CatalogFiles CatalogFiles::shipped(const MainBundle& bundle)
{
    return {bundle.resource("ai-catalog.json").value_or(""), bundle.resource("ai-catalog.sig").value_or("")};
}

CatalogFiles CatalogFiles::cached(Files& files)
{
    const auto folder = AppDatabase::directory(files);
    if (!folder)
        return {};
    for (const char* name : {cachedDocument, cachedSignature}) {
        // A file that is not there is no failure here. One that cannot be claimed gives up both,
        // before either is read.
        if (const auto found = files.claim(*folder + name, FileInfo::Kind::regular); found && found->failure)
            return {};
    }
    return {files.read(*folder + cachedDocument, largestDocument).valueOr({}),
        files.read(*folder + cachedSignature, largestSignature).valueOr({})};
}

void CatalogFiles::cache(Files& files) const
{
    if (const auto folder = AppDatabase::directory(files)) {
        // Each file is replaced whole, but not the two as one: stopped in between, a new document
        // lies beside the old signature, and the pair does not verify.
        files.writeAtomically(*folder + cachedDocument, document, 0600);
        files.writeAtomically(*folder + cachedSignature, signature, 0600);
    }
}

std::optional<AICatalog> CatalogFiles::verified(const QString& publicKey, const Ed25519& ed25519) const
{
    // The document is passed as the bytes that were signed; only the signature, which is base64,
    // becomes text.
    return AICatalog::verified(document, Unicode::fromLossyUtf8(signature), publicKey, ed25519);
}

} // namespace halvorin
