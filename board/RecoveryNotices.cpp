/*
 * Shows the recovery's two signals as dialog messages; the lambdas hold dialogs by reference, so
 * it must outlive context or recovery, whichever goes first.
 */
#include "board/RecoveryNotices.h"

#include "commands/Dialogs.h"
#include "commands/Recovery.h"

void SayRecoveryNotices(Recovery &recovery, Dialogs &dialogs, QObject *context)
{
    QObject::connect(&recovery, &Recovery::keepingFailed, context,
                     [&dialogs](const QString &why) { dialogs.ShowMessage(Recovery::FailedMessage(why)); });
    QObject::connect(&recovery, &Recovery::keepingResumed, context,
                     [&dialogs] { dialogs.ShowMessage(Recovery::ResumedMessage()); });
}
