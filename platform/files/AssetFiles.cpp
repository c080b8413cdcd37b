#include "platform/files/AssetFiles.h"

#include "platform/files/RootedPath.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

Error Logged(Error error)
{
    Log::Warning(error.Message());
    return error;
}

} // namespace

AssetFiles::AssetFiles(std::filesystem::path assetsRoot) : root(std::move(assetsRoot)) {}

Result<std::vector<unsigned char>> AssetFiles::ReadAll(std::string_view relativePath) const
{
    auto path = PathUnderRoot(root, relativePath);
    if (!path)
        return Logged(RefusedPathError(root, relativePath));
    Result<std::vector<unsigned char>> read = ReadWholeFile(*path, "the asset");
    if (!read)
        return Logged(read.GetError());
    return read;
}

} // namespace platform
