#include "WalkScript.h"

#include <algorithm>

uint64_t WalkRandom::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int WalkRandom::Below(int n) { return n <= 1 ? 0 : (int)(Next() % (uint64_t)n); }

int WalkRandom::Pick(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += std::max(w, 0);
    int r = Below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        if (r < weights[i]) return (int)i;
        r -= weights[i];
    }
    return (int)weights.size() - 1;
}

uint64_t WalkRunSeed(uint64_t seed, int run) {
    WalkRandom mix(seed ^ (0xD1B54A32D192ED03ull * (uint64_t)(run + 1)));
    return mix.Next();
}

WalkScreen WalkScreenFor(uint64_t seed, int run) {
    WalkRandom r(WalkRunSeed(seed, run) ^ 0x5C5C5C5C5C5C5C5Cull);
    if (r.Below(4) == 0) return WalkScreen{320, 240};
    return WalkScreen{240, 320};
}

namespace {

// What a traveller types: dish names and prefixes of them, English words, accented letters,
// odd characters and the occasional long or unusual string.
const char* const kWords[] = {
    "Kelo gaba", "kelo", "Kelin surdo", "Kelar bolén", "Tamba ovén", "ruso", "Salén mara", "pesa",
    "Torva nira", "bonu", "Sika plena", "lati", "Ñarlimer", "ñar", "salen", "TAMBA", "k", "t", "s",
    "Hello", "name", "holiday", "wait", "hurry", "share", "please", "beer", "tea", "water",
    "vegetarian", "halal", "allergic", "soy", "butter", "cash", "manager", "two of these", "a", "i",
    "é", "ñ", "á", "ö", "ü", "ç", "ß", "  ", "'", "\"", "&", "<b>", "%s", "%d", "%n", "\\", "100",
    "0", "-1", "?", "*", "%", "_", "日本", "😀", "Ω", "ǅ", "e\xcc\x81",
};

const char kSingleKeys[] = "abcdefghijklmnopqrstuvwxyzKELOTS0123456789.,-'?!";

enum Action {
    Up, Down, Left, Right, Enter, SoftLeft, Back, Type, TypeKey, TapContent, TapSoftLeft, Drag,
    Wait, Menu, LongBack, Rotate, ActionCount
};

// Weights per place, in the order of Action.
const int kWeights[6][ActionCount] = {
    // Up Dn Lf Rt En SL Bk Ty TK Tap TSL Drg Wt Mn LB Rot
    {10, 14, 3, 3, 12, 6, 10, 16, 6, 6, 2, 3, 2, 5, 1, 1},   // Varlan page
    {10, 14, 3, 3, 12, 6, 10, 16, 6, 6, 2, 3, 2, 5, 1, 1},   // English page
    {14, 18, 6, 8, 16, 6, 5, 1, 1, 8, 2, 4, 2, 6, 1, 1},     // recommendation page
    {14, 18, 6, 8, 16, 6, 5, 1, 1, 8, 2, 4, 2, 6, 1, 1},     // restaurant tree
    {12, 12, 12, 12, 8, 8, 5, 1, 2, 14, 2, 8, 5, 4, 1, 1},   // area map
    {15, 20, 4, 4, 14, 8, 8, 1, 1, 10, 3, 5, 3, 4, 1, 1},    // a full-screen dialog
};

class Walker {
public:
    Walker(uint64_t seed, const WalkScreen& screen) : m_r(seed), m_screen(screen) {}

    std::vector<std::string> Generate(int count) {
        while ((int)m_events.size() < count) Step();
        m_events.resize((size_t)count);
        return std::move(m_events);
    }

private:
    void Emit(const std::string& line) { m_events.push_back(line); }
    void Key(const char* name) { Emit(std::string("key ") + name); }

    // The content area lies between the title strip and the menu bar.
    int ContentTop() const { return m_screen.height * 8 / 100; }
    int ContentBottom() const { return m_screen.height * 91 / 100; }
    int BarY() const { return m_screen.height - 1 - m_screen.height * 4 / 100; }
    std::string Point(int x, int y) const { return std::to_string(x) + " " + std::to_string(y); }
    std::string ContentPoint() {
        return Point(m_r.Below(m_screen.width), m_r.Between(ContentTop(), ContentBottom()));
    }

    void Step() {
        WalkPlace place = m_dialog ? WalkPlace::Dialog : m_place;
        std::vector<int> weights(kWeights[(int)place], kWeights[(int)place] + ActionCount);
        switch ((Action)m_r.Pick(weights)) {
        case Up: Key("Up"); break;
        case Down: Key("Down"); break;
        case Left: Key("Left"); break;
        case Right: Key("Right"); break;
        case Enter:
            Key("Enter");
            Entered();
            break;
        case SoftLeft:
            Key("SoftLeft");
            if (m_dialog && m_r.Chance(50)) m_dialog = false;
            break;
        case Back:
            Key("Back");
            BackedOut();
            break;
        case Type: TypeText(); break;
        case TypeKey: Emit(std::string("key ") + kSingleKeys[m_r.Below((int)sizeof kSingleKeys - 1)]); break;
        case TapContent: Emit("tap " + ContentPoint()); break;
        case TapSoftLeft:
            Emit("tap " + Point(m_r.Below(m_screen.width * 2 / 5), BarY()));
            if (m_dialog && m_r.Chance(50)) m_dialog = false;
            break;
        case Drag: Emit("drag " + ContentPoint() + " " + ContentPoint()); break;
        case Wait: Emit("wait " + std::to_string(m_r.Chance(30) ? m_r.Between(300, 1500) : m_r.Between(1, 120))); break;
        case Menu: MenuChoice(); break;
        case LongBack:
            Emit("press Back");
            Emit("wait " + std::to_string(m_r.Between(50, 900)));
            Emit("release Back");
            BackedOut();
            break;
        case Rotate:
            // The device turns: every point from now on lies on the turned screen.
            Emit("rotate");
            std::swap(m_screen.width, m_screen.height);
            break;
        default: break;
        }
    }

    void TypeText() {
        std::string text = kWords[m_r.Below((int)(sizeof kWords / sizeof kWords[0]))];
        if (m_r.Chance(5)) {
            // A long run of letters and blanks, longer than any name in the guide.
            text.clear();
            int n = m_r.Between(40, 200);
            for (int i = 0; i < n; ++i) text += m_r.Chance(15) ? ' ' : (char)('a' + m_r.Below(26));
        }
        // The script takes the rest of the line as the text: a leading blank is kept, an empty
        // text is not allowed.
        Emit("type " + text);
    }

    void Entered() {
        if (m_dialog) {
            if (m_r.Chance(30)) m_dialog = false;
            return;
        }
        switch (m_place) {
        case WalkPlace::VarloPage:
        case WalkPlace::EnglishPage: m_dialog = m_r.Chance(30); break;
        case WalkPlace::RecommendPage: m_dialog = m_r.Chance(50); break;
        case WalkPlace::RestaurantTree:
            if (m_r.Chance(40)) m_place = WalkPlace::RestaurantMap;
            break;
        case WalkPlace::RestaurantMap: m_dialog = m_r.Chance(50); break;
        default: break;
        }
    }

    void BackedOut() {
        if (m_dialog)
            m_dialog = false;
        else if (m_place == WalkPlace::RestaurantMap)
            m_place = WalkPlace::RestaurantTree;
    }

    // The main menu by its soft key: a page, Select City or About, or closed again. The walk
    // never steps onto Quit (the last item, one Up from the first): it moves down at most to
    // About and never above the first item.
    void MenuChoice() {
        if (m_r.Chance(80))
            Key("SoftRight");
        else
            Emit("tap " + Point(m_screen.width - 1 - m_r.Below(m_screen.width * 2 / 5), BarY()));
        static const int kAbout = 5, kSelectCity = 4;
        int target = m_r.Pick({20, 20, 20, 20, 6, 4});
        int at = 0;
        int detours = m_r.Chance(20) ? m_r.Between(1, 3) : 0;
        for (int i = 0; i < detours; ++i) {
            int to = m_r.Between(0, kAbout);
            while (at < to) Key("Down"), ++at;
            while (at > to) Key("Up"), --at;
        }
        while (at < target) Key("Down"), ++at;
        while (at > target) Key("Up"), --at;
        if (m_r.Chance(10)) {
            // Changed their mind. Back, not the menu's soft key: when the menu did not open
            // (a dialog's own bar took the key), that key would open it behind the walk's back.
            Key("Back");
            return;
        }
        Key("Enter");
        // Select City is greyed away from the restaurant page, and a greyed item leaves the menu
        // open: a person then closes it. Where it was chosen, Back steps out of the tree.
        if (target == kSelectCity) Key("Back");
        bool wasDialog = m_dialog;
        m_dialog = false;
        if (wasDialog) return;  // the dialog's own bar took the keys
        if (target < kSelectCity)
            m_place = (WalkPlace)target;
        else if (target == kSelectCity && m_place == WalkPlace::RestaurantMap)
            m_place = WalkPlace::RestaurantTree;
        else if (target == kAbout)
            m_dialog = true;
    }

    WalkRandom m_r;
    WalkScreen m_screen;
    WalkPlace m_place = WalkPlace::VarloPage;
    bool m_dialog = false;
    std::vector<std::string> m_events;
};

}  // namespace

std::vector<std::string> GenerateWalkEvents(uint64_t runSeed, const WalkScreen& screen, int count) {
    return Walker(runSeed, screen).Generate(count);
}

WalkScreen WalkScreenAt(const std::vector<std::string>& events, int first, int event, WalkScreen start) {
    for (int i = first; i < event && i < (int)events.size(); ++i)
        if (events[(size_t)i] == "rotate") std::swap(start.width, start.height);
    return start;
}

std::string WalkScriptText(const std::vector<std::string>& events, int first, int run, int dumpEvery,
                           std::vector<int>* lineToEvent) {
    std::string text;
    lineToEvent->clear();
    auto dump = [&](int event) {
        text += "dump dump-" + std::to_string(run) + "-" + std::to_string(event) + ".txt\n";
        lineToEvent->push_back(-1);
    };
    int n = (int)events.size();
    dump(first);
    for (int i = first; i < n; ++i) {
        text += events[(size_t)i] + "\n";
        lineToEvent->push_back(i);
        if ((i + 1 - first) % dumpEvery == 0 || i + 1 == n) dump(i + 1);
    }
    return text;
}
