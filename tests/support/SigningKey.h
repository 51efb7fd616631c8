#pragma once

#include <QByteArray>

namespace halvorin::testing {

/// A new Ed25519 key pair. Keys and signatures are raw bytes.
class SigningKey {
public:
    SigningKey();

    QByteArray publicKey() const { return m_publicKey; }
    QByteArray sign(const QByteArray& message) const;

private:
    QByteArray m_publicKey;
    QByteArray m_secretKey;
};

} // namespace halvorin::testing
