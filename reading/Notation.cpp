/*
 * Turns two neighbouring frames into the marks that draw the move between them. ReadMove goes
 * through the players first, taking each one's curve from PathOf and testing it against the
 * screens found by ScreenSetBy, and then gives the ball at most one mark. It reads possession from
 * the Move it is handed: PossessionIn works that out beforehand, frame by frame in order, since
 * each result needs the one before. Nothing is kept between calls, so the same frames and
 * possessions give the same marks.
 */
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

// The nearest player of `team` who has the ball within reach; ties go to
// the first in the board's order.
std::optional<int> nearestOf(const ClassFrame &frame, Team team, const ClassFrame *previous, const ClassFrame *next)
{
    std::optional<int> nearest;
    double best = 0;
    for (int player = 0; player < PlayerCount; ++player) {
        if (TeamOf(player) != team || !InReach(frame, player, previous, next))
            continue;
        const double d = distanceToBall(frame, player);
        // The first candidate enters whatever its distance, as best still holds 0; later ones must
        // be strictly nearer, which leaves a tie with the lower index.
        if (!nearest || d < best) {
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
    // Sums 16 chords, so a curved way counts for more than the straight distance between its ends.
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
        // Clamping keeps the foot of the perpendicular on the segment: with a at (0,0), the next
        // point at (100,0) and `point` at (130,40), u is 1.3, cut to 1, giving (100,0). A segment
        // of no length takes u = 0, which avoids dividing by zero.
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
    // A zero vector has no direction, so it becomes straight up the board (y grows downwards);
    // callers can rely on a length of 1.
    return l > 0 ? v / l : QPointF(0, -1);
}

// A bar of `halfLength` across `direction`, centred on `at`.
QLineF across(QPointF at, QPointF direction, double halfLength)
{
    const QPointF d = unit(direction);
    // The direction turned a quarter: facing (0,-1) gives normal (1,0), a level bar.
    const QPointF normal(-d.y(), d.x());
    return QLineF(at - normal * halfLength, at + normal * halfLength);
}

constexpr double BarHalfLength = 0.4 * MarkerWidth;
// How far beyond the giver's disc the hand-off's bars stand.
constexpr double HandOffClearance = MarkerWidth / 4;
// A standing screener's stroke reaches just past the disc.
constexpr double StandingStroke = 0.85 * MarkerWidth;

// The nearest point of segment ab to `point`.
QPointF nearestOnSegment(QPointF a, QPointF b, QPointF point)
{
    return nearestOnPath({a, b}, point);
}

// Where the screener at `at` faces: towards the nearest point of the
// screened defender's way from b to c, or where he stands when that way
// runs through the screener, else towards the user's path.
QPointF facingOf(const ClassFrame &b, const ClassFrame &c, QPointF at, const Screen &screen)
{
    // Each fallback is for a target too close to `at` to give a steady direction, StillWithin
    // being the limit.
    const QPointF onWay = nearestOnSegment(CentreOf(b, screen.defender), CentreOf(c, screen.defender), at);
    if (distance(onWay, at) > StillWithin)
        return unit(onWay - at);
    if (distance(CentreOf(b, screen.defender), at) > StillWithin)
        return unit(CentreOf(b, screen.defender) - at);
    // With no frames before or after, PathOf returns a straight line, the same one ScreenSetBy
    // judged the user by.
    const QList<QPointF> userPath = PathOf({nullptr, &b, &c, nullptr, {}, {}}, screen.user).points(16);
    return unit(nearestOnPath(userPath, at) - at);
}

// The screener's mark in a→b of a screen set in b→c: his run ending in a
// bar, or a short stroke and bar when he stands; the bar faces the
// screened defender.
Mark screenMark(const Move &move, const ClassFrame &b, const ClassFrame &c, int screener, const Screen &screen,
                bool standing)
{
    // Here b is the frame in which the screen stands: the end of the move for a screener who
    // arrives, but its start for one already standing, for whom ReadMove passes the move's own a
    // and b.
    const QPointF at = CentreOf(b, screener);
    const QPointF facing = facingOf(b, c, at, screen);
    Mark mark;
    mark.marker = screener;
    mark.symbol = Symbol::Screen;
    if (standing) {
        mark.standing = true;
        // The stroke is 306 twips from the centre, so 126 show beyond the disc's radius of 180.
        mark.path = {at, at + facing * StandingStroke, {}, {}};
    } else {
        mark.path = PathOf(move, screener);
    }
    // Needs mark.path set first, because the bar sits at its end.
    mark.bar = across(mark.path.to, facing, BarHalfLength);
    mark.screen = screen;
    return mark;
}

} // namespace

QPointF CentreOf(const ClassFrame &frame, int marker)
{
    if (marker == BallMarker)
        return {frame.GetBall_x() + BallCentre, frame.GetBall_y() + BallCentre};
    if (marker < 5)
        return {frame.GetRED_x(marker + 1) + PlayerCentre, frame.GetRED_y(marker + 1) + PlayerCentre};
    // Board index to the frame's 1-based numbering: marker 5 is black 1, marker 9 black 5. The
    // index is not checked.
    return {frame.GetBLK_x(marker - 4) + PlayerCentre, frame.GetBLK_y(marker - 4) + PlayerCentre};
}

bool Moves(const ClassFrame &a, const ClassFrame &b, int marker)
{
    return distance(CentreOf(a, marker), CentreOf(b, marker)) > StillWithin;
}

bool MovesWith(const ClassFrame &a, const ClassFrame &b, int player)
{
    const QPointF step = CentreOf(b, player) - CentreOf(a, player);
    const QPointF ballStep = CentreOf(b, BallMarker) - CentreOf(a, BallMarker);
    // For example, a player who moves 400 while the ball moves 300 the same way differs by 100,
    // within the 180 allowed, so the ball is his if it is within 720 of him in both frames.
    return distance(step, {}) >= MarkerWidth && distance(step, ballStep) <= DribbleTolerance
           && distanceToBall(a, player) <= DribbleReach && distanceToBall(b, player) <= DribbleReach;
}

bool InReach(const ClassFrame &frame, int player, const ClassFrame *previous, const ClassFrame *next)
{
    // Near a rim the plain reach drops from 510 to 330, but a ball moving with the player still
    // counts at the longer dribbling distance.
    const double reach = AtRim(frame) ? TouchingReach : BallReach;
    return distanceToBall(frame, player) <= reach || (previous && MovesWith(*previous, frame, player))
           || (next && MovesWith(frame, *next, player));
}

Possession PossessionIn(const ClassFrame &frame, const Possession &before, const ClassFrame *previous,
                        const ClassFrame *next)
{
    if (before.holder && InReach(frame, *before.holder, previous, next)) {
        const Team team = TeamOf(*before.holder);
        int holder = *before.holder;
        // Without a previous frame it is unknown whether the ball moved, so the nearer team-mate
        // is looked for.
        if (previous && (!Moves(*previous, frame, BallMarker) || MovesWith(*previous, frame, holder)))
            return {holder, team};
        // Comparing with the holder found so far ends on the nearest team-mate; one exactly as
        // near as the holder takes nothing.
        for (int player = 0; player < PlayerCount; ++player)
            if (TeamOf(player) == team && distanceToBall(frame, player) <= BallReach
                && distanceToBall(frame, player) < distanceToBall(frame, holder))
                holder = player;
        return {holder, team};
    }
    // The team in possession is asked first, so a team-mate 500 away gets the ball before an
    // opponent 340 away.
    if (const std::optional<int> mate = nearestOf(frame, before.team, previous, next))
        return {mate, before.team};
    if (const std::optional<int> opponent = nearestOf(frame, other(before.team), previous, next))
        return {opponent, other(before.team)};
    // The team is kept while the ball is in flight, so that the next frame again favours the
    // passer's side.
    return {std::nullopt, before.team};
}

bool Carried(const Possession &inA, const Possession &inB)
{
    // Two empty holders compare equal, so the first test is what keeps a loose ball from counting
    // as carried.
    return inA.holder && inA.holder == inB.holder;
}

bool IsHandOff(const ClassFrame &b, const Possession &inA, const Possession &inB)
{
    if (!inA.holder || !inB.holder || *inA.holder == *inB.holder || TeamOf(*inA.holder) != TeamOf(*inB.holder))
        return false;
    return distance(CentreOf(b, *inA.holder), CentreOf(b, *inB.holder)) <= HandOffWithin;
}

std::optional<QPointF> AtRim(const ClassFrame &frame)
{
    const QPointF ball = CentreOf(frame, BallMarker);
    // The rims are 8960 twips apart, so at most one can be in reach and their order does not
    // matter.
    for (QPointF rim : {TopRim, BottomRim})
        if (distance(ball, rim) <= RimReach)
            return rim;
    return std::nullopt;
}

std::optional<QPointF> ShotAt(const ClassFrame &b, const Possession &inB)
{
    return inB.holder ? std::nullopt : AtRim(b);
}

int DefenderOf(const ClassFrame &frame, int player)
{
    int defender = -1;
    double best = 0;
    for (int other = 0; other < PlayerCount; ++other) {
        if (TeamOf(other) == TeamOf(player))
            continue;
        const double d = distance(CentreOf(frame, other), CentreOf(frame, player));
        if (defender < 0 || d < best) {
            defender = other;
            best = d;
        }
    }
    return defender;
}

std::optional<Screen> ScreenSetBy(const ClassFrame &b, const ClassFrame &c, int screener, Team team,
                                  const ClassFrame *guarded)
{
    if (screener < 0 || screener >= PlayerCount || TeamOf(screener) != team)
        return std::nullopt;
    const QPointF at = CentreOf(b, screener);
    if (distance(at, CentreOf(c, screener)) >= ScreenStaysWithin)
        return std::nullopt;
    std::optional<Screen> screen;
    // Starts as the limit for passing the screener and shrinks to the best user's distance, so one
    // variable serves both tests.
    double nearest = ScreenPastWithin;
    for (int user = 0; user < PlayerCount; ++user) {
        if (user == screener || TeamOf(user) != team)
            continue;
        const Curve path = PathOf({nullptr, &b, &c, nullptr, {}, {}}, user);
        if (distance(path.from, path.to) < ShortestArrow)
            continue;
        // Off the screener's shoulder and on past or away from him, not up
        // to him.
        const double d = distance(nearestOnPath(path.points(16), at), at);
        // A path passing 300 from the screener must end at least 480 from him; ending at 450 it
        // counts as running up to him.
        if (d > nearest || distance(path.to, at) < d + MarkerWidth / 2)
            continue;
        // Only the choice of defender comes from the earlier frame; his places are then measured
        // in b and c.
        const int defender = DefenderOf(guarded ? *guarded : b, user);
        const QPointF from = CentreOf(b, defender);
        const bool beside = distance(from, at) <= ScreenBesideWithin
                            || distance(CentreOf(c, defender), CentreOf(c, screener)) <= ScreenBesideWithin;
        const bool onWay = distance(nearestOnSegment(from, path.to, at), at) <= ScreenOnWayWithin;
        if (beside && onWay) {
            screen = Screen{user, defender};
            nearest = d;
        }
    }
    return screen;
}

Curve PathOf(const Move &move, int marker)
{
    const ClassFrame &a = *move.a;
    const ClassFrame &b = *move.b;
    Curve curve{CentreOf(a, marker), CentreOf(b, marker), {}, {}};
    // A marker that shifts by no more than StillWithin gets no velocities, so it cannot swing out
    // on a curve while standing.
    if (!Moves(a, b, marker))
        return curve;
    if (move.before && Moves(*move.before, a, marker))
        curve.startVelocity = ThroughVelocity(CentreOf(*move.before, marker), curve.from, curve.to);
    // The next move computes its start velocity from these same three places, so the two curves
    // join without a jump in speed or direction. Three places evenly spaced by 600 in a line give
    // exactly 600.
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
        // Standing, the screener came in the move before, or was there.
        const bool came = move.before && Moves(*move.before, a, player);
        const std::optional<Screen> screenNow
            = ScreenSetBy(a, b, player, move.inA.team, came ? move.before : &a);
        if (Moves(a, b, player)) {
            const Curve path = PathOf(move, player);
            // Measured along the curve, so a player who bends back near his start can still get an
            // arrow.
            const bool drawn = pathLength(path) >= ShortestArrow;
            const std::optional<Screen> screenNext
                = move.after ? ScreenSetBy(b, *move.after, player, move.inB.team, &a) : std::nullopt;
            // The dribble is tested first, so a ball handler who also ends in a screen shows only
            // the zigzag. Carried has already ensured that the holder is set before it is read.
            if (drawn && Carried(move.inA, move.inB) && *move.inA.holder == player)
                mark = Mark{player, Symbol::Dribble, false, false, path, {}};
            else if (drawn && screenNext)
                mark = screenMark(move, b, *move.after, player, *screenNext, false);
            else if (drawn)
                mark = Mark{player, Symbol::Run, false, false, path, {}};
            else if (screenNow)
                mark = screenMark(move, a, b, player, *screenNow, true);
        } else if (screenNow) {
            mark = screenMark(move, a, b, player, *screenNow, true);
        }
        if (!mark)
            continue;
        // Judged by who had the ball in a, so a change of possession during the move does not swap
        // the sides.
        mark->defence = TeamOf(player) != move.inA.team;
        (mark->defence ? defence : attack).append(*mark);
    }

    QList<Mark> marks = defence + attack;
    // A carried ball gets no mark of its own; the holder's dribble stands for it.
    if (Carried(move.inA, move.inB))
        return marks;
    const QPointF ballFrom = CentreOf(a, BallMarker);
    const QPointF ballTo = CentreOf(b, BallMarker);
    // Tested before the ball's standstill, so a hand-off with a resting ball still gets its bars.
    if (IsHandOff(b, move.inA, move.inB)) {
        const QPointF giver = CentreOf(b, *move.inA.holder);
        const QPointF taker = CentreOf(b, *move.inB.holder);
        // Team-mates who hand the ball over touch, so their midpoint lies
        // under the giver's disc, which the pictures paint over the marks:
        // the bars stand just clear of it, towards the taker.
        const double apart = distance(giver, taker);
        const double clear = std::min(apart, PlayerCentre + HandOffClearance);
        // With centres 360 apart the midpoint is 180 from the giver, at his disc's edge, so 270 is
        // used; at 200 apart the limit puts the bars on the taker's centre. Coinciding centres
        // skip the division.
        const QPointF meeting = apart > 0 ? giver + (taker - giver) * (std::max(apart / 2, clear) / apart) : giver;
        marks.append({BallMarker, Symbol::HandOff, false, false, {ballFrom, ballTo, {}, {}},
                      across(meeting, taker - giver, BarHalfLength)});
    } else if (!Moves(a, b, BallMarker)) {
        return marks;
    } else if (const std::optional<QPointF> rim = ShotAt(b, move.inB)) {
        // The arrow ends at the rim's centre, not where the ball was placed near it.
        marks.append({BallMarker, Symbol::Shot, false, false, {ballFrom, *rim, {}, {}}, {}});
    } else if (move.inA.holder != move.inB.holder || distance(ballFrom, ballTo) >= ShortestArrow) {
        // A change of holder is drawn however short, once past StillWithin; otherwise the ball
        // must travel a full disc, 360.
        marks.append({BallMarker, Symbol::Pass, false, false, {ballFrom, ballTo, {}, {}}, {}});
    }
    return marks;
}

} // namespace reading
