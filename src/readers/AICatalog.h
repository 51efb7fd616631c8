#pragma once

#include "base/MacText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace halvorin {

class Ed25519;
class Files;
class MainBundle;

/// The signed list of known AI apps and command-line agents. A `kind` is "agent", or anything else for an assistant.
struct AICatalog {
    struct App {
        QString bundleID;
        QString name;
        QString kind;

        bool operator==(const App&) const = default;
    };

    /// A maker all of whose apps are AI apps, known by the start of their bundle identifiers.
    struct Vendor {
        QString prefix;
        QString kind;

        bool operator==(const Vendor&) const = default;
    };

    struct NamedApp {
        QString name;
        QString kind;

        bool operator==(const NamedApp&) const = default;
    };

    struct CLITool {
        /// Where a tool keeps its list of MCP servers.
        struct MCPSource {
            /// Begins with "~/".
            QString path;
            /// "json" or "toml".
            QString format;
            /// The object or table whose members are the servers.
            QString key;

            bool operator==(const MCPSource&) const = default;
        };

        QString id;
        QString name;
        QString kind;
        /// The names of its executable.
        QStringList commands;
        std::optional<MCPSource> mcp;

        bool operator==(const CLITool&) const = default;
    };

    /// An app of the Mac's that the catalogue knows. Known by its identifier, it has the entry's identifier and name;
    /// known by its maker or its name, it keeps those that the Mac gave.
    struct Match {
        Match() = default;
        Match(MacText bundleID, MacText name, QString kind)
            : bundleID(std::move(bundleID))
            , name(std::move(name))
            , kind(std::move(kind))
        {
        }
        Match(const App& app)
            : Match(MacText(app.bundleID), MacText(app.name), app.kind)
        {
        }

        MacText bundleID;
        MacText name;
        QString kind;

        bool operator==(const Match&) const = default;
    };

    /// A copy replaces the one in use only when its version is higher.
    qint64 version = 0;
    std::vector<App> apps;
    QStringList hosts;
    std::optional<std::vector<CLITool>> cli;
    std::optional<std::vector<Vendor>> vendors;
    std::optional<std::vector<NamedApp>> names;

    /// The entry for an app key: by bundle identifier, else by maker, else by name, ignoring case in each.
    std::optional<Match> match(const MacText& key, const std::optional<MacText>& name = std::nullopt) const;
    /// `cli`, or no tools.
    std::vector<CLITool> tools() const { return cli.value_or(std::vector<CLITool>()); }

    /// The catalogue as a JSON document.
    QByteArray encoded() const;

    /// The empty catalogue of version 0.
    static AICatalog fallback() { return {}; }
    /// The public half, in base64, of the key with which this build's catalogue was signed.
    static QString builtInKey();

    /// The catalogue in `json`, when `signature` is valid for exactly these bytes. Signature and key are in base64.
    static std::optional<AICatalog> verified(
        const QByteArray& json, const QString& signature, const QString& publicKey, const Ed25519& ed25519);
    /// The copy shipped in the bundle, or the fallback when that is missing or fails its check.
    static AICatalog bundled(const MainBundle& bundle, const Ed25519& ed25519, const QString& publicKey = builtInKey());
    /// The catalogue to start with: the downloaded copy when it passes its check and is newer than the shipped one.
    static AICatalog newestAvailable(
        const MainBundle& bundle, Files& files, const Ed25519& ed25519, const QString& publicKey = builtInKey());

    bool operator==(const AICatalog&) const = default;

private:
    /// Nothing when a required member is missing, or when any is of the wrong type.
    static std::optional<AICatalog> decoded(const QByteArray& json);
};

} // namespace halvorin
