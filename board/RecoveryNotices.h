#pragma once

class QWidget;
class Recovery;

// Says once when the recovery file cannot keep the copy, and once when it
// can again, in the board's side window (toolkit/SideWindow.h): no modal
// box that would take the keys being typed, or come up over a dialog.
void SayRecoveryNotices(Recovery &recovery, QWidget *board);
