#include "ui/setup/StepCard.h"

#include "ui/kit/Kit.h"

namespace halvorin {

View StepCard::body() const
{
    const View tile = done ? IconTile("checkmark", Brand::accent, Brand::okFill, 30)
                           : IconTile(symbol, Brand::textSecondary, Brand::plainFill, 30);
    const View texts = VStack(Align::leading, 5,
        {
            // The step and its state read as one, which is heard when the step turns done while the window is open.
            HStack(defaultSpacing, {Text(title).size(14).semibold(), Spacer(), when(done, Pill(badge, Tone::ok))})
                .accessibilityCombined()
                .accessibilityLive(),
            Text(description).size(12).color(Brand::textBody).lineSpacing(1.5),
            Text(neededFor).size(12).color(Brand::textSecondary),
            when(detail, Text).size(12).color(Brand::textSecondary),
            when(!done, HStack(8, buttons).padding({.top = 3})),
        });
    return HStack(Align::top, 12, {tile, texts}).padding(14).outlinedBox(10).accessibilityGroup(title);
}

} // namespace halvorin
