#pragma once

#include "model/FrameStore.h"

#include <functional>

class Dialogs;
class Recovery;

// Ctrl+R: the newest unsaved copy of a run that is gone and that reads is
// handed to `replace` (which makes it the play, as one step), kept in this
// run's own copy, and only then removed. Newer copies that do not read are
// named with the load's reason and discarded if the coach says so; a copy
// older than its run's latest change says how much older. Whether a play
// was restored.
bool RestoreEarlier(Recovery &recovery, Dialogs &dialogs, const std::function<void(const FrameStore &)> &replace);
