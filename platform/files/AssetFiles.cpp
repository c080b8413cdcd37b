#include "platform/files/AssetFiles.h"

#include "platform/files/RootedPath.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

AssetRead Failed(std::string error)
{
    Log::Warning(error);
    AssetRead result;
    result.error = std::move(error);
    return result;
}

} // namespace

AssetFiles::AssetFiles(std::filesystem::path assetsRoot) : root(std::move(assetsRoot)) {}

AssetRead AssetFiles::ReadAll(std::string_view relativePath) const
{
    auto path = PathUnderRoot(root, relativePath);
    if (!path)
        return Failed(RefusedPathError(root, relativePath));

    WholeFile read = ReadWholeFile(*path, "the asset");
    if (!read.success)
        return Failed(std::move(read.error));
    AssetRead result;
    result.bytes = std::move(read.bytes);
    result.success = true;
    return result;
}

} // namespace platform
