/*
 * Restores an unsaved play through a scratch store: the search fills `restored`, and the caller's
 * play changes only through `replace`, once a readable copy is found.
 */
#include "commands/RestoreEarlier.h"

#include "commands/Dialogs.h"
#include "commands/Recovery.h"

bool RestoreEarlier(Recovery &recovery, Dialogs &dialogs, const std::function<void(const FrameStore &)> &replace)
{
    FrameStore restored;
    restored.CreateFrames();
    QList<Recovery::Damaged> damaged;
    const std::optional<Recovery::Earlier> copy = recovery.NewestReadable(restored, damaged);
    // Asked before `copy` is checked, so damaged copies can be discarded even when there is
    // nothing to restore.
    if (!damaged.isEmpty() && dialogs.AskYesNo(Recovery::DamagedQuestion(damaged)))
        for (const Recovery::Damaged &d : damaged)
            Recovery::Remove(d.copy);
    if (!copy)
        return false;
    replace(restored);
    if (recovery.WriteNow().isEmpty())
        Recovery::Remove(*copy);
    if (const QString older = Recovery::OlderNote(*copy); !older.isEmpty())
        dialogs.ShowMessage(older);
    return true;
}
