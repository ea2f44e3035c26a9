/*
 * Checks platform helpers through their plain calls: stored settings, twip conversion, the
 * stay-on-top flag and file titles. The tests share no fixture, but within the settings test the
 * order matters, since later reads rely on the earlier saves and the delete.
 */
#include "ComponentLoader.h"
#include "SettingsStore.h"
#include "TopMost.h"
#include "Twips.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace korrin;

TEST(SettingsStore, ValuesAreKeptPerTitleSectionAndKey)
{
    SettingsStore::Save("KorrinTest", "Settings", "MainLeft", "1200");
    SettingsStore::Save("OtherTitle", "Settings", "MainLeft", "7");
    EXPECT_EQ(SettingsStore::Get("KorrinTest", "Settings", "MainLeft"), "1200");
    EXPECT_EQ(SettingsStore::GetInt("KorrinTest", "Settings", "MainLeft", 1000), 1200);
    EXPECT_EQ(SettingsStore::GetInt("OtherTitle", "Settings", "MainLeft", 1000), 7);
    EXPECT_EQ(SettingsStore::GetInt("KorrinTest", "Settings", "MainTop", 1000), 1000);
    EXPECT_EQ(SettingsStore::Get("KorrinTest", "Other", "MainLeft", "none"), "none");

    // Text that is not a number makes GetInt fall back to the caller's default, just as a missing
    // key does.
    SettingsStore::Save("KorrinTest", "Settings", "MainWidth", "wide");
    EXPECT_EQ(SettingsStore::GetInt("KorrinTest", "Settings", "MainWidth", 6500), 6500);

    SettingsStore::Delete("KorrinTest", "Settings", "MainLeft");
    EXPECT_EQ(SettingsStore::GetInt("KorrinTest", "Settings", "MainLeft", 1000), 1000);
}

TEST(Twips, FifteenTwipsPerPixel)
{
    static_assert(TwipsToPixels(6500) == 433);
    EXPECT_EQ(TwipsToPixels(0), 0);
    EXPECT_EQ(TwipsToPixels(15), 1);
    // Rounding goes to the nearest pixel, not down: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and
    // gives 1, and -8 mirrors that.
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(TwipsToPixels(-15), -1);
    EXPECT_EQ(TwipsToPixels(-8), -1);
    // 6500 twips came to 433 pixels, yet 433 * 15 is 6495, so only a round trip that starts from
    // pixels is exact.
    EXPECT_EQ(PixelsToTwips(433), 6495);
    for (int px : {0, 1, 20, 433, -3})
        EXPECT_EQ(TwipsToPixels(PixelsToTwips(px)), px);
}

TEST(TopMost, TogglesTheStayOnTopFlagAndKeepsTheWindowShown)
{
    QWidget w;
    w.setGeometry(40, 50, 200, 100);
    w.show();
    // Qt hides a visible window when its window flags change, hence the visibility check after
    // each switch.
    SetTopMost(&w, true);
    EXPECT_TRUE(IsTopMost(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(200, 100));
    SetTopMost(&w, false);
    EXPECT_FALSE(IsTopMost(&w));
    EXPECT_TRUE(w.isVisible());
}

TEST(ComponentLoader, FileTitleDropsFolderAndLastExtension)
{
    struct Case {
        const char* path;
        const char* title;
    };
    // Both separators count on every platform, and the dot in "/x.y/Panel" belongs to the folder,
    // not to an extension.
    const Case cases[] = {
        {"Panel.dll", "Panel"},
        {"/x/Panel.so", "Panel"},
        {"Panel.so", "Panel"},
        {"C:\\Apps\\Panel.dll", "Panel"},
        {"C:\\Apps/mixed\\Panel.so", "Panel"},
        {"/x/My.Panel.so", "My.Panel"},
        {"Panel", "Panel"},
        {"/x.y/Panel", "Panel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponentLoader::FileTitle(c.path), c.title) << c.path;
}
