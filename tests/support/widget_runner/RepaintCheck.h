#pragma once

#include "ui/kit/core/RootView.h"

#include <QImage>

#include <optional>

namespace halvorin::testing {

/// Paints the whole window before and after each redraw, and fails the test when a pixel changed outside what the
/// redraw paints again: a view whose drawing changed without its marking where it was and where it is.
class RepaintCheck : public RepaintObserver {
public:
    void willRedraw(const RootView& view) override;
    void redrawn(const RootView& view, const QRegion& repainted) override;

    /// Gives every window of the kit's such a check as it is first shown.
    static void installOnEveryWindow();

private:
    std::optional<QImage> m_before;
};

} // namespace halvorin::testing
