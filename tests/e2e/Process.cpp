/*
 * Starts, watches and stops child processes for the end-to-end tests, and provides temporary files
 * for their output. Process spawns with posix_spawnp and caches the exit status once waitpid reaps
 * the child. On destruction it escalates from SIGTERM to SIGKILL. runCommand builds one Process
 * and waits for it.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

// The strings must outlive the result, which points into their buffers and ends with a null.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

int decodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // The child was ended by a signal, so SIGTERM (15) gives 143.
    return 128 + WTERMSIG(status);
}

}  // namespace

Process::Process(std::vector<std::string> argv, std::vector<std::string> environment,
                 const std::string& outputFile) {
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);  // later entries lose to earlier ones
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error becomes a copy of the opened standard output, so both land in the one
        // file.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);  // a group of its own, led by the child
    auto args = pointers(argv);
    auto env = pointers(environment);
    const int error = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
}

Process::~Process() {
    if (running()) {
        terminate();
        // Gives the child five seconds to end after SIGTERM before killing it, then waits up to
        // five more seconds.
        if (!waitForExit(std::chrono::seconds(5))) {
            kill(pid_, SIGKILL);
            waitForExit(std::chrono::seconds(5));
        }
    }
}

std::optional<int> Process::waitForExit(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Polls every 10 ms without blocking; once the child is reaped the status is cached, because
    // waitpid cannot report the same child twice.
    while (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = decodeStatus(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

// A zero deadline makes a single poll.
bool Process::running() { return !waitForExit(std::chrono::milliseconds(0)); }

// A negative pid addresses the whole group, and signal 0 only checks that some member exists.
bool Process::groupGone() const { return kill(-pid_, 0) != 0 && errno == ESRCH; }

void Process::terminate() {
    // No signal is sent once the child is reaped, as its pid may since belong to another process.
    if (!status_) kill(pid_, SIGTERM);
}

OutputFile::OutputFile() {
    char name[] = "/tmp/h8viewer-e2e-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    // Only the unique name is kept; the child reopens and truncates the file through its spawn
    // file actions.
    close(fd);
    path_ = name;
}

OutputFile::~OutputFile() { std::remove(path_.c_str()); }

std::string OutputFile::text() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runCommand(std::vector<std::string> argv, std::vector<std::string> environment) {
    Process process(std::move(argv), std::move(environment));
    const auto status = process.waitForExit(std::chrono::seconds(30));
    // -1 means the command did not end within 30 s; the Process destructor then stops it.
    return status ? *status : -1;
}

}  // namespace e2e
