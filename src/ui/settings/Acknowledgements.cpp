/*
 * Loads the licence notices and shows them in a scrolling sheet, with one `close` action for both
 * the sheet and its Done button.
 */
#include "ui/settings/Acknowledgements.h"

#include "platform/MainBundle.h"
#include "ui/kit/Kit.h"

namespace halvorin {

QString Acknowledgements::loadText(const MainBundle& bundle)
{
    // fromUtf8() does not fail on bad bytes but puts replacement characters in their place, so the
    // check comes first and a damaged file gives the built-in text.
    if (const auto bytes = bundle.resource("Acknowledgements.txt"); bytes && bytes->isValidUtf8())
        return QString::fromUtf8(*bytes);
    return "Halvorin uses SQLite (in the public domain), libsodium (ISC licence), Qt (GNU LGPL version 3), Bootstrap "
           "Icons (MIT licence), the fonts Inter, JetBrains Mono, Noto Sans, Noto Sans CJK and Noto Color Emoji (SIL "
           "Open "
           "Font License 1.1) and the font Symbola (free for any use).";
}

View Acknowledgements::body() const
{
    const QString title = "Acknowledgements";
    const View notices =
        Text(loadText(bundle)).size(11).monospaced().color(Brand::textBody).readByLine().defaultFocus();
    const View content = VStack(Align::leading, 12,
        {Text(title).bold(), ScrollView(notices.fillWidth().padding(10)).background(Brand::chromeBackground, 7),
            HStack(0, {Spacer(), Button("Done", PrimaryButtonStyle{}, close).shortcut(Qt::Key_Return)})});
    return Sheet{title, content.padding(18).frame({.maxWidth = 560, .maxHeight = 420}), close};
}

} // namespace halvorin
