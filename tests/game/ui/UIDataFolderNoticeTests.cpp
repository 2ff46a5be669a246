// The notice of a data folder that another copy of the game holds, on the shipped scene: said
// once on screen for a few seconds, over the main menu, without taking the player's touches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "engine/platform/CrashReports.h"
#include "engine/platform/PersistentDataFolder.h"
#include "engine/ui/Text.h"
#include "game/ui/ShippedScene.h"
#include "toolkit/ui/UIUtils.h"

using engine::PersistentDataFolder;
using testsupport::ShippedScene;

TEST(DataFolderNotice, ASecondCopyOfTheGameSaysOnceOnScreenThatItSavesNothing) {
  int other = -1;
  ShippedScene g(ShippedScene::Unavailable(), [&] {
    // The first copy's lock, as another process holds it.
    other = ::open((PersistentDataFolder::Path() + "/.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(PersistentDataFolder::Lock());
  });
  ASSERT_FALSE(PersistentDataFolder::WritesAllowed());
  EXPECT_TRUE(g.Shown("DataFolderNotice/Banner"));
  EXPECT_TRUE(g.Shown("MainMenu"));
  const engine::GameObject* label = g.engine->scene().Find("GameUI/DataFolderNotice/Banner/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "The game is open elsewhere: progress is not saved");
  EXPECT_FALSE(TAMRIK::PellorToolkit::UIUtils::IsInputBlocked(g.CentreOf("DataFolderNotice/Banner")))
      << "a hold on the notice is the game's";
  g.Seconds(6.1f);
  EXPECT_FALSE(g.Shown("DataFolderNotice/Banner"));
  g.StartRun();
  g.Lose();
  g.Seconds(1);
  EXPECT_FALSE(g.Shown("DataFolderNotice/Banner")) << "once a session";
  ::close(other);
}

TEST(DataFolderNotice, ACopyThatHoldsItsDataFolderSaysNothing) {
  ShippedScene g(ShippedScene::Unavailable(), [] { EXPECT_TRUE(PersistentDataFolder::Lock()); });
  EXPECT_FALSE(g.Shown("DataFolderNotice/Banner"));
}

TEST(DataFolderNotice, AReportFromAnEarlierSessionIsToldOfOnScreenAtTheFirstStartThatFindsItOnly) {
  // The reports' folder outlives the sessions' data folders, as the data folder does on a device.
  testsupport::TempDir folder;
  auto startWith = [&folder](bool expectShown) {
    ShippedScene g(ShippedScene::Unavailable(), [&folder] {
      const std::string reports = folder.File("reports");
      std::string error;
      ASSERT_TRUE(engine::CrashReports::Install(reports, error)) << error;
    });
    EXPECT_EQ(g.Shown("DataFolderNotice/ReportBanner"), expectShown);
    EXPECT_FALSE(g.Shown("DataFolderNotice/Banner"));
    if (expectShown) {
      const engine::GameObject* label = g.engine->scene().Find("GameUI/DataFolderNotice/ReportBanner/Label");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->GetComponent<engine::Text>()->text(),
                "The game closed unexpectedly last time. A report was saved.");
      g.Seconds(6.1f);
      EXPECT_FALSE(g.Shown("DataFolderNotice/ReportBanner"));
    }
    engine::CrashReports::Uninstall();
  };
  startWith(false);
  folder.Write("reports/crash-100-7.txt", "runner crash report: fatal signal 11\n");
  startWith(true);
  startWith(false);
}
