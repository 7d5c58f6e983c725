// A temporary directory for a test, removed with everything in it. Tests
// enter one with the program's own TCurrentDirGuard.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dir_services.h"

// Owns one directory from construction to destruction; the file helpers resolve their names
// against its path.
class TTempDir {
 public:
  TTempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TTempDir() {
    std::error_code ignored;
    // A test may have taken away its own access to the directory; without the owner bits
    // remove_all could not empty it. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same directory a second time, under the other's feet.
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Writes bytes exactly as given (no line-end translation).
  void Write(const std::string& name, const std::string& bytes) const {
    // Lets name contain subdirectories: "a/b.dat" creates "a" first.
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; Exists tells a missing file from an
    // empty one.
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

 private:
  std::string path_;
};
