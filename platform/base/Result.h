#pragma once

// The one result of platform I/O and parsing: a value, or an Error that says what failed and where. Callers must
// look at it ([[nodiscard]]); asking a failed result for its value, or a good one for its error, is a programmer
// error and asserts. Status is the result of an operation that gives nothing back but success.

#include "platform/base/Error.h"

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
    Result(Error e) : state(std::in_place_index<1>, std::move(e)) {}

    bool Ok() const { return state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() &
    {
        assert(Ok());
        return std::get<0>(state);
    }
    const T& Value() const&
    {
        assert(Ok());
        return std::get<0>(state);
    }
    T&& Value() &&
    {
        assert(Ok());
        return std::get<0>(std::move(state));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const Error& GetError() const
    {
        assert(!Ok());
        return std::get<1>(state);
    }

private:
    std::variant<T, Error> state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error e) : error(std::move(e)) {}

    bool Ok() const { return !error.has_value(); }
    explicit operator bool() const { return Ok(); }

    const Error& GetError() const
    {
        assert(!Ok());
        return *error;
    }

private:
    std::optional<Error> error;
};

using Status = Result<void>;

} // namespace platform
