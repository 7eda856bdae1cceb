#include "cli/sheet_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/usage_error.h"

namespace quillmarch::cli {
namespace {

std::string Reason(int error) { return std::strerror(error); }

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Writes all of `text` to `fd` and closes it; false, with errno, when
// either fails.
bool WriteAndClose(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::close(fd) == 0;
}

// The folder made when missing; throws UsageError when it cannot be, or
// cannot be written in.
void ReadyFolder(const std::string& folder) {
  const std::string quoted = Quoted(folder);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw UsageError("--output: cannot make the folder " + quoted + ": " +
                       error.message());
    }
  } else if (!S_ISDIR(info.st_mode)) {
    throw UsageError("--output: " + quoted + " is not a folder");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw UsageError("--output: cannot write in the folder " + quoted + ": " +
                     Reason(errno));
  }
}

}  // namespace

std::vector<std::string> WriteSheetFiles(const std::string& folder,
                                         std::span<const SheetFile> files,
                                         bool replace) {
  ReadyFolder(folder);
  const std::filesystem::path base(folder);
  std::vector<std::string> paths;
  std::vector<bool> there;  // before this call
  std::set<std::string> names;
  for (const SheetFile& file : files) {
    if (!names.insert(file.name).second) {
      throw UsageError("--output: two tables would be written to " +
                       Quoted(file.name));
    }
    const std::string path = (base / file.name).string();
    struct stat info {};
    there.push_back(::lstat(path.c_str(), &info) == 0);
    if (there.back()) {
      if (S_ISDIR(info.st_mode)) {
        throw UsageError("--output: " + Quoted(path) +
                         " is a folder, where a table would be written");
      }
      if (!replace) {
        throw UsageError("--output: " + Quoted(path) +
                         " is there already (--force replaces it)");
      }
    }
    paths.push_back(path);
  }

  // The files this call has written, and of them those it made: only those
  // go again when a later write fails, as a replaced file's old bytes are
  // gone.
  std::size_t written = 0;
  std::vector<std::string> made;
  const auto fail = [&](const std::string& path, int error) {
    for (const std::string& done : made) ::unlink(done.c_str());
    const std::string message =
        "--output: cannot write " + Quoted(path) + ": " + Reason(error);
    // Nothing is written yet when the first file cannot be begun: the
    // folder's fault, as a permission or a read-only disk is.
    if (written == 0) throw UsageError(message);
    throw SheetFileError(message);
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& path = paths[i];
    if (!replace) {
      // O_EXCL: a file that turned up since the check is not written over,
      // and no link is followed.
      const int fd =
          ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) {
          for (const std::string& done : made) ::unlink(done.c_str());
          throw UsageError("--output: " + Quoted(path) +
                           " is there already (--force replaces it)");
        }
        fail(path, errno);
      }
      made.push_back(path);
      ++written;
      if (!WriteAndClose(fd, files[i].text)) fail(path, errno);
      continue;
    }
    // Written beside it, then renamed over it: the old file stays whole
    // until the new one is.
    std::string temporary = (base / ("." + files[i].name + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(path, errno);
    ::fchmod(fd, 0666 & ~CurrentUmask());
    if (!WriteAndClose(fd, files[i].text)) {
      const int error = errno;
      ::unlink(temporary.c_str());
      ++written;  // a write that began: the disk's fault, not the folder's
      fail(path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      fail(path, error);
    }
    ++written;
    if (!there[i]) made.push_back(path);
  }
  return paths;
}

}  // namespace quillmarch::cli
