// Screenshots of both lookup pages with results and preview, and of both explanation dialogs, in
// portrait and landscape, kept in the build folder for people to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppRun.h"
#include "LookupGuide.h"

namespace {

TEST(LookupScreenshots, BothPagesAndBothDialogs) {
    AppFolder app(FillLookupGuide);
    ASSERT_TRUE(app.ready);
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    const char* const script =
        "type korbana\nshot lookup-varlo.png\nkey Enter\nkey Enter\nshot lookup-food.png\nkey Enter\n"
        "key SoftRight\nkey Down\nkey Enter\ntype th\nshot lookup-english.png\nkey Enter\nkey Enter\n"
        "shot lookup-phrase.png\nkey Enter\n";
    for (const char* screen : {"240x320", "320x240"}) {
        SCOPED_TRACE(screen);
        AppResult r = app.Run(script, screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const char* name : {"lookup-varlo", "lookup-food", "lookup-english", "lookup-phrase"}) {
            std::string from = app.Folder() + "/" + name + ".png";
            std::string to = std::string(NOMVA_SHOT_DIR) + "/" + name + "-" + screen + ".png";
            std::error_code ec;
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << from;
            EXPECT_GT(std::filesystem::file_size(to, ec), 100u) << to;
        }
    }
}

}  // namespace
