/*
 * Runs the global application object and returns its result as exit code.
 */
#include <windows.h>

#include "windows/app/KelvaneApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return kelvane::theApp.Run(instance); }
