#pragma once

// A file as a static file server serves it, for LocalHttpServer's answer functions: the whole body with its ETag,
// or, for a Range request whose If-Range names that ETag, the rest from the range's first byte as a 206. Faults
// are made by serving less than the answer announces.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servedfile {

// Bytes that no shift or cut leaves unchanged.
inline std::string Patterned(size_t size, int seed = 7)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * seed + i / 251) % 253);
    return body;
}

inline std::optional<std::string> HeaderOf(const std::string& head, const std::string& name)
{
    size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return std::nullopt;
    size_t start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
}

// The first byte a "Range: bytes=N-" asks for, when the request has one.
inline std::optional<uint64_t> RangeFrom(const std::string& head)
{
    std::optional<std::string> range = HeaderOf(head, "Range");
    if (!range || !range->starts_with("bytes="))
        return std::nullopt;
    return std::stoull(range->substr(6));
}

struct Served {
    std::string body;
    std::string etag = "\"v1\"";
    // Whether Range is honoured; a server that ignores it answers 200 with the whole body.
    bool ranges = true;
    // Where in the whole body every answer stops (a range answer too); the rest of what the headers announce
    // never comes.
    std::optional<size_t> cutAt = {};
    // A server of old that honours Range whatever If-Range says.
    bool comparesIfRange = true;
    // A range answer from one byte before the one asked for (and labelled so).
    bool misplacedRange = false;

    std::string operator()(const std::string& head) const
    {
        std::optional<uint64_t> from = RangeFrom(head);
        std::optional<std::string> ifRange = HeaderOf(head, "If-Range");
        bool partial = ranges && from && *from < body.size() && (!ifRange || !comparesIfRange || *ifRange == etag);
        uint64_t first = partial ? *from - (misplacedRange ? 1 : 0) : 0;
        std::string rest = body.substr(first);
        std::string headers = std::string(partial ? "HTTP/1.1 206 Partial Content" : "HTTP/1.1 200 OK") +
                              "\r\nContent-Length: " + std::to_string(rest.size()) + "\r\nETag: " + etag +
                              "\r\nConnection: close\r\n";
        if (partial)
            headers += "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(body.size() - 1) + "/" +
                       std::to_string(body.size()) + "\r\n";
        size_t sent = cutAt ? (*cutAt > first ? *cutAt - first : 0) : rest.size();
        return headers + "\r\n" + rest.substr(0, sent);
    }
};

// Each answer in turn, the last one again for every later request. Copies share their place in the sequence.
struct Sequence {
    std::vector<Served> answers;
    std::shared_ptr<std::atomic<size_t>> next = std::make_shared<std::atomic<size_t>>(0);

    std::string operator()(const std::string& head) const
    {
        size_t at = next->fetch_add(1);
        return answers[std::min(at, answers.size() - 1)](head);
    }
};

inline std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace servedfile
