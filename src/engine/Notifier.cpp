/*
 * Turns alerts and the weekly notice into posts to the notification center, and the user's
 * responses into `Action` values for `onAction`. What a post carries links the two directions: its
 * category tells an alert from the weekly notice, and its `userInfo` brings back the alert's id.
 * `registerCategories` must run first, since it also connects `handleResponse`.
 */
#include "engine/Notifier.h"

#include "base/MainThread.h"

namespace halvorin {

namespace {

using Authorization = NotificationCenter::Authorization;

constexpr auto reportCategory = "report";
constexpr auto reportIdentifier = "weekly-report";
constexpr auto primaryButton = "primary";
constexpr auto fineButton = "fine";
constexpr auto alertIDKey = "alertID";

// Id 42 gives "alert-42". Posting and withdrawing both build the identifier here, so that they
// mean the same notification.
QString identifierOf(AlertID id)
{
    return "alert-" + QString::number(id);
}

// A new `AlertType` needs a case here, since reaching `Q_UNREACHABLE` is undefined behaviour.
const char* primaryTitle(AlertType type)
{
    switch (type) {
    case AlertType::permission:
    case AlertType::agent: return "Review access";
    case AlertType::keyboard:
    case AlertType::sleeper: return "See the app";
    case AlertType::remote: return "See the session";
    case AlertType::mic: return "See what happened";
    case AlertType::network: return "See the connection";
    case AlertType::startup: return "See the item";
    }
    Q_UNREACHABLE();
}

/// Only a number is an id, although a text would convert too.
std::optional<AlertID> alertIDOf(const NotificationCenter::Notification& notification)
{
    // Several numeric types are accepted, as the id may come back in another one than it was
    // posted in. A missing key gives an invalid variant and so no id.
    const QVariant value = notification.userInfo.value(alertIDKey);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toLongLong();
    default: return std::nullopt;
    }
}

Notifier::Action::Kind actionOfButton(const QString& button)
{
    using enum Notifier::Action::Kind;
    // Any name other than the two buttons counts as a click on the alert itself.
    return button == fineButton ? fine : button == primaryButton ? primary : open;
}

} // namespace

Notifier::Notifier(NotificationCenter& center)
    : m_center(center)
{
}

void Notifier::registerCategories()
{
    // The category of an alert is the raw value of its type, which must match the `alert.type`
    // that `post` sends, or the buttons would not belong to it.
    std::vector<NotificationCenter::Category> categories;
    for (const AlertType type : allCases<AlertType>)
        categories.push_back({rawValue(type), {{primaryButton, primaryTitle(type), true}, {fineButton, "It's fine"}}});
    categories.push_back({reportCategory, {{primaryButton, "Open report", true}}});
    m_center.setCategories(std::move(categories));
    m_responses = m_center.responded.connect([this](const auto& response) { handleResponse(response); });
}

void Notifier::post(const AlertRecord& alert)
{
    assertMainThread();
    // Without an id there would be no identifier to withdraw and nothing to tie an answer to.
    if (!alert.id)
        return;
    // Alerts of one app share a thread; those without a bundle id are grouped by their type
    // instead.
    m_center.post({
        .identifier = identifierOf(*alert.id),
        .category = alert.type,
        .title = alert.shownTitle().plainText(),
        .body = alert.shownBody().plainText(),
        .thread = alert.bundleID.isEmpty() ? alert.type : alert.bundleID.forPlatform(),
        .userInfo = {{alertIDKey, *alert.id}},
    });
}

void Notifier::removeDelivered(AlertID id)
{
    m_center.withdraw(identifierOf(id));
}

void Notifier::postWeeklyReport(const QString& body)
{
    m_center.post(
        {.identifier = reportIdentifier, .category = reportCategory, .title = "Your week is ready", .body = body});
}

void Notifier::removeWeeklyReport()
{
    m_center.withdraw(reportIdentifier);
}

void Notifier::isAuthorized(std::function<void(bool)> answer)
{
    m_center.readAuthorization(
        [answer = std::move(answer)](Authorization status) { answer(status == Authorization::authorized); });
}

void Notifier::isUndecided(std::function<void(bool)> answer)
{
    m_center.readAuthorization(
        [answer = std::move(answer)](Authorization status) { answer(status == Authorization::undecided); });
}

void Notifier::handleResponse(const NotificationCenter::Response& response)
{
    assertMainThread();
    // The weekly notice carries no alert id, so it is recognised by category first. A response
    // with neither is dropped.
    if (response.notification.category == reportCategory)
        onAction({Action::Kind::openReport});
    else if (const auto id = alertIDOf(response.notification))
        onAction({actionOfButton(response.button), *id});
}

} // namespace halvorin
