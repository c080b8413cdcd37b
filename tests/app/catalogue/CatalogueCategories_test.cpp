/*
 * Loads the translation tables from the assets folder and looks up every named category tag in
 * each available locale.
 */
#include "app/catalogue/CatalogueCategories.h"

#include "platform/localization/Localization.h"

#include <gtest/gtest.h>

namespace {

TEST(CatalogueCategories, EveryNamedCategoryHasItsNameInEveryLocale)
{
    platform::Localization localization;
    localization.Load(MODSHELF_ASSETS_DIR);
    ASSERT_EQ(localization.AvailableLocales().size(), 5u);
    for (const platform::Locale& locale : localization.AvailableLocales()) {
        localization.SetSelectedLocale(locale);
        for (std::string_view tag : CatalogueCategories::Named) {
            std::string key = CatalogueCategories::TextKey(tag);
            std::string name = localization.GetString("Translations", key);
            // A key without a translation comes back as the fallback text, not as an error, so
            // that text has to be ruled out as well as an empty one.
            EXPECT_NE(name, platform::Localization::FallbackText("Translations", key)) << locale.code;
            EXPECT_FALSE(name.empty()) << key << " in " << locale.code;
        }
    }
}

} // namespace
