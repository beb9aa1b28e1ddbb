#pragma once
#include <filesystem>
#include <memory>

#include "app/application.h"
#include "temp_folder.h"

// An Application without a window, living in a temporary game folder, for unit tests of code
// that logs, draws random numbers or reads the speed factor. The speed factor is exactly 1.
class ScopedApplication {
 public:
  explicit ScopedApplication(unsigned seed = 1) : previousFolder(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.Path());
    RunOptions options;
    options.fixedStep = true;
    options.seed = seed;
    application = std::make_unique<Application>(options, nullptr);
  }
  ~ScopedApplication() {
    application.reset();
    std::filesystem::current_path(previousFolder);
  }

  Application& App() { return *application; }
  const TempFolder& Folder() const { return folder; }
  // The log so far.
  std::string LogText() const { return folder.ReadFile("Log.txt"); }

 private:
  TempFolder folder;
  std::filesystem::path previousFolder;
  std::unique_ptr<Application> application;
};
