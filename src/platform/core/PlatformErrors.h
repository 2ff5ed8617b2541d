// The platform's typed errors; everything the platform raises derives from PlatformError.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A required object (stream, file, control) is missing.
class NilObjectException : public PlatformError {
public:
  using PlatformError::PlatformError;
};

// The file to be read is not there: its name leads to nothing, or through something that is no folder.
class MissingFileException : public NilObjectException {
public:
  using NilObjectException::NilObjectException;
};

// A read, write, open or create failed at the operating-system or end-of-file level.
class IOException : public PlatformError {
public:
  using PlatformError::PlatformError;
};

// The file does not hold what it claims: an offset or a count runs past its end.
class DamagedFileException : public IOException {
public:
  using IOException::IOException;
};

// The file ended before the length it had when it was opened: something cut it while it was read.
class ShortenedFileException : public IOException {
public:
  using IOException::IOException;
};

// Something other than a regular file stands where a file is to be written: a folder, a FIFO, a
// device or a socket, which the writer never replaces.
class NotARegularFileException : public IOException {
public:
  using IOException::IOException;
};

// An index outside the bounds of an array, list or text.
class OutOfBoundsException : public PlatformError {
public:
  using PlatformError::PlatformError;
};

// There is no display to show windows on, so the user interface cannot start.
class NoDisplayException : public PlatformError {
public:
  using PlatformError::PlatformError;
};

} // namespace platform
