/*
 * Ignores SIGXFSZ for the whole process, so an oversized write returns an error.
 */
#include "platform/system/file_size_limit.h"

#include <csignal>

namespace pidemo {

void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace pidemo
