#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program run to its end with its output collected, or killed once it has
// run for timeoutSeconds.
struct ProcessResult {
    int status = -1; // exit status, -1 when it did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
    long maxResidentKilobytes = 0; // its peak resident memory
    int signal = 0;                // the signal that ended it, 0 when none did
};

// inChild runs in the child just before the program starts (limits, user
// ids, another standard output); whileRunning runs in the parent every few
// milliseconds while the child runs, given its process id.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds,
                         const std::function<void()>& inChild = {},
                         const std::function<void(pid_t)>& whileRunning = {});

// Stops the child and returns once it has stopped (or ended): kill alone
// returns while the child may still run on another core, in the middle of a
// write.
void StopProcess(pid_t child);
