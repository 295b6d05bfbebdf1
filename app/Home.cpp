/*
 * Fills an unset or empty HOME from the user's passwd entry, if that names a folder.
 */
#include "app/Home.h"

#include <QByteArray>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

void TakeHomeFromAccount()
{
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return;
    if (const passwd *account = getpwuid(getuid()); account && account->pw_dir && *account->pw_dir)
        qputenv("HOME", QByteArray(account->pw_dir));
}
