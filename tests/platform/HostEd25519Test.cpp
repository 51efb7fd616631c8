/*
 * Signs a message with a fresh key and checks that the verifier accepts exactly that combination
 * of signature, message and public key. SigningKey hands out base64 while the verifier takes raw
 * bytes, so both values are decoded first.
 */
#include "platform/host/HostEd25519.h"

#include "sign/SigningKey.h"
#include "support/Testing.h"

namespace halvorin::testing {

TEST(HostEd25519, AcceptsOnlyTheSignedMessageUnderTheSignersKey)
{
    const HostEd25519 ed25519;
    const auto key = SigningKey::generate();
    const QByteArray message = "catalogue";
    const QByteArray signature = QByteArray::fromBase64(key.sign(message));
    const QByteArray publicKey = QByteArray::fromBase64(key.publicKey());
    EXPECT_TRUE(ed25519.isValid(signature, message, publicKey));

    // One part is wrong at a time: a changed letter, another signer's key, then a signature and a
    // key with one byte too many, which must not be cut to length. The last entry is empty
    // throughout and has to be refused as well.
    const std::array<QByteArray, 3> forgeries[] = {{signature, "Catalogue", publicKey},
        {signature, message, QByteArray::fromBase64(SigningKey::generate().publicKey())},
        {signature + 'x', message, publicKey}, {signature, message, publicKey + 'x'}, {}};
    for (const auto& [forgedSignature, forgedMessage, forgedKey] : forgeries)
        EXPECT_FALSE(ed25519.isValid(forgedSignature, forgedMessage, forgedKey));
}

} // namespace halvorin::testing
