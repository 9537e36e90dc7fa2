// Where a program finds the DLLs it loads: in the system folder only. The program's own folder
// and the current folder, which Windows otherwise searches, are often a downloads folder, where
// any web page can leave a file named like a system DLL.
//
// The restriction is made in a TLS callback, which the system's loader runs once the program's
// static imports are bound and before the C runtime's start-up code, so before any static
// constructor and any later DLL load. The static imports are the system's KnownDLLs only, which
// Windows maps from its own copies without a search; every other DLL is delay-loaded, found at
// its first use through this restriction (cmake/DllSearch.cmake).
//
// Linked into each program as an object of its own: nothing refers to it by name, and the linker
// would leave it out of a static library.
#include <windows.h>

namespace {

void NTAPI SearchDllsInSystemFolderOnly(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

// The loader calls the callbacks between the C runtime's markers .CRT$XLA and .CRT$XLZ, in the
// order of their section names: .CRT$XLB comes before the runtime's own (.CRT$XLC and later).
#if defined(_MSC_VER)
#pragma comment(linker, "/INCLUDE:_tls_used")
#pragma comment(linker, "/INCLUDE:tessmoor_dll_search_callback")
#pragma section(".CRT$XLB", read)
extern "C" __declspec(allocate(".CRT$XLB")) const PIMAGE_TLS_CALLBACK tessmoor_dll_search_callback =
    SearchDllsInSystemFolderOnly;
#else
extern "C" {
__attribute__((used, section(".CRT$XLB"))) PIMAGE_TLS_CALLBACK tessmoor_dll_search_callback =
    SearchDllsInSystemFolderOnly;
}
#endif
