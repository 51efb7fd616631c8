#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace halvorin {

/// The application bundle around the running executable.
class MainBundle {
public:
    virtual ~MainBundle() = default;

    /// Nothing when the executable lies in no bundle. A bundle that no Mac path leads to is named by a file URL, which
    /// can be shown, but by which `Files` finds nothing.
    virtual std::optional<QString> path() const = 0;
    /// A text of the bundle's Info.plist.
    virtual std::optional<QString> infoText(const QString& key) const = 0;
    /// The content of a file in the bundle's Resources folder.
    virtual std::optional<QByteArray> resource(const QString& fileName) const = 0;
};

} // namespace halvorin
