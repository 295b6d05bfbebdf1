#include "board/RecoveryNotices.h"

#include "dialogs/Dialogs.h"
#include "recovery/Recovery.h"

void SayRecoveryNotices(Recovery &recovery, Dialogs &dialogs, QObject *context)
{
    QObject::connect(&recovery, &Recovery::keepingFailed, context,
                     [&dialogs](const QString &why) { dialogs.ShowMessage(Recovery::FailedMessage(why)); });
    QObject::connect(&recovery, &Recovery::keepingResumed, context,
                     [&dialogs] { dialogs.ShowMessage(Recovery::ResumedMessage()); });
}
