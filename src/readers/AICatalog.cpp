/*
 * Looks programs up in a catalog and picks the catalog to use. Shipped and cached ones both have
 * to pass `verified`, and `fallback` stands in when the shipped one does not. `match` tries exact
 * identifiers first, then vendor prefixes, then names.
 */
#include "readers/AICatalog.h"

#include "base/Unicode.h"
#include "platform/Ed25519.h"
#include "readers/CatalogFiles.h"

namespace halvorin {

namespace {

/// Empty for all but the standard, padded form.
QByteArray fromStrictBase64(const QString& text)
{
    const QByteArray encoded = text.toUtf8();
    const QByteArray bytes = QByteArray::fromBase64(encoded);
    // Qt's decoder tolerates missing padding and stray characters, so the bytes are encoded again
    // and compared: "QQ" decodes, but comes back as "QQ==" and is refused.
    return bytes.toBase64() == encoded ? bytes : QByteArray();
}

} // namespace

std::optional<AICatalog::Match> AICatalog::match(const MacText& key, const std::optional<MacText>& name) const
{
    const Unicode::CaselessText caselessKey = key.caseless();
    for (const App& app : apps) {
        // The result carries the catalog's own spelling and name, while the later matches keep the
        // caller's.
        if (caselessKey.matches(app.bundleID))
            return app;
    }
    if (vendors && !key.startsWith(u"/")) {
        for (const Vendor& vendor : *vendors) {
            // Something must follow the prefix: the prefix alone is no match.
            if (key.length() > vendor.prefix.size() && key.startsWithIgnoringCase(vendor.prefix))
                return Match{key, name.value_or(key), vendor.kind};
        }
    }
    if (names && name) {
        const Unicode::CaselessText caselessName = name->caseless();
        for (const NamedApp& named : *names) {
            if (caselessName.matches(named.name))
                return Match{key, *name, named.kind};
        }
    }
    return std::nullopt;
}

QString AICatalog::builtInKey()
{
    return
#include "CatalogPublicKey.inc"
        ;
}

std::optional<AICatalog> AICatalog::verified(
    const QByteArray& json, const QString& signature, const QString& publicKey, const Ed25519& ed25519)
{
    // The signature covers the exact bytes of `json`, so they are checked before decoding.
    if (!ed25519.isValid(fromStrictBase64(signature.trimmed()), json, fromStrictBase64(publicKey)))
        return std::nullopt;
    return decoded(json);
}

AICatalog AICatalog::bundled(const MainBundle& bundle, const Ed25519& ed25519, const QString& publicKey)
{
    return CatalogFiles::shipped(bundle).verified(publicKey, ed25519).value_or(fallback());
}

AICatalog AICatalog::newestAvailable(
    const MainBundle& bundle, Files& files, const Ed25519& ed25519, const QString& publicKey)
{
    const AICatalog shipped = bundled(bundle, ed25519, publicKey);
    const auto cached = CatalogFiles::cached(files).verified(publicKey, ed25519);
    // At equal versions the shipped catalog wins.
    return cached && cached->version > shipped.version ? *cached : shipped;
}

} // namespace halvorin
