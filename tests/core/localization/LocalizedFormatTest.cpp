/*
 * Tests filling a translated text with one value while treating the text itself as untrusted
 * format input. A text is filled when it has a single conversion of the accepted kind; with none
 * it is shown without a log line, and with anything else it is shown as written and logged once.
 * The three entry points differ in what they accept: a string, a number with a named conversion,
 * or an integer with either integer conversion.
 */
#include "core/localization/LocalizedFormat.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* text;
    const char* shown;
    size_t logLines;
};

// Filled with the application name: the texts of the consent pages.
TEST(LocalizedFormatTest, OnlyATextWithOneStringConversionIsFilled) {
    // A doubled percent sign is an escape, not a conversion: "100%% of %s" has one conversion and
    // gives "100% of Sword Cut". "50%%" has none, yet its escape is still reduced to one sign.
    const Case cases[] = {
        {"Welcome to %s!", "Welcome to Sword Cut!", 0},
        {"%s", "Sword Cut", 0},
        {"100%% of %s", "100% of Sword Cut", 0},
        {"%s is 100%% free", "Sword Cut is 100% free", 0},
        {"50%%", "50%", 0},
        {"No conversion here", "No conversion here", 0},
        {"", "", 0},
        // Anything else is shown as written, with one line, and never reaches printf.
        {"Level %d of %s", "Level %d of %s", 1},
        {"%d", "%d", 1},
        {"%s %s", "%s %s", 1},
        {"%n", "%n", 1},
        {"%s%n", "%s%n", 1},
        {"Done 100%", "Done 100%", 1},
        {"%", "%", 1},
        {"%10s", "%10s", 1},
        {"%i", "%i", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::LogCapture log;
        EXPECT_EQ(LocalizedFormat::withText(c.text, "Sword Cut"), c.shown);
        EXPECT_EQ(log.lines().size(), c.logLines);
        if (c.logLines) {
            // The log line quotes the text, so the faulty translation can be found from the log.
            EXPECT_EQ(log.count(std::string("\"") + c.text + "\""), 1u);
        }
    }
}

TEST(LocalizedFormatTest, TheFilledValueIsNotReadAsAFormat) {
    eng::LogCapture log;
    // The value goes in after the text has been read. A second formatting pass would shrink its %%
    // to % and act on its %n and %s.
    EXPECT_EQ(LocalizedFormat::withText("Hello %s", "%n%s%%"), "Hello %n%s%%");
    EXPECT_TRUE(log.lines().empty());
}

TEST(LocalizedFormatTest, NumbersFillTheirOwnConversion) {
    struct NumberCase {
        const char* text;
        char conversion;
        const char* shown;
        size_t logLines;
    };
    // The conversion in the text must be the very letter passed in: %i and %d would print -12
    // alike, yet asking for one when the text has the other leaves it unfilled and logs a line.
    const NumberCase cases[] = {
        {"Level %i", 'i', "Level -12", 0},
        {"%d%% done", 'd', "-12% done", 0},
        {"Level %i", 'd', "Level %i", 1},
        {"Level %d", 'i', "Level %d", 1},
        {"%i and %i", 'i', "%i and %i", 1},
        {"Level %s", 'i', "Level %s", 1},
        {"Level %i", 's', "Level %i", 1},
        {"Plain", 'i', "Plain", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with %" + c.conversion);
        eng::LogCapture log;
        EXPECT_EQ(LocalizedFormat::withNumber(c.text, c.conversion, -12), c.shown);
        EXPECT_EQ(log.lines().size(), c.logLines);
    }
}

// Whichever integer conversion the text uses is filled (a chapter number, say).
TEST(LocalizedFormat, AnIntegerGoesIntoTheTextsOneIntegerConversion) {
    struct Case {
        const char* text;
        const char* shown;
        size_t logLines;
    };
    // Here %i and %d are both accepted, but still just one of them in a text. In "%%d %i" the
    // first two signs are an escape, so the d after them is plain text and the result is "%d 7".
    const Case cases[] = {
        {"CHAPTER %i", "CHAPTER 7", 0},
        {"第%d章", "第7章", 0},
        {"100%% %d", "100% 7", 0},
        {"%%d %i", "%d 7", 0},
        {"%s", "%s", 1},
        {"%i %d", "%i %d", 1},
        {"%d%i", "%d%i", 1},
        {"%n", "%n", 1},
        {"50%", "50%", 1},
        {"CHAPTER", "CHAPTER", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::LogCapture log;
        // The letter is not passed in, so a translation may switch between %d and %i without a
        // change in the calling code.
        EXPECT_EQ(LocalizedFormat::withInteger(c.text, 7), c.shown);
        EXPECT_EQ(log.lines().size(), c.logLines);
    }
}

}  // namespace
