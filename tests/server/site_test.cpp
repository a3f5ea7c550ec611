// The site folder the server hands out: only its own plain files, the gzipped copy when taken,
// and the CORS origins as configured.
#include "server/site.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/temp_dir.h"

namespace mk::server {
namespace {

// The temporary stream is closed at the end of the statement, so the text is on disk before a test
// reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Each test gets a fresh site folder with a secret file beside it, reachable by a ".." path and
// through a symlink inside the folder.
class SiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(site_);
    Write(site_ / "index.html", "<html>");
    Write(site_ / "index.html.gz", "gzipped page");
    Write(site_ / "murkhold.wasm", "wasm");
    Write(site_ / ".hidden", "hidden");
    Write(dir_.path() / "secret.txt", "outside");
    std::filesystem::create_symlink(dir_.path() / "secret.txt", site_ / "link.txt");
  }
  test::TempDir dir_{"mk-site"};
  // Built from dir_, so it must stay declared after it.
  std::filesystem::path site_ = dir_.path() / "site";
};

TEST_F(SiteTest, ServesItsOwnFilesWithTheirTypes) {
  // An empty name means index.html, and false means the browser takes no gzip, so the plain file
  // comes back although a .gz copy exists.
  auto page = ReadSiteFile(site_, "", false);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "<html>");
  EXPECT_EQ(page->type, "text/html; charset=utf-8");
  EXPECT_FALSE(page->gzipped);

  auto zipped = ReadSiteFile(site_, "index.html", true);
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->body, "gzipped page");
  EXPECT_TRUE(zipped->gzipped);

  // No gzipped copy: the file as it is, even to a browser that takes gzip.
  auto wasm = ReadSiteFile(site_, "murkhold.wasm", true);
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->body, "wasm");
  EXPECT_EQ(wasm->type, "application/wasm");
  EXPECT_FALSE(wasm->gzipped);
}

// link.txt, .hidden and index.html.gz do exist in the folder, so their refusal comes from the name
// or the kind of file, not from a failed lookup.
TEST_F(SiteTest, NamesThatLeadElsewhereAreRefused) {
  for (const char* name : {"../secret.txt", "..", ".hidden", "sub/index.html", "/etc/passwd",
                           "link.txt", "index.html.gz", "missing.js", "a%2e%2e", "index.html\n"}) {
    EXPECT_FALSE(ReadSiteFile(site_, name, true)) << name;
  }
}

TEST(SiteOrigins, OnlyConfiguredOriginsExactly) {
  const std::vector<std::string> origins = {"https://play.example.org", "http://192.168.1.5:8000"};
  EXPECT_TRUE(AllowedOrigin(origins, "https://play.example.org"));
  EXPECT_TRUE(AllowedOrigin(origins, "http://192.168.1.5:8000"));
  // Near misses of the two entries: another scheme, a longer host, an added port and a dropped
  // port.
  for (const char* other : {"", "null", "http://play.example.org", "https://play.example.org.evil",
                            "https://play.example.org:443", "http://192.168.1.5"}) {
    EXPECT_FALSE(AllowedOrigin(origins, other)) << other;
  }
  EXPECT_TRUE(IsOrigin("https://play.example.org"));
  EXPECT_TRUE(IsOrigin("http://127.0.0.1:8000"));
  // An origin is a scheme and host with an optional port, so a path, query, user part or wildcard
  // disqualifies it.
  for (const char* bad : {"play.example.org", "https://", "https://a/b", "https://a?x", "*",
                          "https://user@a", "ftp://a"}) {
    EXPECT_FALSE(IsOrigin(bad)) << bad;
  }
}

}  // namespace
}  // namespace mk::server
