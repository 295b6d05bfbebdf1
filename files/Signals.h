#pragma once

// Under a file size limit (ulimit -f) the system kills a program whose
// write passes it, with SIGXFSZ, and the unsaved play would be gone. Called
// once at start: the signal is ignored, so such a write fails with EFBIG and
// the writer reports it.
void IgnoreFileSizeSignal();

// For a run that only writes an output (the command line's export): after
// SIGINT, SIGTERM or SIGHUP every write of an OutputFile fails with
// OutputFile::StoppedText(), so that the output's temporary is removed and
// the caller can end with that line. A second such signal ends the program
// at once, as it would without this.
void StopWritingOnSignals();
[[nodiscard]] bool WritingStopped();
