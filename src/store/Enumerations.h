#pragma once

#include <QString>

#include <array>
#include <optional>

namespace halvorin {

enum class AlertType { permission, agent, keyboard, remote, mic, network, startup, sleeper };
enum class AlertState { new_, reviewed, fine, muted };
enum class TCCService {
    allFiles,
    accessibility,
    screenCapture,
    listenEvent,
    postEvent,
    appleEvents,
    camera,
    microphone,
};
enum class Sensor { camera, mic, screen };

/// The texts under which an enumeration's cases are stored and exchanged, in the order of the cases.
template <typename Enum>
inline constexpr std::nullptr_t rawValues = nullptr;

template <>
inline constexpr std::array rawValues<AlertType> = {
    "permission", "agent", "keyboard", "remote", "mic", "network", "startup", "sleeper"};
template <>
inline constexpr std::array rawValues<AlertState> = {"new", "reviewed", "fine", "muted"};
template <>
inline constexpr std::array rawValues<TCCService> = {"kTCCServiceSystemPolicyAllFiles", "kTCCServiceAccessibility",
    "kTCCServiceScreenCapture", "kTCCServiceListenEvent", "kTCCServicePostEvent", "kTCCServiceAppleEvents",
    "kTCCServiceCamera", "kTCCServiceMicrophone"};
template <>
inline constexpr std::array rawValues<Sensor> = {"camera", "mic", "screen"};

template <typename Enum>
concept RawRepresentable = requires
{
    rawValues<Enum>.size();
};

template <RawRepresentable Enum>
inline constexpr auto allCases = [] {
    std::array<Enum, rawValues<Enum>.size()> cases{};
    for (size_t i = 0; i < cases.size(); ++i)
        cases[i] = Enum(i);
    return cases;
}();

template <RawRepresentable Enum>
QString rawValue(Enum value)
{
    return QString::fromUtf8(rawValues<Enum>[size_t(value)]);
}

/// The case whose raw value is exactly `text`.
template <RawRepresentable Enum>
std::optional<Enum> fromRawValue(QAnyStringView text)
{
    for (const Enum value : allCases<Enum>) {
        if (text == QUtf8StringView(rawValues<Enum>[size_t(value)]))
            return value;
    }
    return std::nullopt;
}

/// The two types of alert that a privacy grant raises.
constexpr bool isAboutGrant(AlertType type)
{
    return type == AlertType::permission || type == AlertType::agent;
}

/// The address of the service's pane in System Settings.
QString settingsURL(TCCService service);

} // namespace halvorin
