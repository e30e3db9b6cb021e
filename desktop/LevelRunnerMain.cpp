// level_runner: plays one level headless and prints what happened (level_runner --help).
#include "desktop/runner/LevelRunner.h"

int main(int argc, char** argv) {
    return runner::runMain(argc, argv);
}
