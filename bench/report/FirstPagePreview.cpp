// The scaling benchmark's preview: the real preview plug-in (libRptPreview.so beside this one,
// as "libRptPreviewReal.so") shows the report and closes as soon as its first page is painted.
// The seconds from the call to the painted page, and the page count, go to the file that
// FIRSTPAGE_LOG names: the time from the end of the run's fetch and files to the first page.

#include "RptPreview.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" __attribute__((visibility("default"))) void ShowForm()
{
    const auto start = std::chrono::steady_clock::now();
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&ShowForm), &self);
    std::string dir = self.dli_fname ? self.dli_fname : "";
    dir = dir.substr(0, dir.rfind('/') + 1);
    int pages = -1;
    char message[512] = "";
    if (void* real = dlopen((dir + "libRptPreviewReal.so").c_str(), RTLD_NOW | RTLD_LOCAL)) {
        using ShowFormForTestFunc = int (*)(const char*, unsigned, char*, size_t);
        if (auto show = reinterpret_cast<ShowFormForTestFunc>(dlsym(real, "ShowFormForTest")))
            pages = show(nullptr, RPTPREVIEW_CLOSE_AT_ONCE, message, sizeof message);
        dlclose(real);
    } else {
        std::snprintf(message, sizeof message, "%s", dlerror());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (const char* log = std::getenv("FIRSTPAGE_LOG"))
        if (FILE* out = std::fopen(log, "a")) {
            std::fprintf(out, "first_page_s=%.3f pages=%d %s\n", seconds, pages, message);
            std::fclose(out);
        }
}
