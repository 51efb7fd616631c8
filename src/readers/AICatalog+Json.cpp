/*
 * Converts the catalog to and from JSON with two templates that choose their way by the type of
 * the value: text, whole number, optional, list or object. For objects, both follow the `members`
 * tables, so a key is tied to its field in one place. A new field is neither read nor written
 * until it is in its table. Decoding fails on a missing or mistyped member, but ignores keys that
 * the tables do not name.
 */
#include "readers/AICatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ranges>
#include <tuple>

namespace halvorin {

namespace {

using App = AICatalog::App;
using Vendor = AICatalog::Vendor;
using NamedApp = AICatalog::NamedApp;
using CLITool = AICatalog::CLITool;
using MCPSource = CLITool::MCPSource;

/// The members of each object of the document, with their keys.
template <typename Object>
constexpr std::nullptr_t members = nullptr;

// A type without such a table keeps the null pointer, which `std::apply` does not accept, so a
// forgotten table stops the build.
template <>
constexpr std::tuple members<App> = {
    std::pair("bundleID", &App::bundleID), std::pair("name", &App::name), std::pair("kind", &App::kind)};
template <>
constexpr std::tuple members<Vendor> = {std::pair("prefix", &Vendor::prefix), std::pair("kind", &Vendor::kind)};
template <>
constexpr std::tuple members<NamedApp> = {std::pair("name", &NamedApp::name), std::pair("kind", &NamedApp::kind)};
template <>
constexpr std::tuple members<MCPSource> = {
    std::pair("path", &MCPSource::path), std::pair("format", &MCPSource::format), std::pair("key", &MCPSource::key)};
template <>
constexpr std::tuple members<CLITool> = {std::pair("id", &CLITool::id), std::pair("name", &CLITool::name),
    std::pair("kind", &CLITool::kind), std::pair("commands", &CLITool::commands), std::pair("mcp", &CLITool::mcp)};
template <>
constexpr std::tuple members<AICatalog> = {std::pair("version", &AICatalog::version),
    std::pair("apps", &AICatalog::apps), std::pair("hosts", &AICatalog::hosts), std::pair("cli", &AICatalog::cli),
    std::pair("vendors", &AICatalog::vendors), std::pair("names", &AICatalog::names)};

template <typename T>
constexpr bool isOptional = false;
template <typename T>
constexpr bool isOptional<std::optional<T>> = true;

/// False when `json` is not of the value's type.
template <typename T>
bool decode(const QJsonValue& json, T& value)
{
    // QString is a range too, so it has to be tested before the lists.
    if constexpr (std::same_as<T, QString>) {
        value = json.toString();
        return json.isString();
    } else if constexpr (std::same_as<T, qint64>) {
        // Only a whole number is the same under two different defaults.
        value = json.toInteger(0);
        // 2.5 and the text "7" read as 0 and then as 1, which differ; the number 7 reads as 7 both
        // times.
        return value == json.toInteger(1);
    } else if constexpr (isOptional<T>) {
        // Null and absent both leave the optional as it was. A value of the wrong type is an error
        // and is not taken as absent.
        return json.isNull() || json.isUndefined() || decode(json, value.emplace());
    } else if constexpr (std::ranges::range<T>) {
        for (const QJsonValue element : json.toArray()) {
            if (!decode(element, value.emplace_back()))
                return false;
        }
        // Anything but an array gives an empty list above, so this test tells a wrong type from a
        // list with no elements.
        return json.isArray();
    } else {
        // A missing key reads as undefined, which only an optional member accepts. The first
        // member that fails ends the walk, and the members before it stay filled in.
        const auto all = [&](auto... member) { return (decode(json[member.first], value.*member.second) && ...); };
        return json.isObject() && std::apply(all, members<T>);
    }
}

/// An absent value is undefined, which leaves its member out.
template <typename T>
QJsonValue encode(const T& value)
{
    if constexpr (std::same_as<T, QString> || std::same_as<T, qint64>) {
        return value;
    } else if constexpr (isOptional<T>) {
        return value ? encode(*value) : QJsonValue(QJsonValue::Undefined);
    } else if constexpr (std::ranges::range<T>) {
        QJsonArray array;
        for (const auto& element : value)
            array.append(encode(element));
        return array;
    } else {
        QJsonObject object;
        // The order in the table does not show in the output, since a QJsonObject sorts its keys.
        std::apply(
            [&](auto... member) { (object.insert(member.first, encode(value.*member.second)), ...); }, members<T>);
        return object;
    }
}

} // namespace

std::optional<AICatalog> AICatalog::decoded(const QByteArray& json)
{
    AICatalog catalog;
    // Broken JSON turns into an empty object, which fails for want of `apps`. The half-filled
    // catalog is dropped.
    if (!decode(QJsonDocument::fromJson(json).object(), catalog))
        return std::nullopt;
    return catalog;
}

QByteArray AICatalog::encoded() const
{
    return QJsonDocument(encode(*this).toObject()).toJson();
}

} // namespace halvorin
