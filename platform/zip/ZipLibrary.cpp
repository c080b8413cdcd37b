#include "platform/zip/ZipLibrary.h"

#include "platform/util/SharedLibrary.h"

namespace platform {

namespace {

OpenedLibrary<ZipLibrary> Open()
{
    SharedLibrary shared(MODSHELF_ZIP_SONAME);
    ZipLibrary z{};
    bool bound =
        shared.IsOpen() && shared.Bind(z.Open, "zip_open") && shared.Bind(z.OpenFromSource, "zip_open_from_source") &&
        shared.Bind(z.SourceBufferCreate, "zip_source_buffer_create") &&
        shared.Bind(z.SourceFilepCreate, "zip_source_filep_create") && shared.Bind(z.SourceFree, "zip_source_free") &&
        shared.Bind(z.Discard, "zip_discard") && shared.Bind(z.Strerror, "zip_strerror") &&
        shared.Bind(z.ErrorInit, "zip_error_init") && shared.Bind(z.ErrorInitWithCode, "zip_error_init_with_code") &&
        shared.Bind(z.ErrorStrerror, "zip_error_strerror") && shared.Bind(z.ErrorFini, "zip_error_fini") &&
        shared.Bind(z.GetNumEntries, "zip_get_num_entries") && shared.Bind(z.GetName, "zip_get_name") &&
        shared.Bind(z.StatIndex, "zip_stat_index") &&
        shared.Bind(z.FileGetExternalAttributes, "zip_file_get_external_attributes") &&
        shared.Bind(z.FopenIndex, "zip_fopen_index") && shared.Bind(z.Fread, "zip_fread") &&
        shared.Bind(z.Fclose, "zip_fclose") && shared.Bind(z.FileStrerror, "zip_file_strerror");
    if (!bound)
        return {std::nullopt, "libzip could not be opened: " + shared.Error()};
    return {z, {}};
}

} // namespace

const ZipLibrary* OpenZipLibrary(std::string* error) { return OpenOnce<ZipLibrary>(Open, error); }

} // namespace platform
