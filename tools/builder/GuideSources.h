// The sample guide's sources (the text files of the data folder, described in
// its README.md), read and checked as a whole. Every reference between files is
// resolved here, so that writing the guide afterwards cannot meet a bad source.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GuideDrawing.h"

namespace guide {

// Ids are positions in file order counting from 1, as the tables number their rows.

struct TopicSource {
    int line = 0;
    std::string key, name, use;  // use: "phrase" or "food"
};

// A page of pages/: the text as stored, food keys already replaced by ids.
struct PageSource {
    int line = 0;  // of its line in regions.txt or meals.txt
    std::string key, name, page;
    std::string owner;  // meals only: the owner food's key
    std::u16string content;
};

struct FoodSource {
    int line = 0;
    std::string key, name, region, kind, word, explain, picture;
    int rate = 0;
    int pictureLine = 0;
};

struct PhraseSource {
    int line = 0;
    std::string topic, english, varlan;
};

struct PictureSource : PictureSpec {
    int line = 0;
};

struct MapSource : MapSpec {
    int line = 0;
    std::string credit;
};

struct CitySource {
    int line = 0;
    std::string key, name, region, map, phone;
};

struct DistrictSource {
    int line = 0;
    std::string key, name, city;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<std::string> transit;
};

struct RestaurantSource {
    int line = 0;
    std::string key, name, city, district, picture, locate;
    double x = 0, y = 0;
    int rate = 0, price = 0;
    std::string address, tel, fax, open, closed, cuisine, feature, info, metro, sight, web;
    std::vector<std::string> dishes;  // food keys
};

// A keyword row of a text: the folded word and its position.
struct KeywordSource {
    std::string word;
    int index = 0;
};

struct GuideSources {
    std::string country;
    std::vector<TopicSource> topics;
    std::vector<PageSource> regions;  // name: the region's name
    std::vector<PageSource> meals;    // name: the meal's title
    std::vector<FoodSource> foods;
    std::vector<PhraseSource> phrases;
    std::vector<PictureSource> pictures;
    std::vector<MapSource> maps;
    std::vector<CitySource> cities;
    std::vector<DistrictSource> districts;
    std::vector<RestaurantSource> restaurants;

    // Key to id, one map per file with keys.
    std::map<std::string, int> topicIds, regionIds, foodIds, pictureIds, mapIds, cityIds, districtIds;

    // The id of a key, 0 for none.
    static int IdOf(const std::map<std::string, int>& ids, const std::string& key);
    // The map of a city, for locating pictures; null for an unknown city.
    const MapSpec* CityMap(const std::string& cityKey) const;
};

// Folds a text as the search folds a query: accented Latin letters to their
// plain letter, A-Z to lower case, every other character to a space.
std::string FoldForSearch(const std::string& utf8);
// The keyword rows of a text (each word once, at its first position) and, in
// wordCount, the number of its words.
std::vector<KeywordSource> DeriveKeywords(const std::string& utf8, int& wordCount);

// Reads every source file of the folder. On the first fault, returns false with
// `error` set to "<folder>/<file>:<line>: <message>".
bool ReadGuideSources(const std::string& folder, GuideSources& out, std::string& error);

}  // namespace guide
