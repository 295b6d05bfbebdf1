#include "board/RecoveryNotices.h"

#include "dialogs/Dialogs.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryText.h"

void SayRecoveryNotices(Recovery &recovery, Dialogs &dialogs, QObject *context)
{
    QObject::connect(&recovery, &Recovery::keepingFailed, context,
                     [&dialogs](const RecoveryFault &fault) { dialogs.ShowMessage(RecoveryText::Failed(fault)); });
    QObject::connect(&recovery, &Recovery::keepingResumed, context,
                     [&dialogs] { dialogs.ShowMessage(RecoveryText::Resumed()); });
}
