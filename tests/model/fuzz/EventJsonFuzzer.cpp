// libFuzzer target for the event JSON readers: any bytes as an operation-like event's text, as an
// offer's, as an operation's with its rules, ranking and maps, as an operation's content file, and
// as the records read from the root and its elements (tests/model/events/seeds holds the seeds; the
// suite runs them as a plain test). Built by scripts/fuzz.sh (clang).
#include "../events/EventReadersInput.h"

#include "engine/base/Log.h"
#include "model/world/WorldManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Made once: a world manager whose database file is never copied (no such resource) for "now",
// and a remote-resources folder that is only looked at.
struct Setting {
    Setting() {
        char pattern[] = "/tmp/event-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        folder = pattern;
        ProgressDatabase::Options options;
        options.path = folder + "/database.sqlite";
        options.resourceName = "no-such-resource.sqlite";
        world = new WorldManager(options);
        WorldManager::setSharedInstance(world);
        resources = new RemoteResourcesManager(folder + "/remote-resources/");
    }
    std::string folder;
    WorldManager* world;
    RemoteResourcesManager* resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* setting = [] {
        eng::LogCapture quiet;
        return new Setting();
    }();
    eng::LogCapture quiet;
    eventinput::readAll(std::string(reinterpret_cast<const char*>(data), size), *setting->resources);
    return 0;
}
