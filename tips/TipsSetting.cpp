/*
 * Keeps the tips switch as text in the settings store.
 */
#include "tips/TipsSetting.h"

namespace {

const QString Key = QStringLiteral("Options/Show Tips at Startup");

} // namespace

namespace TipsSetting {

qint64 Read()
{
    const QString text = Settings::Text(Key).trimmed();
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    // "0" gives 0 and "-3" gives -3, while "yes" or a number beyond 64 bits gives 1.
    return isNumber ? value : 1;
}

WriteResult Write(bool show)
{
    return Settings::SetText(Key, show ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace TipsSetting
