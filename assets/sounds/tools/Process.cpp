/*
 * Starts programs with posix_spawnp and collects their exit status by process id. startProgram
 * does not wait, so several can run at once, and each id is then passed to succeeded a single
 * time.
 */
#include "Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace music {

pid_t startProgram(const std::vector<std::string>& arguments, std::string& error) {
    if (arguments.empty()) {
        error = "no program";
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (failed) {
        error = "cannot start " + arguments[0] + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

bool succeeded(pid_t pid) {
    int status = 0;
    // waitpid reaps the process, so a second call with the same id cannot succeed.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runProgram(const std::vector<std::string>& arguments, std::string& error) {
    const pid_t pid = startProgram(arguments, error);
    if (pid < 0) return false;
    if (succeeded(pid)) return true;
    error = arguments[0] + " failed";
    return false;
}

}  // namespace music
