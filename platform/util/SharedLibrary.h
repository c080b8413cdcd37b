#pragma once

// A shared library opened by its soname while the process runs, for the libraries that the first frame does not
// need (text, pictures, sound, downloads). Linked to the binary, they and their dozens of dependencies would be
// mapped, relocated and initialised at every start; opened here, only when they are first used.
// A library once opened stays open for the rest of the process: none of them is safe to unload while their
// threads or handles may live.

#include <optional>
#include <string>

namespace platform {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);

    bool IsOpen() const { return handle != nullptr; }
    // Why opening or the last Bind failed, naming the library; empty while everything succeeded.
    const std::string& Error() const { return error; }

    // Sets `function` to the library's `symbol`; false, with Error() naming it, when the library lacks it.
    template <class Function>
    bool Bind(Function& function, const char* symbol)
    {
        function = reinterpret_cast<Function>(Address(symbol));
        return function != nullptr;
    }

private:
    void* Address(const char* symbol);

    std::string name;
    void* handle = nullptr;
    std::string error;
};

// What opening a library gave: its table of bound functions, or why there is none.
template <class Table>
struct OpenedLibrary {
    std::optional<Table> table;
    std::string error;
};

// Runs `open` (returning OpenedLibrary<Table>) the first time any thread asks for Table, and hands every caller the
// same table, or null with `error` (when given) saying why. A function-local static: its initialisation runs once
// and later callers wait for it.
template <class Table, class Open>
const Table* OpenOnce(Open open, std::string* error)
{
    static const OpenedLibrary<Table> opened = open();
    if (error)
        *error = opened.error;
    return opened.table ? &*opened.table : nullptr;
}

} // namespace platform
