/*
 * Glides a number to its target with a QVariantAnimation, whose steps store the value and
 * invalidate the owning node so that it picks the value up.
 */
#include "ui/kit/core/Tween.h"

#include "ui/kit/core/Scene.h"

#include <QVariantAnimation>
#include <QWidget>

namespace halvorin::kit {

Tween::Tween(Node& owner)
    : m_owner(owner)
{
}

Tween::~Tween() = default;

void Tween::jumpTo(double target)
{
    m_animation.reset();
    m_value = m_target = target;
}

void Tween::moveTo(double target, Animation animation)
{
    if (target == m_target)
        return;
    if (animation.seconds <= 0 || m_owner.context().theme.reduceMotion || !m_owner.scene().isOnScreen()) {
        jumpTo(target);
        return;
    }
    m_target = target;
    m_animation = std::make_unique<QVariantAnimation>(m_owner.scene().widget());
    // Starts from where the number is now, not from the former target: turned back to 0 while at
    // 0.4 on its way to 1, it glides from 0.4.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->setDuration(qRound(animation.seconds * 1000));
    m_animation->setEasingCurve(
        animation.curve == Animation::Curve::easeOut ? QEasingCurve::OutQuad : QEasingCurve::InOutQuad);
    QObject::connect(m_animation.get(), &QVariantAnimation::valueChanged, [this](const QVariant& value) {
        m_value = value.toDouble();
        m_owner.invalidate();
    });
    m_animation->start();
}

} // namespace halvorin::kit
