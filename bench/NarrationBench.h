#pragma once

// The narrated video's row: a recording of 60 s (a step every 4 s gliding
// for a second, a stroke of the pen every 10 s cleared 3 s later, a voice
// of 60 s) drawn as a 1920 x 1080 MP4 with AAC, `runs` times; the median
// against the recording's length (target: 5x real time or faster).
void RunNarratedExport(int runs);
