#include "operations/run_store.h"

namespace mf::operations {

std::uint32_t PrepareStore(Files& files, const RunStore& store, bool create) noexcept {
  if (store.folder.empty()) return file_error::kPathNotFound;
  if (store.admin_only) return files.PrepareAdminFolders(store.base, store.folder, create);
  if (create) return files.CreateFolders(store.folder);
  // Nothing to read in a folder that is not there; what is there is read as it is.
  return file_error::kSuccess;
}

std::wstring StoreRefusal(const RunStore& store, std::uint32_t error) {
  if (store.folder.empty()) {
    return L"no backup could be written: there is no folder for application data";
  }
  return L"no backup could be written in " + store.folder + L": " + DescribeFileError(error);
}

std::wstring StoreRefusalWithoutFolder(const RunStore& store, std::uint32_t error) {
  if (store.folder.empty()) return StoreRefusal(store, error);
  return L"no backup could be written: " + DescribeFileError(error);
}

}  // namespace mf::operations
