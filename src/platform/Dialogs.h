#pragma once

#include "base/MacText.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <system_error>

namespace halvorin {

/// The system's standard modal windows. Each comes to the front and holds off input to our other windows, but the call
/// returns at once: watching goes on, and the answer comes later. Main thread only.
class Dialogs {
public:
    /// All texts are plain text.
    struct Alert {
        QString message;
        QString informativeText;
        /// The first is the default; closing the alert counts as the last.
        QStringList buttons = {"OK"};

        bool operator==(const Alert&) const = default;
    };

    struct SavePanel {
        /// With its extension.
        QString suggestedName;
        /// The one kind of file that is offered: "pdf".
        QString extension;

        bool operator==(const SavePanel&) const = default;
    };

    /// The place that the user chose. It may lie where `Files` does not reach, so it does its own writing.
    struct Destination {
        /// The Mac path, for showing only. Anyone may name a file or a folder, so it is the file system's text, which
        /// only `ShownName` makes shown.
        MacText path;
        /// Replaces the file in one step, or leaves it as it was.
        std::function<std::error_code(const QByteArray&)> write;
    };

    virtual ~Dialogs() = default;

    /// `answered`, which may be empty, gets the index of the button.
    virtual void showAlert(const Alert& alert, std::function<void(int)> answered) = 0;
    /// `chosen` does not run when the user cancels.
    virtual void showSavePanel(const SavePanel& panel, std::function<void(const Destination&)> chosen) = 0;
};

} // namespace halvorin
