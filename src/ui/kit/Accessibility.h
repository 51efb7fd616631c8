#pragma once

#include "ui/kit/Node.h"

/// Presents a scene to assistive technology. An element is a leaf, a control or a container, seen together with the
/// modifiers around it, that has a role, a label or a value.
namespace halvorin::kit {

/// Makes Qt ask us for the interface of every RootView from now on.
void installAccessibility();

QAccessible::Id registerAccessible(Node& node);
bool isAccessibleElement(const Node& node);
QString accessibleName(const Node& node);

void notifyAccessibleFocus(Node& node);
/// `node` is the element that was checked or unchecked, or one of its modifiers.
void notifyAccessibleChecked(Node& node);
/// Has screen readers speak the scene's element with the role Notification.
void notifyAccessibleAnnouncement(Scene& scene);

} // namespace halvorin::kit
