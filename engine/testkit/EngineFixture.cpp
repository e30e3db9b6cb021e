/*
 * Runs the engine without a window for tests and tools, reads drawn pixels back through OpenGL ES
 * and writes PNGs. The fixture owns a log capture and a session; the session resets the shared
 * Director, gives it a headless view and a running empty scene, and resets it again at the end.
 * Both act on that one Director, so two sessions alive at once would disturb each other. Pixel
 * reads see the framebuffer as it stands, so a change to the scene shows in them after the next
 * step.
 */
#include "engine/testkit/EngineFixture.h"

#include <GLES2/gl2.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLViewHeadless.h"
#include "engine/render/Image.h"

namespace eng::testkit {

// ---- HeadlessSession ----------------------------------------------------------------------------

HeadlessSession::HeadlessSession(int width, int height) {
    Director* d = Director::instance();
    d->reset();
    GLViewHeadless* view = GLViewHeadless::create(width, height);
    // Leaves ok_ false and scene_ null, a state the destructor copes with.
    if (!view) return;
    d->setView(view);
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  ResolutionPolicy::NO_BORDER);
    scene_ = Scene::create();
    // The session's own reference keeps scene_ valid even when a test replaces the running scene;
    // the destructor gives it back.
    scene_->retain();
    d->runWithScene(scene_);
    d->tick(0.0f);  // applies the scene change: the scene is running before the first step
    // Clears what the set-up left in the pool before the first step; the retain above keeps the
    // scene alive through this.
    AutoreleasePool::current().drain();
    ok_ = true;
}

HeadlessSession::~HeadlessSession() {
    // The drain comes last so that anything autoreleased during the reset is freed as well.
    if (scene_) scene_->release();
    Director::instance()->reset();
    AutoreleasePool::current().drain();
}

Director* HeadlessSession::director() const {
    return Director::instance();
}

GLView* HeadlessSession::view() const {
    return Director::instance()->view();
}

void HeadlessSession::step(int frames) {
    Director::instance()->stepFrames(frames);
}

// ---- Pixels -------------------------------------------------------------------------------------

Color4B readPixel(int x, int y) {
    // The zeros are the answer when GL rejects the read, because it then leaves the buffer
    // untouched.
    uint8_t p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

std::vector<Color4B> readFrame(int width, int height) {
    std::vector<Color4B> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows must follow each other without padding, whatever alignment was set before. At an
    // alignment of 8, a row of 3 pixels (12 bytes) would take 16, and the read would run past the
    // end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes straight into the vector, so Color4B has to stay four bytes in the order r, g, b,
    // a.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    return frame;
}

::testing::AssertionResult framesNear(const std::vector<Color4B>& actual, const std::vector<Color4B>& expected,
                                      int width, int tolerance) {
    // Only the pixel counts are compared, so 4 × 2 and 2 × 4 frames get past this check. The width
    // must be positive because the failure message divides by it.
    if (actual.size() != expected.size() || width <= 0)
        return ::testing::AssertionFailure() << "frames of " << actual.size() << " and " << expected.size()
                                             << " pixels";
    size_t differing = 0, first = 0;
    int largest = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        const Color4B& a = actual[i];
        const Color4B& e = expected[i];
        // A pixel's difference is that of its worst channel: (10, 20, 30, 255) against (12, 20,
        // 25, 255) gives 2, 0, 5, 0 and so 5.
        const int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
        if (d <= tolerance) continue;
        // The count is tested before it goes up, so first is set once, at the lowest differing
        // index.
        if (differing++ == 0) first = i;
        largest = std::max(largest, d);
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const size_t w = static_cast<size_t>(width);
    const Color4B& a = actual[first];
    const Color4B& e = expected[first];
    // The index becomes a place by remainder and quotient: at width 320, index 645 is (5, 2). The
    // row counts from the bottom for frames made by readFrame().
    return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance << " (up to "
                                         << largest << "), the first at (" << first % w << ", " << first / w
                                         << "): (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", "
                                         << int(a.a) << ") for (" << int(e.r) << ", " << int(e.g) << ", "
                                         << int(e.b) << ", " << int(e.a) << ")";
}

::testing::AssertionResult colorNear(const Color4B& a, const Color4B& e, int tolerance) {
    // The difference is taken as int so that it can go below zero: 3 against 5 is -2, which a
    // tolerance of 2 accepts.
    auto off = [&](uint8_t x, uint8_t y) {
        return std::abs(static_cast<int>(x) - static_cast<int>(y)) > tolerance;
    };
    if (off(a.r, e.r) || off(a.g, e.g) || off(a.b, e.b) || off(a.a, e.a)) {
        return ::testing::AssertionFailure()
               << "colour (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
               << "), expected (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ", " << int(e.a)
               << ") ±" << tolerance;
    }
    return ::testing::AssertionSuccess();
}

bool saveFramebufferPng(const std::string& path, int width, int height) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint8_t> topDown(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first and the PNG wants the top row first. At height 240, output
    // row 0 is taken from row 239.
    for (int y = 0; y < height; ++y) {
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride,
                    &topDown[static_cast<size_t>(y) * stride]);
    }
    return Image::savePng(path, width, height, topDown.data());
}

std::string outputFolder() {
    // An empty variable counts as unset, which also keeps dir non-empty for the back() call below.
    const char* env = std::getenv("GAME_TEST_OUTPUT");
    // Outside ctest, keep pictures out of the working folder (it may be the repository).
    std::string dir = env && *env ? std::string(env)
                                  : (std::filesystem::temp_directory_path() / "slicer-test-output").string();
    // With an error code the call does not throw; a folder that cannot be made shows up later,
    // when a picture is saved there.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (dir.back() != '/') dir += '/';
    return dir;
}

// ---- Fixture pictures ---------------------------------------------------------------------------

bool writePng(const std::string& path, int width, int height, const std::function<Color4B(int, int)>& fn) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are asked for row by row from the top and left to right, so a function that
            // keeps state sees a fixed order.
            Color4B c = fn(x, y);
            uint8_t* o =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = c.a;
        }
    }
    return Image::savePng(path, width, height, px.data());
}

bool writeSolidPng(const std::string& path, int width, int height, const Color4B& color) {
    return writePng(path, width, height, [&](int, int) { return color; });
}

bool writeQuadrantsPng(const std::string& path, int width, int height, const Color4B& topLeft,
                       const Color4B& topRight, const Color4B& bottomLeft, const Color4B& bottomRight) {
    return writePng(path, width, height, [&](int x, int y) {
        // Halves round down: at width 5 the left part is columns 0 and 1, the right part columns 2
        // to 4.
        const bool left = x < width / 2, top = y < height / 2;
        return top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
    });
}

// ---- EngineFixture ------------------------------------------------------------------------------

EngineFixture::EngineFixture(int width, int height) : width_(width), height_(height) {}

EngineFixture::~EngineFixture() = default;

void EngineFixture::SetUp() {
    // The capture starts before the session so that it also covers set-up, and TearDown() drops it
    // last.
    logs_ = std::make_unique<LogCapture>(true);
    session_ = std::make_unique<HeadlessSession>(width_, height_);
    // A fatal failure here makes GoogleTest skip the test body but still call TearDown().
    ASSERT_TRUE(session_->ok()) << "no headless GL view";
}

void EngineFixture::TearDown() {
    // The engine shuts down while the temporary folder and its search path are still in place.
    session_.reset();
    // An empty tempDir_ means tempDir() never changed the Files settings, so there is nothing to
    // restore.
    if (!tempDir_.empty()) {
        // Paths go back before the folder is deleted, so Files::shared() does not keep pointing at
        // a folder that is gone.
        Files::shared().setSearchPaths(savedSearchPaths_);
        Files::shared().setWritablePath(savedWritablePath_);
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
        tempDir_.clear();
    }
    logs_.reset();
}

Director* EngineFixture::director() const {
    return Director::instance();
}

Scene* EngineFixture::scene() const {
    // Null before SetUp(), after TearDown() and when no view could be made.
    return session_ ? session_->scene() : nullptr;
}

void EngineFixture::step(int frames) {
    Director::instance()->stepFrames(frames);
}

::testing::AssertionResult EngineFixture::pixelNear(int x, int y, const Color4B& expected,
                                                    int tolerance) const {
    auto r = colorNear(readPixel(x, y), expected, tolerance);
    // The place is added to failures alone; a success passes through unchanged.
    if (!r) r << " at pixel (" << x << ", " << y << ")";
    return r;
}

std::string EngineFixture::dumpFrame(const std::string& name) const {
    std::string path = outputFolder() + name + ".png";
    return saveFramebufferPng(path, width_, height_) ? path : std::string();
}

const std::string& EngineFixture::tempDir() {
    if (tempDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        // mkdtemp() overwrites the six X characters in place, so it needs a writable buffer ending
        // in a zero byte.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // On failure tempDir_ stays empty and Files is untouched: the caller gets an empty string
        // and the next call tries again.
        if (mkdtemp(buf.data())) {
            tempDir_ = std::string(buf.data()) + "/";
            Files& files = Files::shared();
            auto paths = files.searchPaths();
            // The first search path is left out of the saved list: {A, B, C} saves {B, C}. The
            // test for an empty list keeps the iterator from passing its end.
            savedSearchPaths_.assign(paths.begin() + (paths.empty() ? 0 : 1), paths.end());
            savedWritablePath_ = files.writablePath();
            files.setWritablePath(tempDir_);
            files.addSearchPath(tempDir_);
        }
    }
    return tempDir_;
}

}  // namespace eng::testkit
