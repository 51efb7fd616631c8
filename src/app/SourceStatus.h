#pragma once

#include <QString>

#include <optional>

namespace halvorin {

/// How one source of information is doing.
struct SourceStatus {
    QString label;
    QString detail;
    /// Absent while that is not known yet, and for a source that this version does not have.
    std::optional<bool> working;

    QString id() const { return label; }
    bool operator==(const SourceStatus&) const = default;
};

} // namespace halvorin
