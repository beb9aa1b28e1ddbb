/*
 * Tests Application::Log through the text ScopedApplication captures, and the error queue the
 * Renderer base class keeps. SilentRenderer turns every drawing hook into a no-op and is built on
 * the application's log lines, so the error test sees only the base class's queueing and logging.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_fixture.h"
#include "render/renderer.h"

namespace {

// The error queue is the base class's; this back end draws nothing.
class SilentRenderer : public Renderer {
 public:
  // The log sink is moved into the base so reported errors reach the same captured log.
  explicit SilentRenderer(LogSink log) : Renderer(nullptr, 800, 600, 32, std::move(log)) {}
  void BeginFrame() override {}
  void EndFrame() override {}
  std::unique_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
  void BindTexture(const Texture*) override {}
  void DrawSprite(float, float, float, float, float, float, float, float, std::uint8_t, float) override {}
  void FillRect(float, float, float, float, Colour) override {}
  void DrawLine(float, float, float, float, Colour, Colour) override {}
  void DrawText(Font*, int, int, Colour, const char*, ...) override {}
  void DrawTextInRect(Font*, TextRect, Colour, const char*, ...) override {}
  std::unique_ptr<Font> CreateFont(const std::string&, int, int) override { return nullptr; }
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }
  void SetTextureFiltering(bool) override {}
  void SetLineSmoothing(bool) override {}
};

void LogNothing(Application& app) {
  const char* empty = "";
  app.Log(empty, 0);  // an empty format writes nothing at all
}

TEST(Log, WritesFormattedLinesAndSkipsEmptyFormats) {
  ScopedApplication scoped;
  scoped.App().Log("Loaded %s (%d x %d)", "font.tga", 256, 128);
  LogNothing(scoped.App());
  // The argument is not read as a format, so its percent signs come out literally.
  scoped.App().Log("%s", "100% literal %s %d");
  EXPECT_EQ(scoped.LogText(), "Loaded font.tga (256 x 128)\n100% literal %s %d\n");
}

TEST(Log, CutsLinesLongerThanItsBuffer) {
  ScopedApplication scoped;
  scoped.App().Log("%s", std::string(2000, 'x').c_str());
  scoped.App().Log("after");
  // An over-long line keeps LogFile::kLineCapacity - 1 characters, still ends with a newline, and
  // the next line is written whole.
  EXPECT_EQ(scoped.LogText(), std::string(LogFile::kLineCapacity - 1, 'x') + "\nafter\n");
}

TEST(ErrorQueue, KeepsTheFirst1024AndLogsThemAll) {
  ScopedApplication scoped;
  SilentRenderer renderer(scoped.App().LogLines());
  EXPECT_FALSE(renderer.HasError());
  renderer.ReportError("Unable to set display mode.", true);
  for (int i = 1; i <= 1100; ++i) renderer.ReportError("error " + std::to_string(i) + " at 50%", false);

  const std::string log = scoped.LogText();
  // A fatal error is logged with a "FATAL ERROR: " prefix and the others with "ERROR: ", in the
  // order reported.
  EXPECT_EQ(log.rfind("FATAL ERROR: Unable to set display mode.\nERROR: error 1 at 50%\n", 0), 0u);
  EXPECT_NE(log.find("ERROR: error 1100 at 50%\n"), std::string::npos);

  ErrorRecord first = renderer.PopError();
  EXPECT_TRUE(first.fatal);
  EXPECT_EQ(first.message, "Unable to set display mode.");
  // The fatal one plus errors 1 to 1023 fill the 1024 kept; errors 1024 to 1100 were logged but
  // not queued.
  for (int i = 1; i < 1024; ++i) {
    const ErrorRecord record = renderer.PopError();
    ASSERT_EQ(record.message, "error " + std::to_string(i) + " at 50%");
  }
  EXPECT_FALSE(renderer.HasError());
  // Popping an empty queue gives a non-fatal record saying "NO ERROR".
  const ErrorRecord none = renderer.PopError();
  EXPECT_FALSE(none.fatal);
  EXPECT_EQ(none.message, "NO ERROR");
}

}  // namespace
