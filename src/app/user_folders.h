#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where the game reads what it ships and where each kind of file it writes goes.
//
// Shipped content is always read through game paths ("Data\QFwep.wtb") relative to the
// current folder, which is the game folder (--dir), the source folder, or the installed
// data folder. Written files are named by the game path they have in one game folder
// ("Data\Prefs.dat", "Log.txt", "Screenshots\Screen0.tga"); with one game folder that is
// where they go, otherwise they go to the user's folder of their kind, without the leading
// "Data\" ("~/.local/share/quillfray/Maps/mine.qfm").
class UserFolders {
 public:
  enum class Kind {
    Config,  // preferences, bindings, settings
    State,   // logs, console history
    Data,    // screenshots, saved maps, animations, statistics, replays
  };

  // Everything in the current folder: today's one game folder.
  UserFolders() = default;
  // Written files under these three folders (native, absolute).
  UserFolders(std::string config, std::string state, std::string data);
  // The XDG base directories from the environment (variable looks one up; empty when unset),
  // each with the game's own folder inside. Nothing when there is no home to fall back on.
  static std::optional<UserFolders> FromEnvironment(const std::function<std::string(const char*)>& variable);

  bool OneFolder() const { return configRoot.empty(); }

  // Where a written file of this kind goes.
  std::string Written(Kind kind, const std::string& gamePath) const;
  // A file the user may replace: the user's copy when there is one, else the shipped one.
  std::string Readable(Kind kind, const std::string& gamePath) const;
  // Makes the user's folder that holds a written file; true when it exists afterwards, else
  // the reason goes to error when one is given. One game folder is laid out by whoever gave
  // it: there this only tells whether it exists.
  bool PrepareFolder(Kind kind, const std::string& gamePath, std::string* error = nullptr) const;
  // Makes a folder the game owns wherever it is (screenshots, replays), with its parents; true
  // when it exists afterwards, else the reason goes to error.
  static bool MakeFolder(const std::string& folder, std::string& error);
  // Why the game cannot write its files (its folders cannot be made, or refuse a new file);
  // empty when it can.
  std::string Unwritable() const;

  struct Listed {
    std::string name;
    std::string path;
  };
  // Files matching pattern ("*.qfm") in a game folder ("Data\Maps"), the user's and the
  // shipped ones together, sorted by name; a user's file hides a shipped one of that name.
  std::vector<Listed> List(Kind kind, const std::string& gameFolder, const std::string& pattern) const;

 private:
  std::string configRoot;
  std::string stateRoot;
  std::string dataRoot;

  const std::string& Root(Kind kind) const;
};

// The installed game's data folder (the one holding Data), found from the folder of the
// running executable by the install layout's relative path; empty when there is none, as
// when the game runs from a build and reads the current folder.
std::string InstalledDataFolder(const std::string& executableFolder, const std::string& relativeDataFolder);
