#pragma once

#include <QByteArray>
#include <QString>

namespace halvorin {

/// A private Ed25519 key. Its file holds the 32-byte seed as one line of base64. Failures throw `std::runtime_error`
/// with a line for the person at the terminal.
class SigningKey {
public:
    static SigningKey generate();
    static SigningKey load(const QString& path);

    /// Writes a file that only its owner can read. An existing file is never replaced.
    void save(const QString& path) const;

    /// In base64.
    QByteArray publicKey() const;
    /// The detached signature of exactly these bytes, in base64.
    QByteArray sign(const QByteArray& message) const;

private:
    explicit SigningKey(QByteArray seed);

    QByteArray m_seed;
    QByteArray m_public;
    QByteArray m_secret;
};

/// All the bytes of a file on this machine; throws like `SigningKey`.
QByteArray readWholeFile(const QString& path);
/// Replaces a file on this machine in one step; throws like `SigningKey`.
void writeWholeFile(const QString& path, const QByteArray& bytes);

} // namespace halvorin
