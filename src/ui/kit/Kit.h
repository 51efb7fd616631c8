#pragma once

/// The one header that a window's file includes.
///
/// A window is a function from state to a `View`, shown by a `RootView`:
///
///     View AlertLine::body() const
///     {
///         return HStack(10, {
///             IconTile(Brand::symbol(type), Brand::warn, Brand::warnTileFill, 26),
///             Text(title).semibold().lineLimit(1).tooltip(title),
///             when(isNew, Pill("New", Tone::warn).small()),
///             Spacer(),
///             Button("It's fine", SecondaryButtonStyle{}, markFine).shortcut(Qt::Key_Return),
///         }).padding(16, 8).outlinedBox(10);
///     }
///
/// State. Keep what the user chose in `Observed` values beside the view, or in a `State`. Read them while building
/// and set them in actions; the redraw follows by itself. What is not Observed causes no redraw.
///
/// Layout. A parent offers a size, the child answers with the size it takes, and the parent places it. Texts,
/// symbols and stacks hug their content; shapes, spacers, scroll views and `fill...` frames take what is offered.
/// Inside a ScrollView no height is offered, so everything there has its ideal height.
///
/// Lifetime. Actions, and the functions given to lists, canvases and readers, run after the body that made them has
/// returned. They must not capture the `this` of a view struct, nor a local by reference: use `[*this]` or copies.
///
/// Cost. Views are drawn by one widget, and a modifier is one small allocation. Shaping text is what takes time, and
/// an unchanged text is not shaped again; a list that may be long belongs in a LazyList.
///
/// The modifiers are in View.h.

#include "ui/kit/controls/ButtonStyles.h"
#include "ui/kit/controls/Components.h"
#include "ui/kit/controls/Form.h"
#include "ui/kit/controls/Lists.h"
#include "ui/kit/controls/Marks.h"
#include "ui/kit/controls/Picker.h"
#include "ui/kit/controls/Sheet.h"
#include "ui/kit/controls/Symbol.h"
#include "ui/kit/controls/TabView.h"
#include "ui/kit/controls/Toggle.h"
#include "ui/kit/controls/WindowHeader.h"
#include "ui/kit/core/RootView.h"
#include "ui/kit/core/State.h"
#include "ui/kit/core/View.h"
#include "ui/kit/layout/ScrollView.h"
#include "ui/kit/layout/Shapes.h"
#include "ui/kit/layout/Stacks.h"
#include "ui/kit/paper/PDFDocument.h"
#include "ui/kit/paper/Printable.h"
#include "ui/kit/style/Brand.h"
#include "ui/kit/style/FontResolver.h"
#include "ui/kit/text/Text.h"
#include "ui/kit/text/TextField.h"
