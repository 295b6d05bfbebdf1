#pragma once

class Dialogs;
class QObject;
class Recovery;

// Says once when the recovery file cannot keep the copy, and once when it
// can again, for as long as `context` lives.
void SayRecoveryNotices(Recovery &recovery, Dialogs &dialogs, QObject *context);
