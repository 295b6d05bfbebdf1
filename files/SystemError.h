#pragma once

#include <QString>

// Why a call of the system failed, in Japanese, from its errno: "ディスクの
// 空き容量が足りません" for ENOSPC. An error without a text of its own is
// named by its symbol ("システムのエラー EXDEV"), never by the system's
// English description.
[[nodiscard]] QString SystemErrorText(int error);
