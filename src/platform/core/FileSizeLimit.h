// How the process meets its file-size limit: a process-wide choice, made once at start-up.
#pragma once

namespace platform {

// Past the file-size limit the system ends the whole process with SIGXFSZ unless the signal is
// ignored; ignored, the write fails with EFBIG and a report fails as on a full disk. Sets
// the signal's disposition for the whole process, so only a program's start calls it.
void letWritesPastTheFileSizeLimitFail();

} // namespace platform
