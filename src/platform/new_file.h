#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarn {

// A file this program creates for itself and fills: it is made new, never opened through a name
// that already exists or through a link, so whatever stands at that name (another file, a link
// to one) is left alone and the creation fails. Closed when it goes out of scope.
class NewFile {
 public:
  // Creates the file; on failure Open() is false and Failure() says why.
  explicit NewFile(const std::filesystem::path& file);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  bool Open() const { return open_; }
  // Appends the data; false when it could not be written (Failure() says why), and from then on.
  bool Write(std::string_view data);
  // Closes the file; false when the last of its data could not be written.
  bool Close();
  // The system's reason for the first failure ("No space left on device"); empty while none.
  const std::string& Failure() const { return failure_; }

 private:
  void Fail();

  // The file as the system holds it open: a handle on Windows, a file descriptor elsewhere.
#ifdef _WIN32
  void* handle_;
#else
  int fd_;
#endif
  bool open_ = false;
  std::string failure_;
};

// Takes away a file or link left at that name by an earlier run, without following a link, so
// that the name is free for a NewFile. Anything else there (a folder) stays, and the NewFile
// then says why it cannot be made.
void RemoveLeftoverFile(const std::filesystem::path& file);

}  // namespace tarn
