#pragma once

#include <string>
#include <vector>

// A program run to its end with its output collected, or killed once it has
// run for timeoutSeconds.
struct ProcessResult {
    int status = -1; // exit status, -1 when it did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
    long maxResidentKilobytes = 0; // its peak resident memory
};

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds);
