// Basic types shared by every module of the platform: integers, handles, geometry, colours.
// The names and sizes follow the phone platform's own interface so that the program reads as
// written for it. Text is UTF-16 in char16_t.
#pragma once

#include <cstddef>
#include <cstdint>

// Kept in step with the base library's definition so that both headers can be included together.
#ifndef NOMVA_BOOL_DEFINED
#define NOMVA_BOOL_DEFINED
typedef int BOOL;
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef int INT;

// Message parameters and results carry pointers, so they are pointer-sized.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

// Colours are 0x00BBGGRR.
typedef DWORD COLORREF;
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((DWORD)((BYTE)(g)) << 8) | ((DWORD)((BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)((c) & 0xFF))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xFF))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xFF))
#define CLR_INVALID 0xFFFFFFFFu

// Handles: distinct pointer types, so that a font cannot be passed where a window is expected.
// Every drawing object converts to HGDIOBJ.
#define NOMVA_DECLARE_HANDLE(name) \
    struct name##__;               \
    typedef struct name##__* name
NOMVA_DECLARE_HANDLE(HWND);
NOMVA_DECLARE_HANDLE(HINSTANCE);
NOMVA_DECLARE_HANDLE(HMENU);
NOMVA_DECLARE_HANDLE(HDC);
NOMVA_DECLARE_HANDLE(HFONT);
NOMVA_DECLARE_HANDLE(HBITMAP);
NOMVA_DECLARE_HANDLE(HPEN);
NOMVA_DECLARE_HANDLE(HBRUSH);
NOMVA_DECLARE_HANDLE(HICON);
NOMVA_DECLARE_HANDLE(HRGN);
#undef NOMVA_DECLARE_HANDLE
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;
typedef void* HANDLE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

#define MAKELONG(lo, hi) ((LONG)(((WORD)((uintptr_t)(lo) & 0xFFFF)) | ((DWORD)((WORD)((uintptr_t)(hi) & 0xFFFF))) << 16))
#define LOWORD(l) ((WORD)((uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
