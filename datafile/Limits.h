#pragma once

#include <QtGlobal>

// What a data file may hold. The reader refuses a file beyond these limits,
// so the writer refuses to write one: whatever is saved can be loaded again.
// A comment of a megabyte is already far beyond any play; the file limit
// bounds what the reader holds before it can refuse.
namespace DataFileLimits {

// The bytes of one field as the file holds it in code page 932, without its
// enclosing quotes and with a doubled quote counted once.
inline constexpr qsizetype MaxFieldBytes = qsizetype(1) << 20;

// The bytes of the whole file.
inline constexpr qint64 MaxFileBytes = qint64(32) << 20;

} // namespace DataFileLimits
