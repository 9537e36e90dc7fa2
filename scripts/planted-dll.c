/* A stand-in for a DLL that a web page left in a downloads folder: when any program loads it, it
 * leaves a mark, a file named after itself in the folder that PLANTED_DLL_MARKS names (beside
 * itself when that is not set), and exports nothing. scripts/windows-zip-run.sh puts it beside
 * the programs and in the current folder under the name of each DLL that they import. */
#include <windows.h>

static void LeaveMark(HINSTANCE self) {
    wchar_t path[MAX_PATH + 64];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/') name = c + 1;

    wchar_t mark[2 * MAX_PATH + 64];
    const DWORD folder = GetEnvironmentVariableW(L"PLANTED_DLL_MARKS", mark, MAX_PATH);
    if (folder == 0 || folder >= MAX_PATH) {
        lstrcpyW(mark, path);
    } else {
        lstrcatW(mark, L"\\");
        lstrcatW(mark, name);
    }
    lstrcatW(mark, L".ran");
    const HANDLE file = CreateFileW(mark, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    /* The full path of the DLL that ran, in UTF-16. */
    DWORD written = 0;
    WriteFile(file, path, length * sizeof(wchar_t), &written, NULL);
    CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) LeaveMark(self);
    return TRUE;
}
