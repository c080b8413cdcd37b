#pragma once

// libzip, opened on first use rather than linked (see platform/util/SharedLibrary.h): it brings zlib, bzip2, lzma,
// zstd and a TLS library for encrypted archives, none of which start-up needs; only an install reads an archive.
// Only the calls made to read an archive are bound.

#include <zip.h>

#include <string>

namespace platform {

struct ZipLibrary {
    decltype(&zip_open) Open;
    decltype(&zip_open_from_source) OpenFromSource;
    decltype(&zip_source_buffer_create) SourceBufferCreate;
    decltype(&zip_source_filep_create) SourceFilepCreate;
    decltype(&zip_source_free) SourceFree;
    decltype(&zip_discard) Discard;
    decltype(&zip_strerror) Strerror;
    decltype(&zip_error_init) ErrorInit;
    decltype(&zip_error_init_with_code) ErrorInitWithCode;
    decltype(&zip_error_strerror) ErrorStrerror;
    decltype(&zip_error_fini) ErrorFini;
    decltype(&zip_get_num_entries) GetNumEntries;
    decltype(&zip_get_name) GetName;
    decltype(&zip_stat_index) StatIndex;
    decltype(&zip_file_get_external_attributes) FileGetExternalAttributes;
    decltype(&zip_fopen_index) FopenIndex;
    decltype(&zip_fread) Fread;
    decltype(&zip_fclose) Fclose;
    decltype(&zip_file_strerror) FileStrerror;
};

// The library, opened by the first call in the process, from any thread; later calls wait for it and get the same
// answer. Null when it cannot be opened, with `error` (when given) saying why.
const ZipLibrary* OpenZipLibrary(std::string* error = nullptr);

} // namespace platform
