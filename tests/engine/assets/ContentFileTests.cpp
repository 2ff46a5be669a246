// Content reads through SDL's file access (the Android path for packed assets): whole streams
// of any length, missing files, and a stream that fails part-way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/assets/ContentFile.h"
#include "support/TempDir.h"

using engine::ContentFile;

TEST(ContentFile, ReadsWholeStreamsOfEveryLengthAroundTheChunkSize) {
  for (std::size_t length : {std::size_t{1}, std::size_t{16383}, std::size_t{16384}, std::size_t{40000}}) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    std::string out = "old";
    ASSERT_TRUE(ContentFile::ReadAll(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), out)) << length;
    EXPECT_EQ(out, text) << length;
  }
}

TEST(ContentFile, ReadsAFileAndLeavesTheOutputAloneWhenTheFileIsMissing) {
  testsupport::TempDir dir;
  dir.Write("scenes/a.json", R"({"objects": []})");
  std::string out;
  ASSERT_TRUE(ContentFile::Read(dir.File("scenes/a.json"), out));
  EXPECT_EQ(out, R"({"objects": []})");
  dir.Write("empty.json", "");
  ASSERT_TRUE(ContentFile::Read(dir.File("empty.json"), out));
  EXPECT_EQ(out, "");
  out = "kept";
  EXPECT_FALSE(ContentFile::Read(dir.File("scenes/missing.json"), out));
  EXPECT_FALSE(ContentFile::ReadAll(nullptr, out));
  EXPECT_EQ(out, "kept");
}

namespace {
// A stream that gives some bytes and then fails, as a damaged package entry would.
std::size_t FailingRead(SDL_RWops* stream, void* buffer, std::size_t size, std::size_t count) {
  int& calls = *static_cast<int*>(stream->hidden.unknown.data1);
  if (calls++ > 0) {
    SDL_SetError("read error");
    return 0;
  }
  std::memset(buffer, 'x', size * count);
  return count;
}
int CloseOnly(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}
}  // namespace

TEST(ContentFile, AStreamThatFailsPartWayIsAFailureNotAShortText) {
  int calls = 0;
  SDL_RWops* stream = SDL_AllocRW();
  stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
  stream->read = FailingRead;
  stream->close = CloseOnly;
  stream->hidden.unknown.data1 = &calls;
  std::string out = "kept";
  EXPECT_FALSE(ContentFile::ReadAll(stream, out));
  EXPECT_EQ(out, "kept");
}
