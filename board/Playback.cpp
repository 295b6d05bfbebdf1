/*
 * Start copies the plan and runs the timer; each tick asks PlaybackAt for the moment at the
 * elapsed seconds and emits momentReached until the plan has ended. The end and Stop both emit
 * finished, which also disables Esc.
 */
#include "board/Playback.h"

#include <QAction>
#include <QWidget>

#include <algorithm>
#include <cmath>

Playback::Playback(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Playback"));
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Playback::tick);
    // Not in the menu: Esc stops a playback, and only then is it taken.
    stop_ = new QAction(window);
    stop_->setObjectName(QStringLiteral("StopPlayback"));
    stop_->setShortcut(QKeySequence(Qt::Key_Escape));
    stop_->setEnabled(false);
    window->addAction(stop_);
    connect(stop_, &QAction::triggered, this, &Playback::Stop);
    connect(this, &Playback::finished, stop_, [this] { stop_->setEnabled(false); });
}

void Playback::Start(const scene::PlaybackPlan &plan, double refreshRate)
{
    plan_ = plan;
    frame_ = plan.from;
    started_.start();
    stop_->setEnabled(true);
    // A rate of 1 or less falls back to 60, which gives a 17 ms interval (16.67 rounded); max
    // keeps very high rates from a 0 ms timer.
    const double rate = refreshRate > 1 ? refreshRate : 60;
    timer_.start(std::max(1, static_cast<int>(std::lround(1000 / rate))));
    // Shows the first moment without waiting an interval; it comes last so that a plan already
    // over stops the timer.
    tick();
}

void Playback::Stop()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    emit finished(frame_);
}

void Playback::tick()
{
    const double elapsed = clock_ ? clock_() : started_.nsecsElapsed() / 1e9;
    const scene::PlaybackMoment moment = scene::PlaybackAt(plan_, elapsed);
    frame_ = moment.frame;
    if (moment.ended) {
        timer_.stop();
        emit finished(frame_);
        return;
    }
    emit momentReached(moment.frame, moment.t);
}
