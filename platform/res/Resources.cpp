// The resource registry: the program's tables, looked up by id, and its icons built into pixels.
#include "Resources.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct Registry {
    bool registered = false;
    ResourceTables tables{};
    std::map<UINT, const char16_t*> strings;
    std::map<UINT, const ResourceMenu*> menus;
    std::map<UINT, const ResourceRcData*> rcData;
    std::map<UINT, const ResourceDialogTemplate*> dialogs;
    std::map<UINT, std::vector<IconImage>> icons;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool SameText(const char16_t* a, const char16_t* b) {
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A count without its table, or a negative count, is a broken table.
template <typename T>
bool TableShapeOk(const T* table, int count) {
    return count >= 0 && (count == 0 || table != nullptr);
}

bool MenuItemsOk(const ResourceMenuItem* items, int count, int depth) {
    // Pop-ups nest only a few levels deep; a deeper chain is a table that points into itself.
    if (!TableShapeOk(items, count) || depth > 8)
        return false;
    for (int i = 0; i < count; ++i) {
        const ResourceMenuItem& item = items[i];
        if (item.flags & MF_SEPARATOR)
            continue;
        if (!item.text)
            return false;
        if ((item.flags & MF_POPUP) && !MenuItemsOk(item.items, item.itemCount, depth + 1))
            return false;
    }
    return true;
}

// Turns one image's pixel art into pixels; false when the art is not well formed.
bool BuildIconImage(const ResourceIconArt& art, IconImage& out) {
    // Icons are small; anything beyond 256 pixels square is a typing error in a table.
    if (art.width <= 0 || art.height <= 0 || art.width > 256 || art.height > 256 || !art.rows)
        return false;
    if (!TableShapeOk(art.palette, art.paletteCount))
        return false;
    uint32_t colourOf[256] = {};
    bool known[256] = {};
    for (int i = 0; i < art.paletteCount; ++i) {
        unsigned char key = (unsigned char)art.palette[i].key;
        if (key == (unsigned char)kResourceTransparentPixel || known[key])
            return false;
        known[key] = true;
        colourOf[key] = art.palette[i].argb;
    }
    out.width = art.width;
    out.height = art.height;
    out.hasMask = art.hasMask != FALSE;
    out.pixels.assign((size_t)art.width * (size_t)art.height, 0);
    for (int y = 0; y < art.height; ++y) {
        const char* row = art.rows[y];
        if (!row || std::strlen(row) != (size_t)art.width)
            return false;
        for (int x = 0; x < art.width; ++x) {
            unsigned char key = (unsigned char)row[x];
            uint32_t pixel;
            if (key == (unsigned char)kResourceTransparentPixel) {
                if (!art.hasMask)
                    return false;
                pixel = 0;
            } else if (known[key]) {
                // A palette colour is drawn as it is; only the mask makes a pixel transparent.
                pixel = colourOf[key] | 0xFF000000u;
            } else {
                return false;
            }
            out.pixels[(size_t)y * (size_t)art.width + (size_t)x] = pixel;
        }
    }
    return true;
}

template <typename T>
bool IndexById(const T* table, int count, std::map<UINT, const T*>& index) {
    for (int i = 0; i < count; ++i) {
        if (!index.emplace(table[i].id, &table[i]).second)
            return false;
    }
    return true;
}

bool BuildRegistry(const ResourceTables& t, Registry& r) {
    if (!TableShapeOk(t.strings, t.stringCount) || !TableShapeOk(t.menus, t.menuCount) ||
        !TableShapeOk(t.rcData, t.rcDataCount) || !TableShapeOk(t.dialogs, t.dialogCount) ||
        !TableShapeOk(t.icons, t.iconCount) || !TableShapeOk(t.custom, t.customCount))
        return false;

    for (int i = 0; i < t.stringCount; ++i) {
        if (!t.strings[i].text || !r.strings.emplace(t.strings[i].id, t.strings[i].text).second)
            return false;
    }

    if (!IndexById(t.menus, t.menuCount, r.menus))
        return false;
    for (int i = 0; i < t.menuCount; ++i) {
        if (!MenuItemsOk(t.menus[i].items, t.menus[i].itemCount, 0))
            return false;
    }

    if (!IndexById(t.rcData, t.rcDataCount, r.rcData))
        return false;
    for (int i = 0; i < t.rcDataCount; ++i) {
        if (!TableShapeOk(t.rcData[i].words, t.rcData[i].wordCount))
            return false;
    }

    if (!IndexById(t.dialogs, t.dialogCount, r.dialogs))
        return false;
    for (int i = 0; i < t.dialogCount; ++i) {
        if (!TableShapeOk(t.dialogs[i].controls, t.dialogs[i].controlCount))
            return false;
    }

    for (int i = 0; i < t.iconCount; ++i) {
        const ResourceIcon& icon = t.icons[i];
        if (icon.imageCount <= 0 || !icon.images)
            return false;
        std::vector<IconImage> images((size_t)icon.imageCount);
        for (int k = 0; k < icon.imageCount; ++k) {
            if (!BuildIconImage(icon.images[k], images[(size_t)k]))
                return false;
        }
        if (!r.icons.emplace(icon.id, std::move(images)).second)
            return false;
    }

    for (int i = 0; i < t.customCount; ++i) {
        const ResourceCustom& c = t.custom[i];
        if (!c.type || !c.name || !TableShapeOk(c.words, c.wordCount))
            return false;
        for (int k = 0; k < i; ++k) {
            if (SameText(t.custom[k].type, c.type) && SameText(t.custom[k].name, c.name))
                return false;
        }
    }

    r.tables = t;
    r.registered = true;
    return true;
}

}  // namespace

BOOL RegisterResources(const ResourceTables& tables) {
    Registry fresh;
    if (!BuildRegistry(tables, fresh)) {
        TheRegistry() = Registry();
        return FALSE;
    }
    TheRegistry() = std::move(fresh);
    return TRUE;
}

void UnregisterResources() { TheRegistry() = Registry(); }

const char16_t* FindStringResource(UINT id) {
    const Registry& r = TheRegistry();
    auto it = r.strings.find(id);
    return it == r.strings.end() ? nullptr : it->second;
}

int LoadString(HINSTANCE, UINT id, LPWSTR buffer, int size) {
    if (!buffer || size < 1)
        return 0;
    const char16_t* text = FindStringResource(id);
    int count = 0;
    if (text) {
        while (count < size - 1 && text[count])
            ++count;
        std::memcpy(buffer, text, (size_t)count * sizeof(char16_t));
    }
    buffer[count] = 0;
    return count;
}

const ResourceMenu* FindMenuResource(UINT id) {
    const Registry& r = TheRegistry();
    auto it = r.menus.find(id);
    return it == r.menus.end() ? nullptr : it->second;
}

const ResourceRcData* FindRcData(UINT id) {
    const Registry& r = TheRegistry();
    auto it = r.rcData.find(id);
    return it == r.rcData.end() ? nullptr : it->second;
}

const ResourceDialogTemplate* FindDialogTemplate(UINT id) {
    const Registry& r = TheRegistry();
    auto it = r.dialogs.find(id);
    return it == r.dialogs.end() ? nullptr : it->second;
}

const ResourceCustom* FindCustomResource(const char16_t* type, const char16_t* name) {
    const Registry& r = TheRegistry();
    if (!r.registered || !type || !name)
        return nullptr;
    for (int i = 0; i < r.tables.customCount; ++i) {
        const ResourceCustom& c = r.tables.custom[i];
        if (SameText(c.type, type) && SameText(c.name, name))
            return &c;
    }
    return nullptr;
}

int GetIconImageCount(UINT id) {
    const Registry& r = TheRegistry();
    auto it = r.icons.find(id);
    return it == r.icons.end() ? 0 : (int)it->second.size();
}

const IconImage* FindIconImage(UINT id, int wantedWidth, int wantedHeight) {
    const Registry& r = TheRegistry();
    auto it = r.icons.find(id);
    if (it == r.icons.end())
        return nullptr;
    const std::vector<IconImage>& images = it->second;
    if (wantedWidth <= 0 && wantedHeight <= 0)
        return &images.front();

    const IconImage* best = nullptr;
    int bestDistance = 0;
    for (const IconImage& image : images) {
        int dx = wantedWidth > 0 ? std::abs(image.width - wantedWidth) : 0;
        int dy = wantedHeight > 0 ? std::abs(image.height - wantedHeight) : 0;
        int distance = dx > dy ? dx : dy;
        bool nearer = !best || distance < bestDistance;
        bool asNearButLarger = best && distance == bestDistance &&
                               image.width * image.height > best->width * best->height;
        if (nearer || asNearButLarger) {
            best = &image;
            bestDistance = distance;
        }
    }
    return best;
}
