/*
 * Stands in for the system's notifications by keeping them in plain lists that a test can read and
 * change. Posting and withdrawing act on the lists at once, while answers about authorization go
 * through the scheduler.
 */
#include "support/FakeNotificationCenter.h"

#include <stdexcept>

namespace halvorin::testing {

FakeNotificationCenter::FakeNotificationCenter(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void FakeNotificationCenter::post(const Notification& notification)
{
    posted.push_back(notification);
    // A new notification replaces a delivered one with the same identifier. Without authorization
    // the old one still goes and nothing takes its place.
    dismiss(notification.identifier);
    if (authorization == Authorization::authorized)
        delivered.push_back(notification);
}

void FakeNotificationCenter::withdraw(const QString& identifier)
{
    withdrawn.append(identifier);
    dismiss(withdrawn.back());
}

void FakeNotificationCenter::dismiss(const QString& identifier)
{
    // The identifier is captured by value because the reference may point into an element that the
    // erasing overwrites.
    std::erase_if(delivered, [identifier](const Notification& shown) { return shown.identifier == identifier; });
}

void FakeNotificationCenter::readAuthorization(std::function<void(Authorization)> answer)
{
    // The value is bound now, so a change to `authorization` before the task runs does not alter
    // this answer.
    m_scheduler.post(std::bind_front(std::move(answer), authorization));
}

void FakeNotificationCenter::requestAuthorization(std::function<void(Authorization)> answer)
{
    ++authorizationRequests;
    if (authorization == Authorization::undecided)
        authorization = decision;
    readAuthorization(std::move(answer));
}

void FakeNotificationCenter::respond(const QString& identifier, const QString& button)
{
    const auto shown = std::ranges::find(delivered, identifier, &Notification::identifier);
    if (shown == delivered.end())
        throw std::invalid_argument("No such notification is delivered: " + identifier.toStdString());
    // Copied before the erase invalidates `shown`. Observers are told last, so they find the
    // notification already gone.
    const Response response = {*shown, button};
    delivered.erase(shown);
    responded.notify(response);
}

} // namespace halvorin::testing
