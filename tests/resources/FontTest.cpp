// The fonts the build copied into its folder: they load through the engine's font code, cover every
// character of the tables shown in them, and draw.
#include "ResourceTestKit.h"

#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/text/Utf8.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char kHanzi[] = "fonts/hanzi2.TTF";
const char kBold[] = "fonts/HelveticaNeueCondensedBold.ttf";
const char kBlack[] = "fonts/HelveticaNeueCondensedBlack.ttf";
// The empty name is the main table.
const char* const kTables[] = {"", "gdpr", "game", "general"};

// A table that is missing or does not parse gives an empty list, not a failure. Callers must check
// that they got something. Members that are not strings are passed over.
std::vector<std::string> texts(const std::string& table, const std::string& language) {
    rapidjson::Document document;
    document.Parse(resource_kit::readFile(resource_kit::gameFolder() + asset_check::tableFile(table, language)).c_str());
    std::vector<std::string> out;
    if (!document.IsObject()) return out;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member)
        if (member->value.IsString()) out.push_back(member->value.GetString());
    return out;
}

// Answers with an empty text when the table or the key is absent, which the drawing test refuses
// before it makes a label. The member must be a string, as GetString requires it.
std::string text(const std::string& table, const std::string& language, const char* key) {
    rapidjson::Document document;
    document.Parse(resource_kit::readFile(resource_kit::gameFolder() + asset_check::tableFile(table, language)).c_str());
    return document.IsObject() && document.HasMember(key) ? document[key].GetString() : std::string();
}

// The size is fixed at 24, so metrics taken from two fonts can be compared directly.
eng::Font* font(const char* name) {
    return eng::FontLibrary::shared().font(resource_kit::gameFolder() + name, 24);
}

TEST(Fonts, TheThreeFilesLoadAndTheCollectionOpensAtItsFirstFace) {
    for (const char* name : {kHanzi, kBold, kBlack}) {
        SCOPED_TRACE(name);
        eng::Font* loaded = font(name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->hasGlyph(U'A'));
        EXPECT_GT(loaded->lineHeight(), 0);
    }
    // The ".TTF" file is a font collection: its first face is the engine's system face.
    eng::Font* hanzi = font(kHanzi);
    // Loaded at the same size of 24 as the collection. Equal ascender and line height then point
    // to the same face, where a different size would make them differ anyway.
    eng::Font* system = eng::FontLibrary::shared().font(eng::FontLibrary::systemFontPath("sans-serif"), 24);
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(hanzi->hasGlyph(U'中'));
    EXPECT_EQ(hanzi->ascender(), system->ascender());
    EXPECT_EQ(hanzi->lineHeight(), system->lineHeight());
    EXPECT_FALSE(font(kBold)->hasGlyph(U'中'));  // a Latin face: Chinese texts need the collection
}

// Reads the texts as they stand in the tables, so a new translation with a character the font
// lacks fails here without any change to the test.
TEST(Fonts, EveryCharacterOfTheTablesHasAGlyphInTheFontThatShowsIt) {
    struct Coverage {
        const char* language;
        std::vector<const char*> fonts;
    };
    // Chinese texts are held against the collection only, English ones against both Latin faces. A
    // Chinese character that slips into an English table therefore fails twice, once for each
    // face.
    const Coverage coverage[] = {{"zh-CN", {kHanzi}}, {"en", {kBold, kBlack}}};
    for (const Coverage& c : coverage) {
        for (const char* name : c.fonts) {
            eng::Font* loaded = font(name);
            ASSERT_NE(loaded, nullptr) << name;
            for (const char* table : kTables) {
                // Counts characters, not texts, so a table of empty strings does not pass as
                // checked.
                size_t checked = 0;
                for (const std::string& value : texts(table, c.language)) {
                    // Glyphs belong to code points, so the text is decoded first: a Chinese
                    // character takes three bytes in UTF-8 but is one lookup.
                    for (char32_t codePoint : eng::decodeUtf8(value)) {
                        ++checked;
                        EXPECT_TRUE(loaded->hasGlyph(codePoint))
                            << name << " lacks U+" << std::hex << static_cast<uint32_t>(codePoint) << " of \"" << value
                            << "\" (" << c.language << ", table \"" << table << "\")";
                    }
                }
                // A table that could not be read leaves the loops above without a round and
                // without a failure. This line catches it.
                EXPECT_GT(checked, 0u) << name << ", table \"" << table << "\"";
            }
        }
    }
}

class FontDrawing : public eng::testkit::EngineFixture {
  protected:
    FontDrawing() : EngineFixture(480, 360) {}

    // Pixels of the label's box brighter than mid grey (white text on the black frame).
    int litPixels(eng::Label* label) {
        // The box is cut to the frame, so a label reaching over the edge does not lead to pixels
        // outside it. A label wholly outside gives empty ranges and 0.
        const eng::Rect box = label->boundingBox();
        const int left = std::max(0, static_cast<int>(box.origin.x));
        const int right = std::min(frameWidth(), static_cast<int>(box.origin.x + box.size.width));
        const int bottom = std::max(0, static_cast<int>(box.origin.y));
        const int top = std::min(frameHeight(), static_cast<int>(box.origin.y + box.size.height));
        int lit = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                if (pixel(x, y).r > 128) ++lit;
        return lit;
    }
};

TEST_F(FontDrawing, LabelsInEachFontDrawInTheirBox) {
    struct Case {
        std::string text;
        const char* font;
    };
    const std::vector<Case> cases = {
        {"BOOM", kHanzi},
        {"0123456789", kHanzi},
        {text("", "zh-CN", "Japan"), kHanzi},
        {text("", "en", "shop.specialoffer"), kBold},
        {text("", "en", "Vampire Castle"), kBlack},
    };
    std::vector<eng::Label*> labels;
    // Five labels stand at 320, 256, 192, 128 and 64. The step of 64 leaves room for text of size
    // 28, so the pixels of one label are not counted in the box of the next.
    float y = 320;
    for (const Case& c : cases) {
        // An empty text means that the key is gone from the table. The label would draw nothing
        // and the fault would look like one of the font.
        ASSERT_FALSE(c.text.empty());
        eng::Label* label = eng::Label::createWithTTF(c.text, c.font, 28);
        ASSERT_NE(label, nullptr);
        // Text drawn in the system font would also light pixels, so the test first makes sure that
        // the label uses the file asked for.
        EXPECT_FALSE(label->usesSystemFont()) << c.font;
        // Searched for within the path, as the label may hold a longer one than the relative name.
        EXPECT_NE(label->fontPath().find(c.font), std::string::npos) << label->fontPath();
        label->setPosition(240, y);
        scene()->addChild(label);
        labels.push_back(label);
        y -= 64;
    }
    // The frame has to be drawn before its pixels are read.
    step();
    dumpFrame("resource_fonts");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_GT(labels[i]->contentSize().width, 20);
        // A low bar that only tells drawn text from a blank box. It does not judge the shapes.
        EXPECT_GT(litPixels(labels[i]), 40);
    }
}

}  // namespace
