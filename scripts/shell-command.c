/* Runs the command of an entry of Explorer's menu as Explorer runs it when the entry is chosen
 * for a file: the default value of <VERB KEY>\command in the classes (HKEY_CLASSES_ROOT, in which
 * Windows shows the user's HKEY_CURRENT_USER\Software\Classes over the machine's; Wine 8 shows
 * only the machine's, so the user's are asked first here), with %1 replaced by the file's full
 * path, given as it stands to CreateProcessW as the command line. Wine's own shell does not look
 * up the menu entries of "*". Prints the command line, starts it and, unlike Explorer, waits for
 * the program to end, whose exit status it returns. scripts/windows-msi-run.sh builds it with
 * MinGW-w64.
 *
 *   shell-command.exe "*\shell\Tessmoor" FILE
 */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t **argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: shell-command.exe VERB-KEY FILE\n");
        return 2;
    }
    wchar_t key[1024], command[4096], file[MAX_PATH * 4], line[8192];
    swprintf(key, 1024, L"Software\\Classes\\%ls\\command", argv[1]);
    DWORD size = sizeof command;
    LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, NULL, RRF_RT_REG_SZ, NULL, command, &size);
    if (status != ERROR_SUCCESS) {
        size = sizeof command;
        status = RegGetValueW(HKEY_CLASSES_ROOT, key + wcslen(L"Software\\Classes\\"), NULL, RRF_RT_REG_SZ, NULL,
                              command, &size);
    }
    if (status != ERROR_SUCCESS) {
        fwprintf(stderr, L"shell-command: no command for %ls (error %ld)\n", argv[1], (long)status);
        return 1;
    }
    if (!GetFullPathNameW(argv[2], MAX_PATH * 4, file, NULL)) return 1;
    /* Every %1 becomes the path; the text around it stays as the registry gives it. */
    size_t at = 0;
    for (const wchar_t *c = command; *c && at + wcslen(file) + 2 < 8192; ++c) {
        if (c[0] == L'%' && c[1] == L'1') {
            wcscpy(line + at, file);
            at += wcslen(file);
            ++c;
        } else {
            line[at++] = *c;
        }
    }
    line[at] = 0;
    char utf8[8192 * 3];
    const int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL);
    DWORD written = 0;
    if (length > 0) WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8, (DWORD)length - 1, &written, NULL);
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        fwprintf(stderr, L"shell-command: cannot start it (error %lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return (int)exitCode;
}
