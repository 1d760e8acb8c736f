/*
 * Keeps each plug-in path and client library pair that a connection loaded, once per pair, in a
 * mutex-guarded set. At exit, each of those plug-ins is asked to end its client library.
 */
#include "DriverClients.h"

#include <dlfcn.h>

#include <mutex>
#include <set>
#include <utility>

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::pair<std::string, std::string>>& registry()
{
    static std::set<std::pair<std::string, std::string>> loaded;
    return loaded;
}

}

namespace DriverClients {

void loaded(const std::string& pluginPath, const std::string& vendorLib)
{
    const std::lock_guard lock(registryMutex());
    registry().emplace(pluginPath, vendorLib);
}

void endAll()
{
    std::set<std::pair<std::string, std::string>> loaded;
    {
        const std::lock_guard lock(registryMutex());
        // The set is emptied under the lock, so a second endAll finds nothing to do, and the
        // plug-in calls run with the lock released.
        loaded.swap(registry());
    }
    for (const auto& [pluginPath, vendorLib] : loaded) {
        // The connection may have unloaded the plug-in since; the client library stays.
        void* plugin = dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!plugin)
            continue;
        // A plug-in that lacks this export is skipped.
        if (auto end = reinterpret_cast<DbxEndClientFunc>(dlsym(plugin, DbxEndClientFuncName)))
            end(vendorLib.c_str());
        dlclose(plugin);
    }
}

}
