// The version formats on the defaults and on the built-in asset.
#include <gtest/gtest.h>

#include "toolkit/version/VersionData.h"

using TAMRIK::PellorToolkit::VersionData;

// Checks how the number and the names are put together from the same fields: 0.1.1 gives 1 x 1000
// + 1 = 1001.
TEST(VersionData, TheDefaultsFormatAsTheFirstBuildOfALocalTree) {
  const VersionData v;
  EXPECT_EQ(v.GetVersionCode(), 1001);
  EXPECT_EQ(v.GetVersionName(), "0.1");
  EXPECT_EQ(v.GetVersionLongName(), "0.1.1");
  EXPECT_EQ(v.GetSourceVersion(), "local-unknown");
  EXPECT_EQ(v.GetFullDebugVersion(), "0.1.1-0-local-unknown");
}

TEST(VersionData, AMinorOf1000OverlapsTheMajorInTheCode) {
  VersionData v;
  v.VersionMinor = 1000;
  // 1000 x 1000 + 1 reaches the range where the major number counts.
  EXPECT_EQ(v.GetVersionCode(), 1000001) << "no check is made: 0.1000.1 codes like 1.0.1";
}
