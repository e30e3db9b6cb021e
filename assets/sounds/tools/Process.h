#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starting a program by its argument vector, never through a shell.
namespace music {

// Starts arguments[0] (looked up on the PATH) with the arguments; its process id, or -1 with
// `error` set.
pid_t startProgram(const std::vector<std::string>& arguments, std::string& error);
// Waits for the process; true when it exited with status 0.
bool succeeded(pid_t pid);
// Starts the program and waits for it.
bool runProgram(const std::vector<std::string>& arguments, std::string& error);

}  // namespace music
