#pragma once

#include "engine/Fmt.h"
#include "platform/KeyNames.h"
#include "ui/kit/Kit.h"
#include "ui/tray/TrayActions.h"
#include "ui/tray/TrayChoices.h"

namespace halvorin {

/// All that the tray draws: a header, the sections that scroll, and a footer. `choices` must outlive the window.
class TrayContent {
public:
    const TrayState& state;
    /// What ages are measured against.
    Date now;
    Fmt fmt;
    const TrayActions& actions;
    TrayChoices& choices;
    /// How the desktop writes the shortcuts shown.
    const KeyNames& keyNames;
    /// The greatest height of the part that scrolls.
    double scrollLimit;

    View body() const;

private:
    static constexpr double cardRadius = 9;

    // TrayContent.cpp
    View sections() const;
    View aiAppsRow() const;
    View footer() const;

    // TrayContent+Header.cpp
    View header() const;
    View titleBlock() const;
    View statusButton() const;
    Action statusAction() const;

    // TrayContent+Alert.cpp
    View alertSection() const;
    /// What a screen reader hears when another alert comes to the card, or another count to the pager.
    QString alertStatus() const;
    View fineLine(const AlertRecord& alert) const;
    View alertCard(const AlertRecord& alert) const;
    View pager() const;
    QString pagerCount() const;

    // TrayContent+Notices.cpp
    View noticesCard() const;

    // TrayContent+RightNow.cpp
    View rightNow() const;
    View tileCell(const TrayState::Tile& tile) const;
    View tileFace(const TrayState::Tile& tile) const;
    View tileDetail(const TrayState::Tile& tile) const;

    // TrayContent+Timeline.cpp
    View timelineSection() const;
    View timelineCard() const;
    View timelineRow(const Timeline::Row& row) const;
};

} // namespace halvorin
