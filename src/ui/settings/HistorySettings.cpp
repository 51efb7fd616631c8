/*
 * Shows how long history is kept, how large its file is and whether the last erase worked. Erasing
 * takes two steps: the row's button sets m_confirmErase, which makes body() lay the dialog over
 * the form, and only the dialog's confirm action calls the model.
 */
#include "ui/settings/HistorySettings.h"

#include "app/AppModel.h"
#include "ui/kit/Kit.h"
#include "ui/settings/SettingsRow.h"

#include <cmath>

namespace halvorin {

namespace {

constexpr std::array<qint64, 3> offeredDays = {7, 30, 90};

constexpr auto wholeWeeksFooter =
    "History is kept in whole weeks, so the oldest week in the report is always complete. "
    "That can be a few days more than the number above.";

constexpr auto eraseMessage =
    "This removes recorded camera, microphone and screen sessions, request counts, each app's list of changes and the "
    "text of past alerts. Anything waiting for review is cleared. Halvorin keeps the list of apps, permissions, login "
    "items and addresses it already knows, so it will not alert you about them again.";

} // namespace

QString fileSizeText(qint64 bytes)
{
    if (bytes < 1000)
        return bytes == 0 ? "Zero KB" : counted(bytes, "byte");
    // Rounds to a step of `precision` bytes before dividing by the unit: 2,449,000 bytes in steps
    // of 1e5 become 2,400,000, shown as "2.4 MB".
    const auto inUnits = [bytes](double unit, double precision) {
        return std::round(double(bytes) / precision) * precision / unit;
    };
    // The limit is tested after rounding, so that "1000 KB" never appears: 999,600 bytes round to
    // 1000 kilobytes, fall through and come out as "1 MB".
    if (const double kilobytes = inUnits(1e3, 1e3); kilobytes < 1000)
        return QString::number(kilobytes) + " KB";
    if (const double megabytes = inUnits(1e6, 1e5); megabytes < 1000)
        return QString::number(megabytes) + " MB";
    return QString::number(inUnits(1e9, 1e7)) + " GB";
}

HistorySettings::HistorySettings(AppModel& model)
    : m_model(model)
    , m_historyDays(model.preferences().historyDays())
{
}

View HistorySettings::body()
{
    const SettingsRow stored{"Stored on this Mac", fileSizeText(m_model.historyFileSize()),
        Button("Show in Finder", SecondaryButtonStyle{}, [this] { m_model.revealHistoryInFinder(); })};
    // m_historyDays is only a copy of the preference, so it is taken afresh each time the form
    // appears.
    return Form({FormSection{.rows = {lengthRow(), stored, eraseRow()}, .footer = Footnote(wholeWeeksFooter)}})
        .overlay(when(*m_confirmErase, eraseDialog()))
        .onAppear([this] { m_historyDays.set(m_model.preferences().historyDays()); });
}

View HistorySettings::lengthRow()
{
    // The position in offeredDays is the picker's index, so 30 days gives 1. A stored length that
    // is not offered gives 3, one past the last option.
    Picker picker{.name = "Keep history for",
        .selection = size_t(std::ranges::find(offeredDays, *m_historyDays) - offeredDays.begin()),
        .onChange = [this](size_t index) {
            // Both are needed: the observed copy is what lengthRow() reads, and the preference is
            // what lasts.
            m_historyDays.set(offeredDays[index]);
            m_model.preferences().setHistoryDays(offeredDays[index]);
        }};
    for (const qint64 days : offeredDays)
        picker.options.append(counted(days, "day"));
    return LabeledContent(Text(picker.name).accessibilityHidden(), picker);
}

View HistorySettings::eraseRow()
{
    const std::optional<bool> erased = *m_erased;
    const QString title = !erased ? "Erase history"
        : *erased                 ? "History erased just now"
                                  : "History could not be erased";
    const View row = SettingsRow{title, "Removes what has been recorded. Halvorin keeps watching.",
        Button("Erase history…", SecondaryButtonStyle{}, [this] { m_confirmErase.set(true); })};
    // An absent result does not equal false, so the warning colour comes only after a failed
    // erase, not before the first one.
    return row.color(erased == false ? Brand::warnText : Brand::textPrimary);
}

View HistorySettings::eraseDialog()
{
    // Confirming only stores the result for eraseRow(). The flag that shows the dialog is cleared
    // in dismiss alone.
    return ConfirmationDialog{.title = "Erase history?",
        .message = eraseMessage,
        .confirmTitle = "Erase history",
        .confirm = [this] { m_erased.set(m_model.eraseHistory()); },
        .dismiss = [this] { m_confirmErase.set(false); }};
}

} // namespace halvorin
