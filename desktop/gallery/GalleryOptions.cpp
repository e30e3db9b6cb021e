/*
 * Walks the command line once, keeps the values of its own two options and passes the other
 * arguments on in their order. valueOf() tests one argument against one option name and moves the
 * index when the value is the next argument. A repeated option replaces the earlier value, and the
 * first error ends the walk.
 */
#include "gallery/GalleryOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace gallery {

namespace {

// The value of `name` at argv[i] ("--name value" or "--name=value"); advances i past it.
bool valueOf(const char* name, int argc, const char* const* argv, int& i, bool& matched, std::string& value,
             std::string& error) {
    const size_t length = std::strlen(name);
    const char* argument = argv[i];
    matched = false;
    // Only a prefix test; the character after it decides. "--shower" passes here but is left
    // unmatched below.
    if (std::strncmp(argument, name, length) != 0) return true;
    if (argument[length] == '=') {
        matched = true;
        value = argument + length + 1;
    } else if (argument[length] == '\0') {
        matched = true;
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--show --headless" asks for a
        // component named "--headless".
        value = argv[++i];
    } else {
        return true;
    }
    // Reached by "--show=" as well as by an empty argument after "--show".
    if (value.empty()) {
        error = std::string(name) + " needs a value";
        return false;
    }
    return true;
}

}  // namespace

bool GalleryOptions::take(int argc, const char* const* argv, std::vector<const char*>& rest, std::string& error) {
    rest.clear();
    if (argc > 0) rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        bool matched = false;
        std::string value;
        if (!valueOf("--show", argc, argv, i, matched, value, error)) return false;
        if (matched) {
            show = value;
            continue;
        }
        if (!valueOf("--seed", argc, argv, i, matched, value, error)) return false;
        if (matched) {
            char* end = nullptr;
            // strtoul() leaves errno alone on success, so an old value would look like an
            // overflow.
            errno = 0;
            const unsigned long number = std::strtoul(value.c_str(), &end, 10);
            // strtoul() accepts "-1" and wraps it round, hence the test for the sign. "12x" stops
            // at the x, and 4294967296 fits a 64-bit long but not the 32-bit seed.
            if (errno != 0 || !end || *end != '\0' || value[0] == '-' || number > 0xffffffffUL) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
                return false;
            }
            seeded = true;
            seed = static_cast<uint32_t>(number);
            continue;
        }
        rest.push_back(argv[i]);
    }
    return true;
}

const char* GalleryOptions::usage() {
    return "Component gallery:\n"
           "  --show NAME        after the launch's managers, open the component NAME on a plain scene\n"
           "                     instead of the home screen (an unknown name lists the names)\n"
           "  --seed N           seed the shared random engine with N first\n";
}

}  // namespace gallery
