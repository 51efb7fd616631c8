#pragma once

#include "readers/AICatalog.h"

namespace halvorin {

/// The two files in which a catalogue travels, byte for byte and not yet checked.
struct CatalogFiles {
    static constexpr qint64 largestDocument = 4 << 20;
    static constexpr qint64 largestSignature = 4 << 10;

    QByteArray document;
    QByteArray signature;

    // A file that cannot be read is empty, and so fails the check.
    static CatalogFiles shipped(const MainBundle& bundle);
    static CatalogFiles cached(Files& files);

    /// Keeps the pair in the data folder, as far as that can be written.
    void cache(Files& files) const;

    std::optional<AICatalog> verified(const QString& publicKey, const Ed25519& ed25519) const;
};

} // namespace halvorin
