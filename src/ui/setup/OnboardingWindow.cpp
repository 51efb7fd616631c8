/*
 * Connects the setup window to the model. body() turns the model's present answers into an
 * OnboardingState, binds the actions and attaches a task that holds a Recheck. Each pass of
 * Recheck asks for permissions, then notifications, then the login item, and sets a timer for the
 * next pass. The model is held by reference throughout, so it must outlive the window.
 */
#include "ui/setup/OnboardingWindow.h"

#include "app/AppModel.h"
#include "readers/TCCReader.h"
#include "ui/setup/OnboardingContent.h"

namespace halvorin {

namespace {

/// Reads the grants and the login item at once, and again after each pause, for as long as it lives. The pause begins
/// when a pass has ended, so slow reads never pile up.
class Recheck {
public:
    explicit Recheck(AppModel& model)
        : m_model(model)
    {
        readPermissions();
    }

private:
    static constexpr Seconds pause = 3s;

    void readPermissions()
    {
        // The answer may come when this Recheck is already gone, so the callback that captures
        // `this` goes through m_lifetime.
        m_model.recheckPermissions(m_lifetime.guard([this] { readNotifications(); }));
    }
    void readNotifications()
    {
        m_model.updateNotificationStatus(m_lifetime.guard([this] { endPass(); }));
    }

    void endPass()
    {
        m_model.loginItem().refresh();
        // Set only after both answers are in, so two passes never overlap. A new timer takes the
        // place of the last one in m_timer.
        m_timer = m_model.platform().scheduler.after(pause, [this] { readPermissions(); });
    }

    AppModel& m_model;
    Subscription m_timer;
    Lifetime m_lifetime;
};

Subscription startRechecking(AppModel& model)
{
    // The function owns the Recheck, and resetting the pointer ends the loop. A shared pointer
    // keeps the lambda copyable.
    return Subscription([recheck = std::make_shared<Recheck>(model)]() mutable { recheck.reset(); });
}

OnboardingState stateOf(AppModel& model)
{
    const std::optional<TCCError> error = model.permissionsError();
    // An absent error differs from `unreadable`, so a read without error counts as access, and so
    // does `unsupportedSchema`. Without an engine the answer is false.
    return {
        .fullDiskAccess = model.engine() && error != TCCError::unreadable,
        .notifications = model.notificationsAllowed(),
        .permissionsUnsupported = error == TCCError::unsupportedSchema,
        .opensAtLogin = model.loginItem().isEnabled(),
        .installed = isInApplicationsFolder(model.platform().mainBundle.path(), model.platform().files.home()),
    };
}

OnboardingActions actionsOn(AppModel& model)
{
    return {
        .openFullDiskAccess = [&model] { model.openFullDiskAccessSettings(); },
        .allowNotifications = [&model] { model.requestNotifications(); },
        .setOpensAtLogin = [&model](bool on) { model.loginItem().setEnabled(on); },
        .restart = [&model] { model.relaunch(); },
        .finish =
            [&model] {
                model.preferences().setOnboardingDone();
                model.windows().close(WindowManager::Kind::onboarding);
            },
    };
}

View body(AppModel& model)
{
    return View(OnboardingContent{stateOf(model), actionsOn(model)}).task("recheck", [&model] {
        return startRechecking(model);
    });
}

} // namespace

OnboardingWindow::OnboardingWindow(AppModel& model)
    : RootView({&model.platform().appearance, &model.platform().files}, [&model] { return body(model); })
{
}

} // namespace halvorin
