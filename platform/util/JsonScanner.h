#pragma once

// Reads a JSON text (RFC 8259: one value, strings of well-formed UTF-8) in one pass and tells a JsonEvents what it
// meets, in order, building nothing: for readers that take megabytes of JSON into values of their own (the
// catalogue's index). A string without escapes reaches the events as a view into the text itself, so most strings
// cost no copy; one with escapes is decoded into a buffer the scanner reuses. Views last only for the call.
// Containers are counted on a stack of the scanner's own, not by recursion, so no depth overflows the thread's stack.
// An event may throw to stop the scan; the exception goes on to the caller. Any thread; one scan per call.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class JsonEvents {
public:
    virtual ~JsonEvents() = default;

    virtual void Null() = 0;
    virtual void Boolean(bool value) = 0;
    // An integer from 0 to 2^64 - 1 written without a sign, fraction or exponent.
    virtual void Unsigned(std::uint64_t value) = 0;
    // Any other number.
    virtual void OtherNumber(std::string_view text) = 0;
    virtual void String(std::string_view value) = 0;
    // An object's key; its value's event follows.
    virtual void Key(std::string_view name) = 0;
    virtual void StartObject() = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
    // After each container's end: the scan looks at no byte before `offset` again, so a reader that has copied
    // what it keeps may give that part of the text back.
    virtual void Passed(std::size_t /*offset*/) {}
};

// Nothing when `text` is one whole JSON value (white space around it allowed); else the offset of the byte at which
// it stops being JSON (the text's size when it ends too soon), and no event is sent after that byte's.
std::optional<std::size_t> ScanJson(std::string_view text, JsonEvents& events);

} // namespace platform
