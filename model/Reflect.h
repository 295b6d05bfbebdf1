#pragma once

class FrameStore;

// Whole-play turns of the court, over frames 1 to 255. Names and comments
// stay; frame 0, the starting line-up, stays; and so does a marker that
// stands at its start-up spot beside the court in a frame (the bench), with
// its facing, so that both turns are their own inverse. A marker that would
// leave the board is held at its edge as a drag holds it (BoardLimits.h).
namespace reflect {

// Left to right about the court's long axis, x = 3000 twips through the
// markers' centres: facing k becomes (12 - k) mod 12.
void MirrorLeftRight(FrameStore &store);

// Half a turn onto the other half: about the point halfway between the two
// baskets (3000, 5160), so that each basket lands on the other and so do the
// end lines; the centre line, at 5040 rather than 5160, lands 240 twips
// beyond itself (a marker on it ends up just inside the other half). Facing
// k becomes (k + 6) mod 12.
void TurnToOtherHalf(FrameStore &store);

} // namespace reflect
