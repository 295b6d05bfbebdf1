/*
 * Hands each libFuzzer input to CheckDataFileWrite and aborts the process when it reports a break.
 */
#include "FuzzMain.h"
#include "Oracles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    abortIfBroken(CheckDataFileWrite(bytes));
    return 0;
}
