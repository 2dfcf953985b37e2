#include "engine/core/FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {

bool FileOutput::Open(const std::string& path, std::string& error) {
    Abandon();
    m_Error.clear();
    struct stat st {};
    bool device = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    if (device && S_ISDIR(st.st_mode)) {
        error = "cannot be written: it is a directory";
        return false;
    }
    m_Path = path;
    if (device) {
        m_Fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else {
        // Each save makes a file of its own: another saver of the same path, in this process or another,
        // never truncates or writes into it, so whichever rename comes last puts a whole file in place.
        // A name left by a killed save is passed over (and, ending in ".part", never read as a level).
        const std::string stem = path + "." + std::to_string(::getpid()) + ".";
        errno = EEXIST;
        for (int n = 0; n < k_MaxTempNames && m_Fd < 0 && errno == EEXIST; ++n) {
            m_TempPath = stem + std::to_string(n) + ".part";
            m_Fd = ::open(m_TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
    }
    if (m_Fd < 0) {
        error = std::string("cannot be written: ") + std::strerror(errno);
        m_TempPath.clear();
        return false;
    }
    return true;
}

bool FileOutput::Write(std::string_view bytes) {
    if (m_Fd < 0 || failed()) return false;
    while (!bytes.empty()) {
        ssize_t n = ::write(m_Fd, bytes.data(), bytes.size());
        // A signal interrupted the call before any byte was written; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_Error = std::string("write failed: ") + (n < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        // write may take only part: after 4096 of 10000 bytes, the loop goes on with the remaining
        // 5904.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool FileOutput::Commit(std::string& error) {
    if (m_Fd < 0) {
        error = m_Error.empty() ? "was never opened" : m_Error;
        return false;
    }
    // A file renamed into place must hold its bytes, also after a power cut.
    if (!failed() && !m_TempPath.empty() && ::fsync(m_Fd) != 0)
        m_Error = std::string("write failed: ") + std::strerror(errno);
    // Closes even after a failed write so the descriptor is not leaked, and before the rename
    // because close can still report an error.
    if (::close(m_Fd) != 0 && !failed()) m_Error = std::string("close failed: ") + std::strerror(errno);
    m_Fd = -1;
    if (!failed() && !m_TempPath.empty() && std::rename(m_TempPath.c_str(), m_Path.c_str()) != 0)
        m_Error = std::string("cannot be put in place: ") + std::strerror(errno);
    if (failed()) {
        if (!m_TempPath.empty()) ::unlink(m_TempPath.c_str());
        m_TempPath.clear();
        error = m_Error;
        return false;
    }
    m_TempPath.clear();
    return true;
}

void FileOutput::Abandon() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    if (!m_TempPath.empty()) ::unlink(m_TempPath.c_str());
    m_TempPath.clear();
}

bool FileOutput::WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
    FileOutput out;
    if (!out.Open(path, error)) return false;
    out.Write(bytes);
    return out.Commit(error);
}

} // namespace engine
