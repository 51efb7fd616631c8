#pragma once

#include "ui/kit/core/Node.h"

class QVariantAnimation;

namespace halvorin::kit {

/// A number that glides to its target and has its node rebuilt on the way. It jumps with Reduce Motion and while
/// the window is not on screen.
class Tween {
public:
    explicit Tween(Node& owner);
    ~Tween();

    double value() const { return m_value; }
    void jumpTo(double target);
    void moveTo(double target, Animation animation);

private:
    Node& m_owner;
    double m_value = 0;
    double m_target = 0;
    std::unique_ptr<QVariantAnimation> m_animation;
};

} // namespace halvorin::kit
