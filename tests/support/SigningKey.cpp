/*
 * Makes a key pair with libsodium on construction and signs with it, giving the signature without
 * the message.
 */
#include "support/SigningKey.h"

#include <sodium.h>

#include <stdexcept>

namespace halvorin::testing {

namespace {

unsigned char* writable(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

const unsigned char* readable(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

} // namespace

SigningKey::SigningKey()
    : m_publicKey(crypto_sign_PUBLICKEYBYTES, 0)
    , m_secretKey(crypto_sign_SECRETKEYBYTES, 0)
{
    // Initialization must come first, and returns 1 when it was done before, so only a negative
    // result is a failure. libsodium fills the buffers without knowing their size; they were sized
    // above.
    if (::sodium_init() < 0 || ::crypto_sign_keypair(writable(m_publicKey), writable(m_secretKey)) != 0)
        throw std::runtime_error("libsodium made no key");
}

QByteArray SigningKey::sign(const QByteArray& message) const
{
    QByteArray signature(crypto_sign_BYTES, 0);
    ::crypto_sign_detached(
        writable(signature), nullptr, readable(message), quint64(message.size()), readable(m_secretKey));
    return signature;
}

} // namespace halvorin::testing
