#pragma once

// The keys of the localized texts about add-ons, all in the table "Translations". A mod's keys carry its mod id + 1
// in decimal (mod id 0 reads "mod_title_1"); the catalogue adds no fallback for a key the table lacks.

#include <string>
#include <string_view>

class ModTextKeys {
public:
    static constexpr std::string_view Table = "Translations";
    static constexpr std::string_view TitlePrefix = "mod_title_";
    static constexpr std::string_view DescriptionPrefix = "mod_descr_";
    static constexpr std::string_view VersionsPrefix = "versions_";
    // An online entry's versions, which no numbered key holds: the list's line and the versions popup, its
    // "{versions}" the entry's own.
    static constexpr std::string_view SupportedVersions = "supported_versions";
    // The universal message after an automatic install found no game.
    static constexpr std::string_view NotInstalled = "msg_not_installed";
    // The universal message after an automatic install could not hand the add-on to the game.
    static constexpr std::string_view NotHandedOver = "msg_not_handed_over";
    // The universal message when the add-on's file failed its check, whichever the way of installing.
    static constexpr std::string_view AddonDamaged = "msg_addon_damaged";
    // The universal message after an automatic install could not copy the add-on into private storage.
    static constexpr std::string_view NotCopied = "msg_not_copied";
    // The universal messages after an install that reached the public folder or the game but could not be recorded.
    static constexpr std::string_view SavedNotRecorded = "msg_saved_not_recorded";
    static constexpr std::string_view NotRecorded = "msg_not_recorded";
    // The universal message when the catalogue gives the add-on no save name.
    static constexpr std::string_view NoSaveName = "msg_no_save_name";
    // The badge of an add-on installed from the app whose packaged file is still the one installed.
    static constexpr std::string_view InstalledBadge = "badge_installed";
    // The result page's line after a manual save: where the file is, with {0} the folder and file name.
    static constexpr std::string_view SavedWhere = "saved_where";
    // The universal message after a manual save was reported.
    static constexpr std::string_view FileSaved = "file_saved";
    static constexpr std::string_view FileSaveFailed = "file_save_failed";
    // The description page's button that opens an installed or saved add-on's copy, and the universal messages when
    // that copy is gone or nothing could open it.
    static constexpr std::string_view OpenSavedFile = "open_saved_file";
    static constexpr std::string_view SavedFileGone = "msg_saved_file_gone";
    static constexpr std::string_view SavedFileNotOpened = "msg_saved_file_not_opened";

    static std::string Title(int modId) { return Numbered(TitlePrefix, modId); }
    static std::string Description(int modId) { return Numbered(DescriptionPrefix, modId); }
    static std::string Versions(int modId) { return Numbered(VersionsPrefix, modId); }

private:
    // No id is checked here: pages look up the keys of whatever id they were given, and a table lacks the keys of
    // ids outside the catalogue (below -1 they carry a minus sign).
    static std::string Numbered(std::string_view prefix, int modId)
    {
        return std::string(prefix) + std::to_string(static_cast<long long>(modId) + 1);
    }
};
