// Screenshots of the frame on each page and of the About box, in portrait and landscape, kept in
// the build folder for people to look at.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "AppRun.h"

namespace {

TEST(AppScreenshots, FrameOnEachPageAndAboutBox) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    for (const char* screen : {"240x320", "320x240"}) {
        SCOPED_TRACE(screen);
        std::string script = "shot page0.png\n";
        for (int page = 1; page < 4; ++page)
            script += "key SoftRight\nkey Down " + std::to_string(page) + "\nkey Enter\nshot page" +
                      std::to_string(page) + ".png\n";
        script += "key SoftRight\nshot menu.png\nkey Up 2\nkey Enter\nshot about.png\nkey SoftLeft\n";
        AppResult r = app.Run(script, screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const char* name : {"page0", "page1", "page2", "page3", "menu", "about"}) {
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
