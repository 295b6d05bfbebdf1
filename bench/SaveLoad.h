#pragma once

#include <vector>

struct SaveLoadRuns {
    std::vector<double> saveMs;       // WriteDataFile
    std::vector<double> encodeMs;     // EncodeDataFile, the part of the save before the file
    std::vector<double> loadMs;       // ReadDataFile
    std::vector<double> plainSaveMs;  // EncodeCp932 of the file's text, write, fdatasync, rename, fsync of the folder
    std::vector<double> plainLoadMs;  // QFile read + DecodeCp932 of the bytes
    long long fileBytes = 0;
    bool ok = true;
};

// Saves and loads a full play `runs` times in a temporary folder, each step
// next to its floor.
SaveLoadRuns MeasureSaveLoad(int runs);
