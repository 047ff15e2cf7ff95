// Every picture and map of the sample guide drawn and written, as the builder does, into the
// build folder, where they can be looked at.
#include "GuideDrawing.h"
#include "Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A block of `field: value` lines; `draw` repeats.
struct Block {
    // The 1-based line number of the block's first field line, set when the block is opened.
    int line = 0;
    // Field name to value. A repeated name overwrites the earlier value, and indented lines that
    // follow are appended to the value.
    std::map<std::string, std::string> fields;
    // Each `draw:` line is kept in order with its own line number, which the checks report back as
    // the error line.
    std::vector<guide::DrawCommand> draw;
};

std::string Trim(const std::string& s)
{
    // Strips spaces, tabs and carriage returns from both ends. A line of only these gives "". For
    // example, "  ab \r" gives a = 2 and b = 3, so substr(2, 2) is "ab".
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Just enough of the block format to reach the drawings.
std::vector<Block> ReadBlocks(const std::string& path)
{
    std::vector<Block> blocks;
    std::ifstream in(path);
    std::string raw;
    // The count of lines read so far, including blank and comment lines, so the numbers match the
    // file.
    int number = 0;
    // True while lines belong to the current block. A blank line ends the block, and the next
    // field line starts a new one.
    bool open = false;
    // The string that an indented line extends: the last field value or draw command read.
    std::string* last = nullptr;
    while (std::getline(in, raw)) {
        ++number;
        const std::string text = Trim(raw);
        if (text.empty()) {
            open = false;
            continue;
        }
        // Tested on the trimmed text, so an indented `#` line is a comment too, not a
        // continuation.
        if (text[0] == '#')
            continue;
        // Indentation is judged on the raw line, before trimming. The continuation is joined to
        // the previous value with one space.
        if ((raw[0] == ' ' || raw[0] == '\t') && last) {
            *last += " " + text;
            continue;
        }
        if (!open) {
            blocks.push_back(Block{});
            blocks.back().line = number;
            open = true;
        }
        // Without a colon, the whole line is the name and the value is empty. "size: 240 320"
        // gives the name "size" and the value "240 320".
        const size_t colon = text.find(':');
        const std::string name = Trim(text.substr(0, colon));
        const std::string value = colon == std::string::npos ? "" : Trim(text.substr(colon + 1));
        if (name == "draw") {
            blocks.back().draw.push_back(guide::DrawCommand{number, value});
            last = &blocks.back().draw.back().text;
        } else {
            // Assignment returns the stored string, so `last` points at the map's copy, not at
            // `value`.
            last = &(blocks.back().fields[name] = value);
        }
    }
    return blocks;
}

std::string OutputFolder(const std::string& sub)
{
    const std::string folder = std::string(NOMVA_DRAWING_OUTPUT_DIR) + "/" + sub;
    // Creates any missing parent folders, and does nothing when the folder exists.
    std::filesystem::create_directories(folder);
    return folder;
}

class SampleDrawings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // at() throws when a block lacks a field, which fails the test during set-up.
        for (const Block& b : ReadBlocks(std::string(NOMVA_DATA_DIR) + "/maps.txt")) {
            guide::MapSpec m;
            m.key = b.fields.at("key");
            m.file = b.fields.at("file");
            // Whitespace-separated numbers: four for the extent, in the order x0 y0 x1 y1, and two
            // for the size, as width and height.
            std::istringstream(b.fields.at("extent")) >> m.x0 >> m.y0 >> m.x1 >> m.y1;
            std::istringstream(b.fields.at("size")) >> m.width >> m.height;
            m.draw = b.draw;
            maps.push_back(m);
        }
        // City keys name the maps by the cities' `map` field.
        for (const Block& b : ReadBlocks(std::string(NOMVA_DATA_DIR) + "/cities.txt"))
            cityMapKey[b.fields.at("key")] = b.fields.at("map");
        for (const Block& b : ReadBlocks(std::string(NOMVA_DATA_DIR) + "/pictures.txt")) {
            guide::PictureSpec p;
            p.key = b.fields.at("key");
            p.file = b.fields.at("file");
            p.folder = b.fields.at("folder");
            p.credit = b.fields.at("credit");
            p.draw = b.draw;
            pictures.push_back(p);
        }
    }

    // The callable captures `this`, so it is valid only while the fixture lives. It maps a city to
    // its map key, then to the MapSpec with that key. It returns nullptr when the city is unknown
    // or when no map has the key.
    guide::CityMapLookup Lookup() const
    {
        return [this](const std::string& city) -> const guide::MapSpec* {
            auto found = cityMapKey.find(city);
            if (found == cityMapKey.end())
                return nullptr;
            for (const guide::MapSpec& m : maps)
                if (m.key == found->second)
                    return &m;
            return nullptr;
        };
    }

    std::vector<guide::MapSpec> maps;
    std::map<std::string, std::string> cityMapKey;
    std::vector<guide::PictureSpec> pictures;
};

// Decodes the file just written and checks that its size matches the drawn image. The ASSERT
// returns from this helper only, not from the calling test.
void ExpectReadsBack(const std::string& path, const guide::Image& image)
{
    DecodedPicture back;
    ASSERT_TRUE(DecodePictureFile(path.c_str(), back)) << path;
    EXPECT_EQ(back.width, image.width) << path;
    EXPECT_EQ(back.height, image.height) << path;
}

TEST_F(SampleDrawings, EveryMapIsDrawnAndWritten)
{
    // The sample guide has exactly three maps.
    ASSERT_EQ(maps.size(), 3u);
    const std::string folder = OutputFolder("map");
    for (const guide::MapSpec& m : maps) {
        SCOPED_TRACE(m.key);
        guide::DrawError error;
        // error.line is the maps.txt line of the failing draw command, as ReadBlocks recorded it.
        ASSERT_TRUE(guide::CheckMapCommands(m, error)) << "maps.txt:" << error.line << ": " << error.message;
        guide::Image image;
        ASSERT_TRUE(guide::RenderMap(m, image, error)) << error.message;
        ASSERT_EQ(image.width, m.width);
        ASSERT_EQ(image.height, m.height);
        const std::string path = folder + "/" + m.file;
        ASSERT_TRUE(guide::WriteImagePng(image, path));
        ExpectReadsBack(path, image);
    }
}

TEST_F(SampleDrawings, EveryPictureIsDrawnAndWritten)
{
    ASSERT_GE(pictures.size(), 35u);
    // Counts the pictures whose first draw command is a mapview. At least 15 are expected.
    int locating = 0;
    for (const guide::PictureSpec& p : pictures) {
        SCOPED_TRACE(p.key);
        guide::DrawError error;
        ASSERT_TRUE(guide::CheckPictureCommands(p, Lookup(), error))
            << "pictures.txt:" << error.line << ": " << error.message;
        guide::Image image;
        ASSERT_TRUE(guide::RenderPicture(p, Lookup(), image, error))
            << "pictures.txt:" << error.line << ": " << error.message;
        ASSERT_GT(image.width, 0);
        const std::string path = OutputFolder(p.folder) + "/" + p.file;
        // A `.jpg` name is written as JPEG at quality 90, and any other name as PNG.
        const bool jpeg = p.file.ends_with(".jpg");
        ASSERT_TRUE(jpeg ? guide::WriteImageJpeg(image, path, 90) : guide::WriteImagePng(image, path));
        ExpectReadsBack(path, image);
        if (p.draw.front().text.starts_with("mapview")) {
            ++locating;
            // The marker stands out of the map: some pixels are its red.
            const auto red = std::count(image.pixels.begin(), image.pixels.end(), 0xFFD02020u);
            EXPECT_GT(red, 50) << p.key;
        }
    }
    EXPECT_GE(locating, 15);
}

}  // namespace
