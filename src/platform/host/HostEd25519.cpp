/*
 * Verifies detached signatures through libsodium.
 */
#include "platform/host/HostEd25519.h"

#include <sodium.h>

namespace halvorin {

bool HostEd25519::isValid(QByteArrayView signature, QByteArrayView message, QByteArrayView publicKey) const
{
    // Lengths come first, because libsodium reads fixed sizes from bare pointers. Calling
    // sodium_init again is harmless: it returns 1, not a negative number.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES || ::sodium_init() < 0)
        return false;
    const auto raw = [](QByteArrayView bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); };
    return ::crypto_sign_verify_detached(raw(signature), raw(message), quint64(message.size()), raw(publicKey)) == 0;
}

} // namespace halvorin
