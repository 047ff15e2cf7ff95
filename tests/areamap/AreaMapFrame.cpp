// A small program that hosts the restaurant map full screen, for scripts under the headless
// host and for looking at the map. It reads the guide in <AREAMAP_FOLDER>/doc (default: the
// folder of the program), shows the district named by AREAMAP_DISTRICT (default: the first
// district with a map) as the restaurant page does, and maps a few keys to the map's commands:
// c cycle zoom, i zoom in, o zoom out, f fit, r rectangle mode, l labels. Opening a detail page
// is written to the trace.

#include <cstdlib>
#include <string>

#include "Afx.h"
#include "DataAccess.h"
#include "GuideRecords.h"
#include "ProgramFolder.h"
#include "ProgramResources.h"
#include "PtrList.h"
#include "RestAreaMapWnd.h"
#include "Trace.h"
#include "bwUtfString.h"
#include "resource.h"

namespace {

class FrameMap : public RestAreaMapWnd_C {
public:
    explicit FrameMap(DataAccess_C* data) : RestAreaMapWnd_C(data) {}
    // Told in the trace instead of opening the page, which has no menu bar to live with here.
    void OpenDetail() override {
        PlatformTrace("frame: detail of restaurant %u", m_pSelected ? (unsigned)m_pSelected->id : 0u);
    }
};

class MapFrame : public CWnd {
public:
    explicit MapFrame(DataAccess_C* data) : map(data) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN) {
            switch (msg->wParam) {
            case 'C': map.CycleZoom(); return TRUE;
            case 'I': map.SendMessage(WM_COMMAND, ID_MAP_ZOOM_IN); return TRUE;
            case 'O': map.SendMessage(WM_COMMAND, ID_MAP_ZOOM_OUT); return TRUE;
            case 'F': map.SendMessage(WM_COMMAND, ID_MAP_ZOOM_FIT); return TRUE;
            case 'R': map.SendMessage(WM_COMMAND, ID_MAP_ZOOM_RECT); return TRUE;
            case 'L': map.SendMessage(WM_COMMAND, ID_MAP_LABELS); return TRUE;
            default: break;
            }
        }
        return CWnd::PreTranslateMessage(msg);
    }
    FrameMap map;
};

class FrameApp : public CWinApp {
public:
    FrameApp() : CWinApp(u"AreaMapFrame") {}

    BOOL InitInstance() override {
        RegisterProgramResources();
        const char* folder = getenv("AREAMAP_FOLDER");
        const std::u16string folder16 = bwToUtf16(folder && *folder ? folder : ProgramFolder());
        m_data = new DataAccess_C();
        if (!m_data->OpenFolder(folder16.c_str(), u"varlo")) return FALSE;
        const PlaceRecord* city = nullptr;
        const PlaceRecord* district = FindDistrict(getenv("AREAMAP_DISTRICT"), &city);
        if (!district) return FALSE;

        m_frame = new MapFrame(m_data);
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        if (!m_frame->CreateEx(0, AfxRegisterWndClass(0), u"Area map", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                               nullptr))
            return FALSE;
        m_pMainWnd = m_frame;
        FrameMap& map = m_frame->map;
        if (!map.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, w, h), m_frame,
                        IDC_AREA_MAP))
            return FALSE;
        map.ShowDistrict(city, district);
        map.SetFocus();
        return TRUE;
    }

    int ExitInstance() override {
        delete m_frame;
        m_frame = nullptr;
        delete m_data;
        m_data = nullptr;
        return CWinApp::ExitInstance();
    }

private:
    const PlaceRecord* FindDistrict(const char* name, const PlaceRecord** city) {
        const std::u16string wanted = name ? bwToUtf16(name) : u"";
        for (bwPtrListNode* c = m_data->GetCities()->head; c; c = c->next) {
            auto* place = static_cast<const PlaceRecord*>(c->item);
            for (bwPtrListNode* d = m_data->GetDistricts(place)->head; d; d = d->next) {
                auto* district = static_cast<const PlaceRecord*>(d->item);
                const bool named = district->name && wanted == district->name;
                if (named || (wanted.empty() && district->mapId != 0)) {
                    *city = place;
                    return district;
                }
            }
        }
        return nullptr;
    }

    DataAccess_C* m_data = nullptr;
    MapFrame* m_frame = nullptr;
};

FrameApp theApp;

}  // namespace
