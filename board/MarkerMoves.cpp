// What the board adds to the specified drag and turn: markers chosen and
// moved as a group, the ball carried by its holder, a drag of the ball
// begun on a number label over it, turning with the wheel and nudging with
// the arrow keys. The specified drag of one marker is FormMAIN.cpp's.
#include "board/FormMAIN.h"

#include "board/ClientArea.h"
#include "board/FrameScrollBar.h"
#include "board/FrameStrip.h"
#include "board/PlacedLabel.h"
#include "document/Play.h"
#include "model/BoardLimits.h"
#include "model/FrameStore.h"
#include "scene/BoardScene.h"
#include "reading/Notation.h"
#include "reading/PlayReading.h"
#include "scene/Pose.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float LabelOffsetX = 340;
constexpr float LabelOffsetY = 280;

// An arrow key moves the chosen markers one board pixel; with Shift ten.
constexpr float NudgeStep = 15;
constexpr float ShiftNudgeStep = 150;

} // namespace

FormMAIN::Team FormMAIN::teamOf(int marker)
{
    return marker == reading::BallMarker ? Team::Ball : marker < 5 ? Team::Red : Team::Black;
}

MarkerBox *FormMAIN::markerBox(int marker) const
{
    if (marker == reading::BallMarker)
        return PictureBall;
    return marker < 5 ? PictureRED[marker] : PictureBLK[marker - 5];
}

// As a drag step puts a marker: rounded, held inside the board, the label
// beside it.
void FormMAIN::place(int marker, float left, float top)
{
    MarkerBox *box = markerBox(marker);
    box->Move(left, top);
    box->SetLeft(static_cast<float>(LimitX(board_limits::RoundHalfEven(box->Left()))));
    box->SetTop(static_cast<float>(LimitY(board_limits::RoundHalfEven(box->Top()))));
    if (marker != reading::BallMarker)
        (marker < 5 ? TextRED : TextBLK)[marker % 5]->Move(box->Left() + LabelOffsetX, box->Top() + LabelOffsetY);
}

// The notation's own rule, so that the board and the pictures agree.
std::optional<int> FormMAIN::holderNow() const
{
    return reading::HolderIn(store_, store_.CurrentFrame);
}

// A pressed marker that is chosen carries the others chosen; a holder
// (with the option on) carries the ball.
void FormMAIN::startCarrying(int marker)
{
    carried_.clear();
    Selection moving;
    if (selection_.test(marker))
        moving = selection_;
    moving.set(marker);
    if (ballWithHolder_ && !moving.test(reading::BallMarker)) {
        if (const std::optional<int> holder = holderNow(); holder && moving.test(*holder))
            moving.set(reading::BallMarker);
    }
    moving.reset(marker);
    for (int m = 0; m < int(moving.size()); ++m)
        if (moving.test(m))
            carried_.append({m, markerBox(m)->Left(), markerBox(m)->Top()});
    pressLeft_ = markerBox(marker)->Left();
    pressTop_ = markerBox(marker)->Top();
}

// How far a group goes of the move `wanted`: as far as its most held member
// goes when each is held inside the board as a single drag holds it, so the
// group keeps its shape. A member already outside (only a damaged file puts
// one there) keeps the group from going further out, never pushes it.
QPointF FormMAIN::groupStep(const QList<QPointF> &starts, QPointF wanted)
{
    const auto held = [](float start, float want, float soFar, int (*limit)(int)) {
        const float reached = float(limit(board_limits::RoundHalfEven(start + want))) - start;
        const float share = std::clamp(reached, std::min(0.0f, want), std::max(0.0f, want));
        return std::abs(share) < std::abs(soFar) ? share : soFar;
    };
    float dx = float(wanted.x());
    float dy = float(wanted.y());
    for (const QPointF &start : starts) {
        dx = held(float(start.x()), float(wanted.x()), dx, LimitX);
        dy = held(float(start.y()), float(wanted.y()), dy, LimitY);
    }
    return {dx, dy};
}

// The pressed marker and those it carries, from where they stood at the press.
QPointF FormMAIN::carriedStep(QPointF wanted) const
{
    QList<QPointF> starts{{pressLeft_, pressTop_}};
    for (const Carried &c : carried_)
        starts.append({c.left, c.top});
    return groupStep(starts, wanted);
}

// The ball dropped onto a player's disc goes beside it, touching it, where
// the holder rule gives it to him: first towards where it was dropped, then
// round the disc in steps of 30 degrees either way.
void FormMAIN::giveBallOnDrop()
{
    const int frame = store_.CurrentFrame;
    const ClassFrame &f = store_.Frames(frame);
    const QPointF ball = reading::CentreOf(f, reading::BallMarker);
    std::optional<int> target;
    double nearest = reading::TouchingReach;
    for (int m = 0; m < reading::PlayerCount; ++m) {
        const QPointF d = reading::CentreOf(f, m) - ball;
        if (const double distance = std::hypot(d.x(), d.y()); distance < nearest) {
            nearest = distance;
            target = m;
        }
    }
    if (!target)
        return;
    const ClassFrame *previous = frame > FrameStore::FirstFrame ? &store_.Frames(frame - 1) : nullptr;
    const reading::Possession before =
        previous ? reading::PlayReading(store_, FrameStore::FirstFrame, frame - 1).PossessionOf(frame - 1) : reading::Possession{};
    const QPointF centre = reading::CentreOf(f, *target);
    const QPointF away = ball - centre;
    const double start = away.isNull() ? std::numbers::pi / 4 : std::atan2(away.y(), away.x());
    for (int k = 0; k < 12; ++k) {
        const double angle = start + (k % 2 ? 1 : -1) * ((k + 1) / 2) * std::numbers::pi / 6;
        // Touching the disc: the centres TouchingReach apart.
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * reading::TouchingReach;
        const float left =
            static_cast<float>(LimitX(board_limits::RoundHalfEven(float(at.x() - reading::BallCentre))));
        const float top = static_cast<float>(LimitY(board_limits::RoundHalfEven(float(at.y() - reading::BallCentre))));
        ClassFrame trial = f;
        trial.PutBall_x(left);
        trial.PutBall_y(top);
        if (reading::PossessionIn(trial, before, previous).holder == target) {
            PictureBall->Move(left, top);
            play_.Move(frame, Team::Ball, 0, {left, top}, dragRun_);
            showNotation();
            showSelection();
            strip_->Changed();
            return;
        }
    }
}

void FormMAIN::Number_MouseDown(NumberLabel *label, float x, float y)
{
    const QPointF p(label->Left() + x, label->Top() + y);
    const QRectF ball(PictureBall->Left(), PictureBall->Top(), 375, 375);
    labelOverBall_ = ball.contains(p);
    labelDragsBall_ = false;
    labelPress_ = p;
}

// Moving on from a press on a label over the ball drags the ball, grabbed
// where the press was, once the pointer has gone the system's drag distance.
void FormMAIN::Number_MouseMove(NumberLabel *label, float x, float y)
{
    if (!labelOverBall_)
        return;
    const QPointF p(label->Left() + x, label->Top() + y);
    if (!labelDragsBall_) {
        if ((p - labelPress_).manhattanLength() / 15 < QApplication::startDragDistance())
            return;
        labelDragsBall_ = true;
        Marker_MouseDown(reading::BallMarker, float(labelPress_.x()) - PictureBall->Left(),
                         float(labelPress_.y()) - PictureBall->Top(), {});
    }
    Marker_MouseMove(PictureBall, Team::Ball, 0, float(p.x()) - PictureBall->Left(), float(p.y()) - PictureBall->Top());
}

void FormMAIN::Number_MouseUp()
{
    if (labelDragsBall_)
        Marker_MouseUp();
    labelOverBall_ = false;
}

// Forward (away from the user) turns clockwise, as a click does; back turns
// the other way. Each step is one step of the history.
void FormMAIN::Marker_Wheel(Team team, int index, int steps)
{
    StopPlayback();
    const int frame = store_.CurrentFrame;
    for (int i = 0; i < std::abs(steps); ++i)
        play_.Turn(frame, team, index, steps < 0);
    showFacing(team, index);
}

// Markers whose centre lies inside the band.
void FormMAIN::selectInside(const QRect &band, bool add)
{
    Selection chosen = add ? selection_ : Selection();
    for (int m = 0; m < int(chosen.size()); ++m)
        if (band.contains(markerBox(m)->geometry().center()))
            chosen.set(m);
    setSelection(chosen);
}

void FormMAIN::setSelection(const Selection &selection)
{
    selection_ = selection;
    nudgeRun_ = -1;
    showSelection();
}

void FormMAIN::showSelection()
{
    QList<QRect> boxes;
    for (int m = 0; m < int(selection_.size()); ++m)
        if (selection_.test(m))
            boxes.append(markerBox(m)->geometry());
    client_->ShowSelection(boxes);
}

// The court's keys: the arrows nudge the chosen markers (Shift: further),
// Esc lets them go; the page keys, Home and End step through the frames as
// on the scroll bar.
bool FormMAIN::courtKey(QKeyEvent *key)
{
    const bool shift = key->modifiers() == Qt::ShiftModifier;
    if (shift || key->modifiers() == Qt::NoModifier) {
        const float step = shift ? ShiftNudgeStep : NudgeStep;
        const QPointF by = key->key() == Qt::Key_Left    ? QPointF(-step, 0)
                           : key->key() == Qt::Key_Right ? QPointF(step, 0)
                           : key->key() == Qt::Key_Up    ? QPointF(0, -step)
                           : key->key() == Qt::Key_Down  ? QPointF(0, step)
                                                         : QPointF();
        if (!by.isNull()) {
            nudge(float(by.x()), float(by.y()));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            setSelection({});
            return true;
        }
    }
    if (const std::optional<QAbstractSlider::SliderAction> frameStep = FrameStepOf(*key)) {
        HScrollFrame->triggerAction(*frameStep);
        return true;
    }
    return false;
}

// One step for a run of nudges, as a drag is; the ball goes with a chosen
// holder when the option is on.
void FormMAIN::nudge(float dx, float dy)
{
    if (selection_.none() || Dragging)
        return;
    StopPlayback();
    Selection moving = selection_;
    if (ballWithHolder_ && !moving.test(reading::BallMarker)) {
        if (const std::optional<int> holder = holderNow(); holder && moving.test(*holder))
            moving.set(reading::BallMarker);
    }
    if (nudgeRun_ != dragRun_)
        nudgeRun_ = ++dragRun_;
    QList<QPointF> starts;
    for (int m = 0; m < int(moving.size()); ++m)
        if (moving.test(m))
            starts.append({markerBox(m)->Left(), markerBox(m)->Top()});
    const QPointF by = groupStep(starts, {dx, dy});
    QList<Play::MarkerSpot> moves;
    for (int m = 0; m < int(moving.size()); ++m) {
        if (!moving.test(m))
            continue;
        const MarkerBox *box = markerBox(m);
        place(m, box->Left() + float(by.x()), box->Top() + float(by.y()));
        moves.append({teamOf(m), m % 5 + 1, {box->Left(), box->Top()}});
    }
    play_.MoveTogether(store_.CurrentFrame, moves, dragRun_);
    showNotation();
    showSelection();
    strip_->Changed();
}
