// DLLs that Wine's own DLLs load into a program with windows by a search of their own, which
// starts in the program's folder and ignores the restriction that DllSearchWindows.cpp makes:
// Wine's uxtheme loads msimg32 at the first paint, so a msimg32.dll beside the program would run.
// Loaded here from the system folder before any window exists, a DLL of that name is in the
// process already when the later load asks for it, and nothing is searched. Windows keeps the
// restriction for every load; there this only loads a small system DLL early.
//
// Linked into the window program as an object of its own (cmake/DllSearch.cmake), since nothing
// refers to it; its constructor runs with the other static constructors, before main.
#include <initializer_list>
#include <windows.h>

namespace {

struct TSystemDllsLoadedFirst {
    TSystemDllsLoadedFirst() {
        for (const wchar_t* name : {L"msimg32.dll"}) ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
};

const TSystemDllsLoadedFirst systemDllsLoadedFirst;

}  // namespace
