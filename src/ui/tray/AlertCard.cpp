#include "ui/tray/AlertCard.h"

#include "insights/Insights.h"

namespace halvorin {

namespace {

constexpr double cardRadius = 10;

/// Whether the title says who the alert is about, so that the body would add nothing. An app chooses its name, which
/// may be empty or a word of a title that names no app ("Camera on while your Mac was locked"), so the title counts as
/// naming it only where it begins with the name, as Halvorin writes it there, and the body does not name it too.
bool titleSaysItAll(const AlertRecord& alert)
{
    return !alert.shownTitle().name.isEmpty() && !alert.body.contains(alert.appName);
}

/// A face that is turned away keeps its room.
View face(const View& content, bool visible)
{
    return content.fill(Align::topLeading).opacity(visible ? 1 : 0, Animation::easeInOut(0.22));
}

} // namespace

View AlertCard::body() const
{
    const auto faces = [*this](State<bool> reviewing) {
        return ZStack({
            face(alertFace([reviewing] { reviewing.set(true); }), !*reviewing),
            face(reviewFace([reviewing] { reviewing.set(false); }), *reviewing),
        });
    };
    // Named for its alert, so that the keyboard's way into the card says what it is about.
    return withState(false, faces)
        .padding(12, 11)
        .cardBackground(cardRadius)
        .accessibilityGroup(alert.shownTitle().text());
}

View AlertCard::alertFace(Action review) const
{
    const View texts = VStack(Align::leading, 2,
        {
            NamedText(alert.shownTitle()).semibold(),
            when(!titleSaysItAll(alert), NamedText(alert.shownBody()).size(12).color(Brand::textBody)),
            Text(age).size(12).color(Brand::textSecondary),
        });
    const View icon = IconTile(Brand::symbol(alert.alertType()), Brand::warn, Brand::warnTileFill, 26);
    const View answers = HStack(6,
        {
            Button("Review", PrimaryButtonStyle{.fill = true}, std::move(review)).shortcut(Qt::Key_Return),
            Button("It's fine", SecondaryButtonStyle{.fill = true}, markFine),
        });
    return VStack(Align::leading, 10, {HStack(Align::top, 10, {icon, texts}), Spacer(0), answers});
}

View AlertCard::reviewFace(Action back) const
{
    const NamedSentence detail = alert.shownDetail();
    const View summary = StyledText({{detail.name, Brand::textPrimary, Weight::semibold, true}, {detail.rest}})
                             .color(Brand::textBody)
                             .lineLimit(5)
                             .tooltip(detail.text());
    const View steps = Text(Insights::advice(alert)).color(Brand::textSecondary);
    const auto answer = [openSettings = openSettings, back] {
        openSettings();
        back();
    };
    const QString answerTitle = alert.settingsURL ? "Open System Settings" : "Mark as reviewed";
    const View answers = HStack(6,
        {
            Button(answerTitle, PrimaryButtonStyle{.fill = true}, answer),
            Button("Back", SecondaryButtonStyle{}, back),
        });
    // Read as one, so that the focus that comes to the face hears all of what it says.
    const View texts = VStack(Align::leading, 8, {summary, steps}).accessibilityCombined();
    return VStack(Align::leading, 8, {texts, Spacer(0), answers}).size(12).lineSpacing(2).defaultFocus();
}

NamedSentence FineLine::sentence(const AlertRecord& alert)
{
    return ShownName::withName(alert.appName, " marked as fine");
}

View FineLine::body() const
{
    const NamedSentence text = sentence(alert);
    const View cross = Symbol("xmark").size(9).bold().color(Brand::textSecondary).frame(20, 20);
    return HStack(8,
        {
            Symbol("checkmark").size(11).bold().color(Brand::accent),
            NamedText(text)
                .size(12)
                .color(Brand::textBody)
                .lineLimit(1)
                .tooltip(text.text())
                .accessibilityRole(QAccessible::Notification),
            Spacer(4),
            Button("Undo", LinkButtonStyle{.inset = true}, undo).shortcut(Qt::CTRL | Qt::Key_Z).fixedSize(),
            Button(cross, HoverStyle{5}, dismiss).accessibilityLabel("Close").tooltip("Close"),
        })
        .padding({.left = 12, .right = 6})
        .height(34)
        .cardBackground(cardRadius)
        .accessibilityGroup();
}

} // namespace halvorin
