#pragma once

// Where a catalogue index may send the app for a file, and how that is found from the index's own address. A url
// is either relative to the index (segments of letters, digits, "-._~" and %-escapes, none empty, "." or "..",
// even once unescaped; no query or fragment) or an absolute https address. Anything else (http, a leading "/", a
// "..", a backslash) could point the app where the publisher never meant. Any thread.

#include <string>
#include <string_view>

// Empty when `url` is allowed; otherwise why not, as the end of a sentence ("it leaves the catalogue's folder").
std::string CatalogueUrlProblem(std::string_view url);

// The address of an allowed `url` for an index fetched from `indexAddress`: an absolute one as it is, a relative one
// in place of the last segment of the index's address (after its query and fragment are dropped).
std::string ResolveCatalogueUrl(std::string_view indexAddress, std::string_view url);
