#include "reading/Notation.h"

#include "model/ClassFrame.h"

#include <algorithm>
#include <cmath>

namespace reading {

namespace {

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

double distanceToBall(const ClassFrame &frame, int player)
{
    return distance(CentreOf(frame, player), CentreOf(frame, BallMarker));
}

// The nearest player of `team` within reach of the ball; ties go to the
// first in the board's order.
std::optional<int> nearestOf(const ClassFrame &frame, Team team)
{
    std::optional<int> nearest;
    double best = BallReach;
    for (int player = 0; player < PlayerCount; ++player) {
        if (TeamOf(player) != team)
            continue;
        const double d = distanceToBall(frame, player);
        if (d < best || (d == best && !nearest)) {
            nearest = player;
            best = d;
        }
    }
    return nearest;
}

Team other(Team team)
{
    return team == Team::Red ? Team::Black : Team::Red;
}

double pathLength(const Curve &curve)
{
    const QList<QPointF> points = curve.points(16);
    double sum = 0;
    for (int i = 1; i < points.size(); ++i)
        sum += distance(points[i - 1], points[i]);
    return sum;
}

// The point of a polyline nearest to `point`.
QPointF nearestOnPath(const QList<QPointF> &path, QPointF point)
{
    QPointF best = path.first();
    for (int i = 1; i < path.size(); ++i) {
        const QPointF a = path[i - 1];
        const QPointF ab = path[i] - a;
        const double squared = QPointF::dotProduct(ab, ab);
        const double u = squared > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / squared, 0.0, 1.0) : 0.0;
        const QPointF on = a + ab * u;
        if (distance(on, point) < distance(best, point))
            best = on;
    }
    return best;
}

QPointF unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF(0, -1);
}

// A bar of `halfLength` across `direction`, centred on `at`.
QLineF across(QPointF at, QPointF direction, double halfLength)
{
    const QPointF d = unit(direction);
    const QPointF normal(-d.y(), d.x());
    return QLineF(at - normal * halfLength, at + normal * halfLength);
}

constexpr double BarHalfLength = 0.4 * MarkerWidth;
// How far beyond the giver's disc the hand-off's bars stand.
constexpr double HandOffClearance = MarkerWidth / 4;
// A standing screener's stroke reaches just past the disc.
constexpr double StandingStroke = 0.85 * MarkerWidth;

// The screener's path in a→b of a screen set for `user` in b→c; a short
// stroke towards the team-mate's path when the screener stands.
Mark screenMark(const Move &move, const ClassFrame &b, const ClassFrame &c, int screener, int user, bool standing)
{
    const QPointF at = CentreOf(b, screener);
    const QList<QPointF> userPath = PathOf({nullptr, &b, &c, nullptr, {}, {}}, user).points(16);
    const QPointF facing = unit(nearestOnPath(userPath, at) - at);
    Mark mark;
    mark.marker = screener;
    mark.symbol = Symbol::Screen;
    if (standing) {
        mark.standing = true;
        mark.path = {at, at + facing * StandingStroke, {}, {}};
        mark.bar = across(mark.path.to, facing, BarHalfLength);
    } else {
        mark.path = PathOf(move, screener);
        mark.bar = across(mark.path.to, mark.path.to - mark.path.at(0.9), BarHalfLength);
    }
    return mark;
}

} // namespace

QPointF CentreOf(const ClassFrame &frame, int marker)
{
    if (marker == BallMarker)
        return {frame.GetBall_x() + BallCentre, frame.GetBall_y() + BallCentre};
    if (marker < 5)
        return {frame.GetRED_x(marker + 1) + PlayerCentre, frame.GetRED_y(marker + 1) + PlayerCentre};
    return {frame.GetBLK_x(marker - 4) + PlayerCentre, frame.GetBLK_y(marker - 4) + PlayerCentre};
}

bool Moves(const ClassFrame &a, const ClassFrame &b, int marker)
{
    return distance(CentreOf(a, marker), CentreOf(b, marker)) > StillWithin;
}

Possession PossessionIn(const ClassFrame &frame, const Possession &before, const ClassFrame *previous)
{
    if (before.holder && distanceToBall(frame, *before.holder) <= BallReach) {
        const Team team = TeamOf(*before.holder);
        int holder = *before.holder;
        if (previous && !Moves(*previous, frame, BallMarker))
            return {holder, team};
        for (int player = 0; player < PlayerCount; ++player)
            if (TeamOf(player) == team && distanceToBall(frame, player) < distanceToBall(frame, holder))
                holder = player;
        return {holder, team};
    }
    if (const std::optional<int> mate = nearestOf(frame, before.team))
        return {mate, before.team};
    if (const std::optional<int> opponent = nearestOf(frame, other(before.team)))
        return {opponent, other(before.team)};
    return {std::nullopt, before.team};
}

bool Carried(const Possession &inA, const Possession &inB)
{
    return inA.holder && inA.holder == inB.holder;
}

bool IsHandOff(const ClassFrame &b, const Possession &inA, const Possession &inB)
{
    if (!inA.holder || !inB.holder || *inA.holder == *inB.holder || TeamOf(*inA.holder) != TeamOf(*inB.holder))
        return false;
    return distance(CentreOf(b, *inA.holder), CentreOf(b, *inB.holder)) <= HandOffWithin;
}

std::optional<QPointF> ShotAt(const ClassFrame &b, const Possession &inB)
{
    if (inB.holder)
        return std::nullopt;
    const QPointF ball = CentreOf(b, BallMarker);
    for (QPointF rim : {TopRim, BottomRim})
        if (distance(ball, rim) <= RimReach)
            return rim;
    return std::nullopt;
}

std::optional<int> ScreenUser(const ClassFrame &b, const ClassFrame &c, int screener)
{
    if (screener < 0 || screener >= PlayerCount)
        return std::nullopt;
    const QPointF at = CentreOf(b, screener);
    if (distance(at, CentreOf(c, screener)) >= ScreenStaysWithin)
        return std::nullopt;
    const Team team = TeamOf(screener);
    bool defender = false;
    for (int player = 0; player < PlayerCount; ++player)
        if (TeamOf(player) != team
            && std::min(distance(CentreOf(b, player), at), distance(CentreOf(c, player), CentreOf(c, screener)))
                   <= ScreenBesideWithin)
            defender = true;
    if (!defender)
        return std::nullopt;
    std::optional<int> user;
    double nearest = ScreenPastWithin;
    for (int player = 0; player < PlayerCount; ++player) {
        if (player == screener || TeamOf(player) != team)
            continue;
        const Curve path = PathOf({nullptr, &b, &c, nullptr, {}, {}}, player);
        if (distance(path.from, path.to) < ShortestArrow)
            continue;
        // Past, not up to the screener nor away from them: the team-mate
        // comes nearer and goes away again.
        const double d = distance(nearestOnPath(path.points(16), at), at);
        const double ends = std::min(distance(path.from, at), distance(path.to, at));
        if (d <= nearest && ends >= d + MarkerWidth / 2) {
            user = player;
            nearest = d;
        }
    }
    return user;
}

Curve PathOf(const Move &move, int marker)
{
    const ClassFrame &a = *move.a;
    const ClassFrame &b = *move.b;
    Curve curve{CentreOf(a, marker), CentreOf(b, marker), {}, {}};
    if (!Moves(a, b, marker))
        return curve;
    if (move.before && Moves(*move.before, a, marker))
        curve.startVelocity = ThroughVelocity(CentreOf(*move.before, marker), curve.from, curve.to);
    if (move.after && Moves(b, *move.after, marker))
        curve.endVelocity = ThroughVelocity(curve.from, curve.to, CentreOf(*move.after, marker));
    return curve;
}

QList<Mark> ReadMove(const Move &move)
{
    const ClassFrame &a = *move.a;
    const ClassFrame &b = *move.b;
    QList<Mark> defence;
    QList<Mark> attack;
    for (int player = 0; player < PlayerCount; ++player) {
        std::optional<Mark> mark;
        const std::optional<int> userNow = ScreenUser(a, b, player);
        if (Moves(a, b, player)) {
            const Curve path = PathOf(move, player);
            const bool drawn = pathLength(path) >= ShortestArrow;
            const std::optional<int> userNext = move.after ? ScreenUser(b, *move.after, player) : std::nullopt;
            if (drawn && Carried(move.inA, move.inB) && *move.inA.holder == player)
                mark = Mark{player, Symbol::Dribble, false, false, path, {}};
            else if (drawn && userNext)
                mark = screenMark(move, b, *move.after, player, *userNext, false);
            else if (drawn)
                mark = Mark{player, Symbol::Run, false, false, path, {}};
            else if (userNow)
                mark = screenMark(move, a, b, player, *userNow, true);
        } else if (userNow) {
            mark = screenMark(move, a, b, player, *userNow, true);
        }
        if (!mark)
            continue;
        mark->defence = TeamOf(player) != move.inA.team;
        (mark->defence ? defence : attack).append(*mark);
    }

    QList<Mark> marks = defence + attack;
    if (Carried(move.inA, move.inB))
        return marks;
    const QPointF ballFrom = CentreOf(a, BallMarker);
    const QPointF ballTo = CentreOf(b, BallMarker);
    if (IsHandOff(b, move.inA, move.inB)) {
        const QPointF giver = CentreOf(b, *move.inA.holder);
        const QPointF taker = CentreOf(b, *move.inB.holder);
        // Team-mates who hand the ball over touch, so their midpoint lies
        // under the giver's disc, which the pictures paint over the marks:
        // the bars stand just clear of it, towards the taker.
        const double apart = distance(giver, taker);
        const double clear = std::min(apart, PlayerCentre + HandOffClearance);
        const QPointF meeting = apart > 0 ? giver + (taker - giver) * (std::max(apart / 2, clear) / apart) : giver;
        marks.append({BallMarker, Symbol::HandOff, false, false, {ballFrom, ballTo, {}, {}},
                      across(meeting, taker - giver, BarHalfLength)});
    } else if (!Moves(a, b, BallMarker)) {
        return marks;
    } else if (const std::optional<QPointF> rim = ShotAt(b, move.inB)) {
        marks.append({BallMarker, Symbol::Shot, false, false, {ballFrom, *rim, {}, {}}, {}});
    } else if (move.inA.holder != move.inB.holder || distance(ballFrom, ballTo) >= ShortestArrow) {
        marks.append({BallMarker, Symbol::Pass, false, false, {ballFrom, ballTo, {}, {}}, {}});
    }
    return marks;
}

} // namespace reading
