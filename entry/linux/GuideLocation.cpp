// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/linux/GuideLocation.h"

#include <filesystem>
#include <system_error>

namespace quirvenc::linux_entry {

std::string guideFolder(const std::string& programPath, const std::string& sourceDocs) {
  namespace fs = std::filesystem;
  const fs::path installed =
      fs::path(programPath).parent_path().parent_path() / "share" / "doc" / "quirvenc";
  std::error_code error;
  if (fs::is_regular_file(installed / "guia-ca.md", error)) return installed.string();
  return sourceDocs;
}

}  // namespace quirvenc::linux_entry
