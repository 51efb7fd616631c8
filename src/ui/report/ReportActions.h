#pragma once

#include "insights/AIAppState.h"
#include "store/Records.h"

#include <functional>
#include <type_traits>

namespace halvorin {

/// Shows the page of the app with that key. An empty key leads nowhere.
using OpenApp = std::function<void(const MacText& bundleID)>;

/// All that the report's controls can do outside the report. Its views call these, and never touch the model.
struct ReportActions {
    std::function<void(const AlertRecord&)> openSettingsFor;
    std::function<void(const AlertRecord&)> markFine;
    std::function<void(const AlertRecord&)> reopen;
    std::function<void(const MacText& path)> reveal;
    /// Opens a link to System Settings, and no other kind of link.
    std::function<void(const QString& link)> openSystemSettings;
    std::function<void(const AlertRecord&, bool quiet)> setRemoteQuiet;
    /// Without it there is no feedback button.
    std::function<void()> sendFeedback;
    std::function<void()> openSetup;
    std::function<void()> copySummary;
    std::function<void()> savePDF;
    /// Each is empty when there is no week to step to.
    std::function<void()> previousWeek;
    std::function<void()> nextWeek;
    /// Nothing when the app is unknown.
    std::function<std::optional<AIAppState>(const MacText& bundleID)> appPage;
    /// Puts a text on the clipboard: a shown one, so that an identifier or a path reaches it only through ShownName.
    std::function<void(const QString& text)> copyText;
};

static_assert(
    !std::is_invocable_v<decltype(ReportActions::copyText), const MacText&>, "the clipboard takes only shown text");

} // namespace halvorin
