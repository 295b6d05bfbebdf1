#pragma once

// The pictures' layout: how much of an exported picture the court's outer
// lines cover, for a half-court and a full-court play at 1920 x 1080 and
// 1080 x 1920, with captions, each beside the court alone filling the
// picture (its floor: no caption) and the old upright layout's share.
void RunCourtShare();
