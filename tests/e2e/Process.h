#pragma once
// A child process for the end-to-end tests: started with extra environment in a process group of
// its own, waited for with a deadline, and killed when the test lets go of it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class Process {
public:
    // Runs `argv` with `environment` ("NAME=value") added to this process's own. Standard output
    // and error go to `outputFile` when given.
    Process(std::vector<std::string> argv, std::vector<std::string> environment = {},
            const std::string& outputFile = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The exit status once the process has ended within `deadline`; nothing if it is still running.
    // A process ended by a signal reports 128 + the signal's number.
    std::optional<int> waitForExit(std::chrono::milliseconds deadline);
    bool running();
    // Whether no process is left in its process group: it has ended, and nothing that it started
    // stayed behind.
    bool groupGone() const;
    void terminate();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A temporary file to catch a child's standard output and error in; removed when it goes.
class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& path() const { return path_; }
    std::string text() const;  // what has been written to it so far

private:
    std::string path_;
};

// Runs a command to its end (at most 30 s) and returns its exit status.
int runCommand(std::vector<std::string> argv, std::vector<std::string> environment = {});

}  // namespace e2e
