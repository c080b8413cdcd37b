#pragma once

// What may stand where a program expects a small regular file of its own, made at a path so that a test can check
// that reading it neither blocks, nor reads without end, nor takes it for a file.

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <system_error>

enum class FileShape { Folder, NamedPipe, LinkToZeroDevice, Oversize };

inline const char* ShapeName(FileShape shape)
{
    switch (shape) {
    case FileShape::Folder: return "folder";
    case FileShape::NamedPipe: return "named pipe";
    case FileShape::LinkToZeroDevice: return "link to /dev/zero";
    case FileShape::Oversize: return "oversize file";
    }
    return "?";
}

constexpr FileShape AllFileShapes[] = {FileShape::Folder, FileShape::NamedPipe, FileShape::LinkToZeroDevice,
                                       FileShape::Oversize};

// How a reader that takes only regular files of at most `limit` bytes refuses each shape, in its own words.
inline std::string ShapeRefusal(FileShape shape, std::uintmax_t limit)
{
    switch (shape) {
    case FileShape::Folder: return "it is a folder, not a regular file";
    case FileShape::NamedPipe: return "it is a named pipe, not a regular file";
    case FileShape::LinkToZeroDevice: return "it is a device, not a regular file";
    case FileShape::Oversize: return "it is larger than " + std::to_string(limit) + " bytes";
    }
    return "?";
}

// An oversize file is `oversize` bytes long, sparse, so that its size costs no disk.
inline void MakeFileShape(const std::filesystem::path& at, FileShape shape, std::uintmax_t oversize)
{
    std::filesystem::create_directories(at.parent_path());
    switch (shape) {
    case FileShape::Folder: std::filesystem::create_directory(at); break;
    case FileShape::NamedPipe:
        if (::mkfifo(at.c_str(), 0600) != 0)
            throw std::system_error(errno, std::generic_category(), "mkfifo " + at.string());
        break;
    case FileShape::LinkToZeroDevice: std::filesystem::create_symlink("/dev/zero", at); break;
    case FileShape::Oversize: {
        std::ofstream(at, std::ios::binary) << "{";
        std::filesystem::resize_file(at, oversize);
        break;
    }
    }
}
