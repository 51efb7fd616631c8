#pragma once

#include <QByteArrayView>

namespace halvorin {

/// Checks detached signatures, on any thread.
class Ed25519 {
public:
    virtual ~Ed25519() = default;

    /// Takes raw bytes; a signature or a key of the wrong length is not valid.
    virtual bool isValid(QByteArrayView signature, QByteArrayView message, QByteArrayView publicKey) const = 0;
};

} // namespace halvorin
