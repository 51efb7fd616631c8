/*
 * Fetches a catalogue document, then its signature, checks the pair in the background and hands
 * the catalogue on only when it is newer than the one in use. Each step is started by the callback
 * of the one before, and any failure along the way ends the chain through `finish` with nothing.
 * The Subscription that the caller holds owns the whole chain, so its release ends the download.
 */
#include "readers/CatalogUpdater.h"

#include "base/Lifetime.h"
#include "platform/Platform.h"
#include "readers/CatalogFiles.h"

namespace halvorin::CatalogUpdater {

namespace {

using Done = std::function<void(std::optional<AICatalog>)>;

QUrl signatureURL(QUrl url)
{
    // The default mode of setPath would encode the percent signs of an already encoded path once
    // more. As it is, "/a%20b.json?x=1" becomes "/a%20b.json.sig?x=1", with the query left in
    // place.
    url.setPath(url.path(QUrl::FullyEncoded) + ".sig", QUrl::TolerantMode);
    return url;
}

class Download {
public:
    Download(const QUrl& url, qint64 versionInUse, const Platform& platform, Done done, QString publicKey)
        : m_versionInUse(versionInUse)
        , m_platform(platform)
        , m_done(std::move(done))
        , m_publicKey(std::move(publicKey))
    {
        fetch(url, CatalogFiles::largestDocument, [this, url](const QByteArray& document) {
            fetch(signatureURL(url), CatalogFiles::largestSignature, [this, document](const QByteArray& signature) {
                check({document, signature});
            });
        });
    }

private:
    void fetch(const QUrl& url, qint64 sizeLimit, std::function<void(const QByteArray&)> next)
    {
        // Appended and not assigned, because the second request starts inside the callback of the
        // first, whose Subscription has to stay until then.
        m_requests.push_back(
            m_platform.https.get(url, sizeLimit, [this, next = std::move(next)](std::optional<Https::Response> answer) {
                // The body of an error page must not pass for a document or a signature.
                if (answer && answer->status == 200)
                    next(answer->body);
                else
                    finish(std::nullopt);
            }));
    }

    void check(const CatalogFiles& fetched)
    {
        // The background work uses its own copies of the pair and the key and touches no member,
        // since this object may be gone by then.
        m_platform.scheduler.inBackground(
            [fetched, key = m_publicKey, &ed25519 = m_platform.ed25519] { return fetched.verified(key, ed25519); },
            m_lifetime.guard([this, fetched](std::optional<AICatalog> catalog) {
                // An equal version is not newer: with 7 in use, 7 is refused and 8 accepted.
                if (!catalog || catalog->version <= m_versionInUse)
                    return finish(std::nullopt);
                // Has to come before `finish`, whose callback may destroy this object along with
                // `m_platform`.
                fetched.cache(m_platform.files);
                finish(std::move(catalog));
            }));
    }

    /// The callback may destroy this object.
    void finish(std::optional<AICatalog> catalog) { std::exchange(m_done, nullptr)(std::move(catalog)); }

    qint64 m_versionInUse;
    Platform m_platform;
    Done m_done;
    QString m_publicKey;
    std::vector<Subscription> m_requests;
    // Declared last and so destroyed first, before the members that guarded callbacks use.
    Lifetime m_lifetime;
};

} // namespace

std::optional<QUrl> catalogURL(const MainBundle& bundle)
{
    // A missing entry becomes an empty text, which the check for the scheme turns away.
    const QString text = bundle.infoText("HalvorinCatalogURL").value_or(QString());
    const QUrl url(text, QUrl::StrictMode);
    // QUrl puts the scheme into lower case, so the text is asked.
    if (!text.startsWith(u"https:") || !url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

Subscription download(
    const QUrl& url, qint64 versionInUse, const Platform& platform, Done done, const QString& publicKey)
{
    // The function itself does nothing; its capture holds the only reference to the Download and
    // so keeps it alive.
    return Subscription(
        [running = std::make_shared<Download>(url, versionInUse, platform, std::move(done), publicKey)] {});
}

} // namespace halvorin::CatalogUpdater
