/*
 * Registers a hook with the engine's Guard that turns a caught exception into a record of place,
 * type and message. The type name is recovered by rethrowing the exception and demangling what the
 * runtime reports.
 */
#include "packages/remote_services/CrashReporter.h"

#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "packages/remote_services/ServiceRecord.h"

namespace remote_services {
namespace {

bool g_installed = false;

const std::type_info* ThrownType(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
#ifdef __EMSCRIPTEN__
        // The browser's exception runtime cannot name what is being handled; a standard
        // exception still names its own dynamic type.
    } catch (const std::exception& e) {
        // For a polymorphic class typeid gives the dynamic type, and type_info objects last until
        // the program ends, so the pointer may leave the handler.
        return &typeid(e);
    } catch (...) {
        return nullptr;
#else
    } catch (...) {
        // Has to be asked inside the handler, while the exception is still the current one.
        return abi::__cxa_current_exception_type();
#endif
    }
}

std::string TypeOf(std::exception_ptr error) {
    const std::type_info* type = ThrownType(error);
    if (!type) return "unknown";
    int status = 0;
    // The demangled name is a malloc buffer, hence std::free as the deleter; if demangling fails,
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

}  // namespace

void CrashReporter::Install() {
    if (g_installed) return;
    g_installed = true;
    engine::Guard::SetCrashHook([](std::string_view where, std::exception_ptr error) {
        // Rethrowing a null exception_ptr is not allowed, so this must come before TypeOf.
        if (!error) return;
        ServiceRecord::Write(FILE_NAME, {{"where", where},
                                         {"type", TypeOf(error)},
                                         {"message", engine::Guard::Describe(error)}});
    });
}

void CrashReporter::Uninstall() {
    // The hook is cleared only if Install set it, so a stray call leaves the engine's hook alone.
    if (!g_installed) return;
    g_installed = false;
    engine::Guard::ClearCrashHook();
}

bool CrashReporter::IsInstalled() { return g_installed; }

}  // namespace remote_services
