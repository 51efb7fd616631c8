/*
 * Draws an app's own icon, or for a command-line agent a prompt made of a chevron and a cursor
 * bar, scaled from one size.
 */
#include "engine/CLIState.h"
#include "ui/aiapps/AIAppDetail.h"
#include "ui/kit/Kit.h"

namespace halvorin {

namespace {

View commandPrompt(double size)
{
    // At size 44 the bar is 8.8 wide and 2.64 high; below 25 the height stays at 1.5.
    const View cursor = Rectangle(Brand::primaryButtonText).frame(0.2 * size, std::max(1.5, 0.06 * size));
    return Symbol("chevron.right")
        .size(0.36 * size)
        .weight(Weight::heavy)
        .color(Brand::primaryButtonText)
        .offset(-0.1 * size, 0)
        .overlay(cursor.offset(0.16 * size, -0.02 * size), Align::bottomTrailing)
        .frame(size, size)
        .background(Brand::primaryButtonFill, size / 4);
}

} // namespace

View AIAppIcon::body() const
{
    return isCLIAppKey(app.bundleID) ? commandPrompt(size) : AppIcon(app.path, app.name, size, false);
}

} // namespace halvorin
