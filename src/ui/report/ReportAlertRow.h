#pragma once

#include "engine/Fmt.h"
#include "insights/AlertContext.h"
#include "ui/kit/text/Text.h"
#include "ui/report/ReportActions.h"

namespace halvorin {

/// One alert in a list. Closed, it is a line with the alert's status; open, it adds what is known about the alert and
/// what can be done about it. Its owner keeps which row is open.
struct ReportAlertRow {
    const AlertRecord& alert;
    std::optional<AlertContext> context;
    bool isOpen = false;
    Action toggle;
    const ReportActions& actions;
    OpenApp openApp;
    const Fmt& fmt;
    /// Its line takes the focus when it appears, for the row that the user asked to see.
    bool takesFocus = false;

    View body() const;

    /// An unknown type has the symbol of `permission`.
    static QString symbolName(const QString& type);
    /// The line under the alert's title: when it came, and its body.
    static std::vector<TextRun> subtitle(const AlertRecord& alert, const Fmt& fmt);
    /// What became of the alert, as far as its record tells.
    static QString statusText(const AlertRecord& alert);
};

} // namespace halvorin
