/*
 * Builds the parts of the error reports. describe turns a caught exception into a class name, a
 * message, the address where it was raised and the server codes. locate and formatAddress turn a
 * raw address into a module file name and a fixed-width hexadecimal offset. When no module is
 * found, or its name is empty, the executable's file name, read from /proc/self/exe, takes its
 * place.
 */
#include "ErrorReport.h"
#include "ServerError.h"

#include "Exception.h"

#include <cinttypes>
#include <cstdio>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <typeinfo>
#include <unistd.h>

namespace ErrorReport {

namespace {

std::string demangle(const char* name)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free releases it; on any failure
    // the mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return (status == 0 && readable) ? std::string(readable.get()) : std::string(name);
}

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string executableFileName()
{
    char buffer[4096];
    // One byte is held back, and because readlink does not terminate the text, the string is built
    // from the length n. A failure gives the fixed name "cust_prod".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "cust_prod";
    return fileNameOf(std::string(buffer, static_cast<size_t>(n)));
}

}

ErrorInfo describe(const std::exception_ptr& error) noexcept
{
    ErrorInfo info;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const EAbort& e) {
            info = {e.className(), e.message(), e.address(), true, {}};
        } catch (const Exception& e) {
            info = {e.className(), e.message(), e.address(), false, serverCodesOf(e)};
        } catch (const std::exception& e) {
            info = {demangle(typeid(e).name()), e.what(), nullptr, false, {}};
        } catch (...) {
            info = {"Exception", "Unknown exception", nullptr, false, {}};
        }
    } catch (...) {
        // Building the description itself failed (no memory): report what we can.
        info.silent = false;
    }
    return info;
}

std::string withHandlerPeriod(const std::string& message)
{
    // UTF-8 lead and continuation bytes are all above '.', as is every non-ASCII character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

CodeLocation locate(const void* address)
{
    Dl_info dlInfo{};
    // dladdr returns zero for an address that lies in no loaded module, and the fallback below is
    // used.
    if (address && ::dladdr(address, &dlInfo) && dlInfo.dli_fname && dlInfo.dli_fbase) {
        std::string module = fileNameOf(dlInfo.dli_fname);
        if (module.empty())
            module = executableFileName();
        // For example, address 0x7F0000012345 in a module based at 0x7F0000000000 gives offset
        // 0x12345.
        return {module, reinterpret_cast<std::uintptr_t>(address)
                            - reinterpret_cast<std::uintptr_t>(dlInfo.dli_fbase)};
    }
    return {executableFileName(), reinterpret_cast<std::uintptr_t>(address)};
}

std::string formatAddress(std::uintptr_t address)
{
    // Two digits per byte plus the terminator, 17 bytes on a 64-bit build; the width of 16 pads
    // 0xA1B2C to "00000000000A1B2C".
    char buffer[2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(buffer, sizeof buffer, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(std::uintptr_t)),
                  address);
    return buffer;
}

std::string startupFailureText(const std::string& className, const std::string& moduleFileName,
                               std::uintptr_t offset, const std::string& message)
{
    // Unlike withHandlerPeriod, only a final '.' holds back the added period: "abc!" becomes
    // "abc!.".
    const bool endsInPeriod = !message.empty() && message.back() == '.';
    std::string text = "Exception " + className + " in module " + moduleFileName + " at "
                     + formatAddress(offset) + ".\r\n" + message + (endsInPeriod ? "" : ".")
                     + "\r\n";
    return text;
}

}
