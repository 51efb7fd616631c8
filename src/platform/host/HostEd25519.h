/*
 * Declares a stateless signature check that answers false for wrong lengths.
 */
#pragma once

#include "platform/Ed25519.h"

namespace halvorin {

/// libsodium.
class HostEd25519 final : public Ed25519 {
public:
    bool isValid(QByteArrayView signature, QByteArrayView message, QByteArrayView publicKey) const override;
};

} // namespace halvorin
