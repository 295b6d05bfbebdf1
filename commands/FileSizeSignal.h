#pragma once

// Under a file size limit (ulimit -f) the system kills a program whose
// write passes it, with SIGXFSZ, and the unsaved play would be gone. Called
// once at start: the signal is ignored, so such a write fails with EFBIG and
// the save reports it.
void IgnoreFileSizeSignal();
