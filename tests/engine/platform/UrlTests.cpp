// Address parsing and the open service: only https addresses reach the browser, and a host is
// read as a browser would read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Url.h"
#include "support/LogCapture.h"

namespace {

TEST(Url, ParsesTheParts) {
  // Scheme and host are written in mixed case here and must come out in lower case. The port
  // becomes a number, and the query and fragment lose their leading ? and #.
  auto p = engine::Url::Parse("HTTPS://Example.COM:8443/a/b?x=1#top");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->scheme, "https");
  EXPECT_EQ(p->host, "example.com");
  EXPECT_EQ(p->port, 8443);
  EXPECT_EQ(p->path, "/a/b");
  EXPECT_EQ(p->query, "x=1");
  EXPECT_EQ(p->fragment, "top");
  auto bare = engine::Url::Parse("https://example.com");
  ASSERT_TRUE(bare);
  // A missing path reads as "/" and a missing port as -1, so a caller can tell "none written" from
  // an explicit 443.
  EXPECT_EQ(bare->path, "/");
  EXPECT_EQ(bare->port, -1);
}

TEST(Url, RefusesAddressesWhoseHostIsNotPlain) {
  // Each entry breaks one rule, such as a missing scheme, an empty host, a user name before the
  // host, a port above 65535 or a trailing newline.
  for (const char* bad : {"", "example.com/privacy/", "https://", "https://user@example.com/", "https://exa mple.com/",
                          "https://example.com\\@evil.com/", "https://example.com:99999/", "https://example.com:/",
                          "https://.example.com/", "javascript:alert(1)", "https://example.com/\n"}) {
    EXPECT_FALSE(engine::Url::Parse(bad)) << bad;
  }
}

TEST(Url, OpensOnlyHttpsAddresses) {
  testsupport::LogCapture logs;
  std::vector<std::string> opened;
  engine::Url::SetOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  EXPECT_TRUE(engine::Url::Open("https://example.com/privacy/"));
  EXPECT_FALSE(engine::Url::Open("http://example.com/privacy/"));
  EXPECT_FALSE(engine::Url::Open("file:///etc/passwd"));
  EXPECT_FALSE(engine::Url::Open("https://user@example.com/"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy/"});
  // Three refusals, one warning each.
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 3);

  // The opener captures locals by reference, so it is removed before they go.
  engine::Url::SetOpener(nullptr);
  EXPECT_TRUE(engine::Url::Open("https://example.com/"));  // headless: logged only
  EXPECT_TRUE(logs.Contains("no browser in this session"));
}

}  // namespace
