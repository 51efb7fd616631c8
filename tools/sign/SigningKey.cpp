/*
 * Makes, loads and saves Ed25519 keys with libsodium, and signs with them. Only the seed is
 * stored; the constructor derives the public and secret keys from it each time. `generate` and
 * `load` both start libsodium before they construct a key.
 */
#include "sign/SigningKey.h"

#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <stdexcept>

namespace halvorin {

namespace {

[[noreturn]] void fail(const QString& subject, const QString& reason)
{
    throw std::runtime_error((subject + ": " + reason).toStdString());
}

void startSodium()
{
    // A repeated call returns 1, which is no failure, so each entry point can call this freely.
    if (sodium_init() < 0)
        fail("libsodium", "cannot start");
}

unsigned char* raw(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

const unsigned char* raw(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

} // namespace

SigningKey::SigningKey(QByteArray seed)
    : m_seed(std::move(seed))
    , m_public(crypto_sign_PUBLICKEYBYTES, 0)
    , m_secret(crypto_sign_SECRETKEYBYTES, 0)
{
    // Reads crypto_sign_SEEDBYTES bytes without knowing the array's size, so callers must pass a
    // seed of exactly that length.
    crypto_sign_seed_keypair(raw(m_public), raw(m_secret), raw(m_seed));
}

SigningKey SigningKey::generate()
{
    startSodium();
    QByteArray seed(crypto_sign_SEEDBYTES, 0);
    randombytes_buf(seed.data(), crypto_sign_SEEDBYTES);
    return SigningKey(seed);
}

SigningKey SigningKey::load(const QString& path)
{
    startSodium();
    const auto seed =
        QByteArray::fromBase64Encoding(readWholeFile(path).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!seed || seed.decoded.size() != crypto_sign_SEEDBYTES)
        fail(path, "not a signing key");
    return SigningKey(seed.decoded);
}

void SigningKey::save(const QString& path) const
{
    QFile file(path);
    // NewOnly makes the open fail if the path exists, so the removal below concerns a file this
    // call created.
    if (!file.open(QFile::WriteOnly | QFile::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        fail(path, file.errorString());
    // A short write can sit in QFile's buffer, so a full disk may show only at the flush.
    if (file.write(m_seed.toBase64() + '\n') < 0 || !file.flush()) {
        // Copied before the removal, which can reset the file's error.
        const QString reason = file.errorString();
        file.remove();
        fail(path, reason);
    }
}

QByteArray SigningKey::publicKey() const
{
    return m_public.toBase64();
}

QByteArray SigningKey::sign(const QByteArray& message) const
{
    QByteArray signature(crypto_sign_BYTES, 0);
    crypto_sign_detached(raw(signature), nullptr, raw(message), quint64(message.size()), raw(m_secret));
    return signature.toBase64();
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
    // An empty file is valid and gives empty bytes, so the error state decides, not the size.
    if (file.error() != QFile::NoError)
        fail(path, file.errorString());
    return bytes;
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Until the commit succeeds, an existing file at the path keeps its old content.
    if (!file.open(QFile::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        fail(path, file.errorString());
}

} // namespace halvorin
