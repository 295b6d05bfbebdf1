// Compiled only by the layering tests, which expect it to fail: a library
// below the Widgets ones must not see their headers.
#include PROBE_HEADER
